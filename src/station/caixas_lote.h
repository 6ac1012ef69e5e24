#pragma once

#include <QString>
#include <vector>

#include "database/value.h"
#include "station/quantidade_exata.h"

namespace db {
class Connection;
}

// What the batch readings read and write about their boxes: the boxes hanging on a hook
// rack, whether a pallet is all of the hanging line, and the weight a box was weighed at.
namespace estacao {

// A box hanging on a hook rack (Q_EtiquetasGancheira).
struct CaixaGancheira {
    db::Value idLoteEntrada;
    QString numeroCaixa;
    Milesimos peso = 0;
};

// The boxes of rack `idGancheira` (the text after the "G") that are shipped
// (`expedidas`, for a reversal) or not, in the order they were hung. Empty when the rack
// has none in that state, or the id is not a number.
std::vector<CaixaGancheira> CarregaCaixasGancheira(db::Connection& conn, const QString& idGancheira,
                                                   bool expedidas);

// The boxes of a pallet that come from the hanging line (their product's line has origem
// 'T') and were not quartered elsewhere (no quarter of an origin other than H, P or Q):
// Q_ValidaPalletTendal's count.
int ContaCaixasPalletTendal(db::Connection& conn, const QString& idPallet);

// The weight a box was weighed at when it shipped: the lot's shipped weight and its base
// for the cold-loss figures. In the caller's transaction.
void setarPesoExpedidoLoteEntrada(db::Connection& conn, const db::Value& idLoteEntrada,
                                  Milesimos pesoExpedido);

}  // namespace estacao
