/*
 * Qt Test suite for the base form classes. Each form kind is built by name, its client area is
 * filled with a fixed set of controls, and QTest drives keys, toolbar actions and the clipboard.
 * The tests then check focus, the grid's current cell, the memo text and the results of
 * QDialog::finished. Each `_data` slot fills a table of rows, and its paired slot fetches one row
 * per run. EnterProbe tells whether a Return was consumed on the way or handed on to the control.
 * Small subclasses override close, OK or toolbar handlers so the tests can see that keys and
 * actions reach the current override.
 */
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "ui/forms/consult_form5.h"
#include "ui/forms/enter_key_navigator.h"
#include "ui/forms/filter.h"
#include "ui/forms/single_form.h"

namespace {

// Counts the Enter presses that reach a widget (after the form's navigator).
class EnterProbe : public QObject {
public:
    // The probe is parented to the watched widget, so it is destroyed with it and needs no cleanup
    // in the tests.
    explicit EnterProbe(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // Only Qt::Key_Return is counted; a keypad Enter (Qt::Key_Enter) would pass uncounted. The
        // tests only send Return.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return)
            ++count;
        // Returning false never swallows the key, so installing the probe does not change what the
        // widget does with it.
        return false;
    }
};

// Maps the data-table name to a new form; any other name gives nullptr. Screen dereferences the
// result at once, so only these five names can be used with it. TF_Global_Form is built separately
// in the Esc test.
std::unique_ptr<forms::ToolbarForm> makeForm(const QString& kind) {
    if (kind == "TF_Single_Form") return std::make_unique<TF_Single_Form>();
    if (kind == "TF_Single_Form5") return std::make_unique<TF_Single_Form5>();
    if (kind == "TF_Consult_Form5") return std::make_unique<TF_Consult_Form5>();
    if (kind == "TFilter") return std::make_unique<TFilter>();
    if (kind == "TFilter5") return std::make_unique<TFilter5>();
    return nullptr;
}

// Edit1, Memo1, DBGrid1 (3 x 3) and Edit2, in this tab order.
struct Screen {
    // Every control below is parented to the form's client area, so the form owns and deletes
    // them.
    std::unique_ptr<forms::ToolbarForm> form;
    QLineEdit* edit1;
    QPlainTextEdit* memo;
    QTableView* grid;
    QLineEdit* edit2;
    // Three columns give a first, a middle and a last column, so the Enter rows can check both the
    // move to the next column and the wrap from column 2 back to 0.
    QStandardItemModel model{3, 3};

    // Widgets are created and added to the layout in the order Edit1, Memo1, DBGrid1, Edit2, which
    // is the focus order the Enter expectations rely on.
    explicit Screen(const QString& kind) : form(makeForm(kind)) {
        auto* layout = new QVBoxLayout(form->clientArea());
        edit1 = new QLineEdit(form->clientArea());
        edit1->setObjectName("Edit1");
        memo = new QPlainTextEdit(form->clientArea());
        memo->setObjectName("Memo1");
        grid = new QTableView(form->clientArea());
        grid->setObjectName("DBGrid1");
        grid->setModel(&model);
        edit2 = new QLineEdit(form->clientArea());
        edit2->setObjectName("Edit2");
        // The casts give the initializer list a single element type; without them the four pointer
        // types would not deduce one.
        for (QWidget* w : {static_cast<QWidget*>(edit1), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(grid), static_cast<QWidget*>(edit2)})
            layout->addWidget(w);
    }
};

// An empty string stands for "nothing in the form has focus", matching the "" focusAfter rows.
QString focusName(QWidget* form) {
    QWidget* f = form->focusWidget();
    return f ? f->objectName() : QString();
}

// Wraps any form base and counts calls to its close handler. It forwards to the base only when
// allowClose is set. A test can therefore see that Esc reaches the override, and that a refusing
// override keeps the form open.
template <class Base>
class ConfirmingForm : public Base {
public:
    int calls = 0;
    bool allowClose = false;
    void B_SairClick() override {
        ++calls;
        if (allowClose) Base::B_SairClick();
    }
};

// Calls the base OK handler first and then records isVisible(). The test expects true, which
// proves that the base handler only schedules the close, and the dialog hides after the override
// returns.
class PlateDialog : public TFilter {
public:
    // Initialised after the TFilter base is constructed, so clientArea() already exists when the
    // edit is parented to it.
    QLineEdit* plate = new QLineEdit(clientArea());
    QString accepted;
    bool visibleDuringHandler = false;
    void B_OKClick() override {
        TFilter::B_OKClick();
        visibleDuringHandler = isVisible();
        accepted = plate->text();
    }
};

// A descendant screen that adds its own toolbar action bound to F2. It checks that actions added
// after the base frame land before B_Sair in both the toolbar and the pop-up menu.
class ListScreen : public TF_Single_Form5 {
public:
    int novo = 0;
    QAction* B_Novo;
    ListScreen() {
        B_Novo = addToolbarAction(createAction("B_Novo", "&Novo", "Novo registro", Qt::Key_F2));
        bindHandler(B_Novo, [this] { ++novo; });
    }
};

// Keeps only named, visible actions. The spacer action that starts the "5" toolbar is left out
// this way, so comparisons see just the buttons.
QStringList names(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions)
        if (!a->objectName().isEmpty() && a->isVisible()) out << a->objectName();
    return out;
}

}  // namespace

