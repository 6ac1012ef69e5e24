-- The checks of a reading on the chosen order item: releases of an order for a product
-- (expired products, FIFO), the pallet log of a box, the item's contract and destination
-- market, and the company-wide fall-backs of the line's shipping rules.
--
-- Tables that other features read too are created only when missing and extended
-- column by column, so that every feature can declare what it needs.

-- An order may ship a product whose boxes are past their validity deadline.
CREATE SEQUENCE IF NOT EXISTS quira_ven.sq_liberacao_vencidos;
CREATE TABLE IF NOT EXISTS quira_ven.liberacao_vencidos (
    id_liberacao_vencidos  numeric PRIMARY KEY DEFAULT nextval('quira_ven.sq_liberacao_vencidos')
);
ALTER TABLE quira_ven.liberacao_vencidos
    ADD COLUMN IF NOT EXISTS sequencial_pedido   numeric,
    ADD COLUMN IF NOT EXISTS sequencial_produto  numeric,
    ADD COLUMN IF NOT EXISTS usuario             text      DEFAULT session_user,
    ADD COLUMN IF NOT EXISTS data                timestamp DEFAULT statement_timestamp()::timestamp;
CREATE INDEX IF NOT EXISTS liberacao_vencidos_pedido
    ON quira_ven.liberacao_vencidos (sequencial_pedido, sequencial_produto);

-- An order released from first-expired-first-out for a product.
CREATE SEQUENCE IF NOT EXISTS quira_ven.sq_liberacao_peps;
CREATE TABLE IF NOT EXISTS quira_ven.liberacao_peps (
    id_liberacao_peps  numeric PRIMARY KEY DEFAULT nextval('quira_ven.sq_liberacao_peps')
);
ALTER TABLE quira_ven.liberacao_peps
    ADD COLUMN IF NOT EXISTS sequencial_pedido   numeric,
    ADD COLUMN IF NOT EXISTS sequencial_produto  numeric,
    ADD COLUMN IF NOT EXISTS usuario             text      DEFAULT session_user,
    ADD COLUMN IF NOT EXISTS data                timestamp DEFAULT statement_timestamp()::timestamp;
CREATE INDEX IF NOT EXISTS liberacao_peps_pedido
    ON quira_ven.liberacao_peps (sequencial_pedido, sequencial_produto);

-- What happened to a box on pallets: 1 mounted on a pallet, 2 taken off it, 3 the pallet
-- was dismantled. The latest row (highest id) tells where the box is now.
CREATE SEQUENCE IF NOT EXISTS quira_pcp.sq_pallet_log;
CREATE TABLE IF NOT EXISTS quira_pcp.pallet_log (
    id_pallet_log  numeric PRIMARY KEY DEFAULT nextval('quira_pcp.sq_pallet_log')
);
ALTER TABLE quira_pcp.pallet_log
    ADD COLUMN IF NOT EXISTS id_pallet        numeric,
    ADD COLUMN IF NOT EXISTS id_lote_entrada  numeric,
    ADD COLUMN IF NOT EXISTS operacao         numeric,
    ADD COLUMN IF NOT EXISTS usuario          text      DEFAULT session_user,
    ADD COLUMN IF NOT EXISTS data             timestamp DEFAULT statement_timestamp()::timestamp;
CREATE INDEX IF NOT EXISTS pallet_log_lote ON quira_pcp.pallet_log (id_lote_entrada, id_pallet_log);

-- Contracts of order items.
CREATE TABLE IF NOT EXISTS quira_ven.contrato (
    id_contrato  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.contrato
    ADD COLUMN IF NOT EXISTS descricao  text;

-- The destination market of an order item (export items).
ALTER TABLE quira_ven.item_pedido
    ADD COLUMN IF NOT EXISTS id_destino_abate  numeric;

-- Company-wide values of the line's shipping rules, used for a product without a line
-- (or a line that leaves them null); validar_producao_expedicao stands in for the line's
-- valida_producao_expedicao.
ALTER TABLE quira_ven.parametros
    ADD COLUMN IF NOT EXISTS habilita_peps                  numeric,
    ADD COLUMN IF NOT EXISTS valida_palletizacao_expedicao  numeric;
