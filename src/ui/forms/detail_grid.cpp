/*
 * Builds the detail form's toolbar and child-row menu, then runs one modal session per entry
 * point; each entry point points MainTable at the caller's query and leaves that query in the
 * state the session needs. Typed text goes from the bound edits into the query's edit buffer.
 * Grava posts that text, runs the update statements and OnCommit inside a transaction, and only
 * after the commit lets the query forget its change log. Without the right to change,
 * AlteraRegistro arms SaveObjectsNow; showEvent then disables actions and grids while recording
 * their prior state in saved_, and NovoRegistro puts that state back. When the modal loop ends,
 * any insert or change still pending is cancelled.
 */
#include "ui/forms/detail_grid.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>

#include "app/error_guard.h"
#include "app/interaction.h"
#include "database/transaction.h"
#include "ui/forms/editable_query.h"
#include "ui/forms/enter_key_navigator.h"

namespace forms {

DetailGridForm::DetailGridForm(Variant variant, db::Connection& conn, app::Interaction& interaction,
                               QWidget* parent)
    : TF_Global_Form(parent), conn_(conn), interaction_(interaction), variant_(variant) {
    // Grid5 adds a fixed-width separator before the buttons and a toolbar separator between them,
    // uses the "Gravar..." hints and takes plain Return for Modifica1.
    const bool cinco = variant == Variant::Grid5;
    createPopupMenu(QStringLiteral("PopupMenu1"));
    if (cinco) {
        auto* sep = new QWidget(this);
        sep->setObjectName(QStringLiteral("Template_Separator1"));
        sep->setFixedWidth(5);
        toolBar()->addWidget(sep);
    }
    novo_ = addToolbarAction(createAction(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                          cinco ? QStringLiteral("Gravar e inserir um registro")
                                                : QStringLiteral("Grava e insere um novo registro"),
                                          QKeySequence(Qt::Key_Insert)));
    grava_ = addToolbarAction(createAction(
        QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
        cinco ? QStringLiteral("Gravar e fechar a tela") : QStringLiteral("Grava e fecha a tela"),
        QKeySequence(Qt::CTRL | Qt::Key_S)));
    if (cinco) addToolbarSeparator()->setObjectName(QStringLiteral("Template_Separator2"));
    sair_ = addToolbarAction(
        createAction(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                     cinco ? QStringLiteral("Fechar a janela") : QStringLiteral("Fechar a tela"),
                     QKeySequence(Qt::Key_Escape)));
    keepLast(sair_);
    bindHandler(novo_, [this] { B_NovoClick(); });
    bindHandler(grava_, [this] { B_GravaClick(); });
    bindHandler(sair_, [this] { B_SairClick(); });

    popup2_ = new QMenu(this);
    popup2_->setObjectName(QStringLiteral("PopupMenu2"));
    // Each entry takes the widget-with-children context, so its shortcut only works from a widget
    // holding the action or from one of its children, which keeps Adiciona1 apart from B_Novo,
    // which also uses Insert.
    const auto item = [this](const char* name, const char* caption, const QKeySequence& key) {
        QAction* a = popup2_->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    };
    item("Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert));
    item("Modifica1", "&Modifica",
         cinco ? QKeySequence(Qt::Key_Return) : QKeySequence(Qt::ALT | Qt::Key_Return));
    item("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    installEnterNavigator(cinco ? EnterPolicy::form5() : EnterPolicy::singleForm());
}

// Copied from the database on each NovoRegistro and AlteraRegistro, so a change of rights takes
// effect at the next activation without rebuilding the form.
void DetailGridForm::readPermissions() {
    const GridPermissions p = readGridPermissions(conn_);
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

// Gives each recorded action its enabled flag and each recorded grid its edit triggers back.
// Objects destroyed since then are skipped because their QPointer is null and both casts fail.
// Clearing SaveObjectsNow keeps the next show from making the form read-only again.
void DetailGridForm::undoReadOnly() {
    showHandlerRemoved_ = false;
    for (const SavedObject& s : saved_) {
        if (auto* a = qobject_cast<QAction*>(s.object.data())) a->setEnabled(s.enabled);
        if (auto* g = qobject_cast<QTableView*>(s.object.data()))
            g->setEditTriggers(QAbstractItemView::EditTriggers(s.editTriggers));
    }
    saved_.clear();
    SaveObjectsNow = false;
}

void DetailGridForm::applyReadOnly() {
    // From now on showEvent bypasses TF_Global_Form::showEvent and calls QDialog::showEvent
    // directly.
    showHandlerRemoved_ = true;
    saved_.clear();
    QList<QObject*> objects;
    for (QAction* a : findChildren<QAction*>()) objects << a;
    for (QTableView* g : findChildren<QTableView*>()) objects << g;
    for (QObject* o : objects) {
        if (auto* a = qobject_cast<QAction*>(o)) {
            // B_Sair stays enabled so a read-only form can still be left.
            if (a == sair_ || a->isSeparator()) continue;
            saved_.push_back({a, a->isEnabled(), 0});
            a->setEnabled(false);
        } else if (auto* g = qobject_cast<QTableView*>(o)) {
            // A grid's enabled flag is left alone; only its edit triggers are recorded and then
            // cleared.
            saved_.push_back({g, true, static_cast<int>(g->editTriggers())});
            g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        }
    }
    // Cleared so a later show cannot record the already disabled state over the saved one.
    SaveObjectsNow = false;
}

void DetailGridForm::dropPendingEdit() {
    if (MainTable && MainTable->isEditing()) MainTable->cancel();
}

// The bound edits are filled before exec so they show the row that Novo or Altera has just
// prepared; after the modal loop returns, an insert or change that was not saved is dropped.
void DetailGridForm::runShowModal() {
    refreshBoundEdits();
    exec();
    dropPendingEdit();
}

// Rights are read and any earlier read-only state is undone before the insert, so a form left
// read-only by AlteraRegistro is usable again.
void DetailGridForm::NovoRegistro(EditableQuery& MTable) {
    readPermissions();
    undoReadOnly();
    MainTable = &MTable;
    Novo();
    runShowModal();
}

void DetailGridForm::AlteraRegistro(EditableQuery& MTable) {
    MainTable = &MTable;
    readPermissions();
    showHandlerRemoved_ = false;
    // Even when read-only, Altera puts the query in edit state; closeEvent asks nothing when
    // NO_Update is set, and runShowModal cancels that edit afterwards.
    SaveObjectsNow = NO_Update;
    Altera();
    runShowModal();
}

// No permissions are read and the query is not put in edit state; only saving and inserting are
// switched off for the session. Afterwards Grid2 always re-enables both, while Grid5 gives back
// the states they had before.
void DetailGridForm::ConsultaRegistro(EditableQuery& MTable) {
    MainTable = &MTable;
    const bool grava = grava_->isEnabled();
    const bool novo = novo_->isEnabled();
    grava_->setEnabled(false);
    novo_->setEnabled(false);
    runShowModal();
    grava_->setEnabled(variant_ == Variant::Grid2 || grava);
    novo_->setEnabled(variant_ == Variant::Grid2 || novo);
}

// EditableQuery::insert posts any edit in progress before appending the blank row.
void DetailGridForm::Novo() {
    MainTable->insert();
    refreshBoundEdits();
}

void DetailGridForm::Altera() {
    MainTable->edit();
    refreshBoundEdits();
}

// cancelUpdates drops every recorded change of the query, not only the current row's, and returns
// the rows to their last committed values.
void DetailGridForm::Cancela() {
    if (MainTable) MainTable->cancelUpdates();
    refreshBoundEdits();
}

// Only the bound edit holding the focus counts, and its handler runs at most once; with the focus
// elsewhere nothing runs.
void DetailGridForm::ExecutaOnExit() {
    QWidget* focused = QApplication::focusWidget();
    for (const BoundEdit& b : bound_) {
        if (b.edit != focused) continue;
        if (b.onExit) b.onExit();
        return;
    }
}

void DetailGridForm::Grava() {
    // Grid2 runs the exit handler here, while Grid5 runs it in the button handlers and closeEvent.
    if (variant_ == Variant::Grid2) ExecutaOnExit();
    // A transaction is opened only when the connection has none, so inside a caller's transaction
    // tx is empty and the commit is left to the caller.
    auto tx = db::Transaction::unlessOpen(conn_);
    try {
        MainTable->post();
        MainTable->applyUpdates();
        OnCommit(false);
        if (tx) tx->commit();
    } catch (...) {
        if (tx && tx->isActive()) tx->rollback();
        // post left the query in browse state; Altera puts it back in edit with the typed values,
        // which are now in the row, so the user can correct them, and the log keeps the change for
        // the next try.
        Altera();
        throw;
    }
    // Reached only after the commit, so a failed commit keeps the change log and the saved rows
    // for another try.
    MainTable->commitUpdates();
}

void DetailGridForm::deleteCurrent(EditableQuery& MTable, bool confirmed) {
    // Without confirmation nothing changes, not even MainTable.
    if (!confirmed) return;
    MainTable = &MTable;
    auto tx = db::Transaction::unlessOpen(conn_);
    try {
        MainTable->deleteCurrent();
        MainTable->applyUpdates();
        OnCommit(true);
        if (tx) tx->commit();
    } catch (...) {
        if (tx && tx->isActive()) tx->rollback();
        // Cancela restores every row to its last committed values, so the row deleted in memory
        // comes back.
        Cancela();
        throw;
    }
    MainTable->commitUpdates();
}

void DetailGridForm::B_NovoClick() {
    // The current row is saved first; if Grava throws, no new row is started and the form stays on
    // the failed row in edit state.
    if (variant_ == Variant::Grid5) ExecutaOnExit();
    Grava();
    Novo();
    FormShow();
}

void DetailGridForm::B_GravaClick() {
    if (variant_ == Variant::Grid5) ExecutaOnExit();
    Grava();
    // Reached only when the save succeeded; a failed save leaves the form open.
    requestClose(CloseRequest::Close);
}

void DetailGridForm::FormShow() {
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible())
        FirstTabField->setFocus();
}

void DetailGridForm::showEvent(QShowEvent* event) {
    if (showHandlerRemoved_) {
        // A read-only activation took the show handler away: the base runs without it.
        QDialog::showEvent(event);
    } else {
        TF_Global_Form::showEvent(event);
    }
    // Read-only is applied after the base handler has run, so the recorded states are those of the
    // shown form.
    if (SaveObjectsNow) applyReadOnly();
}

void DetailGridForm::closeEvent(QCloseEvent* event) {
    // Only an open query with the right to change can hold anything to save; otherwise the form
    // closes without asking.
    if (MainTable && !NO_Update && MainTable->isOpen()) {
        bool keepOpen = false;
        app::guarded([&] {
            if (variant_ == Variant::Grid5 && MainTable->isEditing()) ExecutaOnExit();
            // With nothing logged and nothing typed, the form closes without a question.
            if (!MainTable->hasPendingUpdates() && !MainTable->rowModified()) return;
            const QString pergunta = QString::fromUtf8(kPerguntaGravaRegistro);
            switch (interaction_.ask(app::Interaction::Icon::Confirmation, pergunta, {},
                                     app::Interaction::Buttons::YesNoCancel)) {
                case app::Interaction::Answer::Cancel:
                    keepOpen = true;
                    break;
                case app::Interaction::Answer::Yes:
                    keepOpen = true;  // stays open unless the save goes through
                    Grava();
                    keepOpen = false;
                    break;
                // For No, or any other answer, every pending change is dropped and the form
                // closes.
                default:
                    Cancela();
                    break;
            }
        });
        // keepOpen is still true when Cancel was chosen or when Grava threw inside app::guarded.
        if (keepOpen) {
            event->ignore();
            return;
        }
    }
    TF_Global_Form::closeEvent(event);
}

void DetailGridForm::bindEdit(QLineEdit* edit, const QString& field, bool upperCase,
                              std::function<void()> onExit) {
    bound_.push_back({edit, field, std::move(onExit)});
    // The event filter catches FocusOut to run onExit. textEdited fires only on the user's typing,
    // so filling the edit from code never writes back, and typing outside insert or edit state is
    // not stored.
    edit->installEventFilter(this);
    app::connectGuarded(
        edit, &QLineEdit::textEdited, this, [this, edit, field, upperCase](QString text) {
            if (refreshing_ || !MainTable || !MainTable->isEditing()) return;
            if (upperCase && text != text.toUpper()) {
                // setText moves the cursor to the end, so the position is kept and restored:
                // typing "b" between the letters of "AC" gives "ABC" with the cursor after B.
                const int pos = edit->cursorPosition();
                text = text.toUpper();
                edit->setText(text);
                edit->setCursorPosition(pos);
            }
            // An emptied edit stores null, not an empty string.
            MainTable->setValue(field, text.isEmpty() ? db::Value() : db::Value(text));
        });
}

void DetailGridForm::refreshBoundEdits() {
    // The scope guard resets refreshing_ even if reading a value throws; edits destroyed since
    // binding are skipped, and with no MainTable every edit is cleared.
    refreshing_ = true;
    auto done = qScopeGuard([this] { refreshing_ = false; });
    for (const BoundEdit& b : bound_)
        if (b.edit) b.edit->setText(MainTable ? MainTable->value(b.field).toString() : QString());
}

bool DetailGridForm::eventFilter(QObject* watched, QEvent* event) {
    // A bound edit losing the focus runs its exit handler through runHandler; the event is still
    // passed on, never consumed.
    if (event->type() == QEvent::FocusOut) {
        for (const BoundEdit& b : bound_)
            if (b.edit == watched && b.onExit) runHandler(b.onExit);
    }
    return TF_Global_Form::eventFilter(watched, event);
}

TF_DetailGrid2::TF_DetailGrid2(db::Connection& conn, app::Interaction& interaction, QWidget* parent)
    : DetailGridForm(Variant::Grid2, conn, interaction, parent) {}

void TF_DetailGrid2::ExcluiRegistro(EditableQuery& MTable) {
    deleteCurrent(MTable, interaction_.confirm(QString::fromUtf8(kPerguntaExcluiRegistro)));
}

TF_DetailGrid5::TF_DetailGrid5(db::Connection& conn, app::Interaction& interaction, QWidget* parent)
    : DetailGridForm(Variant::Grid5, conn, interaction, parent) {}

void TF_DetailGrid5::ExcluiRegistro(EditableQuery& MTable, bool Pergunta, int Retorno) {
    // With Pergunta false only Retorno 6 deletes; any other value leaves the row.
    const bool sim =
        Pergunta ? interaction_.confirm(QString::fromUtf8(kPerguntaExcluiRegistro)) : Retorno == 6;
    deleteCurrent(MTable, sim);
}

}  // namespace forms
