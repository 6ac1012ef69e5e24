/*
 * Manual shipping and reversal dialog of the station. The operator types a box number, product,
 * quantity, weight, production date or barcode. The estacao functions compute each field's exit
 * step and the confirmation from the current fields, the station's situation and the loaded
 * configuration. They return a PassoManual, which aplica writes into the fields, messages and
 * focus. A confirmed box becomes an EnvioManual, which entrega hands to the station or to the
 * hook-rack reader. abre builds the dialog, wires it and runs it modally.
 */
#include "ui/station/tf_expedicao_manual.h"

#include <QAction>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

#include "app/interaction.h"
#include "station/consultas_expedicao_manual.h"
#include "station/estacao_expedicao.h"
#include "ui/forms/num_edit.h"
#include "ui/search/pesquisa_sql.h"
#include "ui_tf_expedicao_manual.h"

namespace {

// An input edit the operator types in upper case.
void maiusculas(QLineEdit* edit) {
    // textEdited fires only on the user's edits, so the setText below does not trigger it again;
    // the cursor is restored because setText moves it to the end.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString upper = texto.toUpper();
        if (upper == texto) return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

}  // namespace

TF_ExpedicaoManual::TF_ExpedicaoManual(estacao::EstacaoExpedicao& estacao, double pecasEstacao,
                                       QWidget* parent)
    : TFilter(parent),
      estacao_(estacao),
      pecasEstacao_(pecasEstacao),
      ui_(new Ui::TF_ExpedicaoManualCliente) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_ExpedicaoManual"));
    setWindowTitle(QStringLiteral("Expedição Manual"));
    maiusculas(edNumeroCaixa());
    maiusculas(edCodBar());
    // The date starts at today according to the station's clock, not the machine's.
    edDataProducao()->setDate(estacao_.relogio().today());

    // The pop-up menu: "Inserir" (Insert) confirms, "&Sair" closes.
    QMenu* menu = createPopupMenu(QStringLiteral("PopupMenu1"));
    inserir_ = new QAction(QStringLiteral("Inserir"), this);
    inserir_->setObjectName(QStringLiteral("Inserir1"));
    inserir_->setShortcut(QKeySequence(Qt::Key_Insert));
    // With window scope, Insert confirms from any field of the dialog, not only while the menu is
    // open.
    inserir_->setShortcutContext(Qt::WindowShortcut);
    addAction(inserir_);
    menu->addAction(inserir_);
    bindHandler(inserir_, [this] { B_OKClick(); });
    sair_ = new QAction(QStringLiteral("&Sair"), this);
    sair_->setObjectName(QStringLiteral("Sair1"));
    menu->addAction(sair_);
    bindHandler(sair_, [this] { B_CancelaClick(); });

    connect(ui_->btnCaixa, &QToolButton::clicked, this,
            [this] { runHandler([this] { btnCaixaClick(); }); });
    for (QRadioButton* rb : {rbProprio(), rbTerceiro()})
        connect(rb, &QRadioButton::clicked, this,
                [this] { runHandler([this] { rgOrigemProdutoClick(); }); });
    // eventFilter watches these four fields and turns their focus-out and key presses into steps.
    for (QWidget* campo :
         {static_cast<QWidget*>(edNumeroCaixa()), static_cast<QWidget*>(edCodigoProduto()),
          static_cast<QWidget*>(edDataProducao()), static_cast<QWidget*>(edCodBar())})
        campo->installEventFilter(this);

    // Creation.
    edQuantidade()->setEnabled(false);
    // The manual configuration is read once when the dialog is created; FormShow, the origin
    // choice and every step use this copy.
    cfg_ = estacao::carregaConfiguracaoManual(
        estacao_.conexao(), estacao_.contexto().versao_controle_estoque, estacao_.codigoEmpresa());
}

TF_ExpedicaoManual::~TF_ExpedicaoManual() = default;

