-- Closing a manifest on the desk: the employees' rights over closings, ending and load
-- releases, the weighbridge audit, the invoicing date of an order, the procedures that
-- end and reopen a manifest's shipping and keep the orders' similar products, the
-- notification queue of a load release, and what the manifest editor looks up
-- (vehicles and their default drivers, transport-document orders, freight modalities,
-- states, sanitary certificates).

-- Rights of an employee, by database user name.
ALTER TABLE quira_rh.funcionario
    -- 1: may reverse the closing of a manifest
    ADD COLUMN IF NOT EXISTS permite_estorno_fech_expedicao  numeric NOT NULL DEFAULT 0,
    -- 1: may change output invoices (the approver of a reversal needs it)
    ADD COLUMN IF NOT EXISTS alterar_nota_saida              numeric NOT NULL DEFAULT 0,
    -- 1: may end a manifest's shipping and undo it
    ADD COLUMN IF NOT EXISTS permite_encerrar_romaneio_exp   numeric NOT NULL DEFAULT 0,
    -- 1: may release a load above the vehicle's capacity
    ADD COLUMN IF NOT EXISTS permite_liberar_carga_exp       numeric NOT NULL DEFAULT 0,
    -- 1: may type the hooks and pallets of a manifest in the manifest editor
    ADD COLUMN IF NOT EXISTS permite_inf_qtde_ganchos_roman  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS permite_inf_qtde_pallet_roman   numeric NOT NULL DEFAULT 0,
    -- the employee's function (drivers have the configured driver function)
    ADD COLUMN IF NOT EXISTS codigo_funcao                   numeric;

ALTER TABLE quira.config_quira
    -- function of the employees offered as drivers
    ADD COLUMN IF NOT EXISTS codigo_funcao_motorista  numeric,
    -- the company's country in the host's table of countries
    ADD COLUMN IF NOT EXISTS codigo_pais_empresa      text;

-- The gross weighing of a manifest's truck and its conference, undone when a closing
-- is reversed.
ALTER TABLE quira_pec.pesagem
    ADD COLUMN IF NOT EXISTS data_peso_bruto            timestamp,
    ADD COLUMN IF NOT EXISTS peso_bruto_conferencia     numeric,
    ADD COLUMN IF NOT EXISTS data_conferencia_bruto     timestamp,
    ADD COLUMN IF NOT EXISTS usuario_conferencia_bruto  text,
    ADD COLUMN IF NOT EXISTS uf_placa                   text,
    ADD COLUMN IF NOT EXISTS tara_data                  timestamp,
    ADD COLUMN IF NOT EXISTS observacao                 text;

-- Weighbridge audits of a manifest: 'F' closed (its closing can no longer be reversed).
CREATE TABLE IF NOT EXISTS quira_pec.pesagem_auditoria (
    id_pesagem_auditoria  numeric PRIMARY KEY,
    sequencial_romaneio   numeric NOT NULL REFERENCES quira_ven.romaneio,
    situacao              text
);
CREATE INDEX IF NOT EXISTS pesagem_auditoria_romaneio
    ON quira_pec.pesagem_auditoria (sequencial_romaneio);

ALTER TABLE quira_ven.pedido
    -- set when the order is invoiced; a manifest with such an order keeps its closing
    ADD COLUMN IF NOT EXISTS data_faturamento     timestamp,
    -- 1: the similar products of the order are counted as shipped
    ADD COLUMN IF NOT EXISTS similar_atualizado   numeric NOT NULL DEFAULT 0;

ALTER TABLE quira_ven.item_pedido
    -- 'CANCELADO': the item was cancelled and never holds up a closing
    ADD COLUMN IF NOT EXISTS rotulo                  text,
    -- 1: shipped because the manifest's shipping was ended, not box by box
    ADD COLUMN IF NOT EXISTS expedido_encerramento  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_unitario         numeric;

ALTER TABLE quira_ven.romaneio
    ADD COLUMN IF NOT EXISTS horario_lacre  timestamp;

CREATE SCHEMA IF NOT EXISTS pkg_romaneio;

-- Ends the shipping of a manifest: its items still unshipped, of orders not
-- cancelled, count as shipped (marked as ended that way), and its orders and the
-- manifest as shipped.
CREATE OR REPLACE FUNCTION pkg_romaneio.encerrar_expedicao_romaneio(p_sequencial_romaneio numeric)
    RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    UPDATE quira_ven.item_pedido i
       SET expedido = 1, expedido_encerramento = 1
      FROM quira_ven.pedido p
     WHERE p.sequencial_pedido = i.sequencial_pedido
       AND p.sequencial_romaneio = p_sequencial_romaneio
       AND p.situacao <> 'C'
       AND i.expedido = 0;
    UPDATE quira_ven.pedido
       SET expedido = 1
     WHERE sequencial_romaneio = p_sequencial_romaneio
       AND situacao <> 'C';
    UPDATE quira_ven.romaneio SET expedido = 1 WHERE sequencial_romaneio = p_sequencial_romaneio;
END;
$$;

-- Undoes the end of a manifest's shipping: the items of its orders that are neither
-- cancelled nor invoiced are unshipped again, so loading can go on, and so are those
-- orders and the manifest.
CREATE OR REPLACE FUNCTION pkg_romaneio.desfaz_encerr_exped_romaneio(p_sequencial_romaneio numeric)
    RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    UPDATE quira_ven.item_pedido i
       SET expedido = 0, expedido_encerramento = 0
      FROM quira_ven.pedido p
     WHERE p.sequencial_pedido = i.sequencial_pedido
       AND p.sequencial_romaneio = p_sequencial_romaneio
       AND p.situacao NOT IN ('C', 'F');
    UPDATE quira_ven.pedido
       SET expedido = 0
     WHERE sequencial_romaneio = p_sequencial_romaneio
       AND situacao NOT IN ('C', 'F');
    UPDATE quira_ven.romaneio SET expedido = 0 WHERE sequencial_romaneio = p_sequencial_romaneio;
