#pragma once

#include "ui/dialogs/dialogo_senha.h"

// Password of a user who must also hold a shipping right (labels "Usuário" and
// "Senha"): the maximum-load release and the loading station's item closing. Enter in
// Usuario moves to Senha, Enter in Senha presses "&OK", Esc presses "&Cancela". After
// it closes the caller reads Conectou and asks Usuario_Liberado for the typed user.
class TF_Verifica_Senha : public dialogs::DialogoSenha {
    Q_OBJECT
public:
    TF_Verifica_Senha(db::Connection& conn, app::Interaction& interaction,
                      QWidget* parent = nullptr);

    // Which right Usuario_Liberado tests: ending an order item (true) or letting a
    // load go (false, at creation).
    bool encerra_item = false;

    // The right of the user name typed in the dialog; false while its password has not
    // been accepted.
    bool Usuario_Liberado();

protected:
    void antesDeProvar() override;
    void enterEm(QLineEdit* campo) override;
};
