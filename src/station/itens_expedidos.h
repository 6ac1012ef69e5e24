#pragma once

#include <QStringList>

// What the station shows of its registrations: the boxes of one order item ("Detalhes
// Itens Expedidos") and the volumes shipped in the manifest ("Expedidos").
namespace estacao {

// Q_Item_Pedido_Lote: the item's registrations (:SEQUENCIAL_ITEM_PEDIDO), newest first,
// with the product registered (the item's own for an ordinary box), and over all rows
// PESO_TOTAL, QUANTIDADE_UNIDADE and MEDIA_PESO_UNIDADE (0 without units).
QStringList sqlItemPedidoLote();

// What is left of the item in the other unit: for an item sold by weight (`restante`
// in kg) the boxes left at the average box weight (the remaining weight itself when
// there is no average yet); for a unit item (`restante` in units) the weight left at
// the average weight.
struct RestanteItem {
    double quantidade = 0;  // shown "0"
    double peso = 0;        // shown ",0.000"
    bool operator==(const RestanteItem&) const = default;
};
RestanteItem restanteItem(bool unidades, double restante, double mediaPeso);

}  // namespace estacao

namespace estacao {

// Q_Expedido: the manifest's registrations (:SEQUENCIAL_ROMANEIO) counted per volume
// kind of their product (ESPECIE_VOLUME, QUANTIDADE), with QUANTIDADE_TOTAL over all.
QStringList sqlExpedido();

}  // namespace estacao
