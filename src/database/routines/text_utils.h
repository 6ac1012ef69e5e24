#pragma once

#include <QString>
#include <QStringView>

namespace db {
class Query;
}

namespace rotinas {

// Replaces every occurrence of `procurado`, left to right and case-sensitive; the
// inserted text is never searched again. An empty `procurado` changes nothing.
QString SubstituiTexto(const QString& texto, const QString& procurado, const QString& substituto);

// SubstituiTexto on every line of the query's SQL, in place.
void SubstituiTextoSQL(db::Query& query, const QString& procurado, const QString& substituto);

// Reads pairs of hex digits as bytes (length / 2 of them) and those bytes as UTF-16LE
// characters (bytes / 2 of them). At the first pair that is not hex the conversion
// stops; the bytes not converted stay zero, so the text keeps its length with NUL
// characters at the end.
QString HexParaTexto(QStringView hex);

// The user's own directory for temporary files, ending with a separator so that a file
// name can be appended directly: `expedicao-<uid>` under the system's temporary
// directory (TMPDIR), private to the user (0700), as a workstation gives each user a
// temporary directory of their own. A directory of that name that is not the user's own
// private one (a link, or made by someone else) is never used: the files go to a fresh
// private directory instead, so no one else can read a label or plant a link where one
// is written.
QString DiretorioTemporario();

}  // namespace rotinas
