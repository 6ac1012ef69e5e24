-- Carcass traceability and products without label in the demo plant (company 1):
--   * slaughter record 2200001 (male bovine, line NORIA 1), weighed into warehouse 1: its
--     side 1 was never quartered (labels R0000002200001A1 hindquarter, ...A2 P.A., ...A3
--     forequarter); its side 2 hindquarter is in stock as box R0000002200001B1 (quarter
--     of origin 'P'); record 2200002 (female) and 2200003 (never weighed) show the sex
--     check and the missing carcass weighing;
--   * the pieces' products in their yield families and the hanging line TENDAL 1's open
--     production order, which quarters at shipping into 50101 TRASEIRO and 50103 DIANTEIRO;
--   * 50901 MOCOTÓ, a product without label, and manifest 5220 (today, order 22201 of
--     2 x 50101 and 4 x 50901 for BOM PREÇO), weighed at the dock (boxes made the day they
--     ship); the quarters' and the mocotó's boxes print the weighed-box label (layout 22).

CREATE OR REPLACE FUNCTION pg_temp.dia(n integer, h integer DEFAULT 8) RETURNS timestamp
    LANGUAGE sql STABLE
AS $$
    SELECT date_trunc('day', statement_timestamp()::timestamp)
           - n * interval '1 day' + h * interval '1 hour'
$$;

INSERT INTO quira_ven.produto
       (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material,
        tipo_classificacao, peso_bruto, peso_liquido, tara_embalagem, dias_validade, sexo,
        movimentacao_producao, forma_movimentacao, permite_tendal, quarto_traseiro)
VALUES (220, '50101', 'TRASEIRO BOVINO RESFRIADO', 1, 5501, 'CCO', 62, 62, 0, 10, 'M', 'M', 'E', 1, 1),
       (221, '50102', 'PONTA DE AGULHA BOVINA', 1, 5502, 'CCO', 30, 30, 0, 10, 'M', 'M', 'E', 1, 0),
       (222, '50103', 'DIANTEIRO BOVINO RESFRIADO', 1, 5503, 'CCO', 55, 55, 0, 10, 'M', 'M', 'E', 1, 0),
       (223, '50100', 'CARCAÇA BOVINA', 1, 5500, 'CCO', 250, 250, 0, 5, 'M', 'M', 'E', 1, 0),
       (224, '50901', 'MOCOTÓ BOVINO', 1, 5901, 'CXA', 10, 10, 0, 30, 'M', 'A', 'S', 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO quira_pcp.familia (id_familia, descricao, referencia_rastreabilidade)
VALUES (2201, 'TRASEIRO', 1), (2202, 'PONTA DE AGULHA', 2), (2203, 'DIANTEIRO', 3)
ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.familia_materia_prima (id_familia, codigo_material)
VALUES (2201, 5501), (2202, 5502), (2203, 5503)
ON CONFLICT DO NOTHING;

INSERT INTO quira_pec.especie_gado (id_especie_gado, descricao, sequencial_produto)
VALUES (1, 'BOVINO', 223) ON CONFLICT DO NOTHING;
INSERT INTO quira_pec.linha_abate (id_linha_abate, descricao)
VALUES (1, 'NORIA 1'), (2, 'NORIA 2') ON CONFLICT DO NOTHING;

INSERT INTO quira_pec.lote_abate (id_lote_abate, data_abate) VALUES (2201, pg_temp.dia(2, 6))
ON CONFLICT DO NOTHING;
INSERT INTO quira_pec.registro_abate
       (id_registro_abate, id_lote_abate, data_abate, sexo, id_especie_gado, id_linha_abate)
VALUES (2200001, 2201, pg_temp.dia(2, 6), 'M', 1, 1),
       (2200002, 2201, pg_temp.dia(2, 6), 'F', 1, 1),
       (2200003, 2201, pg_temp.dia(2, 6), 'M', 1, 1)
ON CONFLICT DO NOTHING;
INSERT INTO quira_pec.carcaca_pesagem (id_carcaca_pesagem, id_registro_abate, codigo_almoxarifado, peso)
VALUES (22001, 2200001, 1, 255.4), (22002, 2200002, 1, 238.9)
ON CONFLICT DO NOTHING;

-- The side 2 hindquarter of record 2200001, quartered on the line and in stock.
INSERT INTO quira_pcp.lote_entrada
       (id_lote_entrada, numero_caixa, sequencial_produto, data_producao, data_impressa,
        data_validade, data_abate, peso, quantidade, tipo_movimento, especie_movimento,
        codigo_almoxarifado, id_endereco_almoxarifado, liberado, expedido, quarteio,
        usuario_criacao, origem_etiqueta)
VALUES (2200001, 'R0000002200001B1', 220, pg_temp.dia(1, 9), pg_temp.dia(1, 9),
        pg_temp.dia(2, 0) + interval '10 days', pg_temp.dia(2, 6), 63.1, 1, 2, 'PRD', 1, 10, 1,
        0, 1, 'PRODUCAO', 'P')
ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.quarteio
       (id_quarteio, id_registro_abate, banda, tipo_peca, origem, sequencial_produto,
        id_carcaca_pesagem, id_lote_entrada, peso, data_movimentacao, forma_pesagem)
VALUES (2200001, 2200001, 2, 1, 'P', 220, 22001, 2200001, 63.1, pg_temp.dia(1, 9), 'Q')
ON CONFLICT DO NOTHING;

-- The hanging line's open production order and what a quarter may become.
UPDATE quira_pcp.linha_producao SET codigo_almoxarifado_producao = 1 WHERE id_linha_producao = 1;
INSERT INTO quira_pcp.tabela_pcp (id_tabela_pcp, descricao, origem, id_linha_producao)
VALUES (2201, 'OP TENDAL - QUARTEIO', 'T', 1) ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.historico_horas_tabela_pcp
       (id_historico_horas_tabela_pcp, id_tabela_pcp, situacao, data_inicio)
VALUES (2201, 2201, 'A', pg_temp.dia(0, 5)) ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto)
VALUES (2201, 2201, 220), (2202, 2201, 222) ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.parametro_quarteio_especie (sequencial_produto, id_especie_gado)
VALUES (220, 1), (222, 1) ON CONFLICT DO NOTHING;
UPDATE quira_pcp.parametros SET utiliza_quarteio_expedicao = 1 WHERE codigo_empresa = 1;

