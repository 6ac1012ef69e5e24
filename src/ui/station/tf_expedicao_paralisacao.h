#pragma once

#include <memory>

#include "database/value.h"
#include "ui/forms/detail_grid.h"

namespace Ui {
class TF_ExpedicaoParalisacaoCliente;
}
class QLabel;
class QToolButton;
class TNumEdit;

// "Paralisação": records a stoppage of the manifest's loading for the current order
// with its reason; the next reading of a box ends it. F3 (or b_motivo) searches the
// reasons, F4 (or b_CadastroMotivo) opens their register, "&Grava" records it.
class TF_ExpedicaoParalisacao : public TF_DetailGrid2 {
    Q_OBJECT
public:
    TF_ExpedicaoParalisacao(db::Connection& conn, app::Interaction& interaction,
                            QWidget* parent = nullptr);
    ~TF_ExpedicaoParalisacao() override;

    // Set by the caller before showing: the station's current order.
    db::Value vSequencialPedido;

    TNumEdit* NumEdit1() const;
    QLabel* Label6() const;
    QToolButton* b_motivo() const;
    QToolButton* b_CadastroMotivo() const;
    QLabel* DBText(int n) const;  // 1 "Romaneio", 2 "Pedido", 3 "Data", 4 "Usuário"

    void NumEdit1Exit();
    virtual void b_motivoClick();
    virtual void b_CadastroMotivoClick();
    void B_GravaClick() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TF_ExpedicaoParalisacaoCliente> ui_;
};
