/*
 * Builds the text of the physical-stock query and the three values it is opened with:
 * `sqlEstoqueFisico` hands the raw statement to `sql::linhas`, and `parametrosEstoqueFisico` fills
 * :DATA_BASE, :ALMOXARIFADO and :PRODUTO. When `parametrosEstoqueFisico` gives nothing, there is
 * no product to run the query for.
 */
#include "station/estoque_fisico.h"

#include "database/connection.h"
#include "database/routines/session_routines.h"
#include "station/linhas_sql.h"

namespace estacao {

QStringList sqlEstoqueFisico() {
    // A box counts when labelled by :DATA_BASE and not moved out by then. The filter uses the full
    // timestamp, while the shown DATA_BASE is cut to the day. With a base of 14:30, a box labelled
    // at 15:00 that day is left out, though the row shows the day itself. The LEFT JOINs keep
    // boxes without an address under 'NENHUM' and 'NENHUMA'.
    return sql::linhas(R"SQL(
SELECT /*PRG #7843*/ A.CODIGO_ALMOXARIFADO || ' - ' || A.DESCRICAO AS NOME_ALMOXARIFADO,
       P.CODIGO_PRODUTO || ' - ' || SUBSTRING(P.DESCRICAO FROM 1 FOR 150) AS DESCRICAO_PRODUTO,
       DATE_TRUNC('day', CAST(:DATA_BASE AS TIMESTAMP)) AS DATA_BASE,
       COALESCE(C.DESCRICAO, 'NENHUMA') AS CAMARA,
       COALESCE(E.DESCRICAO, 'NENHUM') AS ENDERECO,
       V.DATA_PRODUCAO, V.CODIGO_SIF,
       COUNT(*) AS QTDE_CX, SUM(V.PESO) AS QTDE_KG
  FROM QUIRA.V_POSICAO_ETIQUETA V
  JOIN QUIRA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = V.CODIGO_ALMOXARIFADO
  JOIN QUIRA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = V.SEQUENCIAL_PRODUTO
  LEFT JOIN QUIRA_MAT.ENDERECO_ALMOXARIFADO E
         ON E.ID_ENDERECO_ALMOXARIFADO = V.ID_ENDERECO_ALMOXARIFADO
  LEFT JOIN QUIRA_MAT.CAMARA C ON C.ID_CAMARA = E.ID_CAMARA
 WHERE V.CANCELADO = 0 AND V.EXPEDIDO = 0
   AND (V.DATA_MOVIMENTACAO_SAIDA > CAST(:DATA_BASE AS TIMESTAMP)
        OR V.DATA_MOVIMENTACAO_SAIDA IS NULL)
   AND V.DATA_ETIQUETA <= CAST(:DATA_BASE AS TIMESTAMP)
   AND V.CODIGO_ALMOXARIFADO = :ALMOXARIFADO
   AND V.SEQUENCIAL_PRODUTO = :PRODUTO
 GROUP BY A.CODIGO_ALMOXARIFADO, A.DESCRICAO, P.CODIGO_PRODUTO, P.DESCRICAO, C.DESCRICAO,
          E.DESCRICAO, V.DATA_PRODUCAO, V.CODIGO_SIF
 ORDER BY C.DESCRICAO, E.DESCRICAO, V.DATA_PRODUCAO
)SQL");
}

std::optional<ParametrosEstoqueFisico> parametrosEstoqueFisico(
    db::Connection& conn, const QString& codigoProduto, const db::Value& almoxarifadoPadrao) {
    const QString codigo = codigoProduto.trimmed();
    // The code is trimmed first, so " 0 " counts as no product, just like an empty code.
    if (codigo.isEmpty() || codigo == u"0") return std::nullopt;
    ParametrosEstoqueFisico p;
    // The base time is the database server's clock, not the station's.
    p.dData_Base = rotinas::DataHoraServidor(conn);
    p.nAlmoxarifado = almoxarifadoPadrao;
    p.nProduto = conn.scalar(
        "SELECT /*PRG #7843*/ SEQUENCIAL_PRODUTO FROM QUIRA_VEN.PRODUTO"
        " WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO",
        {{"CODIGO_PRODUTO", codigo}});
    return p;
}

}  // namespace estacao
