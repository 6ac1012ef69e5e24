#pragma once

#include <QStringList>

namespace db {
class Result;
}

namespace integracoes {

class JsonWriter;

// Writes the columns of one row of a query as members of the JSON object open in
// `json`, in the columns' order and named after them in lower case. Values by the column's type:
// text as a string (null:
// ""), numbers as numbers (null: 0), timestamps as "yyyy-MM-dd HH:mm:ss" and dates as
// "yyyy-MM-dd" (null: null), booleans as true/false, bytes as an array of byte values.
// Columns named in `omitidas` are left out. A column of any other type throws
// std::runtime_error "Cannot find type for field \"name\"".
void EscreveCamposLinha(JsonWriter& json, const db::Result& linhas, int linha,
                        const QStringList& omitidas = {});

}  // namespace integracoes
