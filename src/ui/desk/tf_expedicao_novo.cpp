/*
 * The manifest desk window builds its tool bar, its grid and the "Espécie de Embarque" radio
 * group, and passes the desk's rules to the MesaExpedicao it owns. The filter controls feed
 * filtro() into mesa_->atualizaRomaneio. mostraRomaneios then loads mesa_->romaneios() into the
 * ModeloRomaneios, and Q_RomaneioAfterScroll turns the current row into button states through
 * mesa_->moveParaLinha and aplicaEstado. Tool bar actions run inside executaAcao, which counts
 * running actions so that leaving the end date does not refresh the list while an action works.
 * mostrando_ mutes the current-row signal while the model is reloaded. Each action builds an
 * AberturaRomaneio, FechamentoRomaneio or LiberacaoCarga with dialog operations and a
 * ReabreRomaneios callback that re-reads the list afterwards.
 */
#include "ui/desk/tf_expedicao_novo.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <algorithm>

#include "app/interaction.h"
#include "desk/abertura/abertura_romaneio.h"
#include "ui/desk/dialogos_fechamento.h"
#include "ui/desk/modelo_romaneios.h"
#include "ui/dialogs/abertura_janela.h"
#include "ui/forms/busy_cursor.h"
#include "ui_tf_expedicao_novo.h"

// Delegates with a default-constructed AmbienteMesa, so the real workstation name, work folder and
// clock are used.
TF_ExpedicaoNovo::TF_ExpedicaoNovo(db::Session& session, app::Interaction& interaction,
                                   QWidget* parent)
    : TF_ExpedicaoNovo(session, interaction, desk::AmbienteMesa{}, parent) {}

// Builds the MesaExpedicao on the session's main connection and hands it to the private
// constructor, which takes ownership.
TF_ExpedicaoNovo::TF_ExpedicaoNovo(db::Session& session, app::Interaction& interaction,
                                   desk::AmbienteMesa ambiente, QWidget* parent)
    : TF_ExpedicaoNovo(
          session, interaction,
          std::make_unique<desk::MesaExpedicao>(session.main(), interaction, std::move(ambiente)),
          parent) {}

