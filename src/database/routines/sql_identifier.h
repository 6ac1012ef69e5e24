#pragma once

#include <QString>
#include <QStringView>

namespace rotinas {

// True for a plain SQL name: a letter or '_' followed by letters, digits, '_' or '$',
// optionally qualified by a schema with one dot ("quira.config_quira"). Names that
// pass need no quoting and cannot carry anything but a name into a statement.
bool NomeSqlValido(QStringView name);

// Returns the trimmed name when it is valid; otherwise throws db::StatementError with
// a text that names the refused value, before anything is sent to the server.
QString ExigeNomeSql(const QString& name);

}  // namespace rotinas
