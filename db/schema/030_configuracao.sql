-- The host's configuration: one row, one column per setting. Features add their
-- settings with ALTER TABLE ... ADD COLUMN IF NOT EXISTS.
CREATE TABLE quira.config_quira (
    id_config         numeric PRIMARY KEY DEFAULT 1 CHECK (id_config = 1),
    nome_sistema      text,
    versao            text,
    -- 1: the host posts accounting entries as documents are written; its errors
    -- carry the text CTB_ONLINE.
    ctb_online        numeric NOT NULL DEFAULT 0,
    data_atualizacao  timestamp
);

INSERT INTO quira.config_quira (nome_sistema, versao, data_atualizacao)
VALUES ('QUIRA ERP', '15.0', statement_timestamp()::timestamp);
