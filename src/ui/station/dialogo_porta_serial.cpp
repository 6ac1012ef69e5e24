/*
 * Builds a serial-port form from a current setting and a list of ports, and reads the operator's
 * choice back. Each combo keeps the real value in its item data and the caption in its text.
 * seleciona finds the current value by data, and configuracao turns the data back into the
 * setting's fields. The rate and data-bit combos start with an item whose data is invalid, which
 * leaves those optional fields unset.
 */
#include "ui/station/dialogo_porta_serial.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace {

// Creates a combo owned by the dialog and gives it an object name, so it can be found by that
// name.
QComboBox* caixa(const char* nome, QWidget* dono) {
    auto* c = new QComboBox(dono);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// Selects the item whose data is `valor`; the first one when none.
void seleciona(QComboBox* c, const QVariant& valor) {
    // findData returns -1 when no item matches, and max turns that into 0, so a value that is not
    // in the list selects the first item.
    c->setCurrentIndex(std::max(0, c->findData(valor)));
}

}  // namespace

DialogoPortaSerial::DialogoPortaSerial(const devices::ConfiguracaoSerial& atual,
                                       const QStringList& portas, QWidget* parent)
    : QDialog(parent),
      porta_(caixa("cbPorta", this)),
      velocidade_(caixa("cbVelocidade", this)),
      bitsDados_(caixa("cbBitsDados", this)),
      bitsParada_(caixa("cbBitsParada", this)),
      paridade_(caixa("cbParidade", this)),
      fluxo_(caixa("cbControleFluxo", this)) {
    setObjectName(QStringLiteral("DialogoPortaSerial"));
    setWindowTitle(QStringLiteral("Porta Serial"));

    // The port combo is editable, so a name that is not in the list can be typed; setCurrentText
    // shows the current port even when the list does not hold it.
    porta_->setEditable(true);
    porta_->addItems(portas);
    porta_->setCurrentText(atual.porta);
    velocidade_->addItem(QStringLiteral("(sem alteração)"), QVariant());
    for (int taxa : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600,
                     115200, 128000, 256000})
        velocidade_->addItem(QString::number(taxa), taxa);
    // An unset baudRate, or a rate that is not in the list (for example 31250), lands on the first
    // "(sem alteração)" item.
    seleciona(velocidade_, atual.baudRate ? QVariant(*atual.baudRate) : QVariant());
    bitsDados_->addItem(QStringLiteral("(sem alteração)"), QVariant());
    for (int bits : {5, 6, 7, 8}) bitsDados_->addItem(QString::number(bits), bits);
    seleciona(bitsDados_, atual.dataBits ? QVariant(*atual.dataBits) : QVariant());
    // Stop bits are stored as doubles so that 1,5 can be held; a current stopBits of 1.5 matches
    // the middle item by equality.
    bitsParada_->addItem(QStringLiteral("1"), 1.0);
    bitsParada_->addItem(QStringLiteral("1,5"), 1.5);
    bitsParada_->addItem(QStringLiteral("2"), 2.0);
    seleciona(bitsParada_, atual.stopBits);
    using devices::TControleFluxo;
    using devices::TParidadePeriferico;
    // Parity and flow control are stored as the int value of their enum, so configuracao can cast
    // the data straight back.
    const std::pair<const char*, TParidadePeriferico> paridades[] = {
        {"Nenhum", TParidadePeriferico::ppNenhum},
        {"Par", TParidadePeriferico::ppPar},
        {"Ímpar", TParidadePeriferico::ppImpar},
        {"Marca", TParidadePeriferico::ppMarca},
        {"Espaço", TParidadePeriferico::ppEspaco}};
    for (const auto& [texto, valor] : paridades)
        paridade_->addItem(QString::fromUtf8(texto), static_cast<int>(valor));
    seleciona(paridade_, static_cast<int>(atual.paridade));
    const std::pair<const char*, TControleFluxo> fluxos[] = {
        {"Nenhum", TControleFluxo::cfNenhum},
        {"Hardware", TControleFluxo::cfHardware},
        {"Software", TControleFluxo::cfSoftware}};
    for (const auto& [texto, valor] : fluxos)
        fluxo_->addItem(QString::fromUtf8(texto), static_cast<int>(valor));
    seleciona(fluxo_, static_cast<int>(atual.fluxo));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Porta"), porta_);
    form->addRow(QStringLiteral("Velocidade"), velocidade_);
    form->addRow(QStringLiteral("Bits de Dados"), bitsDados_);
    form->addRow(QStringLiteral("Bits de Parada"), bitsParada_);
    form->addRow(QStringLiteral("Paridade"), paridade_);
    form->addRow(QStringLiteral("Controle de Fluxo"), fluxo_);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    form->addRow(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The port is trimmed of surrounding spaces; rate and data bits are set only when the chosen item
// carries valid data, and the other fields are cast from the stored values.
devices::ConfiguracaoSerial DialogoPortaSerial::configuracao() const {
    devices::ConfiguracaoSerial c;
    c.porta = porta_->currentText().trimmed();
    if (velocidade_->currentData().isValid()) c.baudRate = velocidade_->currentData().toInt();
    if (bitsDados_->currentData().isValid()) c.dataBits = bitsDados_->currentData().toInt();
    c.stopBits = bitsParada_->currentData().toDouble();
    c.paridade = static_cast<devices::TParidadePeriferico>(paridade_->currentData().toInt());
    c.fluxo = static_cast<devices::TControleFluxo>(fluxo_->currentData().toInt());
    return c;
}
