#pragma once

#include <memory>

#include "database/value.h"
#include "station/qtde_pallet_gancho.h"
#include "ui/forms/detail_grid.h"

namespace Ui {
class TF_ExpedicaoNovoDetalheQtdePalletGanchoCliente;
}
class QFrame;
class QLineEdit;

// "Detalhes da Expedição - Qtde Pallet's / Ganchos": the manifest's hook and pallet
// counts, each row shown only to an operator allowed to give it, saved by the detail
// form's flow.
class TF_ExpedicaoNovoDetalheQtdePalletGancho : public TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_ExpedicaoNovoDetalheQtdePalletGancho(db::Connection& conn, app::Interaction& interaction,
                                            QWidget* parent = nullptr);
    ~TF_ExpedicaoNovoDetalheQtdePalletGancho() override;

    QFrame* pnlQtdeGanchos() const;
    QFrame* pnlQtdePallet() const;
    QLineEdit* edtQtdeGanchos() const;
    QLineEdit* edtQtdePallet() const;

    // btnPalletsGanchosClick: reads the manifest's counts and the operator's permissions;
    // without either permission warns and stops, else shows the allowed rows to change.
    static void abre(db::Connection& conn, app::Interaction& interaction,
                     const db::Value& sequencialRomaneio, QWidget* parent);

private:
    std::unique_ptr<Ui::TF_ExpedicaoNovoDetalheQtdePalletGanchoCliente> ui_;
};
