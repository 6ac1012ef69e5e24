/*
 * Approval login built on DialogoSenha with its flag set to true. A proven login copies the user
 * name and code from the proof, a refusal blanks the name, and Enter in either field presses "OK".
 */
#include "ui/dialogs/tf_login_aprovacao.h"

#include <QAction>
#include <QLabel>

TF_Login_Aprovacao::TF_Login_Aprovacao(db::Connection& conn, app::Interaction& interaction,
                                       QWidget* parent)
    : DialogoSenha(conn, interaction, true, parent) {
    setObjectName(QStringLiteral("F_Login_Aprovacao"));
    labelUsuario()->setText(QStringLiteral("Usuário"));
    labelSenha()->setText(QStringLiteral("Senha"));
    trataEnterEm(Usuario());
    trataEnterEm(Senha());
}

void TF_Login_Aprovacao::aoConectar(const desk::ProvaLogin& prova) {
    Current_User = prova.Current_User;
    Codigo_User = prova.Codigo_User;
}

// Only the name is cleared; Codigo_User keeps its last value.
void TF_Login_Aprovacao::aoRecusar() { Current_User.clear(); }

void TF_Login_Aprovacao::enterEm(QLineEdit*) { B_OK()->trigger(); }