// Members initialise in declaration order. The public reference fields come before mesa_, so they
// bind to the parameter's object before it is moved into mesa_. The move keeps the same heap
// object, so the references stay valid for the window's lifetime.
TF_ExpedicaoNovo::TF_ExpedicaoNovo(db::Session& session, app::Interaction& interaction,
                                   std::unique_ptr<desk::MesaExpedicao> mesa, QWidget* parent)
    : TF_Single_Form(parent),
      arquivo_balanca(mesa->arquivo_balanca),
      porta_impressora(mesa->porta_impressora),
      clausula_in(mesa->clausula_in),
      BalancaParametrizada(mesa->BalancaParametrizada),
      utilizaValidacaoCapacidadeCarga(mesa->utilizaValidacaoCapacidadeCarga),
      versao_controle_estoque(mesa->versao_controle_estoque),
      session_(session),
      interaction_(interaction),
      mesa_(std::move(mesa)),
      ui_(new Ui::TF_ExpedicaoNovoCliente) {
    setObjectName(QStringLiteral("F_ExpedicaoNovo"));
    setWindowTitle(QStringLiteral("Expedição"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // The designer widgets live in the client area, and every control accessor below reads them
    // through ui_.
    ui_->setupUi(clientArea());
    resize(960, 600);

    // montaGrade must run before ligaEventos. ligaEventos connects to the selection model of the
    // model set in montaGrade, and a later setModel would replace that selection model and drop
    // the connection.
    montaBarra();
    montaGrade();
    ligaEventos();
}

TF_ExpedicaoNovo::~TF_ExpedicaoNovo() = default;

void TF_ExpedicaoNovo::montaBarra() {
    // The desk's texts are Portuguese, the pop-up entry of "&Sair" included.
    B_Sair()->setText(QStringLiteral("&Sair"));
    B_Sair()->setToolTip(QStringLiteral("Fechar a janela"));

    // The separator is kept so that "&Sair" can be inserted in front of it, ahead of all the
    // desk's actions.
    QAction* separadorSair = addToolbarSeparator();
    b_contar_ =
        createAction(QStringLiteral("b_contar"), QStringLiteral("&Detalhes"),
                     QStringLiteral("Detalhes da Expedição"), {}, QStringLiteral("Detalhes"));
    b_imprimir_ =
        createAction(QStringLiteral("b_imprimir"), QStringLiteral("&Imprimir"),
                     QStringLiteral("Imprime Relatório Expedição"), {}, QStringLiteral("Imprimir"));
    b_encerrar_ = createAction(
        QStringLiteral("B_EncerrarRomaneio"), QString::fromUtf8(desk::kCaptionEncerrar),
        QString::fromUtf8(desk::kHintEncerrar), {}, QStringLiteral("Encerrar Romaneio"));
    b_fechamento_ =
        createAction(QStringLiteral("b_fechamento"), QStringLiteral("&Fechamento"),
                     QStringLiteral("Fechamento da Carga"), {}, QStringLiteral("Fechamento"));
    b_estornar_ = createAction(
        QStringLiteral("B_EstornarFechamento"), QStringLiteral("&Estornar Fechamento"),
        QStringLiteral("Estornar Fechamento da Carga"), {}, QStringLiteral("Estornar Fechamento"));
    b_liberar_ = createAction(QStringLiteral("B_LiberarCarga"), QStringLiteral("&Liberar Carga"),
                              QStringLiteral("Liberação de Carga Máxima Romaneio"), {},
                              QStringLiteral("Liberar Carga"));
    // Tool bar order: the four manifest actions, a separator, Estornar, then a separator that is
    // kept with Liberar so FormShow can hide both together.
    for (QAction* a : {b_contar_, b_imprimir_, b_encerrar_, b_fechamento_}) addToolbarAction(a);
    addToolbarSeparator();
    addToolbarAction(b_estornar_);
    separadorLiberar_ = addToolbarSeparator();
    addToolbarAction(b_liberar_);

    // "&Sair" leads the tool bar and the pop-up menu, followed by the desk's actions.
    QAction* sair = B_Sair();
    // Removing and then inserting before separadorSair moves the existing action to the front
    // instead of adding a second copy.
    toolBar()->removeAction(sair);
    toolBar()->insertAction(separadorSair, sair);
    setToolbarButtonSize(QSize(70, 26));
    popupMenu()->removeAction(sair);
    popupMenu()->insertAction(separadorSair, sair);

    // Each handler goes through executaAcao, so acoesEmCurso_ counts the action (and any nested
    // action started from its dialogs) for eventFilter.
    bindHandler(b_contar_, [this] { executaAcao([this] { b_contarClick(); }); });
    bindHandler(b_imprimir_, [this] { executaAcao([this] { b_imprimirClick(); }); });
    bindHandler(b_encerrar_, [this] { executaAcao([this] { B_EncerrarRomaneioClick(); }); });
    bindHandler(b_fechamento_, [this] { executaAcao([this] { b_fechamentoClick(); }); });
    bindHandler(b_estornar_, [this] { executaAcao([this] { B_EstornarFechamentoClick(); }); });
    bindHandler(b_liberar_, [this] { executaAcao([this] { B_LiberarCargaClick(); }); });
}

void TF_ExpedicaoNovo::montaGrade() {
    modelo_ = new desk::ModeloRomaneios(this);
    QTableView* grade = DBGrid1();
    grade->setModel(modelo_);
    grade->setItemDelegate(new desk::DelegateRomaneios(grade));
    grade->horizontalHeader()->setSectionsClickable(true);
    grade->horizontalHeader()->setHighlightSections(false);
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    // One width per model column, in column order; the loop indexes this array by the model's
    // column count.
    const int larguras[] = {80, 70, 90, 160, 120, 260, 60, 70};
    for (int i = 0; i < modelo_->columnCount(); ++i) grade->setColumnWidth(i, larguras[i]);

    // The ids 0, 1 and 2 are the indices read and written by rdgEspecieEmbarqueItemIndex and
    // setRdgEspecieEmbarqueItemIndex.
    especie_ = new QButtonGroup(this);
    especie_->addButton(ui_->rdgEspecieEmbarque_Misto, 0);
    especie_->addButton(ui_->rdgEspecieEmbarque_Caixas, 1);
    especie_->addButton(ui_->rdgEspecieEmbarque_Tendal, 2);
}

void TF_ExpedicaoNovo::ligaEventos() {
    // Choosing a company or ticking any of the three status boxes re-reads the list under
    // runHandler, so a silent abort from a filter error ends only this handler.
    auto atualiza = [this] { runHandler([this] { AtualizaRomaneio(); }); };
    connect(combo_empresas(), &QComboBox::activated, this, atualiza);
    connect(cbPendente(), &QCheckBox::clicked, this, atualiza);
    connect(cbProcesso(), &QCheckBox::clicked, this, atualiza);
    connect(cbConcluido(), &QCheckBox::clicked, this, atualiza);
    // The end date refreshes only when the focus leaves it, and that is decided in eventFilter.
    AdrockDateTimeEdit2()->installEventFilter(this);

    QTableView* grade = DBGrid1();
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { runHandler([this, coluna] { DBGrid1TitleClick(coluna); }); });
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex&) {
                // mostraRomaneios runs Q_RomaneioAfterScroll once by itself after loading the
                // model. mostrando_ stops the row changes that the reload causes from running it
                // again.
                if (!mostrando_) runHandler([this] { Q_RomaneioAfterScroll(); });
            });
    connect(grade, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        // Triggering the action rather than calling b_contarClick sends the double-click through
        // bindHandler and executaAcao, like a tool bar click; a disabled "Detalhes" ignores it.
        if (b_contar_->isEnabled()) b_contar_->trigger();
    });
}

