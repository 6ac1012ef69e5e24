/*
 * Opens a configured serial device through the local port map, applies the configured settings and
 * turns its bytes into packets. readyRead is delivered queued to chegaramDados, which passes every
 * available byte through separador_ and emits pacote for each packet. envia writes and blocks
 * until the bytes are out. leDurante reads synchronously with the port's signals blocked, for
 * probing. abre always builds a new QSerialPort, and the old one's connection to this object is
 * cut before it is replaced.
 */
#include "devices/transporte_serial.h"

#include <QElapsedTimer>

namespace devices {

namespace {

QSerialPort::Parity paridadeQt(TParidadePeriferico p) {
    switch (p) {
        case TParidadePeriferico::ppNenhum:
            return QSerialPort::NoParity;
        case TParidadePeriferico::ppPar:
            return QSerialPort::EvenParity;
        case TParidadePeriferico::ppImpar:
            return QSerialPort::OddParity;
        case TParidadePeriferico::ppMarca:
            return QSerialPort::MarkParity;
        case TParidadePeriferico::ppEspaco:
            return QSerialPort::SpaceParity;
    }
    // Reached only by a value outside the listed enumerators.
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl fluxoQt(TControleFluxo f) {
    switch (f) {
        case TControleFluxo::cfNenhum:
            return QSerialPort::NoFlowControl;
        case TControleFluxo::cfHardware:
            return QSerialPort::HardwareControl;
        case TControleFluxo::cfSoftware:
            return QSerialPort::SoftwareControl;
    }
    // Reached only by a value outside the listed enumerators.
    return QSerialPort::NoFlowControl;
}

QString mensagemConfiguracao(const QString& porta, const QString& configuracao) {
    return QStringLiteral(
               "Porta de Comunicação \"%1\": %2 não é suportado(a) por este dispositivo.")
        .arg(porta, configuracao);
}

}  // namespace

QString mensagemPortaIndisponivel(const QString& porta) {
    return QStringLiteral(
               "Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.")
        .arg(porta);
}

TransporteSerial::TransporteSerial(PortasLocais portas, QObject* parent)
    : QObject(parent), portas_(std::move(portas)), porta_(std::make_unique<QSerialPort>()) {}

TransporteSerial::~TransporteSerial() {
    // The port's signals are cut from this object before closing, so its handlers do not run
    // during destruction.
    porta_->disconnect(this);
    fecha();
}

QString TransporteSerial::abre(const ConfiguracaoSerial& c) {
    // Closing first empties the splitter of the previous port; the configuration is stored even
    // when the opening then fails.
    fecha();
    configuracao_ = c;
    const QString dispositivo = portas_.dispositivo(c.porta);
    // A name that maps to no character device fails before any port object is touched.
    if (!dispositivoDeCaractere(dispositivo)) return mensagemPortaIndisponivel(c.porta);
    // Linux has no one-and-a-half stop bits: say so rather than open with another.
    if (c.stopBits == 1.5)
        return mensagemConfiguracao(c.porta, QStringLiteral("1,5 bits de parada"));
    // The old port no longer reaches chegaramDados once it is replaced.
    porta_->disconnect(this);
    porta_ = std::make_unique<QSerialPort>();
    // Queued: the packets are handled from the event loop, not inside the port's
    // readyRead, which the port does not emit again while it runs; a handler that
    // waits on a dialog would otherwise leave the next packets unannounced.
    connect(porta_.get(), &QSerialPort::readyRead, this, &TransporteSerial::chegaramDados,
            Qt::QueuedConnection);
    porta_->setPortName(dispositivo);
    if (!porta_->open(QIODevice::ReadWrite))
        return mensagemPortaIndisponivel(c.porta) + u'\n' + porta_->errorString();
    QString recusada;
    // Settings are tried in order and the first refusal stops the rest, so the message names only
    // that one. An unset baud rate or data-bit count keeps the port's own value. Any stop-bit
    // value but 2 means one stop bit, since 1.5 was refused above.
    if (c.baudRate && !porta_->setBaudRate(*c.baudRate))
        recusada = QStringLiteral("a velocidade de %1 bits por segundo").arg(*c.baudRate);
    else if (c.dataBits && !porta_->setDataBits(static_cast<QSerialPort::DataBits>(*c.dataBits)))
        recusada = QStringLiteral("%1 bits de dados").arg(*c.dataBits);
    else if (!porta_->setStopBits(c.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop))
        recusada = QStringLiteral("%1 bits de parada").arg(c.stopBits);
    else if (!porta_->setParity(paridadeQt(c.paridade)))
        recusada = QStringLiteral("a paridade");
    else if (!porta_->setFlowControl(fluxoQt(c.fluxo)))
        recusada = QStringLiteral("o controle de fluxo");
    if (!recusada.isEmpty()) {
        // Closed on refusal, so conectado() is false and no half-configured port stays open.
        porta_->close();
        return mensagemConfiguracao(c.porta, recusada);
    }
    // Discards whatever arrived before the opening finished, so the first packet starts from fresh
    // bytes.
    limpaBuffers();
    return {};
}

void TransporteSerial::fecha() {
    // On a closed port this returns at once, and the splitter is left as it is.
    if (!porta_->isOpen()) return;
    porta_->clear();
    porta_->close();
    separador_.limpa();
}

bool TransporteSerial::conectado() const { return porta_->isOpen(); }

bool TransporteSerial::envia(const QByteArray& dados) {
    if (!conectado()) return false;
    // A short write fails at once; otherwise the call waits in one-second slices until the output
    // buffer is empty, and a slice with no progress returns false.
    if (porta_->write(dados) != dados.size()) return false;
    while (porta_->bytesToWrite() > 0)
        if (!porta_->waitForBytesWritten(1000)) return false;
    return true;
}

void TransporteSerial::limpaBuffers() {
    if (porta_->isOpen()) {
        porta_->clear();
        // clear() empties the port's buffers; readAll also discards what the object has already
        // read in.
        porta_->readAll();
    }
    separador_.limpa();
}

void TransporteSerial::defineDelimitadores(const QByteArray& inicio, const QByteArray& fim,
                                           bool incluiDelimitadores) {
    separador_ = SeparadorPacotes(inicio, fim, incluiDelimitadores);
}

void TransporteSerial::chegaramDados() {
    // One notification can carry several packets, or none when a frame is still unfinished.
    const QList<QByteArray> pacotes = separador_.acrescenta(porta_->readAll());
    for (const QByteArray& p : pacotes) emit pacote(p);
}

QByteArray TransporteSerial::leDurante(int ms,
                                       const std::function<bool(const QByteArray&)>& basta) {
    QByteArray lido;
    if (!porta_->isOpen()) return lido;
    QElapsedTimer relogio;
    relogio.start();
    // Reading here takes the bytes before readyRead is delivered.
    const QSignalBlocker bloqueio(porta_.get());
    // The remaining time is recomputed on each pass: with ms=500 and 320 elapsed, the next wait is
    // at most 180; basta always sees everything read so far.
    for (qint64 resta = ms; resta > 0; resta = ms - relogio.elapsed()) {
        if (porta_->bytesAvailable() > 0 || porta_->waitForReadyRead(int(resta))) {
            lido += porta_->readAll();
            if (basta && basta(lido)) break;
        }
    }
    return lido;
}

// Probes by opening and closing a temporary port, so a port held by another program counts as not
// existing.
bool PortaSerialExiste(const PortasLocais& portas, const QString& nome) {
    const QString dispositivo = portas.dispositivo(nome);
    if (!dispositivoDeCaractere(dispositivo)) return false;
    QSerialPort porta(dispositivo);
    if (!porta.open(QIODevice::ReadWrite)) return false;
    porta.close();
    return true;
}

}  // namespace devices
