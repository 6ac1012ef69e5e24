/*
 * Reads what matching a box to an order item needs, plus three look-ups used during matching.
 * carregaDadosCasamentoItem runs one statement that returns two kinds of row. 'I' rows are the
 * order's loading items for the box's product, or items whose product lists the box's product as
 * PRODUTO_SUBSTITUIDO, with their registered totals. 'C' rows tell how the box's product relates
 * to the components of the current composition item. The loop splits the rows into itens and
 * componentes by TIPO. Each other function runs one query: an item product's substitutes, the
 * capote between an item and a box, and an item's component by piece type.
 */
#include "station/dados_casamento_item.h"

#include "database/connection.h"

namespace estacao {

namespace {

// Q_LocalizaSimilares with the rows of Q_Localiza and Q_Verifica ('I' rows, quantities
// in thousandths) and the box's relation to the current composition item's components
// ('C' rows: 1 substitute of a component, 2 the component itself, 3 a parent of the
// box's product in any warehouse).
constexpr char kSqlCasamentoItem[] = R"SQL(
WITH ALMOX AS (
    SELECT A.CODIGO_ALMOXARIFADO FROM QUIRA_MAT.ALMOXARIFADO A
     WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA::numeric),
ITEM_COMPOSICAO AS (
    SELECT IT.SEQUENCIAL_PRODUTO FROM QUIRA_VEN.ITEM_PEDIDO IT
     WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO::numeric),
COMPONENTE AS (
    SELECT DISTINCT C.SEQUENCIAL_PRODUTO_FILHO
      FROM ITEM_COMPOSICAO I
      JOIN QUIRA_VEN.COMPOSICAO C ON C.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
     WHERE C.CODIGO_ALMOXARIFADO IN (SELECT CODIGO_ALMOXARIFADO FROM ALMOX))
SELECT /*PRG #7843*/ X.* FROM (
SELECT 'I' AS TIPO, 0 AS ORDEM, IT.SEQUENCIAL_ITEM_PEDIDO, PR.CODIGO_PRODUTO,
       CASE WHEN IT.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO::numeric THEN 1 ELSE 0 END AS PRODUTO_DA_CAIXA,
       CASE WHEN COALESCE(PR.ROMANEIO_COMPOSICAO, 0) = 1 THEN 1 ELSE 0 END AS COMPOSICAO,
       CASE WHEN EXISTS (SELECT 1 FROM QUIRA_VEN.COMPOSICAO C
                          WHERE C.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
                            AND C.CODIGO_ALMOXARIFADO IN (SELECT CODIGO_ALMOXARIFADO FROM ALMOX))
            THEN 1 ELSE 0 END AS TEM_COMPONENTES,
       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN 1 ELSE 0 END AS UNIDADES,
       CASE WHEN PR.PERMITE_PESO_PADRAO = 1 THEN 1 ELSE 0 END AS PERMITE_PESO_PADRAO,
       CASE WHEN PR.APURACAO_QUANTIDADE_EXPEDIDA = 1 THEN 1 ELSE 0 END AS APURA_QUANTIDADE,
       ROUND(COALESCE(IT.QUANTIDADE, 0) * 1000)::bigint AS QUANTIDADE_M,
       ROUND(COALESCE(IT.QUANTIDADE_FATURAR, IT.QUANTIDADE, 0) * 1000)::bigint AS QUANTIDADE_FATURAR_M,
       ROUND(COALESCE(PR.PESO_BRUTO, 0) * 1000)::bigint AS PESO_BRUTO_M,
       LT.REGISTROS,
       ROUND(LT.QUANTIDADE * 1000)::bigint AS QUANTIDADE_REGISTRADA_M,
       ROUND(LT.PESO * 1000)::bigint AS PESO_REGISTRADO_M,
       COALESCE(IT.EXPEDIDO, 0) AS EXPEDIDO
  FROM QUIRA_VEN.ITEM_PEDIDO IT
  JOIN QUIRA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
 CROSS JOIN LATERAL (SELECT COUNT(*) AS REGISTROS,
                            COALESCE(SUM(IPL.QUANTIDADE), 0) AS QUANTIDADE,
                            COALESCE(SUM(IPL.PESO), 0) AS PESO
                       FROM QUIRA_VEN.ITEM_PEDIDO_LOTE IPL
                      WHERE IPL.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) LT
 WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO::numeric
   AND IT.MODO_EMBARQUE = 'L'
   AND COALESCE(IT.QUANTIDADE_ORIGINAL, 0) - COALESCE(IT.QUANTIDADE_CORTE, 0) > 0
   AND (IT.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO::numeric
        OR EXISTS (SELECT 1 FROM QUIRA_VEN.GRUPO_PRODUTO GP
                    WHERE GP.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
                      AND GP.PRODUTO_SUBSTITUIDO = :SEQUENCIAL_PRODUTO::numeric))
UNION ALL
SELECT 'C', 1, NULL, PF.CODIGO_PRODUTO, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
  FROM COMPONENTE CO
  JOIN QUIRA_VEN.PRODUTO PF ON PF.SEQUENCIAL_PRODUTO = CO.SEQUENCIAL_PRODUTO_FILHO
 WHERE EXISTS (SELECT 1 FROM QUIRA_VEN.GRUPO_PRODUTO GP
                WHERE GP.SEQUENCIAL_PRODUTO = CO.SEQUENCIAL_PRODUTO_FILHO
                  AND GP.PRODUTO_SUBSTITUIDO = :SEQUENCIAL_PRODUTO::numeric)
UNION ALL
SELECT 'C', 2, NULL, PF.CODIGO_PRODUTO, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
  FROM COMPONENTE CO
  JOIN QUIRA_VEN.PRODUTO PF ON PF.SEQUENCIAL_PRODUTO = CO.SEQUENCIAL_PRODUTO_FILHO
 WHERE CO.SEQUENCIAL_PRODUTO_FILHO = :SEQUENCIAL_PRODUTO::numeric
UNION ALL
SELECT DISTINCT 'C'::text, 3, NULL::numeric, PP.CODIGO_PRODUTO, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
  FROM ITEM_COMPOSICAO I
  JOIN QUIRA_VEN.COMPOSICAO C ON C.SEQUENCIAL_PRODUTO_FILHO = :SEQUENCIAL_PRODUTO::numeric
  JOIN QUIRA_VEN.PRODUTO PP ON PP.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO) X
 ORDER BY X.TIPO DESC, X.ORDEM, X.EXPEDIDO, X.SEQUENCIAL_ITEM_PEDIDO, X.CODIGO_PRODUTO
)SQL";

// Lists the products that GRUPO_PRODUTO names as PRODUTO_SUBSTITUIDO for the item's product,
// sorted by description and then by code. carregaSubstitutosDoItem reads the two columns by
// position, so they must stay in the order code, then description, whatever their aliases.
constexpr char kSqlSubstitutos[] = R"SQL(
SELECT /*PRG #7843*/ PS.CODIGO_PRODUTO AS "Produto", PS.DESCRICAO AS "Descricao"
  FROM QUIRA_VEN.ITEM_PEDIDO IT
  JOIN QUIRA_VEN.GRUPO_PRODUTO GP ON GP.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
  JOIN QUIRA_VEN.PRODUTO PS ON PS.SEQUENCIAL_PRODUTO = GP.PRODUTO_SUBSTITUIDO
 WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO::numeric
 ORDER BY PS.DESCRICAO, PS.CODIGO_PRODUTO
)SQL";