class BaseFormsTest : public QObject {
    Q_OBJECT
private slots:
    void enterKey_data();
    void enterKey();
    void enterInGridEditorCommitsAndMovesToNextColumn();
    void escRunsTheCurrentCloseHandler_data();
    void escRunsTheCurrentCloseHandler();
    void toolbarButtonsAndMenuTwins_data();
    void toolbarButtonsAndMenuTwins();
    void descendantActionsJoinToolbarAndMenuBeforeClose();
    void filterOkClosesRejectedAfterHandler();
    void filter5OkPostsTheEditorAndAccepts();
    void filter5CancelAndEscReject();
    void pastedTextKeepsItsFirstLine_data();
    void pastedTextKeepsItsFirstLine();
};

// Each row names a form and the control focused before Return. It gives the expected focus
// afterwards, the grid column (row 1 is kept), the memo text, and whether the probe on the target
// saw the key. A memo still "abc" means Return moved focus; "abc\n" means the memo took the key as
// a new line.
void BaseFormsTest::enterKey_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");     // focused before Enter: Edit1, Memo1, grid@col, none
    QTest::addColumn<QString>("focusAfter");  // objectName, "" for no focused control
    QTest::addColumn<int>("columnAfter");     // grid's current column, -1 unchecked
    QTest::addColumn<QString>("memoAfter");
    QTest::addColumn<bool>("keyReachesTarget");

    // TF_Consult_Form5 is left out of the common rows and appears only in its memo row.
    const QStringList all{"TF_Single_Form", "TF_Single_Form5", "TFilter", "TFilter5"};
    for (const QString& f : all) {
        const char* ff = qPrintable(f);
        // From Edit1 the navigator eats the key (probe 0) and focus moves to Memo1.
        QTest::addRow("%s edit moves on", ff) << f << "Edit1"
                                              << "Memo1" << -1 << "abc" << false;
        // In the grid, Return is delivered to the grid (probe 1) and moves from column 0 to column
        // 1 on the same row.
        QTest::addRow("%s grid next column", ff) << f << "grid@0"
                                                 << "DBGrid1" << 1 << "abc" << true;
        // From the last column (2) the current cell wraps to column 0; row 1 is still checked, so
        // the wrap does not move down a row.
        QTest::addRow("%s grid last column wraps", ff) << f << "grid@2"
                                                       << "DBGrid1" << 0 << "abc" << true;
    }
    // The memo: a new line on the "5" screens and TFilter, the next control elsewhere.
    QTest::newRow("TF_Single_Form memo") << "TF_Single_Form"
                                         << "Memo1"
                                         << "DBGrid1" << -1 << "abc" << false;
    QTest::newRow("TF_Single_Form5 memo") << "TF_Single_Form5"
                                          << "Memo1"
                                          << "Memo1" << -1 << "abc\n"
                                          << true;
    QTest::newRow("TF_Consult_Form5 memo") << "TF_Consult_Form5"
                                           << "Memo1"
                                           << "Memo1" << -1 << "abc\n"
                                           << true;
    QTest::newRow("TFilter memo") << "TFilter"
                                  << "Memo1"
                                  << "Memo1" << -1 << "abc\n"
                                  << true;
    // TFilter5 acts like TF_Single_Form here: the memo keeps "abc" and focus moves on to the grid.
    QTest::newRow("TFilter5 memo") << "TFilter5"
                                   << "Memo1"
                                   << "DBGrid1" << -1 << "abc" << false;
    // Nothing focused: the first control, except TFilter5 where the form gets the key.
    QTest::newRow("TF_Single_Form no focus") << "TF_Single_Form"
                                             << "none"
                                             << "Edit1" << -1 << "abc" << false;
    QTest::newRow("TFilter no focus") << "TFilter"
                                      << "none"
                                      << "Edit1" << -1 << "abc" << false;
    // With no focused control, TFilter5 leaves focus empty and lets the form's own probe count the
    // key, unlike the other forms, which focus Edit1.
    QTest::newRow("TFilter5 no focus") << "TFilter5"
                                       << "none"
                                       << "" << -1 << "abc" << true;
}

