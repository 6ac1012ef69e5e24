// The list form's "&Filtro" and "&Imprime" over a table of the test database: the
// criterion built in the filter dialog selects rows of the list's own query only (a
// quote or a semicolon in a value is a value), a value the column cannot take is told
// and leaves the list as it was, the ordering chosen, and the list report printed to a
// PDF whose text holds the grid's rows.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "database/connection.h"
#include "database/errors.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/forms/editable_query.h"
#include "ui/forms/entry_grid2.h"
#include "ui/forms/relatorio_listagem.h"
#include "ui/forms/tf_filtro_global.h"

namespace {

// Prints the list report to a PDF instead of the preview window.
class Lista : public TF_EntryGrid2 {
public:
    using TF_EntryGrid2::TF_EntryGrid2;
    // Output path of the PDF; a test sets it before triggering B_Print.
    QString pdf;

protected:
    // Replaces the report preview: the report is drawn into a high-resolution printer writing a
    // PDF file at `pdf`.
    void mostraRelatorio(const forms::RelatorioListagem& relatorio) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        relatorio.imprime(printer);
    }
};

// Each test gets a new database with table cor. The members depend on declaration order: the
// connection comes from database_, and q_ and lista_ use *conn_. They are destroyed in reverse, so
// the forms go before the connection.
class FiltroListagem : public testing::Test {
protected:
    void SetUp() override {
        // 'D''AGUA' is the SQL escape for a value holding one quote. Row 4 holds a semicolon and
        // has no date, so date filters leave it out.
        conn_->runScript(R"SQL(
CREATE TABLE cor (id numeric PRIMARY KEY, nome text NOT NULL, criada date);
INSERT INTO cor VALUES (1, 'AZUL', date '2026-12-01'), (2, 'VERDE', date '2026-12-02'),
                       (3, 'D''AGUA', date '2026-12-03'), (4, 'X; DROP TABLE cor', null);
)SQL");
        lista_.MainTable = &q_;
        lista_.Grid = &grade_;
        lista_.Operador = &operador_;
        grade_.setModel(&q_);
        lista_.show();
    }
    // "&Filtro" with the dialog on screen: each condition on its field with its value,
    // then the ordering, then "&OK".
    void filtra(const QList<forms::CondicaoFiltro>& condicoes, const QStringList& ordem = {}) {
        // The zero-delay timer runs inside the modal loop that B_Filtro starts, so the lambda
        // finds the dialog open. B_Filtro's trigger returns only after the dialog closes.
        QTimer::singleShot(0, &lista_, [&] {
            auto* d = lista_.findChild<TF_FiltroGlobal*>();
            ASSERT_NE(d, nullptr);
            auto* campos = qobject_cast<QListWidget*>(d->campo("ListCampos"));
            for (const forms::CondicaoFiltro& c : condicoes) {
                // An Ou condition presses OU before adding itself; E conditions are added with no
                // extra step.
                if (c.conector == forms::CondicaoFiltro::Conector::Ou) d->B_OUClick();
                campos->setCurrentItem(campos->findItems(c.campo, Qt::MatchExactly).value(0));
                // The start value and the final value are given to pedeValor one per call, so a
                // "Período" condition answers both prompts. `mutable` lets takeFirst change the
                // lambda's own copy.
                QStringList valores{c.valor, c.valorFinal};
                d->pedeValor = [valores](const QString&, QString& v) mutable {
                    v = valores.takeFirst();
                    return true;
                };
                d->adicionaCondicao(c.operador);
            }
            d->Criterio.ordem = ordem;
            d->B_OK()->trigger();
            // When OK leaves the dialog open, as after a filter error, Cancel ends the modal loop
            // so B_Filtro returns.
            if (d->isVisible()) d->B_Cancela()->trigger();
        });
        lista_.B_Filtro()->trigger();
    }
    // Reads NOME row by row; this moves the query's current row and leaves it on the last row.
    QStringList nomes() {
        QStringList r;
        for (int i = 0; i < q_.rowCount(); ++i) {
            q_.setCurrent(i);
            r << q_.value("NOME").toString();
        }
        return r;
    }

    TestDatabase database_;
    std::unique_ptr<db::Connection> conn_ = database_.connect();
    ScriptedInteraction operador_;
    forms::EditableQuery q_{
        *conn_, db::Query({"SELECT id, nome, criada FROM cor ORDER BY id"}), {}};
    QTableView grade_;
    Lista lista_{*conn_};
};

