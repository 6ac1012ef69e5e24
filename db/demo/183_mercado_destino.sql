-- The demo plant's destination market: item 918301 of order 70002 (manifest 5012) sells
-- 18301 FILÉ MIGNON to market 183 "UE" - UNIÃO EUROPEIA, which demands an allowed origin
-- with Chile classification V or A, pH 5,4 to 5,8 (5,5 to 6 after maturation), 24 hours
-- of maturation, chronology 0 to 30 months and no abscess or bruise. Company 1 is
-- enabled for the European Union. Every box below is in stock and passes the checks
-- before this one; read with order 70002 current:
--
--   0018301001  carcass 1830001 meets everything                       passes
--   0018301002  no quarter                 "A etiqueta lida não foi gerada pela pesagem de Quarteio! ..."
--   0018301003  carcass pH 6,2 after 5,7   "Esta carcaça não está classificada por PH! PH Carcaça = 6,2 ..."
--   0018301004  age class 30 to 48 months  "Esta carcaça possui uma cronologia(30 - 48) não válida ..."
--   0018301005  bruise in the anomalies    "Esta carcaça foi desclassificada para o Mercado Destino "UE" ! Motivos: CONTUSÃO"
--   0018301006  chamber opened after 12 h  "A quantidade de tempo de maturação - 24 hora(s) - ..."
--   0018301007  origin "LST" refused       "O Mercado Destino "UE" - UNIÃO EUROPEIA da O.V. não permite carcaça habilitada para "LST" - ..."
--   0018301008  record without age class   "A carcaça desta etiqueta não possui Cronologia (classe de idade) ..."
CREATE OR REPLACE FUNCTION pg_temp.dia(n integer, h integer DEFAULT 8) RETURNS timestamp
    LANGUAGE sql STABLE
AS $$
    SELECT date_trunc('day', statement_timestamp()::timestamp)
           - n * interval '1 day' + h * interval '1 hour'
$$;

INSERT INTO quira_pec.parametros (codigo_empresa, habilitado_ue) VALUES (1, 1)
ON CONFLICT (codigo_empresa) DO UPDATE SET habilitado_ue = 1;

INSERT INTO quira_pec.destino_abate
       (id_destino_abate, sigla, descricao, ph, tempo_maturacao, quantidade_tempo,
        classificado_abate, modelo_rastreabilidade, exigencia_cronologia, mes_minino_cronologia,
        mes_maximo_cronologia, minimo_ph, limite_ph, minimo_ph_maturado, limite_ph_maturado)
VALUES (183, 'UE', 'UNIÃO EUROPEIA', 1, 1, 24, 1, 'S', 1, 0, 30, 5.4, 5.8, 5.5, 6.0),
       (1831, 'SIF', 'HABILITADO SIF', 0, 0, 0, 0, 'N', 0, 0, 0, 0, 0, 0, 0),
       (1832, 'LST', 'LISTA GERAL', 0, 0, 0, 0, 'N', 0, 0, 0, 0, 0, 0, 0)
ON CONFLICT DO NOTHING;
INSERT INTO quira_pec.destino_abate_procedencia
       (id_destino_abate, id_destino_procedencia, permitir, exige_classificacao_chile,
        classificacoes_permitidas)
VALUES (183, 1831, 1, 1, 'V;A'),
       (183, 1832, 0, 0, NULL)
ON CONFLICT DO NOTHING;

INSERT INTO quira_pec.motivo_anomalia (id_motivo_anomalia, descricao)
VALUES (1831, 'ABSCESSO'), (1832, 'CONTUSÃO'), (1833, 'HEMATOMA LEVE')
ON CONFLICT DO NOTHING;
INSERT INTO quira_pec.destino_abate_motivo (id_destino_abate, id_motivo_anomalia, desclassifica)
VALUES (183, 1831, 1), (183, 1832, 1), (183, 1833, 0)
ON CONFLICT DO NOTHING;

INSERT INTO quira_pec.idade (id_idade, descricao, meses_inicio, meses_fim)
VALUES (1831, 'ATÉ 24 MESES', 0, 24), (1832, '30 A 48 MESES', 30, 48)
ON CONFLICT DO NOTHING;
INSERT INTO quira_pec.lote_abate (id_lote_abate, id_destino_abate, data_abate)
VALUES (1831, 1831, pg_temp.dia(5, 6))
ON CONFLICT DO NOTHING;
-- One carcass per box (1830001 for 0018301001 ...): slaughtered 5 days ago.
INSERT INTO quira_pec.registro_abate
       (id_registro_abate, id_lote_abate, id_idade, data_abate, procedencia_final,
        resultado_classificacao, classificacao_chile_a, classificacao_chile_b)
