/*
 * Checks that a text is a plain SQL name, optionally schema-qualified, before code splices it into
 * a statement.
 */
#include "sql_identifier.h"

#include "database/errors.h"

namespace rotinas {
namespace {

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool plainName(QStringView part) {
    if (part.isEmpty()) return false;
    if (!isAsciiLetter(part.front()) && part.front() != u'_') return false;
    for (QChar c : part)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != u'_' && c != u'$') return false;
    return true;
}

}  // namespace

bool NomeSqlValido(QStringView name) {
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0) return plainName(name);
    // Only the first dot splits the name: in "a.b.c" the right part "b.c" still holds a dot and
    // fails.
    return plainName(name.left(dot)) && plainName(name.mid(dot + 1));
}

QString ExigeNomeSql(const QString& name) {
    const QString trimmed = name.trimmed();
    // The check runs on the trimmed text, but the message quotes the name as given.
    if (!NomeSqlValido(trimmed))
        throw db::StatementError("Nome de objeto do banco de dados inválido: \"" +
                                 name.toStdString() + "\".");
    return trimmed;
}

}  // namespace rotinas
