-- The demo plant's item checks: a line that requires pallets, an item with a shipping
-- criterion, an item made for a sale order and a short-lived product, all on order 70002
-- of manifest 5012 (customer AÇOUGUE CENTRAL), with boxes that show each outcome.
--
-- Boxes in stock (company 1, "CÂMARA DE ESTOCAGEM 1"), read with order 70002 current:
--   0018101001  18101 FRALDINHA (pallet line): on pallet 18101            passes
--   0018101002  never on a pallet          "A Etiqueta 0018101002 não está Palletizada! ..."
--   0018101003  taken off pallet 18101     "... foi retirada do Pallet 18101 e neste momento ..."
--   0018101004  pallet 18102 dismantled    "... pertence ao Pallet 18102 desmontado! ..."
--   0018102001-0018102003  18102 ALCATRA, produced 4 days ago: the item's criterion takes
--               one box of that day ("Caixas excedidas na Data de Produção ..." once one
--               is shipped)
--   0018102009  produced 6 days ago        "Produto com Data de Produção fora da especificação ..."
--   0018102010  made for sale order 18102  "Etiqueta não pode ser expedida pois pertence a Ordem de Venda 18102"
--   0018103001  18103 LAGARTO for sale order 18101 (the item's)          passes
--   0018103002  made for sale order 18102  "Etiqueta não pertence a Ordem Venda 18101 - CHN ..."
--   0018103003  made for no sale order     "... Etiqueta lida foi produzida SEM CONTRATO"
--   0018104001  18104 CORAÇÃO (5 days of validity), expired yesterday: refused with
--               "Data Validade ... atingiu o prazo de entrega ... !" once the validity
--               lock is on (quira_ven.parametros.trava_data_validade_expedicao = 1)
CREATE OR REPLACE FUNCTION pg_temp.dia(n integer, h integer DEFAULT 8) RETURNS timestamp
    LANGUAGE sql STABLE
AS $$
    SELECT date_trunc('day', statement_timestamp()::timestamp)
           - n * interval '1 day' + h * interval '1 hour'
$$;

UPDATE quira_ven.parametros SET limite_dias_entrega = 10 WHERE codigo_empresa = 1;

INSERT INTO quira_ven.linha (sequencial_linha, descricao, local_embarque, origem, habilita_peps,
                             valida_palletizacao_expedicao)
VALUES (181, 'BOVINOS PALLETIZADOS', 1, 'D', 0, 1)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.produto
       (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material,
        tipo_classificacao, peso_bruto, peso_liquido, tara_embalagem, dias_validade, sexo,
        movimentacao_producao, forma_movimentacao, permite_tendal, horas_liberacao_venda)
VALUES (18101, '18101', 'FRALDINHA BOVINA RESFRIADA', 181, 18101, 'CXA', 20, 20, 0.8, 45, 'M', 'M', 'E', 0, 0),
       (18102, '18102', 'ALCATRA BOVINA RESFRIADA', 1, 18102, 'CXA', 20, 20, 0.8, 45, 'M', 'M', 'E', 0, 0),
       (18103, '18103', 'LAGARTO BOVINO RESFRIADO', 1, 18103, 'CXA', 20, 20, 0.8, 45, 'M', 'M', 'E', 0, 0),
       (18104, '18104', 'CORAÇÃO BOVINO RESFRIADO', 1, 18104, 'CXA', 15, 15, 0.6, 5, 'M', 'M', 'E', 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO quira_pec.destino_abate (id_destino_abate, descricao, sigla)
VALUES (181, 'CHINA', 'CHN')
ON CONFLICT DO NOTHING;
INSERT INTO quira_ven.ordem_venda (id_ordem_venda, descricao, id_destino_abate)
VALUES (18101, 'OV 18101 - CHINA', 181),
       (18102, 'OV 18102 - MERCADO INTERNO', NULL)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.item_pedido
       (sequencial_item_pedido, sequencial_pedido, sequencial_produto, codigo_produto, quantidade,
        quantidade_original, quantidade_faturar, quantidade_expedido, expedido, tipo_unidade_medida,
        id_ordem_venda)
VALUES (918101, 70002, 18101, 18101, 10, 10, 10, 0, 0, 'U', NULL),
       (918102, 70002, 18102, 18102, 10, 10, 10, 0, 0, 'U', NULL),
       (918103, 70002, 18103, 18103, 10, 10, 10, 0, 0, 'U', 18101),
       (918104, 70002, 18104, 18104, 10, 10, 10, 0, 0, 'U', NULL)
ON CONFLICT DO NOTHING;

-- Item 918102 takes one box produced 4 days ago.
INSERT INTO quira_ven.criterio_expedicao
       (id_criterio_expedicao, sequencial_item_pedido, criterio, data_inicial, data_final, quantidade)
VALUES (18101, 918102, 'P', pg_temp.dia(4, 0), pg_temp.dia(4, 0), 1)
ON CONFLICT DO NOTHING;

INSERT INTO quira_pcp.lote_entrada
       (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso,
        quantidade, tipo_movimento, especie_movimento, tara_total, tara_embalagem, producao,
        codigo_almoxarifado, id_endereco_almoxarifado, liberado, expedido, numero_lote,
        usuario_criacao, origem_etiqueta, id_ordem_venda)
SELECT c.numero, c.produto, pg_temp.dia(c.dias, 9), pg_temp.dia(c.dias, 9),
       pg_temp.dia(c.dias, 9) + pr.dias_validade * interval '1 day', c.peso,
       1, 1, 'PRD', pr.tara_embalagem, pr.tara_embalagem, 1, 1, 10, 1, 0,
       'L' || to_char(pg_temp.dia(c.dias, 9), 'YYMMDD'), 'PRODUCAO', 'P', c.ordem_venda
  FROM (VALUES ('0018101001', 18101, 3, 20.10, NULL),
               ('0018101002', 18101, 3, 20.20, NULL),
               ('0018101003', 18101, 3, 20.30, NULL),
               ('0018101004', 18101, 3, 20.40, NULL),
               ('0018102001', 18102, 4, 19.80, NULL),
               ('0018102002', 18102, 4, 19.90, NULL),
               ('0018102003', 18102, 4, 20.00, NULL),
               ('0018102009', 18102, 6, 20.10, NULL),
               ('0018102010', 18102, 4, 20.20, 18102),
               ('0018103001', 18103, 3, 20.50, 18101),
               ('0018103002', 18103, 3, 20.60, 18102),
               ('0018103003', 18103, 3, 20.70, NULL),
               ('0018104001', 18104, 6, 14.50, NULL))
       AS c(numero, produto, dias, peso, ordem_venda)
  JOIN quira_ven.produto pr ON pr.sequencial_produto = c.produto
 WHERE NOT EXISTS (SELECT 1 FROM quira_pcp.lote_entrada le WHERE le.numero_caixa = c.numero);

-- Pallets of the pallet line: 18101 still mounted, 18102 dismantled.
INSERT INTO quira_pcp.pallet (id_pallet, codigo_empresa, tipo_pallet, sequencial_produto, data_montagem)
VALUES (18101, 1, 'N', 18101, pg_temp.dia(2, 10)),
       (18102, 1, 'N', 18101, pg_temp.dia(2, 11))
ON CONFLICT DO NOTHING;
UPDATE quira_pcp.lote_entrada SET id_pallet = 18101, data_montagem_pallet = pg_temp.dia(2, 10)
 WHERE numero_caixa = '0018101001';
INSERT INTO quira_pcp.pallet_log (id_pallet, id_lote_entrada, operacao, data)
SELECT p.pallet, le.id_lote_entrada, p.operacao, pg_temp.dia(2, p.hora)
  FROM (VALUES ('0018101001', 18101, 1, 10),
               ('0018101003', 18101, 1, 10),
               ('0018101003', 18101, 2, 12),
               ('0018101004', 18102, 1, 11),
               ('0018101004', 18102, 3, 13))
       AS p(numero, pallet, operacao, hora)
  JOIN quira_pcp.lote_entrada le ON le.numero_caixa = p.numero
 ORDER BY p.numero, p.hora;
