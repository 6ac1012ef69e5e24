/*
 * Normalises vehicle plates in C++ and in SQL, and finds a truck's open weighing by plate.
 * NormalizaPlaca and sqlPlacaNormalizada apply the same rule on both sides, so plate comparisons
 * match. PlacaCompleta guards the lookup. BuscaPesagemAberta splices the SQL form into its query
 * over P.PLACA and binds the C++ form as :PLACA.
 */
#include "pesagem_placa.h"

#include <QRegularExpression>

#include "database/connection.h"

namespace desk {

QString NormalizaPlaca(const QString& placa) {
    // Example: "qra-1a 23" becomes "QRA-1A 23", then "QRA-1A23", then "QRA1A23".
    QString normalizada = placa.toUpper();
    normalizada.remove(u' ');
    normalizada.remove(u'-');
    return normalizada;
}

QString sqlPlacaNormalizada(const QString& coluna) {
    // The column text is spliced into the SQL rather than bound, so it must come from code and
    // never from typed input. The blanks are removed, then the hyphens, then the text is
    // upper-cased, which gives the same result as NormalizaPlaca.
    return QStringLiteral("UPPER(REPLACE(REPLACE(%1, ' ', ''), '-', ''))").arg(coluna);
}

bool PlacaCompleta(const QString& placa) {
    static const QRegularExpression inteira(QStringLiteral("^[A-Z]{3}[0-9][A-Z0-9][0-9]{2}$"));
    return inteira.match(NormalizaPlaca(placa)).hasMatch();
}

db::Value BuscaPesagemAberta(db::Connection& conn, const QString& placa,
                             const db::Value& sequencialRomaneio) {
    // A plate that is not whole returns null without touching the database.
    if (!PlacaCompleta(placa)) return {};
    const std::string sql =
        QStringLiteral(
            "SELECT /*PRG #7842*/ P.ID_PESAGEM\n"
            "  FROM QUIRA_PEC.PESAGEM P\n"
            " WHERE COALESCE(P.PESO_BRUTO, 0) = 0\n"
            "   AND COALESCE(P.CANCELADO, 0) = 0\n"
            "   AND P.DATA_CRIACAO BETWEEN statement_timestamp()::timestamp - interval '3 days'\n"
            "                          AND statement_timestamp()::timestamp\n"
            "   AND %1 = :PLACA\n"
            "   AND COALESCE(P.TARA, 0) > 0\n"
            "   AND (NOT EXISTS (SELECT 1 FROM QUIRA_VEN.ROMANEIO R\n"
            "                     WHERE R.ID_PESAGEM = P.ID_PESAGEM)\n"
            "        OR EXISTS (SELECT 1 FROM QUIRA_VEN.ROMANEIO R\n"
            "                    WHERE R.ID_PESAGEM = P.ID_PESAGEM\n"
            "                      AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO))\n"
            " ORDER BY P.DATA_CRIACAO, P.ID_PESAGEM DESC\n"
            " LIMIT 1")
            .arg(sqlPlacaNormalizada(QStringLiteral("P.PLACA")))
            .toStdString();
    // Both sides are normalised, so a typed "QRA 1A23" matches a stored "qra-1a23".
    return conn.scalar(
        sql, {{"PLACA", NormalizaPlaca(placa)}, {"SEQUENCIAL_ROMANEIO", sequencialRomaneio}});
}

}  // namespace desk
