-- Registering a box against an order item: what a registration writes besides its own
-- row (the item's figures, the stock side, closing, logs, shelf slot, pallet) and the
-- keys that make shipping a box twice impossible. See db/README.md, "Registering a box".

-- The registration row: the stock lot it took (null for a label not in stock) and the
-- shelf slot the box was taken from.
ALTER TABLE quira_ven.item_pedido_lote
    ADD COLUMN IF NOT EXISTS id_lote_entrada     numeric,
    ADD COLUMN IF NOT EXISTS id_item_prateleira  numeric;
-- Far above the ids the demo and the benchmarks write by hand.
CREATE SEQUENCE IF NOT EXISTS quira_ven.sq_item_pedido_lote START WITH 100000001;

-- One stock lot is shipped once: a second registration of the same lot is impossible
-- while the first exists (a reversal deletes the registration and frees the lot).
CREATE UNIQUE INDEX IF NOT EXISTS item_pedido_lote_lote_unico
    ON quira_ven.item_pedido_lote (id_lote_entrada)
    WHERE id_lote_entrada IS NOT NULL;
-- A label not in stock (another producer's label, a capote read by its traceability
-- label) is shipped once per product: the parts of one capote share the label and
-- differ by product. Receptions of products are not shipments.
CREATE UNIQUE INDEX IF NOT EXISTS item_pedido_lote_sem_estoque_unico
    ON quira_ven.item_pedido_lote (numero_caixa, coalesce(sequencial_produto, 0))
    WHERE id_lote_entrada IS NULL AND id_item_recepcao_produto IS NULL;

-- The shipping lot entry: a registered stock box gets a lot of its own with origem 'E'
-- and expedicao 1, pointing to the registration (id_item_pedido_lote) and to the stock
-- lot it came from (id_lote_anterior); both lots are then shipped (expedido = 1), so no
-- unshipped lot of the box is left.
ALTER TABLE quira_pcp.lote_entrada
    ADD COLUMN IF NOT EXISTS id_lote_anterior  numeric,
    -- 'E' a lot made by shipping
    ADD COLUMN IF NOT EXISTS origem            text,
    ADD COLUMN IF NOT EXISTS expedicao         numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS nome_terminal     text;
CREATE INDEX IF NOT EXISTS lote_entrada_item_pedido_lote
    ON quira_pcp.lote_entrada (id_item_pedido_lote);

-- Shelf slots (a slot holds one box until it is shipped).
CREATE TABLE IF NOT EXISTS quira_pcp.item_prateleira (
    id_item_prateleira  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.item_prateleira
    ADD COLUMN IF NOT EXISTS id_lote_entrada  numeric;
CREATE INDEX IF NOT EXISTS item_prateleira_lote ON quira_pcp.item_prateleira (id_lote_entrada);

-- Pallets taken apart when one of their boxes is shipped; a box may sit on a pallet
-- made at shipping (id_pallet_expedicao) rather than on its sale-side pallet.
ALTER TABLE quira_pcp.pallet
    ADD COLUMN IF NOT EXISTS desmontar_automatico  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS data_desmontagem      timestamp;
ALTER TABLE quira_pcp.lote_entrada
    ADD COLUMN IF NOT EXISTS id_pallet_expedicao  numeric;

-- Triangular export: a container of an order, and the receptions of products whose
-- local order is that order.
CREATE TABLE IF NOT EXISTS quira_ven.container (
    id_container  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.container
    ADD COLUMN IF NOT EXISTS sequencial_pedido  numeric;
CREATE TABLE IF NOT EXISTS quira_ven.recepcao_produto (
    id_recepcao_produto  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.recepcao_produto
    ADD COLUMN IF NOT EXISTS tipo_recepcao                   text,
    ADD COLUMN IF NOT EXISTS sequencial_pedido_export_local  numeric,
    -- 1: the local order's items are shipped
    ADD COLUMN IF NOT EXISTS expedido_triangular             numeric NOT NULL DEFAULT 0;

CREATE SCHEMA IF NOT EXISTS pkg_item_pedido_lote;

-- The item's shipped figures from its registrations, as the station's and the desk's
-- lists read them: quantidade_expedido the shipped units (the registered pieces when
-- the product counts pieces, else the number of registrations), quantidade_peso the
-- shipped weight. A capote is one unit: its later parts (id_item_pedido_lote_capote
-- set) add their weight only. p_opcao is kept for the host's signature (1: recompute).
CREATE OR REPLACE FUNCTION pkg_item_pedido_lote.atualiza_item_pedido(
    p_sequencial_item_pedido numeric, p_opcao numeric DEFAULT 1)
    RETURNS void
    LANGUAGE plpgsql
    SET plan_cache_mode = force_generic_plan
AS $$
BEGIN
    UPDATE quira_ven.item_pedido it
       SET quantidade_expedido = f.unidades,
           quantidade_peso = f.peso
      FROM (SELECT CASE WHEN coalesce(pr.apuracao_quantidade_expedida, 0) = 1
                        THEN coalesce(sum(ipl.quantidade)
                                          FILTER (WHERE ipl.id_item_pedido_lote_capote IS NULL), 0)
                        ELSE count(ipl.id_item_pedido_lote)
                                 FILTER (WHERE ipl.id_item_pedido_lote_capote IS NULL) END AS unidades,
                   coalesce(sum(ipl.peso), 0) AS peso
              FROM quira_ven.item_pedido i
              LEFT JOIN quira_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto
              LEFT JOIN quira_ven.item_pedido_lote ipl
                     ON ipl.sequencial_item_pedido = i.sequencial_item_pedido
             WHERE i.sequencial_item_pedido = p_sequencial_item_pedido
             GROUP BY pr.apuracao_quantidade_expedida) f
     WHERE it.sequencial_item_pedido = p_sequencial_item_pedido;
END;
$$;

-- Marks the triangular export receptions of the item's order as shipped (p_valor 1) or
-- not (0). Nothing happens for an item without a container or without such a reception.
CREATE OR REPLACE FUNCTION pkg_item_pedido_lote.set_recepcao_triangular(
    p_sequencial_item_pedido numeric, p_valor numeric)
    RETURNS void
    LANGUAGE sql
AS $$
    UPDATE quira_ven.recepcao_produto rp
       SET expedido_triangular = p_valor
      FROM quira_ven.item_pedido it
     WHERE it.sequencial_item_pedido = p_sequencial_item_pedido
       AND rp.tipo_recepcao = 'X'
       AND rp.sequencial_pedido_export_local = it.sequencial_pedido
       AND EXISTS (SELECT 1 FROM quira_ven.container c
                    WHERE c.sequencial_pedido = it.sequencial_pedido)
$$;

CREATE SCHEMA IF NOT EXISTS pkg_pallet;

-- Takes a pallet apart: its boxes leave it (id_pallet emptied) and the pallet keeps the
-- date. p_opcao is kept for the host's signature (1: at shipping).
CREATE OR REPLACE FUNCTION pkg_pallet.desmontar_pallet(p_id_pallet numeric, p_opcao numeric)
    RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    UPDATE quira_pcp.lote_entrada SET id_pallet = NULL WHERE id_pallet = p_id_pallet;
    UPDATE quira_pcp.pallet
       SET data_desmontagem = statement_timestamp()::timestamp
     WHERE id_pallet = p_id_pallet;
END;
$$;

CREATE SCHEMA IF NOT EXISTS pkg_registro_caixa;

-- The item quantity record of one item (the columns of Q_Localiza) with its order's
-- state, read afresh.
CREATE OR REPLACE FUNCTION pkg_registro_caixa.figuras_item(p_sequencial_item_pedido numeric)
    RETURNS TABLE (sequencial_item_pedido numeric, sequencial_pedido numeric,
                   numero_pedido numeric, quantidade_pedido numeric,
                   quantidade_minima numeric, quantidade_maxima numeric, pesado numeric,
                   restante numeric, peso_total numeric, tipo_unidade_medida text,
                   expedido numeric, apuracao_quantidade_expedida numeric, liberado bigint,
                   data_validade timestamp, situacao_pedido text, pedido_expedido numeric,
                   situacao_sefaz_expedicao text, situacao_sefaz_remessa text)
    LANGUAGE sql STABLE
AS $$
    SELECT it.sequencial_item_pedido, it.sequencial_pedido, pe.numero_pedido,
           it.quantidade,
           coalesce(it.quantidade_original, 0) - fx.faixa,
           coalesce(it.quantidade_original, 0) + fx.faixa,
           ps.pesado, greatest(it.quantidade - ps.pesado, 0), lt.peso,
           it.tipo_unidade_medida, it.expedido,
           coalesce(pr.apuracao_quantidade_expedida, 0),
           (SELECT count(*) FROM quira_ven.item_pedido_log g
             WHERE g.sequencial_item_pedido = it.sequencial_item_pedido AND g.liberacao = 1),
           it.data_validade, pe.situacao, pe.expedido,
           pe.situacao_sefaz_expedicao, pe.situacao_sefaz_remessa
      FROM quira_ven.item_pedido it
      JOIN quira_ven.pedido pe ON pe.sequencial_pedido = it.sequencial_pedido
      LEFT JOIN quira_ven.produto pr ON pr.sequencial_produto = it.sequencial_produto
     CROSS JOIN LATERAL (SELECT CASE WHEN it.tipo_unidade_medida = 'U' THEN 0
                                     WHEN pr.permite_peso_padrao = 1 THEN 0
                                     ELSE coalesce(pr.peso_bruto, 0) END AS faixa) fx
     CROSS JOIN LATERAL (SELECT coalesce(sum(ipl.peso), 0) AS peso,
                                count(*) FILTER (WHERE ipl.id_item_pedido_lote_capote IS NULL)
                                    AS registros,
                                coalesce(sum(ipl.quantidade)
                                         FILTER (WHERE ipl.id_item_pedido_lote_capote IS NULL), 0)
                                    AS quantidade
                           FROM quira_ven.item_pedido_lote ipl
                          WHERE ipl.sequencial_item_pedido = it.sequencial_item_pedido) lt
     CROSS JOIN LATERAL (SELECT CASE WHEN it.tipo_unidade_medida <> 'U' THEN lt.peso
                                     WHEN pr.apuracao_quantidade_expedida = 1 THEN lt.quantidade
                                     ELSE lt.registros END AS pesado) ps
     WHERE it.sequencial_item_pedido = p_sequencial_item_pedido
$$;

-- First statement of a registration, inside its transaction: locks the order item
-- (and its order against changes), then each box of the registration (by box number,
-- in a fixed order) and its unshipped stock lot, and reads the item's figures afresh. Each statement here sees what other transactions committed before it
-- started, so figures read after the locks include every registration that held them.
-- falha_* describe the first box that cannot be registered: already shipped (with the
-- registration found, if any, and whether it is older than 10 seconds by the server's
-- clock) or a stock lot that is gone.
CREATE OR REPLACE FUNCTION pkg_registro_caixa.trava(
    p_sequencial_item_pedido numeric, p_numeros_caixa text[], p_lotes numeric[],
    p_produtos numeric[])
    RETURNS TABLE (sequencial_item_pedido numeric, sequencial_pedido numeric,
                   numero_pedido numeric, quantidade_pedido numeric,
                   quantidade_minima numeric, quantidade_maxima numeric, pesado numeric,
                   restante numeric, peso_total numeric, tipo_unidade_medida text,
                   expedido numeric, apuracao_quantidade_expedida numeric, liberado bigint,
                   data_validade timestamp, situacao_pedido text, pedido_expedido numeric,
                   situacao_sefaz_expedicao text, situacao_sefaz_remessa text,
                   falha_caixa text, falha_pedido numeric, falha_romaneio numeric,
                   falha_data timestamp, falha_antiga boolean)
    LANGUAGE plpgsql
    SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    v_i integer;
    v_lote numeric;
    v_caixa text;
    v_falha_caixa text;
    v_falha_pedido numeric;
    v_falha_romaneio numeric;
    v_falha_data timestamp;
BEGIN
    PERFORM 1
       FROM quira_ven.item_pedido it
       JOIN quira_ven.pedido pe ON pe.sequencial_pedido = it.sequencial_pedido
      WHERE it.sequencial_item_pedido = p_sequencial_item_pedido
        FOR NO KEY UPDATE OF it FOR SHARE OF pe;
    -- Box numbers in a fixed order, so two registrations sharing boxes never wait on
    -- each other in opposite orders.
    PERFORM pg_advisory_xact_lock(hashtextextended('pkg_registro_caixa:' || c, 0))
       FROM (SELECT DISTINCT unnest(p_numeros_caixa) AS c ORDER BY 1) x;
    FOR v_i IN 1 .. coalesce(array_length(p_numeros_caixa, 1), 0) LOOP
        v_caixa := p_numeros_caixa[v_i];
        v_lote := p_lotes[v_i];
        IF v_lote IS NOT NULL THEN
            -- Waits for a registration holding the lot; sees it shipped once that one
            -- committed.
            PERFORM 1
               FROM quira_pcp.lote_entrada le
              WHERE le.id_lote_entrada = v_lote
                AND le.expedido = 0
                AND coalesce(le.cancelado, 0) = 0
                FOR UPDATE;
            IF FOUND THEN
                CONTINUE;
            END IF;
        ELSIF NOT EXISTS (SELECT 1 FROM quira_ven.item_pedido_lote ipl
                           WHERE ipl.numero_caixa = v_caixa
                             AND coalesce(ipl.sequencial_produto, 0) = coalesce(p_produtos[v_i], 0)
                             AND ipl.id_lote_entrada IS NULL
                             AND ipl.id_item_recepcao_produto IS NULL) THEN
            CONTINUE;
        END IF;
        v_falha_caixa := v_caixa;
        SELECT it.sequencial_pedido, pe.sequencial_romaneio, ipl.data_movimentacao
          INTO v_falha_pedido, v_falha_romaneio, v_falha_data
          FROM quira_ven.item_pedido_lote ipl
          JOIN quira_ven.item_pedido it ON it.sequencial_item_pedido = ipl.sequencial_item_pedido
          JOIN quira_ven.pedido pe ON pe.sequencial_pedido = it.sequencial_pedido
         WHERE ipl.numero_caixa = v_caixa
           AND ipl.id_item_recepcao_produto IS NULL
         ORDER BY ipl.data_movimentacao DESC NULLS LAST, ipl.id_item_pedido_lote DESC
         LIMIT 1;
        EXIT;
    END LOOP;
    RETURN QUERY
        SELECT f.*, v_falha_caixa, v_falha_pedido, v_falha_romaneio, v_falha_data,
               coalesce(statement_timestamp()::timestamp - v_falha_data > interval '10 seconds',
                        true)
          FROM pkg_registro_caixa.figuras_item(p_sequencial_item_pedido) f;
END;
$$;

-- Second statement of a registration, after `trava` in the same transaction: writes
-- everything the registration is (block Q_Item_Lote and what follows it) and gives back
-- the new rows' ids and the item's figures afterwards.
--   p_aceita: insert one row per box (a capote: one per part; the later parts point to
--     the first through id_item_pedido_lote_capote), make the shipping lot entry of each
--     stock lot, link the shelf slot the box leaves, recompute the item's figures;
--   p_encerra: close the item (and mark a triangular export's receptions shipped);
--   p_encerra_completo: close the item too when it has nothing left to load afterwards;
--   p_logs_*: item log rows (GravaLogItemPedido);
--   p_id_lote_tara: a lot whose tara_total takes p_tara_total (hook racks, batches);
--   p_id_pallet: a pallet taken apart because one of its boxes left it.
-- The new rows' weight, quantity and count come back too, so that the station adds
-- them to the manifest's totals instead of summing the whole manifest again.
CREATE OR REPLACE FUNCTION pkg_registro_caixa.grava(
    p_sequencial_item_pedido numeric, p_aceita boolean, p_encerra boolean,
    p_encerra_completo boolean,
    p_numeros_caixa text[], p_lotes numeric[], p_pesos numeric[], p_produtos numeric[],
    p_id_lote text, p_data_producao timestamp, p_quantidade numeric,
    p_codigo_almoxarifado numeric, p_importado numeric, p_nome_terminal text, p_tara numeric,
    p_id_registro_abate numeric,
    p_logs_descricao text[], p_logs_usuario text[], p_logs_liberacao numeric[],
    p_id_lote_tara numeric, p_tara_total numeric, p_id_pallet numeric)
    RETURNS TABLE (ids numeric[], sequencial_item_pedido numeric, sequencial_pedido numeric,
                   numero_pedido numeric, quantidade_pedido numeric,
                   quantidade_minima numeric, quantidade_maxima numeric, pesado numeric,
                   restante numeric, peso_total numeric, tipo_unidade_medida text,
                   expedido numeric, apuracao_quantidade_expedida numeric, liberado bigint,
                   data_validade timestamp, situacao_pedido text, pedido_expedido numeric,
                   situacao_sefaz_expedicao text, situacao_sefaz_remessa text,
                   pedido_completo boolean, peso_registrado numeric,
                   quantidade_registrada numeric, etiquetas_registradas integer)
    LANGUAGE plpgsql
    SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    v_ids numeric[] := '{}';
    v_id numeric;
    v_primeiro numeric;
    v_agora timestamp := statement_timestamp()::timestamp;
    v_i integer;
    v_quantidade numeric;
    v_slot numeric;
    v_restante numeric;
    v_expedido numeric;
    v_apuracao numeric;
    v_unidades numeric := 0;
    v_peso numeric := 0;
BEGIN
    IF p_aceita THEN
        -- The stock lots locked by `trava` are shipped; a lot shipped meanwhile (only
        -- possible without `trava`) undoes the whole registration.
        UPDATE quira_pcp.lote_entrada le SET expedido = 1
         WHERE le.id_lote_entrada = ANY (p_lotes) AND le.expedido = 0;
        GET DIAGNOSTICS v_i = ROW_COUNT;
        IF v_i <> (SELECT count(DISTINCT l) FROM unnest(p_lotes) l WHERE l IS NOT NULL) THEN
            RAISE EXCEPTION 'Caixa já expedida: registro desfeito.' USING ERRCODE = '40001';
        END IF;
        FOR v_i IN 1 .. coalesce(array_length(p_numeros_caixa, 1), 0) LOOP
            v_id := nextval('quira_ven.sq_item_pedido_lote');
            -- The quantity of the box's lot: its pieces when its product counts them,
            -- else 1; the station's pieces for a box without a lot.
            SELECT CASE WHEN coalesce(pr.apuracao_quantidade_expedida, 0) = 1
                        THEN le.quantidade ELSE 1 END
              INTO v_quantidade
              FROM quira_pcp.lote_entrada le
              JOIN quira_ven.produto pr ON pr.sequencial_produto = le.sequencial_produto
             WHERE le.id_lote_entrada = p_lotes[v_i];
            INSERT INTO quira_ven.item_pedido_lote
                   (id_item_pedido_lote, sequencial_item_pedido, id_lote, peso, numero_caixa,
                    data_producao, sequencial_produto, quantidade, data_movimentacao,
                    codigo_almoxarifado, importado, id_registro_abate_capote, nome_terminal,
                    id_item_pedido_lote_capote, tara, id_lote_entrada, data)
            VALUES (v_id, p_sequencial_item_pedido, p_id_lote, p_pesos[v_i], p_numeros_caixa[v_i],
                    p_data_producao, p_produtos[v_i], coalesce(v_quantidade, p_quantidade, 1),
                    v_agora, p_codigo_almoxarifado, p_importado, p_id_registro_abate,
                    p_nome_terminal, v_primeiro, p_tara, p_lotes[v_i], v_agora);
            -- What the row adds to the item's figures: its weight, and its units unless
            -- it is a later part of a capote (a capote counts once).
            v_peso := v_peso + coalesce(p_pesos[v_i], 0);
            IF v_primeiro IS NULL THEN
                v_primeiro := v_id;
                v_unidades := v_unidades + coalesce(v_quantidade, p_quantidade, 1);
            END IF;
            v_ids := v_ids || v_id;
            IF p_lotes[v_i] IS NOT NULL THEN
                INSERT INTO quira_pcp.lote_entrada
                       (numero_caixa, sequencial_produto, data_producao, data_impressa,
                        data_validade, peso, quantidade, tipo_movimento, especie_movimento,
                        tara_total, tara_embalagem, tara_caixa, producao, codigo_almoxarifado,
                        id_endereco_almoxarifado, liberado, id_parametro_lote, id_tabela_pcp,
                        id_item_tabela_pcp, numero_lote, codigo_sif,
                        expedido, id_item_pedido_lote, id_lote_anterior, origem, expedicao,
                        nome_terminal, usuario_criacao, origem_etiqueta)
                SELECT le.numero_caixa, le.sequencial_produto, le.data_producao,
                       le.data_impressa, le.data_validade, p_pesos[v_i], le.quantidade,
                       le.tipo_movimento, le.especie_movimento, le.tara_total,
                       le.tara_embalagem, le.tara_caixa, le.producao, le.codigo_almoxarifado,
                       le.id_endereco_almoxarifado, le.liberado, le.id_parametro_lote,
                       le.id_tabela_pcp, le.id_item_tabela_pcp, le.numero_lote, le.codigo_sif, 1, v_id, le.id_lote_entrada, 'E', 1, p_nome_terminal,
                       current_user, le.origem_etiqueta
                  FROM quira_pcp.lote_entrada le
                 WHERE le.id_lote_entrada = p_lotes[v_i];
                -- Q_ItemPrateleira: the box leaves its shelf slot.
                UPDATE quira_pcp.item_prateleira ip
                   SET id_lote_entrada = NULL
                 WHERE ip.id_lote_entrada = p_lotes[v_i]
                RETURNING ip.id_item_prateleira INTO v_slot;
                IF v_slot IS NOT NULL THEN
                    UPDATE quira_ven.item_pedido_lote SET id_item_prateleira = v_slot
                     WHERE id_item_pedido_lote = v_id;
                    v_slot := NULL;
                END IF;
            END IF;
        END LOOP;
        -- The item is locked (trava): its figures grow by the new rows, the same sums
        -- atualiza_item_pedido would count again over every row of the item. Units are
        -- the rows' quantities when the item's product counts pieces, else the rows.
        SELECT coalesce(pr.apuracao_quantidade_expedida, 0) INTO v_apuracao
          FROM quira_ven.item_pedido i
          LEFT JOIN quira_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto
         WHERE i.sequencial_item_pedido = p_sequencial_item_pedido;
        UPDATE quira_ven.item_pedido it
           SET quantidade_expedido = coalesce(it.quantidade_expedido, 0)
                   + CASE WHEN v_apuracao = 1 THEN v_unidades
                          WHEN v_primeiro IS NULL THEN 0 ELSE 1 END,
               quantidade_peso = coalesce(it.quantidade_peso, 0) + v_peso
         WHERE it.sequencial_item_pedido = p_sequencial_item_pedido;
    END IF;
    IF p_encerra THEN
        UPDATE quira_ven.item_pedido it SET expedido = 1
         WHERE it.sequencial_item_pedido = p_sequencial_item_pedido;
        PERFORM pkg_item_pedido_lote.set_recepcao_triangular(p_sequencial_item_pedido, 1);
    END IF;
    IF p_encerra_completo THEN
        -- EncerraItemPedido: an item with nothing left to load is closed.
        SELECT f.restante, f.expedido INTO v_restante, v_expedido
          FROM pkg_registro_caixa.figuras_item(p_sequencial_item_pedido) f;
        IF v_restante <= 0 AND v_expedido = 0 THEN
            UPDATE quira_ven.item_pedido it SET expedido = 1
             WHERE it.sequencial_item_pedido = p_sequencial_item_pedido;
            PERFORM pkg_item_pedido_lote.atualiza_item_pedido(p_sequencial_item_pedido);
        END IF;
    END IF;
    FOR v_i IN 1 .. coalesce(array_length(p_logs_descricao, 1), 0) LOOP
        INSERT INTO quira_ven.item_pedido_log
               (sequencial_item_pedido, data, username, descricao, liberacao)
        VALUES (p_sequencial_item_pedido, v_agora, p_logs_usuario[v_i], p_logs_descricao[v_i],
                coalesce(p_logs_liberacao[v_i], 0));
    END LOOP;
    IF p_id_lote_tara IS NOT NULL THEN
        UPDATE quira_pcp.lote_entrada SET tara_total = p_tara_total
         WHERE id_lote_entrada = p_id_lote_tara;
    END IF;
    IF p_id_pallet IS NOT NULL THEN
        PERFORM pkg_pallet.desmontar_pallet(p_id_pallet, 1);
    END IF;
    -- What the new rows add to the manifest's totals (as Q_Totalizacao_Romaneio counts).
    RETURN QUERY
        SELECT v_ids, f.*,
               NOT EXISTS (SELECT 1 FROM quira_ven.item_pedido i
                            WHERE i.sequencial_pedido = f.sequencial_pedido
                              AND i.expedido = 0),
               t.peso, t.quantidade, t.etiquetas
          FROM pkg_registro_caixa.figuras_item(p_sequencial_item_pedido) f
         CROSS JOIN (SELECT coalesce(sum(coalesce(ipl.peso, 0)), 0) AS peso,
                            coalesce(sum(CASE WHEN coalesce(pr.apuracao_quantidade_expedida, 0) <> 0
                                              THEN coalesce(ipl.quantidade, 1) ELSE 1 END), 0)
                                AS quantidade,
                            count(ipl.id_item_pedido_lote)::integer AS etiquetas
                       FROM quira_ven.item_pedido_lote ipl
                       JOIN quira_ven.item_pedido it
                         ON it.sequencial_item_pedido = ipl.sequencial_item_pedido
                       LEFT JOIN quira_ven.produto pr
                              ON pr.sequencial_produto
                                 = coalesce(ipl.sequencial_produto, it.sequencial_produto)
                      WHERE ipl.id_item_pedido_lote = ANY (v_ids)) t;
END;
$$;

-- EncerraItemPedido: the item is closed and its figures recomputed.
CREATE OR REPLACE FUNCTION pkg_registro_caixa.encerra_item_pedido(p_sequencial_item_pedido numeric)
    RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    UPDATE quira_ven.item_pedido SET expedido = 1
     WHERE sequencial_item_pedido = p_sequencial_item_pedido;
    PERFORM pkg_item_pedido_lote.atualiza_item_pedido(p_sequencial_item_pedido);
END;
$$;
