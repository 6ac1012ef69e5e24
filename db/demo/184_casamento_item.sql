-- Item matching on the demo manifest 5012, order 70002 (F11, down arrow at the station):
--   item 40101 FRALDINHA BOVINA RESFRIADA x 10 units, whose substitute is 40102
--   FRALDINHA BOVINA PORCIONADA (quira_ven.grupo_produto);
--   item 40200 KIT CHURRASCO, 100 kg, a composition (romaneio_composicao 1, 20 kg a
--   piece: 5 pieces) of 40210 PICANHA EM PEÇAS (2 a piece: 10) and of the capote 40220
--   COSTELA JANELA (1 a piece: 5), itself made of 40221 and 40222 (2 parts each: 4 parts
--   a capote; a part counts for a quarter of one capote). Company 2 composes the kit with
--   10310 in its own warehouse: company 1 never sees that row.
-- Boxes (company 1, warehouse 1):
--   0004010201-0004010205  40102 (substitute of 40101)
--   0004021001-0004021010  40210 (component)
--   0004022101-0004022105  40221 (part of the capote 40220)
--   0004022201-0004022205  40222 (part of the capote 40220)
INSERT INTO quira_ven.produto
       (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material,
        tipo_classificacao, peso_bruto, peso_liquido, tara_embalagem, dias_validade, sexo,
        movimentacao_producao, forma_movimentacao, permite_tendal, horas_liberacao_venda,
        romaneio_composicao)
VALUES (40, '40101', 'FRALDINHA BOVINA RESFRIADA', 1, 5401, 'CXA', 15, 15, 0.6, 45, 'M', 'M', 'E', 0, 0, 0),
       (41, '40102', 'FRALDINHA BOVINA PORCIONADA', 1, 5402, 'CXA', 15, 15, 0.6, 45, 'M', 'M', 'E', 0, 0, 0),
       (42, '40200', 'KIT CHURRASCO', 1, 5420, 'CXA', 20, 20, 0.8, 45, 'M', 'M', 'E', 0, 0, 1),
       (43, '40210', 'PICANHA EM PEÇAS', 1, 5421, 'CXA', 10, 10, 0.4, 45, 'M', 'M', 'E', 0, 0, 0),
       (44, '40220', 'COSTELA JANELA', 1, 5422, 'CXA', 10, 10, 0.4, 45, 'M', 'M', 'E', 0, 0, 0),
       (45, '40221', 'COSTELA JANELA - PARTE DIANTEIRA', 1, 5423, 'CXA', 5, 5, 0.2, 45, 'M', 'M', 'E', 0, 0, 0),
       (46, '40222', 'COSTELA JANELA - PARTE TRASEIRA', 1, 5424, 'CXA', 5, 5, 0.2, 45, 'M', 'M', 'E', 0, 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.grupo_produto (sequencial_produto, produto_substituido)
VALUES (40, 41)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.composicao (sequencial_produto, sequencial_produto_filho, codigo_almoxarifado, quantidade, percentual_peso)
VALUES (42, 43, 1, 2, 50), (42, 44, 1, 1, 50),
       (44, 45, 1, 2, 50), (44, 46, 1, 2, 50),
       (42, 3, 3, 1, 100)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.item_pedido
       (sequencial_item_pedido, sequencial_pedido, sequencial_produto, codigo_produto, quantidade,
        quantidade_original, quantidade_faturar, quantidade_expedido, expedido, tipo_unidade_medida)
VALUES (900401, 70002, 40, 40101, 10, 10, 10, 0, 0, 'U'),
       (900402, 70002, 42, 40200, 100, 100, 100, 0, 0, 'P')
ON CONFLICT DO NOTHING;

INSERT INTO quira_pcp.lote_entrada
       (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso,
        quantidade, tipo_movimento, especie_movimento, tara_total, tara_embalagem, producao,
        codigo_almoxarifado, id_endereco_almoxarifado, liberado, expedido, numero_lote,
        usuario_criacao, origem_etiqueta)
SELECT lpad((l.inicio + n - 1)::text, 10, '0'), l.produto, l.producao, l.producao,
       l.producao + pr.dias_validade * interval '1 day',
       round((l.peso + (n % 3) * 0.25)::numeric, 2),
       1, 1, 'PRD', pr.tara_embalagem, pr.tara_embalagem, 1, 1, 10, 1, 0,
       'L' || to_char(l.producao, 'YYMMDD'), 'PRODUCAO', 'P'
  FROM (VALUES (4010201, 5, 41, date_trunc('day', statement_timestamp()::timestamp) - interval '3 days', 14.5),
               (4021001, 10, 43, date_trunc('day', statement_timestamp()::timestamp) - interval '3 days', 9.5),
               (4022101, 5, 45, date_trunc('day', statement_timestamp()::timestamp) - interval '3 days', 4.8),
               (4022201, 5, 46, date_trunc('day', statement_timestamp()::timestamp) - interval '3 days', 4.8))
       AS l(inicio, quantos, produto, producao, peso)
  JOIN quira_ven.produto pr ON pr.sequencial_produto = l.produto
 CROSS JOIN LATERAL generate_series(1, l.quantos) AS n;
