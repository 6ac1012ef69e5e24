// The station's scale end to end: a serial scale on a pseudo-terminal or a network
// scale on a local TCP server arms the confirmation; warnings when it is not there.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "devices/balanca_estacao.h"
#include "painel_gravado.h"
#include "support/pty.h"

using namespace devices;

namespace {

// A serial scale ("S"; "I" selects the network) whose frame starts with byte 2 and ends with byte
// 3. The 6-character weight starts at position 2 with 3 decimals, and the stability character "E"
// is at position 8. For "\x02" "012345E\x03", the weight text 012345 becomes 12.345 and E marks it
// stable.
TParametrizacaoPeriferico generica(const char* comunicacao) {
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = comunicacao;
    p.PortaComunicacao = "COM3";
    p.BitsSegundos = 9600;
    p.BitsParada = 1;
    p.TipoRotinaBalanca = "G";
    p.CaracterInicio = 2;
    p.CaracterFim = 3;
    p.PosicoesInicioPeso = 2;
    p.TamanhoString = 6;
    p.NumeroDecimais = 3;
    p.PosicoesInicioEstab = 8;
    p.CaracterEstab = "E";
    p.UtilizaEstabilizacaoBalanca = 1;
    return p;
}

struct Estacao {
    // Maps the configured COM3 to the pseudo-terminal, so opening COM3 reaches the test's device.
    // The mapping is written after every member, dir included, is built.
    Estacao() {
        QSettings ini(arquivo(), QSettings::IniFormat);
        ini.setValue("Portas/COM3", pty.dispositivo());
    }
    QString arquivo() const { return dir.filePath("portas.ini"); }
    QTemporaryDir dir;
    Pty pty;
    EstadoPesagem estado = estadoPesando();
    PainelGravado painel;
};

TEST(BalancaEstacao, BalancaSerialArmaEAoFecharGuardaAConfiguracao) {
    Estacao e;
    BalancaEstacao balanca(e.estado, e.painel, PortasLocais(e.arquivo()));
    QStringList avisos;
    QObject::connect(&balanca, &BalancaEstacao::aviso, [&](const QString& m) { avisos << m; });
    // No second argument is given.
    balanca.ConectaBalanca(generica("S"), nullptr);
    ASSERT_TRUE(balanca.portaSerial().conectado());
    DispositivoFalante fala(e.pty,
                            "\x02"
                            "012345E\x03");
    EXPECT_TRUE(esperaAte([&] { return e.painel.led; }));
    // The frame decoded by the positions set in generica: 012345 with 3 decimals.
    EXPECT_EQ(e.estado.peso_bruto_estabilizado, *PesoExato::le(u"12.345"));
    balanca.FechaConexaoPeriferico();
    // Closing the connection stores the port in the local file under the scale's component name,
    // read back here through a fresh PortasLocais.
    EXPECT_EQ(PortasLocais(e.arquivo()).configuracaoSalva(BalancaEstacao::kComponente)->porta,
              "COM3");
    EXPECT_TRUE(avisos.isEmpty());
}

TEST(BalancaEstacao, BalancaDeRedeArma) {
    Estacao e;
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&servidor, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = servidor.nextPendingConnection();
        // Two frames on connect: the first carries M, not the stability character, so only the
        // second, with E, arms the confirmation.
        s->write(
            "\x02"
            "020000M\x03\x02"
            "020000E\x03");
    });
    BalancaEstacao balanca(e.estado, e.painel, PortasLocais(e.arquivo()));
    TParametrizacaoPeriferico p = generica("I");
    p.balancaIP = "127.0.0.1";
    p.balancaIpPorta = servidor.serverPort();
    balanca.ConectaBalanca(p, nullptr);
    EXPECT_TRUE(esperaAte([&] { return e.painel.led; }));
    // 020000 with 3 decimals, shown as 20.000.
    EXPECT_EQ(e.painel.bruto, "20.000");
}

TEST(BalancaEstacao, AvisosQuandoABalancaNaoEstaLa) {
    Estacao e;
    BalancaEstacao balanca(e.estado, e.painel, PortasLocais(e.arquivo()));
    QStringList avisos;
    QObject::connect(&balanca, &BalancaEstacao::aviso, [&](const QString& m) { avisos << m; });
    TParametrizacaoPeriferico p = generica("S");
    // COM8 has no mapping in portas.ini, so the warning comes at once, without any wait.
    p.PortaComunicacao = "COM8";
    balanca.ConectaBalanca(p, nullptr);
    EXPECT_EQ(avisos,
              QStringList{
                  "Porta de Comunicação parametrizada \"COM8\" não existe ou está indisponível."});

    // With detection on, the other mapped port is tried too. Its terminal stays silent, so the
    // second warning reports the scale as not found.
    p.detectar_porta_serial = 1;  // the mapped COM3 says nothing
    balanca.ConectaBalanca(p, nullptr);
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_TRUE(avisos[1].startsWith("Atenção! Balança não localizada!"));

    quint16 porta = 0;
    {
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost, 0);
        porta = livre.serverPort();
    }
    p = generica("I");
    p.balancaIP = "127.0.0.1";
    p.balancaIpPorta = porta;
    balanca.ConectaBalanca(p, nullptr);
    // The network failure comes back later, not inside ConectaBalanca, hence the wait for the
    // third warning.
    ASSERT_TRUE(esperaAte([&] { return avisos.size() == 3; }));
    EXPECT_TRUE(avisos[2].startsWith(
        QString("Não foi possível abrir a porta de comunicação \"127.0.0.1:%1\"").arg(porta)));
    balanca.FechaConexaoPeriferico();
}

}  // namespace
