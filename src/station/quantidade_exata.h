#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "database/value.h"

namespace estacao {

// A weight or quantity as an exact number of thousandths (of a kilogram or of a unit).
// Weights and quantities cross the database boundary as numeric text and are compared
// as these integers, never as binary fractions.
using Milesimos = std::int64_t;

inline constexpr Milesimos kMil = 1000;

// The thousandths of a database value: numeric and text are read digit by digit
// (rounded half away from zero past the third decimal), integers exactly, floats
// rounded; null and anything that is not a number give `seNulo`.
Milesimos milesimosDe(const db::Value& valor, Milesimos seNulo = 0);
// The thousandths of a value that may be missing: nothing for null or empty.
std::optional<Milesimos> milesimosOuNada(const db::Value& valor);
// Thousandths of a double (a weight the station holds as a double, a scale reading).
Milesimos milesimosDe(double valor);
// The value bound to a numeric parameter ("12.345").
db::Value numerico(Milesimos valor);
// Kilograms (or units) as a double, only for showing a number.
inline double emUnidades(Milesimos valor) { return static_cast<double>(valor) / kMil; }

// a × b / c rounded half away from zero, without overflow for the station's magnitudes
// (the product is taken in 128 bits).
Milesimos multiplicaDivide(Milesimos a, std::int64_t b, std::int64_t c);
// a × b / c rounded down (toward minus infinity) and up.
Milesimos multiplicaDivideAbaixo(Milesimos a, std::int64_t b, std::int64_t c);
Milesimos multiplicaDivideAcima(Milesimos a, std::int64_t b, std::int64_t c);

}  // namespace estacao
