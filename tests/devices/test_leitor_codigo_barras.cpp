// The serial barcode reader through a pseudo-terminal: lines become labels, a label
// read while another is handled waits its turn, refusals ring the reader's bell, and
// the station's sounds fall back to the beep.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "devices/leitor_codigo_barras.h"
#include "devices/sons_estacao.h"
#include "support/player_contador.h"
#include "support/pty.h"

using namespace devices;

namespace {

// Records each label handed over and how deeply calls nest. profundidadeMaxima staying 1 shows
// that a label is never delivered while another is still being handled.
struct Estacao : DestinoLeitura {
    void ComDataPacket1Packet(const QString& codBarra) override {
        ++profundidade;
        profundidadeMaxima = std::max(profundidade, profundidadeMaxima);
        lidas << codBarra;
        // Optional hook run while the label is being handled, used to feed more input in the
        // middle of a handler.
        if (aoLer) aoLer(codBarra);
        --profundidade;
    }
    QStringList lidas;
    std::function<void(const QString&)> aoLer;
    int profundidade = 0, profundidadeMaxima = 0;
};

struct Bancada {
    // Maps COM2 to the pseudo-terminal and configures a serial reader at 9600 baud, 8 data bits, 1
    // stop bit.
    Bancada() {
        QFile f(dir.filePath("portas.ini"));
        f.open(QIODevice::WriteOnly);
        f.write(("[Portas]\nCOM2=" + pty.dispositivo() + "\n").toUtf8());
        p.TipoLeitor = "S";
        p.PortaComunicacaoLeitor = "COM2";
        p.BitsSegundosLeitor = 9600;
        p.BitsDadosLeitor = 8;
        p.BitsParadaLeitor = 1;
    }
    PortasLocais portas() const { return PortasLocais(dir.filePath("portas.ini")); }
    Pty pty;
    QTemporaryDir dir;
    TParametrizacaoPeriferico p;
};

TEST(LeitorCodigoBarras, LinhasViramEtiquetasAparadasEMaiusculas) {
    Bancada b;
    Estacao estacao;
    LeitorCodigoBarras leitor(estacao, b.portas());
    ASSERT_EQ(leitor.abrirConexaoLeitor(b.p), QString());
    // A line ending in a lone carriage return. Input arrives in chunks that split lines at random
    // points: blank lines yield no label, and "00001" + "00002" join into one label. Surrounding
    // spaces are trimmed and letters upper-cased.
    b.pty.envia("  p12345678901234 \r");
    b.pty.envia("\n0000100001\r\n\r\n00001");
    b.pty.envia("00002\r\n");
    ASSERT_TRUE(esperaAte([&] { return estacao.lidas.size() == 3; }));
    EXPECT_EQ(estacao.lidas, (QStringList{"P12345678901234", "0000100001", "0000100002"}));
}

TEST(LeitorCodigoBarras, EtiquetaLidaDuranteOutraEsperaAVez) {
    Bancada b;
    Estacao estacao;
    LeitorCodigoBarras leitor(estacao, b.portas());
    ASSERT_EQ(leitor.abrirConexaoLeitor(b.p), QString());
    // The first label opens a question; the operator reads two more labels before answering.
    estacao.aoLer = [&](const QString& codBarra) {
        if (codBarra != "A") return;
        b.pty.envia("B\r\nC\r\n");
        // B and C must be queued, not delivered, while A's handler is still running, so the
        // handler waits for two pending labels.
        esperaAte([&] { return leitor.pendentes() == 2; });
    };
    b.pty.envia("A\r\n");
    ASSERT_TRUE(esperaAte([&] { return estacao.lidas.size() == 3; }));
    EXPECT_EQ(estacao.lidas, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(estacao.profundidadeMaxima, 1);
}

// While the station is busy (SuspendeLeitorSerial) labels wait; they are handled after the
// last suspension ends, from the event loop rather than inside RetomaLeitorSerial.
TEST(LeitorCodigoBarras, SuspensoGuardaAsEtiquetasAteRetomar) {
    Bancada b;
    Estacao estacao;
    LeitorCodigoBarras leitor(estacao, b.portas());
    ASSERT_EQ(leitor.abrirConexaoLeitor(b.p), QString());
    // Suspensions nest: two suspends need two resumes.
    leitor.SuspendeLeitorSerial();
    leitor.SuspendeLeitorSerial();
    b.pty.envia("A\r\nB\r\n");
    ASSERT_TRUE(esperaAte([&] { return leitor.pendentes() == 2; }));
    leitor.RetomaLeitorSerial();
    // Even with events processed after only one resume, nothing is delivered.
    QCoreApplication::processEvents();
    EXPECT_TRUE(estacao.lidas.isEmpty());
    leitor.RetomaLeitorSerial();
    // The last resume does not deliver synchronously. The labels arrive later from the event loop.
    EXPECT_TRUE(estacao.lidas.isEmpty());
    ASSERT_TRUE(esperaAte([&] { return estacao.lidas.size() == 2; }));
    EXPECT_EQ(estacao.lidas, (QStringList{"A", "B"}));
}

TEST(LeitorCodigoBarras, RecusaTocaCincoCampainhasQuandoConfigurado) {
    Bancada b;
    Estacao estacao;
    LeitorCodigoBarras leitor(estacao, b.portas());
    ASSERT_EQ(leitor.abrirConexaoLeitor(b.p), QString());
    // canalFeedback gives no channel until EnviarFeedBackLeitorSerial is 1.
    EXPECT_EQ(leitor.canalFeedback(b.p), nullptr);  // feedback not configured
    b.p.EnviarFeedBackLeitorSerial = 1;
    emiteSinalErro(nullptr, QString(), leitor.canalFeedback(b.p));
    // Five BEL bytes (0x07) written back to the reader's port.
    EXPECT_EQ(b.pty.le(5), QByteArray(5, '\x07'));
}

TEST(LeitorCodigoBarras, SemPortaOuOutroTipoDeLeitor) {
    Bancada b;
    Estacao estacao;
    LeitorCodigoBarras leitor(estacao, b.portas());
    b.p.TipoLeitor = "U";
    // A reader type other than "S" opens nothing and reports no error.
    EXPECT_EQ(leitor.abrirConexaoLeitor(b.p), QString());
    EXPECT_FALSE(leitor.conectado());
    b.p.TipoLeitor = "S";
    b.p.PortaComunicacaoLeitor.clear();
    // An empty port gives a configuration message. A port with no local mapping gives the
    // unavailable-port message below.
    EXPECT_EQ(leitor.abrirConexaoLeitor(b.p),
              "\r\nÉ necessário configurar a porta do Leitor no Parâmetros de Produção! ");
    b.p.PortaComunicacaoLeitor = "COM7";
    EXPECT_EQ(leitor.abrirConexaoLeitor(b.p),
              "Porta de Comunicação parametrizada \"COM7\" não existe ou está indisponível.");
}

TEST(SonsEstacao, ArquivoDaConfiguracaoOuBeep) {
    QTemporaryDir dir;
    const QString ok = dir.filePath("aceito.wav");
    QFile f(ok);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile ini(dir.filePath("portas.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The [Sons] section names an existing file for OK and a missing file for Pedido.
    ini.write(("[Sons]\nOK=" + ok + "\nPedido=" + dir.filePath("falta.wav") + "\n").toUtf8());
    ini.close();
    const PortasLocais config(ini.fileName());
    PlayerContador player;
    tocaSom(&player, arquivoSomOK(config));
    tocaSom(&player, arquivoSomPedido(config));  // missing file: the beep
    // Only an existing regular file is played. The missing file and the folder each fall back to
    // the beep, hence two beeps.
    tocaSom(&player, dir.path());                // a folder is no sound
    EXPECT_EQ(player.tocados, QStringList{ok});
    EXPECT_EQ(player.beeps, 2);
    // Without a configured sound, the default file comes from this environment variable's folder.
    // The variable stays set for the rest of the process.
    qputenv("EXPEDICAO_SOUND_DIR", "/sons");
    EXPECT_EQ(arquivoSomPedido(PortasLocais(dir.filePath("nenhum.ini"))), "/sons/chimes.wav");
}

}  // namespace
