#pragma once

#include <QString>

#include "database/value.h"

namespace db {
class Connection;
}

namespace rotinas {

// One-value lookups. Table, column and sequence names are code constants; they are
// checked (see sql_identifier.h) and a refused name throws db::StatementError before
// anything runs. Values always travel as bound parameters.

// The given column of the configuration row (quira.config_quira); null when the
// table has no row.
db::Value BuscaConfiguracao(db::Connection& conn, const QString& coluna);

// First value of `coluna` in `tabela` where `colunaChave` equals `chave` (compared as
// the key's text, read by the server as the key column's type); null when no row.
// `filtro`, when not empty, is added as "AND (filtro)": it is SQL written by the
// calling code and must be a constant, never text typed by an operator or read from
// a label or file (values belong in `chave`).
db::Value BuscaValor(db::Connection& conn, const QString& tabela, const QString& coluna,
                     const QString& colunaChave, const db::Value& chave,
                     const QString& filtro = {});

// The entity's "ativa" flag; 0 (inactive) when the entity does not exist.
int EntidadeAtiva(db::Connection& conn, double idEntidade);

// Next value of a sequence ("quira.sq_x"; the name is trimmed). Any failure,
// including a refused name, throws an error reading "Sequence <name> não existe!".
double ProximoValorSequence(db::Connection& conn, const QString& sequence);

}  // namespace rotinas
