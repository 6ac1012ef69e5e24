-- Boxes of 10101 PICANHA (an item of order 70001, manifest 5012) that the checks of a
-- box refuse or warn about, read by their 10-character box number:
--   0000101001  blocked by the production block, no history: the general block text
--   0000101002  blocked by QUALIDADE for TEMPERATURA: the history's sector and reason
--   0000101003  cancelled: reprocess the box
--   0000101004  leftover production: read only at the boning entry
--   0000101005  returned goods whose return is still open
--   0000101006  in a third party's warehouse on an ordinary order
--   0000101007  in the returns warehouse while returns go through quality control
--   0000101008  SIF 2222, which customer 5001 (BOM PREÇO) does not take for this line
--   0000101009  shipped two days ago on order 70007 (manifest 5009)
--   0000101018  consumed by product requisition REQ-2026-118
--   0000101010  on a shelf while 0000101011 (older validity) is shelved: refused
--   0000101012  on a shelf with 0000101011 of the same validity: a warning, goes on
--   0000101015  mounted on a hook rack
--   0000101016  its production order's analysis for China is in process
--   0000101017  its production order failed the analysis for China
--   0005100001  (an existing box) lies in company 2's warehouse
-- Manifest 5012 also has a stoppage open since this morning; the first box read there
-- ends it.

CREATE OR REPLACE FUNCTION pg_temp.dia(n integer, h integer DEFAULT 8) RETURNS timestamp
    LANGUAGE sql STABLE
AS $$
    SELECT date_trunc('day', statement_timestamp()::timestamp)
           - n * interval '1 day' + h * interval '1 hour'
$$;

-- Returns go through quality control in warehouse 2 ("DEVOLUÇÕES").
UPDATE quira_ven.parametros SET devolucao = 1 WHERE codigo_empresa = 1;

INSERT INTO quira_ven.entidade (id_entidade, nome, cnpj_cpf, uf)
VALUES (6101, 'FRIGOSUL ARMAZÉNS GERAIS LTDA', '44.555.666/0001-10', 'MT')
ON CONFLICT DO NOTHING;
INSERT INTO quira_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa, ativo, terceiros, id_entidade_relacionada)
VALUES (901, 'ARMAZÉM DE TERCEIRO - FRIGOSUL', 1, 1, 1, 6101)
ON CONFLICT DO NOTHING;

INSERT INTO quira_pcp.parametro_lote (id_parametro_lote, descricao, sobra_producao, permiti_expedir_sobra)
VALUES (901, 'SOBRA DA DESOSSA', 1, 0)
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.lote_devolucao (id_lote_devolucao, data_inicio_processo, data_fim_processo)
VALUES (901, pg_temp.dia(1, 10), NULL)
ON CONFLICT DO NOTHING;
INSERT INTO quira_ven.item_lote_devolucao (id_item_lote_devolucao, id_lote_devolucao)
VALUES (901, 901)
ON CONFLICT DO NOTHING;

INSERT INTO quira_pcp.tabela_pcp (id_tabela_pcp, descricao, origem)
VALUES (9001, 'OP 9001 - DESOSSA EXPORTAÇÃO', 'D'), (9002, 'OP 9002 - DESOSSA EXPORTAÇÃO', 'D')
ON CONFLICT DO NOTHING;

-- The boxes: (number, warehouse, address, validity days earlier than the others,
-- cancelled, blocked, lot parameter, return item, released, SIF, hook rack,
-- production order, shipped).
INSERT INTO quira_pcp.lote_entrada
       (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso,
        quantidade, tipo_movimento, especie_movimento, tara_total, tara_embalagem, producao,
        codigo_almoxarifado, id_endereco_almoxarifado, liberado, expedido, numero_lote,
        usuario_criacao, origem_etiqueta, cancelado, bloqueado, id_parametro_lote,
        id_item_lote_devolucao, codigo_sif, id_gancheira, id_tabela_pcp)
SELECT c.numero, 1, pg_temp.dia(3, 9), pg_temp.dia(3, 9),
       pg_temp.dia(3, 9) + (45 - c.dias_antes) * interval '1 day',
       19.8, 1, 1, 'PRD', 0.8, 0.8, 1, c.almoxarifado, c.endereco, c.liberado, c.expedido,
       'L' || to_char(pg_temp.dia(3, 9), 'YYMMDD'), 'PRODUCAO', 'P', c.cancelado, c.bloqueado,
       c.parametro_lote, c.devolucao, c.sif, c.gancheira, c.op
  FROM (VALUES ('0000101001', 1, 10, 0, 0, 1, NULL, NULL, 1, NULL, NULL, NULL, 0),
               ('0000101002', 1, 10, 0, 0, 1, NULL, NULL, 1, NULL, NULL, NULL, 0),
               ('0000101003', 1, 10, 0, 1, 0, NULL, NULL, 1, NULL, NULL, NULL, 0),
               ('0000101004', 1, 10, 0, 0, 0, 901, NULL, 1, NULL, NULL, NULL, 0),
               ('0000101005', 1, 10, 0, 0, 0, NULL, 901, 0, NULL, NULL, NULL, 0),
               ('0000101006', 901, NULL, 0, 0, 0, NULL, NULL, 1, NULL, NULL, NULL, 0),
               ('0000101007', 2, NULL, 0, 0, 0, NULL, NULL, 1, NULL, NULL, NULL, 0),
               ('0000101008', 1, 10, 0, 0, 0, NULL, NULL, 1, 2222, NULL, NULL, 0),
               ('0000101009', 1, 10, 0, 0, 0, NULL, NULL, 1, NULL, NULL, NULL, 1),
               ('0000101018', 1, 10, 0, 0, 0, NULL, NULL, 1, NULL, NULL, NULL, 1),
               ('0000101010', 1, 10, 0, 0, 0, NULL, NULL, 1, NULL, NULL, NULL, 0),
               ('0000101011', 1, 10, 1, 0, 0, NULL, NULL, 1, NULL, NULL, NULL, 0),
               ('0000101012', 1, 10, 1, 0, 0, NULL, NULL, 1, NULL, NULL, NULL, 0),
               ('0000101015', 1, 10, 0, 0, 0, NULL, NULL, 1, NULL, 1, NULL, 0),
               ('0000101016', 1, 10, 0, 0, 0, NULL, NULL, 1, NULL, NULL, 9001, 0),
               ('0000101017', 1, 10, 0, 0, 0, NULL, NULL, 1, NULL, NULL, 9002, 0))
       AS c(numero, almoxarifado, endereco, dias_antes, cancelado, bloqueado, parametro_lote,
            devolucao, liberado, sif, gancheira, op, expedido);

