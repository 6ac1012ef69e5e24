#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "ui/forms/single_form.h"

namespace Ui {
class TF_ExpedicaoNovoDetalheImpressoraCliente;
}
class QComboBox;

// The loading station's printer port (caption "Impressora"): the group "Porta
// Impressora" with ComboBox1 offering the usual ports and taking any other typed
// ("socket://host:9100"). It shows the desk's port when shown, copies every change of
// the text into it at once, and stores it in the workstation's settings on closing.
class TF_ExpedicaoNovoDetalheImpressora : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ExpedicaoNovoDetalheImpressora(QString& porta_impressora,
                                      std::function<void(const QString&)> gravaPorta,
                                      QWidget* parent = nullptr);
    ~TF_ExpedicaoNovoDetalheImpressora() override;

    QComboBox* ComboBox1() const;
    void FormShow() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::TF_ExpedicaoNovoDetalheImpressoraCliente> ui_;
    QString& porta_impressora_;
    std::function<void(const QString&)> gravaPorta_;
};
