/*
 * Hosts the shipping station: it builds the tool bar, pop-up menu, grids, shortcuts and device
 * wiring around one estacao::EstacaoExpedicao (the logic) and one estacao::DispositivosEstacao
 * (serial reader and scales). Every operator or device action runs while an EstacaoOcupada is
 * held, calls into the logic, and is then followed by atualizaTela, which refreshes grids and
 * totals, resyncs the devices and applies the control map the logic filled. aplicaControles is how
 * the logic drives the widgets: each entry is matched by object name, and its optional fields
 * change only what they name. The lendo_, sincronizando_ and caixasMostradas_ flags keep readings,
 * grid refreshes and the label timer from feeding back into the logic. fromDesk copies the desk's
 * open queries and settings into the ContextoEstacao the station starts from.
 */
#include "ui/station/tf_expedicao_novo_detalhe.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include "app/error_guard.h"
#include "app/interaction.h"
#include "station/regras_estacao.h"
#include "ui/desk/tf_expedicao_novo.h"
#include "ui/forms/enter_key_navigator.h"
#include "ui/forms/label3d.h"
#include "ui/station/dialogo_porta_serial.h"
#include "ui/station/modelos_estacao.h"
#include "ui/station/som_aplicacao.h"
#include "ui/station/tf_expedicao_manual.h"
#include "ui/station/tf_mensagem_expedicao_novo.h"
#include "ui/station/tf_mensagem_expedicao_novo_detalhe_etiqueta.h"
#include "ui_tf_expedicao_novo_detalhe.h"

namespace {

// An on/off lamp (LedConfirma): lit green, else grey.
void acendeLampada(QWidget* lampada, bool acesa) {
    // The "aceso" property is what marks a widget as a lamp: aplicaControles colours a widget only
    // when this property exists, and F5 reads it to see whether the confirmation is lit.
    lampada->setProperty("aceso", acesa);
    lampada->setStyleSheet(acesa ? QStringLiteral("background-color: lime; border-radius: 8px;")
                                 : QStringLiteral("background-color: gray; border-radius: 8px;"));
}

}  // namespace

// Builds its own OperadorJanela over `interaction` and passes it to the private constructor with
// no outside operator, so the station talks to the operator through this window.
TF_ExpedicaoNovoDetalhe::TF_ExpedicaoNovoDetalhe(db::Session& session,
                                                 estacao::ContextoEstacao contexto,
                                                 app::Interaction& interaction, QWidget* parent)
    : TF_ExpedicaoNovoDetalhe(session, std::move(contexto),
                              std::make_unique<OperadorJanela>(nullptr, &interaction), nullptr,
                              parent) {
    // Taking a box for an item closed already needs a user with the release right.
    estacao_->loginLiberacaoItem = [this] { return pedeLogin(false); };
}

// With the caller's operator no OperadorJanela is made, so the set-up of the owned operator is
// skipped and loginLiberacaoItem is not set here.
TF_ExpedicaoNovoDetalhe::TF_ExpedicaoNovoDetalhe(db::Session& session,
                                                 estacao::ContextoEstacao contexto,
                                                 estacao::OperadorEstacao& operador,
                                                 QWidget* parent)
    : TF_ExpedicaoNovoDetalhe(session, std::move(contexto), nullptr, &operador, parent) {}

