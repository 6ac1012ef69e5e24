/*
 * Sends a byte buffer to a network printer over raw TCP. The address is checked, a connection is
 * made and the data is flushed, with each wait bounded by the same timeout; failures are raised as
 * FalhaPorta by step.
 */
#include "devices/impressao/saida_rede.h"

#include <QTcpSocket>
#include <QUrl>

#include "devices/impressao/falha_porta.h"

namespace impressao {

namespace {

constexpr int kPortaImpressoraRede = 9100;

QString erroDoSocket(const QTcpSocket& socket, int esperaMs) {
    // A timeout gets its own message giving the wait in seconds: 10000 ms reads 10 segundos and
    // 2500 ms reads 2.5 segundos.
    if (socket.error() == QAbstractSocket::SocketTimeoutError)
        return QStringLiteral("A impressora não respondeu em %1 segundos.")
            .arg(QString::number(esperaMs / 1000.0));
    return socket.errorString();
}

}  // namespace

bool EnderecoRede(const QString& porta) {
    return porta.startsWith(QLatin1String("socket://"), Qt::CaseInsensitive) ||
           porta.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive);
}

void EscreveRede(const QString& endereco, const QByteArray& dados, int esperaMs) {
    const QUrl url(endereco, QUrl::StrictMode);
    // An address with anything after the host and port, such as a queue path, is refused. When no
    // port is given, 9100 is used.
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty())
        throw FalhaPorta(EtapaPorta::Abrir, QStringLiteral("Endereço de impressora inválido."));
    QTcpSocket socket;
    socket.connectToHost(url.host(), static_cast<quint16>(url.port(kPortaImpressoraRede)));
    if (!socket.waitForConnected(esperaMs))
        throw FalhaPorta(EtapaPorta::Abrir, erroDoSocket(socket, esperaMs));
    if (socket.write(dados) != dados.size())
        throw FalhaPorta(EtapaPorta::Escrever, socket.errorString());
    // write only buffers the data, so this loop waits until the socket has sent everything, each
    // wait lasting up to esperaMs.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(esperaMs))
            throw FalhaPorta(EtapaPorta::Escrever, erroDoSocket(socket, esperaMs));
    // A slow disconnect is aborted rather than raised, since the data has already been written.
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState &&
        !socket.waitForDisconnected(esperaMs))
        socket.abort();
}

}  // namespace impressao
