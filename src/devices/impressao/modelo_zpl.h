#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace impressao {

// A template layout as stored: its data statement and the ZPL text per printer
// resolution.
struct LayoutEtiquetaZPL {
    QString sql;
    QString zpl203;
    QString zpl300;
    QString zpl600;
};

// The template for a resolution code ("1" = 203 dpi, "2" = 300 dpi, "3" = 600 dpi),
// after the layout's checks in their order; any other code gives an empty template
// (its labels come out blank and are not sent). `layout` is empty when the layout was
// not found. Throws ErroImpressao with the message of the first check that fails.
QString ModeloDaResolucao(const std::optional<LayoutEtiquetaZPL>& layout, const QString& resolucao,
                          double numeroLayout);

// One column of a data row: its name (upper case, as the layouts write it) and its
// value already written as label text.
struct ColunaEtiqueta {
    QString nome;
    QString valor;
};

// Fills the template with one row, column by column in order. "<<NOME>>" is looked
// for with its case and every copy of it in any case is replaced by the value;
// "<<UNICODE NOME>>" the same way by the value read as hex digits of UTF-16LE text.
// A value that would bring ZPL's command characters ^ or ~ into the label is refused
// (ErroImpressao), so data can never change the printer's commands.
QString PreencheModeloZPL(const QString& modelo, const QList<ColunaEtiqueta>& linha);

// Every parameter the data statement names must be offered by the printing routine;
// throws ErroImpressao naming the first that is not. `parametros` as the statement
// writes them, `oferecidos` compared without case.
void VerificaParametrosEtiqueta(const QStringList& parametros, const QStringList& oferecidos,
                                double numeroLayout);

}  // namespace impressao
