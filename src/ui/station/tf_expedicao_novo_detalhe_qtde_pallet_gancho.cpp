/*
 * Lets the operator change a manifest's hook and pallet counts in a detail form. The static abre
 * opens the count query for the manifest together with its update statement, then reads the
 * operator's permissions. It warns and returns when neither count may be given, and returns
 * silently when the manifest has no count row. Otherwise it builds the form, hides the row the
 * operator may not change and passes the query to AlteraRegistro, which edits and saves it. The
 * constructor binds each edit to its column and limits both to whole numbers from 0 to 999999.
 */
#include "ui/station/tf_expedicao_novo_detalhe_qtde_pallet_gancho.h"

#include <QAction>
#include <QIntValidator>

#include "app/interaction.h"
#include "ui/forms/editable_query.h"
#include "ui_tf_expedicao_novo_detalhe_qtde_pallet_gancho.h"

TF_ExpedicaoNovoDetalheQtdePalletGancho::TF_ExpedicaoNovoDetalheQtdePalletGancho(
    db::Connection& conn, app::Interaction& interaction, QWidget* parent)
    : TF_DetailGrid5(conn, interaction, parent),
      ui_(new Ui::TF_ExpedicaoNovoDetalheQtdePalletGanchoCliente) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_ExpedicaoNovoDetalheQtdePalletGancho"));
    setWindowTitle(QStringLiteral("Detalhes da Expedição - Qtde Pallet's / Ganchos"));
    setFitToContents(true);
    B_Novo()->setVisible(false);
    // Each validator has its edit as Qt parent, so it is deleted together with the edit.
    for (QLineEdit* e : {ui_->edtQtdeGanchos, ui_->edtQtdePallet})
        e->setValidator(new QIntValidator(0, 999999, e));
    bindEdit(ui_->edtQtdeGanchos, QStringLiteral("QUANTIDADE_GANCHO"));
    bindEdit(ui_->edtQtdePallet, QStringLiteral("QUANTIDADE_PALLET"));
    FirstTabField = ui_->edtQtdeGanchos;
}

TF_ExpedicaoNovoDetalheQtdePalletGancho::~TF_ExpedicaoNovoDetalheQtdePalletGancho() = default;

QFrame* TF_ExpedicaoNovoDetalheQtdePalletGancho::pnlQtdeGanchos() const {
    return ui_->pnlQtdeGanchos;
}
QFrame* TF_ExpedicaoNovoDetalheQtdePalletGancho::pnlQtdePallet() const {
    return ui_->pnlQtdePallet;
}
QLineEdit* TF_ExpedicaoNovoDetalheQtdePalletGancho::edtQtdeGanchos() const {
    return ui_->edtQtdeGanchos;
}
QLineEdit* TF_ExpedicaoNovoDetalheQtdePalletGancho::edtQtdePallet() const {
    return ui_->edtQtdePallet;
}

void TF_ExpedicaoNovoDetalheQtdePalletGancho::abre(db::Connection& conn,
                                                   app::Interaction& interaction,
                                                   const db::Value& sequencialRomaneio,
                                                   QWidget* parent) {
    forms::EditableQuery contagens(conn, db::Query({estacao::sqlQtdePalletGancho()}),
                                   {{}, estacao::sqlUpdQtdePalletGancho(), {}});
    contagens.query().bind("SEQUENCIAL_ROMANEIO", sequencialRomaneio);
    // The counts are read before the permission check, so they are queried even when the operator
    // ends up only warned.
    contagens.open();
    const estacao::PermissaoPalletGancho permissao = estacao::LePermissaoPalletGancho(conn);
    if (permissao.nenhuma()) {
        interaction.warn(QString::fromUtf8(estacao::kSemPermissaoPalletGancho),
                         QStringLiteral(".:: Advertência ::."));
        return;
    }
    // A manifest without a count row opens no form and shows no message.
    if (contagens.isEmpty()) return;
    TF_ExpedicaoNovoDetalheQtdePalletGancho form(conn, interaction, parent);
    form.pnlQtdeGanchos()->setVisible(permissao.ganchos);
    form.pnlQtdePallet()->setVisible(permissao.pallets);
    // With the hooks row hidden its edit could not take the first focus, so the form starts on the
    // pallet edit instead.
    if (!permissao.ganchos) form.FirstTabField = form.edtQtdePallet();
    form.AlteraRegistro(contagens);
}
