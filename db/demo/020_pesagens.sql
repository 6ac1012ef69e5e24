-- Weighing categories, a few truck weighings, customers and carriers, an export layout.
INSERT INTO quira_pec.categoria_pesagem (id_categoria_pesagem, descricao, confere_faturamento)
VALUES (1, 'EXPEDIÇÃO DE PRODUTOS', 1),
       (2, 'RECEBIMENTO DE GADO', 0);

-- Dated from the load: today's weighings can be used, the old one no longer.
INSERT INTO quira_pec.pesagem (id_pesagem, codigo_empresa, id_categoria_pesagem, data_criacao, placa, peso_bruto, tara, cancelado)
VALUES (1001, 1, 1, date_trunc('day', statement_timestamp()::timestamp) + interval '7 hours', 'QRA1A23', 27450, 11980, 0),
       (1002, 1, 1, date_trunc('day', statement_timestamp()::timestamp) + interval '8 hours', 'QRB2B34', 18320, 0, 0),
       (1003, 1, 2, date_trunc('day', statement_timestamp()::timestamp) - interval '10 days', 'QRC3C45', 31000, 14200, 0),
       (1004, 2, 1, date_trunc('day', statement_timestamp()::timestamp) + interval '6 hours', 'QRD4D56', 22000, 12100, 1);

INSERT INTO quira_ven.entidade (id_entidade, nome, cnpj_cpf, uf, ativa)
VALUES (5001, 'SUPERMERCADOS BOM PRECO LTDA', '11222333000181', 'SP', 1),
       (5002, 'ACOUGUE CENTRAL EIRELI', '22333444000172', 'MT', 1),
       (5003, 'DISTRIBUIDORA ANTIGA S/A', '33444555000163', 'GO', 0),
       (6001, 'TRANSPORTES RAPIDO DO OESTE LTDA', '44555666000154', 'MT', 1);

INSERT INTO quira_ven.layout_exp (id_layout_exp, descricao)
VALUES (1, 'ETIQUETA PADRÃO DE CAIXA');
