#pragma once

#include <QString>

#include "database/value.h"

namespace db {
class Connection;
}

namespace desk {

// A plate as the plant compares plates: upper case, without blanks and hyphens.
QString NormalizaPlaca(const QString& placa);
// The same normalisation in SQL, over a column or expression given by the code.
QString sqlPlacaNormalizada(const QString& coluna);

// True for a whole plate once normalised: three letters, a digit, a letter or digit and
// two digits ("QRA1A23", "QRA1234"). A plate still being typed, or one holding the edit
// mask's placeholders, is not.
bool PlacaCompleta(const QString& placa);

// The truck's open weighing for a manifest: not cancelled, tare taken and no gross
// weight yet, created within the last three days, of exactly this plate (whole plates
// compared normalised), and not pointed at by another manifest. The weighing created
// first wins (for equal times the highest id). Null when there is none, and for a
// plate that is not whole.
db::Value BuscaPesagemAberta(db::Connection& conn, const QString& placa,
                             const db::Value& sequencialRomaneio);

}  // namespace desk
