#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "database/connection.h"

namespace forms {

// One condition of a list's filter: a column of the list's own query, an operator of
// the filter dialog and the typed value(s). The value is always bound as a parameter;
// the column must be one the query returns and the operator one of the dialog's, so a
// criterion can only select rows of the query, never change what it does.
struct CondicaoFiltro {
    enum class Conector { E, Ou };
    Conector conector = Conector::E;  // how it joins the condition before it
    QString campo;
    QString operador;  // one of operadoresFiltro()
    QString valor;
    QString valorFinal;  // "Período" only
    bool operator==(const CondicaoFiltro&) const = default;
};

// The selection criterion and the ordering chosen in the filter dialog.
struct CriterioFiltro {
    QList<CondicaoFiltro> condicoes;
    // Columns, each optionally followed by " desc".
    QStringList ordem;
    bool vazio() const { return condicoes.isEmpty(); }
    // The criterion as the operator reads it: "\"nome\" = 'AZUL' E \"id\" > '1'"; only
    // shown, never run.
    QString texto() const;
    bool operator==(const CriterioFiltro&) const = default;
};

// The comparison operators ("=", "<>", "<", ">", "<=", ">="), the text ones
// ("Iniciado por", "Contendo", "Finalizado por") and "Período".
QStringList operadoresFiltro();

// A column of the query: its name as the query returns it and whether it holds dates.
struct ColunaFiltro {
    QString nome;
    bool data = false;
};
// The columns `linhas` returns (run with no row).
QList<ColunaFiltro> colunasConsulta(db::Connection& conn, const QStringList& linhas,
                                    const db::Params& params);

// The list's statement filtered: "SELECT * FROM (" the base ") X", the criterion (and
// the fixed extra condition) after "/* Clausula WHERE */" with every value bound
// (:FILTRO_1, :FILTRO_2, ...), the ordering after "/* Clausula ORDER BY */".
struct ConsultaFiltrada {
    QStringList linhas;
    db::Params params;
};
// Throws db::StatementError naming the fault for a column the query does not return,
// an operator not in the list, or a date value not written dd/mm/yyyy ("Data
// Inválida!" + a line break + "Estilo válido : DD/MM/AAAA").
ConsultaFiltrada montaConsultaFiltrada(const QStringList& base, db::Params params,
                                       const QList<ColunaFiltro>& colunas,
                                       const CriterioFiltro& criterio,
                                       const CriterioFiltro& extra = {});

}  // namespace forms