QGroupBox* TF_ExpedicaoManual::rgOrigemProduto() const { return ui_->rgOrigemProduto; }
QRadioButton* TF_ExpedicaoManual::rbProprio() const { return ui_->rbProprio; }
QRadioButton* TF_ExpedicaoManual::rbTerceiro() const { return ui_->rbTerceiro; }
QLineEdit* TF_ExpedicaoManual::edNumeroCaixa() const { return ui_->edNumeroCaixa; }
QLineEdit* TF_ExpedicaoManual::edCodigoProduto() const { return ui_->edCodigoProduto; }
TNumEdit* TF_ExpedicaoManual::edQuantidade() const { return ui_->edQuantidade; }
TNumEdit* TF_ExpedicaoManual::edPeso() const { return ui_->edPeso; }
QDateEdit* TF_ExpedicaoManual::edDataProducao() const { return ui_->edDataProducao; }
QLineEdit* TF_ExpedicaoManual::edCodBar() const { return ui_->edCodBar; }
QToolButton* TF_ExpedicaoManual::btnCaixa() const { return ui_->btnCaixa; }

// The station flags are read fresh at each step, because reversal and pallet reading can change
// while the dialog is open.
estacao::SituacaoEstacao TF_ExpedicaoManual::situacao() const {
    estacao::SituacaoEstacao s;
    s.estorno = estacao_.Estorno;
    s.leituraPallets = estacao_.controles().marcado("cbLeituraDePallets");
    s.modoLeitor = estacao_.modoLeitor();
    s.pecasEstacao = pecasEstacao_;
    return s;
}

estacao::CamposManual TF_ExpedicaoManual::campos() const {
    estacao::CamposManual c;
    c.numeroCaixa = edNumeroCaixa()->text();
    c.codigoProduto = edCodigoProduto()->text();
    c.quantidade = edQuantidade()->value();
    c.peso = edPeso()->value();
    c.dataProducao = edDataProducao()->date();
    c.codBar = edCodBar()->text();
    c.terceiro = rbTerceiro()->isChecked();
    // Quantity counts as enabled only when it is also visible, that is, only when the operator can
    // type in it.
    c.quantidadeHabilitada = edQuantidade()->isEnabled() && edQuantidade()->isVisible();
    return c;
}

// Writes a step's fields back and shows its messages in order: error messages as modal boxes, the
// others in the station's message area. It then moves the focus and returns the step's parou flag.
bool TF_ExpedicaoManual::aplica(const estacao::PassoManual& passo) {
    const estacao::CamposManual& c = passo.campos;
    edNumeroCaixa()->setText(c.numeroCaixa);
    edCodigoProduto()->setText(c.codigoProduto);
    edQuantidade()->setValue(c.quantidade);
    edPeso()->setValue(c.peso);
    // An invalid date in the step leaves the date field as it was.
    if (c.dataProducao.isValid()) edDataProducao()->setDate(c.dataProducao);
    edCodBar()->setText(c.codBar);
    for (const estacao::MensagemManual& m : passo.mensagens) {
        if (m.caixaErro)
            estacao_.operador().ask(app::Interaction::Icon::Error, m.texto,
                                    QStringLiteral(".:: Advertência ::."),
                                    app::Interaction::Buttons::Ok);
        else
            estacao_.MostraMensagemExpedicao(m.texto, m.tamanho, m.comoRotulo);
    }
    QWidget* foco = nullptr;
    switch (passo.foco) {
        case estacao::CampoManual::NumeroCaixa:
            foco = edNumeroCaixa();
            break;
        case estacao::CampoManual::CodigoProduto:
            foco = edCodigoProduto();
            break;
        case estacao::CampoManual::Quantidade:
            foco = edQuantidade();
            break;
        case estacao::CampoManual::Peso:
            foco = edPeso();
            break;
        case estacao::CampoManual::CodBar:
            foco = edCodBar();
            break;
        case estacao::CampoManual::Nenhum:
            break;
    }
    // Focus moves only to a field the operator can reach; a disabled or hidden target leaves the
    // focus where it is.
    if (foco && foco->isEnabled() && foco->isVisible()) foco->setFocus();
    return passo.parou;
}

