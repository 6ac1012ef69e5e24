/*
 * Exact thousandths to and from database values and doubles, plus scaled multiply-divide. Numeric
 * and text values are parsed digit by digit so decimals never pass through binary fractions, and
 * numerico turns thousandths back into decimal text for binding. The three multiply-divide forms
 * keep the product in 128 bits and differ only in how they round the quotient.
 */
#include "station/quantidade_exata.h"

#include <cmath>

namespace estacao {

namespace {

// Digits of a decimal text ("-12.3456", "7", "1e3" is not accepted) as thousandths.
bool leTexto(QStringView texto, Milesimos& saida) {
    // Accepts an optional sign, digits and at most one '.' or ',' as separator; a fourth decimal
    // of 5 or more adds one thousandth and later decimals are ignored: "-12.3456" gives 12345 + 1
    // = 12346, then -12346.
    texto = texto.trimmed();
    if (texto.isEmpty()) return false;
    bool negativo = false;
    qsizetype i = 0;
    if (texto[0] == u'-' || texto[0] == u'+') {
        negativo = texto[0] == u'-';
        ++i;
    }
    Milesimos inteiro = 0;
    Milesimos fracao = 0;
    int casas = 0;
    bool arredondaAcima = false;
    bool ponto = false;
    bool algum = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'.' || c == u',') {
            if (ponto) return false;
            ponto = true;
            continue;
        }
        if (!c.isDigit()) return false;
        algum = true;
        const int d = c.digitValue();
        if (!ponto) {
            inteiro = inteiro * 10 + d;
        } else if (casas < 3) {
            fracao = fracao * 10 + d;
            ++casas;
        } else if (casas == 3) {
            arredondaAcima = d >= 5;
            ++casas;
        }
    }
    // A sign or separator with no digit is refused.
    if (!algum) return false;
    // Scales short fractions up to three places: "2.5" has one decimal, so 5 becomes 500 and the
    // result 2500.
    for (int c = std::min(casas, 3); c < 3; ++c) fracao *= 10;
    Milesimos v = inteiro * kMil + fracao + (arredondaAcima ? 1 : 0);
    saida = negativo ? -v : v;
    return true;
}

}  // namespace

Milesimos milesimosDe(double valor) { return static_cast<Milesimos>(std::llround(valor * kMil)); }

Milesimos milesimosDe(const db::Value& valor, Milesimos seNulo) {
    // Integers are exact and booleans give 1000 or 0; unreadable text and any other kind, null
    // included, give seNulo.
    switch (valor.kind()) {
        case db::Value::Kind::Integer:
            return valor.toInt() * kMil;
        case db::Value::Kind::Float:
            return milesimosDe(valor.toDouble());
        case db::Value::Kind::Boolean:
            return valor.toBool() ? kMil : 0;
        case db::Value::Kind::Numeric:
        case db::Value::Kind::Text: {
            Milesimos r = 0;
            return leTexto(valor.toString(), r) ? r : seNulo;
        }
        default:
            return seNulo;
    }
}

std::optional<Milesimos> milesimosOuNada(const db::Value& valor) {
    if (valor.isNullOrEmpty()) return std::nullopt;
    // Other values go through milesimosDe with 0 as fallback, so unreadable text gives 0 rather
    // than nothing.
    return milesimosDe(valor);
}

db::Value numerico(Milesimos valor) {
    // The sign is kept apart so both parts are non-negative: -1005 gives "1", ".", "005", then
    // "-1.005".
    const Milesimos absoluto = valor < 0 ? -valor : valor;
    QString texto = QString::number(absoluto / kMil) + u'.' +
                    QStringLiteral("%1").arg(absoluto % kMil, 3, 10, QLatin1Char('0'));
    if (valor < 0) texto.prepend(u'-');
    return db::Value(db::Numeric{texto});
}

Milesimos multiplicaDivide(Milesimos a, std::int64_t b, std::int64_t c) {
    const __int128 p = static_cast<__int128>(a) * b;
    const __int128 q = p / c;
    const __int128 r = p % c;
    const __int128 dobro = (r < 0 ? -r : r) * 2;
    const __int128 divisor = c < 0 ? -c : c;
    // The truncated quotient moves one away from zero when twice the remainder reaches the
    // divisor: 7/2 gives 3, then 4; -7/2 gives -3, then -4.
    if (dobro >= divisor) return static_cast<Milesimos>(q + (((p < 0) != (c < 0)) ? -1 : 1));
    return static_cast<Milesimos>(q);
}

Milesimos multiplicaDivideAbaixo(Milesimos a, std::int64_t b, std::int64_t c) {
    const __int128 p = static_cast<__int128>(a) * b;
    __int128 q = p / c;
    // Division truncates toward zero, so only an inexact negative quotient steps down: -7/2 gives
    // -4, while 7/2 stays 3.
    if ((p % c != 0) && ((p < 0) != (c < 0))) --q;
    return static_cast<Milesimos>(q);
}

Milesimos multiplicaDivideAcima(Milesimos a, std::int64_t b, std::int64_t c) {
    const __int128 p = static_cast<__int128>(a) * b;
    __int128 q = p / c;
    // Only an inexact positive quotient steps up: 7/2 gives 4, while -7/2 stays -3.
    if ((p % c != 0) && ((p < 0) == (c < 0))) ++q;
    return static_cast<Milesimos>(q);
}

}  // namespace estacao
