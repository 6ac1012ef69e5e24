#include "ui/forms/number_text.h"

#include <QList>
#include <cmath>

namespace forms {

QString formatNumber(double value, int decimals, bool groupThousands) {
    if (decimals < 0) decimals = 0;
    QString fixed = QString::number(value, 'f', decimals);  // C locale: "-1234.50"
    bool negative = fixed.startsWith(u'-');
    if (negative) fixed.remove(0, 1);
    const qsizetype point = fixed.indexOf(u'.');
    QString integer = point < 0 ? fixed : fixed.left(point);
    const QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    // A value that rounds to zero loses its minus sign: -0.001 with two decimals gives "-0.00",
    // then "0,00".
    if (negative) {
        bool allZero = true;
        for (QChar c : fixed)
            if (c != u'0' && c != u'.') allZero = false;
        negative = !allZero;
    }
    // Dots go in from the right every three digits: "1234567" becomes "1234.567", then
    // "1.234.567".
    if (groupThousands)
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, kThousandsSeparator);
    QString out;
    if (negative) out += u'-';
    out += integer;
    if (!fraction.isEmpty()) out += kDecimalSeparator + fraction;
    return out;
}

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits only, or groups of three after a first group of one to three digits.
bool readIntegerPart(QStringView part, QString& digits) {
    if (!part.contains(kThousandsSeparator)) {
        for (QChar c : part)
            if (!isAsciiDigit(c)) return false;
        digits = part.toString();
        return true;
    }
    const auto groups = part.split(kThousandsSeparator);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups[i];
        // "12.345" passes, but "1.23", ".123" and "1234.567" are refused.
        const bool sizeOk = i == 0 ? (g.size() >= 1 && g.size() <= 3) : g.size() == 3;
        if (!sizeOk) return false;
        for (QChar c : g)
            if (!isAsciiDigit(c)) return false;
        digits += g;
    }
    return true;
}

}  // namespace

std::optional<ParsedNumber> parseNumber(QStringView text, int maxDecimals) {
    QStringView t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-')) {
        negative = true;
        t = t.mid(1);
    }
    const qsizetype sep = t.indexOf(kDecimalSeparator);
    const QStringView integerPart = sep < 0 ? t : t.left(sep);
    const QStringView fraction = sep < 0 ? QStringView() : t.mid(sep + 1);
    QString digits;
    if (!readIntegerPart(integerPart, digits)) return std::nullopt;
    for (QChar c : fraction)
        if (!isAsciiDigit(c)) return std::nullopt;
    // With maxDecimals 0 any separator is refused, even "5,"; with -1 there is no limit.
    if (sep >= 0 && maxDecimals >= 0 && (maxDecimals == 0 || fraction.size() > maxDecimals))
        return std::nullopt;

    ParsedNumber out;
    out.plain = (negative ? QStringLiteral("-") : QString()) + digits;
    if (sep >= 0) out.plain += kDecimalSeparator + fraction.toString();
    // The padding zeros let empty parts parse: "" and "," become "0.0", and "12," becomes "012.0".
    const QString cText = u'0' + digits + u'.' + fraction.toString() + u'0';
    bool ok = false;
    const double magnitude = cText.toDouble(&ok);  // QString::toDouble ignores the locale
    if (!ok || !std::isfinite(magnitude)) return std::nullopt;
    // "-0" and "-0,00" give +0, never -0.
    out.value = negative && magnitude != 0 ? -magnitude : magnitude;
    return out;
}

}  // namespace forms
