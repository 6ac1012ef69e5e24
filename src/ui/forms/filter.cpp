/*
 * Builds two small OK/Cancel dialogs on the tool bar form, both with 67 by 25 buttons and both
 * sized to fit their contents. TFilter uses the form5 Enter policy, so a memo keeps its Enter, and
 * both of its buttons only close it. TFilter5 uses the filter5 policy: a memo moves on, and Enter
 * with nothing focused reaches the form. Its buttons first take the focus from the active control,
 * then accept or reject.
 */
#include "ui/forms/filter.h"

#include <QAction>

#include "ui/forms/enter_key_navigator.h"

namespace {
constexpr QSize kDialogButton{67, 25};
}

TFilter::TFilter(QWidget* parent) : forms::ToolbarForm(parent) {
    setToolbarButtonSize(kDialogButton);
    ok_ = addToolbarAction(createAction(QStringLiteral("B_OK"), QStringLiteral("&OK")));
    cancela_ =
        addToolbarAction(createAction(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela")));
    bindHandler(ok_, [this] { B_OKClick(); });
    bindHandler(cancela_, [this] { B_CancelaClick(); });
    installEnterNavigator(forms::EnterPolicy::form5());
    setFitToContents(true);
}

void TFilter::B_OKClick() { requestClose(CloseRequest::Close); }
void TFilter::B_CancelaClick() { requestClose(CloseRequest::Close); }
// Escape triggers the action itself, so it runs exactly the handler bound to the button.
void TFilter::escapePressed() { cancela_->trigger(); }

TFilter5::TFilter5(QWidget* parent) : forms::ToolbarForm(parent) {
    setToolbarButtonSize(kDialogButton);
    ok_ = addToolbarAction(createAction(QStringLiteral("SpeedButton2"), QStringLiteral("&OK")));
    cancel_ =
        addToolbarAction(createAction(QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela")));
    bindHandler(ok_, [this] { SpeedButton2Click(); });
    bindHandler(cancel_, [this] { SpeedButton1Click(); });
    installEnterNavigator(forms::EnterPolicy::filter5());
    setFitToContents(true);
}

void TFilter5::postActiveControl() {
    // Taking the focus away lets the editor commit the value still being typed before the dialog
    // result is set.
    if (QWidget* focused = focusWidget()) focused->clearFocus();
}

void TFilter5::SpeedButton2Click() {
    postActiveControl();
    requestClose(CloseRequest::Accept);
}

void TFilter5::SpeedButton1Click() {
    postActiveControl();
    requestClose(CloseRequest::Reject);
}

void TFilter5::escapePressed() { cancel_->trigger(); }
