/*
 * Records a stoppage of the current order together with a reason code. FormShow fills the four
 * labels (manifest, order, date, user) for vSequencialPedido. Leaving the code edit looks up the
 * reason's description into Label6. The search button or F3 fills the code from a lookup and
 * refreshes the description, and the register button or F4 opens the reasons register.
 * B_GravaClick passes the code to GravaParalisacao and closes only when no refusal comes back.
 * Every click, key and focus handler runs through runHandler.
 */
#include "ui/station/tf_expedicao_paralisacao.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "app/interaction.h"
#include "station/registro_paralisacao.h"
#include "ui/forms/num_edit.h"
#include "ui/search/pesquisa_sql.h"
#include "ui/station/tf_motivo_paralisacao.h"
#include "ui_tf_expedicao_paralisacao.h"

TF_ExpedicaoParalisacao::TF_ExpedicaoParalisacao(db::Connection& conn,
                                                 app::Interaction& interaction, QWidget* parent)
    : TF_DetailGrid2(conn, interaction, parent), ui_(new Ui::TF_ExpedicaoParalisacaoCliente) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_ExpedicaoParalisacao"));
    setWindowTitle(QStringLiteral("Paralisação"));
    setFitToContents(true);
    B_Novo()->setVisible(false);
    FirstTabField = ui_->NumEdit1;
    // The filter sends F3, F4 and focus-out on the code edit to eventFilter below.
    ui_->NumEdit1->installEventFilter(this);
    // Clicks go through runHandler just like the F3 and F4 paths in eventFilter, so both ways
    // behave the same on errors.
    connect(ui_->b_motivo, &QToolButton::clicked, this,
            [this] { runHandler([this] { b_motivoClick(); }); });
    connect(ui_->b_CadastroMotivo, &QToolButton::clicked, this,
            [this] { runHandler([this] { b_CadastroMotivoClick(); }); });
}

TF_ExpedicaoParalisacao::~TF_ExpedicaoParalisacao() = default;

TNumEdit* TF_ExpedicaoParalisacao::NumEdit1() const { return ui_->NumEdit1; }
QLabel* TF_ExpedicaoParalisacao::Label6() const { return ui_->Label6; }
QToolButton* TF_ExpedicaoParalisacao::b_motivo() const { return ui_->b_motivo; }
QToolButton* TF_ExpedicaoParalisacao::b_CadastroMotivo() const { return ui_->b_CadastroMotivo; }

// Any n other than 1, 2 or 3 gives DBText4, and that includes 0 and negative numbers.
QLabel* TF_ExpedicaoParalisacao::DBText(int n) const {
    switch (n) {
        case 1:
            return ui_->DBText1;
        case 2:
            return ui_->DBText2;
        case 3:
            return ui_->DBText3;
        default:
            return ui_->DBText4;
    }
}

void TF_ExpedicaoParalisacao::FormShow() {
    TF_DetailGrid2::FormShow();
    runHandler([this] {
        const auto dados = estacao::CarregaParalisacao(conn_, vSequencialPedido);
        // When nothing is found, the labels keep whatever text they already had.
        if (!dados) return;
        ui_->DBText1->setText(dados->romaneio.toString());
        ui_->DBText2->setText(dados->pedido.toString());
        ui_->DBText3->setText(dados->data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        ui_->DBText4->setText(dados->usuario);
    });
}

void TF_ExpedicaoParalisacao::NumEdit1Exit() {
    // The lookup runs on every focus-out, even when the code has not changed.
    ui_->Label6->setText(estacao::DescricaoMotivoParalisacao(conn_, ui_->NumEdit1->value()));
}

void TF_ExpedicaoParalisacao::b_motivoClick() {
    PesquisaSql pesquisa;
    pesquisa.sql = QStringLiteral(
        "SELECT /*PRG #5127*/ ID_MOTIVO_PARALISACAO \"Código\" , DESCRICAO_MOTIVO \"Descrição\" , "
        "OBSERVACAO  \"Observação\"  FROM QUIRA_PCP.MOTIVO_PARALISACAO ");
    pesquisa.colunaResultado = 1;
    pesquisa.operadorPadrao = 1;
    pesquisa.campoPadrao = 2;
    const db::Value escolhido = abrePesquisaSql(this, conn_, pesquisa);
    // A null or empty result leaves the code and its description as they were.
    if (escolhido.isNullOrEmpty()) return;
    // Setting the value does not pass through a focus-out, so the description is refreshed by
    // calling NumEdit1Exit directly.
    ui_->NumEdit1->setValue(escolhido.toDouble());
    NumEdit1Exit();
}

void TF_ExpedicaoParalisacao::b_CadastroMotivoClick() {
    // The register runs modally. The description in Label6 is not read again after it closes.
    TF_MotivoParalisacao motivos(conn_, interaction_);
    motivos.exec();
}

// Records the stoppage and closes. A reason that is not given or not registered is
// refused with its message and the form stays, so no stoppage without a reason is kept.
void TF_ExpedicaoParalisacao::B_GravaClick() {
    // A returned message means the stoppage was refused. An empty optional means it was recorded.
    if (const auto recusa =
            estacao::GravaParalisacao(conn_, vSequencialPedido, ui_->NumEdit1->value())) {
        interaction_.warn(*recusa, QStringLiteral(".:: Advertência ::."));
        // Focus goes back to the code so the operator can correct it, and the form stays open.
        ui_->NumEdit1->setFocus();
        return;
    }
    requestClose(CloseRequest::Accept);
}

bool TF_ExpedicaoParalisacao::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->NumEdit1) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_F3) {
                runHandler([this] { b_motivoClick(); });
                // Returning true consumes F3, so the edit itself never receives the key.
                return true;
            }
            if (key == Qt::Key_F4) {
                runHandler([this] { b_CadastroMotivoClick(); });
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Focus-out is not consumed: after the description is refreshed it still reaches the
            // base filter and the edit loses focus normally.
            runHandler([this] { NumEdit1Exit(); });
        }
    }
    return TF_DetailGrid2::eventFilter(watched, event);
}
