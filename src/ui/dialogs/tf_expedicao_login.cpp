#include "ui/dialogs/tf_expedicao_login.h"

#include <QAction>
#include <QFocusEvent>
#include <QLineEdit>

TF_ExpedicaoLogin::TF_ExpedicaoLogin(db::Connection& conn, app::Interaction& interaction,
                                     QWidget* parent)
    : DialogoSenha(conn, interaction, true, parent) {
    setObjectName(QStringLiteral("F_ExpedicaoLogin"));
}

void TF_ExpedicaoLogin::aoConectar(const desk::ProvaLogin& prova) {
    Current_User = prova.Current_User;
    Codigo_User = prova.Codigo_User;
}

void TF_ExpedicaoLogin::aoRecusar() { Current_User.clear(); }

void TF_ExpedicaoLogin::SenhaExit() {
    if (!Senha()->text().isEmpty()) B_OK()->trigger();
}

bool TF_ExpedicaoLogin::eventFilter(QObject* watched, QEvent* event) {
    // Only the operator leaving a filled-in field counts: not the dialog losing the
    // active window to a message box, nor the dialog going away.
    if (watched == Senha() && event->type() == QEvent::FocusOut && isVisible() && !Conectou &&
        !Senha()->text().isEmpty()) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
            motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason ||
            motivo == Qt::OtherFocusReason)
            // Once the focus has settled on the next control.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (isVisible() && !Conectou) runHandler([this] { SenhaExit(); });
                },
                Qt::QueuedConnection);
    }
    return DialogoSenha::eventFilter(watched, event);
}
