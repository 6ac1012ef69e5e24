/*
 * Provides the station's modal message form, plus OperadorJanela, which builds a fresh form for
 * each call. Each use first calls prepara: it picks one of nine panels, hides the rest and sets
 * the height from alturaMensagem. executa then focuses the panel's first button, centres the form
 * when it has no parent, plays the error signal, runs exec and maps the panel and chosen Tag
 * through resultadoPainel. Every button except Detalhes stores its "Tag" property and accepts.
 * setBarras fills the two status bars and sizes their panels to the texts.
 */
#include "ui/station/tf_mensagem_expedicao_novo.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "app/error_guard.h"
#include "station/estacao_expedicao.h"
#include "ui/common/dialog_interaction.h"
#include "ui/station/pesquisa_substituto.h"
#include "ui/station/tf_expedicao_novo_detalhe_etiqueta_rastreabilidade.h"
#include "ui_tf_mensagem_expedicao_novo.h"

using estacao::PainelMensagem;

namespace {
// The form's fixed width in pixels, which also serves as the width the status bars share out.
constexpr int kLargura = 710;
constexpr int kLarguraPainelBarra = 180;

// The panels of a status bar are 180 pixels wide while their texts fit; a longer text
// (the 36-digit code of another producer's label) takes the width it needs and the
// other panels give up what their texts leave free, so every value is shown whole.
int larguraDoTexto(const QLabel* painel) {
    // Width = text advance + frame on both sides + margin on both sides + 4. A 150-pixel text with
    // a frame of 1 and no margin needs 150 + 2 + 0 + 4 = 156, which fits in 180.
    return painel->fontMetrics().horizontalAdvance(painel->text()) + 2 * painel->frameWidth() +
           2 * painel->margin() + 4;
}

void distribuiPaineis(QFrame* barra, const QList<QLabel*>& paineis) {
    // A negative layout spacing counts as no spacing.
    const int espaco = barra->layout() ? std::max(barra->layout()->spacing(), 0) : 0;
    // Four panels with spacing 6 share 710 − 4 − 3·6 = 688 pixels.
    const int total = kLargura - 4 - espaco * static_cast<int>(paineis.size() - 1);
    bool cabem = true;
    int justo = 0;
    for (QLabel* p : paineis) {
        // The fixed 180-pixel width applies only when every panel's text fits in it. A single long
        // text switches the whole bar to text-based widths.
        cabem = cabem && larguraDoTexto(p) <= kLarguraPainelBarra;
        justo += larguraDoTexto(p);
    }
    // Free width is split evenly and never goes below zero. Texts of 300, 120, 60 and 80 total 560
    // pixels; with 688 available, each panel gets (688 − 560) / 4 = 32 extra, giving 332, 152, 92
    // and 112.
    const int sobra = std::max(0, (total - justo) / static_cast<int>(paineis.size()));
    for (QLabel* p : paineis)
        p->setFixedWidth(cabem ? kLarguraPainelBarra : larguraDoTexto(p) + sobra);
}
}  // namespace

TF_MensagemExpedicaoNovo::TF_MensagemExpedicaoNovo(QWidget* parent)
    : QDialog(parent), ui_(new Ui::TF_MensagemExpedicaoNovo) {
    ui_->setupUi(this);
    // The form stays on top, cannot be resized and has no help button.
    setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);
    setFixedWidth(kLargura);
    // Buttons on every panel are connected once here, whichever panel is shown later. Detalhes is
    // left out because it opens details and does not answer.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b == ui_->btnDetalhes) continue;
        connect(b, &QPushButton::clicked, this, [this, b] { escolhe(b); });
    }
    // The details run queries inside the message's own event loop: guarded, so that a
    // database error reaches the error form instead of escaping the dialog.
    app::connectGuarded(ui_->btnDetalhes, &QPushButton::clicked, this, [this] {
        // With no callback set, the details button does nothing.
        if (abreDetalhes_) abreDetalhes_(this);
    });
    // A new form starts on the plain message panel.
    prepara(PainelMensagem::Mensagem);
}

