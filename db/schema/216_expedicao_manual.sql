-- The manual shipping dialog. numero_caixa_expedicao_manual 1: the operator types the
-- number (or the whole label) of a box in stock; 0: the dialog draws new box numbers
-- from quira_pcp.sq_numero_caixa and builds the label from product, weight and date.
ALTER TABLE quira.config_quira
    ADD COLUMN IF NOT EXISTS numero_caixa_expedicao_manual  numeric NOT NULL DEFAULT 1;
CREATE SEQUENCE IF NOT EXISTS quira_pcp.sq_numero_caixa START WITH 60000001;

-- Products of other firms: the company may ship them (expede_produto_terceiro 1), found
-- by product and weight; a line marked produto_terceiro 1 holds such products.
ALTER TABLE quira_ven.parametros
    ADD COLUMN IF NOT EXISTS expede_produto_terceiro  numeric NOT NULL DEFAULT 0;
ALTER TABLE quira_ven.linha
    ADD COLUMN IF NOT EXISTS produto_terceiro  numeric;
