// The file-fed scale: the weight of the file's first line, the agreement of readings
// in exact decimals, and only a regular file at the path is read and deleted.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "devices/balanca_arquivo.h"
#include "painel_gravado.h"

using devices::BalancaArquivo;
using devices::PesoExato;

namespace {

// Dereferences the parse result unchecked, so it must only be given texts that are valid weights.
PesoExato kg(const char* t) { return *PesoExato::le(QString::fromLatin1(t)); }

// An ASSERT in a void helper only leaves the helper. The file is closed when f goes out of scope,
// before the scale looks for it.
void escreve(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

TEST(BalancaArquivo, PesoDaLinhaEConcordancia) {
    // The six digits after "PB " hold tenths: 001234 gives 123.4 and 000001 gives 0.1. Fewer than
    // six digits, or a sign, give no weight.
    EXPECT_EQ(BalancaArquivo::pesoDaLinha("PB 001234 X"), kg("123.4"));
    EXPECT_EQ(BalancaArquivo::pesoDaLinha("PB 000001"), kg("0.1"));
    EXPECT_FALSE(BalancaArquivo::pesoDaLinha("PB 0012"));
    EXPECT_FALSE(BalancaArquivo::pesoDaLinha("PB -01234"));
    struct {
        const char* primeira;
        const char* terceira;
        bool concordam;
    } casos[] = {{"12.3", "12.3", true},  {"12.3", "12.4", true}, {"12.4", "12.3", true},
                 {"12.3", "12.5", false}, {"0.1", "0.2", true},   {"1.0", "1.11", false}};
    for (const auto& c : casos)
        EXPECT_EQ(BalancaArquivo::leiturasConcordam(kg(c.primeira), kg(c.terceira)), c.concordam)
            << c.primeira << " " << c.terceira;
}

TEST(BalancaArquivo, TresLeiturasConcordantesArmamEAutomaticoRecomeca) {
    QTemporaryDir dir;
    devices::EstadoPesagem estado = estadoPesando();
    // With a tare of 0.5, the net shown later is 20.1 - 0.5 = 19.6. Readings below the 3 kg limit
    // count as an emptied scale.
    estado.valorTara = kg("0.5");
    estado.limitePeso = kg("3");
    estado.produtoInformado = estado.loteInformado = true;
    PainelGravado painel;
    const QString caminho = dir.filePath("peso.txt");
    BalancaArquivo balanca(estado, painel, caminho);
    escreve(caminho, "old");
    // Liga must run before the readings. It deletes any file already at the path, so a stale
    // reading is never taken.
    balanca.Liga();
    EXPECT_FALSE(QFile::exists(caminho));  // switching on deletes the old file
    estado.loteInformado = false;
    escreve(caminho, "PB 000200");
    // Without a lot the file is neither read nor removed.
    balanca.ComPortVarnelTimer();
    EXPECT_TRUE(QFile::exists(caminho));  // no lot yet: left alone
    estado.loteInformado = true;
    struct {
        const char* linha;
        bool led;
    } passos[] = {
        {"PB 000200", false},  // the last load still on the scale: counts as 0
        {"PB 000010", false},  // emptied (1.0 kg, below the limit)
        {"PB 000200", false}, {"PB 000201", false},
        {"PB 000201", true},  // 20.0 and 20.1: 0.1 apart
    };
    for (const auto& p : passos) {
        // A second line is appended to show that only the first line is parsed.
        escreve(caminho, QByteArray(p.linha) + "\r\nsecond line\r\n");
        balanca.ComPortVarnelTimer();
        // Every reading that is taken deletes the file, whether or not it arms the LED.
        EXPECT_FALSE(QFile::exists(caminho)) << p.linha;
        EXPECT_EQ(painel.led, p.led) << p.linha;
    }
    // The panel gets both weights formatted with two decimals and three integer digits.
    EXPECT_EQ(painel.bruto, "020.10");
    EXPECT_EQ(painel.liquido, "019.60");
    EXPECT_EQ(estado.peso_bruto_estabilizado, kg("20.1"));
    // While the weight waits for confirmation the file is left alone.
    escreve(caminho, "PB 000300");
    balanca.ComPortVarnelTimer();
    EXPECT_TRUE(QFile::exists(caminho));
    balanca.confirmacaoEncerrada();  // the operator confirmed
    // Once confirmation has ended, the same waiting file is read and deleted.
    balanca.ComPortVarnelTimer();
    EXPECT_FALSE(QFile::exists(caminho));

    estado.pesaAutomatico = true;
    balanca.Liga();
    // In automatic mode the scale starts at 0, then three agreeing 30.0 readings arm it. It asks
    // the panel for confirmation by itself, once, since the earlier cycle was confirmed by calling
    // confirmacaoEncerrada directly.
    for (const char* linha : {"PB 000000", "PB 000300", "PB 000300", "PB 000300"}) {
        escreve(caminho, linha);
        balanca.ComPortVarnelTimer();
    }
    EXPECT_EQ(painel.confirmacoes, 1);
    EXPECT_TRUE(balanca.ligado());  // switched off and on again: the cycle restarts
    EXPECT_FALSE(painel.led);
    balanca.Desliga();
}

TEST(BalancaArquivo, SoArquivoRegularNoCaminhoELidoEApagado) {
    QTemporaryDir dir;
    const QString alvo = dir.filePath("alvo.txt");
    escreve(alvo, "PB 000200\n");
    const QString link = dir.filePath("link.txt");
    // A symlink to a readable regular file is neither read nor deleted, and its target is left in
    // place.
    ASSERT_TRUE(QFile::link(alvo, link));
    EXPECT_FALSE(devices::lePrimeiraLinhaArquivoRegular(link));
    devices::removeArquivoRegular(link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(alvo));

    const QString pasta = dir.filePath("pasta");
    ASSERT_TRUE(QDir().mkdir(pasta));
    // A folder at the path gives no line and is not removed.
    EXPECT_FALSE(devices::lePrimeiraLinhaArquivoRegular(pasta));
    devices::removeArquivoRegular(pasta);
    EXPECT_TRUE(QFileInfo(pasta).isDir());

    // For a regular file, the first line comes back without its line break. A missing path gives
    // no line.
    EXPECT_EQ(devices::lePrimeiraLinhaArquivoRegular(alvo), QString("PB 000200"));
    EXPECT_FALSE(devices::lePrimeiraLinhaArquivoRegular(dir.filePath("nao-existe")));
    devices::removeArquivoRegular(alvo);
    EXPECT_FALSE(QFile::exists(alvo));
}

}  // namespace
