#pragma once

#include <memory>

#include "desk/abertura/credenciais.h"
#include "ui/forms/filter.h"

namespace Ui {
class LoginSenha;
}
class QLabel;
class QLineEdit;

namespace dialogs {

// What the three password dialogs share (caption "Login", the prompt "Digite
// o nome do usuário e a senha", the user name edit Usuario in upper case and the
// password edit Senha shown as '*'): "&OK" proves the typed user and password with a
// second connection to the database (desk::ProvaCredenciais) and closes the dialog
// when they are accepted; otherwise it shows "Senha e usuário não combinam !" and
// stays open on the password. "&Cancela" and Esc close it with Conectou false. The
// typed password is sent as typed, never shown, and cleared when the dialog is done.
class DialogoSenha : public TFilter {
    Q_OBJECT
public:
    ~DialogoSenha() override;

    // The credentials were accepted.
    bool Conectou = false;

    QLineEdit* Usuario() const;
    QLineEdit* Senha() const;
    QLabel* labelUsuario() const;
    QLabel* labelSenha() const;

    void B_OKClick() override;
    void B_CancelaClick() override;
    // Upper-cases the typed user name.
    virtual void UsuarioExit();

protected:
    DialogoSenha(db::Connection& conn, app::Interaction& interaction, bool focaSenha,
                 QWidget* parent);

    // Usuario := UsuarioBanco, Conectou := false and, when asked, the focus on Senha.
    void FormShow() override;
    // Runs before the credentials are proved.
    virtual void antesDeProvar() {}
    // After the credentials were proved, and after a refusal.
    virtual void aoConectar(const desk::ProvaLogin&) {}
    virtual void aoRecusar() {}
    // Enter typed in Usuario or Senha, for the edits given to trataEnterEm(); the
    // default moves on like any other control.
    virtual void enterEm(QLineEdit* campo);
    void trataEnterEm(QLineEdit* campo);

    bool eventFilter(QObject* watched, QEvent* event) override;

    db::Connection& conn_;
    app::Interaction& interaction_;

private:
    std::unique_ptr<Ui::LoginSenha> ui_;
    desk::ProvaLogin prova_;
    bool focaSenha_;
    bool provando_ = false;
};

}  // namespace dialogs
