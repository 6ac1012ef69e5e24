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

// The directory for temporary files, ending with a separator so that a file name can
// be appended directly.
QString DiretorioTemporario();

}  // namespace rotinas