void BaseFormsTest::enterKey() {
    QFETCH(QString, form);
    QFETCH(QString, control);
    QFETCH(QString, focusAfter);
    QFETCH(int, columnAfter);
    QFETCH(QString, memoAfter);
    QFETCH(bool, keyReachesTarget);

    // The cursor is moved to the end so that, if the memo takes Return, the text becomes exactly
    // "abc\n".
    Screen s(form);
    s.memo->setPlainText("abc");
    s.memo->moveCursor(QTextCursor::End);
    s.form->show();
    // Waiting for activation makes setFocus and focusWidget reflect real focus before the key is
    // sent.
    QVERIFY(QTest::qWaitForWindowActive(s.form.get()));

    QWidget* target = nullptr;
    if (control.startsWith("grid@")) {
        // mid(5) takes the column digits after "grid@"; for example "grid@2" selects row 1, column
        // 2.
        s.grid->setCurrentIndex(s.model.index(1, control.mid(5).toInt()));
        target = s.grid;
    } else if (control == "none") {
        target = s.form.get();
    } else {
        target = s.form->findChild<QWidget*>(control);
    }
    // For "none" the probe goes on the form itself. Whatever control got initial focus is cleared
    // first, so Return arrives with no focused child.
    if (target == s.form.get()) {
        if (QWidget* f = s.form->focusWidget()) f->clearFocus();
        QVERIFY(!s.form->focusWidget());
    } else {
        target->setFocus();
        // Precondition check: focus really is on the chosen control before the key is sent; grid
        // rows compare against the grid's object name.
        QCOMPARE(focusName(s.form.get()), control.startsWith("grid@") ? "DBGrid1" : control);
    }
    EnterProbe probe(target);

    // keyClick sends press and release straight to the target widget, through its event filters.
    QTest::keyClick(target, Qt::Key_Return);

    QCOMPARE(focusName(s.form.get()), focusAfter);
    if (columnAfter >= 0) {
        QCOMPARE(s.grid->currentIndex().column(), columnAfter);
        QCOMPARE(s.grid->currentIndex().row(), 1);
    }
    QCOMPARE(s.memo->toPlainText(), memoAfter);
    QCOMPARE(probe.count, keyReachesTarget ? 1 : 0);
    // No row may close the form: Return only moves focus, edits or is passed on.
    QVERIFY(s.form->isVisible());
}

// Edits the bottom-right cell (2,2). After "12" and Return, the value must be committed to the
// model and the current cell must wrap to column 0 of the same row 2, with focus back on the grid.
void BaseFormsTest::enterInGridEditorCommitsAndMovesToNextColumn() {
    Screen s("TF_Single_Form");
    s.form->show();
    QVERIFY(QTest::qWaitForWindowActive(s.form.get()));
    const QModelIndex cell = s.model.index(2, 2);
    s.grid->setFocus();
    s.grid->setCurrentIndex(cell);
    s.grid->edit(cell);
    // edit() opens the delegate's editor and focuses it, so the editor is found through the
    // application's focus widget.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "12");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets events queued by the Return run before the checks, so the commit and the editor's
    // closing are finished.
    QCoreApplication::processEvents();

    QCOMPARE(s.model.data(cell).toString(), "12");
    QCOMPARE(s.grid->currentIndex(), s.model.index(2, 0));
    QCOMPARE(focusName(s.form.get()), "DBGrid1");
}

