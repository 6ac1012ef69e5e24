-- Sales: parameters per company, business entities, load manifests and export layouts.

CREATE TABLE quira_ven.parametros (
    codigo_empresa                  numeric PRIMARY KEY REFERENCES quira_fis.empresa,
    desabilitar_pesagem_balancao    numeric NOT NULL DEFAULT 0,
    permite_pesagem_mult_romaneio   numeric NOT NULL DEFAULT 0
);

-- Customers, carriers and other business partners.
CREATE TABLE quira_ven.entidade (
    id_entidade  numeric PRIMARY KEY,
    nome         text    NOT NULL,
    cnpj_cpf     text,
    uf           text,
    ativa        numeric NOT NULL DEFAULT 1
);

-- Load manifests. A manifest may be a detail of a master manifest, which then holds
-- the truck weighing for the group.
CREATE TABLE quira_ven.romaneio (
    sequencial_romaneio         numeric   PRIMARY KEY,
    codigo_empresa              numeric   NOT NULL REFERENCES quira_fis.empresa,
    situacao                    text,
    sequencial_romaneio_mestre  numeric   REFERENCES quira_ven.romaneio,
    id_pesagem                  numeric   REFERENCES quira_pec.pesagem,
    uf_placa                    text,
    usuario_criacao             text      DEFAULT session_user,
    data_criacao                timestamp DEFAULT statement_timestamp()::timestamp
);
CREATE INDEX romaneio_i2 ON quira_ven.romaneio (id_pesagem);
CREATE INDEX romaneio_i3 ON quira_ven.romaneio (sequencial_romaneio_mestre);

-- Export layouts of labels and files; data_utilizacao tells when one was last used.
CREATE TABLE quira_ven.layout_exp (
    id_layout_exp    numeric PRIMARY KEY,
    descricao        text    NOT NULL,
    data_utilizacao  timestamp
);

CREATE SCHEMA pkg_layout_exp;

CREATE FUNCTION pkg_layout_exp.setar_data_utilizacao(p_id_layout_exp numeric) RETURNS void
    LANGUAGE sql
AS $$
    UPDATE quira_ven.layout_exp
       SET data_utilizacao = statement_timestamp()::timestamp
     WHERE id_layout_exp = p_id_layout_exp
$$;
