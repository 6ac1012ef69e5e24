#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "database/value.h"

namespace db {
class Connection;
}

namespace rotinas {

// Who and where the connection is: user, company, server clock and the host's
// hand-over of connection parameters. Database errors propagate unless said otherwise.

// The database user of the connection: the person who logged in, also after a SET ROLE.
QString UsuarioBanco(db::Connection& conn);
// The numeric id of that user (the role's oid).
std::int64_t CodigoUsuarioBanco(db::Connection& conn);
// The connection's current company as the host's package keeps it (null if unset).
db::Value EmpresaAtual(db::Connection& conn);
// "<Todas>" for a code of zero or less; otherwise the company's corporate name in
// upper case, empty when the company does not exist.
QString NomeEmpresa(db::Connection& conn, double codigoEmpresa);
// The current company's logo as stored (image file bytes). Empty when there is no
// company row, no logo or any error: a missing logo never stops a screen.
QByteArray LogotipoEmpresa(db::Connection& conn);
// The server's local date and time of this statement.
QDateTime DataHoraServidor(db::Connection& conn);

// Consumes the host's hand-over rows ("*BDE*" names in quira.quira_session): returns
// them as "name=value" lines ordered by n_value, the marker removed from the names,
// and deletes them, so a second call finds nothing.
QStringList LeParametrosSessao(db::Connection& conn);

// Printing and previewing are allowed on every form.
bool PermissaoImpressao(const QString& nomeFormulario);

// Stamps the last use of an export layout.
void RegistraUtilizacaoLayout(db::Connection& conn, double idLayoutExp);

}  // namespace rotinas
