#pragma once

#include "database/value.h"

namespace db {
class Connection;
}

namespace rotinas {

// The IN-list table quira.clausula_in: callers fill it under a small fixed key, join
// it in their own statements and clear the key before filling it again.

// Removes every row of the key.
void LimpaClausulaIn(db::Connection& conn, int chave);

// Adds one value under the key, in the column of its kind: numbers in NUMERO, dates
// and date-times in DATA, text in CARACTER. Any other kind (boolean, null, bytes)
// throws db::StatementError "Tipo de dado inválido!" and inserts nothing.
void InsereClausulaIn(db::Connection& conn, int chave, const db::Value& valor);

}  // namespace rotinas
