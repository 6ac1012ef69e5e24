/*
 * Lets the user pick the GRF port in ComboBox1. The stored port is read and written only through
 * the two callbacks passed to the constructor, so this form does not know where it is kept.
 * Reading happens on show; writing happens only on a non-empty OK, which then closes the form as
 * accepted.
 */
#include "ui/impressao/tf_porta_impressao.h"

#include <QAction>
#include <QComboBox>

#include "app/interaction.h"
#include "ui_tf_porta_impressao.h"

TF_PortaImpressao::TF_PortaImpressao(app::Interaction& interaction,
                                     std::function<QString()> lePorta,
                                     std::function<void(const QString&)> gravaPorta,
                                     QWidget* parent)
    : TF_Single_Form5(parent),
      ui_(new Ui::TF_PortaImpressaoCliente),
      interaction_(interaction),
      lePorta_(std::move(lePorta)),
      gravaPorta_(std::move(gravaPorta)) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_PortaImpressao"));
    setWindowTitle(QStringLiteral("Porta Impressão"));
    ok_ = createAction(QStringLiteral("b_OK"), QStringLiteral("&OK"),
                       QStringLiteral("Confirma a Porta de Impressão"));
    addToolbarAction(ok_);
    bindHandler(ok_, [this] { b_OKClick(); });
}

TF_PortaImpressao::~TF_PortaImpressao() = default;

QComboBox* TF_PortaImpressao::ComboBox1() const { return ui_->ComboBox1; }

void TF_PortaImpressao::FormShow() {
    TF_Single_Form5::FormShow();
    // With no read callback, or an empty stored port, the combo keeps the item it already shows.
    const QString porta = lePorta_ ? lePorta_() : QString();
    if (!porta.isEmpty()) ComboBox1()->setCurrentText(porta);
}

void TF_PortaImpressao::b_OKClick() {
    // Trimmed, so a text of only spaces counts as no port selected.
    const QString porta = ComboBox1()->currentText().trimmed();
    if (porta.isEmpty()) {
        interaction_.error(QStringLiteral("A porta de impressão não foi selecionada!"));
        return;
    }
    if (gravaPorta_) gravaPorta_(porta);
    // Closes only after the port is stored; with no write callback the form still closes as
    // accepted.
    requestClose(CloseRequest::Accept);
}
