#pragma once

#include <QPointer>

#include "ui/forms/global_form.h"

namespace db {
class Connection;
}
class QTableView;

namespace forms {

class EditableQuery;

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
    // The grid to print; set by the descendant.
    QPointer<QTableView> Grid;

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
    db::Connection& conn_;

private:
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
