-- The demo plant's loading station: products, customers, label layouts and the stock
-- boxes of the demo manifests (see 030_desk.sql), so that a newcomer can open manifest
-- 5012 or 5013 at the desk and type labels into the station.
--
-- Label layouts (chosen by the length of the label text):
--   24  plant label: box number 1-10, factory 11-12, net weight 13-18 (2 decimals),
--       production date 19-24 (YYMMDD)
--   10  the box number alone
--   36  other producers: EAN 1-13, factory 14-15, weight 16-21, decimals 22,
--       production date 23-28, serial 29-36; the whole text is the box number
--
-- Boxes in stock (company 1, "CÂMARA DE ESTOCAGEM 1"):
--   0000100001-0000100060  10101 PICANHA BOVINA RESFRIADA      (orders 70001, 70002)
--   0000200001-0000200030  10205 CONTRA FILÉ BOVINO RESFRIADO  (order 70001)
--   0000300001-0000300010  10310 COSTELA BOVINA CONGELADA      (order 70004)
--   0000400001-0000400015  10412 FÍGADO BOVINO CONGELADO       (order 70004)
--   0000900001-0000900005  10999 CUPIM BOVINO RESFRIADO        (in no order)
--   0000150001-0000150003  10150 MAMINHA: produced an hour ago, sold only after 48 h
--   0000100901-0000100903  10101 in a chamber closed to sales
--   0000100998             10101 with weight 0
-- Labels for manifest 5012 (order 70001 is current when the station opens):
--   0000100001                        box of 10101: the item 10101 is selected
--   000020000101002210261210          plant label of 10205: the item 10205 is selected
--   0000900001                        "O produto 10999 - ... não Pertence a este Pedido"
--   0000150001                        "... tempo de liberação para venda ..."
--   0000100901                        "... câmara marcada como "Não disponível para venda" ..."
--   0000100998                        "Peso do produto deve ser maior que zero !"
-- With order 70002 current (F11, down arrow):
--   789123456789577018450226121000000001   other producer's label of 30001: decoded
--   789123456789577018450226121000000099   that producer's box reversed before
\if :{?terminal}
\else
\set terminal `hostname | tr '[:lower:]' '[:upper:]'`
\endif

CREATE OR REPLACE FUNCTION pg_temp.dia(n integer, h integer DEFAULT 8) RETURNS timestamp
    LANGUAGE sql STABLE
AS $$
    SELECT date_trunc('day', statement_timestamp()::timestamp)
           - n * interval '1 day' + h * interval '1 hour'
$$;

UPDATE quira.config_quira
   SET calculo_faturamento = 'METODO_E',
       ordem_carregamento_romaneio = 0,
       contrato_exportacao = 'N',
       utiliza_rastreabilidade = 0,
       imprimir_etq_quarteio = 0,
       fixar_tara_expedicao = 0,
       filtra_tipo_embarque_expedicao = 0;

-- The desk's account may type labels, ship by hand and close items.
UPDATE quira_rh.funcionario
   SET codbar_manual_expedicao = 1,
       permite_expedicao_manual = 1,
       encerrar_item_expedicao = 1
 WHERE upper(username) = 'EXPEDICAO';

-- This workstation reads labels with a keyboard-wedge (USB) reader, so the label edit
-- is shown.
UPDATE quira_pcp.parametro_balanca
   SET tipo_leitor = 'U',
       enviar_feedback_leitor_serial = 0
 WHERE estacao = :'terminal';

INSERT INTO quira_mat.tipo_movimentacao (tipo_movimento, descricao, especie_movimento, especie_relacionada)
VALUES (1, 'ENTRADA DE PRODUÇÃO', 'E', 'PRD'),
       (2, 'ENTRADA DE QUARTEIO', 'E', 'PRD'),
       (3, 'SAÍDA DE QUARTEIO', 'S', 'PRD')
ON CONFLICT DO NOTHING;

