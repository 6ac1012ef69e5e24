#pragma once

#include <QPointer>

#include "database/connection.h"
#include "ui/forms/criterio_filtro.h"
#include "ui/forms/global_form.h"

namespace app {
class Interaction;
}
class QTableView;

namespace forms {

class EditableQuery;
class RelatorioListagem;

// The list form of record maintenance: the rows of one query with the buttons to
// create, change and delete them (bound by the descendant), to filter and print the
// list, and the user's permissions read when the form is shown: without the right to
// insert or delete those buttons are disabled; without the right to change, "&Altera"
// reads "&Visualiza".
class TF_EntryGrid2 : public TF_Global_Form {
    Q_OBJECT
public:
    explicit TF_EntryGrid2(db::Connection& conn, QWidget* parent = nullptr);

    // The list's query, assigned by the descendant; opened when the form is shown.
    EditableQuery* MainTable = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The grid to print; set by the descendant. "&Imprime" is enabled with it.
    QPointer<QTableView> Grid;
    // Where the filter dialog's messages go; message boxes when none.
    app::Interaction* Operador = nullptr;

    // ---- Filter -----------------------------------------------------------------------
    // The query filtering and title sorting act on; MainTable unless set.
    EditableQuery* MainTableFiltro = nullptr;
    // The statement of MainTableFiltro as it was when the form was shown, with its
    // parameters: every filter wraps it.
    QStringList SQL_INICIAL_Filtro;
    CriterioFiltro ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;  // the ordering, comma-separated
    CriterioFiltro ULTIMA_CONDICAO_EXTRA;

    void SetMaintableFiltro(EditableQuery* query) { MainTableFiltro = query; }
    // The criterion as the operator reads it.
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro.texto(); }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro.join(u'\n'); }
    // "&Filtro" (Ctrl+F): the filter dialog over the list; the list is reopened with the
    // criterion and ordering confirmed, and left alone when cancelled or unchanged.
    virtual void B_FiltroClick();
    // Re-filters without the dialog, with `Condicao` as the fixed extra condition.
    void AplicaFiltro(const CriterioFiltro& Condicao);
    // "&Imprime" (Ctrl+P): the list report of Grid, "Listagem " + the caption.
    virtual void B_PrintClick();

    QAction* B_Novo() const { return novo_; }
    QAction* B_Altera() const { return altera_; }
    QAction* B_Exclui() const { return exclui_; }
    QAction* B_Filtro() const { return filtro_; }
    QAction* B_Print() const { return print_; }
    QAction* B_Sair() const { return sair_; }
    QAction* Novo1() const { return novo_; }
    QAction* Altera1() const { return altera_; }
    QAction* Exclui1() const { return exclui_; }
    QAction* Permisses1() const { return permissoes_; }

    // The descendant's handlers of create, change and delete; nothing in the base.
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}

    // Sorts the grid's query by the clicked column: ascending at the first click on a
    // column, then descending, then ascending again.
    void OnCliqueTitulo(QTableView* grid, int column);

protected:
    void FormShow() override;
    // Shows the list report; the preview window unless a descendant prints elsewhere.
    virtual void mostraRelatorio(const RelatorioListagem& relatorio);
    db::Connection& conn_;

private:
    // The filter dialog's steps, shown or hidden.
    void filtra(bool oculto, const CriterioFiltro& extra);
    db::Params paramsIniciais_;

    QAction* novo_ = nullptr;
    QAction* altera_ = nullptr;
    QAction* exclui_ = nullptr;
    QAction* filtro_ = nullptr;
    QAction* print_ = nullptr;
    QAction* sair_ = nullptr;
    QAction* permissoes_ = nullptr;
    QString ordemColuna_;
    bool ordemAscendente_ = false;
};

}  // namespace forms

using forms::TF_EntryGrid2;
