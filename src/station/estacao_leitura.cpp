#include <QScopeGuard>

#include "database/connection.h"
#include "station/estacao_expedicao.h"

namespace estacao {

// ---- Transactions -----------------------------------------------------------------------

void EstacaoExpedicao::abreTransacaoLeitura() {
    if (!transacao_ && !conexao().inTransaction()) transacao_.emplace(conexao());
}

void EstacaoExpedicao::FinalizaGravacao(bool gravou) {
    leitura_.gravou = gravou;
    if (!gravou && vExpedidoPesandoCapoteSemEtiqueta) v_expediu_quarteio = false;
    if (!transacao_) return;
    if (transacao_->isActive()) {
        if (gravou && !conexao().transactionFailed())
            transacao_->commit();
        else
            transacao_->rollback();
    }
    transacao_.reset();
}

// ---- The reading pipeline -----------------------------------------------------------------
//
// Transactions of a reading. The checks read without a transaction of the reading and
// without row locks: each statement sees what is committed and nothing is held while a
// message or a decision panel waits for the operator. Rows that must survive a refusal
// (the end of a stoppage, a confirmed hanging-line weight, the label-reading log) are
// written by their own short statements that commit by themselves; data the operator
// may look at after a refusal (the FIFO details) is kept outside any rollback. Only the
// registration takes row locks, in one short transaction after every dialog was
// answered. A reading starts with nothing open: whatever an earlier reading left open
// is rolled back, never committed.

void EstacaoExpedicao::iniciaLeitura() {
    transacao_.reset();
    const QString texto = CodBarra;
    const std::optional<double> quantidade = xquantidadeInformada;
    const std::optional<double> peso = pesoInformado;
    xquantidadeInformada.reset();
    pesoInformado.reset();
    leitura_ = Leitura{};
    leitura_.texto = texto;
    if (quantidade) leitura_.xquantidade = *quantidade;
    if (peso) leitura_.peso = *peso;
    layouts_.limpa();
    imprimeEmpresa_.reset();
}

void EstacaoExpedicao::ProcessaLeituraEtiqueta() {
    iniciaLeitura();
    const auto fim = qScopeGuard([this] { limpezaFinal(); });
    if (CodBarra.isEmpty()) return;

    // The steps in their order; the first refusal ends the reading, a warning is shown
    // and the reading goes on.
    using Passo = ResultadoPasso (EstacaoExpedicao::*)();
    static constexpr Passo kPassos[] = {
        &EstacaoExpedicao::decodificaCaixa,       // box number and side
        &EstacaoExpedicao::quantidadeDaEtiqueta,  // pieces the label stands for
        &EstacaoExpedicao::abreLoteDaCaixa,       // the box's unshipped lot
        &EstacaoExpedicao::dadosDaCaixa,          // product, weight, dates: lot or label
        &EstacaoExpedicao::casaItemPedido,        // the order item of the box
        &EstacaoExpedicao::localizaComposicaoDaCaixa,
        &EstacaoExpedicao::verificaProdutoNoPedido,
        &EstacaoExpedicao::registraLeitura,  // weight limits and registration
    };
    try {
        for (const Passo passo : kPassos) {
            const ResultadoPasso resultado = (this->*passo)();
            if (resultado.avisou()) {
                const Recusa& m = resultado.mensagem();
                MostraMensagemExpedicao(m.mensagem, m.tamanho, m.comoRotulo, m.detalhes);
            } else if (resultado.recusou()) {
                encerraComRecusa(resultado);
                return;
            }
            if (leitura_.encerrada) return;
        }
    } catch (...) {
        transacao_.reset();
        throw;
    }
}

void EstacaoExpedicao::encerraComRecusa(const ResultadoPasso& resultado) {
    // Rolled back before the message: no dialog waits on the reading's transaction.
    FinalizaGravacao(false);
    desligaArquivoBalanca();
    CodBarra.clear();
    if (resultado.silenciosa()) return;
    leitura_.vErro = true;
    const Recusa& m = resultado.mensagem();
    MostraMensagemExpedicao(m.mensagem, m.tamanho, m.comoRotulo, m.detalhes);
}

ResultadoPasso EstacaoExpedicao::registraLeitura() {
    // Every check passed: the box is ready to register. Until the registration is
    // wired the reading ends here, recording nothing and holding nothing open.
    leitura_.prontaParaRegistro = true;
    return ResultadoPasso::continua();
}

void EstacaoExpedicao::limpezaFinal() {
    controles_["Edit_Carcaca"].texto = QString();
    controles_["EditCodBarra"].texto = QString();
    leitura_.peso = 0;
}

}  // namespace estacao
