#pragma once

#include <QString>
#include <QStringList>

namespace estacao::sql {

// A statement's text as the lines a db::Query keeps, without the blank lines around it.
inline QStringList linhas(const char* texto) {
    QStringList r = QString::fromUtf8(texto).split(u'\n');
    while (!r.isEmpty() && r.first().trimmed().isEmpty()) r.removeFirst();
    while (!r.isEmpty() && r.last().trimmed().isEmpty()) r.removeLast();
    return r;
}

}  // namespace estacao::sql