// Walks two levels of composition. It goes from the item's product to a component C, then from C
// to C's own component C2, each in a warehouse of the order's company. A row qualifies when C2's
// product is the product of any lot with this box number, in any company. Among several qualifying
// C, the lowest code wins. An order with REENTREGA = 1, or an item not in loading mode 'L', gives
// no row.
constexpr char kSqlCapoteDaCaixa[] = R"SQL(
SELECT /*PRG #7843*/ PF.CODIGO_PRODUTO
  FROM QUIRA_VEN.ITEM_PEDIDO IT
  JOIN QUIRA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO
  JOIN QUIRA_VEN.COMPOSICAO C ON C.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
  JOIN QUIRA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO
                               AND A.CODIGO_EMPRESA = PE.CODIGO_EMPRESA
  JOIN QUIRA_VEN.COMPOSICAO C2 ON C2.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO
  JOIN QUIRA_MAT.ALMOXARIFADO A2 ON A2.CODIGO_ALMOXARIFADO = C2.CODIGO_ALMOXARIFADO
                                AND A2.CODIGO_EMPRESA = PE.CODIGO_EMPRESA
  JOIN QUIRA_VEN.PRODUTO PF ON PF.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO
 WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO::numeric
   AND IT.MODO_EMBARQUE = 'L'
   AND COALESCE(PE.REENTREGA, 0) <> 1
   AND C2.SEQUENCIAL_PRODUTO_FILHO IN (SELECT L.SEQUENCIAL_PRODUTO FROM QUIRA_PCP.LOTE_ENTRADA L
                                        WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA)
 ORDER BY PF.CODIGO_PRODUTO
 LIMIT 1
)SQL";

