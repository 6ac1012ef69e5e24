#pragma once

#include <QString>

#include "station/dados_item_leitura.h"
#include "station/leitura.h"
#include "station/resultado_passo.h"

// The checks of a reading that look at the chosen order item and the box's dates, pallet
// and sale order. Pure: everything comes from DadosItemLeitura (one statement) and the
// reading; "today" is the server's date the statement read.
namespace estacao {

// Validity lock, when the sale parameter trava_data_validade_expedicao is 1: a product
// without validity days is refused; a box whose validity date falls before today +
// limite_dias_entrega is refused when the product's validity days are at least that
// limit, and a box already past its validity date is refused whatever the product's
// validity days. The customer's permite_expedir_prod_vencido with the order's release of
// the product lets such a box go: vPermiteLiberarProdutoVencido (the station's flag) is
// set exactly then.
ResultadoPasso verificaTravaValidade(const DadosItemLeitura& dados, const Leitura& leitura,
                                     bool& vPermiteLiberarProdutoVencido);

// Palletization, when the product's line requires it: the box must sit on a pallet now
// (its lot's last pallet log row is neither "taken off" nor "pallet dismantled").
ResultadoPasso verificaPalletizacao(const DadosItemLeitura& dados, const Leitura& leitura);

// Sale order and contract, unless the item's contract check is switched off: the
// configuration must not ask for the contract check ('C'); an item without a sale order
// takes no box made for one; an item with a sale order takes only boxes made for it.
ResultadoPasso verificaOrdemVendaContrato(const DadosItemLeitura& dados);

// The item's own criteria. An item with a production-order table is refused (obsolete
// criterion). Otherwise, in order: the item's minimum weight (exact to the gram), its
// earliest production date, its shipping criterion (which decides alone when the item has
// one), the production of today, a production date in the future.
ResultadoPasso verificaCriteriosItem(const DadosItemLeitura& dados, const Leitura& leitura);

// The message that the sale-order check is misconfigured.
QString msgContratoExportacaoMalConfigurado();

}  // namespace estacao
