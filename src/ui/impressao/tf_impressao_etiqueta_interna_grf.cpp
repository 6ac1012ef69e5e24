/*
 * Lets the operator pick GRF packages to send to a label printer. FormShow reloads the packages
 * and the used layouts from the main connection into two read-only models; the package model has a
 * checkbox column, which the select, clear and invert buttons rewrite. Arquivos reads the saved
 * GRF port, collects the files of the checked packages and opens the send dialog; Porta edits the
 * saved port. Closing calls LimpaClausulaIn for the layouts key.
 */
#include "ui/impressao/tf_impressao_etiqueta_interna_grf.h"

#include <QAction>
#include <QCloseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include "app/interaction.h"
#include "database/routines/in_list.h"
#include "database/session.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "devices/impressao/porta_grf.h"
#include "ui/impressao/impressora_texto_qt.h"
#include "ui/impressao/tf_impressao_etiqueta_interna_grf_enviar.h"
#include "ui/impressao/tf_porta_impressao.h"
#include "ui_tf_impressao_etiqueta_interna_grf.h"

namespace {

// Column indexes of modeloPacotes_; Selecionado holds the check box.
enum ColunaPacote { Selecionado, Codigo, Descricao };

// Formats whole numbers without decimals: 12.0 gives "12", and 12.6 rounds to "13".
QString numero(double n) { return QString::number(n, 'f', 0); }

QStandardItem* somenteLeitura(const QString& texto) {
    auto* item = new QStandardItem(texto);
    item->setEditable(false);
    return item;
}

}  // namespace

TF_ImpressaoEtiquetaInternaGRF::TF_ImpressaoEtiquetaInternaGRF(db::Session& session,
                                                               app::Interaction& interaction,
                                                               QString estacao,
                                                               devices::PortasLocais portas,
                                                               QWidget* parent)
    : TF_Single_Form5(parent),
      ui_(new Ui::TF_ImpressaoEtiquetaInternaGRFCliente),
      session_(session),
      interaction_(interaction),
      estacao_(std::move(estacao)),
      portas_(std::move(portas)),
      impressoraTexto_(std::make_unique<ui::ImpressoraTextoQt>()),
      impressora_(std::make_unique<impressao::ImpressoraEtiquetas>(
          impressao::saidasDaEstacao(portas_, impressoraTexto_.get()))) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF"));
    setWindowTitle(QStringLiteral("Selecionar Pacotes GRF"));
    confirmar_ = createAction(QStringLiteral("btnConfirmar"), QStringLiteral("&Arquivos"),
                              QStringLiteral("Envia .GRF para a Impressora"));
    porta_ = createAction(QStringLiteral("btnPorta"), QStringLiteral("&Porta"),
                          QStringLiteral("Porta Impressora"));
    addToolbarAction(confirmar_);
    addToolbarAction(porta_);
    bindHandler(confirmar_, [this] { btnConfirmarClick(); });
    bindHandler(porta_, [this] { btnPortaClick(); });

    // Three columns, matching ColunaPacote; the first header is blank because that column holds
    // the check box.
    modeloPacotes_ = new QStandardItemModel(0, 3, this);
    modeloPacotes_->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Código Pacote"), QStringLiteral("Descrição Pacote")});
    ui_->DBGrid1->setModel(modeloPacotes_);
    modeloLayouts_ = new QStandardItemModel(0, 2, this);
    modeloLayouts_->setHorizontalHeaderLabels(
        {QStringLiteral("Código Layout"), QStringLiteral("Descrição Layout")});
    ui_->DBGrid2->setModel(modeloLayouts_);

    connect(ui_->b_SelecionarTodos, &QPushButton::clicked, this,
            [this] { marcaTodos([](Qt::CheckState) { return Qt::Checked; }); });
    connect(ui_->b_DesmarcarTodos, &QPushButton::clicked, this,
            [this] { marcaTodos([](Qt::CheckState) { return Qt::Unchecked; }); });
    connect(ui_->b_InverterSelecao, &QPushButton::clicked, this, [this] {
        marcaTodos([](Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; });
    });
    resize(560, 420);
}

TF_ImpressaoEtiquetaInternaGRF::~TF_ImpressaoEtiquetaInternaGRF() = default;

QTabWidget* TF_ImpressaoEtiquetaInternaGRF::PageControl1() const { return ui_->PageControl1; }
QTableView* TF_ImpressaoEtiquetaInternaGRF::DBGrid1() const { return ui_->DBGrid1; }
QTableView* TF_ImpressaoEtiquetaInternaGRF::DBGrid2() const { return ui_->DBGrid2; }
QPushButton* TF_ImpressaoEtiquetaInternaGRF::b_SelecionarTodos() const {
    return ui_->b_SelecionarTodos;
}
QPushButton* TF_ImpressaoEtiquetaInternaGRF::b_DesmarcarTodos() const {
    return ui_->b_DesmarcarTodos;
}
QPushButton* TF_ImpressaoEtiquetaInternaGRF::b_InverterSelecao() const {
    return ui_->b_InverterSelecao;
}

