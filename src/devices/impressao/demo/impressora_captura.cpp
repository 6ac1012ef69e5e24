// The demo's label printer: listens on a local TCP port like a port-9100 printer and
// saves each job, as received, to a numbered file of a folder; one line per job.
//
//   expedicao-demo-printer [--porta N] [--pasta DIR]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    // A --porta value that does not parse gives 0, and listen then picks a free port, which is why
    // the real one is printed below from serverPort().
    args.addOption({"porta", "TCP port on 127.0.0.1 (9100).", "N", "9100"});
    args.addOption({"pasta", "Folder for the jobs.", "DIR", QDir::currentPath()});
    args.process(app);

    const QDir pasta(args.value("pasta"));
    // mkpath(".") creates the folder and any missing parents; the program exits with 1 when it
    // cannot.
    if (!pasta.mkpath(".")) {
        std::fprintf(stderr, "demo-printer: cannot create %s\n", qPrintable(pasta.path()));
        return 1;
    }
    QTcpServer servidor;
    // The server listens on loopback only.
    if (!servidor.listen(QHostAddress::LocalHost, args.value("porta").toUShort())) {
        std::fprintf(stderr, "demo-printer: %s\n", qPrintable(servidor.errorString()));
        return 1;
    }
    std::printf("demo-printer: socket://127.0.0.1:%u, jobs in %s\n", servidor.serverPort(),
                qPrintable(pasta.absolutePath()));
    std::fflush(stdout);

    int numero = 0;
    // Drains every queued connection, because one newConnection signal can stand for several.
    QObject::connect(&servidor, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = servidor.nextPendingConnection()) {
            // Each connection gets its own buffer. The disconnected handler deletes it, so the job
            // is saved whole only when the client hangs up.
            auto* dados = new QByteArray;
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, dados] { *dados += s->readAll(); });
            QObject::connect(s, &QTcpSocket::disconnected, s, [&, s, dados] {
                *dados += s->readAll();
                // Jobs are numbered in the order their connections close, padded to four digits:
                // the twelfth job is job-0012.zpl.
                const QString nome = pasta.absoluteFilePath(
                    QStringLiteral("job-%1.zpl").arg(++numero, 4, 10, QChar('0')));
                QFile f(nome);
                // A file that cannot be opened is not written, but its line is still printed.
                if (f.open(QIODevice::WriteOnly)) f.write(*dados);
                std::printf("%s: %lld bytes\n", qPrintable(nome),
                            static_cast<long long>(dados->size()));
                std::fflush(stdout);
                delete dados;
                s->deleteLater();
            });
        }
    });
    return app.exec();
}
