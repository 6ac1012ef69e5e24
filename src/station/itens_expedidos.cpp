/*
 * Holds the statement that lists an order item's registered boxes, and the conversion of what is
 * left of an item into its other unit.
 */
#include "station/itens_expedidos.h"

#include "station/linhas_sql.h"

namespace estacao {

QStringList sqlItemPedidoLote() {
    return sql::linhas(R"SQL(
SELECT /*PRG #7847*/ X.*,
       CASE WHEN X.QUANTIDADE_UNIDADE = 0 THEN 0
            ELSE X.PESO_TOTAL / X.QUANTIDADE_UNIDADE END AS MEDIA_PESO_UNIDADE
  FROM (SELECT I.ID_ITEM_PEDIDO_LOTE, I.ID_LOTE, I.PESO, I.NUMERO_CAIXA, I.DATA_PRODUCAO,
               I.ID_ITEM_RECEPCAO_PRODUTO, I.QUANTIDADE, P.CODIGO_PRODUTO,
               COALESCE(SUM(I.PESO) OVER (), 0) AS PESO_TOTAL,
               COALESCE(SUM(I.QUANTIDADE) OVER (), 0) AS QUANTIDADE_UNIDADE
          FROM QUIRA_VEN.ITEM_PEDIDO_LOTE I
          JOIN QUIRA_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO
          LEFT JOIN QUIRA_VEN.PRODUTO P
                 ON P.SEQUENCIAL_PRODUTO = COALESCE(I.SEQUENCIAL_PRODUTO, IT.SEQUENCIAL_PRODUTO)
         WHERE I.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO) X
 ORDER BY X.ID_ITEM_PEDIDO_LOTE DESC
)SQL");
}

RestanteItem restanteItem(bool unidades, double restante, double mediaPeso) {
    // A unit item's remaining weight is units times the average, for example 4 units at 2.5 give 4
    // and 10; with no average yet the weight is 0.
    if (unidades) return {restante, mediaPeso * restante};
    // For a weight item, 10 kg at a 2.5 average gives 4 boxes and 10 kg; a zero average skips the
    // division and shows the weight as the count.
    return {mediaPeso != 0 ? restante / mediaPeso : restante, restante};
}

}  // namespace estacao
