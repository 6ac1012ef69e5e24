#include "data_module.h"

#include <QRegularExpression>

#include "database/errors.h"

TDataModule_Library::TDataModule_Library(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1.setObjectName(QStringLiteral("Database1"));
    Database1.setParent(this);
    Database1.afterConnect = [this](db::Connection& conn) { Database1AfterConnect(conn); };
    // Installation settings for a connection of the module's own: libpq parameters (the
    // password, if any, from ~/.pgpass or PGPASSWORD, never from here) and the role.
    Database1.setOwnConnectionInfo(qEnvironmentVariable("EXPEDICAO_CONNINFO").toStdString());
    const QString role = qEnvironmentVariable("EXPEDICAO_DB_ROLE");
    if (!role.isEmpty()) applicationRole_ = role;
    DataModuleCreate();
}

void TDataModule_Library::DataModuleCreate() {
    // The grid and editor texts are Qt's own and need no localiser file.
}

void TDataModule_Library::Database1AfterConnect(db::Connection& conn) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(applicationRole_).hasMatch())
        throw db::StatementError("Nome de papel inválido: " + applicationRole_.toStdString());
    // A login that is not a member of the role (a read-only account) keeps its own,
    // narrower rights instead of failing to open the module.
    const bool member = conn.scalar(
                                "SELECT /*PRG #7842*/ pg_has_role(session_user, oid, 'MEMBER')"
                                "\n  FROM pg_roles WHERE rolname = :papel",
                                {{"papel", applicationRole_}})
                            .toBool();
    if (member) conn.exec("SET /*PRG #7842*/ ROLE " + applicationRole_.toStdString());
    conn.exec("SELECT /*PRG #7842*/ quira.set_nls_parameters()");
    bool ok = false;
    double empresa = Database1.param(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    conn.exec("SELECT /*PRG #7842*/ pkg_quira.set_empresa(:empresa)",
              {{"empresa", ok ? empresa : 1.0}});
}

void TDataModule_Library::SetEmpresa(double empresa) {
    Database1.connection().exec("SELECT /*PRG #7842*/ pkg_quira.set_empresa(:empresa)",
                                {{"empresa", empresa}});
}