// The Fim guard decrements in its destructor, so the count drops back even when acao leaves by an
// exception.
void TF_ExpedicaoNovo::executaAcao(const std::function<void()>& acao) {
    ++acoesEmCurso_;
    struct Fim {
        int& emCurso;
        ~Fim() { --emCurso; }
    } fim{acoesEmCurso_};
    acao();
}

bool TF_ExpedicaoNovo::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the end date for another control of the desk refreshes the list. The
    // focus going to another window (a dialog of an action, the date's calendar pop-up)
    // is not leaving it, and nothing refreshes the list while an action runs: the
    // action works on the manifest that was current when it started.
    if (watched == AdrockDateTimeEdit2() && event->type() == QEvent::FocusOut && isVisible() &&
        acoesEmCurso_ == 0) {
        // The reason tells a real move to another control apart from a pop-up or another window
        // taking the focus. Only the first case refreshes.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
            runHandler([this] { AtualizaRomaneio(); });
    }
    // The event is never consumed here; the base filter always sees it.
    return TF_Single_Form::eventFilter(watched, event);
}

QComboBox* TF_ExpedicaoNovo::combo_empresas() const { return ui_->combo_empresas; }
QDateEdit* TF_ExpedicaoNovo::AdrockDateTimeEdit1() const { return ui_->AdrockDateTimeEdit1; }
QDateEdit* TF_ExpedicaoNovo::AdrockDateTimeEdit2() const { return ui_->AdrockDateTimeEdit2; }
QCheckBox* TF_ExpedicaoNovo::cbPendente() const { return ui_->cbPendente; }
QCheckBox* TF_ExpedicaoNovo::cbProcesso() const { return ui_->cbProcesso; }
QCheckBox* TF_ExpedicaoNovo::cbConcluido() const { return ui_->cbConcluido; }
QGroupBox* TF_ExpedicaoNovo::rdgEspecieEmbarque() const { return ui_->rdgEspecieEmbarque; }
QTableView* TF_ExpedicaoNovo::DBGrid1() const { return ui_->DBGrid1; }

// Returns -1 when no button of the group is checked.
int TF_ExpedicaoNovo::rdgEspecieEmbarqueItemIndex() const { return especie_->checkedId(); }

