-- Batch readings (hook racks, multiple labels, hanging-line pallets): the weight a box
-- was weighed at when it shipped is also the base its cold loss is measured from.
ALTER TABLE quira_pcp.lote_entrada
    ADD COLUMN IF NOT EXISTS peso_base_quebra  numeric;
