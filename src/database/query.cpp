/*
 * Runs a Query on a connection and rewrites the sorting tail of its SQL lines.
 */
#include "query.h"

namespace db {

const Result& Query::open(Connection& conn) {
    // Cleared before exec, so if exec throws, the query reports closed while result_ still holds
    // the earlier rows.
    open_ = false;
    result_ = conn.exec(sql().toStdString(), params_);
    open_ = true;
    return result_;
}

void replaceOrderBy(QStringList& lines, const QString& column) {
    static const QString kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");
    int marker = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(kOrderMarker)) marker = i;
    if (marker > 0) {
        lines.erase(lines.begin() + marker, lines.end());
    } else {
        lines.append(QStringLiteral("/* Clausula WHERE */"));
    }
    QString quoted = column;
    // Inner quotes are doubled, so column a"b becomes "a""b".
    quoted.replace('"', QStringLiteral("\"\""));
    lines.append(kOrderMarker);
    lines.append(QStringLiteral("ORDER BY \"") + quoted + '"');
}

}  // namespace db