void TF_ExpedicaoNovo::setRdgEspecieEmbarqueItemIndex(int index) {
    // An index without a button (outside 0..2) changes nothing.
    if (QAbstractButton* b = especie_->button(index)) b->setChecked(true);
}

// The text comes from aplicaEstado, which copies estado.captionEncerrar into the action's icon
// text.
QString TF_ExpedicaoNovo::captionEncerrarRomaneio() const { return b_encerrar_->iconText(); }

int TF_ExpedicaoNovo::linhaAtual() const { return mesa_->linhaAtual(); }

db::Value TF_ExpedicaoNovo::campoRomaneio(std::string_view coluna) const {
    return mesa_->campoAtual(coluna);
}

db::Value TF_ExpedicaoNovo::sequencialRomaneioAtual() const {
    return mesa_->sequencialRomaneioAtual();
}

QList<int> TF_ExpedicaoNovo::linhasSelecionadas() const {
    QList<int> linhas;
    // selectedRows gives no guaranteed order, so the rows are sorted to match list order.
    for (const QModelIndex& i : DBGrid1()->selectionModel()->selectedRows()) linhas << i.row();
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

db::Value TF_ExpedicaoNovo::codigoEmpresa() const {
    const QVariant chave = combo_empresas()->currentData();
    // Company keys were stored as doubles by FormShow. With no current item (index -1),
    // currentData is invalid and the key is null.
    return chave.isValid() ? db::Value(chave.toDouble()) : db::Value();
}

desk::FiltroRomaneios TF_ExpedicaoNovo::filtro() const {
    desk::FiltroRomaneios f;
    f.codigoEmpresa = codigoEmpresa();
    f.dataInicial = AdrockDateTimeEdit1()->date();
    f.dataFinal = AdrockDateTimeEdit2()->date();
    f.pendente = cbPendente()->isChecked();
    f.processo = cbProcesso()->isChecked();
    f.concluido = cbConcluido()->isChecked();
    return f;
}

// The base FormShow runs first, and the setup then runs under runHandler so a silent abort inside
// it ends only the setup.
void TF_ExpedicaoNovo::FormShow() {
    TF_Single_Form::FormShow();
    runHandler([this] {
        forms::BusyCursor ocupado;
        const desk::MesaExpedicao::Inicio inicio = mesa_->inicia();

        rdgEspecieEmbarque()->setVisible(inicio.especieEmbarqueVisivel);
        // While the group is hidden, the species is forced to item 0 (Misto).
        if (!inicio.especieEmbarqueVisivel) setRdgEspecieEmbarqueItemIndex(0);

        QComboBox* empresas = combo_empresas();
        empresas->clear();
        // The company box is filled from Q_Empresa's rows, with the name as text and the code as a
        // double as item data.
        const db::Result& linhas = mesa_->Q_Empresa.result();
        const int codigo = linhas.columnIndex("CODIGO_EMPRESA");
        const int nome = linhas.columnIndex("RAZAO_SOCIAL");
        for (int i = 0; i < linhas.rowCount(); ++i)
            empresas->addItem(linhas.value(i, nome).toString(), linhas.value(i, codigo).toDouble());
        // A null starting company, or one missing from the box (findData gives -1), leaves no
        // company selected.
        empresas->setCurrentIndex(
            inicio.empresa.isNull() ? -1 : empresas->findData(inicio.empresa.toDouble()));

        AdrockDateTimeEdit1()->setDate(inicio.dataInicial);
        AdrockDateTimeEdit2()->setDate(inicio.dataFinal);

        // The list is read only after the company and both dates are in place, because filtro()
        // reads them from these controls.
        AtualizaRomaneio();

        b_fechamento_->setVisible(mesa_->fechamentoVisivel());
        // The parameter queries are reopened for the company now shown in the box.
        mesa_->reabreParametros(codigoEmpresa());
        b_liberar_->setVisible(inicio.liberarCargaVisivel);
        separadorLiberar_->setVisible(inicio.liberarCargaVisivel);
    });
    // The operator starts on the list, its current manifest highlighted; the arrows
    // move through the manifests, not through the companies.
    DBGrid1()->setFocus(Qt::OtherFocusReason);
}

// A failed filter may empty the list, puts the focus on the start date when it lies after the end
// date, and then aborts silently. The last line runs only when the filter passes, making the first
// row current, or none for an empty list.
void TF_ExpedicaoNovo::AtualizaRomaneio() {
    forms::BusyCursor ocupado;
    const desk::FalhaFiltro falha = mesa_->atualizaRomaneio(filtro());
    if (falha != desk::FalhaFiltro::Nenhuma) {
        if (desk::falhaFechaLista(falha)) mostraRomaneios(-1);
        if (falha == desk::FalhaFiltro::InicioAposFim) AdrockDateTimeEdit1()->setFocus();
        app::abortSilently();
    }
    mostraRomaneios(mesa_->quantidadeRomaneios() > 0 ? 0 : -1);
}

void TF_ExpedicaoNovo::ReabreRomaneios() {
    forms::BusyCursor ocupado;
    // mesa_->reabreRomaneios supplies the row to make current after the re-read.
    mostraRomaneios(mesa_->reabreRomaneios());
}

void TF_ExpedicaoNovo::PossuiBalancaParametrizada() { mesa_->PossuiBalancaParametrizada(); }

// The dialog operations are completed with this window's callbacks. criaEstacao is copied from the
// public field, so an unset field reaches the opening chain unset. dadosDaMesa hands over the
// current manifest together with the company in the box.
void TF_ExpedicaoNovo::b_contarClick() {
    desk::OperacoesAbertura operacoes =
        dialogs::operacoesAbertura(this, session_.main(), interaction_);
    operacoes.possuiBalancaParametrizada = [this] { PossuiBalancaParametrizada(); };
    operacoes.criaEstacao = criaEstacao;
    operacoes.reabreRomaneios = [this] { ReabreRomaneios(); };
    desk::AberturaRomaneio(session_.main(), interaction_, std::move(operacoes))
        .b_contarClick(desk::dadosDaMesa(*mesa_, codigoEmpresa()));
}

void TF_ExpedicaoNovo::DBGrid1TitleClick(int coluna) {
    forms::BusyCursor ocupado;
    // A grid column that maps to no result column (negative) cannot be sorted and is ignored.
    const int colunaResultado = modelo_->resultColumn(coluna);
    if (colunaResultado < 0) return;
    // The model is emptied under mostrando_, so the row change this causes does not run the
    // after-scroll handling. The list is then sorted and shown again from its first row.
    mostrando_ = true;
    modelo_->setResult(db::Result());
    mostrando_ = false;
    mesa_->ordenaPorColuna(colunaResultado);
    mostraRomaneios(mesa_->quantidadeRomaneios() > 0 ? 0 : -1);
}

void TF_ExpedicaoNovo::b_imprimirClick() {
    // When preparaImpressao refuses the selection, the report is not opened and the handler stops
    // silently with the focus on the grid.
    if (!mesa_->preparaImpressao(linhasSelecionadas())) {
        DBGrid1()->setFocus();
        app::abortSilently();
    }
    abreRelatorio();
}

void TF_ExpedicaoNovo::mostraRomaneios(int linha) {
    mostrando_ = true;
    // A closed list shows as an empty result rather than keeping its old rows.
    modelo_->setResult(mesa_->listaAberta() ? mesa_->romaneios() : db::Result());
    if (linha >= 0 && linha < modelo_->rowCount()) {
        // The current row moves without selecting it: selecting is the operator's.
        DBGrid1()->selectionModel()->setCurrentIndex(modelo_->index(linha, 0),
                                                     QItemSelectionModel::NoUpdate);
        DBGrid1()->scrollTo(modelo_->index(linha, 0));
    }
    mostrando_ = false;
    Q_RomaneioAfterScroll();
}

void TF_ExpedicaoNovo::Q_RomaneioAfterScroll() {
    const QModelIndex atual = DBGrid1()->selectionModel()->currentIndex();
    // Without a valid current index, row -1 is passed, meaning no manifest.
    aplicaEstado(mesa_->moveParaLinha(atual.isValid() ? atual.row() : -1));
}

void TF_ExpedicaoNovo::aplicaEstado(const desk::EstadoBotoes& estado) {
    b_contar_->setEnabled(estado.detalhes);
    b_fechamento_->setEnabled(estado.fechamento);
    b_encerrar_->setEnabled(estado.encerrar);
    b_encerrar_->setIconText(estado.captionEncerrar);
    b_encerrar_->setToolTip(estado.hintEncerrar);
    // An empty liberarCarga keeps the Liberar action's enabled state unchanged.
    if (estado.liberarCarga) b_liberar_->setEnabled(*estado.liberarCarga);
}

desk::OperacoesFechamento TF_ExpedicaoNovo::operacoesFechamento() {
    // The closing dialogs ask for the vehicle plate only when parameter SOLICITA_PLACA_EXPEDICAO
    // is exactly 1.
    const bool solicitaPlaca =
        mesa_->Q_Parametros.result().first("SOLICITA_PLACA_EXPEDICAO").toInt() == 1;
    desk::OperacoesFechamento operacoes =
        dialogs::operacoesFechamento(this, session_, interaction_, solicitaPlaca);
    return operacoes;
}

desk::OperacoesLiberacaoCarga TF_ExpedicaoNovo::operacoesLiberacaoCarga() {
    return dialogs::operacoesLiberacaoCarga(this, session_.main(), interaction_);
}

void TF_ExpedicaoNovo::b_fechamentoClick() {
    const db::Value romaneio = sequencialRomaneioAtual();
    // Nothing happens without a current manifest or with "Fechamento" disabled, even when called
    // directly.
    if (romaneio.isNull() || !b_fechamento_->isEnabled()) return;
    desk::OperacoesFechamento operacoes = operacoesFechamento();
    operacoes.reabreRomaneios = [this] { ReabreRomaneios(); };
    desk::FechamentoRomaneio(session_, interaction_, std::move(operacoes))
        .b_fechamentoClick(romaneio);
}

void TF_ExpedicaoNovo::B_EstornarFechamentoClick() {
    // No check on the current manifest here; FechamentoRomaneio's B_EstornarFechamentoClick works
    // with what the dialogs provide.
    desk::OperacoesFechamento operacoes = operacoesFechamento();
    operacoes.reabreRomaneios = [this] { ReabreRomaneios(); };
    desk::FechamentoRomaneio(session_, interaction_, std::move(operacoes))
        .B_EstornarFechamentoClick();
}

void TF_ExpedicaoNovo::B_EncerrarRomaneioClick() {
    if (!b_encerrar_->isEnabled()) return;
    QList<db::Value> selecionados;
    // Each selected row gives its SEQUENCIAL_ROMANEIO, in list order.
    for (int linha : linhasSelecionadas())
        selecionados << mesa_->campo(linha, "SEQUENCIAL_ROMANEIO");
    // Only reabreRomaneios is set on these operations; operacoesFechamento is not used for ending.
    desk::OperacoesFechamento operacoes;
    operacoes.reabreRomaneios = [this] { ReabreRomaneios(); };
    const desk::ResultadoEncerramento resultado =
        desk::FechamentoRomaneio(session_, interaction_, std::move(operacoes))
            .B_EncerrarRomaneioClick(captionEncerrarRomaneio(), selecionados,
                                     sequencialRomaneioAtual());
    // An empty selection puts the focus back on the grid and stops the handler silently.
    if (resultado == desk::ResultadoEncerramento::SemSelecao) {
        DBGrid1()->setFocus();
        app::abortSilently();
    }
}

void TF_ExpedicaoNovo::B_LiberarCargaClick() {
    const db::Value romaneio = sequencialRomaneioAtual();
    if (romaneio.isNull()) return;
    desk::LiberacaoCarga(session_.main(), interaction_, operacoesLiberacaoCarga())
        .liberacaoCargaMaxima(romaneio);
    // The list is re-read after the release whatever it did, keeping the current manifest when it
    // is still listed.
    ReabreRomaneios();
}
