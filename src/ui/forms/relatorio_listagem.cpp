/*
 * Builds a printable list report from a QTableView. monta turns the model's visible columns and
 * rows into an HTML table in a QTextDocument and picks the printer's orientation from the column
 * widths. imprime lays that document out in pages and draws each page with a foot. visualiza runs
 * imprime from a print preview dialog. Only a reference to the view is kept and its model is read
 * at print time, so the view must outlive this object.
 */
#include "ui/forms/relatorio_listagem.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>
#include <QTextDocument>
#include <vector>

namespace forms {
namespace {

constexpr char kSistema[] = "QUIRA - Sistemas Corporativos";

// Any alignment without AlignRight, centre included, prints left. The text is HTML-escaped, so a
// '<' in a cell prints as it is.
QString celula(const QString& texto, Qt::Alignment alinhamento, bool titulo) {
    const QString lado =
        alinhamento & Qt::AlignRight ? QStringLiteral("right") : QStringLiteral("left");
    const QString tag = titulo ? QStringLiteral("th") : QStringLiteral("td");
    return QStringLiteral("<%1 align=\"%2\" nowrap>%3</%1>").arg(tag, lado, texto.toHtmlEscaped());
}

}  // namespace

RelatorioListagem::RelatorioListagem(const QTableView& grade, const QString& titulo)
    : grade_(grade), titulo_(titulo) {}

RelatorioListagem::~RelatorioListagem() = default;

void RelatorioListagem::monta(QPrinter& printer, QTextDocument& documento) const {
    const QAbstractItemModel* modelo = grade_.model();
    std::vector<Coluna> colunas;
    int total = 0;
    if (modelo)
        for (int c = 0; c < modelo->columnCount(); ++c) {
            if (grade_.isColumnHidden(c)) continue;
            // Columns narrower than 40 pixels still take 40 on paper.
            const int largura = std::max(grade_.columnWidth(c), 40);
            colunas.push_back({c, largura});
            total += largura;
        }
    // The page takes the grid's widths in screen pixels: landscape when portrait is too
    // narrow, and the columns past the landscape width are left out.
    printer.setPageOrientation(QPageLayout::Portrait);
    const auto larguraPagina = [&printer] {
        // Points to 96-dpi pixels: a 523-point paint width gives 697 pixels.
        return printer.pageLayout().paintRect(QPageLayout::Point).width() * 96 / 72;
    };
    if (total > larguraPagina()) printer.setPageOrientation(QPageLayout::Landscape);
    int usada = 0;
    std::vector<Coluna> cabem;
    for (const Coluna& c : colunas) {
        // The first column that does not fit ends the list, so it and every column after it are
        // left out.
        if (usada + c.largura > larguraPagina()) break;
        usada += c.largura;
        cabem.push_back(c);
    }

    QString html = QStringLiteral(
                       "<h2 align=\"right\">%1</h2><table cellspacing=\"0\" "
                       "cellpadding=\"4\"><tr>")
                       .arg(titulo_.toHtmlEscaped());
    for (const Coluna& c : cabem)
        html += celula(modelo->headerData(c.secao, Qt::Horizontal).toString(), Qt::AlignLeft, true);
    html += QStringLiteral("</tr>");
    // Without a model, cabem is empty, so neither header nor rows touch the model.
    for (int linha = 0; modelo && linha < modelo->rowCount(); ++linha) {
        html += QStringLiteral("<tr>");
        for (const Coluna& c : cabem) {
            const QModelIndex i = modelo->index(linha, c.secao);
            // An empty alignment role reads as 0 and prints left.
            const auto alinhamento = Qt::Alignment(modelo->data(i, Qt::TextAlignmentRole).toInt());
            html += celula(modelo->data(i).toString(), alinhamento, false);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    documento.setHtml(html);
}

void RelatorioListagem::imprime(QPrinter& printer) const {
    QTextDocument documento;
    monta(printer, documento);
    const QString emissao =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // The page is laid out in screen pixels (96 a inch) and scaled to the printer; the
    // foot of each page is drawn below the text.
    QPainter pintor(&printer);
    // Drawing is in 96-dpi units; at 1200 dpi the painter scales by 12.5.
    const double escala = printer.resolution() / 96.0;
    pintor.scale(escala, escala);
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSizeF pagina(area.width() / escala, area.height() / escala);
    // The foot's font in pixels of the scaled page, as the document's text is.
    QFont fonteRodape = documento.defaultFont();
    // The pixel size is fixed from the screen font, so the foot's metrics match the document's
    // text under the scaled painter.
    fonteRodape.setPixelSize(QFontInfo(fonteRodape).pixelSize());
    const qreal rodape = QFontMetricsF(fonteRodape).height() * 2.0;
    const QSizeF corpo(pagina.width(), pagina.height() - rodape);
    documento.setPageSize(corpo);
    const int paginas = documento.pageCount();
    for (int p = 0; p < paginas; ++p) {
        if (p > 0) printer.newPage();
        pintor.save();
        // Shifting up by whole page heights and clipping to page p's rectangle puts just that
        // slice of the document on this sheet.
        pintor.translate(0, -corpo.height() * p);
        documento.drawContents(&pintor, QRectF(QPointF(0, corpo.height() * p), corpo));
        pintor.restore();
        pintor.setFont(fonteRodape);
        // The foot band sits just below the body, with a rule on top, the system's name on the
        // left, and the time and page number on the right.
        const QRectF pe(0, corpo.height(), pagina.width(), rodape);
        pintor.drawLine(pe.topLeft(), pe.topRight());
        pintor.drawText(pe, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kSistema));
        pintor.drawText(pe, Qt::AlignRight | Qt::AlignVCenter,
                        QStringLiteral("Emissão: %1    Página: %2").arg(emissao).arg(p + 1));
    }
}

void RelatorioListagem::visualiza(QWidget* parent) const {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog previa(&printer, parent);
    previa.setWindowTitle(titulo_);
    // The dialog is modal and dies before this returns, so capturing this in the handler stays
    // valid.
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
                     [this](QPrinter* p) { imprime(*p); });
    previa.exec();
}

}  // namespace forms
