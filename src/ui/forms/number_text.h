#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace forms {

// Numbers on screen follow the Brazilian convention whatever the workstation's locale:
// '.' groups thousands and ',' separates the decimals ("1.234,50").
inline constexpr QChar kDecimalSeparator = u',';
inline constexpr QChar kThousandsSeparator = u'.';

// Fixed notation with `decimals` digits after the separator, optionally grouped in
// thousands. A value that rounds to zero never shows a minus sign.
QString formatNumber(double value, int decimals, bool groupThousands);

struct ParsedNumber {
    double value = 0;
    QString plain;  // the same number without grouping or blanks ("-1234,5")
};

// Reads a number written the Brazilian way: an optional '-', digits (grouped by '.' in
// threes, or not grouped at all), an optional ',' and decimals. Blanks around it are
// allowed; an empty text, "-" and "," read as 0 (half-typed numbers). Anything else —
// letters, a '.' that is not a thousands group ("12.5", "1,234.56"), a second
// separator, more than maxDecimals decimals when maxDecimals >= 0 — is not a number
// and gives nothing, never a guess.
std::optional<ParsedNumber> parseNumber(QStringView text, int maxDecimals = -1);

}  // namespace forms
