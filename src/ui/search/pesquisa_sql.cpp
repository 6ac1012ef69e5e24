/*
 * Builds and runs the search dialog over a caller's SQL statement. sqlPesquisa wraps the statement
 * and adds an optional text criterion and ordering; valorPesquisa makes the bound value match that
 * criterion's case mode and LIKE wildcards. abrePesquisaSql assembles the widgets in code, runs
 * the statement once with no criterion to learn its columns, and each search after that rebuilds
 * the whole statement. It returns one column of the selected row once the dialog is accepted.
 */
#include "ui/search/pesquisa_sql.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/error_guard.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/query_table_model.h"
#include "ui/search/search_forms.h"

namespace {

// Quotes a column name as an SQL identifier, doubling any inner double quote: a"b becomes "a""b".
QString identificador(const QString& nome) {
    return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Enter in the grid chooses its row.
class GradePesquisa : public QTableView {
public:
    using QTableView::QTableView;
    // Empty until abrePesquisaSql sets it; while it is empty, Enter keeps the table view's default
    // behaviour.
    std::function<void()> aoEscolher;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && aoEscolher) {
            aoEscolher();
            return;
        }
        QTableView::keyPressEvent(e);
    }
};

}  // namespace

// The same nine operators as the list below, in a different order; the order matters because
// operadorPadrao picks by position, so 1 gives "Contendo" here and "Iniciado" in the other list.
QStringList operadoresPesquisaGlobal2() {
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
}

QStringList operadoresPesquisaGlobal5() {
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

// Case mode 0 upper-cases, 1 lower-cases and 2 leaves the text as typed, matching the column
// expression in sqlPesquisa. For " ab " with "Contendo" and mode 0 the value is "%AB%".
QString valorPesquisa(const QString& palavra, const QString& operador, int caixa) {
    QString v = palavra.trimmed();
    if (caixa == 0) v = v.toUpper();
    if (caixa == 1) v = v.toLower();
    if (operador == u"Contendo") return u'%' + v + u'%';
    if (operador == u"Iniciado") return v + u'%';
    if (operador == u"Finalizado") return u'%' + v;
    return v;
}

// With coluna NOME, "=" and mode 0, the lines after the wrapped statement are the WHERE marker,
// WHERE UPPER(CAST("NOME" AS TEXT)) = CAST(:WORD_SEARCH AS TEXT), the ORDER BY marker and the
// optional ORDER BY, joined by newlines.
QString sqlPesquisa(const QString& sql, const QString& coluna, const QString& operador, int caixa,
                    bool comPalavra, const QString& colunaOrdem) {
    QStringList linhas{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") PESQUISA"),
                       QStringLiteral("/* Clausula WHERE */")};
    if (comPalavra) {
        // Both sides are cast to text, so numeric or date columns are compared and matched as
        // text.
        QString expressao = QStringLiteral("CAST(%1 AS TEXT)").arg(identificador(coluna));
        if (caixa == 0) expressao = QStringLiteral("UPPER(%1)").arg(expressao);
        if (caixa == 1) expressao = QStringLiteral("LOWER(%1)").arg(expressao);
        const bool like =
            operador == u"Contendo" || operador == u"Iniciado" || operador == u"Finalizado";
        // Only the dialog's own operators reach the text.
        const QString comparacao =
            like
                ? QStringLiteral("LIKE")
                : (operadoresPesquisaGlobal2().contains(operador) ? operador : QStringLiteral("="));
        linhas
            << QStringLiteral("WHERE %1 %2 CAST(:WORD_SEARCH AS TEXT)").arg(expressao, comparacao);
    }
    linhas << QStringLiteral("/* Clausula ORDER BY */");
    // Added whenever colunaOrdem is non-empty, for either dialog kind.
    if (!colunaOrdem.isEmpty()) linhas << QStringLiteral("ORDER BY ") + identificador(colunaOrdem);
    return linhas.join(u'\n');
}