TF_MensagemExpedicaoNovo::~TF_MensagemExpedicaoNovo() = default;

void TF_MensagemExpedicaoNovo::setBarras(const estacao::BarrasMensagem& b) {
    ui_->BarProdutoCodigo->setText(b.codigo);
    ui_->BarProdutoProduto->setText(b.produto);
    ui_->BarProdutoPeso->setText(b.peso);
    ui_->BarProdutoData->setText(b.data);
    ui_->BarQuantidadePedida->setText(b.pedida);
    ui_->BarQuantidadeExpedida->setText(b.expedida);
    ui_->BarQuantidadeMinima->setText(b.minima);
    ui_->BarQuantidadeMaxima->setText(b.maxima);
    // Panels are sized after the texts are set, because their widths depend on those texts.
    distribuiPaineis(ui_->BarProduto, {ui_->BarProdutoCodigo, ui_->BarProdutoProduto,
                                       ui_->BarProdutoPeso, ui_->BarProdutoData});
    distribuiPaineis(ui_->BarQuantidade, {ui_->BarQuantidadePedida, ui_->BarQuantidadeExpedida,
                                          ui_->BarQuantidadeMinima, ui_->BarQuantidadeMaxima});
}

QFrame* TF_MensagemExpedicaoNovo::painelAtual() const {
    switch (painel_) {
        case PainelMensagem::Mensagem:
            return ui_->PanelMsg;
        case PainelMensagem::Opcao:
            return ui_->PanelMsgOpcao;
        case PainelMensagem::Encerrar:
            return ui_->PanelMsgEncerrar;
        case PainelMensagem::Troca:
            return ui_->PanelMsgTroca;
        case PainelMensagem::Liberacao:
            return ui_->PanelMsgLiberacao;
        case PainelMensagem::OpcaoPeso:
            return ui_->PanelOpcaoPeso;
        case PainelMensagem::Diferenca:
            return ui_->PanelMsgDiferenca;
        case PainelMensagem::CargaMaxima:
            return ui_->PanelOpcaoCargaMaxima;
        case PainelMensagem::ImportaArquivo:
            return ui_->pnlPanelMsgImportaArquivo;
    }
    // Reached only for a value outside the enumeration, which falls back to the message panel.
    return ui_->PanelMsg;
}

void TF_MensagemExpedicaoNovo::prepara(PainelMensagem painel) {
    painel_ = painel;
    // Resetting the tag makes a form closed without a choice report 0.
    tag_ = 0;
    for (QFrame* p : {ui_->PanelMsg, ui_->PanelMsgOpcao, ui_->PanelMsgEncerrar, ui_->PanelMsgTroca,
                      ui_->PanelMsgLiberacao, ui_->PanelOpcaoPeso, ui_->PanelMsgDiferenca,
                      ui_->PanelOpcaoCargaMaxima, ui_->pnlPanelMsgImportaArquivo})
        p->setVisible(p == painelAtual());
    // This is the height per panel kind. preparaMensagem may raise it afterwards for long texts.
    setFixedHeight(estacao::alturaMensagem(painel));
}

