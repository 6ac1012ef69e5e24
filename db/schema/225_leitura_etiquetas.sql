-- The multiple-label reading: products whose every piece shipped gets a customer label.
ALTER TABLE quira_ven.produto
    ADD COLUMN IF NOT EXISTS multiplas_etq_expedicao_imp  numeric NOT NULL DEFAULT 0;
