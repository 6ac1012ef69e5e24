-- The demo plant's shipping desk: two weeks of load manifests of company 1 (and a few
-- of company 2) in every state the desk tells apart, with the people, places and
-- orders they name, and the scale parameters of this workstation.
--
-- Company 1, as the desk lists them (newest first; the concluded ones appear when
-- "Concluído" is checked):
--   5014 today          no orders yet                      concluded (green)
--   5013 today          2 orders, one fully loaded         in process (blue), 1 of 2
--   5012 today          2 orders, nothing loaded           pending (black)
--   5011 yesterday      an order awaiting approval         not listed
--   5010 yesterday      boxes loaded, no order complete    in process (blue), 0 of 2
--   5009 2 days ago     everything loaded                  concluded, shipping ended
--   5008 3 days ago     invoiced                           concluded
--   5007 4 days ago     sealed (the load is closed)        not listed (invoicing by manifest)
--   5006 5 days ago     cancelled                          not listed
--   5005 6 days ago     loaded at the store                pending; cannot be ended here
--   5004 8 days ago     weighed, overweight released       in process; release done
--   5003 10 days ago    everything loaded                  concluded
--   5002 12 days ago    customer blocked by the tax office pending; cannot be opened
--   5001 20 days ago    everything loaded                  outside the default period
-- Company 2: 6001 pending, 6003 in process, 6002 concluded.
-- This workstation has the dock scale for both companies.
\if :{?terminal}
\else
\set terminal `hostname | tr '[:lower:]' '[:upper:]'`
\endif

-- A moment n days before the load's day, at hour h.
CREATE FUNCTION pg_temp.dia(n integer, h integer DEFAULT 8) RETURNS timestamp
    LANGUAGE sql STABLE
AS $$
    SELECT date_trunc('day', statement_timestamp()::timestamp)
           - n * interval '1 day' + h * interval '1 hour'
$$;

UPDATE quira.config_quira
   SET forma_faturamento = 'R',
       utiliza_validacao_carga_exped = 1,
       versao_controle_estoque = 1,
       arquivo_balanca_expedicao = NULL;

INSERT INTO quira.auto_texto (id_auto_texto, descricao, assunto, mensagem)
VALUES (1, 'LIBERAÇÃO DE CARGA MÁXIMA', 'Liberação de carga acima da capacidade',
        'O veículo <PLACA_VEICULO> foi liberado com <PESO_ROMANEIO> kg carregados para '
        'uma capacidade de <CAPACIDADE_CARGA_VEICULO> kg (tara <TARA_VEICULO> kg, diferença '
        '<DIFERENCA_PESO_ROMANEIO> kg). Motivo: <MOTIVO_LIBERACAO>');

UPDATE quira_ven.parametros
   SET tipo_expedicao = 'C',
       solicita_placa_expedicao = 1,
       imprime_peso_bruto_romaneio = 1,
       id_auto_texto_exped_logistica = 1,
       email_dest_exped_logistica = 'logistica@quira.example',
       percentual_tolerancia_carga = 5,
       sequencial_transportadora = 1;

INSERT INTO quira_ven.regiao_venda (sequencial_regiao_venda, nome)
VALUES (1, 'CUIABÁ E BAIXADA'),
       (2, 'NORTE MATO-GROSSENSE'),
       (3, 'SÃO PAULO CAPITAL'),
       (4, 'GOIÁS E DF');

INSERT INTO quira_ven.transportadora (sequencial_transportadora, razao_social, id_entidade, gerar_conhecimento_transporte)
VALUES (1, 'TRANSPORTES RAPIDO DO OESTE LTDA', 6001, 1);

INSERT INTO quira_rh.funcionario (codigo_funcionario, nome)
VALUES (101, 'JOÃO CARLOS DA SILVA'),
       (102, 'PEDRO HENRIQUE SOUZA'),
       (201, 'MARCOS ANTONIO LIMA'),
       (202, 'LUIZ FERNANDO COSTA');

INSERT INTO quira_ven.setor_entrega (id_setor_entrega, codigo_setor_entrega, descricao)
VALUES (1, 'DOC1', 'DOCA 1 - RESFRIADOS'),
       (2, 'DOC2', 'DOCA 2 - CONGELADOS');

