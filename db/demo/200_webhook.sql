-- The demo plant's webhook: closing a manifest and reversing its closing post the
-- manifest's document to the local demo receiver (scripts/demo-webhook.sh), over HTTPS
-- with its own certificate authority (the desk trusts it through
-- EXPEDICAO_CA_CERTIFICATES) and Basic authentication with the user and password
-- below. While the receiver is not running, closing and its reversal stop with
-- "Erro ao comunicar com o WebHooks" and change nothing.
--
-- Manifests to try: 5009 (every item shipped, not sealed yet) can be closed; 5007 is
-- sealed, its closing can be reversed.

INSERT INTO quira_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)
VALUES (200, 'MorveliaWebhooks', 'https://localhost:8086/webhooks', 'expedicao', 'Demo#Webhook1')
ON CONFLICT DO NOTHING;

INSERT INTO quira_mat.integracao_recurso
       (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
VALUES (200, 200, 'Expedicao', 'expedicao')
ON CONFLICT DO NOTHING;

-- Freight of the manifests to try, sent in the document.
UPDATE quira_ven.romaneio SET valor_frete = 1850.00 WHERE sequencial_romaneio IN (5007, 5009);
