-- A stock box read by its label on the scale side (company 1): box 0000522001, a
-- TRASEIRO BOVINO RESFRIADO of 61.8 kg already in stock, for manifest 5220. Typed into the
-- carcass field with traceability labels in use, it is labelled again by its material's
-- weighed-box layout (22), shipped, and its label printed after the commit.

CREATE OR REPLACE FUNCTION pg_temp.dia(n integer, h integer DEFAULT 8) RETURNS timestamp
    LANGUAGE sql STABLE
AS $$
    SELECT date_trunc('day', statement_timestamp()::timestamp)
           - n * interval '1 day' + h * interval '1 hour'
$$;

INSERT INTO quira_pcp.lote_entrada
       (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso,
        quantidade, tipo_movimento, especie_movimento, tara_total, tara_embalagem, producao,
        codigo_almoxarifado, id_endereco_almoxarifado, liberado, expedido, numero_lote,
        usuario_criacao, origem_etiqueta)
SELECT '0000522001', 220, pg_temp.dia(1, 9), pg_temp.dia(1, 9),
       pg_temp.dia(2, 0) + interval '10 days', 61.8, 1, 1, 'PRD', 1.2, 0, 1, 1, 10, 1, 0,
       'L' || to_char(pg_temp.dia(1, 9), 'YYMMDD'), 'PRODUCAO', 'P'
 WHERE NOT EXISTS (SELECT 1 FROM quira_pcp.lote_entrada WHERE numero_caixa = '0000522001');
