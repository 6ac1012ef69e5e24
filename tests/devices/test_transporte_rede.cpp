// A network scale against a local TCP server: chunked, merged and broken frames, the
// peer closing and coming back, and the message when nothing answers.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "devices/transporte_rede.h"
#include "support/pty.h"

using devices::TransporteRede;

namespace {

struct BalancaRede {
    BalancaRede() {
        servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor, &QTcpServer::newConnection,
                         [this] { cliente = servidor.nextPendingConnection(); });
    }
    void envia(const QByteArray& dados) {
        cliente->write(dados);
        cliente->flush();
        // Each write its own segment, as a scale's packets arrive.
        esperaAte([&] { return cliente->bytesToWrite() == 0; });
    }
    QTcpServer servidor;
    QTcpSocket* cliente = nullptr;
};

TEST(TransporteRede, QuadrosPartidosJuntosEQuebradosEReconexao) {
    BalancaRede balanca;
    TransporteRede rede;
    rede.setIntervaloReconexaoMs(20);
    rede.defineDelimitadores("\x02", "\x03", true);
    QList<QByteArray> pacotes;
    QObject::connect(&rede, &TransporteRede::pacote, [&](const QByteArray& p) { pacotes << p; });
    rede.conecta("127.0.0.1", balanca.servidor.serverPort());
    ASSERT_TRUE(esperaAte([&] { return balanca.cliente && rede.conectado(); }));

    balanca.envia("\x02S 01");
    balanca.envia("2345\x03\x02S 000");
    balanca.envia("100\x03\x02S 000200\x03");
    ASSERT_TRUE(esperaAte([&] { return pacotes.size() == 3; }));
    EXPECT_EQ(pacotes,
              (QList<QByteArray>{"\x02S 012345\x03", "\x02S 000100\x03", "\x02S 000200\x03"}));

    // The scale drops in the middle of a frame and comes back.
    balanca.envia("\x02S 09");
    QTcpSocket* antigo = balanca.cliente;
    antigo->close();
    ASSERT_TRUE(esperaAte([&] { return balanca.cliente != antigo && rede.conectado(); }));
    balanca.envia("9999\x03\x02S 000300\x03");
    ASSERT_TRUE(esperaAte([&] { return pacotes.size() == 4; }));
    EXPECT_EQ(pacotes.last(), "\x02S 000300\x03");
    rede.fecha();
}

TEST(TransporteRede, SemBalancaAvisaUmaVezEContinuaTentando) {
    quint16 porta = 0;
    {
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost, 0);
        porta = livre.serverPort();
    }
    TransporteRede rede;
    rede.setIntervaloReconexaoMs(20);
    QStringList avisos;
    QObject::connect(&rede, &TransporteRede::indisponivel, [&](const QString& m) { avisos << m; });
    rede.conecta("127.0.0.1", porta);
    ASSERT_TRUE(esperaAte([&] { return !avisos.isEmpty(); }));
    EXPECT_TRUE(avisos.first().startsWith(
        QStringLiteral("Não foi possível abrir a porta de comunicação \"127.0.0.1:%1\"\n")
            .arg(porta)))
        << avisos.first().toStdString();

    // The scale is switched on later: the connection follows without a new warning.
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, porta));
    ASSERT_TRUE(esperaAte([&] { return rede.conectado(); }));
    EXPECT_EQ(avisos.size(), 1);
}

}  // namespace
