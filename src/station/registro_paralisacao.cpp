/*
 * Supports the stoppage dialog for an order. It loads what the dialog shows (the session user, the
 * server's time, the order and its manifest) and looks up a motive's description. It records the
 * stoppage with a single INSERT…SELECT that writes only when the join finds the order and the
 * motive. Refusals come back as message texts, not exceptions.
 */
#include "station/registro_paralisacao.h"

#include "database/connection.h"

namespace estacao {

namespace {

// The user and the time come from the database server. An order with no row yields an empty
// result.
constexpr char kParalisacao[] = R"SQL(
SELECT /*PRG #5127*/ SESSION_USER AS USUARIO, STATEMENT_TIMESTAMP()::TIMESTAMP AS DATA,
       PE.SEQUENCIAL_PEDIDO AS PEDIDO, PE.SEQUENCIAL_ROMANEIO AS ROMANEIO
  FROM QUIRA_VEN.PEDIDO PE
 WHERE PE.SEQUENCIAL_PEDIDO = :PEDIDO
)SQL";

// The motive parameter is cast to numeric inside the SQL itself.
constexpr char kDescricaoMotivo[] =
    "SELECT /*PRG #5127*/ DESCRICAO_MOTIVO FROM QUIRA_PCP.MOTIVO_PARALISACAO"
    " WHERE ID_MOTIVO_PARALISACAO = :MOTIVO::numeric";

// Q_InsereDados: written only when the motive exists; the count of rows tells.
constexpr char kInsereDados[] = R"SQL(
INSERT /*PRG #5127*/ INTO QUIRA_PCP.PARALISACAO
       (ID_PARALISACAO, ID_MOTIVO_PARALISACAO, SEQUENCIAL_ROMANEIO, DATA_INICIAL, USUARIO)
SELECT NEXTVAL('QUIRA_PCP.SQ_PARALISACAO'), M.ID_MOTIVO_PARALISACAO, PE.SEQUENCIAL_ROMANEIO,
       STATEMENT_TIMESTAMP()::TIMESTAMP, SESSION_USER
  FROM QUIRA_VEN.PEDIDO PE
  JOIN QUIRA_PCP.MOTIVO_PARALISACAO M ON M.ID_MOTIVO_PARALISACAO = :MOTIVO::numeric
 WHERE PE.SEQUENCIAL_PEDIDO = :PEDIDO
)SQL";

}  // namespace

std::optional<DadosParalisacao> CarregaParalisacao(db::Connection& conn,
                                                   const db::Value& sequencialPedido) {
    const db::Result r = conn.exec(kParalisacao, {{"PEDIDO", sequencialPedido}});
    if (r.isEmpty()) return std::nullopt;
    return DadosParalisacao{r.first("USUARIO").toString(), r.first("DATA").toDateTime(),
                            r.first("PEDIDO"), r.first("ROMANEIO")};
}

QString DescricaoMotivoParalisacao(db::Connection& conn, const db::Value& motivo) {
    // An empty motive gives an empty description without querying.
    if (motivo.isNullOrEmpty()) return {};
    return conn.scalar(kDescricaoMotivo, {{"MOTIVO", motivo}}).toString();
}

std::optional<QString> GravaParalisacao(db::Connection& conn, const db::Value& sequencialPedido,
                                        const db::Value& motivo) {
    // A null, empty or zero motive is refused before any statement runs.
    if (motivo.isNullOrEmpty() || motivo.toDouble() == 0)
        return QString::fromUtf8(kMotivoParalisacaoNaoInformado);
    // No inserted row means the join found nothing, which happens for an unknown motive and also
    // for an order with no row. Both return the not-registered message.
    if (conn.exec(kInsereDados, {{"PEDIDO", sequencialPedido}, {"MOTIVO", motivo}})
            .affectedRows() == 0)
        return QString::fromUtf8(kMotivoParalisacaoNaoCadastrado);
    return std::nullopt;
}

}  // namespace estacao