-- Manifest 5220: quarters by their labels and a product without label, weighed.
INSERT INTO quira_ven.romaneio
       (sequencial_romaneio, codigo_empresa, data, situacao, placa_veiculo, uf_placa,
        sequencial_regiao_venda, sequencial_transportadora, codigo_motorista, codigo_entregador,
        codigo_entregador2, id_setor_entrega, local_expedicao, numero_lacre, id_pesagem,
        quantidade_gancho, quantidade_pallet, data_saida, observacoes, expedido)
VALUES (5220, 1, pg_temp.dia(0, 10), 'A', 'QRB2B34', 'MT', 1, 1, 102, 201, NULL, 1, 'L', NULL,
        1002, 0, 0, NULL, 'Quartos pela rastreabilidade e mocotó pesado na balança.', 1)
ON CONFLICT DO NOTHING;
INSERT INTO quira_ven.pedido
       (sequencial_pedido, numero_pedido, codigo_empresa, sequencial_romaneio, data_pedido,
        codigo_cliente, codigo_representante, situacao, situacao_sintegra, expedido,
        ordem_carregamento, sequencial_categoria_pedido)
VALUES (72201, 22201, 1, 5220, pg_temp.dia(1), 5001, 10, 'A', 'S', 0, 1, 1)
ON CONFLICT DO NOTHING;
INSERT INTO quira_ven.item_pedido
       (sequencial_item_pedido, sequencial_pedido, sequencial_produto, codigo_produto, quantidade,
        quantidade_original, quantidade_faturar, quantidade_expedido, expedido, tipo_unidade_medida)
VALUES (922001, 72201, 220, 50101, 2, 2, 2, 0, 0, 'U'),
       (922002, 72201, 224, 50901, 4, 4, 4, 0, 0, 'U')
ON CONFLICT DO NOTHING;
UPDATE quira_ven.item_pedido SET permite_carregar_producao_dia = 1 WHERE sequencial_pedido = 72201;

INSERT INTO quira_mat.material (codigo_material, descricao, id_layout_exp)
VALUES (5501, 'TRASEIRO BOVINO', 22), (5503, 'DIANTEIRO BOVINO', 22), (5901, 'MOCOTÓ BOVINO', 22)
ON CONFLICT DO NOTHING;