// Each case clears the last criterion first, so conditions from earlier cases do not add up. The
// quote and injection values match literally. The table keeps its 4 rows, and no message is shown.
TEST_F(FiltroListagem, CriterioSoSelecionaLinhasDaConsulta) {
    using C = forms::CondicaoFiltro;
    struct Caso {
        QList<C> condicoes;
        QStringList esperados;
    };
    const Caso casos[] = {
        {{{C::Conector::E, "nome", "=", "D'AGUA", {}}}, {"D'AGUA"}},
        {{{C::Conector::E, "nome", "=", "AZUL'; DELETE FROM cor; --", {}}}, {}},
        {{{C::Conector::E, "nome", "Contendo", ";", {}}}, {"X; DROP TABLE cor"}},
        {{{C::Conector::E, "nome", "Iniciado por", "%", {}}},
         {"AZUL", "VERDE", "D'AGUA", "X; DROP TABLE cor"}},
        {{{C::Conector::E, "id", ">", "2", {}}}, {"D'AGUA", "X; DROP TABLE cor"}},
        {{{C::Conector::E, "criada", "Período", "02/12/2026", "03/12/2026"}}, {"VERDE", "D'AGUA"}},
        {{{C::Conector::E, "nome", "=", "AZUL", {}}, {C::Conector::Ou, "id", "=", "4", {}}},
         {"AZUL", "X; DROP TABLE cor"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.condicoes.first().valor.toStdString());
        lista_.ULTIMO_CRITERIO_Filtro = {};
        filtra(c.condicoes);
        EXPECT_TRUE(operador_.shown.empty()) << operador_.texts().join(" | ").toStdString();
        EXPECT_EQ(nomes(), c.esperados);
        EXPECT_EQ(conn_->scalar("SELECT count(*) FROM cor").toInt(), 4);
    }
    // Holds the last case's criterion: identifiers in double quotes, values in single quotes,
    // joined by OU. The list's own SQL is left unchanged.
    EXPECT_EQ(lista_.GetCriterioFiltro(), "\"nome\" = 'AZUL' OU \"id\" = '4'");
    EXPECT_TRUE(lista_.GetSQLPrincipal().contains("FROM cor ORDER BY id"));
}

// After narrowing to VERDE, a non-numeric id and an impossible date must each give one "Erro no
// filtro!" message and leave the list on VERDE.
TEST_F(FiltroListagem, ValorQueAColunaNaoAceitaEAvisadoEAListaFica) {
    filtra({{forms::CondicaoFiltro::Conector::E, "nome", "=", "VERDE", {}}});
    ASSERT_EQ(nomes(), QStringList{"VERDE"});
    for (const forms::CondicaoFiltro& c :
         {forms::CondicaoFiltro{forms::CondicaoFiltro::Conector::E, "id", "=", "1; SELECT 1", {}},
          forms::CondicaoFiltro{
              forms::CondicaoFiltro::Conector::E, "criada", "=", "31/02/2026", {}}}) {
        operador_.shown.clear();
        lista_.ULTIMO_CRITERIO_Filtro = {};
        filtra({c});
        ASSERT_EQ(operador_.shown.size(), 1u);
        EXPECT_TRUE(operador_.texts().first().startsWith("Erro no filtro!"))
            << operador_.texts().first().toStdString();
        EXPECT_EQ(nomes(), QStringList{"VERDE"});
    }
    // A column the query does not return never reaches the statement.
    forms::CriterioFiltro estranho;
    estranho.condicoes = {
        {forms::CondicaoFiltro::Conector::E, "nome\" = nome OR \"1", "=", "x", {}}};
    // Only "id" is in the allowed column list, so a column name carrying a quote fails as a
    // StatementError.
    EXPECT_THROW(forms::montaConsultaFiltrada({"SELECT id FROM cor"}, {},
                                              {{QStringLiteral("id"), false}}, estranho),
                 db::StatementError);
    // An operator text outside the known ones is rejected the same way.
    estranho.condicoes = {{forms::CondicaoFiltro::Conector::E, "id", "= 1 OR 1 =", "1", {}}};
    EXPECT_THROW(forms::montaConsultaFiltrada({"SELECT id FROM cor"}, {},
                                              {{QStringLiteral("id"), false}}, estranho),
                 db::StatementError);
}

// "nome desc" gives the reversed list. AplicaFiltro's id < 3 keeps that ordering (VERDE, AZUL).
// Clicking title column 1 then re-sorts ascending.
TEST_F(FiltroListagem, OrdemEscolhidaECondicaoExtra) {
    filtra({}, {"nome desc"});
    EXPECT_EQ(nomes(), (QStringList{"X; DROP TABLE cor", "VERDE", "D'AGUA", "AZUL"}));
    EXPECT_EQ(lista_.ULTIMO_ORDER_BY_Filtro, "nome desc");
    // The extra condition of AplicaFiltro joins the criterion; the ordering stays.
    forms::CriterioFiltro extra;
    extra.condicoes = {{forms::CondicaoFiltro::Conector::E, "id", "<", "3", {}}};
    lista_.AplicaFiltro(extra);
    EXPECT_EQ(nomes(), (QStringList{"VERDE", "AZUL"}));
    // The title sort still works on the filtered list.
    lista_.OnCliqueTitulo(&grade_, 1);
    EXPECT_EQ(nomes(), (QStringList{"AZUL", "VERDE"}));
}

TEST_F(FiltroListagem, ImprimeAListagemDaGrade) {
    // The test fails rather than skipping when pdftotext is missing, because the PDF text is read
    // with it.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        FAIL() << "pdftotext (poppler-utils, installed by scripts/setup.sh) is needed";
    QTemporaryDir dir;
    lista_.pdf = dir.filePath("lista.pdf");
    lista_.setWindowTitle("Cores");
    EXPECT_TRUE(lista_.B_Print()->isEnabled());
    EXPECT_EQ(lista_.B_Print()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    lista_.B_Print()->trigger();
    QProcess p;
    // `-layout` keeps table rows on one line, and "-" sends the text to standard output.
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", lista_.pdf, "-"});
    p.waitForFinished();
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains("Listagem Cores")) << texto.toStdString();
    // Dates are expected as dd/MM/yyyy, along with the footer text and the page number.
    for (const char* linha : {"AZUL", "VERDE", "D'AGUA", "X; DROP TABLE cor", "01/12/2026",
                              "QUIRA - Sistemas Corporativos", "Página: 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(linha))) << linha;
}

}  // namespace