// When `operador` is null the station is built on the owned operator, which must already be moved
// into operadorProprio_; the devices take the new station by reference.
TF_ExpedicaoNovoDetalhe::TF_ExpedicaoNovoDetalhe(db::Session& session,
                                                 estacao::ContextoEstacao contexto,
                                                 std::unique_ptr<OperadorJanela> proprio,
                                                 estacao::OperadorEstacao* operador,
                                                 QWidget* parent)
    : TF_Single_Form(parent),
      session_(session),
      operadorProprio_(std::move(proprio)),
      estacao_(std::make_unique<estacao::EstacaoExpedicao>(
          session, std::move(contexto), operador ? *operador : *operadorProprio_)),
      Estorno(estacao_->Estorno),
      dispositivos_(std::make_unique<estacao::DispositivosEstacao>(*estacao_)),
      som_(std::make_unique<SomAplicacao>()),
      ui_(new Ui::TF_ExpedicaoNovoDetalheCliente) {
    setObjectName(QStringLiteral("F_ExpedicaoNovoDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes da Expedição"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // The widgets are created inside clientArea, which is where ligaEventos and ligaDispositivos
    // look for checkable buttons.
    ui_->setupUi(clientArea());
    // No production date is shown until a box or the operator gives one.
    ui_->AdrockDateTimeEdit1->setMinimumDate(QDate(1900, 1, 1));
    // The minimum date shows as blank; dateChanged turns it back into a null QDate, and
    // aplicaControles turns an invalid date into the minimum.
    ui_->AdrockDateTimeEdit1->setSpecialValueText(QStringLiteral(" "));
    ui_->AdrockDateTimeEdit1->setDate(ui_->AdrockDateTimeEdit1->minimumDate());

    estacao_->setSoundPlayer(som_.get());
    if (operadorProprio_) {
        operadorProprio_->setParent(this);
        operadorProprio_->setEstacao(estacao_.get());
        // A details request from the operator opens the PEPS label dialog modally over the widget
        // it names, filtered from the station's current state.
        operadorProprio_->setAbreDetalhes([this](QWidget* dono) {
            TF_MensagemExpedicaoNovoDetalheEtiqueta detalhe(
                session_.main(), estacao::filtroEtiquetasPeps(*estacao_), dono);
            detalhe.exec();
        });
    }

    // The tool bar is built before ajustaTamanho, which sizes the window from the tool bar's
    // button widgets.
    montaBarra();
    ajustaTamanho();
    montaGrades();
    ligaEventos();
    ligaDispositivos();
    montaAtalhos();

    // The logic's creation step fills the control map; aplicaControles then puts those states on
    // the widgets before the first show.
    estacao_->FormCreate();
    aplicaControles();
}

TF_ExpedicaoNovoDetalhe::~TF_ExpedicaoNovoDetalhe() = default;

QTableView* TF_ExpedicaoNovoDetalhe::DBGrid1() const { return ui_->DBGrid1; }
QTableView* TF_ExpedicaoNovoDetalhe::DBGrid2() const { return ui_->DBGrid2; }
QTableView* TF_ExpedicaoNovoDetalhe::DBGrid3() const { return ui_->DBGrid3; }
QLineEdit* TF_ExpedicaoNovoDetalhe::EditCodBarra() const { return ui_->EditCodBarra; }

// Finds an action among the window's children by object name; null when none has that name, so
// callers check before using it.
QAction* TF_ExpedicaoNovoDetalhe::acao(const char* nome) const {
    return findChild<QAction*>(QString::fromLatin1(nome));
}

// ---- Tool bar and pop-up menu ---------------------------------------------------------

void TF_ExpedicaoNovoDetalhe::montaBarra() {
    // One button: object name (matched by the control map), caption with mnemonic, pop-up menu
    // text (null keeps it off the menu) and the member function it runs.
    struct Botao {
        const char* nome;
        const char* caption;
        const char* menu;  // null: tool bar only
        void (TF_ExpedicaoNovoDetalhe::*handler)();
    };
    const Botao botoes[] = {
        {"b_detalhe", "&Detalhes", "Detalhes", &TF_ExpedicaoNovoDetalhe::b_detalheClick},
        {"B_Informacoes", "&Informações", "Informações",
         &TF_ExpedicaoNovoDetalhe::B_InformacoesClick},
        {"B_Impressora", "I&mpressora", "Impressora", &TF_ExpedicaoNovoDetalhe::B_ImpressoraClick},
        {"B_EstoqueFisico", "Estoque &Físico", "Estoque Físico",
         &TF_ExpedicaoNovoDetalhe::B_EstoqueFisicoClick},
        {"B_Manual", "&Manual", "Manual", &TF_ExpedicaoNovoDetalhe::B_ManualClick},
        {"B_Encerra", "&Encerra Item", "Encerra Item", &TF_ExpedicaoNovoDetalhe::B_EncerraClick},
        {"B_Processo", "E&stornar", "Estornar", &TF_ExpedicaoNovoDetalhe::B_ProcessoClick},
        {"PalletsGanchos1", "Pallet's / Ganchos", "Pallet's / Ganchos",
         &TF_ExpedicaoNovoDetalhe::PalletsGanchos1Click},
        {"btnEtiquetaCliente", "E&tiqueta Cliente", "Etiqueta Cliente",
         &TF_ExpedicaoNovoDetalhe::btnEtiquetaClienteClick},
        {"B_Balanca", "&Balança", nullptr, &TF_ExpedicaoNovoDetalhe::B_BalancaClick},
        {"B_Leitor", "&Leitor", nullptr, &TF_ExpedicaoNovoDetalhe::B_LeitorClick},
        {"B_Paralizacao", "&Paralização", nullptr, &TF_ExpedicaoNovoDetalhe::B_ParalizacaoClick},
        {"B_UltimaEtiqueta", "&Última Etiqueta", nullptr,
         &TF_ExpedicaoNovoDetalhe::B_UltimaEtiquetaClick},
    };

    // The first separator; "&Sair" is later inserted before it so it leads both lists.
    QAction* separadorSair = addToolbarSeparator();
    for (const Botao& b : botoes) {
        QAction* a = createAction(QString::fromLatin1(b.nome), QString::fromUtf8(b.caption), {}, {},
                                  b.menu ? QString::fromUtf8(b.menu) : QString());
        // With menu text the action goes to the tool bar and the pop-up menu; without, it goes to
        // the tool bar only and is added to the window so it stays one of the window's actions.
        if (b.menu) {
            addToolbarAction(a);
        } else {
            toolBar()->addAction(a);
            addAction(a);
        }
        // Each click holds EstacaoOcupada, so labels from the serial reader wait, and refreshes
        // the screen afterwards so the control states the handler set reach the widgets.
        const auto handler = b.handler;
        bindHandler(a, [this, handler] {
            const estacao::EstacaoOcupada ocupada(dispositivos_.get());
            (this->*handler)();
            atualizaTela();
        });
        // Separators after "Impressora" and "Pallet's / Ganchos" split the buttons into three
        // groups.
        if (qstrcmp(b.nome, "B_Impressora") == 0 || qstrcmp(b.nome, "PalletsGanchos1") == 0)
            addToolbarSeparator();
    }
    // "&Sair" leads the tool bar and the pop-up menu.
    QAction* sair = B_Sair();
    // Removing and reinserting before separadorSair moves "&Sair" ahead of every button built
    // above.
    toolBar()->removeAction(sair);
    toolBar()->insertAction(separadorSair, sair);
    popupMenu()->removeAction(sair);
    popupMenu()->insertAction(separadorSair, sair);
    // Buttons as wide as their captions: all of them fit a 1280-pixel screen.
    setToolbarButtonSize(QSize(56, 26));
}

// The station takes the whole screen; restored, it is wide enough for every tool bar
// button, within the screen.
void TF_ExpedicaoNovoDetalhe::ajustaTamanho() {
    // Sums each visible action widget's preferred or minimum width plus the layout spacing;
    // actions with no widget add nothing.
    int larguraBarra = 0;
    for (QAction* a : toolBar()->actions()) {
        if (QWidget* w = toolBar()->widgetForAction(a))
            larguraBarra +=
                std::max(w->sizeHint().width(), w->minimumWidth()) + toolBar()->layout()->spacing();
    }
    // Example: buttons summing 1300 pixels give 1316, capped by the screen's available width (1280
    // on a 1280-pixel screen); the floor is 1100.
    int largura = std::max(1100, larguraBarra + 16);
    if (const QScreen* tela = screen())
        largura = std::min(largura, tela->availableGeometry().width());
    // 720 pixels high is the restored size; the window itself opens maximized.
    resize(largura, 720);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// ---- Controls ---------------------------------------------------------------------------

void TF_ExpedicaoNovoDetalhe::ocultaEtiquetaExpedida() {
    // Hidden in the control map as well as on screen, so the next aplicaControles does not show
    // the panel again.
    estacao_->controles()["pnlEtiquetaExpedida"].visivel = false;
    ui_->pnlEtiquetaExpedida->hide();
}

void TF_ExpedicaoNovoDetalhe::aplicaControles() {
    estacao::Controles& controles = estacao_->controles();
    // A changed box counter means a box was registered since the last apply; the label timer
    // restarts only while the panel is visible, and the null check covers any call before
    // ligaEventos creates the timer.
    if (estacao_->contador_caixas != caixasMostradas_) {
        caixasMostradas_ = estacao_->contador_caixas;
        if (timerEtiquetaLida_ && controles.visivel("pnlEtiquetaExpedida"))
            timerEtiquetaLida_->start();
    }
    // Each entry is keyed by object name; an action takes only visibility, enabled state and
    // caption, and an unset field leaves its property unchanged.
    for (auto it = controles.todos().cbegin(); it != controles.todos().cend(); ++it) {
        const estacao::EstadoControle& e = it.value();
        if (QAction* a = findChild<QAction*>(it.key())) {
            if (e.visivel) a->setVisible(*e.visivel);
            if (e.habilitado) a->setEnabled(*e.habilitado);
            if (e.titulo) {
                // The tool bar shows the caption without its mnemonic.
                a->setText(*e.titulo);
                a->setIconText(QString(*e.titulo).remove(u'&'));
            }
            continue;
        }
        QWidget* w = findChild<QWidget*>(it.key());
        if (!w) continue;
        if (e.visivel) w->setVisible(*e.visivel);
        if (e.habilitado) w->setEnabled(*e.habilitado);
        if (e.marcado && w->property("aceso").isValid()) acendeLampada(w, *e.marcado);
        // Checkable buttons are set with signals blocked, so the toggled connections do not report
        // the logic's own change back as an operator choice.
        if (e.marcado) {
            if (auto* b = qobject_cast<QAbstractButton*>(w);
                b && b->isCheckable() && b->isChecked() != *e.marcado) {
                const QSignalBlocker bloqueio(b);
                b->setChecked(*e.marcado);
            }
        }
        // Only the given coordinate changes: esquerda 10 with no topo moves the widget to x 10 and
        // keeps its y.
        if (e.topo || e.esquerda) w->move(e.esquerda.value_or(w->x()), e.topo.value_or(w->y()));
        if (e.largura) w->setFixedWidth(*e.largura);
        if (e.altura) w->setFixedHeight(*e.altura);
        // The first matching widget kind takes the caption; widgets of other kinds ignore it.
        if (e.titulo) {
            if (auto* g = qobject_cast<QGroupBox*>(w))
                g->setTitle(*e.titulo);
            else if (auto* l3d = qobject_cast<TLabel3D*>(w))
                l3d->setCaption(*e.titulo);
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setText(*e.titulo);
            else if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(*e.titulo);
        }
        if (e.texto) {
            if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(*e.texto);
        }
        // An invalid date shows as the blank minimum; blocking signals keeps dateChanged from
        // overwriting dataProducaoInformada.
        if (e.data) {
            if (auto* d = qobject_cast<QDateEdit*>(w)) {
                const QSignalBlocker bloqueio(d);
                d->setDate(e.data->isValid() ? *e.data : d->minimumDate());
            }
        }
    }
    // Focus moves only to a widget that is visible and enabled; otherwise it stays where it was.
    if (!controles.foco.isEmpty()) {
        QWidget* w = findChild<QWidget*>(controles.foco);
        if (w && w->isVisible() && w->isEnabled()) w->setFocus();
    }
    controles.consumeOrdens();
}

void TF_ExpedicaoNovoDetalhe::atualizaTela() {
    // The caption follows the mode (a reversal batch ends by itself).
    setWindowTitle(estacao::apresentacaoModo(estacao_->Estorno).tituloJanela);
    sincronizaGrades();
    mostraTotais();
    // The devices are told whether NumEdit1 holds a non-zero value.
    dispositivos_->sincroniza(ui_->NumEdit1->value() != 0);
    aplicaControles();
}

// Runs an action under the busy guard and runHandler; the screen is refreshed after success and
// after failure, and the error is rethrown so runHandler still sees it.
void TF_ExpedicaoNovoDetalhe::executa(const std::function<void()>& acao) {
    // Labels from the serial reader wait until the action (and its dialogs) ends.
    const estacao::EstacaoOcupada ocupada(dispositivos_.get());
    runHandler([&] {
        try {
            acao();
        } catch (...) {
            atualizaTela();
            throw;
        }
        atualizaTela();
    });
}

// ---- Events -----------------------------------------------------------------------------

void TF_ExpedicaoNovoDetalhe::ligaEventos() {
    // Row changes made while sincronizando_ is set come from a refresh of the grids and are not
    // sent back to the logic as moves.
    connect(DBGrid2()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (!sincronizando_) executa([&] { estacao_->movePedido(atual.row()); });
            });
    connect(DBGrid1()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (!sincronizando_) executa([&] { estacao_->moveItem(atual.row()); });
            });
    connect(DBGrid3()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (!sincronizando_) executa([&] { estacao_->moveComposicao(atual.row()); });
            });
    // A double click on the item grid goes through "&Detalhes" only when that action is enabled,
    // so it takes the same guarded path as the button.
    connect(DBGrid1(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        if (QAction* a = acao("b_detalhe"); a && a->isEnabled()) a->trigger();
    });
    // The filter tracks the item grid's focus for setGradeItensComFoco.
    DBGrid1()->installEventFilter(this);
    connect(ui_->b_liberar_faturamento, &QPushButton::clicked, this, [this] {
        runHandler([this] {
            const estacao::EstacaoOcupada ocupada(dispositivos_.get());
            b_liberar_faturamentoClick();
        });
    });

    // The operator's own choices go back to the logic.
    for (QAbstractButton* b : clientArea()->findChildren<QAbstractButton*>()) {
        // Every checkable button in the client area reports the operator's toggles;
        // aplicaControles blocks signals, so only the operator's own changes arrive here.
        if (!b->isCheckable()) continue;
        connect(b, &QAbstractButton::toggled, this, [this, b](bool marcado) {
            estacao_->controles().operadorMarcou(b->objectName(), marcado);
        });
    }
    connect(ui_->AdrockDateTimeEdit1, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        // The blank minimum date means no date was given, stored as a null QDate.
        estacao_->dataProducaoInformada =
            d == ui_->AdrockDateTimeEdit1->minimumDate() ? QDate() : d;
    });

    // The label edit: Enter (or leaving it) reads the label; its text is upper case.
    QLineEdit* edit = EditCodBarra();
    if (forms::EnterKeyNavigator* n = enterNavigator()) n->passEnterTo(edit);
    connect(edit, &QLineEdit::returnPressed, this, [this] { EditCodBarraExit(); });
    // textEdited fires only on user edits, so setText here does not loop; typing "a" after "G12"
    // gives "G12A" with the cursor kept after it.
    connect(edit, &QLineEdit::textEdited, this, [edit](const QString& t) {
        const QString maiusculo = t.toUpper();
        if (maiusculo != t) {
            const int cursor = edit->cursorPosition();
            edit->setText(maiusculo);
            edit->setCursorPosition(cursor);
        }
    });
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Any text in the field hides the "Etiqueta Expedida" panel at once.
        if (!t.isEmpty()) ocultaEtiquetaExpedida();
    });
    // "Etiqueta Expedida" stays three seconds after each registered box.
    timerEtiquetaLida_ = new QTimer(this);
    timerEtiquetaLida_->setObjectName(QStringLiteral("TimerEtiquetaLida"));
    timerEtiquetaLida_->setSingleShot(true);
    timerEtiquetaLida_->setInterval(kTempoEtiquetaLida);
    connect(timerEtiquetaLida_, &QTimer::timeout, this, [this] { ocultaEtiquetaExpedida(); });
    // Both edits are filtered for the copy and paste rules in eventFilter.
    edit->installEventFilter(this);
    ui_->Edit_Carcaca->installEventFilter(this);

    // Typed labels vanish for an operator without the typing right: a reader delivers
    // the whole label and its Enter well within the time.
    timerLeitorUSB_ = new QTimer(this);
    timerLeitorUSB_->setObjectName(QStringLiteral("TimerLeitorUSB"));
    timerLeitorUSB_->setSingleShot(true);
    timerLeitorUSB_->setInterval(kTempoLeitorUSB);
    // When the interval runs out the label field is emptied; eventFilter starts the timer and
    // EditCodBarraExit stops it.
    connect(timerLeitorUSB_, &QTimer::timeout, this, [this] { EditCodBarra()->clear(); });
}

