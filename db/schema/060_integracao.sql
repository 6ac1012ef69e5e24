-- The host's integration console: external APIs and, per API, the resources it
-- serves with the stored procedure that sends each one.

CREATE TABLE quira_mat.integracao_api (
    id_integracao_api  numeric PRIMARY KEY,
    nome               text    NOT NULL,
    url                text
);

CREATE TABLE quira_mat.integracao_recurso (
    id_integracao_recurso  numeric PRIMARY KEY,
    id_integracao_api      numeric NOT NULL REFERENCES quira_mat.integracao_api,
    nome_recurso           text    NOT NULL,
    stored_procedure       text
);
CREATE INDEX integracao_recurso_i1 ON quira_mat.integracao_recurso (id_integracao_api);
