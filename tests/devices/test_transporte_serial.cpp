// Serial scales through pseudo-terminals: frames cut from any chunking reach the
// weighing routines, refused settings and ports are named, and port detection takes
// the scale's port, not the barcode reader's.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "devices/deteccao_porta_balanca.h"
#include "devices/rotinas_pesagem.h"
#include "devices/transporte_serial.h"
#include "painel_gravado.h"
#include "support/pty.h"

using namespace devices;

namespace {

// A local port map in a temporary folder: COM names to the test's devices.
struct MapaPortas {
    // Writes one name=device line per pair under [Portas]. The file is closed when f goes out of
    // scope at the end of the constructor, before any portas() call reads it. The folder and its
    // file are removed together with the object.
    explicit MapaPortas(const QList<QPair<QString, QString>>& portas) {
        QFile f(dir.filePath("portas.ini"));
        f.open(QIODevice::WriteOnly);
        f.write("[Portas]\n");
        for (const auto& [nome, dispositivo] : portas)
            f.write((nome + '=' + dispositivo + '\n').toUtf8());
    }
    // Builds a new PortasLocais from the file on each call.
    PortasLocais portas() const { return PortasLocais(dir.filePath("portas.ini")); }
    QTemporaryDir dir;
};

// Sets up a scale on COM3 at 9600 baud, 8 data bits and 1 stop bit, with a six-digit weight field
// of three decimals, O as the oscillation mark and stability checking on. The caller picks the
// routine, model, delimiters and the two positions.
TParametrizacaoPeriferico balanca(const char* rotina, const char* modelo, int inicio, int fim,
                                  int posPeso, int posEstab, const char* estavel) {
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaComunicacao = "COM3";
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.TipoRotinaBalanca = rotina;
    p.Balanca = modelo;
    p.CaracterInicio = inicio;
    p.CaracterFim = fim;
    p.PosicoesInicioPeso = posPeso;
    p.TamanhoString = 6;
    p.NumeroDecimais = 3;
    p.PosicoesInicioEstab = posEstab;
    p.CaracterEstab = estavel;
    p.CaracterOsc = "O";
    p.UtilizaEstabilizacaoBalanca = 1;
    return p;
}

// Every row runs end to end. A pseudo-terminal is mapped as COM3, the delimiters come from the
// row's start and end characters, and each packet the port emits goes to ProcessaLeituraBalanca.
// Three identical frames must light the LED and leave 12.345 as the stable gross weight.
TEST(TransporteSerial, BalancaDeCadaModeloChegaAPesoEstavelEArma) {
    struct Caso {
        const char* nome;
        TParametrizacaoPeriferico p;
        QByteArray quadro;
    } casos[] = {
        {"generic", balanca("G", "TOLEDO 9091", 2, 3, 4, 2, "S"), "\x02S 012345\x03"},
        {"LIDER", balanca("F", "LIDER", '[', ']', 3, 2, "E"), "[E12.345]"},
        {"TOLEDO", balanca("F", "TOLEDO", 2, 13, 1, 1, "E"),
         "\x02"
         "AEx012345\r"},
        {"DIGITRON", balanca("F", "DIGITRON", 2, 3, 3, 2, "S"), "\x02S012345\x03"},
    };
    for (auto& c : casos) {
        Pty pty;
        MapaPortas mapa({{"COM3", pty.dispositivo()}});
        TransporteSerial porta(mapa.portas());
        porta.defineDelimitadores(delimitador(c.p.CaracterInicio), delimitador(c.p.CaracterFim),
                                  true);
        ASSERT_EQ(porta.abre(configuracaoSerialBalanca(c.p)), QString()) << c.nome;
        EstadoPesagem estado = estadoPesando();
        PainelGravado painel;
        RotinasPesagem rotinas(estado, painel);
        rotinas.configura(c.p);
        int quadros = 0;
        QObject::connect(&porta, &TransporteSerial::pacote, [&](const QByteArray& d) {
            ++quadros;
            rotinas.ProcessaLeituraBalanca(QString::fromLatin1(d));
        });
        // Three frames: noise, one split over two writes, two merged in one.
        pty.envia("zz" + c.quadro.left(4));
        // For LIDER the three writes are zz[E12, .345][E and 12.345][E12.345]. The bytes before
        // the first [ are discarded, the second write completes frame one and starts frame two,
        // and the third completes frame two and carries all of frame three.
        pty.envia(c.quadro.mid(4) + c.quadro.left(2));
        pty.envia(c.quadro.mid(2) + c.quadro);
        EXPECT_TRUE(esperaAte([&] { return quadros == 3; })) << c.nome << " frames " << quadros;
        EXPECT_TRUE(painel.led) << c.nome;
        EXPECT_EQ(estado.peso_bruto_estabilizado, *PesoExato::le(u"12.345")) << c.nome;
    }
}

TEST(TransporteSerial, PortasEConfiguracoesRecusadasComMensagemClara) {
    Pty pty;
    QTemporaryDir dir;
    QFile arquivo(dir.filePath("falsa"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    MapaPortas mapa({{"COM3", pty.dispositivo()}, {"COM4", arquivo.fileName()}});
    TransporteSerial porta(mapa.portas());
    const QString indisponivel =
        "Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.";
    const auto configuracao = [](const char* nome, double stopBits = 1) {
        ConfiguracaoSerial c;
        c.porta = nome;
        c.stopBits = stopBits;
        return c;
    };
    EXPECT_EQ(porta.abre(configuracao("COM9")), indisponivel.arg("COM9"));  // not mapped
    // A mapped name whose target is a regular file gets the same message as an unmapped name.
    EXPECT_EQ(porta.abre(configuracao("COM4")), indisponivel.arg("COM4"));  // a regular file
    // The pseudo-terminal refuses 1.5 stop bits, and the message names the port and writes the
    // value with a decimal comma.
    EXPECT_EQ(porta.abre(configuracao("COM3", 1.5)),
              "Porta de Comunicação \"COM3\": 1,5 bits de parada não é suportado(a) por este "
              "dispositivo.");
    EXPECT_FALSE(porta.conectado());
    EXPECT_TRUE(PortaSerialExiste(mapa.portas(), "COM3"));
    EXPECT_FALSE(PortaSerialExiste(mapa.portas(), "COM4"));
    // Only port and baud rate are set here, and the other fields keep their defaults. The port
    // opens despite the earlier refusals.
    ConfiguracaoSerial rapida = configuracao("COM3");
    rapida.baudRate = 19200;
    EXPECT_EQ(porta.abre(rapida), QString());
    EXPECT_TRUE(porta.conectado());
}

// The configured COM1 belongs to the reader. The result must be COM5, whose STX/ETX frame matches
// this configuration, rather than COM1, COM2 with its bracketed frames, or COM9, which names a
// path that does not exist.
TEST(DetectaPortaSerialBalanca, TomaAPortaDaBalancaENaoADoLeitor) {
    Pty leitor, outraBalanca, balancaPty;
    MapaPortas mapa({{"COM1", leitor.dispositivo()},
                     {"COM2", outraBalanca.dispositivo()},
                     {"COM5", balancaPty.dispositivo()},
                     {"COM9", "/dev/null-nao-existe"}});
    TParametrizacaoPeriferico p = balanca("G", "TOLEDO 9091", 2, 3, 4, 2, "S");
    p.PortaComunicacao = "COM1";  // wrong: the reader is there
    p.detectar_porta_serial = 1;
    DispositivoFalante falaLeitor(leitor, "0000100001\r\n");
    DispositivoFalante falaOutra(outraBalanca, "[E12.345]");  // talks, but not this model's frames
    DispositivoFalante falaBalanca(balancaPty, "\x02S 012345\x03");
    TransporteSerial porta(mapa.portas());
    const ResultadoDeteccao r = DetectaPortaSerialBalanca(p, porta, nullptr, 300);
    EXPECT_EQ(r.porta, "COM5");
    EXPECT_TRUE(r.mensagem.isEmpty());
    // Detection leaves the transport open on the port it found.
    EXPECT_TRUE(porta.conectado());
    EXPECT_EQ(porta.configuracao().porta, "COM5");

    // With only the reader mapped, detection returns an empty port and the warning message.
    TransporteSerial semBalanca(MapaPortas({{"COM1", leitor.dispositivo()}}).portas());
    const ResultadoDeteccao nenhuma = DetectaPortaSerialBalanca(p, semBalanca, nullptr, 100);
    EXPECT_TRUE(nenhuma.porta.isEmpty());
    EXPECT_EQ(nenhuma.mensagem,
              "Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na "
              "Estação de "
              "Trabalho!!");
}

}  // namespace
