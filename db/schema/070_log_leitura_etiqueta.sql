-- Every label read at a station (shipping, reception, returns).
CREATE SEQUENCE quira.sq_log_leitura_etiqueta;

CREATE TABLE quira.log_leitura_etiqueta (
    id_log_leitura_etiqueta  numeric   PRIMARY KEY DEFAULT nextval('quira.sq_log_leitura_etiqueta'),
    usuario                  text,
    data                     timestamp NOT NULL DEFAULT statement_timestamp()::timestamp,
    terminal                 text,
    codbar                   text,
    chave                    text,
    -- EXPEDICAO, RECEPCAO or DEVOLUCAO
    processo                 text
);
CREATE INDEX log_leitura_etiqueta_i1 ON quira.log_leitura_etiqueta (data);