void TF_ExpedicaoManual::mostraCodBar(bool visivel) {
    ui_->lblCodBar->setVisible(visivel);
    edCodBar()->setVisible(visivel);
}

void TF_ExpedicaoManual::focaNumeroCaixa() {
    if (edNumeroCaixa()->isEnabled() && edNumeroCaixa()->isVisible()) edNumeroCaixa()->setFocus();
}

// Lays out the fields for one of three modes: reversal, pallet reading, or normal shipping shaped
// by CaixaManual and ExpedeProdutoTerceiro. The barcode held in codbar_ is cleared on each show.
void TF_ExpedicaoManual::FormShow() {
    TFilter::FormShow();
    const estacao::SituacaoEstacao s = situacao();
    btnCaixa()->setVisible(s.estorno);
    codbar_.clear();
    // Reversal uses only the box number and the box search button; weight, product and quantity
    // are locked.
    if (s.estorno) {
        setWindowTitle(QStringLiteral("Estorno Manual"));
        rgOrigemProduto()->setVisible(false);
        for (QWidget* w :
             {static_cast<QWidget*>(edPeso()), static_cast<QWidget*>(edCodigoProduto()),
              static_cast<QWidget*>(edQuantidade())})
            w->setEnabled(false);
        edDataProducao()->setDate(estacao_.relogio().today());
        edNumeroCaixa()->setFocus();
        return;
    }
    // Pallet reading locks every field but the barcode; otherwise all fields start enabled and are
    // narrowed below.
    for (QWidget* w :
         {static_cast<QWidget*>(edNumeroCaixa()), static_cast<QWidget*>(edCodigoProduto()),
          static_cast<QWidget*>(edQuantidade()), static_cast<QWidget*>(edPeso()),
          static_cast<QWidget*>(edDataProducao())})
        w->setEnabled(!s.leituraPallets);
    if (s.leituraPallets) {
        rgOrigemProduto()->setVisible(false);
        mostraCodBar(true);
        edCodBar()->setEnabled(true);
        edCodBar()->setFocus();
    } else {
        rgOrigemProduto()->setVisible(cfg_.ExpedeProdutoTerceiro == 1);
        // With CaixaManual non-zero the box number is entered and product, quantity and weight
        // stay locked. With zero the box number is locked, the box step runs here to fill it in,
        // and the operator starts at the product.
        if (cfg_.CaixaManual != 0) {
            mostraCodBar(true);
            edNumeroCaixa()->setEnabled(true);
            edCodigoProduto()->setEnabled(false);
            edQuantidade()->setEnabled(false);
            edPeso()->setEnabled(false);
            edNumeroCaixa()->setFocus();
        } else {
            mostraCodBar(false);
            edNumeroCaixa()->setEnabled(false);
            edQuantidade()->setEnabled(true);
            edDataProducao()->setDate(estacao_.relogio().today());
            edNumeroCaixaExit();
            edCodigoProduto()->setFocus();
        }
        // When third-party products are allowed, the focus goes to the origin choice instead,
        // overriding the focus set above.
        if (cfg_.ExpedeProdutoTerceiro == 1) rbProprio()->setFocus();
    }
    // Reached only outside reversal, because the reversal branch returns early.
    edQuantidade()->setValue(s.quantidadeInicial());
}

