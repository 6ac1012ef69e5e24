/*
 * Two close-button screens over the global forms, with Spanish (TF_Single_Form) or Portuguese
 * (TF_Single_Form5) texts. Each constructor sets the dialog window flags, installs one close
 * action that serves as both button and menu item, and installs an Enter policy. Esc reaches
 * Sair1Click, which triggers that action, so whatever handler is bound to it runs.
 */
#include "ui/forms/single_form.h"

#include <QAction>

#include "ui/forms/enter_key_navigator.h"

namespace {
constexpr Qt::WindowFlags kSingleFormFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
    Qt::WindowCloseButtonHint;
}

TF_Single_Form::TF_Single_Form(QWidget* parent) : TF_Global_Form(parent) {
    setWindowFlags(kSingleFormFlags);
    sair_ = installCloseButton(QStringLiteral("&Sair"), QStringLiteral("&Salir"),
                               QStringLiteral("Cerra la pantalla"));
    installEnterNavigator(forms::EnterPolicy::singleForm());
}

void TF_Single_Form::B_SairClick() {
    TF_Global_Form::B_SairClick();
    // requestClose waits while a handler is running: when this click runs through runHandler, the
    // form closes only after the outermost handler returns.
    requestClose(CloseRequest::Close);
}

void TF_Single_Form::Sair1Click() { sair_->trigger(); }

void TF_Single_Form::escapePressed() { Sair1Click(); }

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setWindowFlags(kSingleFormFlags);
    sair_ = installCloseButton(QStringLiteral("&Sair"), QStringLiteral("&Sair"),
                               QStringLiteral("Fechar a tela"));
    installEnterNavigator(forms::EnterPolicy::form5());
}

void TF_Single_Form5::B_SairClick() {
    TF_Global_Form5::B_SairClick();
    requestClose(CloseRequest::Close);
}

void TF_Single_Form5::Sair1Click() { sair_->trigger(); }

void TF_Single_Form5::escapePressed() { Sair1Click(); }
