-- FIFO (PEPS) in the demo plant: a line checked by validity date with an alert at 2
-- days and a block at 5, two of its products on order 70004 of manifest 5013, and a
-- FIFO campaign that holds one box back.
--
-- Boxes (company 1, "CÂMARA DE ESTOCAGEM 1"; validity = production + 45 days):
--   0018200001  18201 produced 1 day ago
--   0018200002  18201 produced 4 days ago (3 days older)
--   0018200003  18201 produced 6 days ago (5 days older), reserved by campaign 182
--   0018300001  18301 produced 1 day ago
--   0018300002  18301 produced 6 days ago (5 days older)
-- Labels for manifest 5013 (order 70004):
--   0018200001  FIFO alert: an older box by 3 days (the reserved one does not count);
--               "&Detalhes" lists 0018200002; the reading goes on
--   0018200003  "Esta etiqueta não pode ser expedida neste pedido! ... campanha: 182-..."
--   0018300001  refused by FIFO: an older box by 5 days; "&Detalhes" lists 0018300002
--   0018200002, 0018300002  the oldest boxes: FIFO lets them go

CREATE OR REPLACE FUNCTION pg_temp.dia(n integer, h integer DEFAULT 8) RETURNS timestamp
    LANGUAGE sql STABLE
AS $$
    SELECT date_trunc('day', statement_timestamp()::timestamp)
           - n * interval '1 day' + h * interval '1 hour'
$$;

INSERT INTO quira_ven.linha (sequencial_linha, descricao, local_embarque, origem, habilita_peps,
                             dias_alerta_peps, dias_bloqueio_peps)
VALUES (182, 'BOVINOS CONGELADOS - PEPS POR VALIDADE', 1, 'D', 2, 2, 5)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.produto
       (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material,
        tipo_classificacao, peso_bruto, peso_liquido, tara_embalagem, dias_validade, sexo,
        movimentacao_producao, forma_movimentacao, permite_tendal, horas_liberacao_venda)
VALUES (182, '18201', 'FRALDINHA BOVINA CONGELADA', 182, 5821, 'CXA', 20, 20, 0.8, 45, 'M', 'M', 'E', 0, 0),
       (183, '18301', 'MAMINHA BOVINA CONGELADA', 182, 5831, 'CXA', 20, 20, 0.8, 45, 'M', 'M', 'E', 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.item_pedido
       (sequencial_item_pedido, sequencial_pedido, sequencial_produto, codigo_produto, quantidade,
        quantidade_original, quantidade_faturar, quantidade_expedido, expedido, tipo_unidade_medida)
VALUES (900182, 70004, 182, 18201, 3, 3, 3, 0, 0, 'U'),
       (900183, 70004, 183, 18301, 2, 2, 2, 0, 0, 'U')
ON CONFLICT DO NOTHING;

INSERT INTO quira_pcp.lote_entrada
       (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso,
        quantidade, tipo_movimento, especie_movimento, tara_total, tara_embalagem, producao,
        codigo_almoxarifado, id_endereco_almoxarifado, liberado, expedido, numero_lote,
        usuario_criacao, origem_etiqueta)
SELECT c.numero, c.produto, pg_temp.dia(c.dias, 9), pg_temp.dia(c.dias, 9),
       pg_temp.dia(c.dias, 9) + interval '45 days', c.peso, 1, 1, 'PRD', 0.8, 0.8, 1, 1, 10, 1, 0,
       'L' || to_char(pg_temp.dia(c.dias, 9), 'YYMMDD'), 'PRODUCAO', 'P'
  FROM (VALUES ('0018200001', 182, 1, 19.80),
               ('0018200002', 182, 4, 20.15),
               ('0018200003', 182, 6, 19.95),
               ('0018300001', 183, 1, 18.40),
               ('0018300002', 183, 6, 18.75)) AS c(numero, produto, dias, peso);

-- The campaign keeps one box of 18201 with the validity of the 6-day-old production.
INSERT INTO quira_ven.campanha_fifo (id_campanha_fifo, codigo_empresa, descricao, data_vigencia_final)
VALUES (182, 1, 'CAMPANHA FIM DE ANO', pg_temp.dia(-30, 0))
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.item_campanha_fifo
       (id_item_campanha_fifo, id_campanha_fifo, sequencial_produto, tipo_campanha, data_inicial,
        data_final, quantidade)
VALUES (182, 182, 182, 'F', pg_temp.dia(6, 0) + interval '45 days',
        pg_temp.dia(6, 0) + interval '45 days', 1)
ON CONFLICT DO NOTHING;
