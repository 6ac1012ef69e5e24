#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "ui/forms/single_form.h"

namespace Ui {
class TF_PortaImpressaoCliente;
}
namespace app {
class Interaction;
}
class QComboBox;

// The port the GRF files are downloaded to (caption "Porta Impressão"): the group
// "Porta" with ComboBox1 and the button b_OK "&OK". It shows the stored port when
// shown; OK with no port says "A porta de impressão não foi selecionada!" and stays,
// otherwise stores the port and closes.
class TF_PortaImpressao : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_PortaImpressao(app::Interaction& interaction, std::function<QString()> lePorta,
                      std::function<void(const QString&)> gravaPorta, QWidget* parent = nullptr);
    ~TF_PortaImpressao() override;

    QComboBox* ComboBox1() const;
    QAction* b_OK() const { return ok_; }
    void FormShow() override;
    virtual void b_OKClick();

private:
    std::unique_ptr<Ui::TF_PortaImpressaoCliente> ui_;
    app::Interaction& interaction_;
    std::function<QString()> lePorta_;
    std::function<void(const QString&)> gravaPorta_;
    QAction* ok_ = nullptr;
};
