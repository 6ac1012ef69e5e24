/*
 * Lists the scales parametrised for a company's workstation and builds the warning for a
 * workstation without them. qryBalanca runs one query and copies each row, in the query's order,
 * into a BalancaDaEstacao.
 */
#include "devices/balancas_estacao.h"

#include "database/connection.h"

namespace devices {

namespace {
// The connection of an item: its port, or ip:port for a network scale.
constexpr const char* kChaveConexao =
    "COALESCE(upper(pb.porta), pb.ip || ':' || pb.ip_porta::text)";
}  // namespace

QList<BalancaDaEstacao> qryBalanca(db::Connection& conn, int codigoEmpresa,
                                   const QString& estacao) {
    // The workstation's rows only, so the rank of the key among them is the index of
    // the connection among its distinct connections.
    const QString sql =
        QStringLiteral(
            "SELECT /*PRG #7843*/ pb.descricao_balanca, b.id_balanca, "
            "pb.id_parametro_balanca_item, pb.porta,\n"
            "       pb.id_parametro_balanca, dense_rank() OVER (ORDER BY %1) - 1 AS indice, "
            "pb.padrao\n"
            "  FROM quira_pcp.parametro_balanca p\n"
            "  JOIN quira_pcp.parametro_balanca_item pb ON pb.id_parametro_balanca = "
            "p.id_parametro_balanca\n"
            "  LEFT JOIN quira_pcp.balanca b ON b.id_balanca = pb.id_balanca\n"
            " WHERE p.codigo_empresa = :codigo_empresa AND p.estacao = :nome_estacao\n"
            " ORDER BY COALESCE(pb.padrao, 1) DESC, pb.id_parametro_balanca_item")
            .arg(QLatin1String(kChaveConexao));
    // dense_rank orders by the key text, not by the output order: items on COM3, COM1, COM3 get
    // indices 1, 0, 1. upper makes "com1" and "COM1" one connection; a null port falls back to
    // ip:port.
    const db::Result r = conn.exec(sql.toStdString(),
                                   {{"codigo_empresa", codigoEmpresa}, {"nome_estacao", estacao}});
    QList<BalancaDaEstacao> lista;
    for (int i = 0; i < r.rowCount(); ++i) {
        BalancaDaEstacao b;
        b.DESCRICAO_BALANCA = r.value(i, "descricao_balanca").toString();
        b.ID_BALANCA = r.value(i, "id_balanca").toDouble();
        b.ID_PARAMETRO_BALANCA_ITEM = r.value(i, "id_parametro_balanca_item").toDouble();
        b.PORTA = r.value(i, "porta").toString();
        b.ID_PARAMETRO_BALANCA = r.value(i, "id_parametro_balanca").toDouble();
        b.INDICE = static_cast<int>(r.value(i, "indice").toInt());
        // A null padrao reads as 1, matching the COALESCE of the ORDER BY.
        b.PADRAO = static_cast<int>(r.value(i, "padrao").toInt(1));
        lista << b;
    }
    return lista;
}

QString mensagemEstacaoNaoParametrizada(const QString& estacao) {
    // The station name goes in place of %1.
    return QStringLiteral(
               "ATENÇÃO! Estação de Trabalho %1 não parametrizada. Verifique nos Parâmetros de "
               "Produção.")
        .arg(estacao);
}

}  // namespace devices
