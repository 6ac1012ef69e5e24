/*
 * Message and feedback helpers of the shipping station. They store the detail behind a message and
 * derive its bars, play the error, OK and order sounds, and refuse a step. recusa records a
 * refusal result and then aborts silently, so callers treat it as the end of the step.
 * desligaArquivoBalanca acts only when a scale file is configured.
 */
#include "app/interaction.h"
#include "database/connection.h"
#include "database/routines/session_routines.h"
#include "devices/sinal_erro.h"
#include "devices/sons_estacao.h"
#include "station/estacao_expedicao.h"

namespace estacao {

// ---- Messages ----------------------------------------------------------------------------

void EstacaoExpedicao::DefineDetalheMensagem(const QString& texto, const QString& formato,
                                             double maximo, double minimo, double expedido,
                                             double pedido) {
    // The detail stays until the next call, and barrasMensagem builds its bars from whichever
    // detail was stored last.
    detalhe_ = DetalheMensagem{texto, formato, maximo, minimo, expedido, pedido};
}

BarrasMensagem EstacaoExpedicao::barrasMensagem() {
    // The bars only add context to a message: a database that fails to fill them (a lost
    // connection) leaves them bare and the message is still shown.
    try {
        return calculaBarras(conexao(), relogio(), detalhe_,
                             controles_.marcado("cbLeituraDePallets"), codigoEmpresa(),
                             imprimeEmpresaAtual());
    } catch (const std::exception&) {
        return BarrasMensagem{};
    }
}

void EstacaoExpedicao::sinalErro() {
    devices::CanalSerial* leitor = nullptr;
    try {
        // The serial reader is handed over only when the reader type is "S" and serial feedback is
        // 1; otherwise null is passed and only the sound file is used.
        if (tipoLeitor_ == u"S" && FeedBackLeitorSerial == 1) leitor = leitorSerial_;
    } catch (...) {
    }
    devices::emiteSinalErro(player_, devices::arquivoSom(QStringLiteral("c:\\work\\Erro.wav")),
                            leitor);
}

void EstacaoExpedicao::MostraMensagemExpedicao(const QString& texto, int tamanho, bool comoRotulo,
                                               bool detalhes) {
    operador_.MostraMensagemExpedicao(texto, tamanho, comoRotulo, detalhes);
}

void EstacaoExpedicao::recusa(const QString& texto, int tamanho, bool comoRotulo) {
    // The refusal is recorded before abortSilently, so the caller's step ends with that result.
    encerraComRecusa(ResultadoPasso::recusa(texto, tamanho, comoRotulo));
    app::abortSilently();
}

void EstacaoExpedicao::desligaArquivoBalanca() {
    // A blank or whitespace-only scale file means there is nothing to switch off.
    if (contexto_.arquivo_balanca.trimmed().isEmpty()) return;
    controles_["b_Liga"].habilitado = false;
    controles_["b_Liga"].marcado = false;
}

void EstacaoExpedicao::SomOK() {
    if (!player_) return;
    const QString arquivo = devices::arquivoSomOK(devices::PortasLocais());
    // Falls back to a beep when the OK sound is disabled or play reports failure; with no player
    // nothing sounds.
    if (!playerOkHabilitado || !player_->play(arquivo)) player_->beep();
}

void EstacaoExpedicao::SomPedido() {
    if (!player_) return;
    const QString arquivo = devices::arquivoSomPedido(devices::PortasLocais());
    if (!playerPedidoHabilitado || !player_->play(arquivo)) player_->beep();
}

}  // namespace estacao