INSERT INTO quira_fin.representante (codigo_representante, nome, nome_fantasia)
VALUES (10, 'CARLOS ALBERTO MENDES', 'CARLÃO'),
       (11, 'ANA PAULA RIBEIRO', 'ANA PAULA'),
       (12, 'ROBERTO NUNES DE ALMEIDA', 'BETO');

INSERT INTO quira_ven.romaneio
       (sequencial_romaneio, codigo_empresa, data, situacao, placa_veiculo, uf_placa,
        sequencial_regiao_venda, sequencial_transportadora, codigo_motorista, codigo_entregador,
        codigo_entregador2, id_setor_entrega, local_expedicao, numero_lacre, id_pesagem,
        quantidade_gancho, quantidade_pallet, data_saida, observacoes)
VALUES (5001, 1, pg_temp.dia(20, 8), 'A', 'QRL2L34', 'MT', 1, 1, 101, NULL, NULL, 1, 'L', NULL, NULL, 0, 3, NULL,
        'Romaneio antigo.'),
       (5002, 1, pg_temp.dia(12, 8), 'A', 'QRN4N56', 'GO', 4, 1, 102, NULL, NULL, 2, 'L', NULL, NULL, 0, 6, NULL,
        'Cliente com inscrição estadual bloqueada.'),
       (5003, 1, pg_temp.dia(10, 8), 'A', 'QRM3M45', 'MT', 2, 1, 101, 201, NULL, 1, 'L', NULL, NULL, 0, 4, NULL,
        NULL),
       (5004, 1, pg_temp.dia(8, 7), 'A', 'QRA1A23', 'MT', 3, 1, 102, 201, 202, 2, 'L', NULL, 1001, 0, 12, NULL,
        'Carga acima da capacidade liberada pela gerência.'),
       (5005, 1, pg_temp.dia(6, 8), 'A', 'QRK1K23', 'MT', 1, NULL, NULL, NULL, NULL, NULL, 'M', NULL, NULL, 0, 0, NULL,
        'Retirada no balcão da loja.'),
       (5006, 1, pg_temp.dia(5, 8), 'C', 'QRI9I01', 'MT', 2, NULL, NULL, NULL, NULL, NULL, 'L', NULL, NULL, 0, 0, NULL,
        'Cancelado: cliente desistiu da compra.'),
       (5007, 1, pg_temp.dia(4, 7), 'A', 'QRH8H90', 'MT', 1, 1, 102, NULL, NULL, 1, 'L', '0045871', NULL, 0, 5, pg_temp.dia(4, 15),
        'Lacrado na doca 1.'),
       (5008, 1, pg_temp.dia(3, 10), 'A', 'QRG7G89', 'GO', 4, 1, 101, 202, NULL, 2, 'L', NULL, NULL, 0, 10, pg_temp.dia(3, 18),
        'Faturado; aguardando retirada.'),
       (5009, 1, pg_temp.dia(2, 8), 'A', 'QRF6F78', 'MT', 1, 1, 102, 201, NULL, 1, 'L', NULL, NULL, 0, 6, NULL,
        NULL),
       (5010, 1, pg_temp.dia(1, 9), 'A', 'QRE5E67', 'MT', 2, 1, 101, NULL, NULL, 1, 'L', NULL, NULL, 12, 0, NULL,
        'Carne com osso no gancho.'),
       (5011, 1, pg_temp.dia(1, 11), 'A', 'QRJ0J12', 'MT', 1, 1, 101, NULL, NULL, 1, 'L', NULL, NULL, 0, 2, NULL,
        'Pedido aguardando liberação do crédito.'),
       (5012, 1, pg_temp.dia(0, 6), 'A', 'QRA1A23', 'MT', 1, 1, 101, 201, NULL, 1, 'L', NULL, NULL, 0, 4, NULL,
        'Carga de resfriados para a baixada; sair até as 14h.'),
       (5013, 1, pg_temp.dia(0, 7), 'A', 'QRB2B34', 'MT', 3, 1, 102, 202, 201, 2, 'L', NULL, 1002, 0, 8, NULL,
        'Congelados para São Paulo. Conferir temperatura do baú antes de carregar.'),
       (5014, 1, pg_temp.dia(0, 10), 'A', NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, 'L', NULL, NULL, 0, 0, NULL,
        'Romaneio aberto, ainda sem pedidos.'),
       (6001, 2, pg_temp.dia(0, 7), 'A', 'QRD4D56', 'MT', 2, 1, 101, NULL, NULL, NULL, 'L', NULL, 1004, 0, 3, NULL,
        'Filial: carga do dia.'),
       (6002, 2, pg_temp.dia(3, 8), 'A', 'QRO5O67', 'MT', 2, 1, 102, NULL, NULL, NULL, 'L', NULL, NULL, 0, 2, NULL,
        NULL),
       (6003, 2, pg_temp.dia(1, 8), 'A', 'QRP6P78', 'MT', 1, 1, 101, 201, NULL, NULL, 'L', NULL, NULL, 0, 5, NULL,
        'Filial: completar com miúdos.');

