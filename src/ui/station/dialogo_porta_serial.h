#pragma once

#include <QDialog>
#include <QStringList>

#include "devices/configuracao_serial.h"

class QComboBox;

// The serial-port setup of the station's scale ("&Balança") and reader ("&Leitor"): the
// port (a mapped Windows name or a device path), rate, data bits, stop bits, parity and
// flow control. What the operator chose is kept in the workstation's port settings.
class DialogoPortaSerial : public QDialog {
    Q_OBJECT
public:
    DialogoPortaSerial(const devices::ConfiguracaoSerial& atual, const QStringList& portas,
                       QWidget* parent = nullptr);
    devices::ConfiguracaoSerial configuracao() const;

private:
    QComboBox* porta_;
    QComboBox* velocidade_;
    QComboBox* bitsDados_;
    QComboBox* bitsParada_;
    QComboBox* paridade_;
    QComboBox* fluxo_;
};
