-- Weighed shipping at the demo station: manifest 5016 (today, order 70030, number 21030,
-- BOM PREÇO) of 4 x 10101 PICANHA weighed on the spot. The hanging line "TENDAL 1 -
-- CARCAÇAS" (factory 1) makes the boxes in lot 1 of the hanging line; box numbers are ten
-- digits from 0000500001 on, read back by the plant's 10-character label layout. The
-- PICANHA's label is layout 22 "CAIXA PESADA", a line layout of ZPL records.

UPDATE quira_pcp.parametros SET estorno_entrada = 2 WHERE codigo_empresa IN (1, 2);

UPDATE quira_pcp.parametro_numero_etiqueta
   SET formato_numero_caixa = '0000000000'
 WHERE codigo_empresa = 1;
SELECT setval('quira_pcp.sq_numero_caixa', 500000);

INSERT INTO quira_pcp.parametro_lote
       (id_parametro_lote, descricao, codigo_empresa, numero_lote, origem, operacao)
VALUES (910, 'PRODUÇÃO DO TENDAL', 1, 1, 'T', 'PR')
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)
VALUES (22, 'CAIXA PESADA', 1, 0,
$sql$SELECT l.numero_caixa AS codigo_barra, p.descricao AS produto, l.peso,
       l.data_validade::date AS data_validade
  FROM quira_pcp.lote_entrada l
  JOIN quira_ven.produto p ON p.sequencial_produto = l.sequencial_produto
 WHERE l.numero_caixa = :NUMERO_CAIXA
 ORDER BY l.id_lote_entrada
 LIMIT 1$sql$)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem)
VALUES (221, 22, 1), (222, 22, 2), (223, 22, 3)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.layout_exp_campo
       (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome)
VALUES (221, 1, 'C', NULL, 24, '^XA^FO40,40^A0N,40,40^FD', 'inicio'),
       (221, 2, 'V', NULL, 30, 'PRODUTO', 'produto'),
       (221, 3, 'C', NULL, 3, '^FS', 'fim do produto'),
       (222, 1, 'C', NULL, 22, '^FO40,100^A0N,30,30^FD', 'peso'),
       (222, 2, 'V', '9990D000', 6, 'PESO', 'peso liquido'),
       (222, 3, 'C', NULL, 4, ' kg ', 'unidade'),
       (222, 4, 'V', 'DD/MM/YYYY', 10, 'DATA_VALIDADE', 'validade'),
       (222, 5, 'C', NULL, 3, '^FS', 'fim do peso'),
       (223, 1, 'C', NULL, 30, '^FO40,160^BY3^BCN,120,Y,N,N^FD', 'codigo de barras'),
       (223, 2, 'V', NULL, 10, 'CODIGO_BARRA', 'caixa'),
       (223, 3, 'C', NULL, 6, '^FS^XZ', 'fim')
ON CONFLICT DO NOTHING;

INSERT INTO quira_mat.material (codigo_material, descricao, id_layout_exp)
VALUES (5101, 'PICANHA BOVINA RESFRIADA', 22)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.romaneio
       (sequencial_romaneio, codigo_empresa, data, situacao, placa_veiculo, uf_placa,
        sequencial_regiao_venda, sequencial_transportadora, codigo_motorista, codigo_entregador,
        codigo_entregador2, id_setor_entrega, local_expedicao, numero_lacre, id_pesagem,
        quantidade_gancho, quantidade_pallet, data_saida, observacoes, expedido)
VALUES (5016, 1, pg_temp.dia(0, 8), 'A', 'QRB2B34', 'MT', 1, 1, 102, 201, NULL, 1, 'L', NULL,
        1002, 0, 0, NULL, 'Picanha pesada na doca.', 1)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.pedido
       (sequencial_pedido, numero_pedido, codigo_empresa, sequencial_romaneio, data_pedido,
        codigo_cliente, codigo_representante, situacao, situacao_sintegra, expedido,
        ordem_carregamento, sequencial_categoria_pedido)
VALUES (70030, 21030, 1, 5016, pg_temp.dia(1), 5001, 10, 'A', 'S', 0, 1, 1)
ON CONFLICT DO NOTHING;

-- Boxes weighed at the dock are made the day they ship.
INSERT INTO quira_ven.item_pedido
       (sequencial_item_pedido, sequencial_pedido, sequencial_produto, codigo_produto, quantidade,
        quantidade_original, quantidade_faturar, quantidade_expedido, expedido, tipo_unidade_medida,
        permite_carregar_producao_dia)
SELECT 900701, 70030, pr.sequencial_produto, pr.codigo_produto::numeric, 4, 4, 4, 0, 0, 'U', 1
  FROM quira_ven.produto pr
 WHERE pr.codigo_produto = '10101'
ON CONFLICT DO NOTHING;
