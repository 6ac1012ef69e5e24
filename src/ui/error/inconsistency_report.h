#pragma once

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QStringList>

class QPagedPaintDevice;

// One text placed on a report page, in the page's device units.
struct ReportText {
    QRectF box;
    QString text;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
using ReportPage = QList<ReportText>;

// What the accounting-inconsistency report prints.
struct InconsistencyReport {
    QString empresa;
    QString periodo;
    QDateTime emissao;
    // Per inconsistency: company, date, key, species, document, description.
    QList<QStringList> rows;
};

// Lays the report out on pages of the given size: the title, the company and period,
// the column labels on every page, one line per inconsistency, and a footer with the
// product caption, "Emissão:" with the print date and "Pag.:" with the page number.
QList<ReportPage> layoutInconsistencyReport(const InconsistencyReport& report, QSizeF page,
                                            qreal lineHeight);

// Draws laid-out pages, one device page each.
void paintReportPages(QPagedPaintDevice& device, const QList<ReportPage>& pages);
