/*
 * A modal dialog that asks how many boxes to reverse and for what motive. pede builds it on the
 * stack, sets totalPermitidoEstorno, runs exec and returns quantidadeEstorno only when the dialog
 * was accepted. showEvent reloads the motives every time the dialog is shown. SpeedButton2Click
 * checks the input with estacao::validaQuantidadeEstorno and keeps the dialog open on a refusal.
 * Enter without modifiers in either field triggers the OK action, so it goes through the same
 * check.
 */
#include "ui/station/tf_expedicao_novo_detalhe_qtde_estorno.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>

#include "app/error_guard.h"
#include "app/interaction.h"
#include "ui/forms/enter_key_navigator.h"
#include "ui/forms/num_edit.h"
#include "ui_tf_expedicao_novo_detalhe_qtde_estorno.h"

TF_ExpedicaoNovoDetalheQtdeEstorno::TF_ExpedicaoNovoDetalheQtdeEstorno(
    db::Connection& conn, app::Interaction& interaction, QWidget* parent)
    : TFilter5(parent),
      conn_(conn),
      interaction_(interaction),
      ui_(new Ui::TF_ExpedicaoNovoDetalheQtdeEstornoCliente) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_ExpedicaoNovoDetalheQtdeEstorno"));
    setWindowTitle(QStringLiteral("Quantidade para Estorno"));
    // Enter anywhere is OK.
    for (QWidget* campo : {static_cast<QWidget*>(edtQuantidadeEstorno()),
                           static_cast<QWidget*>(cmbMotivoEstorno())}) {
        // The navigator passes Enter on to these fields instead of moving focus, so this form's
        // eventFilter can turn it into OK.
        if (enterNavigator()) enterNavigator()->passEnterTo(campo);
        campo->installEventFilter(this);
    }
}

TF_ExpedicaoNovoDetalheQtdeEstorno::~TF_ExpedicaoNovoDetalheQtdeEstorno() = default;

TNumEdit* TF_ExpedicaoNovoDetalheQtdeEstorno::edtQuantidadeEstorno() const {
    return ui_->edtQuantidadeEstorno;
}

QComboBox* TF_ExpedicaoNovoDetalheQtdeEstorno::cmbMotivoEstorno() const {
    return ui_->cmbMotivoEstorno;
}

// The quantity is rounded to the nearest integer, e.g. 2.6 gives 3. When no motive is selected,
// currentData is invalid and the motive becomes a null db::Value.
estacao::QuantidadeEstorno TF_ExpedicaoNovoDetalheQtdeEstorno::quantidadeEstorno() const {
    const QVariant motivo = cmbMotivoEstorno()->currentData();
    return {static_cast<int>(qRound64(edtQuantidadeEstorno()->value())),
            motivo.isValid() ? db::Value(motivo.toDouble()) : db::Value()};
}

void TF_ExpedicaoNovoDetalheQtdeEstorno::showEvent(QShowEvent* event) {
    TFilter5::showEvent(event);
    // Q_MotivoEstorno again, on its first motive. A database error reaches the error
    // form instead of the event loop.
    cmbMotivoEstorno()->clear();
    // Clearing before loading keeps a re-shown dialog from listing the motives twice; if loading
    // fails, the combo stays empty and has index -1.
    app::guarded([this] {
        for (const estacao::MotivoEstorno& m : estacao::CarregaMotivosEstorno(conn_))
            cmbMotivoEstorno()->addItem(m.descricao, m.id.toDouble());
    });
    cmbMotivoEstorno()->setCurrentIndex(cmbMotivoEstorno()->count() > 0 ? 0 : -1);
}

void TF_ExpedicaoNovoDetalheQtdeEstorno::SpeedButton2Click() {
    const estacao::QuantidadeEstorno q = quantidadeEstorno();
    // The quantity is passed as text.
    if (const std::optional<QString> recusa = estacao::validaQuantidadeEstorno(
            QString::number(q.quantidade), totalPermitidoEstorno, q.motivo)) {
        interaction_.inform(*recusa);
        return;
    }
    TFilter5::SpeedButton2Click();
}

bool TF_ExpedicaoNovoDetalheQtdeEstorno::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        // Only plain Enter counts; with Shift or another modifier the key goes to the base filter.
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            tecla->modifiers() == Qt::NoModifier) {
            SpeedButton2()->trigger();
            return true;
        }
    }
    return TFilter5::eventFilter(watched, event);
}

std::optional<estacao::QuantidadeEstorno> TF_ExpedicaoNovoDetalheQtdeEstorno::pede(
    db::Connection& conn, app::Interaction& interaction, int totalPermitido, QWidget* parent) {
    TF_ExpedicaoNovoDetalheQtdeEstorno dialogo(conn, interaction, parent);
    dialogo.totalPermitidoEstorno = totalPermitido;
    // The dialog lives on the stack, so its values are read before it is destroyed on return.
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    return dialogo.quantidadeEstorno();
}
