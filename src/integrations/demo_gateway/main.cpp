// A stand-in of the electronic-document gateway for the demo plant. It listens on
// localhost only and answers the taxpayer registry query
//
//   GET /ManagerAPIWeb/nfe/conscad?grupo=G&cnpj=C&CNPJConsCad=N&UF=U
//
// with the file <respostas>/<N>.xml ("{dhCons}" in it becomes the time of the query)
// or, when there is none, with the registry's "not registered" status 259. When
// EXPEDICAO_GATEWAY_USUARIO and EXPEDICAO_GATEWAY_SENHA are set, every request must
// carry those credentials (HTTP basic authentication); otherwise none is checked.
// One line per request goes to the standard output; credentials are never printed.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QUrl>
#include <QUrlQuery>
#include <cstdio>

namespace {

// Runs a single-threaded Qt server whose GatewayDemo parses raw HTTP/1.1 request heads by hand and
// writes each answer itself. A request flows from aceita, to le on each readyRead, to atende,
// which builds a Resposta, and then to responde, which serializes it, sends it, closes the socket
// and logs. A connection's bytes build up in pendentes_ until the blank line ending the header
// arrives, and any request body is ignored. Each answer closes the connection, so every socket
// serves one request. The 64 KiB cap bounds how much a client can buffer without ever ending its
// header.
constexpr qsizetype kMaximoCabecalho = 64 * 1024;

// Holds everything responde needs for one answer. The defaults describe a 200 XML reply, so atende
// overrides only what differs. The brace-initialized error answers rely on the member order:
// status, motivo, corpo, tipo, registro.
struct Resposta {
    int status = 200;
    QByteArray motivo = "OK";
    QByteArray corpo;
    QByteArray tipo = "application/xml; charset=utf-8";
    QString registro;  // what the log line says about the answer
};

// Owns the listening server and the per-socket buffers, and must outlive the event loop; main
// keeps it on the stack until app.exec() returns. Credentials are fixed at construction, and an
// empty usuario_ turns the check off whatever senha_ holds.
class GatewayDemo : public QObject {
public:
    GatewayDemo(QString respostas, QString usuario, QString senha)
        : respostas_(std::move(respostas)), usuario_(std::move(usuario)), senha_(std::move(senha)) {
        QObject::connect(&servidor_, &QTcpServer::newConnection, this, [this] { aceita(); });
    }

    // Binds to the loopback address only. With porta 0 the system chooses a port, which is why
    // main prints porta() rather than the number it asked for.
    bool escuta(quint16 porta) { return servidor_.listen(QHostAddress::LocalHost, porta); }
    QString erro() const { return servidor_.errorString(); }
    quint16 porta() const { return servidor_.serverPort(); }

private:
    // Drains every queued connection in one call, since one newConnection signal can stand for
    // several. Each socket is deleted later on disconnect. Its readyRead handler uses the socket
    // as context, so the handler goes away with the socket.
    void aceita() {
        while (QTcpSocket* socket = servidor_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { le(socket); });
        }
    }

    // Runs on each readyRead: it appends the new bytes to the socket's buffer and does nothing
    // more until the header's terminating blank line is present. Only the request line and the
    // Authorization field are then used. For example, "GET /x?a=1 HTTP/1.1" gives method GET and
    // target /x?a=1.
    void le(QTcpSocket* socket) {
        QByteArray& dados = pendentes_[socket];
        dados += socket->readAll();
        const qsizetype fim = dados.indexOf("\r\n\r\n");
        if (fim < 0) {
            // A header still unterminated past 64 KiB is refused instead of buffered further.
            // Below that size the call just returns and waits for more bytes.
            if (dados.size() > kMaximoCabecalho) {
                Resposta r{431,
                           "Request Header Fields Too Large",
                           {},
                           "text/plain",
                           "cabeçalho grande demais"};
                responde(socket, r, QStringLiteral("?"));
            }
            return;
        }
        const QByteArray cabecalho = dados.left(fim);
        // Splitting on '\n' and trimming each line accepts both CRLF and bare LF line endings.
        const QList<QByteArray> linhas = cabecalho.split('\n');
        const QList<QByteArray> pedido = linhas.value(0).trimmed().split(' ');
        QByteArray autorizacao;
        // Field names are compared case-insensitively, and if Authorization appears more than
        // once, the last one wins.
        for (qsizetype i = 1; i < linhas.size(); ++i) {
            const QByteArray linha = linhas[i].trimmed();
            const qsizetype doisPontos = linha.indexOf(':');
            if (doisPontos > 0 && linha.left(doisPontos).trimmed().toLower() == "authorization")
                autorizacao = linha.mid(doisPontos + 1).trimmed();
        }
        // A missing target becomes an empty string, whose parsed path is empty, so atende answers
        // 404 unless the method check failed first.
        const QString alvo = QString::fromLatin1(pedido.value(1));
        // Only the part before '?' is logged, so query values never reach the output.
        responde(socket, atende(pedido.value(0), alvo, autorizacao), alvo.section('?', 0, 0));
    }

