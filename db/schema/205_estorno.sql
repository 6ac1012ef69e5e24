-- Taking shipped boxes back (reversal), closing an order item by hand and what they
-- read: the reversal right and motives, the reversal rows, the quarters a reversal
-- stamps, the stock movement of a composed lot put back, the shipping tolerance of an
-- order's containers. See db/README.md, "Reversal and item closing".

-- 1: the user may take shipped boxes back.
ALTER TABLE quira_rh.funcionario
    ADD COLUMN IF NOT EXISTS permite_estorno_expedicao  numeric NOT NULL DEFAULT 0;

-- Motives of a reversal; only active ones (ativo = 1) are offered.
CREATE TABLE IF NOT EXISTS quira_ven.motivo_estorno_expedicao (
    id_motivo_estorno_expedicao  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.motivo_estorno_expedicao
    ADD COLUMN IF NOT EXISTS descricao  text,
    ADD COLUMN IF NOT EXISTS ativo      numeric NOT NULL DEFAULT 1;

-- One row per reversed registration; its id is the registration's own id.
CREATE TABLE IF NOT EXISTS quira_ven.item_pedido_lote_estorno (
    id_item_pedido_lote_estorno  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.item_pedido_lote_estorno
    ADD COLUMN IF NOT EXISTS sequencial_item_pedido       numeric,
    ADD COLUMN IF NOT EXISTS id_item_pedido_lote          numeric,
    ADD COLUMN IF NOT EXISTS usuario                      text,
    ADD COLUMN IF NOT EXISTS data                         timestamp,
    ADD COLUMN IF NOT EXISTS numero_caixa                 text,
    ADD COLUMN IF NOT EXISTS sequencial_produto           numeric,
    ADD COLUMN IF NOT EXISTS peso                         numeric,
    ADD COLUMN IF NOT EXISTS quantidade                   numeric,
    ADD COLUMN IF NOT EXISTS id_motivo_estorno_expedicao  numeric;
CREATE INDEX IF NOT EXISTS item_pedido_lote_estorno_item
    ON quira_ven.item_pedido_lote_estorno (sequencial_item_pedido);

-- Quarters: where the quarter came from ('Q' quartering, 'E' quartered at shipping) and
-- when and by whom its shipping was reversed.
ALTER TABLE quira_pcp.quarteio
    ADD COLUMN IF NOT EXISTS origem           text,
    ADD COLUMN IF NOT EXISTS data_estorno     timestamp,
    ADD COLUMN IF NOT EXISTS usuario_estorno  text;
CREATE INDEX IF NOT EXISTS quarteio_registro_abate ON quira_pcp.quarteio (id_registro_abate);

-- Stock movements of lots (the host's current account of a lot), as far as the
-- module writes them: a composed lot put back in stock by a reversal books one.
CREATE SEQUENCE IF NOT EXISTS quira_pcp.sq_conta_corrente_lote;
CREATE TABLE IF NOT EXISTS quira_pcp.conta_corrente_lote (
    id_conta_corrente_lote  numeric PRIMARY KEY DEFAULT nextval('quira_pcp.sq_conta_corrente_lote')
);
ALTER TABLE quira_pcp.conta_corrente_lote
    ADD COLUMN IF NOT EXISTS data                 timestamp,
    ADD COLUMN IF NOT EXISTS especie_movimento    text,
    ADD COLUMN IF NOT EXISTS id_lote_entrada      numeric,
    ADD COLUMN IF NOT EXISTS peso                 numeric,
    ADD COLUMN IF NOT EXISTS sequencial_produto   numeric,
    ADD COLUMN IF NOT EXISTS tipo_movimento       numeric,
    ADD COLUMN IF NOT EXISTS numero_caixa         text,
    ADD COLUMN IF NOT EXISTS codigo_empresa       numeric,
    ADD COLUMN IF NOT EXISTS id_parametro_lote    numeric,
    ADD COLUMN IF NOT EXISTS quantidade           numeric,
    ADD COLUMN IF NOT EXISTS id_linha_producao    numeric,
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado  numeric,
    -- 'E' entry, 'S' exit
    ADD COLUMN IF NOT EXISTS classe_movimento     text;
CREATE INDEX IF NOT EXISTS conta_corrente_lote_lote ON quira_pcp.conta_corrente_lote (id_lote_entrada);

CREATE SCHEMA IF NOT EXISTS pkg_lote_entrada;

-- Books a stock movement of a lot. The host's signature is kept whole; the arguments
-- the stand-in has no use for (prices, documents) are accepted and ignored.
CREATE OR REPLACE FUNCTION pkg_lote_entrada.incluir_conta_corrente(
    p_data timestamp, p_especie_movimento text, p_id_lote_entrada numeric, p_peso numeric,
    p_sequencial_produto numeric, p_tipo_movimento numeric, p_numero_caixa text,
    p_valor1 numeric, p_valor2 numeric, p_valor3 numeric, p_codigo_empresa numeric,
    p_id_parametro_lote numeric, p_quantidade numeric, p_id_linha_producao numeric,
    p_codigo_almoxarifado numeric, p_opcao1 numeric, p_opcao2 numeric,
    p_classe_movimento text, p_documento text)
    RETURNS void
    LANGUAGE sql
AS $$
    INSERT INTO quira_pcp.conta_corrente_lote
           (data, especie_movimento, id_lote_entrada, peso, sequencial_produto, tipo_movimento,
            numero_caixa, codigo_empresa, id_parametro_lote, quantidade, id_linha_producao,
            codigo_almoxarifado, classe_movimento)
    VALUES (p_data, p_especie_movimento, p_id_lote_entrada, p_peso, p_sequencial_produto,
            p_tipo_movimento, p_numero_caixa, p_codigo_empresa, p_id_parametro_lote,
            p_quantidade, p_id_linha_producao, p_codigo_almoxarifado, p_classe_movimento)
$$;

CREATE SCHEMA IF NOT EXISTS pkg_quarteio;

-- A quarter made at shipping is taken back: the quarters of that side of the carcass
-- not yet reversed are stamped with the reversal.
CREATE OR REPLACE FUNCTION pkg_quarteio.estornar_quarteio_automatico(
    p_id_registro_abate numeric, p_banda numeric)
    RETURNS void
    LANGUAGE sql
AS $$
    UPDATE quira_pcp.quarteio
       SET data_estorno = statement_timestamp()::timestamp,
           usuario_estorno = trim(session_user)
     WHERE id_registro_abate = p_id_registro_abate
       AND banda IS NOT DISTINCT FROM p_banda
       AND data_estorno IS NULL
       AND usuario_estorno IS NULL
$$;

-- The shipping tolerance of a company and the containers of an order's export.
ALTER TABLE quira_ven.parametro_exportacao
    -- 'P': absolute weight (peso_tolerancia_expedicao kg); other: percentage
    ADD COLUMN IF NOT EXISTS tipo_tolerancia_expedicao     text,
    ADD COLUMN IF NOT EXISTS peso_tolerancia_expedicao     numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS percent_tolerancia_expedicao  numeric NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS quira_ven.container_produto (
    id_container_produto  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.container_produto
    ADD COLUMN IF NOT EXISTS id_container                    numeric,
    ADD COLUMN IF NOT EXISTS sequencial_produto              numeric,
    -- not 0: no tolerance check when an item of the order is closed by hand
    ADD COLUMN IF NOT EXISTS desativar_tolerancia_expedicao  numeric NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS container_pedido ON quira_ven.container (sequencial_pedido);
CREATE INDEX IF NOT EXISTS container_produto_container ON quira_ven.container_produto (id_container);

CREATE SCHEMA IF NOT EXISTS pkg_estorno_caixa;

-- The registrations a reversal takes back: for a label, those of the box number in
-- the order's items (p_numero_caixa, p_sequencial_pedido); for a lot without label,
-- those whose id_lote is the typed id, of a product moved without labels, in an order
-- of the manifest (p_id_lote, p_sequencial_romaneio). Of these, the first one's item
-- only, together with the other parts of a capote registered with them (linked by
-- id_item_pedido_lote_capote). Read without locks.
CREATE OR REPLACE FUNCTION pkg_estorno_caixa.registros(
    p_numero_caixa text, p_sequencial_pedido numeric, p_id_lote text,
    p_sequencial_romaneio numeric)
    RETURNS SETOF numeric
    LANGUAGE sql STABLE
AS $$
    WITH base AS (
        SELECT ipl.id_item_pedido_lote, ipl.sequencial_item_pedido,
               coalesce(ipl.id_item_pedido_lote_capote, ipl.id_item_pedido_lote) AS grupo
          FROM quira_ven.item_pedido_lote ipl
          JOIN quira_ven.item_pedido it ON it.sequencial_item_pedido = ipl.sequencial_item_pedido
          JOIN quira_ven.pedido pe ON pe.sequencial_pedido = it.sequencial_pedido
          JOIN quira_ven.produto pr
            ON pr.sequencial_produto = coalesce(ipl.sequencial_produto, it.sequencial_produto)
         WHERE ipl.id_item_recepcao_produto IS NULL
           AND ((p_id_lote IS NULL
                 AND ipl.numero_caixa = p_numero_caixa
                 AND it.sequencial_pedido = p_sequencial_pedido)
             OR (p_id_lote IS NOT NULL
                 AND ipl.id_lote = p_id_lote
                 AND pe.sequencial_romaneio = p_sequencial_romaneio
                 AND pr.forma_movimentacao = 'S'
                 AND pr.movimentacao_producao = 'A'))),
    primeiro AS (
        SELECT sequencial_item_pedido FROM base ORDER BY id_item_pedido_lote LIMIT 1)
    SELECT ipl.id_item_pedido_lote
      FROM quira_ven.item_pedido_lote ipl
      JOIN primeiro p ON p.sequencial_item_pedido = ipl.sequencial_item_pedido
     WHERE coalesce(ipl.id_item_pedido_lote_capote, ipl.id_item_pedido_lote)
               IN (SELECT b.grupo FROM base b
                    WHERE b.sequencial_item_pedido = p.sequencial_item_pedido)
     ORDER BY ipl.id_item_pedido_lote
$$;

-- First statement of a reversal, inside its transaction: locks the order (against
-- being invoiced meanwhile), the items of the registrations, each box number (the
-- registration's own advisory key, in a fixed order), the registrations, their stock
-- lots and shelf slots, then reads everything the reversal decides on, one row per
-- registration (a label whose box has none: one row with the order's columns only).
--   caixas_importadas: registrations of the order that came from a warehouse file;
--   lote_estoque: the stock lot the registration took; id_item_prateleira and
--     prateleira_ocupada: the shelf slot it left and the lot that slot holds now;
--   quarteio_expedicao: the first quarter of the registration's shipping lot entry does
--     not come from quartering (origem other than 'Q').
CREATE OR REPLACE FUNCTION pkg_estorno_caixa.trava(
    p_numero_caixa text, p_sequencial_pedido numeric, p_id_lote text,
    p_sequencial_romaneio numeric)
    RETURNS TABLE (sequencial_pedido numeric, numero_pedido numeric, situacao_pedido text,
                   caixas_importadas bigint, id_item_pedido_lote numeric,
                   sequencial_item_pedido numeric, numero_caixa text, codigo_produto text,
                   quantidade numeric, peso numeric, lote_estoque numeric,
                   id_item_prateleira numeric, prateleira_ocupada numeric,
                   quarteio_expedicao boolean)
    LANGUAGE plpgsql
AS $$
DECLARE
    v_ids numeric[];
    v_pedido numeric := p_sequencial_pedido;
BEGIN
    v_ids := ARRAY(SELECT pkg_estorno_caixa.registros(p_numero_caixa, p_sequencial_pedido,
                                                       p_id_lote, p_sequencial_romaneio));
    IF p_id_lote IS NOT NULL THEN
        SELECT it.sequencial_pedido INTO v_pedido
          FROM quira_ven.item_pedido_lote ipl
          JOIN quira_ven.item_pedido it ON it.sequencial_item_pedido = ipl.sequencial_item_pedido
         WHERE ipl.id_item_pedido_lote = v_ids[1];
        IF v_pedido IS NULL THEN
            RETURN;
        END IF;
    END IF;
    PERFORM 1 FROM quira_ven.pedido pe WHERE pe.sequencial_pedido = v_pedido FOR SHARE;
    -- The same order of locks as a registration: items, then box numbers, then lots.
    PERFORM 1
       FROM quira_ven.item_pedido it
      WHERE it.sequencial_item_pedido IN (SELECT ipl.sequencial_item_pedido
                                            FROM quira_ven.item_pedido_lote ipl
                                           WHERE ipl.id_item_pedido_lote = ANY (v_ids))
      ORDER BY it.sequencial_item_pedido
        FOR NO KEY UPDATE;
    PERFORM pg_advisory_xact_lock(hashtextextended('pkg_registro_caixa:' || c, 0))
       FROM (SELECT DISTINCT ipl.numero_caixa AS c
               FROM quira_ven.item_pedido_lote ipl
              WHERE ipl.id_item_pedido_lote = ANY (v_ids)
              ORDER BY 1) x;
    -- Read again under the locks: a registration removed meanwhile is gone from the set.
    v_ids := ARRAY(SELECT ipl.id_item_pedido_lote
                     FROM quira_ven.item_pedido_lote ipl
                    WHERE ipl.id_item_pedido_lote = ANY (v_ids)
                    ORDER BY 1
                      FOR UPDATE);
    PERFORM 1 FROM quira_pcp.lote_entrada le
      WHERE le.id_lote_entrada IN (SELECT ipl.id_lote_entrada FROM quira_ven.item_pedido_lote ipl
                                    WHERE ipl.id_item_pedido_lote = ANY (v_ids))
      ORDER BY le.id_lote_entrada
        FOR UPDATE;
    PERFORM 1 FROM quira_pcp.item_prateleira ip
      WHERE ip.id_item_prateleira IN (SELECT ipl.id_item_prateleira
                                        FROM quira_ven.item_pedido_lote ipl
                                       WHERE ipl.id_item_pedido_lote = ANY (v_ids))
      ORDER BY ip.id_item_prateleira
        FOR UPDATE;
    RETURN QUERY
        SELECT pe.sequencial_pedido, pe.numero_pedido, pe.situacao,
               (SELECT count(*)
                  FROM quira_ven.item_pedido_lote i
                  JOIN quira_ven.item_pedido t ON t.sequencial_item_pedido = i.sequencial_item_pedido
                 WHERE t.sequencial_pedido = pe.sequencial_pedido
                   AND i.importado = 1),
               ipl.id_item_pedido_lote, ipl.sequencial_item_pedido, ipl.numero_caixa,
               pr.codigo_produto, ipl.quantidade, ipl.peso, ipl.id_lote_entrada,
               ipl.id_item_prateleira, ip.id_lote_entrada,
               coalesce((SELECT q.origem IS DISTINCT FROM 'Q'
                           FROM quira_pcp.quarteio q
                           JOIN quira_pcp.lote_entrada le ON le.id_lote_entrada = q.id_lote_entrada
                          WHERE le.numero_caixa = ipl.numero_caixa
                            AND le.id_item_pedido_lote = ipl.id_item_pedido_lote
                          ORDER BY q.id_quarteio
                          LIMIT 1), false)
          FROM quira_ven.pedido pe
          LEFT JOIN quira_ven.item_pedido_lote ipl ON ipl.id_item_pedido_lote = ANY (v_ids)
          LEFT JOIN quira_ven.item_pedido it ON it.sequencial_item_pedido = ipl.sequencial_item_pedido
          LEFT JOIN quira_ven.produto pr
                 ON pr.sequencial_produto = coalesce(ipl.sequencial_produto, it.sequencial_produto)
          LEFT JOIN quira_pcp.item_prateleira ip ON ip.id_item_prateleira = ipl.id_item_prateleira
         WHERE pe.sequencial_pedido = v_pedido
         ORDER BY ipl.id_item_pedido_lote;
END;
$$;

-- Second statement of a reversal, after `trava` in the same transaction: takes the
-- registrations p_ids of item p_sequencial_item_pedido back and undoes what their
-- registration wrote (block Q_Estorna):
--   a reversal row per registration (its own quantity and weight, the user who opened
--   the reversal, the motive, the server's time); the shelf slot the box left gets its
--   stock lot back (p_prateleira); the quarters of a capote's slaughter record and, with
--   p_quarteio, the quarter made at shipping are stamped; the shipping lot entry is
--   deleted and the stock lot it came from is unshipped (a composed lot is also
--   uncancelled and booked back into stock); the registrations are deleted and the
--   item reopened and recomputed; the item's log row (by the connection's user when
--   p_log_usuario is empty). Returns the item's figures
--   afterwards and what left the manifest's totals.
CREATE OR REPLACE FUNCTION pkg_estorno_caixa.estorna(
    p_ids numeric[], p_sequencial_item_pedido numeric, p_usuario text, p_motivo numeric,
    p_prateleira boolean, p_quarteio boolean, p_log_descricao text, p_log_usuario text)
    RETURNS TABLE (sequencial_item_pedido numeric, sequencial_pedido numeric,
                   numero_pedido numeric, quantidade_pedido numeric,
                   quantidade_minima numeric, quantidade_maxima numeric, pesado numeric,
                   restante numeric, peso_total numeric, tipo_unidade_medida text,
                   expedido numeric, apuracao_quantidade_expedida numeric, liberado bigint,
                   data_validade timestamp, situacao_pedido text, pedido_expedido numeric,
                   situacao_sefaz_expedicao text, situacao_sefaz_remessa text,
                   peso_estornado numeric, quantidade_estornada numeric,
                   etiquetas_estornadas integer)
    LANGUAGE plpgsql
AS $$
DECLARE
    v_agora timestamp := statement_timestamp()::timestamp;
    v_usuario_banco text := trim(session_user);
    v_peso numeric;
    v_quantidade numeric;
    v_etiquetas integer;
    r record;
    q record;
BEGIN
    -- What leaves the manifest's totals (as Q_Totalizacao_Romaneio counts).
    SELECT coalesce(sum(coalesce(ipl.peso, 0)), 0),
           coalesce(sum(CASE WHEN coalesce(pr.apuracao_quantidade_expedida, 0) <> 0
                             THEN coalesce(ipl.quantidade, 1) ELSE 1 END), 0),
           count(*)::integer
      INTO v_peso, v_quantidade, v_etiquetas
      FROM quira_ven.item_pedido_lote ipl
      JOIN quira_ven.item_pedido it ON it.sequencial_item_pedido = ipl.sequencial_item_pedido
      LEFT JOIN quira_ven.produto pr
             ON pr.sequencial_produto = coalesce(ipl.sequencial_produto, it.sequencial_produto)
     WHERE ipl.id_item_pedido_lote = ANY (p_ids);

    INSERT INTO quira_ven.item_pedido_lote_estorno
           (id_item_pedido_lote_estorno, sequencial_item_pedido, id_item_pedido_lote, usuario,
            data, numero_caixa, sequencial_produto, peso, quantidade,
            id_motivo_estorno_expedicao)
    SELECT ipl.id_item_pedido_lote, ipl.sequencial_item_pedido, ipl.id_item_pedido_lote,
           p_usuario, v_agora, ipl.numero_caixa, ipl.sequencial_produto, ipl.peso,
           ipl.quantidade, p_motivo
      FROM quira_ven.item_pedido_lote ipl
     WHERE ipl.id_item_pedido_lote = ANY (p_ids);

    IF p_prateleira THEN
        UPDATE quira_pcp.item_prateleira ip
           SET id_lote_entrada = ipl.id_lote_entrada
          FROM quira_ven.item_pedido_lote ipl
         WHERE ipl.id_item_pedido_lote = ANY (p_ids)
           AND ip.id_item_prateleira = ipl.id_item_prateleira
           AND ip.id_lote_entrada IS NULL;
    END IF;

    -- Quarters of the capote's slaughter records.
    UPDATE quira_pcp.quarteio qt
       SET data_estorno = v_agora, usuario_estorno = v_usuario_banco
     WHERE qt.id_registro_abate IN (SELECT ipl.id_registro_abate_capote
                                      FROM quira_ven.item_pedido_lote ipl
                                     WHERE ipl.id_item_pedido_lote = ANY (p_ids))
       AND qt.data_estorno IS NULL
       AND qt.usuario_estorno IS NULL;

    FOR r IN SELECT ipl.id_item_pedido_lote, ipl.numero_caixa, ipl.id_lote_entrada
               FROM quira_ven.item_pedido_lote ipl
              WHERE ipl.id_item_pedido_lote = ANY (p_ids)
              ORDER BY ipl.id_item_pedido_lote LOOP
        IF p_quarteio THEN
            SELECT qt.id_quarteio, qt.id_registro_abate, qt.banda INTO q
              FROM quira_pcp.quarteio qt
              JOIN quira_pcp.lote_entrada le ON le.id_lote_entrada = qt.id_lote_entrada
             WHERE le.numero_caixa = r.numero_caixa
               AND qt.origem = 'E'
             ORDER BY le.id_lote_entrada, qt.id_quarteio
             LIMIT 1;
            IF FOUND THEN
                UPDATE quira_pcp.quarteio
                   SET data_estorno = v_agora, usuario_estorno = v_usuario_banco
                 WHERE id_quarteio = q.id_quarteio;
                PERFORM pkg_quarteio.estornar_quarteio_automatico(q.id_registro_abate, q.banda);
            END IF;
        END IF;
        -- The lot the box came from: back in stock. A composed lot (received as a
        -- product made of another) is also uncancelled and booked back in.
        IF r.id_lote_entrada IS NOT NULL THEN
            UPDATE quira_pcp.lote_entrada SET expedido = 0
             WHERE id_lote_entrada = r.id_lote_entrada;
            PERFORM pkg_lote_entrada.incluir_conta_corrente(
                        v_agora, la.especie_movimento, la.id_lote_entrada, la.peso,
                        la.sequencial_produto, la.tipo_movimento, la.numero_caixa, 0, 0, 0,
                        pkg_quira.get_empresa(), la.id_parametro_lote, la.quantidade, NULL,
                        la.codigo_almoxarifado, 0, 0, 'E', NULL)
               FROM quira_pcp.lote_entrada la
               JOIN quira_ven.item_recepcao_produto irp
                 ON irp.id_item_recepcao_produto = la.id_item_recepcao_produto
              WHERE la.id_lote_entrada = r.id_lote_entrada
                AND irp.sequencial_produto_origem IS NOT NULL;
            IF FOUND THEN
                UPDATE quira_pcp.lote_entrada SET cancelado = 0
                 WHERE id_lote_entrada = r.id_lote_entrada;
            END IF;
        END IF;
        DELETE FROM quira_pcp.lote_entrada le
         WHERE le.id_item_pedido_lote = r.id_item_pedido_lote
           AND le.origem = 'E';
    END LOOP;

    DELETE FROM quira_ven.item_pedido_lote ipl WHERE ipl.id_item_pedido_lote = ANY (p_ids);
    UPDATE quira_ven.item_pedido it SET expedido = 0
     WHERE it.sequencial_item_pedido = p_sequencial_item_pedido;
    PERFORM pkg_item_pedido_lote.atualiza_item_pedido(p_sequencial_item_pedido, 1);
    IF p_log_descricao IS NOT NULL THEN
        INSERT INTO quira_ven.item_pedido_log
               (sequencial_item_pedido, data, username, descricao, liberacao)
        VALUES (p_sequencial_item_pedido, v_agora, coalesce(nullif(p_log_usuario, ''), session_user),
                p_log_descricao, 0);
    END IF;
    RETURN QUERY
        SELECT f.*, v_peso, v_quantidade, v_etiquetas
          FROM pkg_registro_caixa.figuras_item(p_sequencial_item_pedido) f;
END;
$$;
