/*
 * Checks how QueryTableModel formats database values, how it maps result columns onto declared
 * column definitions, and how TF_Consult_Form5 sorts when a title is clicked. Results are built in
 * memory with libpq's result-building calls, so no server is needed. A title click asks the model
 * for the sort field as the result spells it. A column the result lacks must throw StatementError
 * and leave the query lines, rows and override cursor as they were. This holds whether the test
 * catches the exception or it reaches the installed ErrorReporter.
 */
#include <libpq-fe.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <stdexcept>

#include "app/error_guard.h"
#include "database/errors.h"
#include "ui/forms/consult_form5.h"
#include "ui/forms/query_table_model.h"

namespace {

// A result as the server would send it, built without a connection.
db::Result makeResult(const std::vector<std::pair<const char*, Oid>>& columns,
                      const std::vector<std::vector<const char*>>& rows) {
    // Creates an empty tuples result without a connection, whose column descriptions and cells are
    // then filled in by hand.
    PGresult* res = PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK);
    std::vector<PGresAttDesc> attrs(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        attrs[i] = PGresAttDesc{};
        attrs[i].name = const_cast<char*>(columns[i].first);
        attrs[i].typid = columns[i].second;
        // typlen -1 marks a variable-length type and atttypmod -1 means no type modifier.
        attrs[i].typlen = -1;
        attrs[i].atttypmod = -1;
    }
    PQsetResultAttrs(res, int(attrs.size()), attrs.data());
    // A null cell pointer is stored with length -1, which libpq records as SQL NULL.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            PQsetvalue(res, int(r), int(c), const_cast<char*>(rows[r][c]),
                       rows[r][c] ? int(strlen(rows[r][c])) : -1);
    return db::Result(res);
}

// These type ids are written into each column description of the built result.
constexpr Oid kInt4 = 23, kNumeric = 1700, kText = 25, kDate = 1082;

// Builds two rows; the second has a null date, so a test can check that the cell shows blank.
db::Result boxes() {
    return makeResult(
        {{"numero_caixa", kInt4}, {"peso_liquido", kNumeric}, {"data_producao", kDate}},
        {{"17", "1234.5", "2024-03-09"}, {"3", "8.125", nullptr}});
}

// Tests compare query().lines() against these lines to show that a refused sort left the text
// untouched.
const QStringList kSql{"SELECT /*PRG #7843*/ numero_caixa, peso_liquido, data_producao",
                       "FROM quira_pcp.lote_entrada", "/* Clausula WHERE */",
                       "/* Clausula ORDER BY */", "ORDER BY numero_caixa"};

// Four definitions over a three-column result, so index 3 has no data and cannot be sorted.
QList<forms::QueryColumn> boxColumns() {
    return {{"NUMERO_CAIXA", "Caixa", {}, {}},
            {"PESO_LIQUIDO", "Peso", "#,##0.000", {}},
            {"DATA_PRODUCAO", "Produção", {}, {}},
            {"SEQUENCIAL_ROMANEIO", "Romaneio", {}, {}}};  // not returned by the query
}

// Makes the protected bindTitleClick callable from the test.
class Consult : public TF_Consult_Form5 {
public:
    using TF_Consult_Form5::bindTitleClick;
};

// Keeps each reported exception's message so a test can check what reached the reporter.
class RecordingReporter : public app::ErrorReporter {
public:
    QStringList messages;
    void report(const std::exception& e) override { messages << e.what(); }
};

}  // namespace

// Lets db::Value be used as a QTest data column.
Q_DECLARE_METATYPE(db::Value)

class QueryGridTest : public QObject {
    Q_OBJECT
private slots:
    void displayText_data();
    void displayText();
    void showsTheResultUnderItsColumnDefinitions();
    void sortFieldIsTheResultsOwnColumnName();
    void cliqueTituloRefusesAColumnTheQueryDoesNotReturn();
    void titleClickReportsTheRefusalAndRestoresTheCursor();
};

void QueryGridTest::displayText_data() {
    QTest::addColumn<db::Value>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // Format masks use ',' for grouping and '.' for decimals, while the output uses '.' and ','.
    // For example, #,##0.00 over 1234567.5 gives 1.234.567,50. An empty format shows the value as
    // it comes, dates show as day/month/year, null is blank and text ignores the mask.
    QTest::newRow("numeric grouped") << db::Value(db::Numeric{"1234567.5"}) << "#,##0.00"
                                     << "1.234.567,50";
    QTest::newRow("numeric no grouping") << db::Value(db::Numeric{"1234.5"}) << "0.000"
                                         << "1234,500";
    QTest::newRow("numeric as it comes") << db::Value(db::Numeric{"-12.50"}) << ""
                                         << "-12,50";
    QTest::newRow("float as it comes") << db::Value(0.25) << ""
                                       << "0,25";
    QTest::newRow("integer") << db::Value(42) << ""
                             << "42";
    QTest::newRow("integer masked") << db::Value(4200) << ",0"
                                    << "4.200";
    QTest::newRow("date") << db::Value(QDate(2024, 3, 9)) << ""
                          << "09/03/2024";
    QTest::newRow("null") << db::Value() << "#,##0.00"
                          << "";
    QTest::newRow("text") << db::Value("CX 1.5") << "#,##0.00"
                          << "CX 1.5";
}

