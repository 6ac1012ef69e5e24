-- Weighed shipping: the station makes the stock box of what lies on its scale, prints
-- its label and ships it. Box numbers, the lots of the hanging line and what a box made
-- at the scale records.

-- Box numbers of labels printed at the scale, formatted by the company's label
-- numbering (formato_numero_caixa; '00000000' when empty).
CREATE SEQUENCE IF NOT EXISTS quira_pcp.sq_numero_caixa;
ALTER TABLE quira_pcp.parametro_numero_etiqueta
    ADD COLUMN IF NOT EXISTS formato_numero_caixa  text;

-- The company's inspection service number, printed on its boxes.
ALTER TABLE quira_fis.empresa
    ADD COLUMN IF NOT EXISTS sif  numeric;

-- Production lots: the hanging line's lots have origem 'T' and operacao 'PR'.
ALTER TABLE quira_pcp.parametro_lote
    ADD COLUMN IF NOT EXISTS codigo_empresa  numeric,
    ADD COLUMN IF NOT EXISTS numero_lote     numeric,
    ADD COLUMN IF NOT EXISTS origem          text,
    ADD COLUMN IF NOT EXISTS operacao        text;

-- The packaging a product is packed in (its weight is the box's own tare).
ALTER TABLE quira_ven.produto
    ADD COLUMN IF NOT EXISTS id_embalagem  numeric;

CREATE TABLE IF NOT EXISTS quira_ven.embalagem (
    id_embalagem  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.embalagem
    ADD COLUMN IF NOT EXISTS descricao  text,
    ADD COLUMN IF NOT EXISTS peso       numeric;

-- A box made at the scale: quarteio 1, its printed date and who made it.
ALTER TABLE quira_pcp.lote_entrada
    ADD COLUMN IF NOT EXISTS quarteio           numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS id_linha_producao  numeric;

-- The gross weight of p_qtd_cx boxes of a product holding p_peso kilograms: the stand-in
-- keeps one packaging tare per box (tara_embalagem), whatever the pieces.
CREATE OR REPLACE FUNCTION quira_ven.peso_bruto_produto(p_sequencial_produto numeric,
                                                        p_peso numeric, p_qtd_pc numeric,
                                                        p_qtd_cx numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(p_peso, 0)
           + coalesce(p.tara_embalagem, 0) * coalesce(p_qtd_cx, 0)
      FROM quira_ven.produto p
     WHERE p.sequencial_produto = p_sequencial_produto
$$;

-- Materials of the products: the export layout of their box label.
CREATE TABLE IF NOT EXISTS quira_mat.material (
    codigo_material  numeric PRIMARY KEY
);
ALTER TABLE quira_mat.material
    ADD COLUMN IF NOT EXISTS descricao      text,
    ADD COLUMN IF NOT EXISTS id_layout_exp  numeric;
