#pragma once

#include <QString>

#include "database/connection.h"
#include "database/value.h"

class QWidget;

// A look-up of the shared search dialogs over a caller's statement: TF_PesquisaGlobal2
// (Open with word search) or TF_PesquisaGlobal5 (also an initial ordering, and a search
// that finds exactly one row chooses it at once). The statement is wrapped as
// "SELECT * FROM (" statement ")" with the "/* Clausula WHERE */" and
// "/* Clausula ORDER BY */" markers; a search replaces the previous criterion, compares
// the chosen column as text by the chosen operator and case button, and always binds
// the typed value.
struct PesquisaSql {
    bool global5 = false;
    QString sql;
    db::Params params;        // values the statement binds
    int colunaResultado = 1;  // 1-based
    int operadorPadrao = 1;   // 1-based in the dialog's operator list
    int campoPadrao = 1;      // 1-based column searched
    QString colunaOrdem;      // TF_PesquisaGlobal5: initial ordering column, empty for none
};

// The operator lists, in the dialogs' order.
QStringList operadoresPesquisaGlobal2();
QStringList operadoresPesquisaGlobal5();

// The statement a search runs: `sql` wrapped with the markers, the criterion
// "WHERE <column expression> <predicate>" on the column `coluna` (a name the statement
// returns) for `operador` and the case mode (0 "&Maiúsculas", 1 "Mi&núsculas",
// 2 "&Idêntico"), the value bound as :WORD_SEARCH; and the ordering. `palavra` empty:
// no criterion.
QString sqlPesquisa(const QString& sql, const QString& coluna, const QString& operador, int caixa,
                    bool comPalavra, const QString& colunaOrdem);
// The bound value of a search: trimmed, cased by the mode, with the LIKE wildcards of
// the operator.
QString valorPesquisa(const QString& palavra, const QString& operador, int caixa);

// Shows the dialog modally and returns the result column of the chosen row ("&OK", a
// double-click or Enter in the grid); null when cancelled or nothing was chosen.
db::Value abrePesquisaSql(QWidget* parent, db::Connection& conn, const PesquisaSql& pesquisa);
