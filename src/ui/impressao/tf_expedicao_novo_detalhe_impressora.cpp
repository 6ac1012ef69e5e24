/*
 * Port dialog bound by reference to a QString owned by the caller. FormShow loads the combo box
 * from that string, every text change writes straight back to it, and closing passes the final
 * value to gravaPorta inside runHandler before the base close handling runs.
 */
#include "ui/impressao/tf_expedicao_novo_detalhe_impressora.h"

#include <QCloseEvent>
#include <QComboBox>

#include "ui_tf_expedicao_novo_detalhe_impressora.h"

TF_ExpedicaoNovoDetalheImpressora::TF_ExpedicaoNovoDetalheImpressora(
    QString& porta_impressora, std::function<void(const QString&)> gravaPorta, QWidget* parent)
    : TF_Single_Form5(parent),
      ui_(new Ui::TF_ExpedicaoNovoDetalheImpressoraCliente),
      porta_impressora_(porta_impressora),
      gravaPorta_(std::move(gravaPorta)) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_ExpedicaoNovoDetalheImpressora"));
    setWindowTitle(QStringLiteral("Impressora"));
    connect(ComboBox1(), &QComboBox::currentTextChanged, this,
            [this](const QString& texto) { porta_impressora_ = texto; });
}

TF_ExpedicaoNovoDetalheImpressora::~TF_ExpedicaoNovoDetalheImpressora() = default;

QComboBox* TF_ExpedicaoNovoDetalheImpressora::ComboBox1() const { return ui_->ComboBox1; }

void TF_ExpedicaoNovoDetalheImpressora::FormShow() {
    TF_Single_Form5::FormShow();
    // Copied first because setCurrentText emits currentTextChanged, which overwrites
    // porta_impressora_ while the call is still running.
    const QString porta = porta_impressora_;
    ComboBox1()->setCurrentText(porta);
}

void TF_ExpedicaoNovoDetalheImpressora::closeEvent(QCloseEvent* event) {
    // Saving the chosen port writes the workstation settings file.
    runHandler([this] {
        if (gravaPorta_) gravaPorta_(porta_impressora_);
    });
    // The base close runs even when saving failed, because runHandler has already caught and
    // reported the error.
    TF_Single_Form5::closeEvent(event);
}
