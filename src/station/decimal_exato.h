#pragma once

#include <QString>
#include <compare>
#include <optional>

#include "database/value.h"

namespace estacao {

// A decimal number kept digit by digit as the database wrote it, so that limits such as
// a pH of 5.8 or a maturation of 48 hours compare exactly (never through binary floating
// point) and are shown with the digits they have.
class DecimalExato {
public:
    DecimalExato() = default;  // zero
    explicit DecimalExato(long long valor);

    // "-123.4500", "5.8", "48", ".5" (a '.' as separator, no exponent); nullopt for any
    // other text.
    static std::optional<DecimalExato> leTexto(QStringView texto);
    // A value of the database: numeric, integer or text as above; a double by its
    // shortest exact text. nullopt for null, empty text or text that is not a number.
    static std::optional<DecimalExato> de(const db::Value& valor);

    // The number the way the station writes numbers in messages (the general format of
    // the host's Brazilian locale): no trailing zeros, decimal comma, no grouping:
    // 5.90 → "5,9", 48.0 → "48", -0.25 → "-0,25".
    QString textoGeral() const;

    std::strong_ordering operator<=>(const DecimalExato& outro) const;
    bool operator==(const DecimalExato& outro) const = default;

private:
    bool negativo_ = false;
    QString inteiro_;  // digits without leading zeros ("" for zero)
    QString fracao_;   // digits without trailing zeros
};

}  // namespace estacao
