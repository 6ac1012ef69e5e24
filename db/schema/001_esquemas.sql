-- The host's schemas. Every object created by the loading role from here on, in
-- this file and in every later one, is granted to quira_user through the default
-- privileges below; an object that must stay hidden revokes them explicitly.
ALTER DEFAULT PRIVILEGES GRANT USAGE ON SCHEMAS TO quira_user;
ALTER DEFAULT PRIVILEGES GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO quira_user;
ALTER DEFAULT PRIVILEGES GRANT USAGE, SELECT ON SEQUENCES TO quira_user;
ALTER DEFAULT PRIVILEGES GRANT EXECUTE ON FUNCTIONS TO quira_user;
ALTER DEFAULT PRIVILEGES GRANT USAGE ON TYPES TO quira_user;
-- Read-only accounts read the same objects and change none of them.
ALTER DEFAULT PRIVILEGES GRANT USAGE ON SCHEMAS TO quira_consulta;
ALTER DEFAULT PRIVILEGES GRANT SELECT ON TABLES TO quira_consulta;
ALTER DEFAULT PRIVILEGES GRANT EXECUTE ON FUNCTIONS TO quira_consulta;
ALTER DEFAULT PRIVILEGES GRANT USAGE ON TYPES TO quira_consulta;

CREATE SCHEMA quira;
CREATE SCHEMA quira_ven;
CREATE SCHEMA quira_pcp;
CREATE SCHEMA quira_mat;
CREATE SCHEMA quira_pec;
CREATE SCHEMA quira_fis;
CREATE SCHEMA quira_fin;
CREATE SCHEMA quira_fro;
CREATE SCHEMA quira_nfe;
CREATE SCHEMA quira_rh;
