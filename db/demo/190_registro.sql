-- Enough stock to ship manifest 5012 to the end by typing labels at the station:
--   order 70001: 40 x 10101 (boxes 0000100001-0000100040), 25 x 10205
--                (0000200001-0000200025);
--   order 70002: 30 x 10101 (0000100041-0000100070, the last ten added here) and
--                5 x 30001, the other producer's labels
--                789123456789577018450226121000000001 to ...000005 (in stock here).
-- A box read twice within ten seconds is refused silently; later, with "Este produto
-- já foi expedido no Pedido: ...". Each item closes on its last box, and the station
-- moves to the next order when every item of the current one is closed.

INSERT INTO quira_pcp.lote_entrada
       (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso,
        quantidade, tipo_movimento, especie_movimento, tara_total, tara_embalagem, producao,
        codigo_almoxarifado, id_endereco_almoxarifado, liberado, expedido, numero_lote,
        usuario_criacao, origem_etiqueta)
SELECT lpad((100060 + n)::text, 10, '0'), 1,
       pg_temp.dia(3, 9), pg_temp.dia(3, 9), pg_temp.dia(3, 9) + interval '45 days',
       round((19.5 + (n % 7) * 0.35)::numeric, 2),
       1, 1, 'PRD', 0.8, 0.8, 1, 1, 10, 1, 0,
       'L' || to_char(pg_temp.dia(3, 9), 'YYMMDD'), 'PRODUCAO', 'P'
  FROM generate_series(1, 20) AS n;

INSERT INTO quira_pcp.lote_entrada
       (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso,
        quantidade, tipo_movimento, especie_movimento, tara_total, tara_embalagem, producao,
        codigo_almoxarifado, id_endereco_almoxarifado, liberado, expedido, numero_lote,
        usuario_criacao, origem_etiqueta)
SELECT '7891234567895770184502261210' || lpad(n::text, 8, '0'), 8,
       pg_temp.dia(5, 8), pg_temp.dia(5, 8), pg_temp.dia(5, 8) + interval '60 days',
       18.45, 1, 1, 'PRD', 0.8, 0.8, 1, 1, 10, 1, 0,
       'X' || to_char(pg_temp.dia(5, 8), 'YYMMDD'), 'RECEPCAO', 'X'
  FROM generate_series(1, 5) AS n;
