#pragma once

#include "database/value.h"
#include "station/mercado_destino.h"

namespace db {
class Connection;
}

namespace estacao {

// The keys of the destination-market requirements of one reading.
struct ChavesMercadoDestino {
    db::Value idDestinoAbate;  // id_destino_abate of the order item
    db::Value idLoteEntrada;   // the box's stock lot; null for a box not in stock
    db::Value codigoEmpresa;   // the order's company (its livestock parameters)
};

// Reads what the requirements need in one statement, without row locks. Only items
// with a destination need it: an item without one costs no round trip.
DadosMercadoDestino carregaMercadoDestino(db::Connection& conn, const ChavesMercadoDestino& chaves);

}  // namespace estacao
