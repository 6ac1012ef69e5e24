#pragma once

#include <memory>
#include <optional>

#include "station/modo_estorno.h"
#include "ui/forms/filter.h"

namespace Ui {
class TF_ExpedicaoNovoDetalheQtdeEstornoCliente;
}
namespace app {
class Interaction;
}
namespace db {
class Connection;
}
class QComboBox;
class TNumEdit;

// "Quantidade para Estorno": how many boxes a reversal batch takes back
// (edtQuantidadeEstorno, "Quantidade Estorno") and why (cmbMotivoEstorno, "Motivo", the
// active reversal motives with the first one chosen when the dialog shows). "&OK" (also
// Enter anywhere) closes it only when the quantity is within totalPermitidoEstorno and
// above zero and a motive is chosen; otherwise an information box says what is wrong
// and the dialog stays. "&Cancela" and Esc close it without a batch.
class TF_ExpedicaoNovoDetalheQtdeEstorno : public TFilter5 {
    Q_OBJECT
public:
    TF_ExpedicaoNovoDetalheQtdeEstorno(db::Connection& conn, app::Interaction& interaction,
                                       QWidget* parent = nullptr);
    ~TF_ExpedicaoNovoDetalheQtdeEstorno() override;

    // The labels shipped in the manifest, set by the caller.
    int totalPermitidoEstorno = 0;

    TNumEdit* edtQuantidadeEstorno() const;
    QComboBox* cmbMotivoEstorno() const;

    // What the dialog gave; meaningful after it closed with OK.
    estacao::QuantidadeEstorno quantidadeEstorno() const;

    void SpeedButton2Click() override;

    // The dialog shown modally over `parent`: the batch when it closed with OK.
    static std::optional<estacao::QuantidadeEstorno> pede(db::Connection& conn,
                                                          app::Interaction& interaction,
                                                          int totalPermitido,
                                                          QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Connection& conn_;
    app::Interaction& interaction_;
    std::unique_ptr<Ui::TF_ExpedicaoNovoDetalheQtdeEstornoCliente> ui_;
};
