// The station window's scale panel: the weighing inputs handed to the logic on each
// field's exit, the confirmation of the weight shown, the last label again and the
// desk's label printer for the boxes a weighing makes.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>

#include "devices/impressao/impressora_etiquetas.h"
#include "station/quantidade_exata.h"
#include "ui/forms/num_edit.h"
#include "ui/station/tf_expedicao_novo_detalhe.h"
#include "ui_tf_expedicao_novo_detalhe.h"

namespace {

// The scale's exact weight in thousandths of a kilogram.
estacao::Milesimos milesimosDoPeso(const devices::PesoExato& peso) {
    const std::int64_t b = peso.bilionesimos();
    constexpr std::int64_t kPorMilesimo = devices::PesoExato::kEscala / estacao::kMil;
    return b >= 0 ? (b + kPorMilesimo / 2) / kPorMilesimo
                  : -((-b + kPorMilesimo / 2) / kPorMilesimo);
}

}  // namespace

void TF_ExpedicaoNovoDetalhe::ligaPesagem() {
    estacao::EstacaoExpedicao& e = *estacao_;
    dispositivos_->setConfirmacao([this] {
        return estacao_->B_ConfirmaClick(
            milesimosDoPeso(dispositivos_->estadoPesagem().peso_bruto_estabilizado));
    });
    auto impressora = std::make_shared<impressao::ImpressoraEtiquetas>(
        impressao::saidasDaEstacao(dispositivos_->portas()));
    e.enviaArquivoEtiqueta = [this, impressora](const QString& arquivo) {
        return impressora->EnviarArquivoImpressora(
            arquivo, estacao_->contexto().porta_impressora,
            [this](const QString& m) { estacao_->MostraMensagemExpedicao(m, 18); });
    };

    auto aoSair = [this](TNumEdit* campo, std::function<void(double)> acao) {
        connect(campo, &QLineEdit::editingFinished, this, [this, campo, acao] {
            const double valor = campo->value();
            executa([&] { acao(valor); });
        });
    };
    aoSair(ui_->NumEdit1, [this](double v) { estacao_->NumEdit1Exit(v); });
    aoSair(ui_->NumEdit2, [this](double v) { estacao_->NumEdit2Exit(estacao::milesimosDe(v)); });
    aoSair(ui_->nedtFatorPesagem,
           [this](double v) { estacao_->nedtFatorPesagemExit(estacao::milesimosDe(v)); });
    aoSair(ui_->NumEdit4, [this](double v) { estacao_->NumEdit4Exit(v); });
    connect(ui_->chktarafixa, &QCheckBox::toggled, this,
            [this](bool fixa) { estacao_->entradasPesagem.taraFixa = fixa; });
    connect(ui_->AdrockDateTimeEdit1, &QDateEdit::dateChanged, this,
            [this](const QDate& data) { estacao_->dataProducaoInformada = data; });
    connect(ui_->DBLookupLinhaProducao, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            estacao_->idLinhaProducao =
                db::Value::fromVariant(ui_->DBLookupLinhaProducao->itemData(i));
    });
    // Scale mode starts a weighing with the default lot and the production date.
    connect(ui_->rbEmbarqueBalanca, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) executa([this] { estacao_->IniciaPesagem(); });
    });
}

void TF_ExpedicaoNovoDetalhe::B_UltimaEtiquetaClick() { estacao_->ReimprimeUltimaEtiqueta(); }
