-- What the station reads about a box before it matches it to an order item: the
-- return of an order's goods, the hook rack, the laboratory analyses of its production
-- order, registrations of the box elsewhere, the warehouse it lies in, returns,
-- inspection-service restrictions of the customer, blocks with their history, shelves
-- and the manifest's stoppages. Semantics: db/README.md, "Checks of a box".

-- Stoppages of a manifest's loading: data_final stays empty while it lasts; the first
-- reading of a box afterwards ends it.
CREATE SEQUENCE IF NOT EXISTS quira_pcp.sq_motivo_paralisacao;
CREATE TABLE IF NOT EXISTS quira_pcp.motivo_paralisacao (
    id_motivo_paralisacao  numeric PRIMARY KEY DEFAULT nextval('quira_pcp.sq_motivo_paralisacao')
);
ALTER TABLE quira_pcp.motivo_paralisacao
    ADD COLUMN IF NOT EXISTS descricao_motivo  text,
    ADD COLUMN IF NOT EXISTS observacao        text;

CREATE SEQUENCE IF NOT EXISTS quira_pcp.sq_paralisacao;
CREATE TABLE IF NOT EXISTS quira_pcp.paralisacao (
    id_paralisacao  numeric PRIMARY KEY DEFAULT nextval('quira_pcp.sq_paralisacao')
);
ALTER TABLE quira_pcp.paralisacao
    ADD COLUMN IF NOT EXISTS id_motivo_paralisacao  numeric,
    ADD COLUMN IF NOT EXISTS sequencial_romaneio    numeric,
    ADD COLUMN IF NOT EXISTS data_inicial           timestamp,
    ADD COLUMN IF NOT EXISTS data_final             timestamp,
    ADD COLUMN IF NOT EXISTS usuario                text;
CREATE INDEX IF NOT EXISTS paralisacao_aberta
    ON quira_pcp.paralisacao (sequencial_romaneio) WHERE data_final IS NULL;

-- Goods coming back: a return note (quira_fis.nota_devolucao, on an order's outgoing
-- note) lists the entry notes it returns; the physical reception of an entry note is
-- the reception with the same number, series and supplier entity; its items name the
-- boxes received.
CREATE TABLE IF NOT EXISTS quira_mat.nota_entrada (
    sequencial_nota_entrada  numeric PRIMARY KEY
);
ALTER TABLE quira_mat.nota_entrada
    ADD COLUMN IF NOT EXISTS numero_nota  numeric,
    ADD COLUMN IF NOT EXISTS serie        text,
    ADD COLUMN IF NOT EXISTS id_entidade  numeric;

CREATE TABLE IF NOT EXISTS quira_fis.entrada_nota_devolucao (
    id_nota_devolucao        numeric NOT NULL,
    sequencial_nota_entrada  numeric NOT NULL,
    PRIMARY KEY (id_nota_devolucao, sequencial_nota_entrada)
);

