-- The manifest editor of the demo plant: company 1 keeps national sanitary
-- certificates (the tab "Certificado Sanitário Nacional" and "Carregamento" show) and
-- manifest 5009 already has one; the seal of the sealed manifest 5007 was put on at
-- 17:40 of its day.
UPDATE quira_ven.parametros SET utiliza_controle_csn = 1 WHERE codigo_empresa = 1;

INSERT INTO quira_ven.romaneio_certificado (id_romaneio_certificado, sequencial_romaneio,
                                            certificado_sanitario_nacional)
VALUES (nextval('quira_ven.sq_romaneio_certificado'), 5009, 'CSN-2026-000871')
ON CONFLICT DO NOTHING;

UPDATE quira_ven.romaneio
   SET horario_lacre = date_trunc('day', data_saida) + interval '17 hours 40 minutes'
 WHERE sequencial_romaneio = 5007 AND data_saida IS NOT NULL;
