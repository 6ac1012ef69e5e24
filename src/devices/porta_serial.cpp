/*
 * Wraps a QSerialPort as a byte channel whose writes block until the bytes are handed to the
 * device or a one-second wait fails. Opening first closes any device already open, and the
 * destructor closes it too.
 */
#include "devices/porta_serial.h"

#include <QSerialPort>

namespace devices {

namespace {
constexpr int kEsperaEscritaMs = 1000;
}

PortaSerial::PortaSerial() : porta_(std::make_unique<QSerialPort>()) {}
PortaSerial::~PortaSerial() { fecha(); }

bool PortaSerial::abre(const QString& dispositivo, int baudRate) {
    fecha();
    porta_->setPortName(dispositivo);
    // Line settings are applied only after a successful open; a failed open leaves erro()
    // describing why.
    if (!porta_->open(QIODevice::ReadWrite)) return false;
    porta_->setBaudRate(baudRate);
    porta_->setDataBits(QSerialPort::Data8);
    porta_->setParity(QSerialPort::NoParity);
    porta_->setStopBits(QSerialPort::OneStop);
    porta_->setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

void PortaSerial::fecha() {
    if (porta_ && porta_->isOpen()) porta_->close();
}

bool PortaSerial::conectado() const { return porta_ && porta_->isOpen(); }

bool PortaSerial::envia(const QByteArray& dados) {
    if (!conectado()) return false;
    qint64 escritos = porta_->write(dados);
    if (escritos != dados.size()) return false;
    while (porta_->bytesToWrite() > 0)
        if (!porta_->waitForBytesWritten(kEsperaEscritaMs)) return false;
    return true;
}

QString PortaSerial::erro() const { return porta_->errorString(); }

}  // namespace devices
