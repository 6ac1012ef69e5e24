/*
 * A modal justification for releasing a manifest's maximum load. It shows the release record's
 * fields as read-only labels named after their columns, the weights in the grids' number format,
 * and a free-text reason. "&Confirmar" accepts only a reason that desk::motivoLiberacaoValido
 * allows; otherwise it warns, puts the focus back on the reason and stays open. "&Sair" rejects.
 * The caller reads motivo() after an accepted close.
 */
#include "ui/desk/tf_expedicao_novo_justificativa_liberacao_carga.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/interaction.h"
#include "desk/fechamento/mensagens_fechamento.h"
#include "ui/forms/query_table_model.h"

namespace {

// Each label takes its column's name as object name, so it can be found by column like the
// editable "MOTIVO_LIBERACAO".
QLabel* rotulo(const QString& nome, const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

QString peso(const db::Value& v) {
    // Weights use the grids' display formatting with the ",0.0" format, so they read the same here
    // as in the lists.
    return forms::QueryTableModel::displayText(v, QStringLiteral(",0.0"));
}

}  // namespace

TF_ExpedicaoNovoJustificativaLiberacaoCarga::TF_ExpedicaoNovoJustificativaLiberacaoCarga(
    const desk::DadosLiberacaoCarga& d, app::Interaction& interaction, QWidget* parent)
    : forms::ToolbarForm(parent), interaction_(interaction) {
    setObjectName(QStringLiteral("F_ExpedicaoNovoJustificativaLiberacaoCarga"));
    setWindowTitle(QStringLiteral("Justificativa Liberação Carga Máxima"));
    confirmar_ = createAction(QStringLiteral("B_Confirmar"), QStringLiteral("&Confirmar"),
                              QStringLiteral("Confirmar Liberação de Carga Máxia Expedição"));
    sair_ = createAction(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                         QStringLiteral("Fechar a janela"));
    addToolbarAction(confirmar_);
    addToolbarAction(sair_);
    bindHandler(confirmar_, [this] { B_ConfirmarClick(); });
    bindHandler(sair_, [this] { requestClose(CloseRequest::Reject); });

    QWidget* area = clientArea();
    auto* form = new QFormLayout(area);
    form->addRow(QStringLiteral("Código"), rotulo(QStringLiteral("ID_LOG_PERMISSAO_CARGA_EXP"),
                                                  d.ID_LOG_PERMISSAO_CARGA_EXP.toString(), area));
    form->addRow(QStringLiteral("Romaneio"),
                 rotulo(QStringLiteral("DESCRICAO_ROMANEIO"), d.DESCRICAO_ROMANEIO, area));
    form->addRow(QStringLiteral("Usuário"), rotulo(QStringLiteral("USUARIO"), d.USUARIO, area));
    // The release moment is shown to the second in day/month/year order.
    form->addRow(
        QStringLiteral("Data"),
        rotulo(QStringLiteral("DATA_LIBERACAO"),
               d.DATA_LIBERACAO.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
               area));
    form->addRow(QStringLiteral("Placa do Veículo"),
                 rotulo(QStringLiteral("NUMERO_PLACA"), d.NUMERO_PLACA.toString(), area));
    form->addRow(QStringLiteral("Tara Veículo"),
                 rotulo(QStringLiteral("TARA_KG"), peso(d.TARA_KG), area));
    form->addRow(QStringLiteral("Capacidade"),
                 rotulo(QStringLiteral("CAPACIDADE_CARGA"), peso(d.CAPACIDADE_CARGA), area));
    form->addRow(QStringLiteral("Carregado"),
                 rotulo(QStringLiteral("CARREGADO_CARGA"), peso(d.CARREGADO_CARGA), area));
    form->addRow(QStringLiteral("Restante"),
                 rotulo(QStringLiteral("RESTANTE_CARGA"), peso(d.RESTANTE_CARGA), area));
    motivo_ = new QPlainTextEdit(area);
    motivo_->setObjectName(QStringLiteral("MOTIVO_LIBERACAO"));
    form->addRow(QStringLiteral("Motivo"), motivo_);
    resize(520, 420);
    // The reason is the only input, so it gets the focus when the dialog opens.
    motivo_->setFocus();
}

QString TF_ExpedicaoNovoJustificativaLiberacaoCarga::motivo() const {
    return motivo_->toPlainText();
}

void TF_ExpedicaoNovoJustificativaLiberacaoCarga::B_ConfirmarClick() {
    // A refused reason shows kMotivoCurto and returns without closing, leaving the typed text in
    // place to be extended.
    if (!desk::motivoLiberacaoValido(motivo())) {
        interaction_.warn(QString::fromUtf8(desk::mensagens_fechamento::kMotivoCurto));
        motivo_->setFocus();
        return;
    }
    requestClose(CloseRequest::Accept);
}
