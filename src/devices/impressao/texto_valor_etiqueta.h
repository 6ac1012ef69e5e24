#pragma once

#include <QString>

#include "database/value.h"

namespace impressao {

// A column value as it is written on a label, the same on every machine whatever its
// locale:
// - null: empty;
// - integers: plain digits; numeric: the digits the statement returned (so its own
//   rounding or to_char decides the scale) with the plant's decimal comma; floating
//   point: the shortest text that reads back to the same number, decimal comma;
// - date: dd/mm/yyyy; date and time: dd/mm/yyyy, followed by " hh:mm:ss" unless the
//   time is midnight;
// - boolean: 1 or 0; text and bytes (UTF-8): as they are.
QString TextoValorEtiqueta(const db::Value& valor);

// A layout number in messages: a plain decimal number ("12", "12.5").
QString NumeroLayout(double numero);

}  // namespace impressao
