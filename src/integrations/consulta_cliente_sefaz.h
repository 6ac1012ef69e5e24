#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "integrations/tf_sefaz.h"

namespace db {
class Connection;
}
namespace app {
class Interaction;
}

namespace sefaz {

enum class CorLinha { Preto, Verde, Vermelho };

struct LinhaRelatorio {
    QString texto;
    CorLinha cor = CorLinha::Preto;
};

// Where the check shows its progress and its report. The window implements it with
// its label, progress bar and rich text; every method has a do-nothing default.
class RelatorioConsulta {
public:
    virtual ~RelatorioConsulta() = default;
    // Progress 0, caption empty, text cleared.
    virtual void limpa() {}
    virtual void legenda(const QString& texto) { (void)texto; }
    // The whole text replaced (no coloured lines).
    virtual void texto(const QString& texto) { (void)texto; }
    virtual void progressoMaximo(int maximo) { (void)maximo; }
    virtual void avancaProgresso() {}
    // One line appended at the end with its colour.
    virtual void linha(const QString& texto, CorLinha cor) {
        (void)texto;
        (void)cor;
    }
};

// Asks for the password of the person who approves going on (the password dialog of
// the desk) and gives the user name whose password was accepted; empty when none was.
using AprovacaoSenha = std::function<QString()>;

// Report lines of the check.
inline const QString kLinhaSeparadora =
    QStringLiteral("+--------+-------------------------------+-----------------+------------+");
inline const QString kLinhaTitulo =
    QStringLiteral("| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |");

// The taxpayer status check of a manifest's customers, without widgets: selects the
// customers of the manifest's orders, asks the registry about each (TF_SEFAZ), writes
// the result into the order, the customer's occurrences and, for a customer that is
// not enabled, the blocking history, and reports each customer in a line.
class ConsultaClienteSefaz {
public:
    ConsultaClienteSefaz(db::Connection& conn, std::shared_ptr<TF_SEFAZ> sefaz);

    // Results of the last check.
    double romaneioConsulta = 0;
    bool bloqueado = false;        // some customer is blocked
    double qtdeNaoConsultado = 0;  // orders whose customer could not be checked
    QString sMsg;                  // codes of the blocked customers, "\r" between them

    // Some order of the manifest belongs to a category whose customer is checked.
    bool ExigeConsultaSefaz(double romaneio);

    // The check of every customer of romaneioConsulta, reported to `relatorio`; the
    // caption says when it has ended. An error while handling one customer is
    // reported in its line and that customer counts as not checked; the next one
    // follows. Database errors outside that propagate. Each customer's registry query
    // is asked of the gateway of its order's company.
    void ConsultaClientesRomaneio(RelatorioConsulta& relatorio);
    // Stops a check in progress (from a handler that runs while the gateway is
    // waited for): the query under way ends, and the customers not yet asked about
    // count as not checked. Blocked customers and private persons are still reported
    // as such, since that takes no query.
    void interrompe();
    bool interrompida() const { return interrompida_; }

    // Whether the orders that could not be checked may ship: `aprovacao` asks for the
    // password of whoever approves (none, or none accepted: false), and that person
    // must hold the release right (otherwise a warning and a silent abort). The
    // desk's own account proves nothing about who is at the keyboard.
    bool validarPedidosSemConsulta(app::Interaction& interaction, const AprovacaoSenha& aprovacao);

    // "B" when the customer's latest blocking-history entry is a block.
    QString SituacaoBloqueioCliente(double codigoCliente);

    TF_SEFAZ& sefaz() { return *sefaz_; }
    // The report of the last check (the same lines `relatorio` received).
    const std::vector<LinhaRelatorio>& linhas() const { return linhas_; }

private:
    struct Cliente;
    void consultaCliente(const Cliente& cliente, const QString& prefixo,
                         RelatorioConsulta& relatorio);
    void AtualizaSituacaoSefazPedido(const Cliente& cliente, const QString& situacao);
    void RegistraOcorrenciaCliente(const Cliente& cliente, const QString& historico,
                                   const QString& resposta);
    void RegistraBloqueioCliente(double codigoCliente);
    // The customer was not asked about: its order waits for a release.
    void naoConsultado(const Cliente& cliente, const QString& prefixo,
                       RelatorioConsulta& relatorio);
    void escreve(RelatorioConsulta& relatorio, const QString& texto, CorLinha cor);
    void bloqueia(double codigoCliente);

    db::Connection& conn_;
    std::shared_ptr<TF_SEFAZ> sefaz_;
    std::vector<LinhaRelatorio> linhas_;
    bool interrompida_ = false;
};

}  // namespace sefaz
