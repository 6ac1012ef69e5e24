/*
 * Base query screen. The constructor adds four toolbar actions and binds three of them to virtual
 * handlers; the chart action stays hidden and unbound. PrintDialog1 is created lazily as a child
 * of the form. bindTitleClick makes a grid's header clickable and routes each click through
 * runHandler to CliqueTitulo, which re-sorts the grid's forms::QueryTableModel.
 */
#include "ui/forms/consult_form5.h"

#include <QAction>
#include <QHeaderView>
#include <QPrintDialog>
#include <QTableView>

#include "database/errors.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/query_table_model.h"

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair()->setToolTip(QStringLiteral("Fechar a janela"));

    localiza_ = createAction(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                             QStringLiteral("Localiza um registro"));
    detalhe_ = createAction(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                            QStringLiteral("Exibir detalhes do item selecionado"));
    imprime_ = createAction(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                            QStringLiteral("Imprimir os dados da consulta"));
    grafico_ = createAction(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                            QStringLiteral("Exibir o gráfico da consulta"));
    for (QAction* a : {localiza_, detalhe_, imprime_, grafico_}) addToolbarAction(a);
    // The chart action has no handler bound here.
    grafico_->setVisible(false);

    bindHandler(localiza_, [this] { B_LocalizaClick(); });
    bindHandler(detalhe_, [this] { b_detalheClick(); });
    bindHandler(imprime_, [this] { b_imprimeClick(); });
}

QPrintDialog* TF_Consult_Form5::PrintDialog1() {
    if (!printDialog_) {
        // Parented to the form, so it is deleted with it and reused on later calls.
        printDialog_ = new QPrintDialog(this);
        printDialog_->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return printDialog_;
}

void TF_Consult_Form5::B_LocalizaClick() {
    if (QWidget* focused = focusWidget()) focused->clearFocus();
}

void TF_Consult_Form5::CliqueTitulo(QTableView* grid, int column) {
    // The hourglass is restored by the guard's destructor, including when the throw below leaves
    // the method.
    forms::BusyCursor busy;
    // A null grid, or a grid whose model is not a QueryTableModel, ends up in the same error.
    auto* model = grid ? qobject_cast<forms::QueryTableModel*>(grid->model()) : nullptr;
    if (!model) throw db::StatementError("a grade não mostra uma consulta ordenável");
    model->orderByColumn(column);
}

void TF_Consult_Form5::bindTitleClick(QTableView* grid) {
    grid->horizontalHeader()->setSectionsClickable(true);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, grid](int section) { runHandler([&] { CliqueTitulo(grid, section); }); });
}
