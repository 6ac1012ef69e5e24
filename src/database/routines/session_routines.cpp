#include "session_routines.h"

#include <optional>

#include "database/connection.h"
#include "database/transaction.h"

namespace rotinas {

// The person who logged in: session_user, which a SET ROLE to the application's group
// role leaves as it is (current_user would name the group).
QString UsuarioBanco(db::Connection& conn) {
    return conn.scalar(R"(select /*PRG #7842*/ session_user as "USER")").toString();
}

std::int64_t CodigoUsuarioBanco(db::Connection& conn) {
    return conn
        .scalar(R"(select /*PRG #7842*/ oid::bigint as "CODIGO_USER")"
                "\n  from pg_roles where rolname = session_user")
        .toInt();
}

db::Value EmpresaAtual(db::Connection& conn) {
    return conn.scalar("select /*PRG #7842*/ pkg_quira.get_empresa() as empresa");
}

QString NomeEmpresa(db::Connection& conn, double codigoEmpresa) {
    if (codigoEmpresa <= 0) return QStringLiteral("<Todas>");
    return conn
        .scalar(
            "select /*PRG #7842*/ razao_social as nome from quira_fis.empresa"
            "\n where codigo_empresa = :empresa",
            {{"empresa", codigoEmpresa}})
        .toString()
        .toUpper();
}

QByteArray LogotipoEmpresa(db::Connection& conn) {
    // Never fails, and never spoils the caller's open transaction: inside one, the
    // read runs in a savepoint that a failure rolls back to.
    if (conn.transactionFailed()) return {};
    try {
        std::optional<db::Transaction> savepoint;
        if (conn.inTransaction()) savepoint.emplace(conn);
        QByteArray logo = conn.scalar(
                                  "select /*PRG #7842*/ logotipo from quira_fis.empresa"
                                  "\n where codigo_empresa = pkg_quira.get_empresa()")
                              .toBytes();
        if (savepoint) savepoint->commit();
        return logo;
    } catch (const std::exception&) {
        return {};
    }
}

QDateTime DataHoraServidor(db::Connection& conn) {
    return conn.scalar(R"(select /*PRG #7842*/ statement_timestamp()::timestamp as "Data")")
        .toDateTime();
}

QStringList LeParametrosSessao(db::Connection& conn) {
    // In LIKE only '%' and '_' are wildcards, so '*BDE*%' means "starts with *BDE*".
    // Reading and deleting in one statement consumes exactly the rows returned.
    const db::Result rows = conn.exec(
        "with /*PRG #7842*/ lidos as (\n"
        "  delete from quira.quira_session\n"
        "   where name like '*BDE*%'\n"
        "  returning name, n_value, c_value)\n"
        "select name, c_value from lidos order by n_value");
    QStringList lines;
    lines.reserve(rows.rowCount());
    for (int i = 0; i < rows.rowCount(); ++i) {
        QString name = rows.value(i, 0).toString();
        name.remove(QStringLiteral("*BDE*"));
        lines.append(name + u'=' + rows.value(i, 1).toString());
    }
    return lines;
}

bool PermissaoImpressao(const QString&) { return true; }

void RegistraUtilizacaoLayout(db::Connection& conn, double idLayoutExp) {
    conn.exec("select /*PRG #7842*/ pkg_layout_exp.setar_data_utilizacao(:id_layout_exp)",
              {{"id_layout_exp", idLayoutExp}});
}

}  // namespace rotinas
