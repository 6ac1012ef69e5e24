-- What the manifest editor reads besides the manifest: the edit masks of the
-- company's export parameters (sanitary certificates, container numbers), the
-- company's country (plates of another country have no national mask) and whether an
-- entity is abroad ('E': its orders' plates are typed freely too).

ALTER TABLE quira_ven.parametro_exportacao
    ADD COLUMN IF NOT EXISTS mascara_certificado_sanitario  text,
    -- the host's edit mask of a container number, e.g. '>LLLL 000000-0;1;_'
    ADD COLUMN IF NOT EXISTS mascara_numero_container       text;

ALTER TABLE quira_fis.empresa
    -- the company's country in the host's table of countries (55: Brazil)
    ADD COLUMN IF NOT EXISTS codigo_pais  numeric NOT NULL DEFAULT 55;

ALTER TABLE quira_ven.entidade
    -- 'E': a foreign entity
    ADD COLUMN IF NOT EXISTS tipo_entidade  text;

CREATE INDEX IF NOT EXISTS romaneio_certificado_romaneio
    ON quira_ven.romaneio_certificado (sequencial_romaneio);