    // Checks the method, then the path, then the credentials, then the CNPJ, and the first failure
    // decides the answer. A malformed CNPJ still gets status 200 with an EXCEPTION text body,
    // while a bad UF is only blanked.
    Resposta atende(const QByteArray& metodo, const QString& alvo, const QByteArray& autorizacao) {
        if (metodo != "GET")
            return {405, "Method Not Allowed", {}, "text/plain", "método não aceito"};
        // The target is a server-relative path, so a fixed scheme and host are prefixed to let
        // QUrl split it into path and query.
        const QUrl url(QStringLiteral("http://localhost") + alvo);
        if (url.path() != QLatin1String("/ManagerAPIWeb/nfe/conscad"))
            return {404, "Not Found", {}, "text/plain", "endereço desconhecido"};
        if (!usuario_.isEmpty()) {
            // The expected value is rebuilt and compared byte for byte, so a lower-case "basic" or
            // a different encoding of the same pair is refused with 401.
            const QByteArray esperado =
                "Basic " + (usuario_ + QLatin1Char(':') + senha_).toUtf8().toBase64();
            if (autorizacao != esperado)
                return {401, "Unauthorized", {}, "text/plain", "credenciais recusadas"};
        }
        const QUrlQuery consulta(url);
        // The CNPJ as the customer's row keeps it, with or without punctuation.
        QString cnpj = consulta.queryItemValue(QStringLiteral("CNPJConsCad"), QUrl::FullyDecoded);
        // Example: "12.345.678/0001-90" becomes "12345678000190", which is 14 digits and passes
        // the check below.
        cnpj.remove(QRegularExpression(QStringLiteral("[./-]")));
        // Upper-casing lets "sp" pass as "SP".
        QString uf = consulta.queryItemValue(QStringLiteral("UF"), QUrl::FullyDecoded).toUpper();
        // Only digits name a file, so the query can never reach outside the folder.
        static const QRegularExpression digitos(QStringLiteral("^[0-9]{11,14}$"));
        static const QRegularExpression sigla(QStringLiteral("^[A-Z]{2}$"));
        if (!digitos.match(cnpj).hasMatch()) {
            Resposta r;
            r.corpo = "EXCEPTION: CNPJConsCad deve ter de 11 a 14 digitos";
            r.tipo = "text/plain; charset=utf-8";
            r.registro = QStringLiteral("CNPJ inválido");
            return r;
        }
        // A UF that is not two letters is left empty in both the log and the reply rather than
        // refused.
        if (!sigla.match(uf).hasMatch()) uf.clear();
        // Local time in ISO 8601 form, shared by the {dhCons} substitution and the fallback reply.
        const QString agora = QDateTime::currentDateTime().toString(Qt::ISODate);
        Resposta r;
        // The name is only the checked digits plus ".xml" inside respostas_. A missing or
        // unreadable file falls through to the not-registered reply.
        QFile arquivo(QDir(respostas_).filePath(cnpj + QStringLiteral(".xml")));
        if (arquivo.open(QIODevice::ReadOnly)) {
            // Surrounding whitespace is trimmed, and every occurrence of {dhCons} is replaced, not
            // just the first.
            r.corpo = arquivo.readAll().trimmed();
            r.corpo.replace("{dhCons}", agora.toUtf8());
            r.registro = QStringLiteral("CNPJConsCad=%1 UF=%2 -> %3")
                             .arg(cnpj, uf, QFileInfo(arquivo).fileName());
        } else {
            r.corpo =
                QStringLiteral(
                    "<retConsCad versao=\"2.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                    "<infCons><verAplic>DEMO</verAplic><cStat>259</cStat>"
                    "<xMotivo>Rejeicao: CNPJ da consulta nao cadastrado como contribuinte na UF"
                    "</xMotivo><UF>%1</UF><CNPJ>%2</CNPJ><dhCons>%3</dhCons></infCons>"
                    "</retConsCad>")
                    .arg(uf, cnpj, agora)
                    .toUtf8();
            r.registro =
                QStringLiteral("CNPJConsCad=%1 UF=%2 -> não cadastrado (259)").arg(cnpj, uf);
        }
        return r;
    }