void TF_MensagemExpedicaoNovo::preparaMensagem(const QString& texto, int tamanho, bool comoRotulo,
                                               bool detalhes) {
    prepara(PainelMensagem::Mensagem);
    QFont fonte = ui_->PanelMsg->font();
    // Sizes outside 6 to 72 are clamped, so a size of 100 is shown at 72.
    fonte.setPointSize(std::clamp(tamanho, 6, 72));
    fonte.setBold(true);
    ui_->PanelMsgCaption->setFont(fonte);
    ui_->Label14->setFont(fonte);
    // The host's texts break lines with "\r".
    QString linhas = texto;
    // "\r\n" is replaced first; otherwise it would turn into two line breaks.
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Only one of the two labels carries the text. The other is cleared and hidden so it takes no
    // room in the layout.
    if (comoRotulo) {
        ui_->PanelMsgCaption->clear();
        ui_->PanelMsgCaption->hide();
        ui_->Label14->setText(linhas);
        ui_->Label14->show();
    } else {
        ui_->PanelMsgCaption->setText(linhas);
        ui_->PanelMsgCaption->show();
        ui_->Label14->clear();
        ui_->Label14->hide();
    }
    ui_->pnlDetalhes->setVisible(detalhes);
    // The form's height for the kind of message, taller when the text at its size
    // needs more lines than that height holds: a message is always shown whole.
    const int altura = estacao::alturaMensagem(PainelMensagem::Mensagem, comoRotulo, detalhes);
    // The layout is invalidated so it measures the new font and text instead of cached sizes.
    layout()->invalidate();
    // Wrapped text reports its height for the fixed 710-pixel width; other layouts fall back to
    // their minimum height.
    const int precisa = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kLargura)
                                                      : layout()->totalMinimumSize().height();
    setFixedHeight(std::max(altura, precisa));
}

void TF_MensagemExpedicaoNovo::escolhe(QPushButton* botao) {
    // A button with no Tag property yields 0.
    tag_ = botao->property("Tag").toInt();
    accept();
}

void TF_MensagemExpedicaoNovo::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        // Enter closes a message and the product-not-in-order question (as cancel);
        // on the other panels only a button decides.
        if (painel_ == PainelMensagem::Mensagem || painel_ == PainelMensagem::Troca) {
            tag_ = 0;
            // Closes with Tag 0, which is the same outcome as a cancel.
            reject();
        }
        // Enter is consumed on every panel, so QDialog never triggers a default button with it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

int TF_MensagemExpedicaoNovo::executa(PainelMensagem painel) {
    (void)painel;
    // The first option of the panel has the focus.
    for (QPushButton* b : painelAtual()->findChildren<QPushButton*>()) {
        if (b->isVisibleTo(painelAtual()) && b != ui_->btnDetalhes) {
            b->setFocus();
            break;
        }
    }
    // A form without a parent is centred on the primary screen's available area.
    if (!parentWidget()) {
        if (QScreen* tela = QGuiApplication::primaryScreen())
            move(tela->availableGeometry().center() - rect().center());
    }
    // The signal plays before exec, because exec blocks until the form closes.
    if (sinal_) sinal_();
    exec();
    // The panel and Tag are mapped to the use's result by resultadoPainel.
    return estacao::resultadoPainel(painel_, tag_);
}

void TF_MensagemExpedicaoNovo::MostraMensagemExpedicao(const QString& texto, int tamanho,
                                                       bool comoRotulo, bool detalhes) {
    preparaMensagem(texto, tamanho, comoRotulo, detalhes);
    executa(PainelMensagem::Mensagem);
}

estacao::RespostaExcesso TF_MensagemExpedicaoNovo::MensagemOpcao(bool peso) {
    prepara(PainelMensagem::Opcao);
    ui_->lblMsgOpcao->setText(
        peso ? QStringLiteral("O peso desse produto ultrapassou o limite máximo! ")
             : QStringLiteral("A quantidade desse produto ultrapassou o limite máximo! "));
    return static_cast<estacao::RespostaExcesso>(executa(painel_));
}

bool TF_MensagemExpedicaoNovo::MensagemEncerrar() {
    prepara(PainelMensagem::Encerrar);
    // The yes/no uses count any non-zero result as yes.
    return executa(painel_) != 0;
}

bool TF_MensagemExpedicaoNovo::MensagemTroca() {
    prepara(PainelMensagem::Troca);
    return executa(painel_) != 0;
}

bool TF_MensagemExpedicaoNovo::MensagemLiberacao() {
    prepara(PainelMensagem::Liberacao);
    return executa(painel_) != 0;
}

