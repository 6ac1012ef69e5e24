// The error signal of the station's message form: the error sound or the beep, and the
// five bells to a serial hand scanner that gives feedback, through a pseudo-terminal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "devices/porta_serial.h"
#include "devices/sinal_erro.h"
#include "support/player_contador.h"
#include "support/pty.h"

namespace {

TEST(SinalErro, SemArquivoDeSomBipaEOLeitorRecebeCincoCampainhas) {
    // The port opens the pseudo-terminal's device, so the bytes it writes can be read back with
    // pty.le.
    Pty pty;
    devices::PortaSerial porta;
    ASSERT_TRUE(porta.abre(pty.dispositivo())) << porta.erro().toStdString();
    PlayerContador player;
    // The sound file does not exist, so the player gets one beep and no file to play, and the open
    // port receives five BEL bytes.
    devices::emiteSinalErro(&player, "/nao/existe/Erro.wav", &porta);
    EXPECT_EQ(player.beeps, 1);
    EXPECT_TRUE(player.tocados.isEmpty());
    EXPECT_EQ(pty.le(5), QByteArray(5, '\x07'));
}

TEST(SinalErro, ComArquivoTocaOSomEUmLeitorSemFeedbackNadaRecebe) {
    // Four bytes in an existing file are enough for emiteSinalErro to hand the path to the player.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("Erro.wav");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF");
    f.close();
    PlayerContador player;
    // A null port means there is no scanner to signal. Only the sound plays, and there is no beep.
    devices::emiteSinalErro(&player, arquivo, nullptr);
    EXPECT_EQ(player.tocados, QStringList{arquivo});
    EXPECT_EQ(player.beeps, 0);
}

TEST(SinalErro, LeitorDesconectadoNaoFalha) {
    // The port is never opened. The signal must still beep and must not throw.
    devices::PortaSerial porta;
    PlayerContador player;
    EXPECT_NO_THROW(devices::emiteSinalErro(&player, QString(), &porta));
    EXPECT_EQ(player.beeps, 1);
    EXPECT_FALSE(porta.abre("/dev/nao-existe-leitor"));
}

TEST(SinalErro, NomesWindowsDosSonsFicamNaPastaLocal) {
    // Only the last component of a Windows path is kept, placed in the directory named by
    // EXPEDICAO_SOUND_DIR. A path ending in '..' gives an empty name. The variable stays set for
    // the rest of the test process.
    qputenv("EXPEDICAO_SOUND_DIR", "/var/lib/expedicao/sons");
    EXPECT_EQ(devices::arquivoSom("c:\\work\\Erro.wav"), "/var/lib/expedicao/sons/Erro.wav");
    EXPECT_EQ(devices::arquivoSom("..\\..\\etc\\passwd"), "/var/lib/expedicao/sons/passwd");
    EXPECT_TRUE(devices::arquivoSom("c:\\work\\..").isEmpty());
}

}  // namespace