INSERT INTO quira_pcp.parametros (codigo_empresa) VALUES (1), (2) ON CONFLICT DO NOTHING;
UPDATE quira_pcp.parametros
   SET producao = 1, hora_inicio_dia = '05:00', tipo_mov_quarteio_entrada = 2,
       tipo_mov_quarteio_saida = 3, tara_carretilha = 1.2, tara_gancheira = 8.5
 WHERE codigo_empresa IN (1, 2);

INSERT INTO quira_ven.parametro_exportacao (codigo_empresa) VALUES (1), (2) ON CONFLICT DO NOTHING;

INSERT INTO quira_mat.camara (id_camara, descricao, disponivel_venda)
VALUES (1, 'CÂMARA 1 - ESTOCAGEM', 1),
       (2, 'CÂMARA 2 - QUARENTENA', 0)
ON CONFLICT DO NOTHING;

INSERT INTO quira_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa, ativo, terceiros)
VALUES (1, 'CÂMARA DE ESTOCAGEM 1', 1, 1, 0),
       (2, 'DEVOLUÇÕES', 1, 1, 0),
       (3, 'CÂMARA DA FILIAL', 2, 1, 0)
ON CONFLICT DO NOTHING;

INSERT INTO quira_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao, id_camara)
VALUES (10, 1, 'RUA A - ESTOCAGEM', 1),
       (11, 1, 'RUA Q - QUARENTENA', 2)
ON CONFLICT DO NOTHING;

UPDATE quira_ven.parametros
   SET peso_minimo_expedicao = 10, peso_maximo_expedicao = 20, peso_limite_expedicao = 30,
       dias_alerta_peps = 2, dias_bloqueio_peps = 5, imprime_etq_cliente_expedicao = 'N',
       ativa_controle_log_etiqueta = 1, almoxarifado_devolucao = 2, devolucao = 0,
       codigo_almoxarifado_expedicao = CASE codigo_empresa WHEN 2 THEN 3 ELSE 1 END
 WHERE codigo_empresa IN (1, 2);

INSERT INTO quira_ven.linha (sequencial_linha, descricao, local_embarque, origem, habilita_peps)
VALUES (1, 'BOVINOS RESFRIADOS', 1, 'D', 0),
       (2, 'BOVINOS CONGELADOS', 1, 'D', 0),
       (3, 'MIÚDOS', 1, 'M', 0),
       (4, 'PRODUTOS DE TERCEIROS', 1, 'X', 0)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.produto
       (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material,
        tipo_classificacao, peso_bruto, peso_liquido, tara_embalagem, dias_validade, sexo,
        movimentacao_producao, forma_movimentacao, permite_tendal, horas_liberacao_venda)
VALUES (1, '10101', 'PICANHA BOVINA RESFRIADA', 1, 5101, 'CXA', 20, 20, 0.8, 45, 'M', 'M', 'E', 0, 0),
       (2, '10205', 'CONTRA FILÉ BOVINO RESFRIADO', 1, 5102, 'CXA', 22, 22, 0.8, 45, 'M', 'M', 'E', 0, 0),
       (3, '10310', 'COSTELA BOVINA CONGELADA', 2, 5103, 'CXA', 25, 25, 1.0, 365, 'M', 'M', 'E', 0, 0),
       (4, '10412', 'FÍGADO BOVINO CONGELADO', 3, 5104, 'CXA', 18, 18, 0.6, 365, 'F', 'M', 'E', 0, 0),
       (5, '20001', 'ACÉM BOVINO CONGELADO', 2, 5201, 'CXA', 25, 25, 1.0, 365, 'M', 'M', 'E', 0, 0),
       (6, '20002', 'PATINHO BOVINO CONGELADO', 2, 5202, 'CXA', 25, 25, 1.0, 365, 'M', 'M', 'E', 0, 0),
       (7, '10999', 'CUPIM BOVINO RESFRIADO', 1, 5199, 'CXA', 15, 15, 0.6, 45, 'M', 'M', 'E', 0, 0),
       (8, '30001', 'ALCATRA BOVINA (PRODUTOR EXTERNO)', 4, 5301, 'CXA', 20, 20, 0.8, 60, 'F', 'M', 'E', 1, 0),
       (9, '10150', 'MAMINHA BOVINA RESFRIADA', 1, 5150, 'CXA', 12, 12, 0.5, 45, 'M', 'M', 'E', 0, 48)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.produto_ean (sequencial_produto, codigo_ean)
