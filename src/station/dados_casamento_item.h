#pragma once

#include <vector>

#include "database/value.h"
#include "station/casamento_item.h"

namespace db {
class Connection;
}

namespace estacao {

// What the matching of one box needs from the database, read in one statement without
// row locks: the order's items of the box's product or of a product the box
// substitutes (Q_LocalizaSimilares, Q_Localiza and Q_Verifica are choices over them),
// and how the box's product relates to the components of the current composition item
// (Q_localizaComposicaoSimilares, Q_LocalizaComposicaoVirtual).
struct DadosCasamentoItem {
    std::vector<ItemCasamento> itens;
    std::vector<ComponenteCasamento> componentes;
};

struct ChavesCasamentoItem {
    db::Value sequencialPedido;
    // The current item when it is a composition or capote item; null otherwise.
    db::Value sequencialItemComposicao;
    // The box's product (SEQUENCIAL_PRODUTO).
    db::Value sequencialProduto;
    // The company whose warehouses hold the compositions.
    db::Value codigoEmpresa;
};

DadosCasamentoItem carregaDadosCasamentoItem(db::Connection& conexao,
                                             const ChavesCasamentoItem& chaves);

// The substitutes of an item's product (QUIRA_VEN.GRUPO_PRODUTO), for the substitution
// search.
std::vector<ProdutoSubstituto> carregaSubstitutosDoItem(db::Connection& conexao,
                                                        const db::Value& sequencialItemPedido);

// LocalizaCapoteDaCaixa: the component of the item's product (compositions in the
// warehouses of the order's company, loading item, order not a re-delivery) that has the
// product of the box (any lot with that number) as its own component; empty when none.
QString carregaCapoteDaCaixa(db::Connection& conexao, const db::Value& sequencialItemPedido,
                             const QString& numeroCaixa);

// Q_ObterProdutoPedido: the first component of the item's product whose piece type
// (1 and 4 counted as 1) is `tipoPeca`; empty when none.
QString carregaComponentePorTipoPeca(db::Connection& conexao, const QString& codigoProdutoItem,
                                     int tipoPeca, const db::Value& codigoEmpresa);

}  // namespace estacao
