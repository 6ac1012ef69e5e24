#pragma once

#include <QPointer>
#include <functional>
#include <vector>

#include "ui/forms/global_form.h"
#include "ui/forms/grid_permissions.h"

namespace app {
class Interaction;
}
namespace db {
class Connection;
}
class QLineEdit;
class QMenu;

namespace forms {

class EditableQuery;

// The detail forms that edit one row of a list's query and save it in one transaction
// (TF_DetailGrid2 and TF_DetailGrid5 below differ only in texts and small steps). The
// form edits the caller's query in place, so the list shows the saved row without
// reading it again. The user's permissions are read at each activation: without the
// right to change, the form opens with every button but B_Sair disabled and every grid
// read-only, until the next NovoRegistro.
class DetailGridForm : public TF_Global_Form {
    Q_OBJECT
public:
    enum class Variant { Grid2, Grid5 };
    DetailGridForm(Variant variant, db::Connection& conn, app::Interaction& interaction,
                   QWidget* parent = nullptr);

    // The query being edited; set by the entry points.
    EditableQuery* MainTable = nullptr;
    // The control that takes the focus when the form is shown.
    QPointer<QWidget> FirstTabField;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Runs inside the save transaction, after the changes were written and before the
    // commit; true while a deletion is saved.
    std::function<void(bool)> OnCommit = [](bool) {};
    // The form becomes read-only when it is next shown.
    bool SaveObjectsNow = false;

    QAction* B_Novo() const { return novo_; }
    QAction* B_Grava() const { return grava_; }
    QAction* B_Sair() const { return sair_; }
    QAction* Novo1() const { return novo_; }
    QAction* Grava1() const { return grava_; }
    QAction* Sair1() const { return sair_; }
    // The menu a descendant attaches to a grid of child rows.
    QMenu* PopupMenu2() const { return popup2_; }

    // Shown modally to insert a row, to change the current row (read-only without the
    // right to change) or to look at it; a pending insert or change is dropped after.
    void NovoRegistro(EditableQuery& MTable);
    void AlteraRegistro(EditableQuery& MTable);
    void ConsultaRegistro(EditableQuery& MTable);

    virtual void Novo();
    void Altera();
    virtual void Grava();
    void Cancela();
    // Runs the exit handler of the focused bound edit once, as leaving it would.
    void ExecutaOnExit();

    virtual void B_NovoClick();
    virtual void B_GravaClick();

    // Ties an edit to a field of MainTable: the edit shows the current row's value and
    // what is typed goes to the row (upper case when asked; empty as null). `onExit`
    // runs when the edit loses the focus and from ExecutaOnExit.
    void bindEdit(QLineEdit* edit, const QString& field, bool upperCase = false,
                  std::function<void()> onExit = {});
    // Shows the current row's values in the bound edits.
    void refreshBoundEdits();

protected:
    // Deletes the current row without showing the form after `confirmed`.
    void deleteCurrent(EditableQuery& MTable, bool confirmed);
    void FormShow() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    db::Connection& conn_;
    app::Interaction& interaction_;

private:
    struct SavedObject {
        QPointer<QObject> object;
        bool enabled = true;   // actions
        int editTriggers = 0;  // grids
    };
    struct BoundEdit {
        QPointer<QLineEdit> edit;
        QString field;
        std::function<void()> onExit;
    };
    void readPermissions();
    void undoReadOnly();
    void applyReadOnly();
    void runShowModal();
    void dropPendingEdit();

    Variant variant_;
    QAction* novo_ = nullptr;
    QAction* grava_ = nullptr;
    QAction* sair_ = nullptr;
    QMenu* popup2_ = nullptr;
    std::vector<SavedObject> saved_;
    bool showHandlerRemoved_ = false;
    std::vector<BoundEdit> bound_;
    bool refreshing_ = false;
};

// Detail form with its messages in Portuguese; saving runs the focused edit's exit
// handler first.
class TF_DetailGrid2 : public DetailGridForm {
    Q_OBJECT
public:
    TF_DetailGrid2(db::Connection& conn, app::Interaction& interaction, QWidget* parent = nullptr);
    // Asks "Deseja excluir registro?" and deletes the current row.
    void ExcluiRegistro(EditableQuery& MTable);
};

// Detail form of the "5" family: the buttons run the focused edit's exit handler before
// saving; the deletion may be confirmed by the caller.
class TF_DetailGrid5 : public DetailGridForm {
    Q_OBJECT
public:
    TF_DetailGrid5(db::Connection& conn, app::Interaction& interaction, QWidget* parent = nullptr);
    // With `Pergunta` the operator is asked; without it `Retorno` is the answer (6: yes).
    void ExcluiRegistro(EditableQuery& MTable, bool Pergunta, int Retorno = 0);
};

inline constexpr char kPerguntaExcluiRegistro[] = "Deseja excluir registro?";
inline constexpr char kPerguntaGravaRegistro[] = "Dados alterados. Deseja gravar o registro?";

}  // namespace forms

using forms::TF_DetailGrid2;
using forms::TF_DetailGrid5;
