-- Roles of the host's database. Roles belong to the whole cluster while everything
-- else belongs to one database, and a cluster holds many databases loaded with this
-- stand-in: create only what is missing, and let a concurrent load win the race.
--
--   quira_user       holds the privileges on every object of the host's schemas;
--                    the host's accounts are members of it.
--   quira_consulta   read-only accounts: may read the host's tables (never the
--                    gateway's password) and write nothing but their own
--                    connection's scratch rows.
--   quira_confianca  accounts that the cluster trusts on its local socket (the
--                    host's own and the tests' accounts); operators log in with a password.
DO $$
DECLARE
    papel text;
BEGIN
    FOREACH papel IN ARRAY ARRAY['quira_user', 'quira_consulta', 'quira_confianca'] LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = papel) THEN
            BEGIN
                EXECUTE format('CREATE ROLE %I NOLOGIN', papel);
            EXCEPTION WHEN duplicate_object OR unique_violation THEN
                NULL;
            END;
        END IF;
    END LOOP;
END
$$;
