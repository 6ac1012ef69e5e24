#pragma once

#include <QObject>

#include "devices/portas_locais.h"
#include "devices/rotinas_pesagem.h"
#include "devices/transporte_rede.h"
#include "devices/transporte_serial.h"

namespace db {
class Connection;
}

namespace devices {

// The scale side of a loading station: connects the selected scale (a serial port,
// looked for when its item asks, or a network scale) and hands each of its frames to
// the weighing routines. The station owns one and shows its warnings.
class BalancaEstacao : public QObject {
    Q_OBJECT
public:
    BalancaEstacao(EstadoPesagem& estado, PainelPesagem& painel,
                   PortasLocais portas = PortasLocais(), QObject* parent = nullptr);

    // Configures the weighing routines for the scale and connects it: a serial scale
    // ("S") closes the network one and opens its port with its settings and frame
    // delimiters (the saved settings when the workstation has no configuration), then
    // looks for the scale when asked (a port found elsewhere is stored through conn);
    // a network scale ("I") closes the serial port and connects. Warnings for the
    // operator come through aviso().
    void ConectaBalanca(const TParametrizacaoPeriferico& p, db::Connection* conn);
    // Closes the scale's connections (the serial port's settings are saved first).
    void FechaConexaoPeriferico();

    RotinasPesagem& rotinas() { return rotinas_; }
    TransporteSerial& portaSerial() { return serial_; }
    TransporteRede& rede() { return rede_; }

    // The section of the local settings that keeps the scale port's settings.
    static constexpr const char* kComponente = "ComPortBalanca";

signals:
    // A warning (caption ".:: Advertência ::.").
    void aviso(const QString& mensagem);

private:
    void recebe(const QByteArray& quadro);

    RotinasPesagem rotinas_;
    PortasLocais portas_;
    TransporteSerial serial_;
    TransporteRede rede_;
};

}  // namespace devices