void TF_ExpedicaoNovoDetalhe::ligaDispositivos() {
    // Device events (reader labels, weights) run through executa, with the same busy guard and
    // refresh as the operator's actions.
    dispositivos_->setExecutor([this](const std::function<void()>& acao) { executa(acao); });
    // A change in the devices reapplies the control map only, without refreshing the grids.
    connect(dispositivos_.get(), &estacao::DispositivosEstacao::mudou, this,
            &TF_ExpedicaoNovoDetalhe::aplicaControles);
    // Marks LedConfirma as a lamp so aplicaControles colours it and F5 can read it.
    ui_->LedConfirma->setProperty("aceso", false);
    // The weighing reads the operator's switches (automatic weighing) and the lot as soon
    // as they change, not only after the next action.
    auto sincroniza = [this] { dispositivos_->sincroniza(ui_->NumEdit1->value() != 0); };
    for (QAbstractButton* b : clientArea()->findChildren<QAbstractButton*>()) {
        if (b->isCheckable()) app::connectGuarded(b, &QAbstractButton::toggled, this, sincroniza);
    }
    app::connectGuarded(ui_->NumEdit1, &QLineEdit::textChanged, this, sincroniza);
    connect(ui_->B_Confirma, &QPushButton::clicked, this,
            [this] { executa([this] { dispositivos_->B_ConfirmaClick(); }); });
    connect(ui_->B_Desativa, &QPushButton::clicked, this,
            [this] { executa([this] { dispositivos_->B_DesativaClick(); }); });
    connect(ui_->b_Liga, &QAbstractButton::toggled, this,
            [this](bool ligado) { executa([&] { dispositivos_->b_LigaClick(ligado); }); });
    // Only the radio button being checked runs rbEmbarqueClick, so a change of mode runs it once,
    // not also for the one being unchecked.
    for (QAbstractButton* modo : {static_cast<QAbstractButton*>(ui_->rbEmbarqueLeitor),
                                  static_cast<QAbstractButton*>(ui_->rbEmbarqueBalanca)}) {
        connect(modo, &QAbstractButton::toggled, this, [this](bool marcado) {
            if (marcado) executa([this] { dispositivos_->rbEmbarqueClick(); });
        });
    }
    connect(ui_->cmbBalanca, &QComboBox::activated, this, [this](int indice) {
        // The item data is the ID_PARAMETRO_BALANCA_ITEM stored by FormShow; it is read before
        // executa and captured by reference for the call.
        const db::Value item = db::Value::fromVariant(ui_->cmbBalanca->itemData(indice));
        executa([&] { dispositivos_->cmbBalancaClick(item); });
    });
    ligaPesagem();
    ligaLeituraLote();
}

