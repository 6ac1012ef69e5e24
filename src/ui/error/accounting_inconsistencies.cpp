/*
 * Lists the rows of quira_fis.inconsistencia_contabilizacao in a read-only grid, with a total
 * under it. reopen re-runs the query and refreshes the count. "Imprime" copies the model's cells
 * into an InconsistencyReport, lays it out for the page the printer dialog returns, and paints it.
 * showAccountingInconsistencies builds the form for the current company, with the server's date as
 * both ends of the period, and opens it modally only when reopen found rows.
 */
#include "accounting_inconsistencies.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableView>
#include <QVBoxLayout>

#include "database/routines/session_routines.h"

namespace {

db::Query inconsistencyQuery() {
    // The description is cut to its first 250 characters under the alias descricao, which the
    // DESCRICAO grid column reads.
    return db::Query({QStringLiteral("select /*PRG #7842*/ i.*,"),
                      QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                      QStringLiteral("  from quira_fis.inconsistencia_contabilizacao i"),
                      QStringLiteral(" order by i.data, i.especie")});
}

// An empty format leaves the column without a display format; only the date column gets one.
forms::QueryColumn column(const char* field, const char* title, const char* format = "") {
    forms::QueryColumn c;
    c.field = QString::fromUtf8(field);
    c.title = QString::fromUtf8(title);
    c.displayFormat = QString::fromUtf8(format);
    return c;
}

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(
    db::Connection& conn, const QString& empresa, const QString& periodo, QWidget* parent)
    : TF_Single_Form5(parent), sEmpresaContabil(empresa), sPeriodoContabil(periodo) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(820, 420);

    QAction* imprime = createAction(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir o relatório"));
    addToolbarAction(imprime);
    bindHandler(imprime, [this] { B_ImprimeClick(); });

    model_ = new forms::QueryTableModel(
        inconsistencyQuery(),
        {column("CODIGO_EMPRESA", "Empresa"), column("DATA", "Data", "dd/MM/yyyy"),
         column("CHAVE", "Chave"), column("ESPECIE", "Espécie"), column("DOCUMENTO", "Documento"),
         column("DESCRICAO", "Descrição")},
        this);
    // The model keeps the address of conn, so the connection must outlive the form.
    model_->setConnection(&conn);

    auto* layout = new QVBoxLayout(clientArea());
    grid_ = new QTableView(clientArea());
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_);
    total_ = new QLabel(clientArea());
    total_->setObjectName(QStringLiteral("Total"));
    layout->addWidget(total_);
}

bool TF_ProcessarContabilizacaoInconsistencia::reopen() {
    model_->reopen();
    // The count is written in the current locale, so 1234 rows read "Total: 1,234" under an
    // English locale.
    total_->setText(QStringLiteral("Total: %1").arg(QLocale().toString(model_->rowCount())));
    return model_->rowCount() > 0;
}

InconsistencyReport TF_ProcessarContabilizacaoInconsistencia::reportContents() const {
    InconsistencyReport report{
        sEmpresaContabil, sPeriodoContabil, QDateTime::currentDateTime(), {}};
    // Cells are read row by row in the model's six column order, which is the order the report's
    // column table expects.
    for (int row = 0; row < model_->rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < model_->columnCount(); ++col)
            cells << model_->data(model_->index(row, col)).toString();
        report.rows.append(cells);
    }
    return report;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // One line is 1.5 font heights in printer device units; the layout also uses it as the page
    // margin.
    const qreal line = QFontMetricsF(font(), &printer).height() * 1.5;
    paintReportPages(
        printer, layoutInconsistencyReport(reportContents(),
                                           printer.pageRect(QPrinter::DevicePixel).size(), line));
}

void showAccountingInconsistencies(db::Connection& conn) {
    const QString empresa = rotinas::NomeEmpresa(conn, rotinas::EmpresaAtual(conn).toDouble());
    const QString hoje =
        rotinas::DataHoraServidor(conn).date().toString(QStringLiteral("dd/MM/yyyy"));
    TF_ProcessarContabilizacaoInconsistencia form(conn, empresa,
                                                  hoje + QStringLiteral(" a ") + hoje);
    // When the list is empty the form is destroyed without ever being shown.
    if (form.reopen()) form.exec();
}
