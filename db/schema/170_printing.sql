-- Label printing: template layouts (ZPL per printer resolution), line layouts made of
-- records and fixed-width fields, and each workstation's label printer resolution.

-- Export layouts. novo_layout = 1: a template layout, whose sql feeds the ZPL text of
-- the workstation's resolution; otherwise a line layout of records and fields.
ALTER TABLE quira_ven.layout_exp
    ADD COLUMN IF NOT EXISTS novo_layout             numeric NOT NULL DEFAULT 0,
    -- the label data statement, with :NAME parameters the printing routine offers
    ADD COLUMN IF NOT EXISTS sql                     text,
    ADD COLUMN IF NOT EXISTS layout_etiqueta         text,
    ADD COLUMN IF NOT EXISTS layout_etiqueta_300dpi  text,
    ADD COLUMN IF NOT EXISTS layout_etiqueta_600dpi  text,
    ADD COLUMN IF NOT EXISTS id_idioma               numeric,
    ADD COLUMN IF NOT EXISTS prefixo                 text,
    ADD COLUMN IF NOT EXISTS extensao                text,
    ADD COLUMN IF NOT EXISTS tipo                    text;

-- The records (lines) of a line layout, in order.
CREATE SEQUENCE IF NOT EXISTS quira_ven.sq_layout_exp_registro;
CREATE TABLE IF NOT EXISTS quira_ven.layout_exp_registro (
    id_layout_exp_registro  numeric PRIMARY KEY DEFAULT nextval('quira_ven.sq_layout_exp_registro'),
    id_layout_exp           numeric NOT NULL REFERENCES quira_ven.layout_exp ON DELETE CASCADE,
    ordem                   numeric NOT NULL
);

-- The fixed-width fields of a record: tipo 'V' takes the column named by conteudo from
-- the label data statement, formatted by formato (a TO_CHAR model for numbers and
-- dates); any other tipo writes conteudo as it is.
CREATE SEQUENCE IF NOT EXISTS quira_ven.sq_layout_exp_campo;
CREATE TABLE IF NOT EXISTS quira_ven.layout_exp_campo (
    id_layout_exp_campo     numeric PRIMARY KEY DEFAULT nextval('quira_ven.sq_layout_exp_campo'),
    id_layout_exp_registro  numeric NOT NULL REFERENCES quira_ven.layout_exp_registro ON DELETE CASCADE,
    ordem                   numeric NOT NULL,
    tipo                    text,
    formato                 text,
    tamanho                 numeric NOT NULL DEFAULT 0,
    conteudo                text,
    nome                    text
);
CREATE INDEX IF NOT EXISTS layout_exp_registro_layout ON quira_ven.layout_exp_registro (id_layout_exp);
CREATE INDEX IF NOT EXISTS layout_exp_campo_registro ON quira_ven.layout_exp_campo (id_layout_exp_registro);

-- The workstation's label printer resolution: '1' 203 dpi, '2' 300 dpi, '3' 600 dpi.
ALTER TABLE quira_pcp.parametro_balanca
    ADD COLUMN IF NOT EXISTS resolucao_impressora_zebra  text NOT NULL DEFAULT '1';

-- Graphic files (GRF) the label printers keep in their memory, grouped in packages that
-- layouts need; every file sent is logged.
CREATE TABLE IF NOT EXISTS quira_pcp.pacote_grf (
    id_pacote_grf  numeric PRIMARY KEY,
    descricao      text
);
CREATE TABLE IF NOT EXISTS quira_pcp.arquivos_grf (
    id_arquivos_grf  numeric PRIMARY KEY,
    id_pacote_grf    numeric NOT NULL REFERENCES quira_pcp.pacote_grf,
    nome_arquivo     text,
    -- the file's printer text
    arquivo          text
);
CREATE TABLE IF NOT EXISTS quira_ven.layout_exp_grf (
    id_layout_exp  numeric NOT NULL REFERENCES quira_ven.layout_exp ON DELETE CASCADE,
    id_pacote_grf  numeric NOT NULL REFERENCES quira_pcp.pacote_grf,
    PRIMARY KEY (id_layout_exp, id_pacote_grf)
);
CREATE SEQUENCE IF NOT EXISTS quira_pcp.sq_arquivos_grf_impressao;
CREATE TABLE IF NOT EXISTS quira_pcp.arquivos_grf_impressao (
    id_arquivos_grf_impressao  numeric PRIMARY KEY,
    id_arquivos_grf            numeric,
    descricao_pacote           text,
    nome_arquivo               text,
    data_impressao             timestamp,
    usuario_impressao          text,
    estacao_trabalho           text,
    porta_impressao            text
);