void TF_ExpedicaoNovoDetalhe::B_LeitorClick() {
    // The logic can refuse; otherwise the serial-port dialog edits the reader's settings over the
    // mapped port names, saved only when accepted.
    if (!dispositivos_->B_LeitorClick()) return;
    DialogoPortaSerial dialogo(dispositivos_->configuracaoLeitor(),
                               dispositivos_->portas().nomesMapeados(), this);
    if (dialogo.exec() == QDialog::Accepted)
        dispositivos_->salvaConfiguracaoLeitor(dialogo.configuracao());
}

void TF_ExpedicaoNovoDetalhe::B_BalancaClick() {
    if (!dispositivos_->B_BalancaClick()) return;
    DialogoPortaSerial dialogo(dispositivos_->configuracaoBalanca(),
                               dispositivos_->portas().nomesMapeados(), this);
    if (dialogo.exec() == QDialog::Accepted)
        dispositivos_->salvaConfiguracaoBalanca(dialogo.configuracao());
}

void TF_ExpedicaoNovoDetalhe::montaAtalhos() {
    // Each shortcut works anywhere in the window and runs through executa.
    auto atalho = [this](const QKeySequence& tecla, std::function<void()> acao) {
        auto* s = new QShortcut(tecla, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this, acao] { executa(acao); });
    };
    atalho(Qt::Key_F2, [this] { estacao_->teclaF2(); });
    atalho(Qt::Key_F4, [this] {
        // F4 toggles only while the traceability panel is shown and the check box enabled; the
        // toggle then reaches operadorMarcou and the device sync.
        if (ui_->panel_rastreabilidade->isVisible() && ui_->CheckBox_LerEtiqueta->isEnabled()) {
            ui_->CheckBox_LerEtiqueta->toggle();
            ui_->CheckBox_LerEtiqueta->setFocus();
        }
    });
    atalho(Qt::Key_F5, [this] {
        // F5 needs "Desativa" visible, "Confirma" enabled and the lamp lit; click goes through
        // B_Confirma's own connection.
        if (ui_->B_Desativa->isVisible() && ui_->B_Confirma->isEnabled() &&
            ui_->LedConfirma->property("aceso").toBool())
            ui_->B_Confirma->click();
    });
    atalho(Qt::Key_F6, [this] {
        if (ui_->B_Desativa->isVisible()) ui_->B_Desativa->click();
    });
    atalho(Qt::Key_F8, [this] { ui_->NumEdit4->setFocus(); });
    atalho(Qt::Key_F9, [this] { ui_->NumEdit2->setFocus(); });
    atalho(Qt::Key_F10, [this] {
        if (ui_->panel_rastreabilidade->isVisible() && ui_->CheckBoxManual->isEnabled() &&
            ui_->PanelManual->isVisible()) {
            ui_->CheckBoxManual->toggle();
            ui_->CheckBoxManual->setFocus();
        }
    });
    atalho(Qt::Key_F11, [this] { DBGrid2()->setFocus(); });
    atalho(Qt::Key_F12, [this] {
        QLineEdit* edit = EditCodBarra();
        // F12 goes to the label field when it can take input; otherwise it focuses the item grid,
        // marks it focused and selects the order item.
        if (ui_->Panel5->isVisible() && edit->isVisible() && edit->isEnabled()) {
            edit->setFocus();
        } else {
            DBGrid1()->setFocus();
            estacao_->setGradeItensComFoco(true);
            estacao_->SelecionaItemPedido();
        }
    });
    atalho(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), [this] { estacao_->CtrlShiftE(); });
}

