#pragma once

#include <QDate>
#include <vector>

#include "station/figuras_item.h"
#include "station/resultado_passo.h"

// The decisions of a registration over an item's figures: how much the box adds, what
// the item's quantities make of it, the order's state, a composition's closing and a
// capote's weight split. Pure functions; tested by tables.
namespace estacao {

// What the box adds to the item: its weight for weight items; for unit items its
// pieces when the product counts pieces, else one unit. `pecas` in thousandths of a
// piece; not positive counts as one.
Milesimos incrementoItem(const FigurasItem& item, Milesimos peso, Milesimos pecas);

// The quantity decision of the simple path for an open item.
enum class CasoQuantidade {
    Registra,          // register, the item stays open
    RegistraEncerra,   // register and close the item
    PerguntaEncerrar,  // minimum reached: register, the operator says whether to close
    Excesso,           // past the maximum: the quantity-overflow dialog
    NaoRegistra,       // a unit item the box would overfill without overflowing its rest
};
CasoQuantidade decideQuantidade(const FigurasItem& item, Milesimos peso, Milesimos pecas);

// The case the simple path is in for a box, from the item's figures: the box heavier
// than its maximum (the weight-out-of-range dialog), the item closed (its release),
// or the quantity decision.
enum class CasoSimples {
    ForaDaFaixa,
    ForaDaFaixaItemFechado,
    ItemFechado,
    Quantidade,
};
struct SituacaoSimples {
    CasoSimples caso = CasoSimples::Quantidade;
    CasoQuantidade quantidade = CasoQuantidade::Registra;
    bool operator==(const SituacaoSimples&) const = default;
};
SituacaoSimples situacaoSimples(const FigurasItem& item, bool pesoAcimaDoMaximo, Milesimos peso,
                                Milesimos pecas);

// The order's state at registration: SEFAZ restrictions of the customer and of the
// remittance customer, a cancelled or invoiced order, an order already released to
// invoicing when the company invoices on release ("P") and no file is being imported.
ResultadoPasso VerificaSituacaoPedido(const FigurasItem& item, bool faturamentoNaLiberacao,
                                      bool importando);

// "Data produção deve ser igual ou maior que %s !": the item accepts only boxes produced
// on or after its DATA_VALIDADE.
ResultadoPasso VerificaDataProducao(const QDate& dataValidadeItem, const QDate& dataProducao);

// A component's ordered and shipped quantities (Q_LocalizaCompo).
struct FigurasComponente {
    Milesimos pedido = 0;
    Milesimos expedido = 0;
};
// Whether registering a composition box closes its item: components in turn, stopping
// at the first that is not complete; with `romaneioComposicao` false the first complete
// component decides. No components close the item.
bool encerraComposicao(const std::vector<FigurasComponente>& componentes, bool romaneioComposicao);

// A capote's weight split over its parts: each part `percentual` % of `peso` rounded to
// `casas` decimals (half away from zero), the first part taking the difference so the
// parts add up to `peso`. Percentages in thousandths of a percent.
std::vector<Milesimos> divideCapote(Milesimos peso, const std::vector<Milesimos>& percentuais,
                                    int casas = 2);

}  // namespace estacao
