/*
 * Implements the shared login dialog: the Ui::LoginSenha form is built in the client area, and the
 * event filter handles Enter in both edits and leaving the user name. B_OKClick upper-cases the
 * name and proves it with the password through prova_. Around the proof it calls the hooks
 * antesDeProvar, aoConectar or aoRecusar that subclasses override. It then either closes the
 * dialog or returns the focus to the password. The password text is cleared on success, on cancel
 * and on destruction.
 */
#include "ui/dialogs/dialogo_senha.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QValidator>

#include "database/routines/session_routines.h"
#include "ui/forms/enter_key_navigator.h"
#include "ui_login_senha.h"

namespace dialogs {

namespace {

// Turns whatever is typed into upper case.
class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // Always Acceptable: the text is replaced in place, so typing "abc" shows "ABC".
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

DialogoSenha::DialogoSenha(db::Connection& conn, app::Interaction& interaction, bool focaSenha,
                           QWidget* parent)
    : TFilter(parent),
      conn_(conn),
      interaction_(interaction),
      ui_(new Ui::LoginSenha),
      prova_(conn, interaction),
      focaSenha_(focaSenha) {
    ui_->setupUi(clientArea());
    setWindowTitle(QStringLiteral("Login"));
    Usuario()->setValidator(new Maiusculas(Usuario()));
    // Every typed character shows as '*'.
    Senha()->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Both edits report to eventFilter below, where Enter and the user name's focus-out are
    // handled.
    Usuario()->installEventFilter(this);
    Senha()->installEventFilter(this);
}

DialogoSenha::~DialogoSenha() {
    // Guarded because Senha() reads through ui_.
    if (ui_) Senha()->clear();
}

QLineEdit* DialogoSenha::Usuario() const { return ui_->Usuario; }
QLineEdit* DialogoSenha::Senha() const { return ui_->Senha; }
QLabel* DialogoSenha::labelUsuario() const { return ui_->Label2; }
QLabel* DialogoSenha::labelSenha() const { return ui_->Label3; }

void DialogoSenha::FormShow() {
    TFilter::FormShow();
    runHandler([this] {
        Conectou = false;
        // Preset on every showing from the connection's user, upper-cased, so an earlier typed
        // name is not kept.
        Usuario()->setText(rotinas::UsuarioBanco(conn_).toUpper());
        if (focaSenha_) Senha()->setFocus();
    });
}

void DialogoSenha::UsuarioExit() { Usuario()->setText(Usuario()->text().toUpper()); }

void DialogoSenha::B_OKClick() {
    // Leaving the password field can press "&OK" while a refusal is on screen.
    if (provando_) return;
    // Reset on every return path, so a later click can prove again.
    QScopedValueRollback<bool> emCurso(provando_, true);
    antesDeProvar();
    // The user edit may still have focus and so not have been upper-cased on exit yet.
    UsuarioExit();
    if (prova_.prova(Usuario()->text(), Senha()->text())) {
        Conectou = true;
        aoConectar(prova_);
        Senha()->clear();
        requestClose(CloseRequest::Close);
        return;
    }
    Conectou = false;
    aoRecusar();
    Senha()->setFocus();
    // The refused password stays selected, so the next keystroke replaces it.
    Senha()->selectAll();
}

void DialogoSenha::B_CancelaClick() {
    Conectou = false;
    Senha()->clear();
    TFilter::B_CancelaClick();
}

void DialogoSenha::trataEnterEm(QLineEdit* campo) {
    if (enterNavigator()) enterNavigator()->passEnterTo(campo);
}

void DialogoSenha::enterEm(QLineEdit*) {
    if (enterNavigator()) enterNavigator()->moveToNextControl();
}

bool DialogoSenha::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Usuario() && event->type() == QEvent::FocusOut) {
        UsuarioExit();
    } else if ((watched == Usuario() || watched == Senha()) && event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        // Only a plain Return or Enter is taken; with any modifier the key goes on to TFilter.
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            tecla->modifiers() == Qt::NoModifier) {
            enterEm(static_cast<QLineEdit*>(watched));
            // Consumed here, so the edit itself never sees the Enter.
            return true;
        }
    }
    return TFilter::eventFilter(watched, event);
}

}  // namespace dialogs
