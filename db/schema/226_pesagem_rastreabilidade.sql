-- Weighed shipping by traceability label: the quarter a weighing makes records the order
-- it was weighed for, and the host's quartering package derives the rest of the side
-- from it.

ALTER TABLE quira_pcp.quarteio
    ADD COLUMN IF NOT EXISTS sequencial_pedido  numeric;

-- The host makes the remaining pieces of the carcass side from a quarter weighed at
-- shipping; the module reads nothing of what it makes, so the stand-in makes nothing.
CREATE OR REPLACE FUNCTION pkg_quarteio.gerar_quarteio_automatico(
    p_id_registro_abate numeric, p_banda numeric, p_id_quarteio numeric,
    p_sequencial_produto numeric)
    RETURNS void
    LANGUAGE sql
AS $$
    SELECT
$$;
