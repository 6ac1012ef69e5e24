#pragma once

#include <memory>

#include "database/value.h"
#include "ui/forms/single_form.h"

namespace Ui {
class TF_ExpedidosCliente;
}
namespace db {
class Connection;
}
namespace forms {
class QueryTableModel;
}
class QLabel;

// "Expedidos": the boxes shipped in a manifest counted per volume kind of their product
// (DBGrid1: "Unidade", "Quantidade") and their total ("Total Expedido").
class TF_Expedidos : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Expedidos(db::Connection& conn, QWidget* parent = nullptr);
    ~TF_Expedidos() override;

    // Set by the caller before showing: the desk's current manifest.
    db::Value vSequencialRomaneio;

    forms::QueryTableModel* Q_Expedido() const { return modelo_; }
    QLabel* DBTextTotal() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::Connection& conn_;
    std::unique_ptr<Ui::TF_ExpedidosCliente> ui_;
    forms::QueryTableModel* modelo_ = nullptr;
};
