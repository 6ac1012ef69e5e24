/*
 * Turns lines from the serial barcode reader into labels and hands them to the station one at a
 * time. Each line is trimmed, upper-cased and queued. The queue is drained at once when nothing is
 * being handled and no suspension is active; otherwise it is drained later from the event loop by
 * a zero-delay timer. processando_ keeps a label from being handled inside another's handling,
 * suspensoes_ counts nested suspensions, and agendada_ keeps at most one timer pending.
 */
#include "devices/leitor_codigo_barras.h"

#include <QTimer>

namespace devices {

QString mensagemLeitorSemPorta() {
    return QStringLiteral(
        "\r\nÉ necessário configurar a porta do Leitor no Parâmetros de Produção! ");
}

LeitorCodigoBarras::LeitorCodigoBarras(DestinoLeitura& destino, PortasLocais portas,
                                       QObject* parent)
    : QObject(parent), destino_(destino), porta_(std::move(portas)) {
    // A packet ends at CR LF, which is removed before recebePacote sees it.
    porta_.defineDelimitadores({}, "\r\n", false);
    connect(&porta_, &TransporteSerial::pacote, this, &LeitorCodigoBarras::recebePacote);
}

QString LeitorCodigoBarras::abrirConexaoLeitor(const TParametrizacaoPeriferico& p) {
    // Any other reader type, or a port already open, returns an empty message, meaning there is
    // nothing to show.
    if (p.TipoLeitor != u"S" || porta_.conectado()) return {};
    if (p.PortaComunicacaoLeitor.trimmed().isEmpty()) return mensagemLeitorSemPorta();
    return porta_.abre(configuracaoSerialLeitor(p));
}

void LeitorCodigoBarras::fecha() { porta_.fecha(); }

CanalSerial* LeitorCodigoBarras::canalFeedback(const TParametrizacaoPeriferico& p) {
    if (p.TipoLeitor != u"S" || p.EnviarFeedBackLeitorSerial != 1 || !porta_.conectado())
        return nullptr;
    return &porta_;
}

void LeitorCodigoBarras::recebePacote(const QByteArray& pacote) {
    // Latin-1 decoding maps each byte to exactly one character.
    const QString codBarra = QString::fromLatin1(pacote).trimmed().toUpper();
    if (codBarra.isEmpty()) return;  // a stray line break is no label
    fila_.push_back(codBarra);
    // A label arriving during handling only joins the queue; the running loop picks it up before
    // it returns.
    if (!processando_ && suspensoes_ == 0) processaFila();
}

void LeitorCodigoBarras::RetomaLeitorSerial() {
    // Extra resumes keep the count at zero rather than driving it negative.
    if (suspensoes_ > 0) --suspensoes_;
    // Scheduled rather than run here, so the labels are handled after the handler that suspended
    // has returned.
    if (suspensoes_ == 0 && !processando_ && !fila_.empty()) agendaFila();
}

void LeitorCodigoBarras::agendaFila() {
    if (agendada_) return;
    agendada_ = true;
    QTimer::singleShot(0, this, [this] {
        agendada_ = false;
        // Checked again because a suspension or another drain may have started before the timer
        // fired.
        if (!processando_ && suspensoes_ == 0) processaFila();
    });
}

void LeitorCodigoBarras::processaFila() {
    processando_ = true;
    try {
        // Tested on each turn: a handler that suspends stops the loop, and the rest wait for
        // RetomaLeitorSerial.
        while (!fila_.empty() && suspensoes_ == 0) {
            const QString codBarra = fila_.front();
            fila_.pop_front();
            destino_.ComDataPacket1Packet(codBarra);
        }
    } catch (...) {
        // Cleared before rethrowing so that later packets or the timer can drain the queue again.
        processando_ = false;
        // The labels behind the failed one are still handled, from the event loop.
        if (!fila_.empty()) agendaFila();
        throw;
    }
    processando_ = false;
}

}  // namespace devices