void QueryGridTest::displayText() {
    QFETCH(db::Value, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(forms::QueryTableModel::displayText(value, format), expected);
}

void QueryGridTest::showsTheResultUnderItsColumnDefinitions() {
    forms::QueryTableModel model(db::Query(kSql), boxColumns());
    model.setResult(boxes());

    QCOMPARE(model.rowCount(), 2);
    // There are four columns because the definitions set the count, even though the result has
    // only three.
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), "Peso");
    QCOMPARE(model.data(model.index(0, 0)).toString(), "17");
    // The mask #,##0.000 turns 1234.5 into 1.234,500, while ValueRole returns the raw number, as
    // the 8.125 check below shows.
    QCOMPARE(model.data(model.index(0, 1)).toString(), "1.234,500");
    QCOMPARE(model.data(model.index(0, 2)).toString(), "09/03/2024");
    QCOMPARE(model.data(model.index(1, 2)).toString(), "");
    QCOMPARE(model.data(model.index(1, 3)).toString(), "");  // a field the result lacks
    QCOMPARE(model.data(model.index(1, 1), forms::QueryTableModel::ValueRole).toDouble(), 8.125);
    const auto align = [&](int col) {
        return int(model.data(model.index(0, col), Qt::TextAlignmentRole).value<Qt::Alignment>());
    };
    // The numeric column is aligned right and the date column left.
    QCOMPARE(align(1), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(align(2), int(Qt::AlignLeft | Qt::AlignVCenter));
    // value() finds the field by its declared upper-case name, while the result spells it in lower
    // case.
    QCOMPARE(model.value(1, "NUMERO_CAIXA").toInt(), 3);
}

void QueryGridTest::sortFieldIsTheResultsOwnColumnName() {
    forms::QueryTableModel model(db::Query(kSql), boxColumns());
    // Not opened: no column can be sorted.
    QVERIFY_THROWS_EXCEPTION(db::StatementError, model.sortField(0));

    model.setResult(boxes());
    QCOMPARE(model.sortField(0), "numero_caixa");  // as the server spells it
    QCOMPARE(model.sortField(2), "data_producao");
    // Index 3 is declared but missing from the result, while 4 and -1 fall outside the
    // definitions; all three throw.
    QVERIFY_THROWS_EXCEPTION(db::StatementError, model.sortField(3));
    QVERIFY_THROWS_EXCEPTION(db::StatementError, model.sortField(4));
    QVERIFY_THROWS_EXCEPTION(db::StatementError, model.sortField(-1));
}

void QueryGridTest::cliqueTituloRefusesAColumnTheQueryDoesNotReturn() {
    Consult form;
    QTableView grid(form.clientArea());
    forms::QueryTableModel model(db::Query(kSql), boxColumns());
    model.setResult(boxes());
    grid.setModel(&model);

    // The click on the missing column throws, and the checks after it show the query lines, rows
    // and cursor are unchanged.
    QVERIFY_THROWS_EXCEPTION(db::StatementError, form.CliqueTitulo(&grid, 3));
    QCOMPARE(model.query().lines(), kSql);
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(!QGuiApplication::overrideCursor());

    // A grid over anything but a query is refused the same way.
    QStandardItemModel other(1, 1);
    grid.setModel(&other);
    // Index 0 exists in this model, yet the click is still refused because the model is not a
    // QueryTableModel.
    QVERIFY_THROWS_EXCEPTION(db::StatementError, form.CliqueTitulo(&grid, 0));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void QueryGridTest::titleClickReportsTheRefusalAndRestoresTheCursor() {
    RecordingReporter reporter;
    // The reporter is installed before the click and removed right after it, so an exception from
    // the click handler lands in messages.
    app::setErrorReporter(&reporter);
    Consult form;
    // The grid is parented to the form's client area, which deletes it.
    auto* grid = new QTableView(form.clientArea());
    forms::QueryTableModel model(db::Query(kSql), boxColumns());
    model.setResult(boxes());
    grid->setModel(&model);
    // The grid is made wide enough that the fourth column's title falls inside the visible header.
    grid->resize(600, 200);
    form.bindTitleClick(grid);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QHeaderView* header = grid->horizontalHeader();
    // Aims 5 pixels into column 3's title at mid-height.
    const QPoint title(header->sectionViewportPosition(3) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    app::setErrorReporter(nullptr);

    QCOMPARE(reporter.messages.size(), 1);
    // The reported message names the field the result lacks.
    QVERIFY(reporter.messages[0].contains("SEQUENCIAL_ROMANEIO"));
    QCOMPARE(model.query().lines(), kSql);
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(QueryGridTest)
#include "test_query_grid.moc"