CREATE TABLE IF NOT EXISTS quira_ven.recepcao_produto (
    id_recepcao_produto  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.recepcao_produto
    ADD COLUMN IF NOT EXISTS numero_nota  numeric,
    ADD COLUMN IF NOT EXISTS serie        text,
    ADD COLUMN IF NOT EXISTS id_entidade  numeric;
CREATE INDEX IF NOT EXISTS recepcao_produto_nota
    ON quira_ven.recepcao_produto (numero_nota, serie, id_entidade);

ALTER TABLE quira_ven.item_recepcao_produto
    ADD COLUMN IF NOT EXISTS numero_caixa  text;
CREATE INDEX IF NOT EXISTS item_recepcao_produto_caixa
    ON quira_ven.item_recepcao_produto (numero_caixa);

-- Export orders: a container of the order travels on an invoice of a sale order, whose
-- slaughter destination (the market) asks for laboratory analyses.
CREATE TABLE IF NOT EXISTS quira_ven.invoice (
    id_invoice  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.invoice
    ADD COLUMN IF NOT EXISTS numero_invoice  text,
    ADD COLUMN IF NOT EXISTS id_ordem_venda  numeric;

CREATE TABLE IF NOT EXISTS quira_ven.container (
    id_container  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.container
    ADD COLUMN IF NOT EXISTS sequencial_pedido  numeric,
    ADD COLUMN IF NOT EXISTS numero_container   text,
    ADD COLUMN IF NOT EXISTS id_invoice         numeric;
CREATE INDEX IF NOT EXISTS container_pedido ON quira_ven.container (sequencial_pedido);

-- Laboratory analyses of production orders. A type of analysis is required by the
-- destinations listed for it; an analysis covers the production orders listed for it
-- and has a result: 'A' approved, 'N' not approved, 'P' in process.
CREATE TABLE IF NOT EXISTS quira_pcp.analise_tipo (
    id_analise_tipo  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.analise_tipo
    ADD COLUMN IF NOT EXISTS descricao  text;

CREATE TABLE IF NOT EXISTS quira_pcp.analise_tipo_destino (
    id_analise_tipo   numeric NOT NULL,
    id_destino_abate  numeric NOT NULL,
    PRIMARY KEY (id_analise_tipo, id_destino_abate)
);

CREATE TABLE IF NOT EXISTS quira_pcp.analise_laboratorial (
    id_analise_laboratorial  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.analise_laboratorial
    ADD COLUMN IF NOT EXISTS id_analise_tipo  numeric,
    ADD COLUMN IF NOT EXISTS resultado        text,
    ADD COLUMN IF NOT EXISTS data_analise     timestamp;

CREATE TABLE IF NOT EXISTS quira_pcp.analise_laboratorial_op (
    id_analise_laboratorial  numeric NOT NULL,
    id_tabela_pcp            numeric NOT NULL,
    PRIMARY KEY (id_analise_laboratorial, id_tabela_pcp)
);
CREATE INDEX IF NOT EXISTS analise_laboratorial_op_tabela
    ON quira_pcp.analise_laboratorial_op (id_tabela_pcp);

-- A registration may stand for a box consumed by a product requisition (the reception
-- of product used it up); the requisition's document and date tell where.
CREATE TABLE IF NOT EXISTS quira_mat.requisicao (
    id_requisicao  numeric PRIMARY KEY
);
ALTER TABLE quira_mat.requisicao
    ADD COLUMN IF NOT EXISTS documento        text,
    ADD COLUMN IF NOT EXISTS data_requisicao  timestamp;

ALTER TABLE quira_ven.item_pedido_lote
    ADD COLUMN IF NOT EXISTS id_requisicao  numeric;

-- 1: the lot stays in stock for the warehouse-shipment file of a storage remittance.
ALTER TABLE quira_pcp.lote_entrada
    ADD COLUMN IF NOT EXISTS remessa_armazenagem  numeric NOT NULL DEFAULT 0;

-- Warehouses as the host's view shows them.
CREATE OR REPLACE VIEW quira_mat.v_almoxarifado AS
SELECT a.codigo_almoxarifado, a.descricao, a.codigo_empresa, a.terceiros,
       a.id_entidade_relacionada, a.id_endereco_almoxarifado, a.ativo
  FROM quira_mat.almoxarifado a;

-- Return processes: a returned box's lot points at an item of a return lot; the return
-- process is open while data_fim_processo is empty.
CREATE TABLE IF NOT EXISTS quira_ven.lote_devolucao (
    id_lote_devolucao  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.lote_devolucao
    ADD COLUMN IF NOT EXISTS data_inicio_processo  timestamp,
    ADD COLUMN IF NOT EXISTS data_fim_processo     timestamp;

CREATE TABLE IF NOT EXISTS quira_ven.item_lote_devolucao (
    id_item_lote_devolucao  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.item_lote_devolucao
    ADD COLUMN IF NOT EXISTS id_lote_devolucao  numeric;

-- Inspection service (SIF) restrictions: a customer's line (quira_ven.linha_cliente)
-- may refuse products of some SIF codes, unless the order has a SIF release for the
-- product.
CREATE TABLE IF NOT EXISTS quira_ven.linha_cliente (
    id_linha_cliente  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.linha_cliente
    ADD COLUMN IF NOT EXISTS codigo_cliente    numeric,
    ADD COLUMN IF NOT EXISTS sequencial_linha  numeric;
CREATE INDEX IF NOT EXISTS linha_cliente_cliente
    ON quira_ven.linha_cliente (codigo_cliente, sequencial_linha);

CREATE TABLE IF NOT EXISTS quira_ven.restricao_sif_cliente (
    id_restricao_sif_cliente  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.restricao_sif_cliente
    ADD COLUMN IF NOT EXISTS id_linha_cliente  numeric,
    ADD COLUMN IF NOT EXISTS codigo_sif        numeric;
CREATE INDEX IF NOT EXISTS restricao_sif_cliente_linha
    ON quira_ven.restricao_sif_cliente (id_linha_cliente);

CREATE TABLE IF NOT EXISTS quira_ven.liberacao_sif (
    sequencial_pedido   numeric NOT NULL,
    sequencial_produto  numeric NOT NULL,
    PRIMARY KEY (sequencial_pedido, sequencial_produto)
);

-- Blocks of a lot: the sector that blocked it and why.
CREATE TABLE IF NOT EXISTS quira_pcp.setor_bloqueio (
    codigo_setor  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.setor_bloqueio
    ADD COLUMN IF NOT EXISTS descricao  text;

CREATE TABLE IF NOT EXISTS quira_pcp.motivo_bloqueio (
    codigo_motivo  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.motivo_bloqueio
    ADD COLUMN IF NOT EXISTS descricao  text;

-- The blocking rows of a lot's history with the messages the station shows for them:
-- for a box, and for a box read as part of a pallet.
CREATE OR REPLACE VIEW quira_pcp.v_hist_bloqueio_lote_entrada AS
SELECT h.id_hist_bloqueio_lote_entrada, h.id_lote_entrada, h.data, h.usuario,
       h.codigo_setor, s.descricao AS setor, h.codigo_motivo, m.descricao AS motivo,
       'Operação não permitida! Esse produto foi bloqueado pelo Setor: '
           || coalesce(h.codigo_setor::text, '') || '-' || coalesce(s.descricao, '')
           || '! Pelo motivo: ' || coalesce(h.codigo_motivo::text, '') || '-'
           || coalesce(m.descricao, '') || '! Verifique!' AS mensagem_erro,
       'Operação não permitida! O Pallet possui produto bloqueado pelo Setor: '
           || coalesce(h.codigo_setor::text, '') || '-' || coalesce(s.descricao, '')
           || '! Pelo motivo: ' || coalesce(h.codigo_motivo::text, '') || '-'
           || coalesce(m.descricao, '') || '! Verifique!' AS mensagem_erro_pallet
  FROM quira_pcp.hist_bloqueio_lote_entrada h
  LEFT JOIN quira_pcp.setor_bloqueio s ON s.codigo_setor = h.codigo_setor
  LEFT JOIN quira_pcp.motivo_bloqueio m ON m.codigo_motivo = h.codigo_motivo
 WHERE h.bloqueado = 1;

-- Shelves of a product in the storage area and their slots; a slot holds one box
-- (id_lote_entrada, emptied when the box is shipped).
CREATE TABLE IF NOT EXISTS quira_pcp.prateleira (
    id_prateleira  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.prateleira
    ADD COLUMN IF NOT EXISTS codigo_empresa      numeric,
    ADD COLUMN IF NOT EXISTS codigo_produto      text,
    ADD COLUMN IF NOT EXISTS corredor            text,
    ADD COLUMN IF NOT EXISTS numero_prateleira   numeric;

CREATE TABLE IF NOT EXISTS quira_pcp.item_prateleira (
    id_item_prateleira  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.item_prateleira
    ADD COLUMN IF NOT EXISTS id_prateleira    numeric,
    ADD COLUMN IF NOT EXISTS nivel            numeric,
    ADD COLUMN IF NOT EXISTS posicao          numeric,
    ADD COLUMN IF NOT EXISTS id_lote_entrada  numeric;
CREATE INDEX IF NOT EXISTS item_prateleira_lote ON quira_pcp.item_prateleira (id_lote_entrada);
