-- State private to one connection: the host's hand-over rows, the IN-list table,
-- the current company.
--
-- quira.quira_session and quira.clausula_in are views over tables that stamp each
-- row with the connection that wrote it. The server reuses backend pids, so a pid
-- alone does not name a connection: the stamp is the pid plus the backend's start
-- time, which no later backend can share. Each view shows, and lets INSERT, UPDATE
-- and DELETE reach, only the rows of the current connection. The tables themselves
-- are not granted to quira_user.

-- Start time of the current backend. Security definer so that it answers whatever
-- role the session has switched to (pg_stat_activity hides other roles' sessions).
CREATE FUNCTION quira.inicio_conexao() RETURNS timestamptz
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT backend_start FROM pg_stat_get_activity(pg_backend_pid())
$$;

-- Statement trigger of the stamped tables: after a delete, also remove the rows of
-- connections that have ended (a connection that never cleared its rows leaves them
-- behind). Rows locked by someone else's open transaction are skipped, never waited for.
CREATE FUNCTION quira.remove_linhas_conexoes_encerradas() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF pg_trigger_depth() > 1 THEN
        RETURN NULL;
    END IF;
    -- The list of backends is read once per transaction and then kept: drop it so
    -- that a connection opened since then is not taken for an ended one.
    PERFORM pg_stat_clear_snapshot();
    EXECUTE format(
        'DELETE FROM %1$I.%2$I WHERE ctid = ANY (ARRAY(
             SELECT t.ctid FROM %1$I.%2$I t
              WHERE NOT EXISTS (SELECT 1 FROM pg_stat_get_activity(NULL) a
                                 WHERE a.pid = t.pid AND a.backend_start = t.inicio_conexao)
                FOR UPDATE SKIP LOCKED))',
        TG_TABLE_SCHEMA, TG_TABLE_NAME);
    RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION quira.remove_linhas_conexoes_encerradas() FROM PUBLIC, quira_user, quira_consulta;

-- Hand-over rows: the host writes its connection parameters ("*BDE*" names) and the
-- module reads and deletes them on the same connection.
CREATE UNLOGGED TABLE quira.quira_session_conexao (
    name            text,
    n_value         numeric,
    c_value         text,
    pid             integer     NOT NULL DEFAULT pg_backend_pid(),
    inicio_conexao  timestamptz NOT NULL DEFAULT quira.inicio_conexao()
);
CREATE INDEX quira_session_conexao_i1 ON quira.quira_session_conexao (pid, inicio_conexao);
REVOKE ALL ON quira.quira_session_conexao FROM quira_user, quira_consulta;
CREATE TRIGGER quira_session_conexao_limpeza
    AFTER DELETE ON quira.quira_session_conexao
    FOR EACH STATEMENT EXECUTE FUNCTION quira.remove_linhas_conexoes_encerradas();

CREATE VIEW quira.quira_session AS
    SELECT name, n_value, c_value
      FROM quira.quira_session_conexao
     WHERE pid = pg_backend_pid()
       AND inicio_conexao = (SELECT quira.inicio_conexao());

-- A read-only account still consumes its hand-over rows.
GRANT INSERT, UPDATE, DELETE ON quira.quira_session TO quira_consulta;

-- IN-list table: callers fill a small integer key with values, join it in their own
-- statements and clear the key before filling it again.
CREATE UNLOGGED TABLE quira.clausula_in_conexao (
    chave           numeric     NOT NULL,
    numero          numeric,
    data            timestamp,
    caracter        text,
    pid             integer     NOT NULL DEFAULT pg_backend_pid(),
    inicio_conexao  timestamptz NOT NULL DEFAULT quira.inicio_conexao()
);
CREATE INDEX clausula_in_conexao_i1 ON quira.clausula_in_conexao (pid, inicio_conexao, chave);
REVOKE ALL ON quira.clausula_in_conexao FROM quira_user, quira_consulta;
CREATE TRIGGER clausula_in_conexao_limpeza
    AFTER DELETE ON quira.clausula_in_conexao
    FOR EACH STATEMENT EXECUTE FUNCTION quira.remove_linhas_conexoes_encerradas();

CREATE VIEW quira.clausula_in AS
    SELECT chave, numero, data, caracter
      FROM quira.clausula_in_conexao
     WHERE pid = pg_backend_pid()
       AND inicio_conexao = (SELECT quira.inicio_conexao());
-- The IN lists are the connection's scratch rows, filled by read-only screens too.
GRANT INSERT, UPDATE, DELETE ON quira.clausula_in TO quira_consulta;

-- Current company of the connection, kept in the session setting quira.empresa.
-- Like every session setting it is undone when the transaction that set it rolls back.
CREATE SCHEMA pkg_quira;

CREATE FUNCTION pkg_quira.set_empresa(p_codigo_empresa numeric) RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM set_config('quira.empresa', coalesce(p_codigo_empresa::text, ''), false);
END
$$;

-- Null until set_empresa runs on the connection.
CREATE FUNCTION pkg_quira.get_empresa() RETURNS numeric
    LANGUAGE sql STABLE
AS $$
    SELECT nullif(current_setting('quira.empresa', true), '')::numeric
$$;

-- Session formats the host sets after connecting: ISO output and day-first input.
CREATE FUNCTION quira.set_nls_parameters() RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM set_config('DateStyle', 'ISO, DMY', false);
END
$$;
