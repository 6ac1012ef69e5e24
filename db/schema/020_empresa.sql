-- Companies, the companies each user may see, per-user screen permissions and the
-- workstations of the plant.

CREATE TABLE quira_fis.empresa (
    codigo_empresa      numeric PRIMARY KEY,
    razao_social        text NOT NULL,
    nome_fantasia       text,
    cnpj                text,
    inscricao_estadual  text,
    cidade              text,
    uf                  text,
    logotipo            bytea
);

-- The companies a database user may see. A user without rows sees none; a superuser
-- (an administrator, or the tests' postgres) sees every company.
CREATE TABLE quira.usuario_empresa (
    usuario         text    NOT NULL,
    codigo_empresa  numeric NOT NULL REFERENCES quira_fis.empresa,
    PRIMARY KEY (usuario, codigo_empresa)
);

-- 1 when the connection's user may see the company, else 0. The user is the person
-- who logged in (session_user): a SET ROLE to the application's group role does not
-- change who it is. User names compare without regard to case (the host's users are
-- upper case, PostgreSQL roles lower).
CREATE FUNCTION quira.permissao_empresa(p_codigo_empresa numeric) RETURNS numeric
    LANGUAGE sql STABLE
AS $$
    SELECT CASE
               WHEN (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN 1
               WHEN EXISTS (SELECT 1 FROM quira.usuario_empresa ue
                             WHERE upper(ue.usuario) = upper(session_user)
                               AND ue.codigo_empresa = p_codigo_empresa) THEN 1
               ELSE 0
           END
$$;

-- Denied operations per user and screen; tela '*' covers every screen. The host
-- names the screen it opened with pkg_quira.set_tela; get_no_insert, get_no_update
-- and get_no_delete answer 1 (not allowed) when a matching row denies it, else 0.
-- Rows are matched against the person who logged in (session_user).
CREATE TABLE quira.permissao_usuario_tela (
    usuario    text    NOT NULL,
    tela       text    NOT NULL DEFAULT '*',
    no_insert  numeric NOT NULL DEFAULT 0,
    no_update  numeric NOT NULL DEFAULT 0,
    no_delete  numeric NOT NULL DEFAULT 0,
    PRIMARY KEY (usuario, tela)
);

CREATE FUNCTION pkg_quira.set_tela(p_tela text) RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM set_config('quira.tela', coalesce(p_tela, ''), false);
END
$$;

CREATE FUNCTION pkg_quira.get_tela() RETURNS text
    LANGUAGE sql STABLE
AS $$
    SELECT nullif(current_setting('quira.tela', true), '')
$$;

CREATE FUNCTION pkg_quira.permissao_tela() RETURNS SETOF quira.permissao_usuario_tela
    LANGUAGE sql STABLE
AS $$
    SELECT p.*
      FROM quira.permissao_usuario_tela p
     WHERE upper(p.usuario) = upper(session_user)
       AND (p.tela = '*' OR upper(p.tela) = upper(pkg_quira.get_tela()))
$$;

CREATE FUNCTION pkg_quira.get_no_insert() RETURNS numeric
    LANGUAGE sql STABLE
AS $$ SELECT coalesce(max(no_insert), 0) FROM pkg_quira.permissao_tela() $$;

CREATE FUNCTION pkg_quira.get_no_update() RETURNS numeric
    LANGUAGE sql STABLE
AS $$ SELECT coalesce(max(no_update), 0) FROM pkg_quira.permissao_tela() $$;

CREATE FUNCTION pkg_quira.get_no_delete() RETURNS numeric
    LANGUAGE sql STABLE
AS $$ SELECT coalesce(max(no_delete), 0) FROM pkg_quira.permissao_tela() $$;

-- Workstations (by the name NomeTerminal gives) and the company each belongs to.
CREATE TABLE quira_pcp.estacao_trabalho (
    nome_estacao    text PRIMARY KEY,
    codigo_empresa  numeric REFERENCES quira_fis.empresa,
    descricao       text
);
