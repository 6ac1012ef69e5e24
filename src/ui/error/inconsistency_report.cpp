/*
 * Turns an InconsistencyReport into pages of positioned texts and then paints them.
 * layoutInconsistencyReport works only from the page size and the line height. Each page gets the
 * title, the company and period, the column labels, as many rows as fit above the footer, and the
 * footer. paintReportPages draws each text in the painter's default font or its bold copy,
 * starting a device page for each laid-out page after the first.
 */
#include "inconsistency_report.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>

namespace {

struct Column {
    const char* label;
    qreal width;  // share of the line
};
// The shares add up to 1.0 (0.08+0.11+0.14+0.09+0.12+0.46), so the six cells fill the printable
// width exactly.
constexpr std::array<Column, 6> kColumns{{{"Empresa", 0.08},
                                          {"Data", 0.11},
                                          {"Chave", 0.14},
                                          {"Espécie", 0.09},
                                          {"Documento", 0.12},
                                          {"Descrição", 0.46}}};

const char* kProductCaption = "QUIRA - Sistemas Corporativos";

void addLine(ReportPage& page, qreal y, qreal left, qreal width, qreal height,
             const QStringList& cells, bool bold) {
    qreal x = left;
    for (size_t i = 0; i < kColumns.size(); ++i) {
        const qreal w = width * kColumns[i].width;
        // cells.value returns an empty string past the end of the list, so a short row leaves its
        // last columns blank.
        page.append({QRectF(x, y, w, height), cells.value(int(i)), bold});
        x += w;
    }
}

}  // namespace

QList<ReportPage> layoutInconsistencyReport(const InconsistencyReport& report, QSizeF size,
                                            qreal line) {
    // The margin is one line high on every side.
    const qreal margin = line;
    const qreal width = size.width() - 2 * margin;
    // The footer takes the last line above the bottom margin.
    const qreal footerTop = size.height() - margin - line;
    QStringList labels;
    for (const Column& c : kColumns) labels << QString::fromUtf8(c.label);

    QList<ReportPage> pages;
    int next = 0;
    // A do-while, so an empty report still yields one page with headers and footer.
    do {
        ReportPage page;
        qreal y = margin;
        page.append({QRectF(margin, y, width, line),
                     QStringLiteral("Relação Inconsistências Contabilização"), true,
                     Qt::AlignHCenter | Qt::AlignVCenter});
        y += line;
        page.append(
            {QRectF(margin, y, width / 2, line), QStringLiteral("Empresa: ") + report.empresa});
        page.append({QRectF(margin + width / 2, y, width / 2, line),
                     QStringLiteral("Período: ") + report.periodo});
        y += line * 2;
        addLine(page, y, margin, width, line, labels, true);
        y += line;
        // Rows start at 5 lines and end at height minus 2 lines. With a page 100 lines high, 93
        // rows fit. The minimum of 1 keeps each page consuming a row, so the loop ends even on a
        // tiny page.
        const int fits = std::max(1, int((footerTop - y) / line));
        for (int n = 0; n < fits && next < report.rows.size(); ++n, ++next, y += line)
            addLine(page, y, margin, width, line, report.rows.at(next), false);

        const qreal third = width / 3;
        page.append({QRectF(margin, footerTop, third, line), QString::fromUtf8(kProductCaption)});
        page.append({QRectF(margin + third, footerTop, third, line),
                     QStringLiteral("Emissão: ") +
                         report.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                     false, Qt::AlignHCenter | Qt::AlignVCenter});
        page.append({QRectF(margin + 2 * third, footerTop, third, line),
                     QStringLiteral("Pag.: %1").arg(pages.size() + 1), false,
                     Qt::AlignRight | Qt::AlignVCenter});
        pages.append(page);
    } while (next < report.rows.size());
    return pages;
}

void paintReportPages(QPagedPaintDevice& device, const QList<ReportPage>& pages) {
    QPainter painter(&device);
    const QFont normal = painter.font();
    QFont bold = normal;
    bold.setBold(true);
    for (int i = 0; i < pages.size(); ++i) {
        // The painter opens on the device's first page, so a new page is started only before the
        // second and later ones.
        if (i > 0) device.newPage();
        for (const ReportText& t : pages.at(i)) {
            painter.setFont(t.bold ? bold : normal);
            painter.drawText(t.box, int(t.alignment), t.text);
        }
    }
}