INSERT INTO quira_ven.log_permissao_carga_exp (id_pesagem, sequencial_romaneio, usuario, data_liberacao, motivo_liberacao)
VALUES (1001, 5004, 'EXPEDICAO', pg_temp.dia(8, 15),
        'Excesso de 320 kg autorizado pela gerência de logística.');

-- Orders: (order, number, company, manifest, customer, representative, situation,
-- tax registry, shipped).
INSERT INTO quira_ven.pedido
       (sequencial_pedido, numero_pedido, codigo_empresa, sequencial_romaneio, data_pedido,
        codigo_cliente, codigo_representante, situacao, situacao_sintegra, expedido, ordem_carregamento)
VALUES (70001, 21001, 1, 5012, pg_temp.dia(2), 5001, 10, 'A', 'S', 0, 1),
       (70002, 21002, 1, 5012, pg_temp.dia(2), 5002, 10, 'A', 'S', 0, 2),
       (70003, 21003, 1, 5013, pg_temp.dia(3), 5001, 11, 'A', 'S', 1, 1),
       (70004, 21004, 1, 5013, pg_temp.dia(3), 5002, 11, 'A', 'S', 0, 2),
       (70005, 21005, 1, 5010, pg_temp.dia(4), 5002, 12, 'A', 'S', 0, 1),
       (70006, 21006, 1, 5010, pg_temp.dia(4), 5001, 12, 'A', 'S', 0, 2),
       (70007, 21007, 1, 5009, pg_temp.dia(5), 5001, 10, 'A', 'S', 1, 1),
       (70008, 21008, 1, 5008, pg_temp.dia(6), 5002, 11, 'F', 'S', 1, 1),
       (70009, 21009, 1, 5008, pg_temp.dia(6), 5001, 11, 'F', 'S', 1, 2),
       (70010, 21010, 1, 5007, pg_temp.dia(7), 5001, 10, 'A', 'S', 1, 1),
       (70011, 21011, 1, 5006, pg_temp.dia(8), 5002, 12, 'C', 'S', 0, 1),
       (70012, 21012, 1, 5011, pg_temp.dia(3), 5001, 10, 'A', 'S', 0, 1),
       (70013, 21013, 1, 5011, pg_temp.dia(3), 5002, 10, 'E', 'S', 0, 2),
       (70014, 21014, 1, 5005, pg_temp.dia(9), 5002, 12, 'A', 'S', 0, 1),
       (70015, 21015, 1, 5004, pg_temp.dia(10), 5001, 11, 'A', 'S', 0, 1),
       (70016, 21016, 1, 5001, pg_temp.dia(22), 5001, 10, 'A', 'S', 1, 1),
       (70017, 21017, 1, 5003, pg_temp.dia(12), 5002, 12, 'A', 'S', 1, 1),
       (70018, 21018, 1, 5002, pg_temp.dia(14), 5003, 11, 'A', 'S', 0, 1),
       (70019, 21019, 1, 5013, pg_temp.dia(3), 5001, 11, 'C', 'S', 0, 3),
       (80001, 31001, 2, 6001, pg_temp.dia(1), 5002, 12, 'A', 'S', 0, 1),
       (80002, 31002, 2, 6002, pg_temp.dia(4), 5001, 12, 'A', 'S', 1, 1),
       (80003, 31003, 2, 6003, pg_temp.dia(2), 5002, 10, 'A', 'S', 0, 1);

