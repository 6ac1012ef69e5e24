#pragma once

#include <QString>

#include "devices/parametrizacao_periferico.h"
#include "devices/transporte_serial.h"

namespace db {
class Connection;
}

namespace devices {

// The bytes hold at least one whole frame of the configured scale: cut by its
// delimiters, read the way its routine reads it.
bool quadroDaBalanca(const TParametrizacaoPeriferico& p, const QByteArray& dados);

struct ResultadoDeteccao {
    QString porta;     // the port the scale was found on; empty when none
    QString mensagem;  // for the operator when the scale was not found
};

// Looks for the scale when its item asks for it (detectar_porta_serial = 1): the
// configured port first, then every port of the local port map in name order. A
// port is taken only when what it sends is a frame of this scale (a barcode reader
// that talks is not a scale); the transport stays open on it. A port other than the
// configured one is stored in the scale item when a connection is given.
ResultadoDeteccao DetectaPortaSerialBalanca(const TParametrizacaoPeriferico& p,
                                            TransporteSerial& porta, db::Connection* conn,
                                            int esperaPorPortaMs = 1000);

}  // namespace devices
