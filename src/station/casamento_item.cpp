/*
 * Picks the order item, or the composition grid row, that a read box counts against, and builds
 * that item's quantity record. All of it works on rows the caller has already loaded.
 * quantidadesSimilar and quantidadesPadrao give the two searches' figures, escolheItem chooses
 * between them, and the composition locators return grid rows.
 */
#include "station/casamento_item.h"

#include <algorithm>
#include <cmath>

#include "station/regras_estacao.h"

namespace estacao {

Milesimos faixaLimite(bool unidades, bool permitePesoPadrao, Milesimos pesoBruto) {
    // Example: a weight item with pesoBruto 25000 ordered at 500000 gets minimum 475000 and
    // maximum 525000.
    if (unidades || permitePesoPadrao) return 0;
    return pesoBruto;
}

namespace {

QuantidadesItem registro(const ItemCasamento& item, Milesimos pedido, Milesimos pesado) {
    const Milesimos faixa = faixaLimite(item.unidades, item.permitePesoPadrao, item.pesoBruto);
    QuantidadesItem q;
    q.sequencialItemPedido = item.sequencialItemPedido;
    q.codigoProduto = item.codigoProduto;
    q.pedido = pedido;
    q.minima = pedido - faixa;
    q.maxima = pedido + faixa;
    q.pesado = pesado;
    // Overshipping clamps the remainder to 0. For example, 500000 ordered and 520000 shipped leave
    // 0.
    q.restante = std::max<Milesimos>(pedido - pesado, 0);
    q.pesoTotal = item.pesoRegistrado;
    return q;
}

bool deComposicao(const ItemCasamento& item) { return item.composicao || item.temComponentes; }

int linhaDoCodigo(const QStringList& codigos, const QString& codigo) {
    for (int i = 0; i < codigos.size(); ++i)
        if (mesmoCodigo(codigos[i], codigo)) return i;
    return -1;
}

}  // namespace

QuantidadesItem quantidadesSimilar(const ItemCasamento& item) {
    // Unit items count registrations as whole units, so 3 registrations give 3000.
    const Milesimos pesado = item.unidades ? item.registros * 1000 : item.pesoRegistrado;
    return registro(item, item.quantidadeFaturar, pesado);
}

QuantidadesItem quantidadesPadrao(const ItemCasamento& item) {
    Milesimos pesado = item.pesoRegistrado;
    if (item.unidades)
        pesado = item.apuraQuantidade ? item.quantidadeRegistrada : item.registros * 1000;
    return registro(item, item.quantidade, pesado);
}

EscolhaItem escolheItem(const std::vector<ItemCasamento>& itens, const db::Value& itemAtual) {
    // The substitute search: open items of the product or of a product it substitutes.
    std::optional<QuantidadesItem> primeiro;
    for (const ItemCasamento& item : itens) {
        // Composition items and products with components never count as ordinary items here.
        if (deComposicao(item)) continue;
        const QuantidadesItem q = quantidadesSimilar(item);
        if (q.restante <= 0) continue;
        // The current item wins at once if it is still open. It is compared by numeric value.
        if (!itemAtual.isNull() && item.sequencialItemPedido.toDouble() == itemAtual.toDouble())
            return {q, true};
        if (!primeiro) primeiro = q;
    }
    if (primeiro) return {primeiro, true};
    // The default search: the first item of the box's own product.
    for (const ItemCasamento& item : itens)
        if (item.produtoDaCaixa && !item.composicao) return {quantidadesPadrao(item), false};
    return {};
}

bool existeItemDoProduto(const std::vector<ItemCasamento>& itens) {
    return std::any_of(itens.begin(), itens.end(), [](const ItemCasamento& item) {
        return item.produtoDaCaixa && !item.composicao;
    });
}

int localizaComposicaoSimilar(const std::vector<ComponenteCasamento>& relacoes,
                              const QStringList& codigosGrade) {
    bool algumComponente = false;
    for (const ComponenteCasamento& r : relacoes) {
        // Parents are tried only when no non-parent relation exists at all. If some component
        // relates but none is on the grid, the result is -1 without trying parents. An empty list
        // ends in -1.
        if (r.relacao == RelacaoComponente::PaiDaCaixa) continue;
        algumComponente = true;
        const int linha = linhaDoCodigo(codigosGrade, r.codigoProduto);
        if (linha >= 0) return linha;
    }
    return algumComponente ? -1 : localizaComposicaoVirtual(relacoes, codigosGrade);
}

int localizaComposicaoVirtual(const std::vector<ComponenteCasamento>& relacoes,
                              const QStringList& codigosGrade) {
    for (const ComponenteCasamento& r : relacoes) {
        if (r.relacao != RelacaoComponente::PaiDaCaixa) continue;
        const int linha = linhaDoCodigo(codigosGrade, r.codigoProduto);
        if (linha >= 0) return linha;
    }
    return -1;
}

QuantidadesItem quantidadesComponente(const db::Value& item, const LinhaComposicao& componente) {
    QuantidadesItem q;
    q.sequencialItemPedido = item;
    q.codigoProduto = componente.codigoProduto;
    q.pedido = componente.quantidadePedido;
    // A component has no tolerance: its minimum and maximum both equal the ordered quantity.
    q.minima = q.pedido;
    q.maxima = q.pedido;
    q.pesado = componente.quantidadeExpedido;
    q.restante = std::max<Milesimos>(q.pedido - q.pesado, 0);
    q.pesoTotal = componente.pesoTotal;
    return q;
}

}  // namespace estacao
