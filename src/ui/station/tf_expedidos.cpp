/*
 * Shows the shipped volumes of a manifest, counted per unit, together with their total. The
 * constructor builds the query model once, with its column headers and formats. Every show binds
 * vSequencialRomaneio, reopens the query and takes the total from the result, so the caller must
 * set the manifest before showing the form.
 */
#include "ui/station/tf_expedidos.h"

#include <QLabel>
#include <QTableView>

#include "app/error_guard.h"
#include "database/query.h"
#include "station/itens_expedidos.h"
#include "ui/forms/query_table_model.h"
#include "ui/station/colunas_grade.h"
#include "ui_tf_expedidos.h"

TF_Expedidos::TF_Expedidos(db::Connection& conn, QWidget* parent)
    : TF_Single_Form(parent), conn_(conn), ui_(new Ui::TF_ExpedidosCliente) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_Expedidos"));
    setWindowTitle(QStringLiteral("Expedidos"));
    // Each column is given as field, header and display format. The quantity is shown with the
    // format "0".
    modelo_ = new forms::QueryTableModel(
        db::Query(estacao::sqlExpedido()),
        {{QStringLiteral("ESPECIE_VOLUME"), QStringLiteral("Unidade"), QString()},
         {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), QStringLiteral("0")}},
        this);
    modelo_->setConnection(&conn_);
    ui_->DBGrid1->setModel(modelo_);
    ajustaColunas(ui_->DBGrid1);
}

TF_Expedidos::~TF_Expedidos() = default;

QLabel* TF_Expedidos::DBTextTotal() const { return ui_->DBTextTotal; }

void TF_Expedidos::showEvent(QShowEvent* event) {
    TF_Single_Form::showEvent(event);
    // The shipped volumes read again; a database error reaches the error form.
    app::guarded([this] {
        modelo_->query().bind("SEQUENCIAL_ROMANEIO", vSequencialRomaneio);
        modelo_->reopen();
        const db::Result& r = modelo_->result();
        // The total is read from the first row only. A manifest with nothing shipped shows "0".
        ui_->DBTextTotal->setText(r.isEmpty() ? QStringLiteral("0")
                                              : r.first("QUANTIDADE_TOTAL").toString());
    });
}
