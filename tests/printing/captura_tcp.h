#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

// A port-9100 printer on a local port the system picks: accepts one connection at a
// time and returns everything received until the sender closes.
class CapturaTcp {
public:
    CapturaTcp() { servidor_.listen(QHostAddress::LocalHost, 0); }
    quint16 porta() const { return servidor_.serverPort(); }
    QString endereco(const char* esquema = "socket") const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(esquema)).arg(porta());
    }
    // Waits for the next job (up to `esperaMs` for it to start).
    QByteArray recebe(int esperaMs = 10000) {
        if (!servidor_.hasPendingConnections() && !servidor_.waitForNewConnection(esperaMs))
            return {};
        std::unique_ptr<QTcpSocket> s(servidor_.nextPendingConnection());
        QByteArray dados;
        while (true) {
            dados += s->readAll();
            if (s->state() != QAbstractSocket::ConnectedState) break;
            if (!s->waitForReadyRead(esperaMs) && s->state() == QAbstractSocket::ConnectedState)
                break;
        }
        return dados + s->readAll();
    }
    bool temConexao() {
        return servidor_.hasPendingConnections() || servidor_.waitForNewConnection(0);
    }

private:
    QTcpServer servidor_;
};