bool TF_ExpedicaoNovoDetalhe::eventFilter(QObject* watched, QEvent* event) {
    // Only the label field and the carcass field get the copy and paste rules.
    const bool edicao = watched == EditCodBarra() || watched == ui_->Edit_Carcaca;
    if (edicao &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        const bool copia = tecla->matches(QKeySequence::Copy) || tecla->matches(QKeySequence::Cut);
        const bool cola = tecla->matches(QKeySequence::Paste);
        if ((copia || cola) && !estacao_->PermiteCodBarManual) {
            // Accepting the override keeps the key from firing as a shortcut, so it comes back as
            // a KeyPress, which is handled below.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            // Without the typing right the clipboard is emptied; a paste also shows the
            // no-permission message, while copy and cut are silent.
            QApplication::clipboard()->clear();
            if (cola)
                executa([this] {
                    estacao_->MostraMensagemExpedicao(
                        estacao::EstacaoExpedicao::msgSemPermissaoExpedicao(), 18);
                });
            return true;
        }
        // The first printable key starts the timer and later keys do not restart it, so the whole
        // label must arrive within one interval from its first key.
        if (event->type() == QEvent::KeyPress && watched == EditCodBarra() &&
            !estacao_->PermiteCodBarManual && !tecla->text().isEmpty() &&
            !timerLeitorUSB_->isActive())
            timerLeitorUSB_->start();
    }
    // Leaving the field with text reads it, unless a reading is already running (its dialog takes
    // focus) or the window is hidden.
    if (watched == EditCodBarra() && event->type() == QEvent::FocusOut && !lendo_ &&
        !EditCodBarra()->text().isEmpty() && isVisible())
        EditCodBarraExit();
    if (watched == DBGrid1()) {
        if (event->type() == QEvent::FocusIn) estacao_->setGradeItensComFoco(true);
        if (event->type() == QEvent::FocusOut) estacao_->setGradeItensComFoco(false);
    }
    return TF_Single_Form::eventFilter(watched, event);
}