END;
$$;

CREATE SCHEMA IF NOT EXISTS pkg_item_pedido_lote;

-- The similar products of an order counted as shipped when its manifest is closed, and
-- no longer when the closing is reversed.
CREATE OR REPLACE FUNCTION pkg_item_pedido_lote.atualiza_pedido_similar(p_sequencial_pedido numeric)
    RETURNS void
    LANGUAGE sql
AS $$
    UPDATE quira_ven.pedido SET similar_atualizado = 1 WHERE sequencial_pedido = p_sequencial_pedido
$$;

CREATE OR REPLACE FUNCTION pkg_item_pedido_lote.desfazer_pedido_similar(p_sequencial_pedido numeric)
    RETURNS void
    LANGUAGE sql
AS $$
    UPDATE quira_ven.pedido SET similar_atualizado = 0 WHERE sequencial_pedido = p_sequencial_pedido
$$;

-- The notification queue the host's notification service sends (e-mails of a load
-- release), the processes with their default sender and the entities' e-mails.
CREATE TABLE IF NOT EXISTS quira.processo_notificacao (
    id_processo_notificacao  numeric PRIMARY KEY,
    descricao                text,
    remetente_default        text
);
CREATE SEQUENCE IF NOT EXISTS quira.sq_notificacao;
CREATE TABLE IF NOT EXISTS quira.notificacao (
    id_notificacao           numeric   PRIMARY KEY,
    id_processo_notificacao  numeric,
    data_criacao             timestamp,
    usuario_criacao          text,
    tipo                     text,
    remetente                text,
    destinatario             text,
    assunto                  text,
    mensagem                 text,
    enviado                  numeric   NOT NULL DEFAULT 0,
    tabela                   text,
    chave                    text,
    codigo_empresa           numeric
);
CREATE TABLE IF NOT EXISTS quira_ven.entidade_email (
    id_entidade  numeric NOT NULL REFERENCES quira_ven.entidade,
    email        text    NOT NULL
);

-- Vehicles: active or not, own ('P') or a third party's, their plate's state and
-- default driver.
ALTER TABLE quira_fro.equipamento
    ADD COLUMN IF NOT EXISTS ativo_inativo  text NOT NULL DEFAULT 'A',
    ADD COLUMN IF NOT EXISTS uf_placa       text,
    ADD COLUMN IF NOT EXISTS condicao       text;
CREATE TABLE IF NOT EXISTS quira_ven.parametro_equipamento (
    codigo_equipamento  numeric PRIMARY KEY REFERENCES quira_fro.equipamento,
    codigo_motorista    numeric
);
CREATE OR REPLACE FUNCTION quira_fro.descricao_equipamento(p_codigo_equipamento numeric)
    RETURNS text
    LANGUAGE sql STABLE
AS $$
    SELECT descricao FROM quira_fro.equipamento WHERE codigo_equipamento = p_codigo_equipamento
$$;

-- Transport-document (CT-e) orders of a carrier, with their balance.
CREATE TABLE IF NOT EXISTS quira_fis.cte_pedido (
    id_cte_pedido   numeric PRIMARY KEY,
    codigo_empresa  numeric,
    id_emitente     numeric,
    -- 'P' pending, 'A' open, 'F' closed, 'C' cancelled
    situacao        text,
    data_emissao    timestamp,
    saldo           numeric NOT NULL DEFAULT 0
);
CREATE SCHEMA IF NOT EXISTS pkg_cte_pedido;
CREATE OR REPLACE FUNCTION pkg_cte_pedido.saldo_pedido_cte(p_id_cte_pedido numeric)
    RETURNS numeric
    LANGUAGE sql STABLE
AS $$
    SELECT coalesce(saldo, 0) FROM quira_fis.cte_pedido WHERE id_cte_pedido = p_id_cte_pedido
$$;

-- Freight modalities of the electronic invoice and the states of plates.
CREATE TABLE IF NOT EXISTS quira_fis.modalidade_frete_nfe (
    codigo_modalidade_frete  text PRIMARY KEY,
    descricao                text NOT NULL
);
CREATE TABLE IF NOT EXISTS quira_mat.estado (
    uf  text PRIMARY KEY
);

ALTER TABLE quira_ven.parametros
    ADD COLUMN IF NOT EXISTS utiliza_controle_csn  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS versao_xml_nfe        text;

-- National sanitary certificates of a manifest.
CREATE SEQUENCE IF NOT EXISTS quira_ven.sq_romaneio_certificado;
CREATE TABLE IF NOT EXISTS quira_ven.romaneio_certificado (
    id_romaneio_certificado         numeric PRIMARY KEY,
    sequencial_romaneio             numeric NOT NULL REFERENCES quira_ven.romaneio,
    certificado_sanitario_nacional  text
);

-- The manifest with the delivery sector's code and description, as the desk's list
-- and the manifest editor read it.
CREATE OR REPLACE VIEW quira_ven.v_romaneio_fechamento AS
SELECT v.*,
       r.horario_lacre,
       r.valor_frete,
       se.codigo_setor_entrega,
       se.descricao AS descricao_setor_entrega,
       quira_fro.descricao_equipamento(r.codigo_veiculo) AS veiculo_descricao
  FROM quira_ven.v_romaneio v
  JOIN quira_ven.romaneio r ON r.sequencial_romaneio = v.sequencial_romaneio
  LEFT JOIN quira_ven.setor_entrega se ON se.id_setor_entrega = v.id_setor_entrega;
