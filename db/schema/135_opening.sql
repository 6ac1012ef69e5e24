-- Opening a manifest for loading: the settings and production parameters it checks,
-- the order categories that call for a truck weighing check, the items of a truck
-- weighing with the fleet and company tolerances, the employees' shipping rights and
-- the loading log of each manifest.
--
-- Tables that other features read too are created only when missing and extended
-- column by column, so that every feature can declare what it needs.

-- Settings read when a manifest is opened.
ALTER TABLE quira.config_quira
    -- 1: stock is moved on line, so the production parameters must name the movements
    ADD COLUMN IF NOT EXISTS estoque_on_line           numeric NOT NULL DEFAULT 0,
    -- 1: the operator types a password before a manifest is opened
    ADD COLUMN IF NOT EXISTS solicita_senha_expedicao  numeric NOT NULL DEFAULT 0;

-- Production parameters per company: the stock-movement types of shipping.
CREATE TABLE IF NOT EXISTS quira_pcp.parametros (
    codigo_empresa  numeric PRIMARY KEY REFERENCES quira_fis.empresa
);
ALTER TABLE quira_pcp.parametros
    -- exit of a shipped box
    ADD COLUMN IF NOT EXISTS expedicao                      numeric,
    -- entry of a box whose shipping is reversed
    ADD COLUMN IF NOT EXISTS estorno_expedicao              numeric,
    -- exit and entry that adjust the weight lost between production and shipping
    ADD COLUMN IF NOT EXISTS tp_mov_expedicao_ajuste_saida  numeric,
    ADD COLUMN IF NOT EXISTS tp_mov_expedicao_ajuste_entda  numeric;

-- Weighbridge tolerances of a company: the largest difference, in kilograms, between
-- the empty truck's exit and entry weights (above and below).
ALTER TABLE quira_ven.parametros
    ADD COLUMN IF NOT EXISTS peso_maximo_balancao  numeric,
    ADD COLUMN IF NOT EXISTS peso_minimo_balancao  numeric;

-- Order categories.
CREATE TABLE IF NOT EXISTS quira_ven.categoria_pedido (
    sequencial_categoria_pedido  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.categoria_pedido
    ADD COLUMN IF NOT EXISTS descricao                   text,
    -- 1: the truck of a manifest with such an order must have a checked weighing
    ADD COLUMN IF NOT EXISTS obriga_conferencia_pesagem  numeric NOT NULL DEFAULT 0;

ALTER TABLE quira_ven.pedido
    ADD COLUMN IF NOT EXISTS sequencial_categoria_pedido  numeric;
CREATE INDEX IF NOT EXISTS pedido_categoria ON quira_ven.pedido (sequencial_categoria_pedido);

-- Fleet types, with their own weighbridge tolerances (0 or null: the company's).
CREATE TABLE IF NOT EXISTS quira_fro.tipo_frota (
    codigo_tipo  numeric PRIMARY KEY
);
ALTER TABLE quira_fro.tipo_frota
    ADD COLUMN IF NOT EXISTS descricao                   text,
    ADD COLUMN IF NOT EXISTS peso_maximo_frota_balancao  numeric,
    ADD COLUMN IF NOT EXISTS peso_minimo_frota_balancao  numeric;

-- Fleet equipment (trucks), found by plate.
CREATE TABLE IF NOT EXISTS quira_fro.equipamento (
    codigo_equipamento  numeric PRIMARY KEY
);
ALTER TABLE quira_fro.equipamento
    ADD COLUMN IF NOT EXISTS descricao     text,
    ADD COLUMN IF NOT EXISTS numero_placa  text,
    ADD COLUMN IF NOT EXISTS codigo_tipo   numeric;
CREATE INDEX IF NOT EXISTS equipamento_placa ON quira_fro.equipamento (numero_placa);

-- The empty truck's passes over the weighbridge within one weighing: its weight when
-- it left (peso_saida) and when it came back (peso_entrada). A difference beyond the
-- tolerance must be justified before the truck is loaded.
CREATE TABLE IF NOT EXISTS quira_pec.pesagem_item (
    id_pesagem_item  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.pesagem_item
    ADD COLUMN IF NOT EXISTS id_pesagem             numeric REFERENCES quira_pec.pesagem,
    ADD COLUMN IF NOT EXISTS peso_saida             numeric,
    ADD COLUMN IF NOT EXISTS peso_entrada           numeric,
    ADD COLUMN IF NOT EXISTS justificativa          text,
    ADD COLUMN IF NOT EXISTS usuario_justificativa  text,
    ADD COLUMN IF NOT EXISTS data_justificativa     timestamp;
CREATE INDEX IF NOT EXISTS pesagem_item_pesagem ON quira_pec.pesagem_item (id_pesagem);

-- Shipping rights of an employee, by database user name.
ALTER TABLE quira_rh.funcionario
    -- 1: may let a load go (password dialog with permission)
    ADD COLUMN IF NOT EXISTS liberar_expedicao           numeric NOT NULL DEFAULT 0,
    -- 1: may end an order item at the loading station
    ADD COLUMN IF NOT EXISTS encerrar_item_expedicao     numeric NOT NULL DEFAULT 0,
    -- 1: may release a manifest whose orders' customers could not be checked
    ADD COLUMN IF NOT EXISTS libera_pedido_sem_sintegra  numeric NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS funcionario_username ON quira_rh.funcionario (username);

-- The loading log: one row per manifest, started when it is first opened for
-- loading, ended when the load is closed and the end undone when the closing is
-- reversed.
CREATE TABLE IF NOT EXISTS quira_ven.romaneio_log (
    sequencial_romaneio  numeric PRIMARY KEY REFERENCES quira_ven.romaneio
);
ALTER TABLE quira_ven.romaneio_log
    ADD COLUMN IF NOT EXISTS data_inicio               timestamp,
    ADD COLUMN IF NOT EXISTS usuario_inicio            text,
    ADD COLUMN IF NOT EXISTS data_termino              timestamp,
    ADD COLUMN IF NOT EXISTS usuario_termino           text,
    ADD COLUMN IF NOT EXISTS data_desfazer_termino     timestamp,
    ADD COLUMN IF NOT EXISTS usuario_desfazer_termino  text;
