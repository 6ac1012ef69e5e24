#pragma once

#include <QString>
#include <cstdint>

#include "ui/dialogs/dialogo_senha.h"

// Approval before a load is closed or a closing is reversed (labels "Usuário" and
// "Senha"). Shown with the focus on the password; Enter presses "&OK" and Esc
// "&Cancela". After it closes the caller reads Conectou, Current_User, Codigo_User and
// the typed user name from Usuario() (the approving user).
class TF_Login_Aprovacao : public dialogs::DialogoSenha {
    Q_OBJECT
public:
    TF_Login_Aprovacao(db::Connection& conn, app::Interaction& interaction,
                       QWidget* parent = nullptr);

    QString Current_User;
    std::int64_t Codigo_User = 0;

protected:
    void aoConectar(const desk::ProvaLogin& prova) override;
    void aoRecusar() override;
    void enterEm(QLineEdit* campo) override;
};