// Looks up a component of the product, in a warehouse of the company, by piece type. A component's
// type 4 is folded into 1 before comparing. So asking for 1 finds components of type 1 or 4, and
// asking for 4 finds none. The lowest code wins.
constexpr char kSqlObterProdutoPedido[] = R"SQL(
SELECT /*PRG #7843*/ PF.CODIGO_PRODUTO
  FROM QUIRA_VEN.PRODUTO P
  JOIN QUIRA_VEN.COMPOSICAO C ON C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
  JOIN QUIRA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO
  JOIN QUIRA_VEN.PRODUTO PF ON PF.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO
 WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO
   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA::numeric
   AND CASE WHEN PF.TIPO_PECA IN (1, 4) THEN 1 ELSE PF.TIPO_PECA END = :TIPO_PECA::numeric
 ORDER BY PF.CODIGO_PRODUTO
 LIMIT 1
)SQL";

// True only for the value 1. The statement's CASE columns produce 0 or 1, so null also reads as
// false.
bool flag(const db::Result& r, int linha, std::string_view coluna) {
    return r.value(linha, coluna).toInt() == 1;
}

}  // namespace

// One round trip; the four keys feed both kinds of row. With a null sequencialItemComposicao,
// ITEM_COMPOSICAO is empty. That empties COMPONENTE and all three 'C' branches, since even the
// parent branch joins ITEM_COMPOSICAO, so only items come back. When an item is given, parents are
// found in any warehouse.
DadosCasamentoItem carregaDadosCasamentoItem(db::Connection& conexao,
                                             const ChavesCasamentoItem& chaves) {
    const db::Result r = conexao.exec(kSqlCasamentoItem,
                                      {{"SEQUENCIAL_PEDIDO", chaves.sequencialPedido},
                                       {"SEQUENCIAL_ITEM_PEDIDO", chaves.sequencialItemComposicao},
                                       {"SEQUENCIAL_PRODUTO", chaves.sequencialProduto},
                                       {"CODIGO_EMPRESA", chaves.codigoEmpresa}});
    DadosCasamentoItem dados;
    // The statement sorts TIPO in descending order, so every 'I' row comes before the 'C' rows.
    // Items are ordered by EXPEDIDO and then by item sequence. Components are ordered by relation
    // (1 substitute, 2 the component itself, 3 parent) and then by code. Both vectors keep that
    // order.
    for (int i = 0; i < r.rowCount(); ++i) {
        // Codes are trimmed of padding for both kinds of row before they are stored.
        const QString codigo = r.value(i, "CODIGO_PRODUTO").toString().trimmed();
        if (r.value(i, "TIPO").toString() == u"C") {
            // 'C' rows carry only ORDEM and the product code; their other columns are zeros or
            // null. ORDEM (1, 2 or 3) is cast straight to RelacaoComponente, so the enum's values
            // must stay equal to those numbers.
            dados.componentes.push_back(
                {static_cast<RelacaoComponente>(r.value(i, "ORDEM").toInt()), codigo});
            continue;
        }
        ItemCasamento item;
        // Item rows are restricted in SQL to loading mode 'L' and to a positive
        // QUANTIDADE_ORIGINAL minus QUANTIDADE_CORTE. For example, 10 ordered with 10 cut leaves
        // the item out entirely.
        item.sequencialItemPedido = r.value(i, "SEQUENCIAL_ITEM_PEDIDO");
        item.codigoProduto = codigo;
        item.produtoDaCaixa = flag(r, i, "PRODUTO_DA_CAIXA");
        item.composicao = flag(r, i, "COMPOSICAO");
        item.temComponentes = flag(r, i, "TEM_COMPONENTES");
        item.unidades = flag(r, i, "UNIDADES");
        item.permitePesoPadrao = flag(r, i, "PERMITE_PESO_PADRAO");
        item.apuraQuantidade = flag(r, i, "APURA_QUANTIDADE");
        // Quantities and weights arrive as integers in thousandths, rounded in SQL. A quantity of
        // 12.3456 becomes 12346 and a weight of 0.5 becomes 500. QUANTIDADE_FATURAR_M falls back
        // to QUANTIDADE when it is null, and both fall back to 0.
        item.quantidade = r.value(i, "QUANTIDADE_M").toInt();
        item.quantidadeFaturar = r.value(i, "QUANTIDADE_FATURAR_M").toInt();
        item.pesoBruto = r.value(i, "PESO_BRUTO_M").toInt();
        // REGISTROS and the two registered totals cover every ITEM_PEDIDO_LOTE row of the item. An
        // item with no rows reads 0, 0 and 0 through the COUNT and the COALESCEs.
        item.registros = r.value(i, "REGISTROS").toInt();
        item.quantidadeRegistrada = r.value(i, "QUANTIDADE_REGISTRADA_M").toInt();
        item.pesoRegistrado = r.value(i, "PESO_REGISTRADO_M").toInt();
        item.expedido = static_cast<int>(r.value(i, "EXPEDIDO").toInt());
        dados.itens.push_back(item);
    }
    return dados;
}