void TF_ExpedicaoNovoDetalhe::EditCodBarraExit() {
    // Guards against a second reading when returnPressed is followed by the focus-out its own
    // dialog causes.
    if (lendo_) return;
    lendo_ = true;
    QLineEdit* edit = EditCodBarra();
    // The text is kept before the field is cleared; the station reads this copy.
    const QString textoLido = edit->text();
    // The label leaves the field as it is read, accepted or refused, so that the next
    // scan starts on an empty field.
    edit->clear();
    executa([&] { estacao_->EditCodBarraExit(textoLido); });
    lendo_ = false;
    // Keys that reached the field while the reading ran (its message box open) are
    // the part of a label the box did not swallow: never the start of the next one.
    edit->clear();
    // The typing timer started by this label's first key must not clear the next one.
    timerLeitorUSB_->stop();
}

void TF_ExpedicaoNovoDetalhe::B_ManualClick() {
    estacao_->B_ManualClick([this] {
        // The pieces field is raised from 0 to 1 before the manual dialog reads it, so the dialog
        // never starts with zero pieces.
        if (ui_->NumEdit4->value() == 0) ui_->NumEdit4->setValue(1);
        // When the hook is set it replaces the standard manual dialog; otherwise each hand-over
        // refreshes this window.
        if (abreExpedicaoManual_)
            abreExpedicaoManual_(*this);
        else
            TF_ExpedicaoManual::abre(*estacao_, ui_->NumEdit4->value(), this,
                                     [this] { atualizaTela(); });
    });
}

