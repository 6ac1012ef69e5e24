-- Truck weighings at the plant's weighbridge.

CREATE TABLE quira_pec.categoria_pesagem (
    id_categoria_pesagem  numeric PRIMARY KEY,
    descricao             text    NOT NULL,
    -- 1: weighings of this category are offered when a shipment is closed
    confere_faturamento   numeric NOT NULL DEFAULT 0
);

CREATE TABLE quira_pec.pesagem (
    id_pesagem            numeric   PRIMARY KEY,
    codigo_empresa        numeric   NOT NULL REFERENCES quira_fis.empresa,
    id_categoria_pesagem  numeric   NOT NULL REFERENCES quira_pec.categoria_pesagem,
    data_criacao          timestamp NOT NULL DEFAULT statement_timestamp()::timestamp,
    placa                 text,
    peso_bruto            numeric,
    tara                  numeric,
    cancelado             numeric   NOT NULL DEFAULT 0
);
CREATE INDEX pesagem_i1 ON quira_pec.pesagem (codigo_empresa, data_criacao);
