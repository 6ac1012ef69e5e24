-- Error texts for the operator, and the inconsistencies of on-line accounting.

CREATE SCHEMA pkg_erro;

-- Operator text for a raw error message, as the client library reports it
-- ("ERROR:  ..." with optional DETAIL, HINT and CONTEXT lines) or just its first
-- line. Known database errors get a Portuguese text; an error raised by a routine
-- of the database comes back as its own text without where it was raised; anything
-- else comes back unchanged.
CREATE FUNCTION pkg_erro.mensagem_erro(p_mensagem text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
    principal  text;
    achado     text[];
BEGIN
    IF p_mensagem IS NULL THEN
        RETURN NULL;
    END IF;
    principal := split_part(btrim(p_mensagem, E' \t\r\n'), E'\n', 1);
    principal := regexp_replace(principal, '^\s*(ERROR|ERRO|FATAL):\s*([0-9A-Z]{5}:\s*)?', '');
    principal := btrim(principal, E' \t\r');

    IF principal LIKE '%duplicate key value violates unique constraint%' THEN
        RETURN 'Registro já cadastrado.';
    END IF;
    IF principal LIKE '%violates foreign key constraint%' THEN
        IF principal LIKE 'update or delete on table%' THEN
            RETURN 'O registro não pode ser excluído ou alterado: existem registros que dependem dele.';
        END IF;
        RETURN 'O registro relacionado informado não está cadastrado.';
    END IF;
    achado := regexp_match(principal, 'null value in column "([^"]+)"');
    IF achado IS NOT NULL THEN
        RETURN format('O campo %s é obrigatório.', upper(achado[1]));
    END IF;
    achado := regexp_match(principal, 'violates check constraint "([^"]+)"');
    IF achado IS NOT NULL THEN
        RETURN format('Valor não permitido pela regra %s.', upper(achado[1]));
    END IF;
    IF principal LIKE 'value too long for type%' THEN
        RETURN 'O valor informado é maior que o tamanho permitido para o campo.';
    END IF;
    IF principal LIKE 'numeric field overflow%' THEN
        RETURN 'O valor informado é maior que o permitido para o campo.';
    END IF;
    IF principal LIKE 'deadlock detected%'
       OR principal LIKE 'could not obtain lock%'
       OR principal LIKE 'canceling statement due to lock timeout%' THEN
        RETURN 'O registro está em uso por outro usuário. Tente novamente.';
    END IF;
    IF principal LIKE 'division by zero%' THEN
        RETURN 'Divisão por zero.';
    END IF;

    -- Application errors: the host's routines raise them with the operator's text.
    achado := regexp_match(principal, '^ORA-20[0-9]{3}:\s*(.*)$');
    IF achado IS NOT NULL THEN
        RETURN achado[1];
    END IF;
    IF p_mensagem ~ E'(^|\n)\\s*CONTEXT:[^\n]* at RAISE' THEN
        RETURN principal;
    END IF;
    RETURN p_mensagem;
END
$$;

-- Inconsistencies found by on-line accounting, listed to the operator after a
-- CTB_ONLINE error and then cleared. Like the hand-over rows, each connection sees,
-- lists and deletes only the rows it recorded (see 010_conexao.sql): one workstation
-- clearing its list never empties another's.
CREATE UNLOGGED TABLE quira_fis.inconsistencia_contabilizacao_conexao (
    codigo_empresa  numeric,
    data            timestamp,
    chave           text,
    especie         text,
    documento       text,
    descricao_erro  text,
    pid             integer     NOT NULL DEFAULT pg_backend_pid(),
    inicio_conexao  timestamptz NOT NULL DEFAULT quira.inicio_conexao()
);
CREATE INDEX inconsistencia_contabilizacao_conexao_i1
    ON quira_fis.inconsistencia_contabilizacao_conexao (pid, inicio_conexao);
REVOKE ALL ON quira_fis.inconsistencia_contabilizacao_conexao FROM quira_user;
CREATE TRIGGER inconsistencia_contabilizacao_conexao_limpeza
    AFTER DELETE ON quira_fis.inconsistencia_contabilizacao_conexao
    FOR EACH STATEMENT EXECUTE FUNCTION quira.remove_linhas_conexoes_encerradas();

CREATE VIEW quira_fis.inconsistencia_contabilizacao AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM quira_fis.inconsistencia_contabilizacao_conexao
     WHERE pid = pg_backend_pid()
       AND inicio_conexao = (SELECT quira.inicio_conexao());

-- Inconsistencies noted by the accounting routines of a connection and not yet
-- recorded; grava_inconsistencia records them, zera_inconsistencia forgets them.
CREATE TABLE quira_fis.inconsistencia_contabil_pendente (
    codigo_empresa  numeric,
    data            timestamp,
    chave           text,
    especie         text,
    documento       text,
    descricao_erro  text,
    pid             integer     NOT NULL DEFAULT pg_backend_pid(),
    inicio_conexao  timestamptz NOT NULL DEFAULT quira.inicio_conexao()
);
CREATE TRIGGER inconsistencia_contabil_pendente_limpeza
    AFTER DELETE ON quira_fis.inconsistencia_contabil_pendente
    FOR EACH STATEMENT EXECUTE FUNCTION quira.remove_linhas_conexoes_encerradas();

CREATE SCHEMA pkg_inconsistencia_contabil;

CREATE FUNCTION pkg_inconsistencia_contabil.registra_inconsistencia(
    p_codigo_empresa numeric, p_data timestamp, p_chave text, p_especie text,
    p_documento text, p_descricao_erro text) RETURNS void
    LANGUAGE sql
AS $$
    INSERT INTO quira_fis.inconsistencia_contabil_pendente
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    VALUES (p_codigo_empresa, p_data, p_chave, p_especie, p_documento, p_descricao_erro)
$$;

CREATE FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia() RETURNS void
    LANGUAGE sql
AS $$
    WITH gravadas AS (
        DELETE FROM quira_fis.inconsistencia_contabil_pendente
         WHERE pid = pg_backend_pid() AND inicio_conexao = (SELECT quira.inicio_conexao())
        RETURNING codigo_empresa, data, chave, especie, documento, descricao_erro
    )
    INSERT INTO quira_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro FROM gravadas
$$;

CREATE FUNCTION pkg_inconsistencia_contabil.zera_inconsistencia() RETURNS void
    LANGUAGE sql
AS $$
    DELETE FROM quira_fis.inconsistencia_contabil_pendente
     WHERE pid = pg_backend_pid() AND inicio_conexao = (SELECT quira.inicio_conexao())
$$;
