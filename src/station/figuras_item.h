#pragma once

#include <QDate>
#include <QString>

#include "database/value.h"
#include "station/quantidade_exata.h"

namespace estacao {

// The quantities of one order item (the item quantity record of Q_Localiza) and the
// state of its order, as the registration decides on them. Quantities are kilograms
// for weight items and units for unit items, both in thousandths.
struct FigurasItem {
    db::Value sequencialItemPedido;
    db::Value sequencialPedido;
    QString numeroPedido;
    Milesimos quantidadePedido = 0;
    Milesimos quantidadeMinima = 0;
    Milesimos quantidadeMaxima = 0;
    Milesimos pesado = 0;
    Milesimos restante = 0;
    Milesimos pesoTotal = 0;
    QString tipoUnidadeMedida;  // "U" units, anything else weight
    bool expedido = false;
    bool apuracaoQuantidadeExpedida = false;
    int liberado = 0;
    QDate dataValidade;
    QString situacaoPedido;
    bool pedidoExpedido = false;
    QString situacaoSefazExpedicao;
    QString situacaoSefazRemessa;

    bool unidades() const { return tipoUnidadeMedida == QLatin1String("U"); }
    bool operator==(const FigurasItem&) const = default;
};

}  // namespace estacao