VALUES (8, '07891234567895')
ON CONFLICT DO NOTHING;

INSERT INTO quira_fin.cliente (codigo_cliente, nome_fantasia, razao_social, cgc, id_entidade)
VALUES (5001, 'BOM PREÇO', 'SUPERMERCADOS BOM PRECO LTDA', '11.222.333/0001-81', 5001),
       (5002, 'AÇOUGUE CENTRAL', 'ACOUGUE CENTRAL EIRELI', '22.333.444/0001-72', 5002),
       (5003, 'DISTRIBUIDORA ANTIGA', 'DISTRIBUIDORA ANTIGA S/A', '33.444.555/0001-63', 5003)
ON CONFLICT DO NOTHING;

-- The demo orders' items point at their products; every demo item counts units.
UPDATE quira_ven.item_pedido it
   SET sequencial_produto = pr.sequencial_produto,
       quantidade_faturar = coalesce(it.quantidade_faturar, it.quantidade),
       tipo_unidade_medida = 'U'
  FROM quira_ven.produto pr
 WHERE pr.codigo_produto = it.codigo_produto::text
   AND it.sequencial_produto IS NULL;

-- Order 70002 (manifest 5012) also takes the other producer's product.
INSERT INTO quira_ven.item_pedido
       (sequencial_item_pedido, sequencial_pedido, sequencial_produto, codigo_produto, quantidade,
        quantidade_original, quantidade_faturar, quantidade_expedido, expedido, tipo_unidade_medida)
VALUES (900101, 70002, 8, 30001, 5, 5, 5, 0, 0, 'U')
ON CONFLICT DO NOTHING;

-- Barcode layouts.
INSERT INTO quira_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)
VALUES (1, 24, 'ETIQUETA DA PLANTA'),
       (2, 10, 'NÚMERO DA CAIXA'),
       (3, 36, 'PRODUTOR EXTERNO (EAN)')
ON CONFLICT DO NOTHING;

INSERT INTO quira_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
VALUES (1, 'NUMERO_CAIXA', 1, 10),
       (1, 'CODIGO_FABRICA', 11, 2),
       (1, 'PESO_LIQUIDO', 13, 6),
       (1, 'NUMERO_DECIMAIS', 0, 0),
       (1, 'DATA_PRODUCAO', 19, 6),
       (1, 'QUANTIDADE', 0, 0),
       (1, 'EAN13', 0, 0),
       (2, 'NUMERO_CAIXA', 1, 10),
       (3, 'NUMERO_CAIXA', 1, 36),
       (3, 'EAN13', 1, 13),
       (3, 'CODIGO_FABRICA', 14, 2),
       (3, 'PESO_LIQUIDO', 16, 6),
       (3, 'NUMERO_DECIMAIS', 22, 1),
       (3, 'DATA_PRODUCAO', 23, 6),
       (3, 'QUANTIDADE', 0, 0);

INSERT INTO quira_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa)
VALUES (1, 0), (2, 0)
ON CONFLICT DO NOTHING;

-- Stock boxes: (first box number, count, product, warehouse, address, production day,
-- base weight).
INSERT INTO quira_pcp.lote_entrada
       (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso,
        quantidade, tipo_movimento, especie_movimento, tara_total, tara_embalagem, producao,
        codigo_almoxarifado, id_endereco_almoxarifado, liberado, expedido, numero_lote,
        usuario_criacao, origem_etiqueta)
