#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QTableView;
class QWidget;

namespace forms {

// What Enter does on a form, by the kind of control that has the focus. A data grid
// always moves to its next column and lets the key through; a push button keeps its
// Enter (it clicks); any other control gives the focus to the next control in tab order
// and swallows the key.
struct EnterPolicy {
    enum class Memo { TakesEnter, MovesFocus };        // QPlainTextEdit, QTextEdit
    enum class NoFocus { MovesFocus, PassesThrough };  // no control of the form has the focus

    Memo memo = Memo::TakesEnter;
    NoFocus noFocus = NoFocus::MovesFocus;
    // Errors thrown while the focus moves (a control's exit handler) are dropped.
    bool ignoreFocusErrors = false;

    // TF_Single_Form: even a memo moves on.
    static EnterPolicy singleForm() { return {Memo::MovesFocus, NoFocus::MovesFocus, false}; }
    // TF_Single_Form5, TFilter and the detail grid forms: a memo gets its new line.
    static EnterPolicy form5() { return {Memo::TakesEnter, NoFocus::MovesFocus, false}; }
    // TFilter5: a memo moves on, Enter with nothing focused reaches the form.
    static EnterPolicy filter5() { return {Memo::MovesFocus, NoFocus::PassesThrough, true}; }
};

// Sees every Enter typed in a form before the focused control does, and applies the
// form's policy. One instance per form, owned by the form; it watches the application's
// key events and acts only on those whose target lies inside its form.
class EnterKeyNavigator : public QObject {
    Q_OBJECT
public:
    EnterKeyNavigator(QWidget* form, EnterPolicy policy);
    ~EnterKeyNavigator() override;

    EnterPolicy policy() const { return policy_; }
    void setPolicy(EnterPolicy policy) { policy_ = policy; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Enter reaches this control untouched; for a control whose own Enter handling
    // matters (it then moves the focus itself when it wants to).
    void passEnterTo(QWidget* control);

    // The Tab step from the form's focused control (or from the start of the tab chain).
    void moveToNextControl();

    // Selects the next visible column of the current row, wrapping to the first.
    static void moveToNextColumn(QTableView* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleEnter(QWidget* focused, QWidget* target, const QKeyEvent* key);

    QPointer<QWidget> form_;
    EnterPolicy policy_;
    bool enabled_ = true;
    bool forwarding_ = false;
    QList<QPointer<QWidget>> passThrough_;
};

}  // namespace forms
