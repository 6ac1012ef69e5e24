-- FIFO (PEPS) at the loading station: the stock boxes the first-expired-first-out rule
-- looks at, the FIFO campaigns that reserve boxes of a product for their own orders,
-- the PEPS releases of orders, and the list of reserved boxes (IN-list key 97) the
-- "Detalhes" form of a FIFO refusal reads.
--
-- The rules live in a few SQL functions that the station's one-statement FIFO finding
-- and the reserved-box list share, so the decision and the details never disagree.

CREATE SCHEMA IF NOT EXISTS pkg_lote_entrada;

-- FIFO campaigns: a company sets boxes of a product aside for the orders of a
-- campaign (order items with id_campanha_fifo) until data_vigencia_final.
CREATE TABLE IF NOT EXISTS quira_ven.campanha_fifo (
    id_campanha_fifo  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.campanha_fifo
    ADD COLUMN IF NOT EXISTS codigo_empresa       numeric REFERENCES quira_fis.empresa,
    ADD COLUMN IF NOT EXISTS descricao            text,
    ADD COLUMN IF NOT EXISTS data_vigencia_final  timestamp;

-- The products of a campaign: how many boxes it reserves and which boxes may serve
-- it. tipo_campanha 'F': boxes whose validity date lies in [data_inicial, data_final];
-- 'P': boxes whose printed production date lies in it; 'C': any box of the product.
-- Dates are compared as whole days.
CREATE TABLE IF NOT EXISTS quira_ven.item_campanha_fifo (
    id_item_campanha_fifo  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.item_campanha_fifo
    ADD COLUMN IF NOT EXISTS id_campanha_fifo    numeric REFERENCES quira_ven.campanha_fifo,
    ADD COLUMN IF NOT EXISTS sequencial_produto  numeric REFERENCES quira_ven.produto,
    ADD COLUMN IF NOT EXISTS tipo_campanha       text    NOT NULL DEFAULT 'C',
    ADD COLUMN IF NOT EXISTS data_inicial        timestamp,
    ADD COLUMN IF NOT EXISTS data_final          timestamp,
    -- boxes the campaign sells in all
    ADD COLUMN IF NOT EXISTS quantidade          numeric NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS item_campanha_fifo_produto
    ON quira_ven.item_campanha_fifo (sequencial_produto, id_campanha_fifo);
CREATE INDEX IF NOT EXISTS item_pedido_campanha_fifo
    ON quira_ven.item_pedido (id_campanha_fifo) WHERE id_campanha_fifo IS NOT NULL;

-- PEPS releases: an order may ship a product without the FIFO rule.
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

-- The stock boxes of a product that the FIFO rule weighs, in a company's warehouses:
-- not shipped, not cancelled, not registered on any order, still valid today, not
-- blocked by the newest row of their block history, not leftover production (a lot
-- parameter counts when sobra_producao and permiti_expedir_sobra are both 0 or both
-- 1, as the details form lists them), and boxes of returns only when asked for.
-- data_impressa falls back to data_producao.
CREATE OR REPLACE FUNCTION pkg_lote_entrada.caixas_disponiveis_peps(
    p_codigo_empresa numeric, p_sequencial_produto numeric, p_incluir_devolucao numeric)
RETURNS TABLE (id_lote_entrada numeric, numero_caixa text, data_validade timestamp,
               data_impressa timestamp, peso numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT le.id_lote_entrada, le.numero_caixa, le.data_validade,
           coalesce(le.data_impressa, le.data_producao), le.peso
      FROM quira_pcp.lote_entrada le
      JOIN quira_mat.almoxarifado al ON al.codigo_almoxarifado = le.codigo_almoxarifado
      LEFT JOIN quira_pcp.parametro_lote pl ON pl.id_parametro_lote = le.id_parametro_lote
     WHERE le.sequencial_produto = p_sequencial_produto
       AND le.expedido = 0
       AND al.codigo_empresa = p_codigo_empresa
       AND coalesce(le.cancelado, 0) = 0
       AND le.id_item_pedido_lote IS NULL
       AND NOT EXISTS (SELECT 1 FROM quira_ven.item_pedido_lote ipl
                        WHERE ipl.numero_caixa = le.numero_caixa
                          AND ipl.id_item_recepcao_produto IS NULL)
       AND le.data_validade >= date_trunc('day', statement_timestamp()::timestamp)
       AND coalesce((SELECT h.bloqueado FROM quira_pcp.hist_bloqueio_lote_entrada h
                      WHERE h.id_lote_entrada = le.id_lote_entrada
                      ORDER BY h.id_hist_bloqueio_lote_entrada DESC
                      LIMIT 1), 0) <> 1
       AND ((coalesce(pl.sobra_producao, 0) = 0 AND coalesce(pl.permiti_expedir_sobra, 0) = 0)
            OR (pl.sobra_producao = 1 AND pl.permiti_expedir_sobra = 1))
       AND (le.id_item_lote_devolucao IS NULL OR coalesce(p_incluir_devolucao, 0) = 1)
$$;
-- Whether one lot is among the boxes FIFO weighs. Written as a per-box test the planner
-- cannot turn into a join, so a caller that walks a product's stock in date order (the
-- indexes below) stops at the first box that passes.
CREATE OR REPLACE FUNCTION pkg_lote_entrada.disponivel_peps(
    p_id_lote_entrada numeric, p_codigo_empresa numeric, p_sequencial_produto numeric,
    p_incluir_devolucao numeric)
RETURNS boolean
    LANGUAGE sql STABLE
AS $$
    SELECT coalesce((SELECT true
                       FROM pkg_lote_entrada.caixas_disponiveis_peps(p_codigo_empresa,
                                p_sequencial_produto, p_incluir_devolucao) d
                      WHERE d.id_lote_entrada = p_id_lote_entrada
                      LIMIT 1), false)
$$;

-- The unshipped stock of a product by validity and by printed date.
CREATE INDEX IF NOT EXISTS lote_entrada_peps_validade
    ON quira_pcp.lote_entrada (sequencial_produto, data_validade) WHERE expedido = 0;
CREATE INDEX IF NOT EXISTS lote_entrada_peps_impressa
    ON quira_pcp.lote_entrada (sequencial_produto, (coalesce(data_impressa, data_producao)))
    WHERE expedido = 0;

-- Whether a box with these dates may serve a campaign product of this type (whole days,
-- ends included).
CREATE OR REPLACE FUNCTION pkg_lote_entrada.na_faixa_campanha(
    p_tipo_campanha text, p_data_inicial timestamp, p_data_final timestamp,
    p_data_validade timestamp, p_data_impressa timestamp)
RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$
    SELECT coalesce(CASE p_tipo_campanha
               WHEN 'F' THEN date_trunc('day', p_data_validade)
                             BETWEEN date_trunc('day', p_data_inicial) AND date_trunc('day', p_data_final)
               WHEN 'P' THEN date_trunc('day', p_data_impressa)
                             BETWEEN date_trunc('day', p_data_inicial) AND date_trunc('day', p_data_final)
               WHEN 'C' THEN true
           END, false)
$$;

-- The running campaigns of a company's product (data_vigencia_final today or later)
-- and the boxes each still reserves: its quantity minus the boxes already registered
-- on order items of the campaign and product whose order is not invoiced ('F'),
-- cancelled ('C') or 'R'.
CREATE OR REPLACE FUNCTION pkg_lote_entrada.campanhas_fifo_vigentes(
    p_codigo_empresa numeric, p_sequencial_produto numeric)
RETURNS TABLE (id_campanha_fifo numeric, descricao text, sequencial_produto numeric,
               tipo_campanha text, data_inicial timestamp, data_final timestamp,
               quantidade_reservada numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT c.id_campanha_fifo, c.descricao, ic.sequencial_produto, ic.tipo_campanha,
           ic.data_inicial, ic.data_final,
           ic.quantidade - (SELECT count(*)
                              FROM quira_ven.item_pedido ip
                              JOIN quira_ven.pedido p ON p.sequencial_pedido = ip.sequencial_pedido
                              JOIN quira_ven.item_pedido_lote ipl
                                ON ipl.sequencial_item_pedido = ip.sequencial_item_pedido
                             WHERE ip.id_campanha_fifo = c.id_campanha_fifo
                               AND ip.sequencial_produto = ic.sequencial_produto
                               AND p.situacao NOT IN ('F', 'C', 'R'))
      FROM quira_ven.campanha_fifo c
      JOIN quira_ven.item_campanha_fifo ic ON ic.id_campanha_fifo = c.id_campanha_fifo
     WHERE c.codigo_empresa = p_codigo_empresa
       AND ic.sequencial_produto = p_sequencial_produto
       AND c.data_vigencia_final >= date_trunc('day', statement_timestamp()::timestamp)
$$;

-- The boxes reserved for FIFO campaigns of a product: each running campaign (only
-- p_id_campanha_fifo when it is not 0) holds its quantidade_reservada oldest boxes in
-- its range (by printed date for 'P', else by validity, then box number), among the
-- boxes the FIFO rule weighs, returns left out. A box may be held by two campaigns.
CREATE OR REPLACE FUNCTION pkg_lote_entrada.caixas_reservadas_fifo(
    p_codigo_empresa numeric, p_sequencial_produto numeric, p_id_campanha_fifo numeric)
RETURNS TABLE (id_lote_entrada numeric, numero_caixa text, id_campanha_fifo numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT r.id_lote_entrada, r.numero_caixa, c.id_campanha_fifo
      FROM pkg_lote_entrada.campanhas_fifo_vigentes(p_codigo_empresa, p_sequencial_produto) c
     CROSS JOIN LATERAL (
           SELECT d.id_lote_entrada, d.numero_caixa
             FROM pkg_lote_entrada.caixas_disponiveis_peps(p_codigo_empresa, p_sequencial_produto, 0) d
            WHERE pkg_lote_entrada.na_faixa_campanha(c.tipo_campanha, c.data_inicial, c.data_final,
                                                     d.data_validade, d.data_impressa)
            ORDER BY CASE c.tipo_campanha WHEN 'P' THEN d.data_impressa ELSE d.data_validade END,
                     d.numero_caixa
            LIMIT greatest(c.quantidade_reservada, 0)) r
     WHERE coalesce(p_id_campanha_fifo, 0) = 0
        OR c.id_campanha_fifo = p_id_campanha_fifo
$$;

-- Everything the station's FIFO finding asks about one reading, in one statement: one
-- row per running campaign of the chosen item's product (one row with null campaign
-- columns when there is none), the facts repeated on each -- whether the box's warehouse
-- belongs to a third party, the campaign of the product on the order and of the item,
-- the earliest validity or production date FIFO compares with (p_habilita_peps 2 or 1;
-- the stock is walked in date order box by box up to the first that qualifies, and a
-- subquery in a branch not taken never runs), and for each campaign whether the box is
-- in its range and how many boxes its range holds (counted one past what it reserves).
-- The reserved boxes come from the same functions that fill the details' IN list, so
-- the decision and the details never disagree.
--
-- A function with a generic plan: the statement is large and took several milliseconds
-- to plan, and as a prepared statement the server kept planning it for each reading.
CREATE OR REPLACE FUNCTION pkg_lote_entrada.dados_peps(
    p_habilita_peps numeric,
    p_codigo_empresa numeric,
    p_sequencial_produto numeric,
    p_sequencial_pedido numeric,
    p_sequencial_item_pedido numeric,
    p_codigo_almoxarifado numeric,
    p_incluir_devolucao_peps numeric,
    p_data_criterio date,
    p_data_validade timestamp,
    p_data_producao timestamp)
RETURNS TABLE (almoxarifado_terceiros boolean, id_campanha_fifo_produto numeric,
               id_campanha_fifo_item numeric, menor_data_validade timestamp,
               menor_data_producao timestamp, id_campanha_fifo numeric, descricao text,
               quantidade_reservada numeric, caixa_na_faixa boolean, caixas_na_faixa bigint)
    LANGUAGE plpgsql STABLE
    SET plan_cache_mode = force_generic_plan
AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH RESERVADAS AS (
        SELECT R.ID_LOTE_ENTRADA, R.ID_CAMPANHA_FIFO
          FROM PKG_LOTE_ENTRADA.CAIXAS_RESERVADAS_FIFO(p_codigo_empresa,
                   p_sequencial_produto, 0) R
    ), ITEM AS (
        SELECT IT.SEQUENCIAL_PRODUTO, COALESCE(IT.ID_CAMPANHA_FIFO, 0) AS ID_CAMPANHA_FIFO
          FROM QUIRA_VEN.ITEM_PEDIDO IT
         WHERE IT.SEQUENCIAL_ITEM_PEDIDO = p_sequencial_item_pedido
    ), FATOS AS (
        SELECT COALESCE((SELECT AL.TERCEIROS > 0 FROM QUIRA_MAT.ALMOXARIFADO AL
                          WHERE AL.CODIGO_ALMOXARIFADO = p_codigo_almoxarifado), FALSE)
                   AS ALMOXARIFADO_TERCEIROS,
               COALESCE((SELECT COALESCE(IT.ID_CAMPANHA_FIFO, 0) FROM QUIRA_VEN.ITEM_PEDIDO IT
                          WHERE IT.SEQUENCIAL_PEDIDO = p_sequencial_pedido
                            AND IT.SEQUENCIAL_PRODUTO = p_sequencial_produto
                          ORDER BY IT.EXPEDIDO, IT.SEQUENCIAL_ITEM_PEDIDO
                          LIMIT 1), 0) AS ID_CAMPANHA_FIFO_PRODUTO,
               COALESCE((SELECT I.ID_CAMPANHA_FIFO FROM ITEM I), 0) AS ID_CAMPANHA_FIFO_ITEM
    )
    SELECT F.ALMOXARIFADO_TERCEIROS, F.ID_CAMPANHA_FIFO_PRODUTO, F.ID_CAMPANHA_FIFO_ITEM,
           CASE WHEN p_habilita_peps = 2 THEN
           (SELECT DATE_TRUNC('day', LE.DATA_VALIDADE)
              FROM QUIRA_PCP.LOTE_ENTRADA LE
             WHERE LE.SEQUENCIAL_PRODUTO = p_sequencial_produto
               AND LE.EXPEDIDO = 0
               AND LE.DATA_VALIDADE >= DATE_TRUNC('day', STATEMENT_TIMESTAMP()::timestamp)
               AND PKG_LOTE_ENTRADA.DISPONIVEL_PEPS(LE.ID_LOTE_ENTRADA, p_codigo_empresa,
                       p_sequencial_produto, p_incluir_devolucao_peps)
               AND NOT COALESCE((SELECT TRUE FROM RESERVADAS R
                                  WHERE R.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA
                                  LIMIT 1), FALSE)
             ORDER BY LE.DATA_VALIDADE
             LIMIT 1) END AS MENOR_DATA_VALIDADE,
           CASE WHEN p_habilita_peps = 1 THEN
           (SELECT DATE_TRUNC('day', COALESCE(LE.DATA_IMPRESSA, LE.DATA_PRODUCAO))
              FROM QUIRA_PCP.LOTE_ENTRADA LE
             WHERE LE.SEQUENCIAL_PRODUTO = p_sequencial_produto
               AND LE.EXPEDIDO = 0
               AND COALESCE(LE.DATA_IMPRESSA, LE.DATA_PRODUCAO)
                       >= COALESCE(p_data_criterio, DATE '1899-01-01')
               AND PKG_LOTE_ENTRADA.DISPONIVEL_PEPS(LE.ID_LOTE_ENTRADA, p_codigo_empresa,
                       p_sequencial_produto, p_incluir_devolucao_peps)
               AND COALESCE((SELECT TRUE FROM RESERVADAS R
                              WHERE R.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA
                                AND (F.ID_CAMPANHA_FIFO_PRODUTO = 0
                                     OR R.ID_CAMPANHA_FIFO = F.ID_CAMPANHA_FIFO_PRODUTO)
                              LIMIT 1), FALSE) = (F.ID_CAMPANHA_FIFO_PRODUTO > 0)
             ORDER BY COALESCE(LE.DATA_IMPRESSA, LE.DATA_PRODUCAO)
             LIMIT 1) END AS MENOR_DATA_PRODUCAO,
           C.ID_CAMPANHA_FIFO, C.DESCRICAO, C.QUANTIDADE_RESERVADA, C.CAIXA_NA_FAIXA,
           C.CAIXAS_NA_FAIXA
      FROM FATOS F
      LEFT JOIN LATERAL (
           SELECT C.ID_CAMPANHA_FIFO, C.DESCRICAO, C.QUANTIDADE_RESERVADA,
                  C.SEQUENCIAL_PRODUTO = p_sequencial_produto
                      AND PKG_LOTE_ENTRADA.NA_FAIXA_CAMPANHA(C.TIPO_CAMPANHA, C.DATA_INICIAL,
                              C.DATA_FINAL, p_data_validade, p_data_producao)
                      AS CAIXA_NA_FAIXA,
                  (SELECT COUNT(*) FROM (
                       SELECT 1
                         FROM PKG_LOTE_ENTRADA.CAIXAS_DISPONIVEIS_PEPS(p_codigo_empresa,
                                  C.SEQUENCIAL_PRODUTO, 0) D
                        WHERE PKG_LOTE_ENTRADA.NA_FAIXA_CAMPANHA(C.TIPO_CAMPANHA, C.DATA_INICIAL,
                                  C.DATA_FINAL, D.DATA_VALIDADE, D.DATA_IMPRESSA)
                        LIMIT GREATEST(C.QUANTIDADE_RESERVADA, 0) + 1) N) AS CAIXAS_NA_FAIXA
             FROM ITEM I
            CROSS JOIN LATERAL PKG_LOTE_ENTRADA.CAMPANHAS_FIFO_VIGENTES(p_codigo_empresa,
                                   I.SEQUENCIAL_PRODUTO) C
      ) C ON TRUE
     ORDER BY C.ID_CAMPANHA_FIFO;
END;
$$;

-- Fills IN-list key 97 of the calling connection with the boxes reserved for FIFO
-- campaigns of the product (for one campaign when p_id_campanha_fifo is not 0): the
-- lot in numero, the box number in caracter. quira.clausula_in keeps the rows private
-- to the connection; the caller runs it outside any transaction it may roll back.
CREATE OR REPLACE FUNCTION pkg_lote_entrada.etiquetas_campanha_fifo(
    p_codigo_empresa numeric, p_sequencial_produto numeric, p_id_campanha_fifo numeric)
RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    DELETE FROM quira.clausula_in WHERE chave = 97;
    INSERT INTO quira.clausula_in (chave, numero, caracter)
    SELECT DISTINCT 97, r.id_lote_entrada, r.numero_caixa
      FROM pkg_lote_entrada.caixas_reservadas_fifo(p_codigo_empresa, p_sequencial_produto,
                                                   p_id_campanha_fifo) r;
END
$$;