QList<impressao::PacoteGRF> TF_ImpressaoEtiquetaInternaGRF::pacotes() const {
    // Row i of modeloPacotes_ is package i of pacotes_, because FormShow appends the rows in that
    // order; each row's check box sets that package's selecionado.
    QList<impressao::PacoteGRF> pacotes = pacotes_;
    for (int i = 0; i < pacotes.size(); ++i)
        pacotes[i].selecionado = modeloPacotes_->item(i, Selecionado)->checkState() == Qt::Checked;
    return pacotes;
}

void TF_ImpressaoEtiquetaInternaGRF::FormShow() {
    TF_Single_Form5::FormShow();
    // Runs inside runHandler, so a database failure goes to the error reporter. If the layout
    // query fails, the packages stay loaded and the layout grid is left empty, since it was
    // cleared before the query.
    runHandler([this] {
        db::Connection& conn = session_.main();
        pacotes_ = impressao::PacotesGRF(conn);
        modeloPacotes_->setRowCount(0);
        for (const impressao::PacoteGRF& p : pacotes_) {
            auto* marca = new QStandardItem;
            marca->setCheckable(true);
            marca->setEditable(false);
            // Each package starts with the selecionado flag read from the database.
            marca->setCheckState(p.selecionado ? Qt::Checked : Qt::Unchecked);
            modeloPacotes_->appendRow(
                {marca, somenteLeitura(numero(p.idPacote)), somenteLeitura(p.descricao)});
        }
        modeloLayouts_->setRowCount(0);
        for (const impressao::LayoutUtilizado& l : impressao::LayoutsUtilizados(conn))
            modeloLayouts_->appendRow(
                {somenteLeitura(numero(l.idLayout)), somenteLeitura(l.descricao)});
        // Arquivos is disabled when there are no packages to choose from.
        confirmar_->setEnabled(!pacotes_.isEmpty());
        ui_->PageControl1->setCurrentIndex(0);
    });
}

void TF_ImpressaoEtiquetaInternaGRF::marcaTodos(
    const std::function<Qt::CheckState(Qt::CheckState)>& marca) {
    for (int i = 0; i < modeloPacotes_->rowCount(); ++i) {
        QStandardItem* item = modeloPacotes_->item(i, Selecionado);
        // The function maps the old state to the new one, so a single loop serves all three
        // buttons. Invert turns Checked into Unchecked and any other state, PartiallyChecked
        // included, into Checked.
        item->setCheckState(marca(item->checkState()));
    }
}

void TF_ImpressaoEtiquetaInternaGRF::btnPortaClick() {
    // The port dialog reads and writes the saved GRF port through these two callbacks on portas_.
    // Nothing here is refreshed afterwards, because btnConfirmarClick reads the saved port again.
    TF_PortaImpressao porta(
        interaction_, [this] { return impressao::PortaGRFSalva(portas_); },
        [this](const QString& p) { impressao::GravaPortaGRF(portas_, p); }, this);
    porta.exec();
}

void TF_ImpressaoEtiquetaInternaGRF::btnConfirmarClick() {
    db::Connection& conn = session_.main();
    // Called before the checks below, so it runs even when the function returns early.
    rotinas::LimpaClausulaIn(conn, impressao::kChavePacotesGRF);
    const QString porta = impressao::PortaGRFSalva(portas_);
    // An empty saved port stops the send with an error message.
    if (porta.isEmpty()) {
        interaction_.error(QStringLiteral("A porta de impressão não foi selecionada!"));
        return;
    }
    QList<impressao::ArquivoGRF> arquivos = impressao::ArquivosDosPacotes(conn, pacotes());
    // No file for the checked packages is reported as a warning, and nothing is sent.
    if (arquivos.isEmpty()) {
        interaction_.warn(
            QStringLiteral("É Necessário selecionar ao menos um pacote com arquivo!"));
        return;
    }
    // The send dialog receives the files by move and the label printer by reference. It runs
    // modally, so impressora_ outlives it.
    TF_ImpressaoEtiquetaInternaGRF_Enviar enviar(session_, interaction_, *impressora_,
                                                 std::move(arquivos), porta, estacao_, this);
    enviar.exec();
}

void TF_ImpressaoEtiquetaInternaGRF::closeEvent(QCloseEvent* event) {
    // Runs through runHandler, so a failure here is reported and the base close still proceeds.
    runHandler([this] { rotinas::LimpaClausulaIn(session_.main(), impressao::kChaveLayoutsGRF); });
    TF_Single_Form5::closeEvent(event);
}
