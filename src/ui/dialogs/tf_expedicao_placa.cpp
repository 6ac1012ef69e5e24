/*
 * Asks for a truck's plate and looks up its open weighing. "OK" first runs the base handler and
 * then checks the typed plate. When the normalized plate is not empty, it passes the typed text
 * and sequencial_romaneio to desk::BuscaPesagemAberta, stores the result in id_pesagem and sets
 * pesagem_ok when that result is not null. "Cancela" clears pesagem_ok and sets cancelou. An event
 * filter on MaskEdit1 turns a plain Enter into "OK".
 */
#include "ui/dialogs/tf_expedicao_placa.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

#include "desk/abertura/pesagem_placa.h"
#include "ui/forms/enter_key_navigator.h"
#include "ui_tf_expedicao_placa.h"

TF_ExpedicaoPlaca::TF_ExpedicaoPlaca(db::Connection& conn, QWidget* parent)
    : TFilter(parent), conn_(conn), ui_(new Ui::TF_ExpedicaoPlacaCliente) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_ExpedicaoPlaca"));
    setWindowTitle(QStringLiteral("Placa"));
    if (enterNavigator()) enterNavigator()->passEnterTo(MaskEdit1());
    // The filter below sees every key in MaskEdit1 before the field itself does.
    MaskEdit1()->installEventFilter(this);
}

TF_ExpedicaoPlaca::~TF_ExpedicaoPlaca() = default;

QLineEdit* TF_ExpedicaoPlaca::MaskEdit1() const { return ui_->MaskEdit1; }

void TF_ExpedicaoPlaca::setPlaca(const QString& placa) {
    MaskEdit1()->setText(desk::NormalizaPlaca(placa));
}

void TF_ExpedicaoPlaca::B_OKClick() {
    TFilter::B_OKClick();
    const QString placa = MaskEdit1()->text();
    // A plate that normalizes to nothing returns early, so id_pesagem, pesagem_ok and cancelou
    // keep whatever values they had before.
    if (desk::NormalizaPlaca(placa).isEmpty()) return;
    id_pesagem = desk::BuscaPesagemAberta(conn_, placa, sequencial_romaneio);
    pesagem_ok = !id_pesagem.isNull();
    cancelou = false;
}

void TF_ExpedicaoPlaca::B_CancelaClick() {
    TFilter::B_CancelaClick();
    pesagem_ok = false;
    cancelou = true;
}

bool TF_ExpedicaoPlaca::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MaskEdit1() && event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        // Only an unmodified Return or Enter is consumed; Shift+Enter and every other key go on to
        // TFilter.
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            tecla->modifiers() == Qt::NoModifier) {
            B_OK()->trigger();
            return true;
        }
    }
    return TFilter::eventFilter(watched, event);
}
