/*
 * Binds an editable query over QUIRA_PCP.MOTIVO_PARALISACAO to the list's grid and hands each new,
 * change or delete request to a detail form that works on that same query. Two connections keep
 * the grid's current row and the query's current record in step, in both directions. When the
 * detail form is shown while the query is editing and the code is empty or zero, it draws the code
 * from a sequence and shows it in a label. After a new or changed record the list query is opened
 * again; after a delete it is not.
 */
#include "ui/station/tf_motivo_paralisacao.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include "app/error_guard.h"
#include "database/routines/config_lookup.h"
#include "ui/forms/editable_query.h"
#include "ui/station/colunas_grade.h"
#include "ui_tf_motivo_paralisacao.h"
#include "ui_tf_motivo_paralisacao_detalhe.h"

namespace {

// Insert, update and delete statements for the editable query. Update and delete find the row by
// :OLD_ID_MOTIVO_PARALISACAO, the code as it was read, so an update may also change the code
// itself.
const forms::UpdateStatements kUpdMotivoParalisacao{
    "INSERT /*PRG #5127*/ INTO QUIRA_PCP.MOTIVO_PARALISACAO"
    " (ID_MOTIVO_PARALISACAO, DESCRICAO_MOTIVO, OBSERVACAO)"
    " VALUES (:ID_MOTIVO_PARALISACAO, :DESCRICAO_MOTIVO, :OBSERVACAO)",
    "UPDATE /*PRG #5127*/ QUIRA_PCP.MOTIVO_PARALISACAO"
    " SET ID_MOTIVO_PARALISACAO = :ID_MOTIVO_PARALISACAO, DESCRICAO_MOTIVO = :DESCRICAO_MOTIVO,"
    " OBSERVACAO = :OBSERVACAO WHERE ID_MOTIVO_PARALISACAO = :OLD_ID_MOTIVO_PARALISACAO",
    "DELETE /*PRG #5127*/ FROM QUIRA_PCP.MOTIVO_PARALISACAO"
    " WHERE ID_MOTIVO_PARALISACAO = :OLD_ID_MOTIVO_PARALISACAO",
};

}  // namespace

TF_MotivoParalisacao::TF_MotivoParalisacao(db::Connection& conn, app::Interaction& interaction,
                                           QWidget* parent)
    : TF_EntryGrid2(conn, parent),
      interaction_(interaction),
      ui_(new Ui::TF_MotivoParalisacaoCliente) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_MotivoParalisacao"));
    setWindowTitle(QStringLiteral("Motivos para Paralisação do Embarque"));
    // The SELECT is given as separate lines, and the marker lines before the ORDER BY are kept as
    // they are. Each column entry names the field and its grid caption; only the code column has a
    // third value, "0".
    motivos_ = new forms::EditableQuery(
        conn,
        db::Query({QStringLiteral("SELECT /*PRG #5127*/ * FROM QUIRA_PCP.MOTIVO_PARALISACAO "),
                   QStringLiteral("/* Clausula WHERE */"),
                   QStringLiteral("/* Clausula ORDER BY */"),
                   QStringLiteral("ORDER BY ID_MOTIVO_PARALISACAO")}),
        kUpdMotivoParalisacao,
        {{QStringLiteral("ID_MOTIVO_PARALISACAO"), QStringLiteral("Código"), QStringLiteral("0")},
         {QStringLiteral("DESCRICAO_MOTIVO"), QStringLiteral("Descrição"), {}},
         {QStringLiteral("OBSERVACAO"), QStringLiteral("Observação"), {}}},
        this);
    // Fills the members inherited from TF_EntryGrid2 with this form's query, grid and interaction.
    MainTable = motivos_;
    Grid = ui_->DBGrid1;
    Operador = &interaction_;
    ui_->DBGrid1->setModel(motivos_);
    // Runs after setModel because the grid's columns only exist once it has a model.
    ajustaColunas(ui_->DBGrid1);
    // Grid to query: moving the grid's current row moves the query's current record.
    // connectGuarded sends any exception from setCurrent to the error reporter instead of letting
    // it reach the event loop.
    app::connectGuarded(ui_->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged,
                        this,
                        [this](const QModelIndex& atual) { motivos_->setCurrent(atual.row()); });
    // Query to grid: when the query's current record changes, for example after open, the grid
    // selects that row. A negative current, meaning no record, selects nothing.
    connect(motivos_, &forms::EditableQuery::currentChanged, this, [this] {
        if (motivos_->current() >= 0) ui_->DBGrid1->selectRow(motivos_->current());
    });
    // A double click on a row acts as the "Altera" button.
    connect(ui_->DBGrid1, &QTableView::doubleClicked, this,
            [this] { runHandler([this] { B_AlteraClick(); }); });
    // A click on a column title passes the grid and the column number to OnCliqueTitulo.
    connect(ui_->DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) {
                runHandler([this, coluna] { OnCliqueTitulo(ui_->DBGrid1, coluna); });
            });
}

