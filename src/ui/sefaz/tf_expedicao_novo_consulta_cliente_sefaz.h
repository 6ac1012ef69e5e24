#pragma once

#include <QString>
#include <memory>

#include "integrations/consulta_cliente_sefaz.h"
#include "ui/forms/single_form.h"

namespace Ui {
class TF_ExpedicaoNovoConsultaClienteSefazCliente;
}
namespace app {
class Interaction;
}
namespace db {
class Connection;
}
class QLabel;
class QProgressBar;
class QTextEdit;

// "Consulta Cliente Sefaz": checks the taxpayer registration of every customer of a
// manifest before it is opened for loading and shows the report of the check. The
// desk creates it, runs gerenciaConsultaClienteSefaz and then reads bloqueado, sMsg
// and qtdeNaoConsultado; validarPedidosSemConsulta releases the orders that could not
// be checked. The work is done by sefaz::ConsultaClienteSefaz; the window shows it.
class TF_ExpedicaoNovoConsultaClienteSefaz : public TF_Single_Form5 {
    Q_OBJECT
public:
    // `sefaz` null: a registry client with the workstation's settings.
    TF_ExpedicaoNovoConsultaClienteSefaz(db::Connection& conn, app::Interaction& interaction,
                                         QWidget* parent = nullptr,
                                         std::shared_ptr<TF_SEFAZ> sefaz = nullptr);
    ~TF_ExpedicaoNovoConsultaClienteSefaz() override;

    // Results of the check (the logic's fields).
    double& romaneioConsulta;
    bool& bloqueado;
    double& qtdeNaoConsultado;
    QString& sMsg;

    // Sets romaneioConsulta. When the manifest's order categories ask for the check,
    // shows the window modally; the check runs once, as soon as it is on screen, and
    // the operator closes it after reading the report. Otherwise nothing is shown and
    // the results say "not blocked, nothing unchecked". When the check stopped on an
    // error (already shown by the error form), or the window was closed before it
    // began, ends with a silent abort so that the manifest is not opened on an
    // incomplete check.
    //
    // The window answers the operator while the gateway is waited for: "&Sair", Esc
    // or closing the window stop the check (the customers not yet asked about count
    // as not checked) and close it once the check has stopped.
    void gerenciaConsultaClienteSefaz(double romaneio);
    // The check of romaneioConsulta, shown in the window.
    void executaConsultaSefaz();
    // The release of the orders whose customers could not be checked: the user's
    // right, then the approving password (see setAprovacaoSenha).
    bool validarPedidosSemConsulta();
    // Who asks the operator for the approving password (the desk's password dialog).
    // Without one, validarPedidosSemConsulta answers false.
    void setAprovacaoSenha(sefaz::AprovacaoSenha aprovacao) { aprovacao_ = std::move(aprovacao); }

    // The check of this opening ran to its end (or to where the operator stopped it).
    bool consultaConcluida() const { return concluida_; }
    // A check is running (its gateway query may be waiting).
    bool consultando() const { return consultando_; }

    // Stops a running check, then closes.
    void B_SairClick() override;

    sefaz::ConsultaClienteSefaz& consulta() { return *consulta_; }
    TF_SEFAZ& F_SEFAZ() { return consulta_->sefaz(); }

    QLabel* lblConsultandoRomaneio() const;
    QProgressBar* barraProgressoConsulta() const;
    QTextEdit* redtResultado() const;

protected:
    void FormShow() override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Progress 0, caption empty, report cleared.
    void LimpaResultado();

private:
    class Relatorio;
    TF_ExpedicaoNovoConsultaClienteSefaz(std::unique_ptr<sefaz::ConsultaClienteSefaz> consulta,
                                         app::Interaction& interaction, QWidget* parent);
    // Runs the check when this opening has not run it yet.
    void executaUmaVez();

    app::Interaction& interaction_;
    std::unique_ptr<sefaz::ConsultaClienteSefaz> consulta_;
    std::unique_ptr<Ui::TF_ExpedicaoNovoConsultaClienteSefazCliente> ui_;
    std::unique_ptr<Relatorio> relatorio_;
    sefaz::AprovacaoSenha aprovacao_;
    bool pendente_ = false;  // shown, check not started yet
    bool concluida_ = false;
    bool consultando_ = false;
};
