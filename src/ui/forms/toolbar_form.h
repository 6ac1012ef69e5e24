#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QToolBar;

namespace Ui {
class ToolbarForm;
}

namespace forms {

class EnterKeyNavigator;
struct EnterPolicy;

// The frame every window of the module shares: the white tool bar strip across the top
// (Panel_ToolBar with Panel_TopToolBar, ToolBar1 and Bevel_Panel, drawn in
// toolbar_form.ui) over a client area that holds the screen's own controls. A screen
// drawn in Designer as a plain widget is set up into clientArea().
//
// Event handlers of a form run through runHandler(): a silent abort ends one quietly,
// any other error goes to the module's error reporter, and a close requested while a
// handler runs takes effect when the outermost handler returns, so the rest of the
// handler still runs with the form on screen.
class ToolbarForm : public QDialog {
    Q_OBJECT
public:
    enum class CloseRequest { None, Close, Accept, Reject };

    explicit ToolbarForm(QWidget* parent = nullptr);
    ~ToolbarForm() override;

    QFrame* toolbarPanel() const;  // Panel_ToolBar
    QToolBar* toolBar() const;     // ToolBar1
    QWidget* clientArea() const;   // Panel_Client
    // The form's pop-up menu (PopupMenu3 of the single forms); null when it has none.
    QMenu* popupMenu() const { return popup_; }
    // Null on forms without Enter handling.
    EnterKeyNavigator* enterNavigator() const { return navigator_; }

    void runHandler(const std::function<void()>& handler);
    CloseRequest pendingClose() const { return pendingClose_; }

protected:
    // The form opens at the size its contents need (dialogs), once.
    void setFitToContents(bool fit) { fitToContents_ = fit; }
    // A tool bar action: `caption` on the button, `menuCaption` (default: the caption)
    // in the pop-up menu, both with their '&' accelerators.
    QAction* createAction(const QString& objectName, const QString& caption,
                          const QString& toolTip = {}, const QKeySequence& shortcut = {},
                          const QString& menuCaption = {});
    // Puts the action on the tool bar and in the pop-up menu (when the form has one),
    // before the actions kept last (the close button), and makes its shortcut work
    // anywhere in the form. One QAction is both the button and its menu twin.
    QAction* addToolbarAction(QAction* action);
    // A separator on the tool bar and in the pop-up menu, at the same place.
    QAction* addToolbarSeparator();
    // The action stays after everything added later.
    void keepLast(QAction* action);
    // The action's trigger runs the handler through runHandler(). Bind a lambda that
    // calls a virtual method so that descendants replace the handler by overriding it.
    void bindHandler(QAction* action, std::function<void()> handler);
    void setToolbarButtonSize(QSize size);

    QMenu* createPopupMenu(const QString& objectName);
    EnterKeyNavigator* installEnterNavigator(const EnterPolicy& policy);

    // Closes the form (Close: through closeEvent with QDialog::Rejected; Accept, Reject:
    // the modal result), at once or when the running handler returns. None cancels.
    void requestClose(CloseRequest how = CloseRequest::Close);

    // Esc that no shortcut took. The default closes the form.
    virtual void escapePressed();
    // Runs each time the form is shown; descendants call the base first.
    virtual void FormShow() {}

    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitButton(QAction* action);
    bool fitToContents_ = false;
    QAction* firstKeptLast(const QList<QAction*>& among) const;
    void applyPendingClose();

    std::unique_ptr<Ui::ToolbarForm> ui_;
    QPointer<QMenu> popup_;
    EnterKeyNavigator* navigator_ = nullptr;
    QList<QPointer<QAction>> keptLast_;
    QSize buttonSize_{70, 26};
    int handlerDepth_ = 0;
    CloseRequest pendingClose_ = CloseRequest::None;
};

}  // namespace forms
