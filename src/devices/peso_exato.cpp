/*
 * Converts scale text and database doubles into an exact count of billionths of a kilogram, and
 * turns that count back into fixed-decimal text. le gathers every digit, before or after the
 * separator, into one integer. It then scales that integer by the decimals it read plus the
 * implied ones. formata rounds the count to the requested decimals before splitting it into
 * integer and fraction digits.
 */
#include "devices/peso_exato.h"

#include <cmath>
#include <limits>

namespace devices {

std::optional<PesoExato> PesoExato::le(QStringView texto, int casasDecimais) {
    const QStringView t = texto.trimmed();
    if (t.isEmpty() || casasDecimais < 0 || casasDecimais > 9) return std::nullopt;
    std::int64_t inteiro = 0;
    int digitos = 0;
    int casasLidas = 0;
    bool separador = false;
    for (QChar c : t) {
        if (c == u'.' || c == u',') {
            if (separador) return std::nullopt;
            separador = true;
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        // The bound leaves room for the next digit, so a very long digit string gives no value
        // instead of wrapping.
        if (inteiro > (std::numeric_limits<std::int64_t>::max() / 10) - 10) return std::nullopt;
        inteiro = inteiro * 10 + (c.unicode() - u'0');
        ++digitos;
        if (separador) ++casasLidas;
    }
    if (digitos == 0) return std::nullopt;
    // value = inteiro / 10^(casasLidas + casasDecimais), kept in billionths
    int casas = casasLidas + casasDecimais;
    // Example: "12,345" with casasDecimais 8 reads 12345 with 3 decimals, 11 in all; two divisions
    // leave 123 at 9 places, i.e. 123 billionths.
    while (casas > 9) {
        inteiro /= 10;  // digits below a billionth of a kilogram do not exist on a scale
        --casas;
    }
    std::int64_t fator = 1;
    for (int i = casas; i < 9; ++i) fator *= 10;
    // Scaling up to nine places can still exceed the range for a large whole number; that gives no
    // value.
    if (inteiro > std::numeric_limits<std::int64_t>::max() / fator) return std::nullopt;
    return deBilionesimos(inteiro * fator);
}

PesoExato PesoExato::deDouble(double valor) {
    return deBilionesimos(static_cast<std::int64_t>(std::llround(valor * kEscala)));
}

QString PesoExato::formata(int casas, int inteiros) const {
    std::int64_t passo = 1;
    for (int i = casas; i < 9; ++i) passo *= 10;
    const bool negativo = b_ < 0;
    std::int64_t a = negativo ? -b_ : b_;
    // Rounds the magnitude half up: with casas 3, passo is 1,000,000, so 1,234,500,000 becomes
    // 1235 and prints "1.235".
    a = (a + passo / 2) / passo;
    std::int64_t divisor = 1;
    for (int i = 0; i < casas; ++i) divisor *= 10;
    QString r = QString::number(a / divisor).rightJustified(inteiros, u'0');
    if (casas > 0) r += u'.' + QString::number(a % divisor).rightJustified(casas, u'0');
    // A value that rounds to zero prints without a minus sign.
    return (negativo && a != 0 ? QStringLiteral("-") : QString()) + r;
}

}  // namespace devices
