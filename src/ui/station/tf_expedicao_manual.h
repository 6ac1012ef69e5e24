#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "station/expedicao_manual.h"
#include "ui/forms/filter.h"

namespace Ui {
class TF_ExpedicaoManualCliente;
}
namespace estacao {
class EstacaoExpedicao;
}
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TNumEdit;

// "Expedição Manual" ("Estorno Manual" in reversal mode): ships, or takes back, a box
// whose label the reader cannot read. The operator types a box number (F3 or btnCaixa
// searches the order's shipped boxes in reversal mode), a whole label or a pallet code in
// "Código Barra", or a product with weight, quantity and production date; the toolbar's
// "&OK" (also "Inserir", Insert) finds or builds the label (estacao::confirmaManual) and
// hands it to the station's manual reading, then waits for the next box. "&Cancela",
// "&Sair" and Esc close it; in reversal mode it closes by itself when the station's
// reversal batch is done.
class TF_ExpedicaoManual : public TFilter {
    Q_OBJECT
public:
    // `pecasEstacao`: the station's pieces field (NumEdit4).
    TF_ExpedicaoManual(estacao::EstacaoExpedicao& estacao, double pecasEstacao,
                       QWidget* parent = nullptr);
    ~TF_ExpedicaoManual() override;

    // The station's hook-rack reading of a rack label ("G" + rack id) with its weight;
    // the window sets it where the station reads hook racks. Without it a rack label is
    // refused with a message.
    std::function<void(const QString& etiqueta, double peso)> lerEtiquetaGancheira;
    // Runs after each hand-over to the station (the window shows the station again).
    std::function<void()> aposLeitura;

    QGroupBox* rgOrigemProduto() const;
    QRadioButton* rbProprio() const;
    QRadioButton* rbTerceiro() const;
    QLineEdit* edNumeroCaixa() const;
    QLineEdit* edCodigoProduto() const;
    TNumEdit* edQuantidade() const;
    TNumEdit* edPeso() const;
    QDateEdit* edDataProducao() const;
    QLineEdit* edCodBar() const;
    QToolButton* btnCaixa() const;
    QAction* Inserir() const { return inserir_; }

    const estacao::ConfiguracaoManual& configuracao() const { return cfg_; }

    void B_OKClick() override;
    virtual void btnCaixaClick();
    virtual void rgOrigemProdutoClick();
    void edNumeroCaixaExit();
    void edCodigoProdutoExit();
    void edDataProducaoExit();
    void edCodBarExit();

    // The station window's "&Manual": the dialog shown modally over `janela`.
    static void abre(estacao::EstacaoExpedicao& estacao, double pecasEstacao, QWidget* janela,
                     const std::function<void()>& aposLeitura);

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    estacao::SituacaoEstacao situacao() const;
    estacao::CamposManual campos() const;
    // The fields, messages and focus a step left; true when it stopped.
    bool aplica(const estacao::PassoManual& passo);
    void mostraCodBar(bool visivel);
    void focaNumeroCaixa();
    // The confirmation; true when something was handed to the station.
    bool confirma();
    void entrega(const estacao::EnvioManual& envio);

    estacao::EstacaoExpedicao& estacao_;
    double pecasEstacao_;
    estacao::ConfiguracaoManual cfg_;
    // The remembered content of the code-bar field (trimmed, upper case).
    QString codbar_;
    bool emPasso_ = false;
    std::unique_ptr<Ui::TF_ExpedicaoManualCliente> ui_;
    QAction* inserir_ = nullptr;
    QAction* sair_ = nullptr;
};