-- Items: (item, order, product, quantity, shipped).
INSERT INTO quira_ven.item_pedido
       (sequencial_item_pedido, sequencial_pedido, codigo_produto, quantidade, quantidade_original,
        quantidade_expedido, expedido)
VALUES (900001, 70001, 10101, 40, 40, 0, 0),
       (900002, 70001, 10205, 25, 25, 0, 0),
       (900003, 70002, 10101, 30, 30, 0, 0),
       (900004, 70003, 10310, 3, 3, 3, 1),
       (900005, 70004, 10310, 4, 4, 2, 0),
       (900006, 70004, 10412, 10, 10, 0, 0),
       (900007, 70005, 20001, 6, 6, 2, 0),
       (900008, 70006, 20002, 8, 8, 1, 0),
       (900009, 70007, 10101, 2, 2, 2, 1),
       (900010, 70008, 10205, 2, 2, 2, 1),
       (900011, 70009, 10101, 1, 1, 1, 1),
       (900012, 70010, 10101, 1, 1, 1, 1),
       (900013, 70011, 10205, 5, 5, 0, 0),
       (900014, 70012, 10101, 7, 7, 0, 0),
       (900015, 70013, 10310, 3, 3, 0, 0),
       (900016, 70014, 10412, 4, 4, 0, 0),
       (900017, 70015, 10101, 6, 6, 2, 0),
       (900018, 70016, 10101, 1, 1, 1, 1),
       (900019, 70017, 10205, 2, 2, 2, 1),
       (900020, 70018, 10101, 9, 9, 0, 0),
       (900021, 70019, 10101, 3, 3, 0, 0),
       (910001, 80001, 10101, 12, 12, 0, 0),
       (910002, 80002, 10205, 1, 1, 1, 1),
       (910003, 80003, 10310, 5, 5, 2, 0);

-- Shipped boxes: every shipped unit above is one box.
INSERT INTO quira_ven.item_pedido_lote
       (id_item_pedido_lote, sequencial_item_pedido, numero_caixa, peso, data_producao, data)
SELECT row_number() OVER (ORDER BY i.sequencial_item_pedido, n) + 950000,
       i.sequencial_item_pedido,
       lpad((i.sequencial_item_pedido * 100 + n)::text, 12, '0'),
       round((18 + (n % 7) * 1.35)::numeric, 2),
       pg_temp.dia(5, 3),
       pg_temp.dia(0, 9)
  FROM quira_ven.item_pedido i
 CROSS JOIN LATERAL generate_series(1, i.quantidade_expedido::integer) AS n;

-- Balança da doca: a Toledo serial scale and the label printer on LPT1.
INSERT INTO quira_pcp.balanca (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso, posicao_inicio_seq_pesagem, tamanho_seq_pesagem)
VALUES (1, 'TOLEDO 9091', 'G', 0, NULL, NULL),
       (2, 'FILIZOLA MF', 'F', 0, NULL, NULL);

INSERT INTO quira_pcp.parametro_balanca
       (codigo_empresa, estacao, balanca, porta, bits_segundos, bits_dados, bits_parada, paridade,
        controle_fluxo, inicio_string, fim_string, tamanho_string, posicoes_peso, posicoes_estab,
        caracter_estab, caracter_zerada, numero_decimais, sleep, porta_leitor, tipo_leitor,
        porta_impressora_1)
SELECT empresa, :'terminal', 'TOLEDO 9091', 'COM1', 9600, 8, 1, 'NENHUM', 'NENHUM', 2, 3, 6, 2, 1,
       ' ', 'M', 3, 100, 'COM2', 'S', 'LPT1'
  FROM (VALUES (1), (2)) AS e (empresa);

INSERT INTO quira_pcp.parametro_balanca_item (id_parametro_balanca, id_balanca, descricao_balanca, padrao, comunicacao, porta)
SELECT id_parametro_balanca, 1, 'BALANÇA DA DOCA 1', 1, 'S', 'COM1'
  FROM quira_pcp.parametro_balanca
 WHERE estacao = :'terminal' AND codigo_empresa IN (1, 2);