VALUES (1830001, 1831, 1831, pg_temp.dia(5, 6), 1831, 'EX', 'V', 'A'),
       (1830003, 1831, 1831, pg_temp.dia(5, 6), 1831, 'EX', 'V', 'A'),
       (1830004, 1831, 1832, pg_temp.dia(5, 6), 1831, 'EX', 'V', 'A'),
       (1830005, 1831, 1831, pg_temp.dia(5, 6), 1831, 'EX', 'V', 'A'),
       (1830006, 1831, 1831, pg_temp.dia(5, 6), 1831, 'EX', 'V', 'A'),
       (1830007, 1831, 1831, pg_temp.dia(5, 6), 1832, 'EX', 'V', 'A'),
       (1830008, 1831, NULL, pg_temp.dia(5, 6), 1831, 'EX', 'V', 'A')
ON CONFLICT DO NOTHING;

-- Chamber 1831 matured the carcasses for 36 hours; chamber 1832 was opened after 12.
INSERT INTO quira_mat.camara (id_camara, descricao)
VALUES (1831, 'CÂMARA DE MATURAÇÃO 1'), (1832, 'CÂMARA DE MATURAÇÃO 2')
ON CONFLICT DO NOTHING;
INSERT INTO quira_pec.historico_abertura_camara
       (id_historico_abertura_camara, id_camara, data_fechamento, data_abertura, maturacao)
VALUES (1831, 1831, pg_temp.dia(5, 8), pg_temp.dia(4, 20), 1),
       (1832, 1832, pg_temp.dia(5, 8), pg_temp.dia(5, 20), 1),
       (1833, 1831, pg_temp.dia(4, 22), pg_temp.dia(3, 10), 1)
ON CONFLICT DO NOTHING;
INSERT INTO quira_pec.item_historico_abertura_camara
       (id_item_historico_abertura_camara, id_historico_abertura_camara, id_registro_abate, valor_ph)
VALUES (1830001, 1831, 1830001, 5.6),
       (1830003, 1831, 1830003, 5.7),
       (1830013, 1833, 1830003, 6.2),
       (1830004, 1831, 1830004, 5.6),
       (1830005, 1831, 1830005, 5.6),
       (1830006, 1832, 1830006, 5.6),
       (1830007, 1831, 1830007, 5.6),
       (1830008, 1831, 1830008, 5.6)
ON CONFLICT DO NOTHING;
INSERT INTO quira_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, id_motivo_anomalia, data)
VALUES (1830001, 1830001, 1833, pg_temp.dia(5, 7)),
       (1830005, 1830005, 1832, pg_temp.dia(5, 7))
ON CONFLICT DO NOTHING;

INSERT INTO quira_ven.produto
       (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material,
        tipo_classificacao, peso_bruto, peso_liquido, tara_embalagem, dias_validade, sexo,
        movimentacao_producao, forma_movimentacao, permite_tendal, horas_liberacao_venda)
VALUES (18301, '18301', 'FILÉ MIGNON BOVINO EXPORTAÇÃO', 1, 18301, 'CXA', 20, 20, 0.8, 45, 'M',
        'M', 'E', 0, 0)
ON CONFLICT DO NOTHING;
INSERT INTO quira_ven.item_pedido
       (sequencial_item_pedido, sequencial_pedido, sequencial_produto, codigo_produto, quantidade,
        quantidade_original, quantidade_faturar, quantidade_expedido, expedido, tipo_unidade_medida,
        id_destino_abate)
VALUES (918301, 70002, 18301, 18301, 10, 10, 10, 0, 0, 'U', 183)
ON CONFLICT DO NOTHING;

INSERT INTO quira_pcp.lote_entrada
       (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso,
        quantidade, tipo_movimento, especie_movimento, tara_total, tara_embalagem, producao,
        codigo_almoxarifado, id_endereco_almoxarifado, liberado, expedido, numero_lote,
        usuario_criacao, origem_etiqueta)
SELECT '00183010' || lpad(n::text, 2, '0'), 18301, pg_temp.dia(3, 9), pg_temp.dia(3, 9),
       pg_temp.dia(3, 9) + interval '45 days', 20 + n * 0.1, 1, 1, 'PRD', 0.8, 0.8, 1, 1, 10, 1,
       0, 'L' || to_char(pg_temp.dia(3, 9), 'YYMMDD'), 'PRODUCAO', 'P'
  FROM generate_series(1, 8) AS n
 WHERE NOT EXISTS (SELECT 1 FROM quira_pcp.lote_entrada le
                    WHERE le.numero_caixa = '00183010' || lpad(n::text, 2, '0'));
-- The quarters the boxes were cut from (all but 0018301002), side A.
INSERT INTO quira_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, id_lote_entrada)
SELECT 1830000 + n, 1830000 + n, 1, 1, le.id_lote_entrada
  FROM generate_series(1, 8) AS n
  JOIN quira_pcp.lote_entrada le ON le.numero_caixa = '00183010' || lpad(n::text, 2, '0')
 WHERE n <> 2
ON CONFLICT DO NOTHING;
