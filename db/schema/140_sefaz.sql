-- The taxpayer status check with the state tax authority (SEFAZ): customers and
-- towns, the electronic-document gateway of each company, the cache of registry
-- answers, customer occurrences and blocking history, and what orders and their
-- categories carry for the check. Tables other features may also extend are created
-- only when missing and completed column by column.

-- The digits of a text (CNPJ, CPF and state registrations are compared by them).
CREATE OR REPLACE FUNCTION quira.so_numero(p_texto text) RETURNS text
    LANGUAGE sql IMMUTABLE
AS $$
    SELECT regexp_replace(coalesce(p_texto, ''), '[^0-9]', '', 'g')
$$;

-- The company's tax number under the host's name for it.
ALTER TABLE quira_fis.empresa
    ADD COLUMN IF NOT EXISTS cgc text GENERATED ALWAYS AS (cnpj) STORED;

-- Towns, with the IBGE municipality code the registry answers carry.
CREATE TABLE IF NOT EXISTS quira_fin.cidade (
    codigo_cidade  numeric PRIMARY KEY
);
ALTER TABLE quira_fin.cidade
    ADD COLUMN IF NOT EXISTS descricao              text,
    ADD COLUMN IF NOT EXISTS uf                     text,
    ADD COLUMN IF NOT EXISTS codigo_municipio_ibge  numeric;
CREATE INDEX IF NOT EXISTS cidade_ibge ON quira_fin.cidade (codigo_municipio_ibge, uf);

-- Customers.
CREATE TABLE IF NOT EXISTS quira_fin.cliente (
    codigo_cliente  numeric PRIMARY KEY
);
ALTER TABLE quira_fin.cliente
    ADD COLUMN IF NOT EXISTS razao_social        text,
    ADD COLUMN IF NOT EXISTS nome_fantasia       text,
    -- CNPJ of a company, CPF of a private person
    ADD COLUMN IF NOT EXISTS cgc                 text,
    ADD COLUMN IF NOT EXISTS inscricao_estadual  text,
    -- 'J' company, 'F' private person
    ADD COLUMN IF NOT EXISTS tipo_pessoa         text,
    ADD COLUMN IF NOT EXISTS uf                  text,
    ADD COLUMN IF NOT EXISTS codigo_cidade       numeric,
    ADD COLUMN IF NOT EXISTS id_entidade         numeric;

-- Occurrences of a customer (credit, registry and other checks); a registry check
-- keeps the answer as its file.
CREATE SEQUENCE IF NOT EXISTS quira_fin.sq_ocorrencia_cliente;
CREATE TABLE IF NOT EXISTS quira_fin.ocorrencia_cliente (
    sequencial_ocorrencia_cliente  numeric PRIMARY KEY
);
ALTER TABLE quira_fin.ocorrencia_cliente
    ADD COLUMN IF NOT EXISTS codigo_cliente   numeric,
    ADD COLUMN IF NOT EXISTS data             timestamp,
    -- 'Z' the automatic registry check at shipping
    ADD COLUMN IF NOT EXISTS tipo_consulta    text,
    ADD COLUMN IF NOT EXISTS tipo_ocorrencia  numeric,
    ADD COLUMN IF NOT EXISTS historico        text,
    ADD COLUMN IF NOT EXISTS data_criacao     timestamp,
    ADD COLUMN IF NOT EXISTS usuario          text,
    ADD COLUMN IF NOT EXISTS arquivo          text,
    ADD COLUMN IF NOT EXISTS nome_arquivo     text;
CREATE INDEX IF NOT EXISTS ocorrencia_cliente_cliente
    ON quira_fin.ocorrencia_cliente (codigo_cliente, data);

-- Blocks and releases of a customer; the latest entry (by date, then id) tells
-- whether the customer is blocked ('B').
CREATE SEQUENCE IF NOT EXISTS quira_fin.sq_historico_bloqueio_cliente;
CREATE TABLE IF NOT EXISTS quira_fin.historico_bloqueio_cliente (
    id_historico_bloqueio  numeric PRIMARY KEY
);
ALTER TABLE quira_fin.historico_bloqueio_cliente
    ADD COLUMN IF NOT EXISTS data            timestamp,
    ADD COLUMN IF NOT EXISTS motivo          text,
    -- 'B' blocked, 'L' released
    ADD COLUMN IF NOT EXISTS tipo            text,
    ADD COLUMN IF NOT EXISTS codigo_cliente  numeric,
    ADD COLUMN IF NOT EXISTS usuario         text,
    -- 7: not enabled in the state's taxpayer registry
    ADD COLUMN IF NOT EXISTS tipo_motivo     numeric;
CREATE INDEX IF NOT EXISTS historico_bloqueio_cliente_cliente
    ON quira_fin.historico_bloqueio_cliente (codigo_cliente, data);

-- Registry answers of the last days, by CNPJ and state; the database stamps each.
CREATE TABLE IF NOT EXISTS quira.cache_cadastro (
    cnpj  text,
    uf    text,
    xml   text,
    data  timestamp DEFAULT statement_timestamp()::timestamp
);
CREATE INDEX IF NOT EXISTS cache_cadastro_cnpj ON quira.cache_cadastro (cnpj, uf, data);

-- The electronic-document gateway of each company. The password is kept here as the
-- host keeps it; the module sends it to the gateway and never shows or logs it.
CREATE TABLE IF NOT EXISTS quira_nfe.parametros (
    codigo_empresa  numeric PRIMARY KEY REFERENCES quira_fis.empresa
);
ALTER TABLE quira_nfe.parametros
    -- a host name, or an address beginning with http:// or https://
    ADD COLUMN IF NOT EXISTS edoc_host     text,
    ADD COLUMN IF NOT EXISTS edoc_porta    numeric,
    ADD COLUMN IF NOT EXISTS edoc_grupo    text,
    ADD COLUMN IF NOT EXISTS edoc_usuario  text,
    ADD COLUMN IF NOT EXISTS edoc_senha    text;
-- Read-only accounts see the gateway's address but not its password.
REVOKE SELECT ON quira_nfe.parametros FROM quira_consulta;
GRANT SELECT (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario)
    ON quira_nfe.parametros TO quira_consulta;

-- Order categories and what they ask of the check: consulta_sit_cliente_sefaz (null
-- counts as 1) checks the order's customer; gerar_nota_remessa (null counts as 0)
-- also checks the remittance customer of the order.
CREATE TABLE IF NOT EXISTS quira_ven.categoria_pedido (
    sequencial_categoria_pedido  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.categoria_pedido
    ADD COLUMN IF NOT EXISTS descricao                   text,
    ADD COLUMN IF NOT EXISTS consulta_sit_cliente_sefaz  numeric,
    ADD COLUMN IF NOT EXISTS gerar_nota_remessa          numeric;

ALTER TABLE quira_ven.pedido
    ADD COLUMN IF NOT EXISTS sequencial_categoria_pedido  numeric,
    -- the customer of the remittance note, when the category ships one
    ADD COLUMN IF NOT EXISTS codigo_cliente_remessa       numeric,
    -- result of the check: 'H' enabled, 'B' blocked, 'N' not checked
    ADD COLUMN IF NOT EXISTS situacao_sefaz_expedicao     text,
    ADD COLUMN IF NOT EXISTS situacao_sefaz_remessa       text;

-- 1: the employee may release a manifest whose customers could not be checked.
ALTER TABLE quira_rh.funcionario
    ADD COLUMN IF NOT EXISTS libera_pedido_sem_sintegra  numeric;
