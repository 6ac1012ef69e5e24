// Port names of the shared database mapped to this workstation's devices, the
// settings a port takes from the configuration, and the legacy PORT.INI.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "devices/configuracao_serial.h"
#include "devices/portas_locais.h"

using devices::ConfiguracaoSerial;
using devices::PortasLocais;
using devices::TControleFluxo;
using devices::TParidadePeriferico;

namespace {

// Writes the bytes to the path, replacing any file there. The file is closed when f leaves scope,
// so a later reader sees all of it. A failed open ends only this helper, not the calling test.
void escreve(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Lookups ignore case and surrounding blanks, so the key com3 answers COM3 and " com10 " answers
// COM10. A name that is already a device path comes back unchanged, and an unmapped or empty name
// gives an empty string.
TEST(PortasLocais, NomesWindowsViramDispositivosEArquivosNaoSaoPortas) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("portas.ini");
    escreve(
        ini,
        "[Portas]\nCOM10=/dev/ttyUSB3\ncom3=/dev/serial/by-id/usb-Toledo\nCOM2=/dev/null\nCOM7=\n");
    const PortasLocais portas(ini);
    EXPECT_EQ(portas.dispositivo("COM3"), "/dev/serial/by-id/usb-Toledo");
    EXPECT_EQ(portas.dispositivo(" com10 "), "/dev/ttyUSB3");
    EXPECT_EQ(portas.dispositivo("/dev/ttyS1"), "/dev/ttyS1");  // a path in the database, as is
    EXPECT_TRUE(portas.dispositivo("COM4").isEmpty());
    EXPECT_TRUE(portas.dispositivo("").isEmpty());
    // Names come back upper-cased and in numeric order, with COM10 after COM3 rather than before
    // COM2 as plain text sorting would put it. COM7, which is mapped to nothing, is left out.
    EXPECT_EQ(portas.nomesMapeados(), (QStringList{"COM2", "COM3", "COM10"}));

    // With XDG_DATA_HOME set, a Windows path keeps only its last part and lands under
    // expedicao/balanca there. So c:\varnel\..\peso.txt becomes expedicao/balanca/peso.txt in the
    // folder, and a path ending in .. yields nothing.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    EXPECT_EQ(portas.arquivoBalanca("c:\\varnel\\..\\peso.txt"),
              dir.filePath("expedicao/balanca/peso.txt"));
    EXPECT_TRUE(portas.arquivoBalanca("c:\\varnel\\..").isEmpty());
    EXPECT_TRUE(portas.arquivoBalanca("").isEmpty());
    // An explicit Balanca entry under [Arquivos] replaces that mapping, whatever Windows path is
    // passed.
    escreve(dir.filePath("outro.ini"), "[Arquivos]\nBalanca=/srv/varnel/peso.txt\n");
    EXPECT_EQ(PortasLocais(dir.filePath("outro.ini")).arquivoBalanca("c:\\peso.txt"),
              "/srv/varnel/peso.txt");

    // Only character devices count; a regular file, a folder and a missing path are all rejected.
    EXPECT_TRUE(devices::dispositivoDeCaractere("/dev/null"));
    EXPECT_FALSE(devices::dispositivoDeCaractere(ini));
    EXPECT_FALSE(devices::dispositivoDeCaractere(dir.path()));
    EXPECT_FALSE(devices::dispositivoDeCaractere(dir.filePath("nada")));
}

// PORT.INI is found through PortIniLegado in [Geral]. Its two sections spell values differently:
// one uses prefixed names such as br4800, dbSeven and prEven, the other plain values such as
// 19200, 8 and Odd. Both must read into the same fields.
TEST(PortasLocais, ConfiguracaoSalvaELegadoDoPortIni) {
    QTemporaryDir dir;
    const QString legado = dir.filePath("PORT.INI");
    escreve(
        legado,
        "[ComPortBalanca]\nPort=COM3\nBaudRate=br4800\nDataBits=dbSeven\nStopBits=sbTwoStopBits\n"
        "Parity=prEven\nFlowControl=fcHardware\n"
        "[ComPortLeitor]\nPort=COM2\nBaudRate=19200\nDataBits=8\nStopBits=1\nParity="
        "Odd\nFlowControl=None\n");
    const QString ini = dir.filePath("portas.ini");
    escreve(ini, "[Geral]\nPortIniLegado=" + legado.toUtf8() + "\n");
    const PortasLocais portas(ini);

    const auto balanca = portas.configuracaoSalva("ComPortBalanca");
    ASSERT_TRUE(balanca);
    EXPECT_EQ(*balanca, (ConfiguracaoSerial{"COM3", 4800, 7, 2, TParidadePeriferico::ppPar,
                                            TControleFluxo::cfHardware}));
    const auto leitor = portas.configuracaoSalva("ComPortLeitor");
    ASSERT_TRUE(leitor);
    EXPECT_EQ(*leitor, (ConfiguracaoSerial{"COM2", 19200, 8, 1, TParidadePeriferico::ppImpar,
                                           TControleFluxo::cfNenhum}));
    EXPECT_FALSE(portas.configuracaoSalva("Outra"));

    // What this workstation stores wins over the legacy file.
    const ConfiguracaoSerial nova{
        "COM5", 9600, 8, 1, TParidadePeriferico::ppNenhum, TControleFluxo::cfSoftware};
    // salvaConfiguracao runs on a const object, and the check reads a fresh PortasLocais of the
    // same file. So the new values must reach portas.ini, and there they take precedence over
    // PORT.INI.
    portas.salvaConfiguracao("ComPortBalanca", nova);
    EXPECT_EQ(*PortasLocais(ini).configuracaoSalva("ComPortBalanca"), nova);
}

// Each row gives the scale and the reader the same baud, data and stop bits, and nullopt means the
// setting is left unset. 250000 and 0 are in neither rate list, while 115200 is only in the
// scale's. Nine data bits are dropped, a stop-bit value of 0 becomes 2, and 1.5 passes through.
TEST(ConfiguracaoSerial, ValoresDaConfiguracaoFixosOuInalterados) {
    struct Caso {
        int baud, dados;
        double parada;
        std::optional<int> baudBalanca, baudLeitor, dadosEsperados;
        double paradaEsperada;
    } casos[] = {
        {9600, 8, 1, 9600, 9600, 8, 1},
        {250000, 9, 1.5, std::nullopt, std::nullopt, std::nullopt, 1.5},  // unchanged rate and bits
        {115200, 7, 0, 115200, std::nullopt, 7, 2},  // the reader's list ends at 38400
        {0, 5, 2, std::nullopt, std::nullopt, 5, 2},
    };
    for (const auto& c : casos) {
        devices::TParametrizacaoPeriferico p;
        p.PortaComunicacao = "COM3";
        p.BitsSegundos = p.BitsSegundosLeitor = c.baud;
        p.BitsDados = p.BitsDadosLeitor = c.dados;
        p.BitsParada = p.BitsParadaLeitor = c.parada;
        const ConfiguracaoSerial b = devices::configuracaoSerialBalanca(p);
        const ConfiguracaoSerial l = devices::configuracaoSerialLeitor(p);
        EXPECT_EQ(b.baudRate, c.baudBalanca) << c.baud;
        EXPECT_EQ(l.baudRate, c.baudLeitor) << c.baud;
        EXPECT_EQ(b.dataBits, c.dadosEsperados) << c.dados;
        EXPECT_EQ(b.stopBits, c.paradaEsperada) << c.parada;
        EXPECT_EQ(l.stopBits, c.paradaEsperada) << c.parada;
    }
}

}  // namespace
