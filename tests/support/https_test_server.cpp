/*
 * Makes throwaway certificates with the openssl command line and runs a small HTTPS/1.1 server for
 * tests. TestPki writes an extension file, creates two self-signed authorities, then creates a key
 * and a signing request for each server certificate and signs it with its issuer, and finally
 * loads the PEM files back; the first failure is kept in error_. TestHttpsServer wraps each
 * accepted descriptor in a server-side QSslSocket and keeps a buffer per socket until a full
 * header block and its Content-Length body have arrived. It then records the request and, unless
 * silent, writes one canned response and closes the connection.
 */
#include "https_test_server.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslSocket>
#include <QUrlQuery>

namespace {

QSslCertificate readCertificate(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QSslCertificate();
    return QSslCertificate(f.readAll(), QSsl::Pem);
}

QSslKey readKey(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QSslKey();
    // Loaded as an elliptic-curve key to match the ec options given to openssl; any failure to
    // open or parse gives a null key, which the constructor checks.
    return QSslKey(f.readAll(), QSsl::Ec, QSsl::Pem);
}

}  // namespace

TestPki::TestPki() {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    auto path = [this](const char* name) { return dir_.filePath(QString::fromLatin1(name)); };
    // Each req call makes a fresh P-256 key, and -nodes leaves it unencrypted so it can be loaded
    // without a passphrase.
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    QFile ext(path("server.ext"));
    if (!ext.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("cannot write server.ext");
        return;
    }
    // These extensions apply only when the server certificates are signed. They make localhost the
    // only subject alternative name, mark the certificate as not a CA and limit it to server
    // authentication.
    ext.write(
        "subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n"
        "keyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
    ext.close();

    // Each authority is self-signed and valid for two days, with CA:TRUE and certificate-signing
    // usage so it can issue the server certificates below. A failing call has already set error_,
    // so the constructor just stops.
    for (const char* name : {"ca", "other-ca"}) {
        const QString n = QString::fromLatin1(name);
        if (!openssl(QStringList{"req", "-x509"} + ec +
                     QStringList{"-keyout", path(name) + ".key", "-out", path(name) + ".pem",
                                 "-days", "2", "-subj", "/CN=Expedicao teste " + n, "-addext",
                                 "basicConstraints=critical,CA:TRUE", "-addext",
                                 "keyUsage=critical,keyCertSign,cRLSign"}))
            return;
    }
    for (auto [server, issuer] :
         {std::pair{"server", "ca"}, std::pair{"server-other", "other-ca"}}) {
        const QString s = QString::fromLatin1(server);
        const QString i = QString::fromLatin1(issuer);
        if (!openssl(QStringList{"req"} + ec +
                     QStringList{"-keyout", path(server) + ".key", "-out", path(server) + ".csr",
                                 "-subj", "/CN=localhost"}))
            return;
        // -CAcreateserial lets openssl create a serial file next to the issuer's PEM the first
        // time that issuer signs.
        if (!openssl({"x509", "-req", "-in", path(server) + ".csr", "-CA", path(issuer) + ".pem",
                      "-CAkey", path(issuer) + ".key", "-CAcreateserial", "-out",
                      path(server) + ".pem", "-days", "2", "-extfile", path("server.ext")}))
            return;
    }
    ca = readCertificate(path("ca.pem"));
    otherCa = readCertificate(path("other-ca.pem"));
    server = readCertificate(path("server.pem"));
    serverKey = readKey(path("server.key"));
    serverOfOtherCa = readCertificate(path("server-other.pem"));
    serverOfOtherCaKey = readKey(path("server-other.key"));
    // openssl can exit with 0 and still leave a file that does not parse; any null result makes
    // ok() false.
    if (ca.isNull() || otherCa.isNull() || server.isNull() || serverKey.isNull() ||
        serverOfOtherCa.isNull() || serverOfOtherCaKey.isNull())
        error_ = QStringLiteral("openssl made unreadable certificates");
}

bool TestPki::openssl(const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), arguments);
    // The call fails on a 60-second timeout, a crash or a non-zero exit. The message names the
    // subcommand (the first argument) and includes the merged stdout and stderr.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error_ = QStringLiteral("openssl %1: %2")
                     .arg(arguments.value(0), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

QByteArray ReceivedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

QString ReceivedRequest::path() const {
    // target holds only the path and query, so a dummy origin is added for QUrl to parse it;
    // "/nfe?x=1" gives "/nfe".
    return QUrl(QStringLiteral("https://localhost") + QString::fromLatin1(target)).path();
}

QString ReceivedRequest::query(const QString& name) const {
    const QUrlQuery q(QUrl(QStringLiteral("https://localhost") + QString::fromLatin1(target)));
    if (!q.hasQueryItem(name)) return {};
    return q.queryItemValue(name, QUrl::FullyDecoded);
}

TestHttpsServer::TestHttpsServer(QSslCertificate certificate, QSslKey key)
    : certificate_(std::move(certificate)), key_(std::move(key)) {}

// Port 0 lets the system pick a free port; port() reports it once listening succeeds.
bool TestHttpsServer::start() { return listen(QHostAddress::LocalHost, 0); }

void TestHttpsServer::incomingConnection(qintptr descriptor) {
    // The socket is parented to the server, so any still open die with it.
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(certificate_);
    socket->setPrivateKey(key_);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        buffers_.remove(socket);
        // deleteLater is used because this runs inside the socket's own signal.
        socket->deleteLater();
    });
    socket->startServerEncryption();
}

void TestHttpsServer::readFrom(QSslSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    // Nothing is parsed until the blank line that ends the headers; partial data waits in the
    // buffer.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;

    ReceivedRequest request;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lines are split on '\n' and trimmed, which drops the '\r'; lines with no colon, or a
        // colon first, are skipped.
        if (colon <= 0) continue;
        request.headers.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        // The name is compared case-insensitively and the last Content-Length wins; a missing or
        // unparsable value means no body.
        if (line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    // With headers ending at 100 and a length of 20, 124 bytes are needed: 100, plus 4 for the
    // blank line, plus 20.
    if (buffer.size() < end + 4 + length) return;  // the body is still coming
    request.body = buffer.mid(end + 4, length);
    // Bytes past this request stay buffered but are parsed only on the next readyRead.
    buffer.remove(0, end + 4 + length);
    requests.push_back(request);
    if (silent) return;

    const CannedResponse r =
        handler ? handler(request) : CannedResponse{404, "Not Found", {}, "text/plain"};
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + r.reason + "\r\n";
    out += "Content-Type: " + r.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    // One request per connection: Connection: close, and disconnectFromHost lets pending data go
    // out before closing.
    out += "Connection: close\r\n\r\n";
    out += r.body;
    socket->write(out);
    socket->disconnectFromHost();
}

// The port is free only at return; another process could bind it afterwards.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