// For the station's own product the fields follow CaixaManual == 1. A third-party product takes
// product, quantity and weight by hand, with no box number.
void TF_ExpedicaoManual::rgOrigemProdutoClick() {
    const estacao::SituacaoEstacao s = situacao();
    if (rbProprio()->isChecked()) {
        const bool digitada = cfg_.CaixaManual == 1;
        mostraCodBar(digitada);
        edCodBar()->setEnabled(digitada);
        edNumeroCaixa()->setEnabled(digitada);
        edCodigoProduto()->setEnabled(!digitada);
        edQuantidade()->setEnabled(!digitada);
        edPeso()->setEnabled(!digitada);
        // When the box number is not typed, a new one is fetched from the database each time the
        // own origin is chosen.
        if (cfg_.CaixaManual == 0)
            edNumeroCaixa()->setText(estacao::novoNumeroCaixa(estacao_.conexao()));
        focaNumeroCaixa();
        edQuantidade()->setValue(s.quantidadeInicial());
    } else {
        edNumeroCaixa()->setEnabled(false);
        edNumeroCaixa()->clear();
        mostraCodBar(false);
        edCodigoProduto()->setEnabled(true);
        edQuantidade()->setEnabled(true);
        edPeso()->setEnabled(true);
        edCodigoProduto()->setFocus();
        edDataProducao()->setDate(estacao_.relogio().today());
    }
    // Any barcode typed so far is cleared when the origin changes.
    edCodBar()->clear();
}

void TF_ExpedicaoManual::edNumeroCaixaExit() {
    aplica(estacao::saidaNumeroCaixa(estacao_.conexao(), cfg_, situacao(), campos()));
}

void TF_ExpedicaoManual::edCodigoProdutoExit() {
    // Only the product code is taken from this step; no messages or focus are applied.
    edCodigoProduto()->setText(estacao::saidaCodigoProduto(campos()).codigoProduto);
}

// When weight or quantity is still zero, the box number is cleared. When both are positive, the
// box is confirmed, and a refused confirmation stops here. Then, if weight can be typed, the box
// step runs again and the focus goes to weight.
void TF_ExpedicaoManual::edDataProducaoExit() {
    // Leaving the date does nothing in reversal.
    if (estacao_.Estorno) return;
    if (edPeso()->value() <= 0 || edQuantidade()->value() <= 0) {
        edNumeroCaixa()->clear();
    } else if (!confirma()) {
        return;
    }
    if (edPeso()->isEnabled()) {
        edNumeroCaixaExit();
        edPeso()->setFocus();
    }
}

void TF_ExpedicaoManual::edCodBarExit() {
    aplica(estacao::saidaCodBar(estacao_.conexao(), cfg_, situacao(), campos(), codbar_));
}

void TF_ExpedicaoManual::B_OKClick() { confirma(); }

// If confirmaManual returns no envio, the step only corrects the fields and shows messages. With
// an envio, the fields are first set for the next box, then the box is delivered, then the focus
// goes back to the box number.
bool TF_ExpedicaoManual::confirma() {
    const estacao::ConfirmacaoManual r =
        estacao::confirmaManual(estacao_.conexao(), cfg_, situacao(), campos(), codbar_);
    if (!r.envio) {
        aplica(r.passo);
        return false;
    }
    // The fields are ready for the next box before the station reads this one.
    estacao::PassoManual proxima = r.passo;
    // The step's focus is dropped because focaNumeroCaixa sets the focus after delivery.
    proxima.foco = estacao::CampoManual::Nenhum;
    aplica(proxima);
    entrega(*r.envio);
    focaNumeroCaixa();
    return true;
}

void TF_ExpedicaoManual::entrega(const estacao::EnvioManual& envio) {
    // The reversal flag is captured before delivery so the guard can tell whether the station
    // ended the reversal during it.
    const bool estornoAoEntregar = estacao_.Estorno;
    // The guard runs on every return path below, including the early hook-rack returns, so
    // aposLeitura follows each delivery attempt.
    const auto depois = qScopeGuard([&] {
        if (aposLeitura) aposLeitura();
        // The station ended the reversal batch: nothing more to take back here.
        if (estornoAoEntregar && !estacao_.Estorno) requestClose(CloseRequest::Close);
    });
    // A hook-rack label needs the reader that abre installs only in scale mode; without it the
    // operator is told to choose the scale option.
    if (envio.gancheira) {
        if (!lerEtiquetaGancheira) {
            estacao_.MostraMensagemExpedicao(
                QStringLiteral(
                    "Para ler Etiqueta de Gancheira é Necessário informar a Opção Balança!"),
                19, true);
            return;
        }
        lerEtiquetaGancheira(envio.texto, envio.peso);
        return;
    }
    // Quantity and the third-party flag are put on the station before ExecutaLeituraManual runs
    // with the box text.
    estacao_.xquantidadeInformada = envio.quantidade;
    estacao_.produtoTerceiroInformado = envio.produtoTerceiro;
    estacao_.ExecutaLeituraManual(envio.texto);
}

