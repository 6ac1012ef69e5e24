#pragma once

// A pseudo-terminal standing in for a serial device: the port opens the slave side,
// the test plays the device on the master side.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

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
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    QString dispositivo() const { return nome_; }
    void envia(const QByteArray& dados) const {
        if (write(mestre_, dados.constData(), dados.size()) != dados.size())
            throw std::runtime_error("write");
    }
    // What the port wrote, waiting for `esperados` bytes at most `ms`.
    QByteArray le(int esperados, int ms = 2000) const {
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

// Runs the event loop until the condition holds or five seconds pass.
inline bool esperaAte(const std::function<bool()>& condicao, int ms = 5000) {
    QDeadlineTimer prazo(ms);
    while (!condicao()) {
        if (prazo.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A device that keeps talking, as a scale or a reader left on does: writes its bytes
// to the pseudo-terminal over and over until destroyed.
class DispositivoFalante {
public:
    DispositivoFalante(const Pty& pty, QByteArray dados)
        : thread_([this, &pty, dados] {
              while (!parar_) {
                  pty.envia(dados);
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          }) {}
    ~DispositivoFalante() {
        parar_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> parar_{false};
    std::thread thread_;
};