TF_MotivoParalisacao::~TF_MotivoParalisacao() = default;

QTableView* TF_MotivoParalisacao::DBGrid1() const { return ui_->DBGrid1; }

void TF_MotivoParalisacao::B_NovoClick() { executa(Operacao::Novo); }
void TF_MotivoParalisacao::B_AlteraClick() { executa(Operacao::Altera); }
void TF_MotivoParalisacao::B_ExcluiClick() { executa(Operacao::Exclui); }

// Each call builds a new detail form on the stack, and it is destroyed when the method returns.
// "Altera" and "Exclui" do nothing on an empty list, while "Novo" always runs.
void TF_MotivoParalisacao::executa(Operacao operacao) {
    TF_MotivoParalisacaoDetalhe detalhe(conn_, interaction_, this);
    switch (operacao) {
        case Operacao::Novo:
            detalhe.NovoRegistro(*motivos_);
            break;
        case Operacao::Altera:
            if (!motivos_->isEmpty()) detalhe.AlteraRegistro(*motivos_);
            break;
        case Operacao::Exclui:
            if (!motivos_->isEmpty()) detalhe.ExcluiRegistro(*motivos_);
            // A delete returns here and skips the reopen below.
            return;
    }
    // Closing the detail form: the list shows the rows as the database holds them now.
    motivos_->open();
}

TF_MotivoParalisacaoDetalhe::TF_MotivoParalisacaoDetalhe(db::Connection& conn,
                                                         app::Interaction& interaction,
                                                         QWidget* parent)
    : TF_DetailGrid2(conn, interaction, parent), ui_(new Ui::TF_MotivoParalisacaoDetalheCliente) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_MotivoParalisacaoDetalhe"));
    setWindowTitle(QStringLiteral("Motivo Paralisação Detalhe"));
    setFitToContents(true);
    bindEdit(ui_->DBEdit1, QStringLiteral("DESCRICAO_MOTIVO"), true);
    bindEdit(ui_->DBEdit2, QStringLiteral("OBSERVACAO"), true);
    FirstTabField = ui_->DBEdit1;
}

TF_MotivoParalisacaoDetalhe::~TF_MotivoParalisacaoDetalhe() = default;

QLabel* TF_MotivoParalisacaoDetalhe::DBText1() const { return ui_->DBText1; }
QLineEdit* TF_MotivoParalisacaoDetalhe::DBEdit1() const { return ui_->DBEdit1; }
QLineEdit* TF_MotivoParalisacaoDetalhe::DBEdit2() const { return ui_->DBEdit2; }

// The base FormShow runs first. Without a MainTable nothing else happens. For a record being
// edited whose code is null, empty or 0, the next value of QUIRA_PCP.SQ_MOTIVO_PARALISACAO becomes
// its code: if the sequence returns 12, the label shows "12". A record that already has code 7
// keeps 7.
void TF_MotivoParalisacaoDetalhe::FormShow() {
    TF_DetailGrid2::FormShow();
    runHandler([this] {
        if (!MainTable) return;
        const db::Value id = MainTable->value(QStringLiteral("ID_MOTIVO_PARALISACAO"));
        if (MainTable->isEditing() && (id.isNullOrEmpty() || id.toDouble() == 0))
            MainTable->setValue(QStringLiteral("ID_MOTIVO_PARALISACAO"),
                                rotinas::ProximoValorSequence(
                                    conn_, QStringLiteral("QUIRA_PCP.SQ_MOTIVO_PARALISACAO")));
        ui_->DBText1->setText(MainTable->value(QStringLiteral("ID_MOTIVO_PARALISACAO")).toString());
    });
}
