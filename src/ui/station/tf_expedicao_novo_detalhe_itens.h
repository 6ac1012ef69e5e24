#pragma once

#include <QString>
#include <memory>

#include "database/value.h"
#include "ui/forms/single_form.h"

namespace Ui {
class TF_ExpedicaoNovoDetalheItensCliente;
}
namespace db {
class Connection;
}
namespace forms {
class QueryTableModel;
}
class QLabel;
class QTableView;

// "Detalhes Itens Expedidos": the boxes registered for the station's current order item,
// newest first (DBGrid1: "Qtde", "Peso", "Número Caixa", "Data Produção", "Código Barra",
// "Produto"), a box that came through product receiving in blue, and the totals: the
// quantity, weight and average box weight registered, and what is left of the item in
// weight (L_Peso_Restante) and in boxes (L_Quantidade_Restante).
class TF_ExpedicaoNovoDetalheItens : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_ExpedicaoNovoDetalheItens(db::Connection& conn, QWidget* parent = nullptr);
    ~TF_ExpedicaoNovoDetalheItens() override;

    // Opens Q_Item_Pedido_Lote for the item, with the item's product text
    // (CODIGO_DESCRICAO_PRODUTO), its remainder (RESTANTE) and whether it is sold in
    // units (TIPO_UNIDADE_MEDIDA "U").
    void abre(const db::Value& sequencialItemPedido, const QString& produto, double restante,
              bool unidades);

    forms::QueryTableModel* Q_Item_Pedido_Lote() const { return modelo_; }
    QTableView* DBGrid1() const;
    QLabel* texto(const char* nome) const;

private:
    db::Connection& conn_;
    std::unique_ptr<Ui::TF_ExpedicaoNovoDetalheItensCliente> ui_;
    forms::QueryTableModel* modelo_ = nullptr;
};
