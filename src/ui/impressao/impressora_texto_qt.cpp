/*
 * Prints text lines by painting them in a 10 pt fixed-width font, either on the workstation's
 * default printer or into a PDF file. A new page starts when the next baseline would pass the
 * page's paint height. Every failure to open, add a page or finish throws std::runtime_error.
 */
#include "ui/impressao/impressora_texto_qt.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

namespace ui {

void ImpressoraTextoQt::ImprimeLinhas(const QStringList& linhas) {
    QPrinter printer;
    if (arquivoPdf_.isEmpty()) {
        const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
        if (padrao.isNull()) throw std::runtime_error("Não há impressora padrão nesta estação.");
        printer.setPrinterName(padrao.printerName());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(arquivoPdf_);
    }
    printer.setDocName(QStringLiteral("Spooler Document Name"));

    QPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error("A impressora não pôde ser aberta.");
    QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonte.setPointSize(10);
    painter.setFont(fonte);
    const int altura = painter.fontMetrics().lineSpacing();
    const int fimPagina = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // y is a baseline, so the first line sits one ascent down. For example, an ascent of 30 and a
    // spacing of 40 put the baselines at 30, 70, 110 and so on.
    int y = painter.fontMetrics().ascent();
    for (const QString& linha : linhas) {
        // The check comes before drawing, so a line whose baseline is past fimPagina goes to the
        // top of the next page.
        if (y > fimPagina) {
            if (!printer.newPage())
                throw std::runtime_error("A impressora recusou uma nova página.");
            y = painter.fontMetrics().ascent();
        }
        painter.drawText(0, y, linha);
        y += altura;
    }
    if (!painter.end()) throw std::runtime_error("A impressora não concluiu a impressão.");
}

}  // namespace ui
