/*
 * Routines for the shared IN-list table: one clears a key's rows, the other inserts one value
 * under a key and picks the target column from the value's kind.
 */
#include "in_list.h"

#include "database/connection.h"
#include "database/errors.h"

namespace rotinas {

void LimpaClausulaIn(db::Connection& conn, int chave) {
    conn.exec("delete /*PRG #7842*/ from quira.clausula_in where chave = :chave",
              {{"chave", chave}});
}

void InsereClausulaIn(db::Connection& conn, int chave, const db::Value& valor) {
    const char* sql = nullptr;
    // The kind alone picks the column, so a number held as a Text value lands in CARACTER, not
    // NUMERO.
    switch (valor.kind()) {
        case db::Value::Kind::Integer:
        case db::Value::Kind::Float:
        case db::Value::Kind::Numeric:
            sql =
                "insert /*PRG #7842*/ into quira.clausula_in ( chave , numero ) "
                "values ( :chave , :dados )";
            break;
        case db::Value::Kind::Date:
        case db::Value::Kind::DateTime:
            sql =
                "insert /*PRG #7842*/ into quira.clausula_in ( chave , data ) "
                "values ( :chave , :dados )";
            break;
        case db::Value::Kind::Text:
            sql =
                "insert /*PRG #7842*/ into quira.clausula_in ( chave , caracter ) "
                "values ( :chave , :dados )";
            break;
        // The throw leaves sql unset, so the exec below only runs with one of the three
        // statements.
        default:
            throw db::StatementError("Tipo de dado inválido!");
    }
    // The value goes with its own type: exact for numbers, no locale for dates.
    conn.exec(sql, {{"chave", chave}, {"dados", valor}});
}

}  // namespace rotinas
