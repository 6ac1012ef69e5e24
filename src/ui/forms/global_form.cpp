/*
 * Provides the base screen frame. Its constructor lets the caller's screen catch up on pending
 * events. Escape and the optional close button both end in B_SairClick. The "5" variant places a
 * one-pixel spacer before the first tool bar item.
 */
#include "ui/forms/global_form.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QMenu>
#include <QToolBar>

TF_Global_Form::TF_Global_Form(QWidget* parent) : forms::ToolbarForm(parent) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Global_Form::B_SairClick() { requestClose(CloseRequest::Close); }

void TF_Global_Form::escapePressed() {
    runHandler([this] { B_SairClick(); });
}

QAction* TF_Global_Form::installCloseButton(const QString& caption, const QString& menuCaption,
                                            const QString& toolTip) {
    createPopupMenu(QStringLiteral("PopupMenu3"));
    // The Escape shortcut on this action covers the same key that escapePressed handles.
    QAction* close = createAction(QStringLiteral("B_Sair"), caption, toolTip,
                                  QKeySequence(Qt::Key_Escape), menuCaption);
    addToolbarAction(close);
    keepLast(close);
    bindHandler(close, [this] { B_SairClick(); });
    return close;
}

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : TF_Global_Form(parent) {
    separator_ = new QFrame(this);
    separator_->setObjectName(QStringLiteral("Panel_Separator_1"));
    separator_->setFrameShape(QFrame::NoFrame);
    separator_->setFixedWidth(1);
    QToolBar* bar = toolBar();
    // On an empty tool bar, value(0) gives null and the spacer is simply appended.
    bar->insertWidget(bar->actions().value(0), separator_);
}
