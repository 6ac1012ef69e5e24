/*
 * Translates Oracle TO_CHAR format models into PostgreSQL to_char models. foraDeAspas copies the
 * model and leaves double-quoted text untouched. Outside the quotes, it hands each position to a
 * callback that writes the replacement and says how many characters it consumed. The number
 * callback maps D and G to to_char's fixed separators and flags that they must be swapped
 * afterwards. The date callback rewrites RR-style years.
 */
#include "devices/impressao/formato_oracle.h"

namespace impressao {

namespace {

// Applies `troca` to every character outside double-quoted literal text.
template <typename Troca>
QString foraDeAspas(const QString& modelo, Troca troca) {
    QString resultado;
    bool literal = false;
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        const QChar c = modelo[i];
        // Quotes are copied and toggle the literal state. An unclosed quote makes the rest of the
        // model literal.
        if (c == QLatin1Char('"')) {
            literal = !literal;
            resultado += c;
        } else if (literal) {
            resultado += c;
        } else {
            // The callback returns how many characters it consumed. Subtracting 1 offsets the
            // loop's own increment, so a return of 4 moves i past all four characters.
            i += troca(modelo, i, resultado) - 1;
        }
    }
    return resultado;
}

}  // namespace

QString FormatoNumeroPostgres(const QString& formatoOracle, bool& trocaSeparadores) {
    trocaSeparadores = false;
    return foraDeAspas(formatoOracle, [&](const QString& m, qsizetype i, QString& saida) {
        // The comparison is case-insensitive. For example, 9G999D99 becomes 9,999.99 with
        // trocaSeparadores set.
        const QChar c = m[i].toUpper();
        if (c == QLatin1Char('D')) {
            trocaSeparadores = true;
            saida += QLatin1Char('.');
        } else if (c == QLatin1Char('G')) {
            trocaSeparadores = true;
            saida += QLatin1Char(',');
        } else {
            saida += m[i];
        }
        return qsizetype(1);
    });
}

QString FormatoDataPostgres(const QString& formatoOracle) {
    return foraDeAspas(formatoOracle, [](const QString& m, qsizetype i, QString& saida) {
        // The four-letter form is checked first. For example, DD/MM/rrrr becomes DD/MM/YYYY, and
        // RRR becomes YYR.
        if (m.mid(i, 4).compare(QLatin1String("RRRR"), Qt::CaseInsensitive) == 0) {
            saida += QLatin1String("YYYY");
            return qsizetype(4);
        }
        if (m.mid(i, 2).compare(QLatin1String("RR"), Qt::CaseInsensitive) == 0) {
            saida += QLatin1String("YY");
            return qsizetype(2);
        }
        saida += m[i];
        return qsizetype(1);
    });
}

}  // namespace impressao
