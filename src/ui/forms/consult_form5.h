#pragma once

#include "ui/forms/single_form.h"

class QPrintDialog;
class QTableView;

// A query screen: parameter fields, a grid and the buttons to search, show details,
// print and chart. Descendants bind CliqueTitulo to their grids' title clicks
// (bindTitleClick does it) and override the button handlers.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    QAction* B_Localiza() const { return localiza_; }
    QAction* b_detalhe() const { return detalhe_; }
    QAction* b_imprime() const { return imprime_; }
    QAction* b_grafico() const { return grafico_; }  // hidden
    // Created on first use.
    QPrintDialog* PrintDialog1();

    // Takes the focus from the active control, so that its pending value is posted.
    // Descendants call it first and then reopen their query with the typed parameters.
    virtual void B_LocalizaClick();
    // No behaviour of their own.
    virtual void b_detalheClick() {}
    virtual void b_imprimeClick() {}

    // Re-sorts the grid's query by the clicked column, with the hourglass shown. The grid
    // must show a forms::QueryTableModel; a column whose field the query does not return
    // is refused (db::StatementError) before the SQL is touched. Errors propagate, the
    // cursor is restored.
    void CliqueTitulo(QTableView* grid, int column);

protected:
    // A click on a column title of the grid runs CliqueTitulo as an event handler.
    void bindTitleClick(QTableView* grid);

private:
    QAction* localiza_ = nullptr;
    QAction* detalhe_ = nullptr;
    QAction* imprime_ = nullptr;
    QAction* grafico_ = nullptr;
    QPrintDialog* printDialog_ = nullptr;
};