void TF_ExpedicaoNovoDetalhe::B_SairClick() {
    // The logic's exit runs before the base class closes the window.
    estacao_->B_SairClick();
    TF_Single_Form::B_SairClick();
}

void TF_ExpedicaoNovoDetalhe::FormShow() {
    TF_Single_Form::FormShow();
    // Set only when the station's show step returns without throwing; runHandler reports any
    // error.
    bool iniciou = false;
    const estacao::EstacaoOcupada ocupada(dispositivos_.get());
    runHandler([&] {
        estacao_->FormShow();
        iniciou = true;
    });
    // The scales and hanging lines of the choice boxes.
    ui_->cmbBalanca->clear();
    const db::Result& balancas = estacao_->qryBalanca.result();
    // A closed query fills nothing; each item stores its id as data for the selection signals.
    for (int i = 0; estacao_->qryBalanca.isOpen() && i < balancas.rowCount(); ++i)
        ui_->cmbBalanca->addItem(balancas.value(i, "DESCRICAO_BALANCA").toString(),
                                 balancas.value(i, "ID_PARAMETRO_BALANCA_ITEM").toVariant());
    ui_->DBLookupLinhaProducao->clear();
    const db::Result& linhas = estacao_->Q_LinhaProducao.result();
    for (int i = 0; estacao_->Q_LinhaProducao.isOpen() && i < linhas.rowCount(); ++i)
        ui_->DBLookupLinhaProducao->addItem(linhas.value(i, "DESCRICAO").toString(),
                                            linhas.value(i, "ID_LINHA_PRODUCAO").toVariant());
    // The saved production line is selected by its id; if no item carries that id, findData gives
    // -1 and nothing is selected.
    if (!estacao_->idLinhaProducao.isNull())
        ui_->DBLookupLinhaProducao->setCurrentIndex(
            ui_->DBLookupLinhaProducao->findData(estacao_->idLinhaProducao.toVariant()));
    atualizaTela();
    // A start-up that failed was reported; the station does not stay on screen.
    if (!iniciou) requestClose(CloseRequest::Reject);
}

