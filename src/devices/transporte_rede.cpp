/*
 * Runs a TCP scale connection with two single-shot timers. conecta resets the state and starts the
 * prazo_ deadline and the first attempt. A connection stops the deadline and sets avisou_. Any
 * drop or error clears the splitter and, while ativo_ holds, starts reconexao_, whose timeout
 * calls tenta again. falhou lets indisponivel fire at most once per conecta. fecha clears ativo_,
 * which ends the reconnection cycle.
 */
#include "devices/transporte_rede.h"

#include "devices/transporte_serial.h"

namespace devices {

TransporteRede::TransporteRede(QObject* parent) : QObject(parent) {
    reconexao_.setSingleShot(true);
    // The default pause between attempts, changeable through setIntervaloReconexaoMs.
    reconexao_.setInterval(2000);
    prazo_.setSingleShot(true);
    prazo_.setInterval(kPrazoConexaoMs);
    connect(&reconexao_, &QTimer::timeout, this, &TransporteRede::tenta);
    connect(&prazo_, &QTimer::timeout, this, [this] {
        // The deadline reports only when still not connected; falhou keeps it to one message per
        // conecta.
        if (!conectado()) falhou(mensagemPortaIndisponivel(endereco()));
    });
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        prazo_.stop();
        avisou_ = true;  // connected once: later drops are silent
    });
    // Queued, as for the serial port: a handler waiting on a dialog must not leave
    // the next frames unannounced.
    connect(
        &socket_, &QTcpSocket::readyRead, this,
        [this] {
            for (const QByteArray& p : separador_.acrescenta(socket_.readAll())) emit pacote(p);
        },
        Qt::QueuedConnection);
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        separador_.limpa();
        if (ativo_ && !reconexao_.isActive()) reconexao_.start();
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        separador_.limpa();
        // Reported only before the first connection and while the deadline runs; errors after a
        // connection or after the deadline go unannounced.
        if (!avisou_ && prazo_.isActive()) {
            prazo_.stop();
            falhou(QStringLiteral("Não foi possível abrir a porta de comunicação \"%1\"\n%2")
                       .arg(endereco(), socket_.errorString()));
        }
        // Reconnects only once the socket is really unconnected, so an error during an attempt in
        // progress does not restart it.
        if (ativo_ && socket_.state() == QAbstractSocket::UnconnectedState &&
            !reconexao_.isActive())
            reconexao_.start();
    });
}

TransporteRede::~TransporteRede() {
    // The socket outlives the members its handlers use: silence it first.
    socket_.disconnect(this);
    fecha();
}

void TransporteRede::defineDelimitadores(const QByteArray& inicio, const QByteArray& fim,
                                         bool incluiDelimitadores) {
    separador_ = SeparadorPacotes(inicio, fim, incluiDelimitadores);
}

QString TransporteRede::endereco() const { return QStringLiteral("%1:%2").arg(host_).arg(porta_); }

void TransporteRede::conecta(const QString& host, quint16 porta) {
    fecha();
    host_ = host;
    porta_ = porta;
    ativo_ = true;
    avisou_ = false;
    prazo_.start();
    tenta();
}

void TransporteRede::tenta() {
    if (!ativo_) return;
    separador_.limpa();
    // Drops any half-open attempt so that each attempt starts from a clean socket.
    socket_.abort();
    socket_.connectToHost(host_, porta_);
}

void TransporteRede::fecha() {
    // Cleared first, so a disconnected signal raised by the abort below schedules no reconnection.
    ativo_ = false;
    reconexao_.stop();
    prazo_.stop();
    socket_.abort();
    separador_.limpa();
}

void TransporteRede::falhou(const QString& mensagem) {
    if (avisou_) return;
    avisou_ = true;
    emit indisponivel(mensagem);
}

}  // namespace devices
