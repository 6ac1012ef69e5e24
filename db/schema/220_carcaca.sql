-- Carcass traceability at the loading station: the slaughter records and carcass
-- weighings a traceability label ("R" + record + side + piece) names, the yield
-- families that tell which products a piece makes, the hanging-line production orders
-- and the products a quarter made at shipping may become.

CREATE SEQUENCE IF NOT EXISTS quira_pcp.sq_quarteio START WITH 900000001;

-- Species of cattle: the raw-material product of a carcass and the sex it implies.
CREATE TABLE IF NOT EXISTS quira_pec.especie_gado (
    id_especie_gado  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.especie_gado
    ADD COLUMN IF NOT EXISTS descricao           text,
    ADD COLUMN IF NOT EXISTS sequencial_produto  numeric,
    -- 'M' / 'F'; null: the slaughter record's own sex
    ADD COLUMN IF NOT EXISTS sexo                text;

-- Slaughter lines (the rail a carcass side ran on).
CREATE TABLE IF NOT EXISTS quira_pec.linha_abate (
    id_linha_abate  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.linha_abate
    ADD COLUMN IF NOT EXISTS descricao  text;

-- Cattle purchase orders: 'T' slaughtered for a third party, who owns the meat.
CREATE TABLE IF NOT EXISTS quira_pec.pedido_compra_gado (
    id_pedido_compra_gado  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.pedido_compra_gado
    ADD COLUMN IF NOT EXISTS tipo_abate                 text,
    ADD COLUMN IF NOT EXISTS id_entidade_proprietaria  numeric;

ALTER TABLE quira_pec.lote_abate
    ADD COLUMN IF NOT EXISTS numero_lote            numeric,
    ADD COLUMN IF NOT EXISTS id_pedido_compra_gado  numeric;

ALTER TABLE quira_pec.registro_abate
    ADD COLUMN IF NOT EXISTS sequencia                numeric,
    ADD COLUMN IF NOT EXISTS sexo                     text,
    ADD COLUMN IF NOT EXISTS id_especie_gado          numeric,
    ADD COLUMN IF NOT EXISTS motivo_desclassificacao  text,
    -- the line of side 1, and of side 2 when it ran on another one
    ADD COLUMN IF NOT EXISTS id_linha_abate           numeric,
    ADD COLUMN IF NOT EXISTS id_linha_abate_2         numeric;

-- The carcass weighing of a slaughter record and the warehouse the carcass went to.
CREATE TABLE IF NOT EXISTS quira_pec.carcaca_pesagem (
    id_carcaca_pesagem  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.carcaca_pesagem
    ADD COLUMN IF NOT EXISTS id_registro_abate    numeric,
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado  numeric,
    ADD COLUMN IF NOT EXISTS peso                 numeric;
CREATE INDEX IF NOT EXISTS carcaca_pesagem_registro ON quira_pec.carcaca_pesagem (id_registro_abate);

-- Boning-room weighings of quarters ("Entrada da Desossa").
CREATE TABLE IF NOT EXISTS quira_pec.pesagem_desossa (
    id_pesagem_desossa  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.pesagem_desossa
    ADD COLUMN IF NOT EXISTS id_quarteio  numeric,
    ADD COLUMN IF NOT EXISTS peso         numeric;

-- Quarters: everything a quarter made at shipping records.
ALTER TABLE quira_pcp.quarteio
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado       numeric,
    ADD COLUMN IF NOT EXISTS id_endereco_almoxarifado  numeric,
    ADD COLUMN IF NOT EXISTS sequencial_produto        numeric,
    ADD COLUMN IF NOT EXISTS id_carcaca_pesagem        numeric,
    ADD COLUMN IF NOT EXISTS data_movimentacao         timestamp,
    ADD COLUMN IF NOT EXISTS peso                      numeric,
    ADD COLUMN IF NOT EXISTS tara                      numeric,
    ADD COLUMN IF NOT EXISTS usuario_criacao           text,
    ADD COLUMN IF NOT EXISTS id_linha_producao         numeric,
    ADD COLUMN IF NOT EXISTS forma_pesagem             text,
    ADD COLUMN IF NOT EXISTS id_lote_entrada_saida     numeric,
    ADD COLUMN IF NOT EXISTS historico_estoque         text,
    ADD COLUMN IF NOT EXISTS nome_terminal             text,
    ADD COLUMN IF NOT EXISTS id_tabela_pcp             numeric;
-- A carcass side's piece is quartered once while not reversed.
CREATE UNIQUE INDEX IF NOT EXISTS quarteio_peca_unica
    ON quira_pcp.quarteio (id_registro_abate, banda, tipo_peca)
    WHERE data_estorno IS NULL AND origem = 'E';

ALTER TABLE quira_pcp.lote_entrada
    ADD COLUMN IF NOT EXISTS quarteio                  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS quarteio_sem_corte_menor  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS corte_menor               numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS nome_terminal             text,
    ADD COLUMN IF NOT EXISTS id_linha_producao         numeric,
    ADD COLUMN IF NOT EXISTS id_lote_anterior          numeric;

-- 1: the product is a hindquarter (a side gives either a hindquarter or a P.A.).
ALTER TABLE quira_ven.produto
    ADD COLUMN IF NOT EXISTS quarto_traseiro  numeric NOT NULL DEFAULT 0;

-- Traceability labels in the company's pattern: 'A' writes the side as A/B, 'N' as 1/2.
ALTER TABLE quira_ven.parametros
    ADD COLUMN IF NOT EXISTS validar_padrao_etq_rastreab  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS padrao_etq_rastreab          text;

-- Yield families: a family whose referencia_rastreabilidade is a piece (1 hindquarter,
-- 2 P.A., 3 forequarter) and the materials that belong to it.
CREATE TABLE IF NOT EXISTS quira_pcp.familia (
    id_familia  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.familia
    ADD COLUMN IF NOT EXISTS descricao                   text,
    ADD COLUMN IF NOT EXISTS referencia_rastreabilidade  numeric;

CREATE TABLE IF NOT EXISTS quira_pcp.familia_materia_prima (
    id_familia       numeric NOT NULL,
    codigo_material  numeric NOT NULL,
    PRIMARY KEY (id_familia, codigo_material)
);

-- The products a quarter of a species may become, and the slaughter lines whose
-- carcasses a product accepts (none listed: any line).
CREATE TABLE IF NOT EXISTS quira_pcp.parametro_quarteio_especie (
    sequencial_produto  numeric NOT NULL,
    id_especie_gado     numeric NOT NULL,
    PRIMARY KEY (sequencial_produto, id_especie_gado)
);
CREATE TABLE IF NOT EXISTS quira_pcp.parametro_quarteio_linha (
    sequencial_produto  numeric NOT NULL,
    id_linha_abate      numeric NOT NULL,
    PRIMARY KEY (sequencial_produto, id_linha_abate)
);

-- Hanging-line production orders: their line, their items' products and the open
-- working period (situacao 'A' without an end).
ALTER TABLE quira_pcp.tabela_pcp
    ADD COLUMN IF NOT EXISTS id_linha_producao  numeric;
ALTER TABLE quira_pcp.item_tabela_pcp
    ADD COLUMN IF NOT EXISTS sequencial_produto  numeric;
CREATE TABLE IF NOT EXISTS quira_pcp.historico_horas_tabela_pcp (
    id_historico_horas_tabela_pcp  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.historico_horas_tabela_pcp
    ADD COLUMN IF NOT EXISTS id_tabela_pcp  numeric,
    ADD COLUMN IF NOT EXISTS situacao       text,
    ADD COLUMN IF NOT EXISTS data_inicio    timestamp,
    ADD COLUMN IF NOT EXISTS data_fim       timestamp;

-- The language a layout prints in (a quarter's box takes its layout's).
ALTER TABLE quira_ven.layout_exp
    ADD COLUMN IF NOT EXISTS id_idioma  numeric;
