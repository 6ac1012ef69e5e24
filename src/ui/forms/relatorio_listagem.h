#pragma once

#include <QString>
#include <memory>

class QPrinter;
class QTableView;
class QTextDocument;
class QWidget;

namespace forms {

// The list report of a list form ("Listagem " + the form's caption): the grid's
// visible columns with their titles and widths, one line per row as the grid shows it,
// under the title, with the system's name, the time of printing and the page number
// at the foot of every page. Portrait when the columns fit, else landscape; columns
// that fit in neither are left out.
class RelatorioListagem {
public:
    RelatorioListagem(const QTableView& grade, const QString& titulo);
    ~RelatorioListagem();

    const QString& titulo() const { return titulo_; }
    // Prints on the printer (a PDF file, a printer chosen in the preview).
    void imprime(QPrinter& printer) const;
    // The preview window, modal; it prints from there.
    void visualiza(QWidget* parent) const;

private:
    struct Coluna {
        int secao;
        int largura;
    };
    void monta(QPrinter& printer, QTextDocument& documento) const;

    const QTableView& grade_;
    QString titulo_;
};

}  // namespace forms
