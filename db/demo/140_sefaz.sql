-- The demo plant's taxpayer status check: the customers of the demo orders, their
-- towns, a category with a remittance note, the gateway of each company (the local
-- demo gateway, scripts/demo-gateway.sh) and the customer the tax office has already
-- blocked.
--
-- What opening a manifest shows with the demo gateway running:
--   5012  70001 BOM PREÇO (SP, one registration, enabled)                  HABILITADO
--         70002 AÇOUGUE CENTRAL (MT, two registrations, theirs enabled)    HABILITADO
--   5010  70005 AÇOUGUE CENTRAL                                            HABILITADO
--         70005 remittance to FRIGOBAR ARMAZEM (the gateway fails)         NAO CONSULTADO,
--               then the release question (SUPERVISOR's password releases)
--         70006 BOM PREÇO (the answer of the first query, cached for a day) HABILITADO
--   5002  70018 DISTRIBUIDORA ANTIGA, blocked 12 days ago                  NAO CONSULTADO / SIM
-- Without the gateway every customer shows NAO CONSULTADO and the release question.

INSERT INTO quira_fin.cidade (codigo_cidade, descricao, uf, codigo_municipio_ibge)
VALUES (1401, 'CUIABÁ', 'MT', 5103403),
       (1402, 'VÁRZEA GRANDE', 'MT', 5108402),
       (1403, 'RONDONÓPOLIS', 'MT', 5107602),
       (1404, 'SÃO PAULO', 'SP', 3550308),
       (1405, 'GOIÂNIA', 'GO', 5208707)
ON CONFLICT DO NOTHING;

-- The demo orders' customers (quira_ven.entidade 5001-5003) and the remittance
-- customer; a later file's rows for the same customers only add what it needs.
INSERT INTO quira_fin.cliente
       (codigo_cliente, razao_social, nome_fantasia, cgc, id_entidade)
VALUES (5001, 'SUPERMERCADOS BOM PRECO LTDA', 'BOM PREÇO', '11.222.333/0001-81', 5001),
       (5002, 'ACOUGUE CENTRAL EIRELI', 'AÇOUGUE CENTRAL', '22.333.444/0001-72', 5002),
       (5003, 'DISTRIBUIDORA ANTIGA S/A', 'DISTRIBUIDORA ANTIGA', '33.444.555/0001-63', 5003),
       (5004, 'MARIA APARECIDA DOS SANTOS', 'MARIA APARECIDA', '529.982.247-25', NULL),
       (5005, 'FRIGOBAR ARMAZENS GERAIS LTDA', 'FRIGOBAR ARMAZEM', '55.666.777/0001-45', NULL)
ON CONFLICT DO NOTHING;
UPDATE quira_fin.cliente c
   SET inscricao_estadual = v.ie, tipo_pessoa = v.tipo, uf = v.uf, codigo_cidade = v.cidade
  FROM (VALUES (5001, '110.042.490.114', 'J', 'SP', 1404),
               (5002, '13.123.456-7', 'J', 'MT', 1401),
               (5003, '10.123.456-7', 'J', 'GO', 1405),
               (5004, NULL, 'F', 'MT', 1402),
               (5005, '13.765.432-1', 'J', 'MT', 1402)) AS v (codigo, ie, tipo, uf, cidade)
 WHERE c.codigo_cliente = v.codigo;

-- The tax office's block of the old distributor.
INSERT INTO quira_fin.historico_bloqueio_cliente
       (id_historico_bloqueio, data, motivo, tipo, codigo_cliente, usuario, tipo_motivo)
VALUES (nextval('quira_fin.sq_historico_bloqueio_cliente'),
        date_trunc('day', statement_timestamp()::timestamp) - interval '12 days' + interval '9 hours',
        'NEGATIVADO - INATIVO NA SEFAZ', 'B', 5003, 'EXPEDICAO', 7);
UPDATE quira_ven.pedido SET situacao_sefaz_expedicao = 'B' WHERE sequencial_pedido = 70018;

-- Sales that also ship a remittance note to a storage warehouse: both customers are
-- checked.
INSERT INTO quira_ven.categoria_pedido
       (sequencial_categoria_pedido, descricao, consulta_sit_cliente_sefaz, gerar_nota_remessa)
VALUES (1402, 'VENDA COM REMESSA PARA ARMAZÉM', 1, 1)
ON CONFLICT DO NOTHING;
UPDATE quira_ven.pedido
   SET sequencial_categoria_pedido = 1402, codigo_cliente_remessa = 5005
 WHERE sequencial_pedido = 70005;

-- Both companies reach the demo gateway on this machine. The gateway checks these
-- credentials only when it is started with them (scripts/demo-gateway.sh).
INSERT INTO quira_nfe.parametros
       (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha)
VALUES (1, '127.0.0.1', 8085, 'QUIRA', 'quira', 'edoc-demo-1234'),
       (2, '127.0.0.1', 8085, 'QUIRA', 'quira', 'edoc-demo-1234')
ON CONFLICT DO NOTHING;

-- The desk's account also holds the release right; the release itself checks the
-- right of whoever types the password (SUPERVISOR in the demo).
UPDATE quira_rh.funcionario SET libera_pedido_sem_sintegra = 1 WHERE upper(username) = 'EXPEDICAO';
INSERT INTO quira_rh.funcionario (codigo_funcionario, nome, username, libera_pedido_sem_sintegra)
SELECT 1401, 'CONTA DO TERMINAL DE EXPEDIÇÃO', 'EXPEDICAO', 1
 WHERE NOT EXISTS (SELECT 1 FROM quira_rh.funcionario WHERE upper(username) = 'EXPEDICAO');
