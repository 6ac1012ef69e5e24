/*
 * Shared dialog frame: a tool bar over a client area, whose actions appear on both the tool bar
 * and an optional pop-up menu and run their handlers through runHandler. runHandler counts how
 * deeply handlers are nested. requestClose records a pending close and applies it at once only at
 * depth zero; otherwise it waits until the outermost handler returns. keepLast marks actions that
 * later additions are inserted before. Bare Esc, the context menu and non-spontaneous shows are
 * routed to escapePressed, the pop-up menu and FormShow.
 */
#include "ui/forms/toolbar_form.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>

#include "app/error_guard.h"
#include "ui/forms/enter_key_navigator.h"
#include "ui/forms/single_line_paste.h"
#include "ui_toolbar_form.h"

namespace forms {

ToolbarForm::ToolbarForm(QWidget* parent) : QDialog(parent), ui_(new Ui::ToolbarForm) {
    ui_->setupUi(this);
    setObjectName(QString());  // the descendant names its form
}

ToolbarForm::~ToolbarForm() = default;

QFrame* ToolbarForm::toolbarPanel() const { return ui_->Panel_ToolBar; }
QToolBar* ToolbarForm::toolBar() const { return ui_->ToolBar1; }
QWidget* ToolbarForm::clientArea() const { return ui_->Panel_Client; }

void ToolbarForm::runHandler(const std::function<void()>& handler) {
    ++handlerDepth_;
    app::guarded(handler);
    // Only the outermost handler applies a queued close; nested handlers leave it pending.
    if (--handlerDepth_ == 0) applyPendingClose();
}

QAction* ToolbarForm::createAction(const QString& objectName, const QString& caption,
                                   const QString& toolTip, const QKeySequence& shortcut,
                                   const QString& menuCaption) {
    // The menu shows menuCaption, or caption when that is empty; the tool bar button shows the
    // icon text.
    auto* action = new QAction(menuCaption.isEmpty() ? caption : menuCaption, this);
    action->setObjectName(objectName);
    action->setIconText(caption);  // set explicitly, the button keeps its accelerator
    if (!toolTip.isEmpty()) action->setToolTip(toolTip);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

QAction* ToolbarForm::firstKeptLast(const QList<QAction*>& among) const {
    // Returns the first action in `among`, in its order, that was kept last, so inserting before
    // it places the new action ahead of every kept-last action. Null means append at the end.
    // keptLast_ holds QPointers, so a deleted action reads as null and never matches.
    for (QAction* a : among)
        for (const auto& kept : keptLast_)
            if (kept == a) return a;
    return nullptr;
}

QAction* ToolbarForm::addToolbarAction(QAction* action) {
    // The tool bar and the menu are searched separately, each for its own first kept-last action.
    toolBar()->insertAction(firstKeptLast(toolBar()->actions()), action);
    if (!action->isSeparator()) {
        fitButton(action);
        // A caption that changes later (Encerrar / Desfazer) keeps its button wide enough.
        connect(action, &QAction::changed, this, [this, action] { fitButton(action); });
    }
    if (popup_) popup_->insertAction(firstKeptLast(popup_->actions()), action);
    QWidget::addAction(action);  // its shortcut works even with the tool bar hidden
    return action;
}

// A button is at least the frame's button size and never narrower than its caption: when
// the window is too narrow the tool bar moves whole buttons to its extension menu
// instead of cutting their captions.
void ToolbarForm::fitButton(QAction* action) {
    if (QWidget* button = toolBar()->widgetForAction(action)) {
        button->setMinimumSize(0, 0);  // let the size hint follow the caption again
        // For example, a button size of 70x26 and a caption hint of 95x22 give a minimum of 95x26.
        button->setMinimumSize(buttonSize_.expandedTo(button->sizeHint()));
    }
}

QAction* ToolbarForm::addToolbarSeparator() {
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    return addToolbarAction(separator);
}

// Affects only actions added afterwards; actions already placed are not moved.
void ToolbarForm::keepLast(QAction* action) { keptLast_.append(action); }

void ToolbarForm::bindHandler(QAction* action, std::function<void()> handler) {
    connect(action, &QAction::triggered, this,
            [this, handler = std::move(handler)] { runHandler(handler); });
}

void ToolbarForm::setToolbarButtonSize(QSize size) {
    buttonSize_ = size;
    for (QAction* a : toolBar()->actions())
        if (!a->isSeparator()) fitButton(a);
}

QMenu* ToolbarForm::createPopupMenu(const QString& objectName) {
    // The menu is created once; later calls return the existing menu and ignore objectName.
    if (!popup_) {
        popup_ = new QMenu(this);
        popup_->setObjectName(objectName);
    }
    return popup_;
}

EnterKeyNavigator* ToolbarForm::installEnterNavigator(const EnterPolicy& policy) {
    // A second install replaces the policy rather than creating a second navigator.
    if (navigator_)
        navigator_->setPolicy(policy);
    else
        navigator_ = new EnterKeyNavigator(this, policy);
    return navigator_;
}

void ToolbarForm::requestClose(CloseRequest how) {
    pendingClose_ = how;
    if (handlerDepth_ == 0) applyPendingClose();
}

void ToolbarForm::applyPendingClose() {
    // The request is cleared before acting, so handlers run during close, accept or reject see
    // None and do not repeat it.
    const CloseRequest how = std::exchange(pendingClose_, CloseRequest::None);
    switch (how) {
        case CloseRequest::None:
            break;
        case CloseRequest::Close:
            close();
            break;
        case CloseRequest::Accept:
            accept();
            break;
        case CloseRequest::Reject:
            reject();
            break;
    }
}

void ToolbarForm::escapePressed() { requestClose(CloseRequest::Close); }

void ToolbarForm::keyPressEvent(QKeyEvent* event) {
    // Only Esc without modifiers is taken here; Shift+Esc and the like go to QDialog's own
    // handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        escapePressed();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ToolbarForm::contextMenuEvent(QContextMenuEvent* event) {
    // With no menu, or an empty one, QDialog's default context menu handling runs.
    if (popup_ && !popup_->isEmpty()) {
        popup_->exec(event->globalPos());
        return;
    }
    QDialog::contextMenuEvent(event);
}

void ToolbarForm::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, such as restoring a minimized window; only
    // shows started by the application resize the form and run FormShow.
    if (fitToContents_ && !event->spontaneous()) {
        // Small dialogs open at the size their controls need, not the frame's default.
        fitToContents_ = false;
        adjustSize();
    }
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        // Runs on every such show, so line edits created since the last show are covered too;
        // edits already hooked are skipped by their property.
        keepFirstLinePasted(this);
        FormShow();
    }
}

}  // namespace forms
