-- The loading station's routines in the host's database: gross weights, the production
-- block of a box and the composition of a product; and the vehicle data the station
-- shows (capacity and tare of the fleet equipment).

-- Vehicle capacity and tare, by plate.
CREATE TABLE IF NOT EXISTS quira_fro.equipamento (
    codigo_equipamento  numeric PRIMARY KEY
);
ALTER TABLE quira_fro.equipamento
    ADD COLUMN IF NOT EXISTS numero_placa      text,
    ADD COLUMN IF NOT EXISTS capacidade_carga  numeric,
    ADD COLUMN IF NOT EXISTS tara_kg           numeric;

-- Gross weight of one box of a product holding p_peso_liquido kilograms: the net
-- weight plus the packaging tare. With 0 it gives the tare alone.
CREATE OR REPLACE FUNCTION quira_ven.peso_bruto_produto(p_sequencial_produto numeric,
                                                        p_peso_liquido numeric)
    RETURNS numeric
    LANGUAGE plpgsql STABLE
AS $$
BEGIN
    RETURN (SELECT coalesce(p_peso_liquido, 0) + coalesce(max(pr.tara_embalagem), 0)
              FROM quira_ven.produto pr
             WHERE pr.sequencial_produto = p_sequencial_produto);
END;
$$;

-- Gross weight shipped on an order item: every registered box with its packaging tare
-- (the tare weighed with the box when there is one).
CREATE OR REPLACE FUNCTION quira_ven.peso_bruto_produto_expedido(p_sequencial_item_pedido numeric)
    RETURNS numeric
    LANGUAGE plpgsql STABLE
AS $$
BEGIN
    RETURN (SELECT coalesce(sum(coalesce(ipl.peso, 0)
                                + coalesce(nullif(ipl.tara, 0), pr.tara_embalagem, 0)), 0)
              FROM quira_ven.item_pedido_lote ipl
              JOIN quira_ven.item_pedido it ON it.sequencial_item_pedido = ipl.sequencial_item_pedido
              LEFT JOIN quira_ven.produto pr
                     ON pr.sequencial_produto = coalesce(ipl.sequencial_produto, it.sequencial_produto)
             WHERE ipl.sequencial_item_pedido = p_sequencial_item_pedido);
END;
$$;

-- Whether a box may be sold yet: 0 free; 1 the box is addressed in a chamber that is
-- not available for sale; 2 the product's release time after production has not
-- passed. The box is the newest unshipped lot with that number in a warehouse of the
-- company.
CREATE SCHEMA IF NOT EXISTS pkg_saldo_estoque;

CREATE OR REPLACE FUNCTION pkg_saldo_estoque.valida_bloqueio_producao(
    p_codigo_empresa numeric, p_codigo_material numeric, p_numero_caixa text,
    OUT bloqueio integer)
    LANGUAGE plpgsql STABLE
AS $$
BEGIN
    bloqueio := (SELECT coalesce((
                SELECT CASE
                           WHEN c.disponivel_venda = 0 THEN 1
                           WHEN pr.horas_liberacao_venda > 0
                                AND coalesce(le.data_producao, le.data_impressa)
                                    + pr.horas_liberacao_venda * interval '1 hour'
                                    > statement_timestamp()::timestamp THEN 2
                           ELSE 0
                       END
                  FROM quira_pcp.lote_entrada le
                  JOIN quira_ven.produto pr ON pr.sequencial_produto = le.sequencial_produto
                  JOIN quira_mat.almoxarifado al ON al.codigo_almoxarifado = le.codigo_almoxarifado
                  LEFT JOIN quira_mat.endereco_almoxarifado ea
                         ON ea.id_endereco_almoxarifado = le.id_endereco_almoxarifado
                  LEFT JOIN quira_mat.camara c ON c.id_camara = ea.id_camara
                 WHERE le.numero_caixa = p_numero_caixa
                   AND le.expedido = 0
                   AND al.codigo_empresa = p_codigo_empresa
                   AND (p_codigo_material IS NULL OR pr.codigo_material = p_codigo_material)
                 ORDER BY le.id_lote_entrada DESC
                 LIMIT 1), 0));
END;
$$;

-- The composition rows of a product for a warehouse: (parent, component). A null
-- warehouse takes the rows of every warehouse. p_nivel is kept for the host's
-- signature; the rows are those of the product's own components.
CREATE SCHEMA IF NOT EXISTS pkg_produto;

CREATE OR REPLACE FUNCTION pkg_produto.ppl_composicao(p_sequencial_produto numeric,
                                                      p_codigo_almoxarifado numeric,
                                                      p_nivel numeric)
    RETURNS TABLE (sequencial_produto_principal numeric, sequencial_produto numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT DISTINCT c.sequencial_produto, c.sequencial_produto_filho
      FROM quira_ven.composicao c
     WHERE c.sequencial_produto = p_sequencial_produto
       AND (p_codigo_almoxarifado IS NULL OR c.codigo_almoxarifado = p_codigo_almoxarifado)
$$;
