-- Batch readings of the demo plant: manifest 5230 (today, order 23001 of 3 x 10101
-- PICANHA and 3 x 52301 CUPIM NO GANCHO) with
--   hook rack 23 (label G23): boxes 0000123001-0000123003 of PICANHA hanging on it;
--   pallet 23 (label P23) of the hanging line: boxes 0000123101-0000123103 of CUPIM NO
--   GANCHO (30, 30 and 40 kg), a product of the line TENDAL (origem 'T').
CREATE OR REPLACE FUNCTION pg_temp.dia(n integer, h integer DEFAULT 8) RETURNS timestamp
LANGUAGE sql AS $$
    SELECT date_trunc('day', statement_timestamp()::timestamp)
           - n * interval '1 day' + h * interval '1 hour'
$$;

INSERT INTO quira_ven.linha (sequencial_linha, descricao, local_embarque, origem, habilita_peps)
VALUES (23, 'TENDAL', 1, 'T', 0)
ON CONFLICT DO NOTHING;
INSERT INTO quira_ven.produto
       (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material,
        peso_bruto, peso_liquido, tara_embalagem, dias_validade, sexo)
VALUES (2301, '52301', 'CUPIM NO GANCHO', 23, 5301, 33, 33, 0, 10, 'M')
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.romaneio
       (sequencial_romaneio, codigo_empresa, data, situacao, placa_veiculo, uf_placa,
        sequencial_regiao_venda, sequencial_transportadora, codigo_motorista, codigo_entregador,
        codigo_entregador2, id_setor_entrega, local_expedicao, numero_lacre, id_pesagem,
        quantidade_gancho, quantidade_pallet, data_saida, observacoes, expedido)
VALUES (5230, 1, pg_temp.dia(0, 11), 'A', 'QRB2B34', 'MT', 1, 1, 102, 201, NULL, 1, 'L', NULL,
        NULL, 1, 1, NULL, 'Gancheira e pallet do tendal pesados de uma vez.', 1)
ON CONFLICT DO NOTHING;
INSERT INTO quira_ven.pedido
       (sequencial_pedido, numero_pedido, codigo_empresa, sequencial_romaneio, data_pedido,
        codigo_cliente, codigo_representante, situacao, situacao_sintegra, expedido,
        ordem_carregamento, sequencial_categoria_pedido)
VALUES (72301, 23001, 1, 5230, pg_temp.dia(1), 5001, 10, 'A', 'S', 0, 1, 1)
ON CONFLICT DO NOTHING;
INSERT INTO quira_ven.item_pedido
       (sequencial_item_pedido, sequencial_pedido, sequencial_produto, codigo_produto, quantidade,
        quantidade_original, quantidade_faturar, quantidade_expedido, expedido, tipo_unidade_medida)
VALUES (923001, 72301, 1, 10101, 3, 3, 3, 0, 0, 'U'),
       (923002, 72301, 2301, 52301, 3, 3, 3, 0, 0, 'U')
ON CONFLICT DO NOTHING;

INSERT INTO quira_pcp.pallet (id_pallet, codigo_empresa, sequencial_produto, data_montagem)
VALUES (23, 1, 2301, pg_temp.dia(1, 7))
ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.lote_entrada
       (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso,
        quantidade, tipo_movimento, especie_movimento, tara_total, tara_embalagem, producao,
        codigo_almoxarifado, id_endereco_almoxarifado, liberado, expedido, numero_lote,
        usuario_criacao, origem_etiqueta, id_gancheira, id_pallet)
SELECT c.numero, c.produto, pg_temp.dia(1, 9), pg_temp.dia(1, 9), pg_temp.dia(1, 9) + interval '10 days',
       c.peso, 1, 1, 'PRD', 0, 0, 1, 1, 10, 1, 0, 'L' || to_char(pg_temp.dia(1, 9), 'YYMMDD'),
       'PRODUCAO', 'P', c.gancheira, c.pallet
  FROM (VALUES ('0000123001', 1, 19.6, 23, NULL),
               ('0000123002', 1, 20.1, 23, NULL),
               ('0000123003', 1, 19.9, 23, NULL),
               ('0000123101', 2301, 30.0, NULL, 23),
               ('0000123102', 2301, 30.0, NULL, 23),
               ('0000123103', 2301, 40.0, NULL, 23))
       AS c(numero, produto, peso, gancheira, pallet)
 WHERE NOT EXISTS (SELECT 1 FROM quira_pcp.lote_entrada le WHERE le.numero_caixa = c.numero);
