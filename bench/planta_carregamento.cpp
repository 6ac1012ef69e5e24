/*
 * Builds the loading benchmarks' plant as one SQL script that bench::preparaBanco runs after the
 * schema. Small fixed rows set up the company, warehouse, line, operator and label layouts, and
 * generate_series makes the large tables in bulk. Orders, items and boxes follow from their ids by
 * integer arithmetic, so each benchmark can work out from an id which product and lot a box
 * carries without reading it back.
 */
#include "planta_carregamento.h"

namespace bench {

// Label layout 1 is 24 characters: box number at 1 (10 digits), factory at 11 (2), net weight at
// 13 (6) and production date at 19 (6); layout 2 is the box number alone. For box 1234 the product
// is (1234 / 10) % 100 + 1 = 24 and the lot is 'L24'. Dates come from the server's statement day
// truncated to midnight: production 3 days before it, validity 42 days after it. The setval at the
// end makes the next sequence value 1,000,001, so rows added later follow the generated boxes.
const char* const kPlantaCarregamento = R"SQL(
INSERT INTO quira_fis.empresa (codigo_empresa, razao_social, cnpj)
VALUES (1, 'FRIGORIFICO BENCH LTDA', '12345678000195');
INSERT INTO quira_ven.parametros (codigo_empresa, codigo_almoxarifado_expedicao,
                                  peso_minimo_expedicao, peso_maximo_expedicao,
                                  peso_limite_expedicao, ativa_controle_log_etiqueta)
VALUES (1, 1, 10, 20, 30, 1);
INSERT INTO quira_pcp.parametros (codigo_empresa) VALUES (1);
INSERT INTO quira_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa) VALUES (1, 'CAMARA', 1);
INSERT INTO quira_ven.linha (sequencial_linha, descricao) VALUES (1, 'BOVINOS');
INSERT INTO quira_rh.funcionario (codigo_funcionario, nome, username, codbar_manual_expedicao,
                                  permite_expedicao_manual, encerrar_item_expedicao)
VALUES (1, 'OPERADOR', upper(current_user), 1, 1, 1);
INSERT INTO quira_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)
VALUES (1, 24, 'PLANTA'), (2, 10, 'CAIXA');
INSERT INTO quira_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras, coluna_relacionada,
                                                    posicao, qtd_digitos)
VALUES (1, 'NUMERO_CAIXA', 1, 10), (1, 'CODIGO_FABRICA', 11, 2), (1, 'PESO_LIQUIDO', 13, 6),
       (1, 'NUMERO_DECIMAIS', 0, 0), (1, 'DATA_PRODUCAO', 19, 6),
       (2, 'NUMERO_CAIXA', 1, 10);
INSERT INTO quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha,
                               codigo_material, peso_bruto, peso_liquido, dias_validade)
SELECT g, (10000 + g)::text, 'PRODUTO ' || g, 1, g, 20, 20, 45 FROM generate_series(1, 100) g;
INSERT INTO quira_fin.cliente (codigo_cliente, nome_fantasia, cgc)
SELECT g, 'CLIENTE ' || g, lpad(g::text, 14, '0') FROM generate_series(1, 1000) g;
INSERT INTO quira_ven.romaneio (sequencial_romaneio, codigo_empresa, situacao, expedido)
SELECT g, 1, 'A', 1 FROM generate_series(1, 10000) g;
INSERT INTO quira_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, sequencial_romaneio,
                              codigo_cliente, situacao, ordem_carregamento)
SELECT g, 20000 + g, 1, (g - 1) / 10 + 1, g % 1000 + 1, 'A', g % 10
  FROM generate_series(1, 100000) g;
INSERT INTO quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, quantidade_original,
                                   tipo_unidade_medida)
SELECT g, g, g % 100 + 1, 10000 + g % 100 + 1, 100000, 100000, 'U'
  FROM generate_series(1, 100000) g;
INSERT INTO quira_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto,
                                    data_producao, data_impressa, data_validade, peso, quantidade,
                                    codigo_almoxarifado, expedido, numero_lote, tara_total)
SELECT g, lpad(g::text, 10, '0'), (g / 10) % 100 + 1,
       date_trunc('day', statement_timestamp()::timestamp) - interval '3 days',
       date_trunc('day', statement_timestamp()::timestamp) - interval '3 days',
       date_trunc('day', statement_timestamp()::timestamp) + interval '42 days',
       20, 1, 1, 0, 'L' || (g / 10) % 100 + 1, 0.8
  FROM generate_series(1, 1000000) g;
SELECT setval('quira_pcp.sq_lote_entrada', 1000000);
)SQL";

}  // namespace bench