void TF_ExpedicaoNovoDetalhe::closeEvent(QCloseEvent* event) {
    // The ports are not held past the station: the next station (or program) opens them.
    // A reading left open is rolled back; if the server is gone that is reported, and the
    // station closes all the same.
    app::guarded([this] {
        dispositivos_->fecha();
        estacao_->FormClose();
    });
    TF_Single_Form::closeEvent(event);
}

// ---- The desk's state --------------------------------------------------------------------

estacao::ContextoEstacao fromDesk(const TF_ExpedicaoNovo& mesaConst) {
    // Only read here; the desk's accessors of its queries are not const.
    auto& mesa = const_cast<TF_ExpedicaoNovo&>(mesaConst);
    estacao::ContextoEstacao c;
    c.sequencialRomaneio = mesa.campoRomaneio("SEQUENCIAL_ROMANEIO");
    c.empresaRomaneio = mesa.campoRomaneio("CODIGO_EMPRESA");
    c.empresa = mesa.codigoEmpresa();
    auto linha = [](const db::Query& q, QHash<QString, db::Value>& destino) {
        // Takes the first row of an open query with rows; a closed or empty query returns false
        // and leaves destino untouched.
        if (!q.isOpen() || q.result().rowCount() == 0) return false;
        destino = q.result().row(0);
        return true;
    };
    // Only whether the desk's parameters were open is kept; the scale parameters are copied when
    // present.
    c.parametrosMesaAbertos = linha(mesa.mesa().Q_Parametros, c.parametrosMesa);
    linha(mesa.mesa().Q_ParametroBalanca, c.parametroBalanca);
    c.versao_controle_estoque = mesa.versao_controle_estoque;
    c.utilizaValidacaoCapacidadeCarga = mesa.utilizaValidacaoCapacidadeCarga;
    c.arquivo_balanca = mesa.arquivo_balanca;
    // A radio group with nothing chosen gives -1, which becomes species 0.
    c.especieEmbarque = std::max(mesa.rdgEspecieEmbarqueItemIndex(), 0);
    c.porta_impressora = mesa.porta_impressora;
    c.nomeTerminal = mesa.mesa().nomeTerminal();
    return c;
}