// The unique_ptr owns the dialog; every widget, layout and the model below are its children and go
// with it when the function returns.
db::Value abrePesquisaSql(QWidget* parent, db::Connection& conn, const PesquisaSql& pesquisa) {
    std::unique_ptr<SharedSearchDialog> dono;
    if (pesquisa.global5)
        dono = std::make_unique<TF_PesquisaGlobal5>(parent);
    else
        dono = std::make_unique<TF_PesquisaGlobal2>(parent);
    QDialog& dialogo = *dono;
    dialogo.resize(640, 420);

    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialogo);
    ok->setObjectName(QStringLiteral("B_OK"));
    auto* cancela = new QPushButton(QStringLiteral("&Cancela"), &dialogo);
    cancela->setObjectName(QStringLiteral("B_Cancela"));
    auto* palavra = new QLineEdit(&dialogo);
    palavra->setObjectName(QStringLiteral("Word_Search"));
    auto* campos = new QComboBox(&dialogo);
    campos->setObjectName(QStringLiteral("ComboBox1"));
    auto* operadores = new QComboBox(&dialogo);
    operadores->setObjectName(QStringLiteral("ComboBox2"));
    operadores->addItems(pesquisa.global5 ? operadoresPesquisaGlobal5()
                                          : operadoresPesquisaGlobal2());
    // operadorPadrao is 1-based, so 1 picks the first entry of the list just added.
    operadores->setCurrentIndex(pesquisa.operadorPadrao - 1);
    auto* maiusculas = new QRadioButton(QStringLiteral("&Maiúsculas"), &dialogo);
    maiusculas->setObjectName(QStringLiteral("RadioMaiuscula"));
    // Upper case is the default case mode, so caixa() starts at 0.
    maiusculas->setChecked(true);
    auto* minusculas = new QRadioButton(QStringLiteral("Mi&núsculas"), &dialogo);
    minusculas->setObjectName(QStringLiteral("RadioMinuscula"));
    auto* identico = new QRadioButton(QStringLiteral("&Idêntico"), &dialogo);
    identico->setObjectName(QStringLiteral("RadioIdentico"));
    auto* pesquisar = new QPushButton(
        pesquisa.global5 ? QStringLiteral("&Localizar") : QStringLiteral("&Pesquisar"), &dialogo);
    pesquisar->setObjectName(pesquisa.global5 ? QStringLiteral("B_Localiza")
                                              : QStringLiteral("B_Pesquisa"));
    // Enabled only while the word field holds text, as the textChanged connection below keeps it.
    pesquisar->setEnabled(false);

    auto* modelo = new forms::QueryTableModel(&dialogo);
    modelo->setConnection(&conn);
    auto* grade = new GradePesquisa(&dialogo);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setStretchLastSection(true);

    auto* barra = new QHBoxLayout;
    barra->addWidget(ok);
    barra->addWidget(cancela);
    barra->addStretch();
    auto* painel = new QHBoxLayout;
    painel->addWidget(campos);
    painel->addWidget(operadores);
    painel->addWidget(palavra, 1);
    painel->addWidget(pesquisar);
    auto* caixas = new QHBoxLayout;
    caixas->addWidget(maiusculas);
    caixas->addWidget(minusculas);
    caixas->addWidget(identico);
    caixas->addStretch();
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addLayout(barra);
    layout->addLayout(painel);
    layout->addLayout(caixas);
    layout->addWidget(grade);

    // Maps the radio buttons to the case mode: 0 upper, 1 lower, 2 identical.
    auto caixa = [=] { return maiusculas->isChecked() ? 0 : minusculas->isChecked() ? 1 : 2; };
    // Builds a new query from pesquisa.sql every time, so a search replaces the previous criterion
    // instead of adding to it. The caller's params are copied in first; WORD_SEARCH is bound only
    // when there is a criterion. Selecting row 0 means OK right after a search returns the first
    // row.
    auto abre = [=, &pesquisa](bool comPalavra) {
        forms::BusyCursor ocupado;
        db::Query query;
        query.setSql(sqlPesquisa(pesquisa.sql, campos->currentText(), operadores->currentText(),
                                 caixa(), comPalavra, pesquisa.colunaOrdem));
        query.params() = pesquisa.params;
        if (comPalavra)
            query.bind("WORD_SEARCH",
                       valorPesquisa(palavra->text(), operadores->currentText(), caixa()));
        modelo->setQuery(std::move(query));
        modelo->reopen();
        if (modelo->rowCount() > 0) grade->selectRow(0);
    };

    QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    QObject::connect(cancela, &QPushButton::clicked, &dialogo, &QDialog::reject);
    QObject::connect(palavra, &QLineEdit::textChanged, pesquisar,
                     [pesquisar](const QString& t) { pesquisar->setEnabled(!t.isEmpty()); });
    // For TF_PesquisaGlobal5 a search that finds exactly one row accepts the dialog at once;
    // otherwise focus goes to the grid so Enter chooses a row.
    QObject::connect(pesquisar, &QPushButton::clicked, &dialogo, [=, &dialogo] {
        app::guarded([&] {
            abre(true);
            if (pesquisa.global5 && modelo->rowCount() == 1) {
                dialogo.accept();
                return;
            }
            grade->setFocus();
        });
    });
    // Return in the word field searches only when the search button is enabled, that is when some
    // text was typed.
    QObject::connect(palavra, &QLineEdit::returnPressed, pesquisar, [pesquisar] {
        if (pesquisar->isEnabled()) pesquisar->click();
    });
    QObject::connect(grade, &QTableView::doubleClicked, &dialogo, &QDialog::accept);
    grade->aoEscolher = [&dialogo] { dialogo.accept(); };

    // The first open has no criterion, so the still-empty field combo is not read; its column
    // headers then fill that combo.
    abre(false);
    for (int i = 0; i < modelo->columnCount(); ++i)
        campos->addItem(modelo->headerData(i, Qt::Horizontal).toString());
    // campoPadrao is 1-based and clamped to the columns found: with five columns, 9 selects the
    // last one and 0 selects the first.
    campos->setCurrentIndex(std::clamp(pesquisa.campoPadrao - 1, 0, campos->count() - 1));
    palavra->setFocus();

    // A cancelled or closed dialog returns a default db::Value, as does an accepted one with no
    // selected row.
    if (dialogo.exec() != QDialog::Accepted) return {};
    const QModelIndexList escolhidas = grade->selectionModel()->selectedRows();
    if (escolhidas.isEmpty()) return {};
    // colunaResultado is 1-based; the value comes from the first selected row, and selection
    // allows only one.
    return modelo->value(escolhidas.front().row(), pesquisa.colunaResultado - 1);
}
