/*
 * Adapts the window TF_ExpedicaoNovoConsultaClienteSefaz to the desk::ConsultaContribuintes
 * interface of the opening chain, and builds the desk's set of opening operations.
 * ConsultaSefazJanela owns the window, gives it a password check for releasing unchecked orders,
 * and after each check copies the window's result fields into a desk::SituacaoContribuintes.
 * operacoesAbertura lets ligaDialogosAbertura fill the password and plate operations first, then
 * adds a factory for the taxpayer check.
 */
#include "ui/dialogs/abertura_janela.h"

#include <QLineEdit>

#include "ui/dialogs/dialogos_abertura.h"
#include "ui/dialogs/tf_expedicao_login.h"
#include "ui/sefaz/tf_expedicao_novo_consulta_cliente_sefaz.h"

namespace dialogs {

namespace {

class ConsultaSefazJanela : public desk::ConsultaContribuintes {
public:
    ConsultaSefazJanela(QWidget* dono, db::Connection& conn, app::Interaction& interaction)
        : janela_(conn, interaction, dono) {
        // Addresses are captured, not the objects, so conn and interaction must outlive the
        // window.
        db::Connection* c = &conn;
        app::Interaction* ui = &interaction;
        // Whose password was accepted: the release right is that person's.
        janela_.setAprovacaoSenha([this, c, ui] {
            // Parented to the window, so the login stacks above it; the name returned is the typed
            // one, not Current_User.
            TF_ExpedicaoLogin login(*c, *ui, &janela_);
            login.exec();
            return login.Conectou ? login.Usuario()->text() : QString();
        });
    }

    desk::SituacaoContribuintes gerenciaConsultaClienteSefaz(const db::Value& romaneio) override {
        janela_.gerenciaConsultaClienteSefaz(romaneio.toDouble());
        // The window's fields are read only after the check has returned.
        desk::SituacaoContribuintes situacao;
        situacao.bloqueado = janela_.bloqueado;
        situacao.sMsg = janela_.sMsg;
        situacao.qtdeNaoConsultado = janela_.qtdeNaoConsultado;
        return situacao;
    }

    bool validarPedidosSemConsulta() override { return janela_.validarPedidosSemConsulta(); }

private:
    TF_ExpedicaoNovoConsultaClienteSefaz janela_;
};

}  // namespace

std::unique_ptr<desk::ConsultaContribuintes> consultaContribuintesSefaz(
    QWidget* dono, db::Connection& conn, app::Interaction& interaction) {
    return std::make_unique<ConsultaSefazJanela>(dono, conn, interaction);
}

desk::OperacoesAbertura operacoesAbertura(QWidget* mesa, db::Connection& conn,
                                          app::Interaction& interaction) {
    desk::OperacoesAbertura operacoes;
    ligaDialogosAbertura(operacoes, mesa, conn, interaction);
    db::Connection* c = &conn;
    app::Interaction* ui = &interaction;
    // Each call creates a new check; mesa and the captured addresses must still be valid when it
    // runs.
    operacoes.consultaContribuintes = [mesa, c, ui] {
        return consultaContribuintesSefaz(mesa, *c, *ui);
    };
    return operacoes;
}

}  // namespace dialogs
