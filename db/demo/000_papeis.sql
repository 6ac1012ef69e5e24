-- The demo's login roles (cluster-wide, so created only when missing). Both belong
-- to quira_confianca, so they log in on the local socket without a password.
--   expedicao  the shipping desk's operator account (quira_user); sees companies 1 and 2
--   consulta   a read-only account (quira_consulta); sees company 1 only
DO $$
DECLARE
    papel text;
BEGIN
    FOREACH papel IN ARRAY ARRAY['expedicao', 'consulta'] LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = papel) THEN
            BEGIN
                EXECUTE format('CREATE ROLE %I LOGIN', papel);
            EXCEPTION WHEN duplicate_object OR unique_violation THEN
                NULL;
            END;
        END IF;
        EXECUTE format('GRANT quira_confianca TO %I', papel);
    END LOOP;
END
$$;
-- Memberships are cluster-wide too: set them whatever an earlier load left.
GRANT quira_user TO expedicao;
REVOKE quira_consulta FROM expedicao;
GRANT quira_consulta TO consulta;
REVOKE quira_user FROM consulta;