-- The block of 0000101002, with its history.
INSERT INTO quira_pcp.setor_bloqueio (codigo_setor, descricao)
VALUES (3, 'QUALIDADE')
ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.motivo_bloqueio (codigo_motivo, descricao)
VALUES (9, 'TEMPERATURA FORA DO PADRÃO')
ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado, data, usuario, codigo_setor, codigo_motivo)
SELECT id_lote_entrada, 1, pg_temp.dia(1, 15), 'SUPERVISOR', 3, 9
  FROM quira_pcp.lote_entrada
 WHERE numero_caixa = '0000101002';

-- Customer 5001 takes no SIF 2222 products of the chilled beef line.
INSERT INTO quira_ven.linha_cliente (id_linha_cliente, codigo_cliente, sequencial_linha)
VALUES (901, 5001, 1)
ON CONFLICT DO NOTHING;
INSERT INTO quira_ven.restricao_sif_cliente (id_restricao_sif_cliente, id_linha_cliente, codigo_sif)
VALUES (901, 901, 2222)
ON CONFLICT DO NOTHING;

-- Shipped on order 70007 (item 900009) two days ago, and consumed by a requisition.
INSERT INTO quira_mat.requisicao (id_requisicao, documento, data_requisicao)
VALUES (901, 'REQ-2026-118', pg_temp.dia(1, 11))
ON CONFLICT DO NOTHING;
INSERT INTO quira_ven.item_pedido_lote
       (id_item_pedido_lote, sequencial_item_pedido, numero_caixa, peso, data_producao, data,
        data_movimentacao, id_requisicao)
VALUES (990001, 900009, '0000101009', 19.8, pg_temp.dia(3, 9), pg_temp.dia(2, 14), pg_temp.dia(2, 14), NULL),
       (990002, 900009, '0000101018', 19.8, pg_temp.dia(3, 9), pg_temp.dia(1, 11), pg_temp.dia(1, 11), 901)
ON CONFLICT DO NOTHING;

-- A shelf of 10101 in aisle A with three boxes.
INSERT INTO quira_pcp.prateleira (id_prateleira, codigo_empresa, codigo_produto, corredor, numero_prateleira)
VALUES (901, 1, '10101', 'A', 3)
ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.item_prateleira (id_item_prateleira, id_prateleira, nivel, posicao, id_lote_entrada)
SELECT 900 + p.posicao, 901, 2, p.posicao, le.id_lote_entrada
  FROM (VALUES ('0000101010', 1), ('0000101011', 2), ('0000101012', 3)) AS p(numero, posicao)
  JOIN quira_pcp.lote_entrada le ON le.numero_caixa = p.numero;

-- Order 70001 goes to China on a container of sale order 901; its analyses.
INSERT INTO quira_pec.destino_abate (id_destino_abate, descricao, sigla)
VALUES (901, 'CHINA', 'CN')
ON CONFLICT DO NOTHING;
INSERT INTO quira_ven.ordem_venda (id_ordem_venda, descricao, id_destino_abate)
VALUES (901, 'OV 901 - CHINA', 901)
ON CONFLICT DO NOTHING;
INSERT INTO quira_ven.invoice (id_invoice, numero_invoice, id_ordem_venda)
VALUES (901, 'INV-2026-901', 901)
ON CONFLICT DO NOTHING;
INSERT INTO quira_ven.container (id_container, sequencial_pedido, numero_container, id_invoice)
VALUES (901, 70001, 'MSCU1234565', 901)
ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.analise_tipo (id_analise_tipo, descricao)
VALUES (901, 'SALMONELLA')
ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.analise_tipo_destino (id_analise_tipo, id_destino_abate)
VALUES (901, 901)
ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.analise_laboratorial (id_analise_laboratorial, id_analise_tipo, resultado, data_analise)
VALUES (901, 901, 'P', pg_temp.dia(1, 9)), (902, 901, 'N', pg_temp.dia(2, 9))
ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.analise_laboratorial_op (id_analise_laboratorial, id_tabela_pcp)
VALUES (901, 9001), (902, 9002)
ON CONFLICT DO NOTHING;

-- The loading of 5012 stopped this morning for want of pallets.
INSERT INTO quira_pcp.motivo_paralisacao (id_motivo_paralisacao, descricao_motivo, observacao)
VALUES (901, 'FALTA DE PALETES', 'Aguardando paletes da câmara')
ON CONFLICT DO NOTHING;
INSERT INTO quira_pcp.paralisacao (id_paralisacao, id_motivo_paralisacao, sequencial_romaneio, data_inicial, usuario)
VALUES (901, 901, 5012, pg_temp.dia(0, 7), 'EXPEDICAO')
ON CONFLICT DO NOTHING;
