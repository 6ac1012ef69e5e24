/*
 * Holds the SQL and thin wrappers the batch readings use: the boxes on a hook rack, the count of a
 * pallet's hanging-line boxes, and the writing of a box's shipped weight. Every id arrives as
 * text.
 */
#include "station/caixas_lote.h"

#include "database/connection.h"

namespace estacao {

namespace {

// Q_EtiquetasGancheira.
constexpr char kCaixasGancheira[] = R"SQL(
SELECT /*PRG #7843*/ LE.ID_LOTE_ENTRADA, LE.NUMERO_CAIXA, LE.PESO
  FROM QUIRA_PCP.LOTE_ENTRADA LE
 WHERE LE.ID_GANCHEIRA = (CASE WHEN :ID_GANCHEIRA ~ '^[0-9]+$' THEN :ID_GANCHEIRA::numeric END)
   AND COALESCE(LE.EXPEDIDO, 0) = :EXPEDIDO
 ORDER BY LE.ID_LOTE_ENTRADA
)SQL";

// Q_ValidaPalletTendal, over the pallet's boxes as the pallet reading lists them.
constexpr char kValidaPalletTendal[] = R"SQL(
SELECT /*PRG #7843*/ COUNT(*) AS QTDE
  FROM QUIRA_PCP.PALLET P
  JOIN QUIRA_PCP.LOTE_ENTRADA LE
    ON COALESCE(LE.ID_PALLET, LE.ID_PALLET_EXPEDICAO) = P.ID_PALLET
   AND COALESCE(LE.ORIGEM, '') <> 'E'
  JOIN QUIRA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
  JOIN QUIRA_VEN.LINHA L ON L.SEQUENCIAL_LINHA = PR.SEQUENCIAL_LINHA
 WHERE P.ID_PALLET = (CASE WHEN :ID_PALLET ~ '^[0-9]+$' THEN :ID_PALLET::numeric END)
   AND L.ORIGEM = 'T'
   AND NOT EXISTS (SELECT 1 FROM QUIRA_PCP.QUARTEIO Q
                    WHERE Q.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA
                      AND COALESCE(Q.ORIGEM, '') NOT IN ('H', 'P', 'Q'))
)SQL";

// Both the shipped weight and the loss base receive the same value.
constexpr char kPesoExpedido[] = R"SQL(
UPDATE /*PRG #7843*/ QUIRA_PCP.LOTE_ENTRADA
   SET PESO_EXPEDIDO = :PESO_EXPEDIDO, PESO_BASE_QUEBRA = :PESO_EXPEDIDO
 WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA
)SQL";

}  // namespace

std::vector<CaixaGancheira> CarregaCaixasGancheira(db::Connection& conn, const QString& idGancheira,
                                                   bool expedidas) {
    // In the query, a null EXPEDIDO counts as 0, so boxes never marked count as not shipped.
    const db::Result r = conn.exec(
        kCaixasGancheira, {{"ID_GANCHEIRA", idGancheira}, {"EXPEDIDO", expedidas ? 1 : 0}});
    std::vector<CaixaGancheira> caixas;
    for (int i = 0; i < r.rowCount(); ++i)
        caixas.push_back({r.value(i, "ID_LOTE_ENTRADA"), r.value(i, "NUMERO_CAIXA").toString(),
                          milesimosDe(r.value(i, "PESO"))});
    return caixas;
}

int ContaCaixasPalletTendal(db::Connection& conn, const QString& idPallet) {
    // A non-numeric pallet id yields a count of 0.
    return static_cast<int>(conn.scalar(kValidaPalletTendal, {{"ID_PALLET", idPallet}}).toInt());
}

void setarPesoExpedidoLoteEntrada(db::Connection& conn, const db::Value& idLoteEntrada,
                                  Milesimos pesoExpedido) {
    conn.exec(kPesoExpedido,
              {{"PESO_EXPEDIDO", numerico(pesoExpedido)}, {"ID_LOTE_ENTRADA", idLoteEntrada}});
}

}  // namespace estacao
