-- Webhooks of the integration console: the credentials of an API, the state of each
-- resource (when it last ran and how it ended) and the integration log, one row per
-- call; plus the manifest's figures the shipping webhook sends.

ALTER TABLE quira_mat.integracao_api
    ADD COLUMN IF NOT EXISTS usuario  text,
    ADD COLUMN IF NOT EXISTS senha    text;
-- Read-only accounts see the APIs but not their passwords.
REVOKE SELECT ON quira_mat.integracao_api FROM quira_consulta;
GRANT SELECT (id_integracao_api, nome, url, usuario) ON quira_mat.integracao_api TO quira_consulta;

ALTER TABLE quira_mat.integracao_recurso
    ADD COLUMN IF NOT EXISTS frequencia           numeric,
    ADD COLUMN IF NOT EXISTS id_job               numeric,
    -- when the resource last ran, and how it ended ("Integração OK", ...)
    ADD COLUMN IF NOT EXISTS ponteiro_integracao  timestamp,
    ADD COLUMN IF NOT EXISTS ultima_mensagem      text,
    ADD COLUMN IF NOT EXISTS resolve_automatico   numeric;

CREATE SEQUENCE IF NOT EXISTS quira_mat.sq_integracao_log;
CREATE TABLE IF NOT EXISTS quira_mat.integracao_log (
    id_integracao_log      numeric   PRIMARY KEY,
    id_integracao_recurso  numeric   NOT NULL REFERENCES quira_mat.integracao_recurso,
    timestamp_log          timestamp NOT NULL,
    -- the operation word: 'INCLUSÃO', 'EXCLUSÃO', ...
    identificador          text,
    -- the document's key (a manifest's number)
    chave                  text,
    situacao               text,
    json_envio             text,
    json_retorno           text,
    mensagem_retorno       text,
    -- 1: still pending; 0: done, or resolved by the row id_resolve_integracao
    resolve_integracao     numeric   NOT NULL DEFAULT 1,
    id_resolve_integracao  numeric
);
-- A new call looks up the pending rows of its resource, operation and key.
CREATE INDEX IF NOT EXISTS integracao_log_pendente
    ON quira_mat.integracao_log (id_integracao_recurso, identificador, chave)
    WHERE resolve_integracao = 1;

ALTER TABLE quira_pec.pesagem
    ADD COLUMN IF NOT EXISTS peso_liquido  numeric;
ALTER TABLE quira_ven.romaneio
    ADD COLUMN IF NOT EXISTS valor_frete   numeric;
