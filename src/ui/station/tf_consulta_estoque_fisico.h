#pragma once

#include <QDateTime>
#include <memory>

#include "database/value.h"
#include "ui/forms/consult_form5.h"

namespace Ui {
class TF_ConsultaEstoqueFisicoCliente;
}
namespace db {
class Connection;
}
namespace forms {
class QueryTableModel;
}
class QLabel;

// "Consulta Estoque Físico": the boxes of the station's product in the default
// warehouse on a day, per chamber, address, production date and SIF (cxGrid1:
// "Câmara", "Endereço", "Data Produção", "SIF", then "CX" and "KG" of the band
// "Estoque"), with the warehouse, product and day above and the sums of boxes and
// kilograms below.
class TF_ConsultaEstoqueFisico : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_ConsultaEstoqueFisico(db::Connection& conn, QWidget* parent = nullptr);
    ~TF_ConsultaEstoqueFisico() override;

    // Set by the caller before showing.
    QDateTime dData_Base;
    db::Value nAlmoxarifado;
    db::Value nProduto;

    forms::QueryTableModel* Q_EstoqueFisico() const { return modelo_; }
    QLabel* texto(const char* nome) const;

protected:
    void FormShow() override;

private:
    void abre();

    db::Connection& conn_;
    std::unique_ptr<Ui::TF_ConsultaEstoqueFisicoCliente> ui_;
    forms::QueryTableModel* modelo_ = nullptr;
};
