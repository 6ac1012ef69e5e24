#pragma once

#include <QString>
#include <memory>

#include "devices/sinal_erro.h"

class QSerialPort;

namespace devices {

// The workstation's serial reader port as a byte channel: opened by device name
// (already mapped to a local device, "/dev/ttyUSB0"), read and written in the host
// thread. Only writing is used here (the bell feedback); reading belongs to the
// reader's packet handling.
class PortaSerial : public CanalSerial {
public:
    PortaSerial();
    ~PortaSerial() override;

    // Opens the device at 9600 8N1; false with erro() when it cannot.
    bool abre(const QString& dispositivo, int baudRate = 9600);
    void fecha();
    bool conectado() const override;
    bool envia(const QByteArray& dados) override;
    QString erro() const;

private:
    std::unique_ptr<QSerialPort> porta_;
};

}  // namespace devices