estacao::RespostaPeso TF_MensagemExpedicaoNovo::OpcaoPeso(bool exibeNaoAceitaEncerra) {
    prepara(PainelMensagem::OpcaoPeso);
    ui_->btnPesoNaoAceitaEncerra->setVisible(exibeNaoAceitaEncerra);
    return static_cast<estacao::RespostaPeso>(executa(painel_));
}

bool TF_MensagemExpedicaoNovo::MensagemDiferenca() {
    prepara(PainelMensagem::Diferenca);
    return executa(painel_) != 0;
}

estacao::RespostaCargaMaxima TF_MensagemExpedicaoNovo::OpcaoCargaMaxima() {
    prepara(PainelMensagem::CargaMaxima);
    return static_cast<estacao::RespostaCargaMaxima>(executa(painel_));
}

estacao::RespostaImportaArquivo TF_MensagemExpedicaoNovo::MensagemImportaArquivo() {
    prepara(PainelMensagem::ImportaArquivo);
    return static_cast<estacao::RespostaImportaArquivo>(executa(painel_));
}

// ---- The operator of the window ---------------------------------------------------------

std::unique_ptr<TF_MensagemExpedicaoNovo> OperadorJanela::cria() {
    // Each call gets a new form. cria()->X() destroys it when that statement ends.
    auto form = std::make_unique<TF_MensagemExpedicaoNovo>(parent_);
    if (estacao_) {
        form->setBarras(estacao_->barrasMensagem());
        // The station pointer is copied into the callback. The form lives only for the call that
        // created it.
        form->setSinalErro([e = estacao_] { e->sinalErro(); });
    }
    form->setAbreDetalhes(abreDetalhes_);
    return form;
}

app::Interaction::Answer OperadorJanela::ask(Icon icon, const QString& text, const QString& caption,
                                             Buttons buttons) {
    // Standard boxes go to the given interaction when there is one, otherwise to a temporary
    // dialog interaction over the parent.
    if (caixas_) return caixas_->ask(icon, text, caption, buttons);
    return DialogInteraction(parent_).ask(icon, text, caption, buttons);
}

void OperadorJanela::MostraMensagemExpedicao(const QString& texto, int tamanho, bool comoRotulo,
                                             bool detalhes) {
    cria()->MostraMensagemExpedicao(texto, tamanho, comoRotulo, detalhes);
}

estacao::RespostaExcesso OperadorJanela::MensagemOpcao(bool peso) {
    return cria()->MensagemOpcao(peso);
}
bool OperadorJanela::MensagemEncerrar() { return cria()->MensagemEncerrar(); }
bool OperadorJanela::MensagemTroca() { return cria()->MensagemTroca(); }
bool OperadorJanela::MensagemLiberacao() { return cria()->MensagemLiberacao(); }
estacao::RespostaPeso OperadorJanela::OpcaoPeso(bool exibe) { return cria()->OpcaoPeso(exibe); }
bool OperadorJanela::MensagemDiferenca() { return cria()->MensagemDiferenca(); }
estacao::RespostaCargaMaxima OperadorJanela::OpcaoCargaMaxima() {
    return cria()->OpcaoCargaMaxima();
}
estacao::RespostaImportaArquivo OperadorJanela::MensagemImportaArquivo() {
    return cria()->MensagemImportaArquivo();
}

std::optional<QString> OperadorJanela::EscolheSubstituto(
    const std::vector<estacao::ProdutoSubstituto>& substitutos) {
    return pesquisaSubstituto(parent_, substitutos);
}

std::optional<QString> OperadorJanela::LeEtiquetasRastreabilidade() {
    // Without a station, no dialog opens and nothing is read.
    if (!estacao_) return std::nullopt;
    return TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::le(*estacao_, *this, parent_);
}

bool OperadorJanela::InputBox(const QString& titulo, const QString& rotulo, QString& valor) {
    bool ok = false;
    const QString texto =
        QInputDialog::getText(parent_, titulo, rotulo, QLineEdit::Normal, valor, &ok);
    // valor is changed only when the operator confirms. On cancel it keeps its previous text.
    if (ok) valor = texto;
    return ok;
}
