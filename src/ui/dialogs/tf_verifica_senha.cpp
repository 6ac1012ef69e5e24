#include "ui/dialogs/tf_verifica_senha.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include "database/connection.h"

TF_Verifica_Senha::TF_Verifica_Senha(db::Connection& conn, app::Interaction& interaction,
                                     QWidget* parent)
    : DialogoSenha(conn, interaction, false, parent) {
    setObjectName(QStringLiteral("F_Verifica_Senha"));
    labelUsuario()->setText(QStringLiteral("Usuário"));
    labelSenha()->setText(QStringLiteral("Senha"));
    trataEnterEm(Senha());
}

void TF_Verifica_Senha::antesDeProvar() {
    // Reaches the module's connection first, so that a dropped one fails here.
    conn_.exec("SELECT /*PRG #4760*/ 1");
}

void TF_Verifica_Senha::enterEm(QLineEdit* campo) {
    if (campo == Senha()) B_OK()->trigger();
}

bool TF_Verifica_Senha::Usuario_Liberado() {
    // A right counts only for a user who proved the password.
    if (!Conectou) return false;
    return desk::UsuarioLiberado(conn_, Usuario()->text(), encerra_item);
}