    // Drops the buffer first, so a later read on this socket starts from empty. Content-Length is
    // the byte size of corpo. "Connection: close" plus disconnectFromHost, which lets written
    // bytes go out before closing, make each socket serve one answer.
    void responde(QTcpSocket* socket, const Resposta& r, const QString& caminho) {
        pendentes_.remove(socket);
        QByteArray saida = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + r.motivo + "\r\n";
        saida += "Content-Type: " + r.tipo + "\r\n";
        // The challenge tells clients such as browsers to retry with basic credentials.
        if (r.status == 401) saida += "WWW-Authenticate: Basic realm=\"ManagerAPIWeb\"\r\n";
        saida += "Content-Length: " + QByteArray::number(r.corpo.size()) + "\r\n";
        saida += "Connection: close\r\n\r\n";
        saida += r.corpo;
        socket->write(saida);
        socket->disconnectFromHost();
        QTextStream(stdout) << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"))
                            << ' ' << caminho << ' ' << r.status << ' ' << r.registro << Qt::endl;
    }

    QTcpServer servidor_;
    QString respostas_;
    QString usuario_;
    QString senha_;
    QHash<QTcpSocket*, QByteArray> pendentes_;
};

}  // namespace

// Reads the port and folder options and the credentials from the environment, then serves until
// the process is stopped. It exits with 2 for an unusable port text and 1 when binding fails.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("expedicao-demo-gateway"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Gateway de documentos eletrônicos de demonstração: responde à consulta cadastro "
        "da SEFAZ em http://127.0.0.1 com os arquivos de respostas."));
    parser.addHelpOption();
    QCommandLineOption porta(QStringLiteral("porta"), QStringLiteral("Porta TCP (8085)."),
                             QStringLiteral("porta"), QStringLiteral("8085"));
    QCommandLineOption respostas(
        QStringLiteral("respostas"), QStringLiteral("Pasta das respostas <CNPJ>.xml."),
        QStringLiteral("pasta"), QStringLiteral(EXPEDICAO_DEMO_GATEWAY_RESPOSTAS));
    parser.addOption(porta);
    parser.addOption(respostas);
    parser.process(app);

    bool ok = false;
    const uint numero = parser.value(porta).toUInt(&ok);
    // toUInt accepts values wider than 16 bits, so the range is checked before the cast below; for
    // example, 70000 is refused here instead of wrapping.
    if (!ok || numero > 65535) {
        std::fprintf(stderr, "demo-gateway: porta inválida\n");
        return 2;
    }
    // Unset variables give empty strings, which leave the credential check off.
    const QString usuario = qEnvironmentVariable("EXPEDICAO_GATEWAY_USUARIO");
    const QString senha = qEnvironmentVariable("EXPEDICAO_GATEWAY_SENHA");
    GatewayDemo gateway(parser.value(respostas), usuario, senha);
    if (!gateway.escuta(static_cast<quint16>(numero))) {
        std::fprintf(stderr, "demo-gateway: não foi possível escutar na porta %u: %s\n", numero,
                     qPrintable(gateway.erro()));
        return 1;
    }
    QTextStream(stdout) << "demo-gateway: escutando em http://127.0.0.1:" << gateway.porta()
                        << " (respostas em " << parser.value(respostas) << ", "
                        << (usuario.isEmpty() ? "sem verificar credenciais"
                                              : "com autenticação básica")
                        << ")" << Qt::endl;
    return app.exec();
}
