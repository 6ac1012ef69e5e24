/*
 * Shows the physical stock query in a grid and fills the header labels and totals from the same
 * result. The model is built once in the constructor. Each show binds the day, warehouse and
 * product set by the caller, reopens the query and sums its rows.
 */
#include "ui/station/tf_consulta_estoque_fisico.h"

#include <QLabel>
#include <QTableView>

#include "database/query.h"
#include "station/estoque_fisico.h"
#include "ui/forms/query_table_model.h"
#include "ui/station/colunas_grade.h"
#include "ui_tf_consulta_estoque_fisico.h"

namespace {
// The same formats serve the grid's CX and KG columns and the totals below them, so both read
// alike.
const QString kFormatoCaixas = QStringLiteral("#####");
const QString kFormatoPeso = QStringLiteral("##,###,##0.000");
}  // namespace

TF_ConsultaEstoqueFisico::TF_ConsultaEstoqueFisico(db::Connection& conn, QWidget* parent)
    : TF_Consult_Form5(parent), conn_(conn), ui_(new Ui::TF_ConsultaEstoqueFisicoCliente) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_ConsultaEstoqueFisico"));
    setWindowTitle(QStringLiteral("Consulta Estoque Físico"));
    modelo_ = new forms::QueryTableModel(
        db::Query(estacao::sqlEstoqueFisico()),
        {{QStringLiteral("CAMARA"), QStringLiteral("Câmara"), QString()},
         {QStringLiteral("ENDERECO"), QStringLiteral("Endereço"), QString()},
         {QStringLiteral("DATA_PRODUCAO"), QStringLiteral("Data Produção"),
          QStringLiteral("dd/MM/yyyy")},
         {QStringLiteral("CODIGO_SIF"), QStringLiteral("SIF"), QString()},
         {QStringLiteral("QTDE_CX"), QStringLiteral("CX"), kFormatoCaixas},
         {QStringLiteral("QTDE_KG"), QStringLiteral("KG"), kFormatoPeso}},
        this);
    modelo_->setConnection(&conn_);
    ui_->cxGrid1->setModel(modelo_);
    // Columns 0 and 1 (chamber and address) share the spare width.
    ajustaColunas(ui_->cxGrid1, {0, 1});
    bindTitleClick(ui_->cxGrid1);
}

TF_ConsultaEstoqueFisico::~TF_ConsultaEstoqueFisico() = default;

QLabel* TF_ConsultaEstoqueFisico::texto(const char* nome) const {
    return findChild<QLabel*>(QString::fromLatin1(nome));
}

void TF_ConsultaEstoqueFisico::FormShow() {
    TF_Consult_Form5::FormShow();
    // The query opens when the form is shown, so the caller must set dData_Base, nAlmoxarifado and
    // nProduto before that.
    runHandler([this] { abre(); });
}

void TF_ConsultaEstoqueFisico::abre() {
    db::Query& q = modelo_->query();
    q.bind("DATA_BASE", dData_Base);
    q.bind("ALMOXARIFADO", nAlmoxarifado);
    q.bind("PRODUTO", nProduto);
    modelo_->reopen();
    const db::Result& r = modelo_->result();
    double caixas = 0;
    double peso = 0;
    // Boxes and kilograms are summed over all rows; an empty result gives totals of zero.
    for (int i = 0; i < r.rowCount(); ++i) {
        caixas += r.value(i, "QTDE_CX").toDouble();
        peso += r.value(i, "QTDE_KG").toDouble();
    }
    // The warehouse and product names come from the first row and stay blank when there are no
    // rows; the day is shown from dData_Base either way.
    const bool vazio = r.rowCount() == 0;
    ui_->DBTextAlmoxarifado->setText(vazio ? QString()
                                           : r.value(0, "NOME_ALMOXARIFADO").toString());
    ui_->DBTextProduto->setText(vazio ? QString() : r.value(0, "DESCRICAO_PRODUTO").toString());
    ui_->DBTextDataBase->setText(dData_Base.date().toString(QStringLiteral("dd/MM/yyyy")));
    ui_->TotalCX->setText(forms::QueryTableModel::displayText(caixas, kFormatoCaixas));
    ui_->TotalKG->setText(forms::QueryTableModel::displayText(peso, kFormatoPeso));
}