void BaseFormsTest::escRunsTheCurrentCloseHandler_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("TF_Global_Form") << "TF_Global_Form";
    QTest::newRow("TF_Single_Form") << "TF_Single_Form";
    QTest::newRow("TF_Single_Form5") << "TF_Single_Form5";
    QTest::newRow("TF_Consult_Form5") << "TF_Consult_Form5";
}

// The Esc test uses the generic bind lambda so that each ConfirmingForm<Base> can be held in a
// unique_ptr<TF_Global_Form>. Before ownership moves, the lambda keeps pointers to that instance's
// counters. A form name not listed leaves f null.
void BaseFormsTest::escRunsTheCurrentCloseHandler() {
    QFETCH(QString, form);
    std::unique_ptr<TF_Global_Form> f;
    int* calls = nullptr;
    bool* allow = nullptr;
    auto bind = [&](auto* p) {
        calls = &p->calls;
        allow = &p->allowClose;
        f.reset(p);
    };
    if (form == "TF_Global_Form") bind(new ConfirmingForm<TF_Global_Form>);
    if (form == "TF_Single_Form") bind(new ConfirmingForm<TF_Single_Form>);
    if (form == "TF_Single_Form5") bind(new ConfirmingForm<TF_Single_Form5>);
    if (form == "TF_Consult_Form5") bind(new ConfirmingForm<TF_Consult_Form5>);
    auto* edit = new QLineEdit(f->clientArea());
    new QHBoxLayout(f->clientArea());
    f->clientArea()->layout()->addWidget(edit);
    // Records every finished emission with its result code, to count closes and check that Esc
    // closes as Rejected.
    QSignalSpy finished(f.get(), &QDialog::finished);
    // open() shows the dialog window-modal and returns at once, so the test goes on driving keys.
    f->open();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    edit->setFocus();

    // A replaced handler that refuses to close: Esc runs it and the form stays.
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(*calls, 1);
    QVERIFY(f->isVisible());

    *allow = true;
    // The second Esc runs the override again (calls 2), which now forwards to the base close. The
    // dialog hides and finishes exactly once with Rejected.
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(*calls, 2);
    QVERIFY(!f->isVisible());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), int(QDialog::Rejected));
}

// The toolbar data uses an empty menu value to mean the form must have no PopupMenu3. An empty
// toolTip skips that check. Only the B_Sair rows carry a shortcut, which is Esc.
void BaseFormsTest::toolbarButtonsAndMenuTwins_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("menu");  // "" when the form has no pop-up menu
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QKeySequence>("shortcut");

    const QKeySequence esc(Qt::Key_Escape);
    // The tool button shows "&Sair" while the shared action's text, which the menu displays, is
    // "&Salir". So the button text is kept apart from the action text.
    QTest::newRow("single B_Sair") << "TF_Single_Form"
                                   << "B_Sair"
                                   << "&Sair"
                                   << "&Salir"
                                   << "Cerra la pantalla" << esc;
    QTest::newRow("single5 B_Sair") << "TF_Single_Form5"
                                    << "B_Sair"
                                    << "&Sair"
                                    << "&Sair"
                                    << "Fechar a tela" << esc;
    QTest::newRow("consult B_Sair") << "TF_Consult_Form5"
                                    << "B_Sair"
                                    << "&Sair"
                                    << "&Sair"
                                    << "Fechar a janela" << esc;
    QTest::newRow("consult B_Localiza") << "TF_Consult_Form5"
                                        << "B_Localiza"
                                        << "&Localizar"
                                        << "&Localizar"
                                        << "Localiza um registro" << QKeySequence();
    QTest::newRow("consult b_detalhe") << "TF_Consult_Form5"
                                       << "b_detalhe"
                                       << "&Detalhes"
                                       << "&Detalhes"
                                       << "Exibir detalhes do item selecionado" << QKeySequence();
    QTest::newRow("consult b_imprime") << "TF_Consult_Form5"
                                       << "b_imprime"
                                       << "&Imprime"
                                       << "&Imprime"
                                       << "Imprimir os dados da consulta" << QKeySequence();
    QTest::newRow("filter B_OK") << "TFilter"
                                 << "B_OK"
                                 << "&OK"
                                 << ""
                                 << "" << QKeySequence();
    QTest::newRow("filter B_Cancela") << "TFilter"
                                      << "B_Cancela"
                                      << "&Cancela"
                                      << ""
                                      << "" << QKeySequence();
    QTest::newRow("filter5 SpeedButton2") << "TFilter5"
                                          << "SpeedButton2"
                                          << "&OK"
                                          << ""
                                          << "" << QKeySequence();
    QTest::newRow("filter5 SpeedButton1") << "TFilter5"
                                          << "SpeedButton1"
                                          << "&Cancela"
                                          << ""
                                          << "" << QKeySequence();
}