SELECT lpad((l.inicio + n - 1)::text, 10, '0'),
       l.produto,
       l.producao,
       l.producao,
       l.producao + pr.dias_validade * interval '1 day',
       round((l.peso + (n % 7) * 0.35)::numeric, 2),
       1, 1, 'PRD', pr.tara_embalagem, pr.tara_embalagem, 1,
       l.almoxarifado, l.endereco, 1, 0,
       'L' || to_char(l.producao, 'YYMMDD'),
       'PRODUCAO', 'P'
  FROM (VALUES (100001, 60, 1, 1, 10, pg_temp.dia(3, 9), 19.5),
               (200001, 30, 2, 1, 10, pg_temp.dia(3, 10), 21.0),
               (300001, 10, 3, 1, 10, pg_temp.dia(20, 8), 24.0),
               (400001, 15, 4, 1, 10, pg_temp.dia(15, 8), 17.0),
               (900001, 5, 7, 1, 10, pg_temp.dia(2, 8), 14.0),
               (100901, 3, 1, 1, 11, pg_temp.dia(3, 9), 19.5),
               (5100001, 20, 1, 3, NULL, pg_temp.dia(2, 9), 19.5),
               (5300001, 10, 3, 3, NULL, pg_temp.dia(10, 9), 24.0),
               (6000001, 10, 5, 1, 10, pg_temp.dia(6, 9), 24.0),
               (6000101, 10, 6, 1, 10, pg_temp.dia(6, 9), 24.0))
       AS l(inicio, quantos, produto, almoxarifado, endereco, producao, peso)
  JOIN quira_ven.produto pr ON pr.sequencial_produto = l.produto
 CROSS JOIN LATERAL generate_series(1, l.quantos) AS n;

-- Produced an hour ago: still inside the product's 48 hours before sale.
INSERT INTO quira_pcp.lote_entrada
       (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso,
        quantidade, tipo_movimento, especie_movimento, codigo_almoxarifado, id_endereco_almoxarifado,
        liberado, expedido, numero_lote, usuario_criacao, origem_etiqueta)
SELECT lpad((150000 + n)::text, 10, '0'), 9,
       statement_timestamp()::timestamp - interval '1 hour',
       statement_timestamp()::timestamp - interval '1 hour',
       statement_timestamp()::timestamp + interval '45 days',
       11.8 + n * 0.1, 1, 1, 'PRD', 1, 10, 1, 0, 'L' || to_char(statement_timestamp(), 'YYMMDD'),
       'PRODUCAO', 'P'
  FROM generate_series(1, 3) AS n;

-- A box whose weight was never recorded.
INSERT INTO quira_pcp.lote_entrada
       (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso,
        quantidade, tipo_movimento, especie_movimento, codigo_almoxarifado, id_endereco_almoxarifado,
        liberado, expedido, numero_lote, usuario_criacao, origem_etiqueta)
VALUES ('0000100998', 1, pg_temp.dia(3, 9), pg_temp.dia(3, 9), pg_temp.dia(3, 9) + interval '45 days',
        0, 1, 1, 'PRD', 1, 10, 1, 0, 'L' || to_char(pg_temp.dia(3, 9), 'YYMMDD'), 'PRODUCAO', 'P');

-- The other producer's box number 00000099 came back once.
INSERT INTO quira_pcp.lote_entrada_estorno (id_lote_entrada_estorno, numero_caixa, data_estorno, usuario_estorno)
VALUES (1, '789123456789577018450226121000000099', pg_temp.dia(1, 16), 'SUPERVISOR')
ON CONFLICT DO NOTHING;

-- The hanging line of the scale mode.
INSERT INTO quira_pcp.linha_producao
       (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativo, codigo_fabrica,
        codigo_almoxarifado_mp, codigo_almoxarifado_producao, id_endereco_almoxarifado)
VALUES (1, 1, 'TENDAL 1 - CARCAÇAS', 'T', 1, 1, 1, 1, 10)
ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.usuario_linha_producao (id_linha_producao, usuario, padrao)
VALUES (1, 'EXPEDICAO', 1)
ON CONFLICT DO NOTHING;

-- The trucks' capacity and tare.
UPDATE quira_fro.equipamento
   SET capacidade_carga = CASE codigo_equipamento WHEN 2 THEN 27000 ELSE 14000 END,
       tara_kg = CASE codigo_equipamento WHEN 2 THEN 14100 ELSE 11950 END
 WHERE capacidade_carga IS NULL;