// Lists the boxes shipped for the station's current order; a chosen row's value goes into the box
// field and that field's exit step runs.
void TF_ExpedicaoManual::btnCaixaClick() {
    edNumeroCaixa()->setFocus();
    PesquisaSql pesquisa;
    pesquisa.sql = estacao::sql::manual::pesquisaCaixasExpedidas();
    pesquisa.params = {{"SEQUENCIAL_PEDIDO", estacao_.campoPedido("SEQUENCIAL_PEDIDO")}};
    pesquisa.colunaResultado = 3;
    pesquisa.operadorPadrao = 1;
    pesquisa.campoPadrao = 2;
    const db::Value escolhido = abrePesquisaSql(this, estacao_.conexao(), pesquisa);
    // A null result leaves the box field unchanged.
    if (escolhido.isNull()) return;
    edNumeroCaixa()->setText(escolhido.toString());
    edNumeroCaixaExit();
}

// F3 in the box field opens the box search, but only in reversal. Enter in the barcode field
// confirms, but only while pallet reading is ticked. Both keys are consumed.
bool TF_ExpedicaoManual::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (watched == edNumeroCaixa() && tecla->key() == Qt::Key_F3 && estacao_.Estorno) {
            runHandler([this] { btnCaixaClick(); });
            return true;
        }
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        if (watched == edCodBar() && enter && estacao_.controles().marcado("cbLeituraDePallets")) {
            runHandler([this] { confirma(); });
            return true;
        }
    }
    // The exit steps run when the focus leaves a field for another control of the dialog
    // (not when the window loses the focus, nor while a step's own message is up).
    if (event->type() == QEvent::FocusOut && !emPasso_ && isVisible()) {
        const auto* foco = static_cast<QFocusEvent*>(event);
        if (foco->reason() != Qt::ActiveWindowFocusReason &&
            foco->reason() != Qt::PopupFocusReason) {
            // emPasso_ is set while the step runs and cleared by the guard on every exit. A focus
            // change caused by the step itself therefore does not start another step inside it.
            emPasso_ = true;
            const auto fim = qScopeGuard([this] { emPasso_ = false; });
            if (watched == edNumeroCaixa())
                runHandler([this] { edNumeroCaixaExit(); });
            else if (watched == edCodigoProduto())
                runHandler([this] { edCodigoProdutoExit(); });
            else if (watched == edDataProducao())
                runHandler([this] { edDataProducaoExit(); });
            else if (watched == edCodBar())
                runHandler([this] { edCodBarExit(); });
        }
    }
    // Events not handled above, focus-out among them, still reach the base filter.
    return TFilter::eventFilter(watched, event);
}

void TF_ExpedicaoManual::abre(estacao::EstacaoExpedicao& estacao, double pecasEstacao,
                              QWidget* janela, const std::function<void()>& aposLeitura) {
    // The dialog lives on the stack, only for the length of the modal exec.
    TF_ExpedicaoManual dialogo(estacao, pecasEstacao, janela);
    dialogo.aposLeitura = aposLeitura;
    // A hook rack is read where the station weighs (scale mode), with no weight of its
    // own: in reversal mode it takes the rack's shipped boxes back.
    if (!estacao.modoLeitor())
        dialogo.lerEtiquetaGancheira = [&estacao](const QString& etiqueta, double peso) {
            estacao.lerEtiquetaGancheira(etiqueta, estacao::milesimosDe(peso));
        };
    dialogo.exec();
}