void BaseFormsTest::toolbarButtonsAndMenuTwins() {
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, button);
    QFETCH(QString, menu);
    QFETCH(QString, toolTip);
    QFETCH(QKeySequence, shortcut);

    // The form is never shown; findChild walks the object tree, so toolbar and menu contents can
    // be checked on a hidden form.
    auto f = makeForm(form);
    QToolBar* bar = f->findChild<QToolBar*>("ToolBar1");
    QVERIFY(bar);
    auto* action = f->findChild<QAction*>(name);
    QVERIFY(action);
    QVERIFY(bar->actions().contains(action));
    // widgetForAction returns the button the toolbar made for the action; it must be a QToolButton
    // for the text and tooltip checks.
    auto* toolButton = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    QVERIFY(toolButton);
    QCOMPARE(toolButton->text(), button);
    if (!toolTip.isEmpty()) QCOMPARE(toolButton->toolTip(), toolTip);
    QCOMPARE(action->shortcut(), shortcut);

    auto* popup = f->findChild<QMenu*>("PopupMenu3");
    if (menu.isEmpty()) {
        QVERIFY(!popup);
        return;
    }
    QVERIFY(popup);
    // A single QAction serves both places, so enabling, disabling or triggering it affects the
    // button and the menu item together.
    QVERIFY(popup->actions().contains(action));  // the menu item is the same action
    QCOMPARE(action->text(), menu);
    // The close button stays the last item of both.
    QCOMPARE(names(bar->actions()).last(), "B_Sair");
    QCOMPARE(names(popup->actions()).last(), "B_Sair");
}

// B_Novo is added in the derived constructor, after the base frame created B_Sair. Both lists must
// still read B_Novo then B_Sair. F2 and the menu item run the same bound handler, so novo counts 1
// and then 2.
void BaseFormsTest::descendantActionsJoinToolbarAndMenuBeforeClose() {
    ListScreen screen;
    auto* bar = screen.findChild<QToolBar*>("ToolBar1");
    QCOMPARE(names(bar->actions()), QStringList({"B_Novo", "B_Sair"}));
    QCOMPARE(names(screen.PopupMenu3()->actions()), QStringList({"B_Novo", "B_Sair"}));
    // The "5" frame starts with its spacer panel.
    QCOMPARE(bar->widgetForAction(bar->actions().first())->objectName(), "Panel_Separator_1");

    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    // The key is sent to the window, not to a control, so only the action's F2 shortcut can
    // trigger the handler.
    QTest::keyClick(&screen, Qt::Key_F2);
    QCOMPARE(screen.novo, 1);
    screen.PopupMenu3()->actions().at(0)->trigger();
    QCOMPARE(screen.novo, 2);
}

// TFilter's OK finishes the dialog with Rejected, not Accepted. The close comes after the override
// has read the plate. The same dialog is then reopened to check that Esc also rejects.
void BaseFormsTest::filterOkClosesRejectedAfterHandler() {
    PlateDialog dialog;
    new QHBoxLayout(dialog.clientArea());
    dialog.clientArea()->layout()->addWidget(dialog.plate);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.plate->setText("ABC1D23");

    // Triggering the action calls the virtual B_OKClick, so PlateDialog's override runs instead of
    // the base handler alone.
    dialog.B_OK()->trigger();

    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), int(QDialog::Rejected));
    QVERIFY(dialog.visibleDuringHandler);  // the close waits for the handler to return
    QCOMPARE(dialog.accepted, "ABC1D23");

    dialog.open();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(dialog.plate, Qt::Key_Escape);  // Esc is B_Cancela
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished[1][0].toInt(), int(QDialog::Rejected));
}