std::vector<ProdutoSubstituto> carregaSubstitutosDoItem(db::Connection& conexao,
                                                        const db::Value& sequencialItemPedido) {
    // Each row is one substitute product of the item. An item with no group rows gives an empty
    // vector.
    const db::Result r =
        conexao.exec(kSqlSubstitutos, {{"SEQUENCIAL_ITEM_PEDIDO", sequencialItemPedido}});
    std::vector<ProdutoSubstituto> produtos;
    for (int i = 0; i < r.rowCount(); ++i)
        produtos.push_back({r.value(i, 0).toString().trimmed(), r.value(i, 1).toString()});
    return produtos;
}

QString carregaCapoteDaCaixa(db::Connection& conexao, const db::Value& sequencialItemPedido,
                             const QString& numeroCaixa) {
    // The capote's product code is read as a single value and trimmed of padding.
    return conexao
        .scalar(kSqlCapoteDaCaixa,
                {{"SEQUENCIAL_ITEM_PEDIDO", sequencialItemPedido}, {"NUMERO_CAIXA", numeroCaixa}})
        .toString()
        .trimmed();
}

QString carregaComponentePorTipoPeca(db::Connection& conexao, const QString& codigoProdutoItem,
                                     int tipoPeca, const db::Value& codigoEmpresa) {
    // The item's product is named by code. The piece type is compared against the component's type
    // after the 1/4 folding done in the statement.
    return conexao
        .scalar(kSqlObterProdutoPedido, {{"CODIGO_PRODUTO", codigoProdutoItem},
                                         {"TIPO_PECA", tipoPeca},
                                         {"CODIGO_EMPRESA", codigoEmpresa}})
        .toString()
        .trimmed();
}

}  // namespace estacao
