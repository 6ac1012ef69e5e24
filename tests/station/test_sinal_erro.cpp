// The error signal of the station's message form: the error sound or the beep, and the
// five bells to a serial hand scanner that gives feedback, through a pseudo-terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "devices/porta_serial.h"
#include "devices/sinal_erro.h"

namespace {

class PlayerContador : public devices::SoundPlayer {
public:
    bool play(const QString& arquivo) override {
        tocados << arquivo;
        return true;
    }
    void beep() override { ++beeps; }
    QStringList tocados;
    int beeps = 0;
};

// A pseudo-terminal: the reader's side is the slave device the port opens; the test
// reads what the station sent on the master side.
class Pty {
public:
    Pty() {
        char nome[128] = {};
        if (openpty(&mestre_, &escravo_, nome, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty");
        termios t{};
        tcgetattr(mestre_, &t);
        cfmakeraw(&t);
        tcsetattr(mestre_, TCSANOW, &t);
        nome_ = QString::fromLocal8Bit(nome);
    }
    ~Pty() {
        close(escravo_);
        close(mestre_);
    }
    QString dispositivo() const { return nome_; }
    QByteArray le(int esperados, int ms = 2000) {
        QByteArray r;
        while (r.size() < esperados) {
            pollfd p{mestre_, POLLIN, 0};
            if (poll(&p, 1, ms) <= 0) break;
            char buf[64];
            const ssize_t n = read(mestre_, buf, sizeof buf);
            if (n <= 0) break;
            r.append(buf, static_cast<int>(n));
        }
        return r;
    }

private:
    int mestre_ = -1;
    int escravo_ = -1;
    QString nome_;
};

TEST(SinalErro, SemArquivoDeSomBipaEOLeitorRecebeCincoCampainhas) {
    Pty pty;
    devices::PortaSerial porta;
    ASSERT_TRUE(porta.abre(pty.dispositivo())) << porta.erro().toStdString();
    PlayerContador player;
    devices::emiteSinalErro(&player, "/nao/existe/Erro.wav", &porta);
    EXPECT_EQ(player.beeps, 1);
    EXPECT_TRUE(player.tocados.isEmpty());
    EXPECT_EQ(pty.le(5), QByteArray(5, '\x07'));
}

TEST(SinalErro, ComArquivoTocaOSomEUmLeitorSemFeedbackNadaRecebe) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("Erro.wav");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF");
    f.close();
    PlayerContador player;
    devices::emiteSinalErro(&player, arquivo, nullptr);
    EXPECT_EQ(player.tocados, QStringList{arquivo});
    EXPECT_EQ(player.beeps, 0);
}

TEST(SinalErro, LeitorDesconectadoNaoFalha) {
    devices::PortaSerial porta;
    PlayerContador player;
    EXPECT_NO_THROW(devices::emiteSinalErro(&player, QString(), &porta));
    EXPECT_EQ(player.beeps, 1);
    EXPECT_FALSE(porta.abre("/dev/nao-existe-leitor"));
}

TEST(SinalErro, NomesWindowsDosSonsFicamNaPastaLocal) {
    qputenv("EXPEDICAO_SOUND_DIR", "/var/lib/expedicao/sons");
    EXPECT_EQ(devices::arquivoSom("c:\\work\\Erro.wav"), "/var/lib/expedicao/sons/Erro.wav");
    EXPECT_EQ(devices::arquivoSom("..\\..\\etc\\passwd"), "/var/lib/expedicao/sons/passwd");
    EXPECT_TRUE(devices::arquivoSom("c:\\work\\..").isEmpty());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