// Unlike TFilter, TFilter5's OK (SpeedButton2) makes the focused editor post its text, which fires
// editingFinished. It then finishes with Accepted.
void BaseFormsTest::filter5OkPostsTheEditorAndAccepts() {
    TFilter5 dialog;
    auto* quantity = new QLineEdit(dialog.clientArea());
    new QHBoxLayout(dialog.clientArea());
    dialog.clientArea()->layout()->addWidget(quantity);
    QString posted;
    // Captures the editor's text when editingFinished fires, to show that the typed "7" was posted
    // before the dialog closed.
    QObject::connect(quantity, &QLineEdit::editingFinished, [&] { posted = quantity->text(); });
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    quantity->setFocus();
    QTest::keyClicks(quantity, "7");

    dialog.SpeedButton2()->trigger();

    QCOMPARE(posted, "7");
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), int(QDialog::Accepted));
}

// SpeedButton1 and Esc each finish with Rejected. The dialog is reopened between them, and Esc is
// sent to the dialog itself with no editor involved.
void BaseFormsTest::filter5CancelAndEscReject() {
    TFilter5 dialog;
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.SpeedButton1()->trigger();
    dialog.open();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished[0][0].toInt(), int(QDialog::Rejected));
    QCOMPARE(finished[1][0].toInt(), int(QDialog::Rejected));
}

// Whatever way text is pasted into a line edit of a form, only its first line goes in,
// where the cursor was; the text around the cursor stays.
void BaseFormsTest::pastedTextKeepsItsFirstLine_data() {
    QTest::addColumn<QString>("how");  // "keys" (Ctrl+V) or "menu" (the paste slot)
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("cursorAfter");

    // Every clipboard case runs once through the key sequence and once through the slot, so both
    // paste paths must behave the same.
    for (const char* how : {"keys", "menu"}) {
        // Worked case: "ABCD" with the cursor at 2, pasting the first line "0000100001", gives
        // "AB0000100001CD" with the cursor at 2+10 = 12.
        QTest::addRow("%s two labels", how) << how << "0000100001\n0000100002"
                                            << "AB0000100001CD" << 12;
        QTest::addRow("%s line end CRLF", how) << how << "0000100001\r\n"
                                               << "AB0000100001CD" << 12;
        // A lone CR also ends the first line: only "X1" is inserted, so the cursor goes to 4.
        QTest::addRow("%s old Mac line end", how) << how << "X1\rX2"
                                                  << "ABX1CD" << 4;
        // An empty first line inserts nothing: the text stays "ABCD" and the cursor stays at 2.
        QTest::addRow("%s empty first line", how) << how << "\nX2"
                                                  << "ABCD" << 2;
        QTest::addRow("%s one line unchanged", how) << how << "X1"
                                                    << "ABX1CD" << 4;
    }
}

void BaseFormsTest::pastedTextKeepsItsFirstLine() {
    QFETCH(QString, how);
    QFETCH(QString, clipboard);
    QFETCH(QString, textAfter);
    QFETCH(int, cursorAfter);

    // The paste rule is checked on a plain form and on TFilter5, each with a fresh Screen.
    for (const QString& kind : {QStringLiteral("TF_Single_Form"), QStringLiteral("TFilter5")}) {
        Screen s(kind);
        s.form->show();
        QVERIFY(QTest::qWaitForWindowActive(s.form.get()));
        s.edit1->setText("ABCD");
        s.edit1->setFocus();
        s.edit1->setCursorPosition(2);
        // The clipboard is set after focus and cursor are in place, just before the paste.
        QGuiApplication::clipboard()->setText(clipboard);

        // QKeySequence::Paste sends the platform's paste keys to the edit.
        if (how == "keys")
            QTest::keySequence(s.edit1, QKeySequence::Paste);
        else
            QMetaObject::invokeMethod(s.edit1, "paste");

        QCOMPARE(s.edit1->text(), textAfter);
        QCOMPARE(s.edit1->cursorPosition(), cursorAfter);
    }
}

// Creates the application object and runs every private slot of BaseFormsTest. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(BaseFormsTest)
#include "test_base_forms.moc"
