#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "station/registro_leitura.h"

namespace estacao {

// What a composition box is checked against: the item (Q_LocalizaItem), the relation
// of the registration product to the item's product (Q_ValidaComposicao in the
// company's warehouses, Q_ExisteCompo in any), and the item's components with their
// ordered and shipped quantities as the composition grid (Q_Composicao) counts them,
// ordered by product code.
struct DadosComposicao {
    struct Componente {
        QString codigoProduto;
        Milesimos pedido = 0;
        Milesimos expedido = 0;
        bool completo = false;  // the grid's EXPEDIDO
    };
    bool encontrado = false;
    bool itemExpedido = false;
    QDate dataValidade;
    QString codigoProdutoItem;
    bool romaneioComposicao = false;
    bool validaComposicao = false;
    bool existeCompo = false;
    std::vector<Componente> componentes;

    // Q_LocalizaItem's totals: every component's ordered and shipped quantity.
    Milesimos pedidoTotal() const;
    Milesimos expedidoTotal() const;
    const Componente* componente(const QString& codigoProduto) const;
};

// One statement: the item, the relation and the composition grid's rows.
DadosComposicao CarregaDadosComposicao(db::Connection& conn, const db::Value& sequencialItemPedido,
                                       const QString& codigoProdutoRegistro,
                                       const db::Value& codigoEmpresa);

// ValidaComposicaoItem: the box's product belongs to the item's composition, the item
// and the component still take boxes, the production date; and whether registering it
// closes the item (the composition's closing rule).
struct ValidacaoComposicao {
    ResultadoPasso passo = ResultadoPasso::continua();
    bool encerra = false;
    bool operator==(const ValidacaoComposicao&) const = default;
};
ValidacaoComposicao ValidaComposicaoItem(const DadosComposicao& dados,
                                         const QString& codigoProdutoRegistro,
                                         const QString& empresa, bool importando,
                                         const QDate& dataProducao);

// The composition path of a box (also a capote's parts, given in the registration's
// parts): vehicle capacity, product limits, the weight-out-of-range dialog, the
// composition's checks and closing, one registration. The composition's checks run
// again inside the registration's transaction on fresh figures.
ResultadoLeituraRegistro RegistraLeituraComposicao(db::Connection& conn, OperadorEstacao& operador,
                                                   const EntradaRegistro& entrada,
                                                   const SeamsRegistro& seams);

}  // namespace estacao
