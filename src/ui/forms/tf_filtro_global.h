#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "ui/forms/criterio_filtro.h"
#include "ui/forms/filter.h"

namespace Ui {
class TF_FiltroGlobalCliente;
}
namespace app {
class Interaction;
}

namespace forms {

// "Filtro": the selection criterion and the ordering of a list form. The criterion is
// built of conditions on the query's own columns ("Campos disponíveis"), each with an
// operator of the group "Operadores" and a value asked for it; "E" and "OU" join the
// next condition. "&Limpar" clears it, "&Restaurar" puts back the one it was opened
// with. The tab "Classificação" chooses the ordering ("Decrescente" for descending).
// "&OK" tries the filtered statement (no row read) and stays open with "Erro no
// filtro!" when the database refuses it.
class TF_FiltroGlobal : public TFilter {
    Q_OBJECT
public:
    TF_FiltroGlobal(db::Connection& conn, app::Interaction& operador, QWidget* parent = nullptr);
    ~TF_FiltroGlobal() override;

    // Set by the caller before Filtro.
    QStringList SQL_MAINTABLE;
    db::Params ParametersValues;
    CriterioFiltro CONDICAO_EXTRA;
    CriterioFiltro Criterio;  // the criterion and ordering; the chosen ones afterwards

    // Shown (Oculto false) the operator confirms or cancels; hidden the confirm step runs
    // at once. The filtered statement, or nothing when cancelled or refused.
    std::optional<ConsultaFiltrada> Filtro(bool Oculto);

    // Asks one value (its title); false when cancelled. An input box unless replaced.
    std::function<bool(const QString& titulo, QString& valor)> pedeValor;

    // The operator buttons: a condition on the selected field.
    void adicionaCondicao(const QString& operador);
    void B_EClick();
    void B_OUClick();
    void B_LimparClick();
    void B_RestaurarClick();
    void B_AdicionaClick();
    void B_RemoveClick();
    void B_OKClick() override;

    QWidget* campo(const char* nome) const;

private:
    void mostraCriterio();
    void preencheOrdem();
    std::optional<ConsultaFiltrada> confirma();

    db::Connection& conn_;
    app::Interaction& operador_;
    std::unique_ptr<Ui::TF_FiltroGlobalCliente> ui_;
    QList<ColunaFiltro> colunas_;
    CriterioFiltro restaurar_;
    CondicaoFiltro::Conector proximoConector_ = CondicaoFiltro::Conector::E;
    std::optional<ConsultaFiltrada> resultado_;
};

}  // namespace forms

using forms::TF_FiltroGlobal;
