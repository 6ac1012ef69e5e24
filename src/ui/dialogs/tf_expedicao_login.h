#pragma once

#include <QString>
#include <cstdint>

#include "ui/dialogs/dialogo_senha.h"

// Password before a manifest is opened for loading (labels "&Usuário" and "&Senha").
// Shown with the focus on the password; leaving a non-empty password presses "&OK";
// Esc presses "&Cancela". After it closes the caller reads Conectou and, after a
// success, Current_User and Codigo_User (the module connection's user), and the typed
// user name from Usuario().
class TF_ExpedicaoLogin : public dialogs::DialogoSenha {
    Q_OBJECT
public:
    TF_ExpedicaoLogin(db::Connection& conn, app::Interaction& interaction,
                      QWidget* parent = nullptr);

    QString Current_User;
    std::int64_t Codigo_User = 0;

    // Leaving the password field with something typed in it presses "&OK".
    virtual void SenhaExit();

protected:
    void aoConectar(const desk::ProvaLogin& prova) override;
    void aoRecusar() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
