#pragma once

#include <QString>
#include <optional>

#include "devices/parametrizacao_periferico.h"

namespace devices {

// The settings a serial port is opened with. A setting without a value leaves the
// port as it was (the design defaults: 9600 baud, 8 data bits, one stop bit, no
// parity, no flow control).
struct ConfiguracaoSerial {
    QString porta;  // as configured: "COM3" or a device path
    std::optional<int> baudRate;
    std::optional<int> dataBits;
    double stopBits = 1;  // 1, 1.5 or 2
    TParidadePeriferico paridade = TParidadePeriferico::ppNenhum;
    TControleFluxo fluxo = TControleFluxo::cfNenhum;
    bool operator==(const ConfiguracaoSerial&) const = default;
};

// The scale's port: rates 110 … 256000 of the configuration's list, data bits 5-8,
// stop bits 1, 1.5, anything else 2; other values leave the port's setting.
ConfiguracaoSerial configuracaoSerialBalanca(const TParametrizacaoPeriferico& p);
// The barcode reader's port: rates 2400 … 38400, the rest as for the scale.
ConfiguracaoSerial configuracaoSerialLeitor(const TParametrizacaoPeriferico& p);

}  // namespace devices
