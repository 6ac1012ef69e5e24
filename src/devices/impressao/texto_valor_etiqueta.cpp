/*
 * Turns database values into the text printed on labels, with fixed formats that do not depend on
 * the machine's locale, and formats layout numbers for messages.
 */
#include "devices/impressao/texto_valor_etiqueta.h"

namespace impressao {

namespace {

// Replaces every '.', so a returned "12.50" becomes "12,50"; a text with no point passes through
// unchanged.
QString comVirgulaDecimal(QString numero) {
    numero.replace(QLatin1Char('.'), QLatin1Char(','));
    return numero;
}

}  // namespace

QString TextoValorEtiqueta(const db::Value& valor) {
    using Kind = db::Value::Kind;
    switch (valor.kind()) {
        case Kind::Null:
            return {};
        case Kind::Boolean:
            return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case Kind::Integer:
            return QString::number(valor.toInt());
        case Kind::Float:
        case Kind::Numeric:
            return comVirgulaDecimal(valor.toString());
        case Kind::Date:
            return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case Kind::DateTime: {
            const QDateTime dt = valor.toDateTime();
            // A value at exactly 00:00:00 prints as the date alone, the same as a Date column.
            if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
            return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case Kind::Text:
        case Kind::Bytes:
            return valor.toString();
    }
    // Reached only for a kind outside the cases above, which then prints as empty.
    return {};
}

QString NumeroLayout(double numero) { return db::formatDouble(numero); }

}  // namespace impressao
