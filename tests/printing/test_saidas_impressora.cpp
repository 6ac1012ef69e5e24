// The printer outputs against real local peers: a port-9100 capture server, a
// pseudo-terminal as the printer device, and the refusals of port names that are no
// printer device.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "captura_tcp.h"
#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "devices/impressao/impressora_texto.h"
#include "devices/portas_locais.h"
#include "erro_de.h"
#include "support/pty.h"
#include "support/qt_print.h"

namespace {

using namespace impressao;

// Records each job's lines instead of printing them, so the TSPRN test can count jobs and compare
// their lines.
struct TextoGravado : ImpressoraTexto {
    QList<QStringList> trabalhos;
    void ImprimeLinhas(const QStringList& linhas) override { trabalhos << linhas; }
};

TEST(SaidaRede, LabelArrivesWithItsLineBreakOnBothSchemes) {
    // Both the socket and TCP schemes are taken as a raw TCP connection; the label reaches it as
    // UTF-8 (the two bytes after C are ã) followed by one CR LF.
    for (const char* esquema : {"socket", "TCP"}) {
        CapturaTcp impressora;
        ImpressoraEtiquetas saida({});
        saida.EnviarImpressora("^XA^FDCão^FS^XZ", impressora.endereco(esquema));
        EXPECT_EQ(impressora.recebe(), QByteArray("^XA^FDC\xc3\xa3o^FS^XZ\r\n")) << esquema;
    }
}

TEST(SaidaRede, BlankLabelIsNotSent) {
    CapturaTcp impressora;
    ImpressoraEtiquetas saida({});
    // A label of only spaces and a line break counts as blank, so not even a connection is opened.
    saida.EnviarImpressora(" \r\n ", impressora.endereco());
    EXPECT_FALSE(impressora.temConexao());
}

TEST(SaidaRede, PrinterNotListeningGivesThePortsMessage) {
    QString endereco;
    {
        CapturaTcp fechada;
        endereco = fechada.endereco("tcp");
    }
    ImpressoraEtiquetas saida({});
    const QString erro = erroDe([&] { saida.EnviarImpressora("^XA^XZ", endereco); });
    EXPECT_TRUE(erro.startsWith(
        QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !\n")
            .arg(endereco)))
        << erro.toStdString();
    // After the first line the message goes on with the cause of the failure.
    EXPECT_GT(erro.size(), erro.indexOf('\n') + 1);  // says what failed
}

// The workstation's port settings map the name, as they do for its scales and readers.
TEST(SaidaDispositivo, MappedPortWritesToTheCharacterDevice) {
    Pty pty;
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("portas.ini");
    {
        QSettings ini(arquivo, QSettings::IniFormat);
        // LPT1 is mapped in the workstation's port settings to the pseudo-terminal's device.
        ini.setValue(QStringLiteral("Portas/LPT1"), pty.dispositivo());
    }
    ImpressoraEtiquetas saida(saidasDaEstacao(devices::PortasLocais(arquivo)));
    // The lower-case name still finds the LPT1 mapping.
    saida.EnviarImpressora("^XA^XZ", "lpt1");
    // Eight bytes: the six of the label and the CR LF appended to it.
    EXPECT_EQ(pty.le(8), QByteArray("^XA^XZ\r\n"));
    EXPECT_TRUE(erroDe([&] {
                    saida.EnviarImpressora("^XA^XZ", "LPT2");
                }).startsWith("Problemas ao abrir conexão com a porta LPT2 da impressora !\n"));
}

// Port names whose mapping is no printer device; the file behind them stays as it was.
TEST(SaidaDispositivo, PortThatIsNoDeviceIsRefused) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("x");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("original");
    f.close();
    const QString atalho = dir.filePath("atalho");
    ASSERT_TRUE(QFile::link(arquivo, atalho));

    // A system file, a relative path, a regular file, a link to it, a directory, a missing path
    // and an empty path: each is refused.
    const QStringList caminhos = {
        "/etc/passwd", "../x", arquivo, atalho, dir.path(), dir.filePath("nao-existe"), ""};
    for (const QString& caminho : caminhos) {
        // The outputs are the text printer, none here, and the function from a port name to its
        // device path, which here returns the path under test for every name.
        ImpressoraEtiquetas saida({nullptr, [&](const QString&) { return caminho; }});
        EXPECT_TRUE(erroDe([&] {
                        saida.EnviarImpressora("^XA^XZ", "LPT1");
                    }).startsWith("Problemas ao abrir conexão com a porta LPT1 da impressora !\n"))
            << caminho.toStdString();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The unchanged content shows the regular file and its link were refused before anything was
    // written.
    EXPECT_EQ(f.readAll(), QByteArray("original"));
}

TEST(SaidaTexto, OnlyUpperCaseTSPRNIsTheSystemPrinter) {
    TextoGravado impressora;
    // Every port name maps to nothing, so only the TSPRN output can succeed.
    ImpressoraEtiquetas saida({&impressora, [](const QString&) { return QString(); }});
    // The text is split at its line breaks into one job of two lines.
    saida.EnviarImpressora("LINHA 1\nLINHA 2", "TSPRN");
    ASSERT_EQ(impressora.trabalhos.size(), 1);
    EXPECT_EQ(impressora.trabalhos[0], QStringList({"LINHA 1", "LINHA 2"}));

    // In another case it is a device name like any other, which this station lacks.
    EXPECT_EQ(erroDe([&] { saida.EnviarImpressora("X", "tsprn"); }),
              "Problemas ao abrir conexão com a porta tsprn da impressora !\n"
              "A porta tsprn não está configurada nesta estação.");
    // The failed call queued no job.
    EXPECT_EQ(impressora.trabalhos.size(), 1);
}

TEST(EnviarArquivoImpressora, FileLinesReachThePrinterAsOneLine) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("etiqueta.txt");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // CR LF and LF endings are both dropped and the lines joined, and one CR LF is appended when
    // sent.
    f.write("^XA^FO40,40\r\n^FDCAIXA^FS\n^XZ\n");
    f.close();
    QStringList mensagens;
    const auto mostra = [&](const QString& m) { mensagens << m; };

    CapturaTcp impressora;
    ImpressoraEtiquetas saida({nullptr, [](const QString&) { return QString(); }});
    EXPECT_TRUE(saida.EnviarArquivoImpressora(arquivo, impressora.endereco(), mostra));
    EXPECT_EQ(impressora.recebe(), QByteArray("^XA^FO40,40^FDCAIXA^FS^XZ\r\n"));

    // A missing file gives false without a message.
    EXPECT_FALSE(saida.EnviarArquivoImpressora(dir.filePath("nenhum.txt"), "LPT1", mostra));
    EXPECT_TRUE(mensagens.isEmpty());

    // A port failure gives false and a message through mostra, worded "ao abrir a porta" rather
    // than EnviarImpressora's "conexão com a porta".
    EXPECT_FALSE(saida.EnviarArquivoImpressora(arquivo, "LPT2", mostra));
    EXPECT_EQ(mensagens, QStringList({"Problemas ao abrir a porta LPT2 da impressora !\n"
                                      "A porta LPT2 não está configurada nesta estação."}));
}

}  // namespace
