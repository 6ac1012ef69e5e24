#pragma once

#include <QDateTime>
#include <QStringList>
#include <optional>

#include "database/value.h"

namespace db {
class Connection;
}

// "Consulta Estoque Físico": the physical stock of the product shown at the station.
namespace estacao {

// Q_EstoqueFisico: the boxes of a product (:PRODUTO) in a warehouse (:ALMOXARIFADO) on
// a day (:DATA_BASE), neither shipped nor cancelled, labelled by then and not moved out
// before it, counted (QTDE_CX) and weighed (QTDE_KG) per chamber, address, production
// date and SIF; with the warehouse (NOME_ALMOXARIFADO), the product (DESCRICAO_PRODUTO)
// and the day (DATA_BASE) on every row. Ordered by chamber, address, production date.
QStringList sqlEstoqueFisico();

// What the query is opened with: the server's time, the sale parameters' default
// warehouse and the shown product's sequence.
struct ParametrosEstoqueFisico {
    QDateTime dData_Base;
    db::Value nAlmoxarifado;
    db::Value nProduto;
};
// Nothing when no product is shown (the operator is told to choose one first).
std::optional<ParametrosEstoqueFisico> parametrosEstoqueFisico(db::Connection& conn,
                                                               const QString& codigoProduto,
                                                               const db::Value& almoxarifadoPadrao);

}  // namespace estacao
