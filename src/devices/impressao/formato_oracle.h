#pragma once

#include <QString>

namespace impressao {

// A number format model as the layouts store it (Oracle's TO_CHAR, written for the
// plant's separators: D the decimal comma, G the thousands period) turned into
// PostgreSQL's to_char, whose own separators '.' and ',' are the same on every server
// whatever its locale. `trocaSeparadores` tells whether the result's '.' and ','
// must then be swapped (the model used D or G).
QString FormatoNumeroPostgres(const QString& formatoOracle, bool& trocaSeparadores);

// A date format model of Oracle's TO_CHAR turned into PostgreSQL's to_char (the
// elements differ only in the two-digit rounding years RR and RRRR).
QString FormatoDataPostgres(const QString& formatoOracle);

}  // namespace impressao
