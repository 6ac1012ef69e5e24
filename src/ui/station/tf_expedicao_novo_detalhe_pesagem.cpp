// The station window's scale panel: the weighing inputs handed to the logic on each
// field's exit, the confirmation of the weight shown, the last label again and the
// desk's label printer for the boxes a weighing makes.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>

#include "devices/impressao/impressora_etiquetas.h"
#include "station/quantidade_exata.h"
#include "ui/forms/num_edit.h"
#include "ui/search/pesquisa_sql.h"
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
        // A carcass label typed and not left yet is read before the weight is confirmed.
        QLineEdit* carcaca = ui_->Edit_Carcaca;
        if (carcaca->hasFocus() && carcaca->isModified()) {
            carcaca->setModified(false);
            estacao_->Edit_CarcacaExit(carcaca->text());
        }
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
    // The carcass field hands its label to the station when left (Enter or focus).
    connect(ui_->Edit_Carcaca, &QLineEdit::editingFinished, this, [this] {
        if (!ui_->Edit_Carcaca->isModified()) return;
        ui_->Edit_Carcaca->setModified(false);
        const QString texto = ui_->Edit_Carcaca->text();
        executa([this, texto] { estacao_->Edit_CarcacaExit(texto); });
    });
    // F3 (or "...") searches the lot and the product of the scale panel.
    auto pesquisa = [this](TNumEdit* campo, QToolButton* botao, const char* sql, bool porEmpresa,
                           std::function<void(double)> aoEscolher) {
        auto abre = [this, campo, sql, porEmpresa, aoEscolher] {
            PesquisaSql p;
            p.sql = QString::fromUtf8(sql);
            if (porEmpresa) p.params = {{"CODIGO_EMPRESA", estacao_->codigoEmpresa()}};
            p.campoPadrao = 2;
            const db::Value escolhido = abrePesquisaSql(this, estacao_->conexao(), p);
            if (escolhido.isNull()) return;
            campo->setValue(escolhido.toDouble());
            executa([&] { aoEscolher(escolhido.toDouble()); });
        };
        connect(botao, &QToolButton::clicked, this, abre);
        connect(
            new QShortcut(QKeySequence(Qt::Key_F3), campo, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, abre);
    };
    pesquisa(ui_->NumEdit1, ui_->SpeedButton2, estacao::EstacaoExpedicao::sqlPesquisaLote(), true,
             [this](double lote) { estacao_->NumEdit1Exit(lote); });
    pesquisa(ui_->NumEdit3, ui_->SpeedButton3, estacao::EstacaoExpedicao::sqlPesquisaProduto(),
             false, [this](double produto) {
                 estacao_->mostraProduto(QString::number(produto, 'f', 0), QString());
                 estacao_->NumEdit3Exit();
             });
    // Scale mode starts a weighing with the default lot and the production date.
    connect(ui_->rbEmbarqueBalanca, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) executa([this] { estacao_->IniciaPesagem(); });
    });
}

void TF_ExpedicaoNovoDetalhe::B_UltimaEtiquetaClick() { estacao_->ReimprimeUltimaEtiqueta(); }
