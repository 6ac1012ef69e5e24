-- A short manifest to ship to the end by typing labels: 5015, today, one order (70020,
-- number 21020, BOM PREÇO) of 3 x 10101 PICANHA and 2 x 10205 CONTRA FILÉ, released for
-- shipping and without the weighbridge check, so it opens at once (it rides on truck
-- QRB2B34's weighing 1002, which the station's load check weighs it against). Its boxes, made
-- here: 0000100081-0000100083 (10101) and 0000200031-0000200032 (10205). The desk lists
-- it pending; after the first box in process; after the fifth concluded (tick
-- "Concluído" to see it).

INSERT INTO quira_ven.romaneio
       (sequencial_romaneio, codigo_empresa, data, situacao, placa_veiculo, uf_placa,
        sequencial_regiao_venda, sequencial_transportadora, codigo_motorista, codigo_entregador,
        codigo_entregador2, id_setor_entrega, local_expedicao, numero_lacre, id_pesagem,
        quantidade_gancho, quantidade_pallet, data_saida, observacoes, expedido)
VALUES (5015, 1, pg_temp.dia(0, 9), 'A', 'QRB2B34', 'MT', 1, 1, 102, 201, NULL, 1, 'L', NULL,
        1002, 0, 1, NULL, 'Carga curta para o centro: expedir até as 11h.', 1);

INSERT INTO quira_ven.pedido
       (sequencial_pedido, numero_pedido, codigo_empresa, sequencial_romaneio, data_pedido,
        codigo_cliente, codigo_representante, situacao, situacao_sintegra, expedido,
        ordem_carregamento, sequencial_categoria_pedido)
VALUES (70020, 21020, 1, 5015, pg_temp.dia(1), 5001, 10, 'A', 'S', 0, 1, 1);

INSERT INTO quira_ven.item_pedido
       (sequencial_item_pedido, sequencial_pedido, sequencial_produto, codigo_produto, quantidade,
        quantidade_original, quantidade_faturar, quantidade_expedido, expedido, tipo_unidade_medida)
SELECT i.item, 70020, pr.sequencial_produto, pr.codigo_produto::numeric, i.quantidade,
       i.quantidade, i.quantidade, 0, 0, 'U'
  FROM (VALUES (900601, '10101', 3), (900602, '10205', 2)) AS i(item, produto, quantidade)
  JOIN quira_ven.produto pr ON pr.codigo_produto = i.produto;

INSERT INTO quira_pcp.lote_entrada
       (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso,
        quantidade, tipo_movimento, especie_movimento, tara_total, tara_embalagem, producao,
        codigo_almoxarifado, id_endereco_almoxarifado, liberado, expedido, numero_lote,
        usuario_criacao, origem_etiqueta)
SELECT lpad((c.inicio + n - 1)::text, 10, '0'), pr.sequencial_produto,
       pg_temp.dia(3, 9), pg_temp.dia(3, 9), pg_temp.dia(3, 9) + pr.dias_validade * interval '1 day',
       round((c.peso + n * 0.2)::numeric, 2),
       1, 1, 'PRD', pr.tara_embalagem, pr.tara_embalagem, 1, 1, 10, 1, 0,
       'L' || to_char(pg_temp.dia(3, 9), 'YYMMDD'), 'PRODUCAO', 'P'
  FROM (VALUES (100081, 3, '10101', 19.5), (200031, 2, '10205', 21.0))
       AS c(inicio, quantos, produto, peso)
  JOIN quira_ven.produto pr ON pr.codigo_produto = c.produto
 CROSS JOIN LATERAL generate_series(1, c.quantos) AS n;
