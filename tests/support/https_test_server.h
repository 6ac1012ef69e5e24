#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <utility>
#include <vector>

class QSslSocket;

// Certificate authorities and server certificates made with the openssl command line
// in a temporary folder: `ca` signs `server` (for the host name "localhost" only);
// `otherCa` signs `serverOfOtherCa` (also "localhost").
class TestPki {
public:
    TestPki();
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    QSslCertificate ca;
    QSslCertificate otherCa;
    QSslCertificate server;
    QSslKey serverKey;
    QSslCertificate serverOfOtherCa;
    QSslKey serverOfOtherCaKey;
    QString caFile() const { return dir_.filePath(QStringLiteral("ca.pem")); }

private:
    bool openssl(const QStringList& arguments);
    QTemporaryDir dir_;
    QString error_;
};

struct ReceivedRequest {
    QByteArray method;
    QByteArray target;  // path and query as sent
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;  // case-insensitive
    QString path() const;
    // A query value, percent-decoded; null when the item is absent.
    QString query(const QString& name) const;
};

struct CannedResponse {
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;
    QByteArray contentType = "application/xml; charset=utf-8";
};

// A local HTTPS server for the tests (QTcpServer + QSslSocket): it presents the given
// certificate, records every request and answers it through `handler`, or never
// answers at all when `silent` is set (the handshake completes, then nothing comes).
class TestHttpsServer : public QTcpServer {
public:
    TestHttpsServer(QSslCertificate certificate, QSslKey key);
    // Listens on 127.0.0.1 at a free port.
    bool start();
    quint16 port() const { return serverPort(); }

    std::function<CannedResponse(const ReceivedRequest&)> handler;
    bool silent = false;
    std::vector<ReceivedRequest> requests;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void readFrom(QSslSocket* socket);
    QSslCertificate certificate_;
    QSslKey key_;
    QHash<QSslSocket*, QByteArray> buffers_;
};

// A port on 127.0.0.1 where nobody listens (bound, then released).
quint16 closedPort();
