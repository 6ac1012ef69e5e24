#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "database/value.h"
#include "station/registro_leitura.h"

namespace db {
class Connection;
}

// Products shipped without a printed label (FORMA_MOVIMENTACAO 'S' and
// MOVIMENTACAO_PRODUCAO 'A'): the box written at the scale is registered directly
// against the order item, without the reading's checks, by the simple path of the
// registration with these differences: the order item's own minimum weight is checked
// first, the product's gross limit is compared with the scale's gross weight, and
// neither the vehicle's capacity nor the item's production date is checked.
namespace estacao {

// The order item of a product without label: with the composition group shown, the
// current item when its product has components; otherwise the order's loading item of
// the product; without one, an item of the order whose product the product substitutes.
// Null when none.
db::Value localizaItemSemEtiqueta(db::Connection& conn, bool composicaoVisivel,
                                  const db::Value& itemAtual, const db::Value& sequencialPedido,
                                  const QString& codigoProduto);

// "Peso(…) inferior ao Peso Mínimo(…) especificado no Pedido!" (25, label) when the
// item's own minimum is set and above the net weight.
ResultadoPasso verificaPesoMinimoItem(std::optional<Milesimos> pesoMinimoItem, Milesimos peso);

// What the registration of a product without label needs: the simple path's entry
// (its gross weight being the scale's) and the item's own minimum.
struct EntradaSemEtiqueta {
    EntradaRegistro registro;
    std::optional<Milesimos> pesoMinimoItem;
};

// The outcome: the simple path's, and whether the operator closed the item without
// taking the box ("Não aceita e Encerra"). That closing must not keep the new box:
// the caller rolls the weighing back and closes the item on its own
// (EncerraItemSemCaixa).
struct ResultadoSemEtiqueta {
    ResultadoLeituraRegistro leitura;
    bool encerraSemRegistrar = false;
    std::vector<LogItemPedido> logs;
};

ResultadoSemEtiqueta RegistraSemEtiqueta(db::Connection& conn, OperadorEstacao& operador,
                                         const EntradaSemEtiqueta& entrada,
                                         const SeamsRegistro& seams);

// Closes an order item with its log rows in one short transaction of its own, unless it
// is closed already. True when it closed it now.
bool EncerraItemSemCaixa(db::Connection& conn, const db::Value& sequencialItemPedido,
                         const std::vector<LogItemPedido>& logs);

}  // namespace estacao
