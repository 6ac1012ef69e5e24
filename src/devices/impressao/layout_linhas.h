#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "database/connection.h"
#include "database/result.h"

namespace impressao {

// One field of a line layout, in the layout's order (records, then fields).
struct CampoLayout {
    int registro = 0;       // the record (line) it belongs to
    bool variavel = false;  // a column of the label data ('V'); else constant text
    QString formato;        // TO_CHAR model for numbers and dates
    int tamanho = 0;        // width in characters
    QString conteudo;       // the column's name, or the constant text
};

// A line layout made into one statement over the label data statement: each variable
// field of a number, date or text column is one formatted column; the constants and
// the widths are applied when the lines are written.
struct LayoutLinhas {
    struct Campo {
        int registro = 0;
        int tamanho = 0;
        QString constante;
        int coluna = -1;  // column of the statement; -1 for a constant
    };
    using Formatos = std::vector<std::pair<std::string, QString>>;
    QString sql;
    Formatos formatos;    // the fields' format models, bound to the statement by name
    QList<Campo> campos;  // fields that write something, in order
};

// The fields of layout `numeroLayout` in record and field order.
QList<CampoLayout> LeCamposLayout(db::Connection& conn, double numeroLayout);

// Compiles the layout over the data statement `sqlDados`, whose columns and types are
// those of `dados` (the statement already run). Numbers are written by their format
// with the decimal comma, or as stored when it is empty; dates by their format, or
// dd/mm/yyyy; text as it is; a column of any other type writes nothing. Throws
// ErroImpressao for a variable field naming a column the data lacks.
LayoutLinhas CompilaLayoutLinhas(const QList<CampoLayout>& campos, const db::Result& dados,
                                 const QString& sqlDados);

// The lines of one row of the compiled statement: one per record, its fields each
// cut or filled with blanks to its width (an empty or null value too), the line then
// trimmed of leading and trailing blanks.
QStringList LinhasDoRegistro(const LayoutLinhas& layout, const db::Result& linhas, int linha);

// Writes the print file of line layout `numeroLayout` for the label data statement
// `sqlDados` run with `parametros`: the statement is run, the layout compiled over it
// and run with the same parameters, and every row's lines written (UTF-8, LF). Returns
// the number of data rows; with none the file is left empty. Throws ErroImpressao when
// the file cannot be written; database errors propagate.
int EscreveArquivoEtiqueta(db::Connection& conn, double numeroLayout, const QString& sqlDados,
                           const db::Params& parametros, const QString& arquivo);

// The message of a layout whose statement failed while its fields were formatted,
// naming the layout by its description.
QString MsgErroFormatarCampo(const QString& descricaoLayout);

// The workstation's own print file in the temporary folder (never the working
// directory), so that stations sharing a folder do not print each other's labels.
QString ArquivoEtiquetaEstacao(const QString& estacao);

}  // namespace impressao
