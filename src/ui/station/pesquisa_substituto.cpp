/*
 * Builds the substitute search on the shared search dialog and fills a two-column read-only grid
 * from the products. It returns the code in column 0 of the selected row. Typing enables the
 * search button. The button, or Enter in the word field, hides the rows that do not contain the
 * word and selects the first row left visible. OK or a double-click then accepts that row.
 */
#include "ui/station/pesquisa_substituto.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/search/search_forms.h"

namespace {

// "Contendo" in upper case (the dialog's defaults): rows whose code or description
// contains the typed text stay visible.
void filtra(QTableWidget* grade, const QString& palavra) {
    // The match ignores case by upper-casing both sides; a word made only of spaces trims to empty
    // and keeps every row visible. For example, "cost" matches a description "COSTELA".
    const QString procurado = palavra.trimmed().toUpper();
    for (int i = 0; i < grade->rowCount(); ++i) {
        bool contem = procurado.isEmpty();
        // The inner loop stops at the first column that contains the word.
        for (int c = 0; c < grade->columnCount() && !contem; ++c)
            contem = grade->item(i, c)->text().toUpper().contains(procurado);
        grade->setRowHidden(i, !contem);
    }
    // The first visible row is selected so that OK returns a match; when no row is visible the
    // selection is cleared and OK returns nothing.
    for (int i = 0; i < grade->rowCount(); ++i) {
        if (!grade->isRowHidden(i)) {
            grade->selectRow(i);
            return;
        }
    }
    grade->clearSelection();
}

}  // namespace

std::optional<QString> pesquisaSubstituto(QWidget* parent,
                                          const std::vector<estacao::ProdutoSubstituto>& produtos) {
    TF_PesquisaGlobal2 dialogo(parent);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialogo);
    ok->setObjectName(QStringLiteral("B_OK"));
    auto* cancela = new QPushButton(QStringLiteral("&Cancela"), &dialogo);
    cancela->setObjectName(QStringLiteral("B_Cancela"));
    auto* palavra = new QLineEdit(&dialogo);
    palavra->setObjectName(QStringLiteral("Word_Search"));
    auto* pesquisa = new QPushButton(QStringLiteral("&Pesquisar"), &dialogo);
    pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    // The search button stays disabled until the word field has text.
    pesquisa->setEnabled(false);
    auto* grade = new QTableWidget(static_cast<int>(produtos.size()), 2, &dialogo);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Produto"), QStringLiteral("Descricao")});
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < static_cast<int>(produtos.size()); ++i) {
        grade->setItem(i, 0, new QTableWidgetItem(produtos[i].produto));
        grade->setItem(i, 1, new QTableWidgetItem(produtos[i].descricao));
    }
    // With at least one product the first row is preselected, so OK alone returns it.
    if (!produtos.empty()) grade->selectRow(0);

    auto* barra = new QHBoxLayout;
    barra->addWidget(ok);
    barra->addWidget(cancela);
    barra->addStretch();
    auto* painel = new QHBoxLayout;
    painel->addWidget(palavra);
    painel->addWidget(pesquisa);
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addLayout(barra);
    layout->addLayout(painel);
    layout->addWidget(grade);

    QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    QObject::connect(cancela, &QPushButton::clicked, &dialogo, &QDialog::reject);
    QObject::connect(palavra, &QLineEdit::textChanged, pesquisa,
                     [pesquisa](const QString& t) { pesquisa->setEnabled(!t.isEmpty()); });
    QObject::connect(pesquisa, &QPushButton::clicked, grade, [grade, palavra] {
        filtra(grade, palavra->text());
        grade->setFocus();
    });
    // Enter runs the same search as the button; click() has no effect while the button is
    // disabled.
    QObject::connect(palavra, &QLineEdit::returnPressed, pesquisa, &QPushButton::click);
    QObject::connect(grade, &QTableWidget::cellDoubleClicked, &dialogo, &QDialog::accept);
    palavra->setFocus();

    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    // Single-row selection means every selected item is in one row, and column 0 of that row holds
    // the product code.
    const QList<QTableWidgetItem*> escolhidos = grade->selectedItems();
    if (escolhidos.isEmpty()) return std::nullopt;
    return grade->item(escolhidos.front()->row(), 0)->text();
}
