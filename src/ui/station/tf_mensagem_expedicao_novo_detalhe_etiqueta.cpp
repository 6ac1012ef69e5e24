/*
 * Shows two linked grids of FIFO labels. The first lists dates with label count and total weight;
 * the second lists the labels of the selected date with their weights. Both queries are bound to
 * the same filter. Changing the current date row binds that date into the label query and reopens
 * it, and when no row is selected the label model is closed. The constructor opens the dates right
 * away and selects the first one, which loads its labels.
 */
#include "ui/station/tf_mensagem_expedicao_novo_detalhe_etiqueta.h"

#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QTableView>

#include "app/error_guard.h"
#include "database/query.h"
#include "station/consultas_estacao.h"
#include "ui/forms/query_table_model.h"
#include "ui/station/colunas_grade.h"
#include "ui_tf_mensagem_expedicao_novo_detalhe_etiqueta.h"

TF_MensagemExpedicaoNovoDetalheEtiqueta::TF_MensagemExpedicaoNovoDetalheEtiqueta(
    db::Connection& conn, estacao::FiltroEtiquetasPeps filtro, QWidget* parent)
    : QDialog(parent),
      ui_(new Ui::TF_MensagemExpedicaoNovoDetalheEtiqueta),
      conn_(conn),
      filtro_(std::move(filtro)) {
    ui_->setupUi(this);
    // Only rejected is connected, so the button box can close the dialog only by rejecting.
    connect(ui_->Botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    db::Query etiquetas(estacao::sql::etiquetasPeps());
    estacao::vinculaFiltro(etiquetas, filtro_);
    datas_ = new forms::QueryTableModel(
        std::move(etiquetas),
        {{QStringLiteral("DATA"), QStringLiteral("Data"), QStringLiteral("dd/MM/yyyy")},
         {QStringLiteral("QTDE_ETIQUETA"), QStringLiteral("Qtde Etiqueta"),
          QStringLiteral("#,##0")},
         {QStringLiteral("PESO_TOTAL"), QStringLiteral("Peso Total"), QStringLiteral("#,##0.000")}},
        this);
    datas_->setConnection(&conn_);
    db::Query detalhe(estacao::sql::etiquetasPepsDetalhe());
    estacao::vinculaFiltro(detalhe, filtro_);
    caixas_ = new forms::QueryTableModel(
        std::move(detalhe),
        {{QStringLiteral("ETIQUETA"), QStringLiteral("Etiqueta"), QString()},
         {QStringLiteral("PESO"), QStringLiteral("Peso"), QStringLiteral("#,##0.000")}},
        this);
    caixas_->setConnection(&conn_);
    ui_->DBGridData->setModel(datas_);
    ui_->DBGridEtiqueta->setModel(caixas_);
    ajustaColunas(ui_->DBGridData);
    ajustaColunas(ui_->DBGridEtiqueta);
    // Guarded, so a database error raised while reloading labels reaches the error form. It is
    // connected before the dates open, so the selection made just below already fires it.
    app::connectGuarded(ui_->DBGridData->selectionModel(), &QItemSelectionModel::currentRowChanged,
                        this, [this](const QModelIndex& atual) { mostraData(atual.row()); });

    datas_->reopen();
    // Selecting row 0 emits currentRowChanged, which loads that date's labels. With no dates, the
    // label grid is closed.
    if (datas_->rowCount() > 0)
        ui_->DBGridData->setCurrentIndex(datas_->index(0, 0));
    else
        mostraData(-1);
}

TF_MensagemExpedicaoNovoDetalheEtiqueta::~TF_MensagemExpedicaoNovoDetalheEtiqueta() = default;

void TF_MensagemExpedicaoNovoDetalheEtiqueta::mostraData(int linha) {
    // A row of −1 or one past the end closes the label query and leaves its grid empty.
    if (linha < 0 || linha >= datas_->rowCount()) {
        caixas_->close();
        return;
    }
    // The date of the chosen row filters the label query, on top of the shared filter.
    caixas_->query().bind("DATA", datas_->value(linha, QStringLiteral("DATA")));
    caixas_->reopen();
}
