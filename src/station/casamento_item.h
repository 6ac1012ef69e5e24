#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "database/value.h"
#include "station/quantidade_exata.h"

// Which order item a read box counts against: choices over plain rows, no database.
namespace estacao {

// Quantities and weights are thousandths (Milesimos): exact, so a boundary (the item's
// remainder, its minimum and maximum) never depends on binary rounding.

// An order item of the box's product, or of a product that lists the box's product as
// its substitute (QUIRA_VEN.GRUPO_PRODUTO), as the loader reads it: loading items whose
// net quantity (QUANTIDADE_ORIGINAL - QUANTIDADE_CORTE) is positive, in the order
// EXPEDIDO, SEQUENCIAL_ITEM_PEDIDO.
struct ItemCasamento {
    db::Value sequencialItemPedido;
    QString codigoProduto;
    // The item's product is the box's own (false: the box is a listed substitute).
    bool produtoDaCaixa = false;
    // The item's product has ROMANEIO_COMPOSICAO = 1: matched through its components only.
    bool composicao = false;
    // The product has components in the company's warehouses (composition or capote).
    bool temComponentes = false;
    bool unidades = false;            // TIPO_UNIDADE_MEDIDA 'U'
    bool permitePesoPadrao = false;   // PERMITE_PESO_PADRAO = 1
    bool apuraQuantidade = false;     // APURACAO_QUANTIDADE_EXPEDIDA = 1
    Milesimos quantidade = 0;         // QUANTIDADE
    Milesimos quantidadeFaturar = 0;  // QUANTIDADE_FATURAR (QUANTIDADE when null)
    Milesimos pesoBruto = 0;          // the product's standard box weight
    std::int64_t registros = 0;       // the item's ITEM_PEDIDO_LOTE rows
    Milesimos quantidadeRegistrada = 0;
    Milesimos pesoRegistrado = 0;
    int expedido = 0;
};

// The item quantity record of the chosen item: what the message details show and the
// registration decides on.
struct QuantidadesItem {
    db::Value sequencialItemPedido;
    QString codigoProduto;  // the item's product (the component's, for a composition)
    Milesimos pedido = 0;
    Milesimos minima = 0;
    Milesimos maxima = 0;
    Milesimos pesado = 0;
    Milesimos restante = 0;
    Milesimos pesoTotal = 0;
    bool operator==(const QuantidadesItem&) const = default;
};

// The tolerance of an item (FAIXA_LIMITE): none for unit items or a product with a
// standard weight (PERMITE_PESO_PADRAO 1); otherwise one standard box (PESO_BRUTO).
Milesimos faixaLimite(bool unidades, bool permitePesoPadrao, Milesimos pesoBruto);

// The record of an item as the substitute search takes it (Q_LocalizaSimilares): ordered
// QUANTIDADE_FATURAR, shipped the weight (weight items) or the number of registrations
// (unit items).
QuantidadesItem quantidadesSimilar(const ItemCasamento& item);
// The record as the default search takes it (Q_Localiza): ordered QUANTIDADE, shipped
// the weight, or for unit items the registered pieces when the product counts them,
// else the number of registrations.
QuantidadesItem quantidadesPadrao(const ItemCasamento& item);

// The item a box of an ordinary (not composition) item counts against.
struct EscolhaItem {
    std::optional<QuantidadesItem> item;  // empty: no item of the product in the order
    // The record was taken from the substitute search: the message shows its figures.
    bool detalhesArmazenados = false;
    bool operator==(const EscolhaItem&) const = default;
};
// The current item stays while it still has a remainder; otherwise the first open item
// of the box's product or of a product the box may substitute; with none open, the
// first item of the box's own product (complete or not; no figures stored), leaving
// composition items out.
EscolhaItem escolheItem(const std::vector<ItemCasamento>& itens, const db::Value& itemAtual);

// The order has a loading item of the box's own product that is not a composition item
// (Q_Verifica): the substitution dialog is not needed.
bool existeItemDoProduto(const std::vector<ItemCasamento>& itens);

// How a product relates to the components of the current composition item.
enum class RelacaoComponente {
    SubstitutoDoComponente = 1,  // the box's product is a listed substitute of the component
    Componente = 2,              // the component is the box's product
    PaiDaCaixa = 3,              // the component has the box's product as a part (any warehouse)
};
struct ComponenteCasamento {
    RelacaoComponente relacao = RelacaoComponente::Componente;
    QString codigoProduto;  // the component's (or parent's) code
};

// localizaComposicaoSimilar over the composition grid's product codes: the row of the
// first component, in the order of `relacoes`, that takes the box as itself or as its
// substitute; when no component relates at all, localizaComposicaoVirtual. -1: the grid
// stays where it was.
int localizaComposicaoSimilar(const std::vector<ComponenteCasamento>& relacoes,
                              const QStringList& codigosGrade);
// The row of the first parent of the box's product (a box of a part counts for the
// component it is a part of).
int localizaComposicaoVirtual(const std::vector<ComponenteCasamento>& relacoes,
                              const QStringList& codigosGrade);

// A row of the composition grid (Q_Composicao) as the matching reads it.
struct LinhaComposicao {
    QString codigoProduto;
    Milesimos quantidadePedido = 0;
    Milesimos quantidadeExpedido = 0;
    Milesimos pesoTotal = 0;
};
// The record of a composition item for the component the box counts for: ordered and
// shipped as the grid computes them (the one formula of a component's ordered
// quantity), no tolerance.
QuantidadesItem quantidadesComponente(const db::Value& item, const LinhaComposicao& componente);

// A product offered by the substitution search: "Produto" and "Descricao".
struct ProdutoSubstituto {
    QString produto;
    QString descricao;
    bool operator==(const ProdutoSubstituto&) const = default;
};

}  // namespace estacao
