// The error form as the module uses it: every escaped error goes through the guard to
// TF_Erro, which shows the database's translation and keeps the raw text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "app/error_guard.h"
#include "database/errors.h"
#include "database/transaction.h"
#include "support/test_database.h"
#include "ui/error/accounting_inconsistencies.h"
#include "ui/error/inconsistency_report.h"
#include "ui/error/tf_erro.h"

namespace {

class ErrorForm : public testing::Test {
protected:
    // Each test gets a fresh session and reports through form_.
    void SetUp() override {
        session_ = std::make_unique<db::Session>(database_.connect());
        // form_ reaches the session through a callable. One test swaps it for one that returns
        // nullptr.
        form_.session = [this] { return session_.get(); };
        // The listing hook can be replaced; one case makes it throw.
        form_.showAccountingInconsistencies = showAccountingInconsistencies;
        // app::guarded sends the errors it catches to this reporter. TearDown resets it because
        // form_ dies with the fixture.
        app::setErrorReporter(&form_);
    }
    void TearDown() override { app::setErrorReporter(nullptr); }

    // Runs the handler; whatever window is shown modally is recorded and closed.
    QStringList runAndCollectWindows(const std::function<void()>& handler) {
        // Each entry is the window's objectName, followed by the memo text, the grid's row count
        // or the message box text when the window has one.
        QStringList seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                QString text = w->objectName();
                if (auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                    text += QStringLiteral(": ") + memo->toPlainText();
                if (auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGrid1")))
                    text += QStringLiteral(": %1 rows").arg(grid->model()->rowCount());
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    text += QStringLiteral(": ") + box->text();
                seen << text;
                w->close();
            }
        });
        // The timer also fires inside a modal window's own event loop. That is how a window opened
        // within guarded is seen and then closed, letting guarded return.
        poll.start(10);
        app::guarded(handler);
        return seen;
    }

    TestDatabase database_;
    std::unique_ptr<db::Session> session_;
    TF_Erro form_;
};

TEST_F(ErrorForm, SilentAbortShowsNothing) {
    // abortSilently ends the handler without any window.
    EXPECT_TRUE(runAndCollectWindows([] { app::abortSilently(); }).isEmpty());
}

TEST_F(ErrorForm, DatabaseErrorIsShownTranslatedWithTheRawTextKept) {
    db::Connection& conn = session_->main();
    conn.exec("create table t (id int primary key)");
    conn.exec("insert into t values (1)");
    // The second insert of key 1 breaks the primary key. The form shows the translation, and the
    // server's text is kept in sMensagemTecnica.
    const QStringList seen = runAndCollectWindows([&] { conn.exec("insert into t values (1)"); });
    EXPECT_EQ(seen, QStringList{"F_Erro: Registro já cadastrado."});
    EXPECT_TRUE(form_.sMensagemTecnica.contains("duplicate key"));

    // The copied text puts the shown message and the technical message under their own headers,
    // separated by CRLF.
    form_.Copiarinformaestcnicas1Click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "****** Mensagem Exibida ******\r\nRegistro já cadastrado.\r\n\r\n"
              "****** Mensagem Técnica ******\r\n" +
                  form_.sMensagemTecnica);
}

TEST_F(ErrorForm, TranslatesWhileTheMainTransactionHasFailed) {
    db::Connection& conn = session_->main();
    db::Transaction tx(conn);
    // The division by zero leaves tx failed, yet the translated message still appears.
    const QStringList seen = runAndCollectWindows([&] { conn.exec("select 1/0"); });
    EXPECT_TRUE(conn.transactionFailed());
    EXPECT_EQ(seen, QStringList{"F_Erro: Divisão por zero."});
}

// Without a server nothing can translate: the operator reads what happened and what to
// do, never libpq's text.
TEST_F(ErrorForm, LostConnectionIsShownInTheOperatorsLanguage) {
    db::Connection& conn = session_->main();
    const auto pid = conn.scalar("select pg_backend_pid()").toInt();
    // The backend is ended from a second connection, so the session's next statement finds its
    // connection gone.
    database_.connect()->exec("select pg_terminate_backend(:pid::int)", {{"pid", pid}});
    const QStringList seen = runAndCollectWindows([&] { conn.exec("select 1"); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("F_Erro: ") +
                                QString::fromUtf8(db::kMsgConexaoPerdidaRefeita)});
}

TEST_F(ErrorForm, AccountingErrorWithoutInconsistenciesShowsNoWindow) {
    // No inconsistency is recorded, so the accounting error opens no window.
    const QStringList seen = runAndCollectWindows(
        [] { throw db::DatabaseError("ORA-20001: CTB_ONLINE falha na contabilização"); });
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(ErrorForm, AccountingErrorListsTheInconsistenciesAndClearsThem) {
    db::Connection& conn = session_->main();
    // Records one inconsistency on this connection. The error lists it in the grid, and both
    // tables end up empty.
    conn.exec(
        "select pkg_inconsistencia_contabil.registra_inconsistencia(1, "
        "statement_timestamp()::timestamp, 'NF 10', 'NFE', '10', 'conta sem contrapartida')");
    const QStringList seen = runAndCollectWindows(
        [] { throw db::DatabaseError("ORA-20001: CTB_ONLINE falha na contabilização"); });
    EXPECT_EQ(seen, QStringList{"F_ProcessarContabilizacaoInconsistencia: 1 rows"});
    EXPECT_EQ(conn.scalar("select count(*) from quira_fis.inconsistencia_contabilizacao").toInt(),
              0);
    EXPECT_EQ(
        conn.scalar("select count(*) from quira_fis.inconsistencia_contabil_pendente").toInt(), 0);
}

// A failure while recording, listing or clearing is shown with the accounting error,
// and the connection's pending inconsistencies are still cleared.
TEST_F(ErrorForm, AccountingFailureIsShownAndTheClearingStillRuns) {
    const char* accounting = "ORA-20001: CTB_ONLINE falha na contabilização";
    struct Case {
        const char* name;
        std::function<void(db::Connection&)> breakIt;
        std::function<void(db::Connection&)> restore;
        const char* failure;
    };
    // One case renames the recording function and the other makes the listing hook throw. restore
    // runs after the windows are collected, so the next case starts from working functions.
    const Case cases[] = {
        {"recording fails",
         [](db::Connection& c) {
             c.exec(
                 "alter function pkg_inconsistencia_contabil.grava_inconsistencia() rename to "
                 "grava_x");
         },
         [](db::Connection& c) {
             c.exec(
                 "alter function pkg_inconsistencia_contabil.grava_x() rename to "
                 "grava_inconsistencia");
         },
         "grava_inconsistencia"},
        {"listing fails",
         [this](db::Connection&) {
             form_.showAccountingInconsistencies = [](db::Connection&) {
                 throw std::runtime_error("lista indisponível");
             };
         },
         [this](db::Connection&) {
             form_.showAccountingInconsistencies = showAccountingInconsistencies;
         },
         "lista indisponível"},
    };
    db::Connection& conn = session_->main();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn.exec(
            "select pkg_inconsistencia_contabil.registra_inconsistencia(1, "
            "statement_timestamp()::timestamp, 'NF 10', 'NFE', '10', 'conta sem contrapartida')");
        c.breakIt(conn);
        const QStringList seen = runAndCollectWindows([&] { throw db::DatabaseError(accounting); });
        c.restore(conn);
        ASSERT_EQ(seen.size(), 1);
        // The failure is shown as MensagemErro, beginning with the accounting error and carrying
        // the failing step's text.
        EXPECT_TRUE(seen[0].startsWith(QStringLiteral("MensagemErro: ") + accounting))
            << seen[0].toStdString();
        EXPECT_TRUE(seen[0].contains(c.failure)) << seen[0].toStdString();
        EXPECT_EQ(
            conn.scalar("select count(*) from quira_fis.inconsistencia_contabil_pendente").toInt(),
            0);
        EXPECT_EQ(
            conn.scalar("select count(*) from quira_fis.inconsistencia_contabilizacao").toInt(), 0);
    }
}

TEST_F(ErrorForm, AccountingErrorWithoutSessionIsShownPlainly) {
    // Without a session nothing is looked up, and the accounting error is shown as it came.
    form_.session = [] { return nullptr; };
    const QStringList seen = runAndCollectWindows(
        [] { throw db::DatabaseError("ORA-20001: CTB_ONLINE falha na contabilização"); });
    EXPECT_EQ(seen, QStringList{"MensagemErro: ORA-20001: CTB_ONLINE falha na contabilização"});
}

// Another workstation's recorded inconsistencies are neither listed nor cleared here.
TEST_F(ErrorForm, AccountingErrorClearsOnlyThisWorkstationsRows) {
    auto other = database_.connect();
    // The other workstation records and saves its own inconsistency on its own connection.
    other->exec(
        "select pkg_inconsistencia_contabil.registra_inconsistencia(2, "
        "statement_timestamp()::timestamp, 'NF 20', 'NFE', '20', 'outra estação')");
    other->exec("select pkg_inconsistencia_contabil.grava_inconsistencia()");

    const QStringList seen = runAndCollectWindows(
        [] { throw db::DatabaseError("ORA-20001: CTB_ONLINE falha na contabilização"); });
    EXPECT_TRUE(seen.isEmpty()) << seen.join('\n').toStdString();
    // Its saved row is still there after this workstation's error was handled.
    EXPECT_EQ(other->scalar("select count(*) from quira_fis.inconsistencia_contabilizacao").toInt(),
              1);
}

QStringList pageTexts(const ReportPage& page) {
    QStringList texts;
    for (const ReportText& t : page) texts << t.text;
    return texts;
}

TEST(InconsistencyReport, EveryPageHasTheColumnLabelsAndTheFooter) {
    InconsistencyReport report{"FRIGORIFICO QUIRA LTDA",
                               "15/12/2026 a 15/12/2026",
                               QDateTime(QDate(2026, 12, 15), QTime(10, 30)),
                               {}};
    // Thirty rows, at a dozen lines per page, lay out on three pages.
    for (int i = 1; i <= 30; ++i)
        report.rows.append({"1", "15/12/2026", QStringLiteral("NF %1").arg(i), "NFE",
                            QString::number(i), "conta sem contrapartida"});
    // Room for the header and a dozen lines per page.
    const QList<ReportPage> pages = layoutInconsistencyReport(report, QSizeF(800, 200), 10);
    ASSERT_EQ(pages.size(), 3);
    const QStringList labels{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
    int lines = 0;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList texts = pageTexts(pages[p]);
        for (const QString& label : labels)
            EXPECT_TRUE(texts.contains(label)) << label.toStdString();
        EXPECT_TRUE(texts.contains("Relação Inconsistências Contabilização"));
        EXPECT_TRUE(texts.contains("Empresa: FRIGORIFICO QUIRA LTDA"));
        EXPECT_TRUE(texts.contains("Período: 15/12/2026 a 15/12/2026"));
        EXPECT_TRUE(texts.contains("Emissão: 15/12/2026 10:30:00"));
        EXPECT_TRUE(texts.contains(QStringLiteral("Pag.: %1").arg(p + 1)));
        lines += int(texts.filter("conta sem contrapartida").size());
        for (const ReportText& t : pages[p]) {
            // Every text box lies within the page height of 200.
            EXPECT_GE(t.box.top(), 0);
            EXPECT_LE(t.box.bottom(), 200) << t.text.toStdString();
        }
    }
    EXPECT_EQ(lines, 30) << "every inconsistency printed once";

    // Painted, each laid-out page is a page of the document.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        paintReportPages(writer, pages);
    }
    // Each page the PDF writer emits has one "/Type /Page" object, so the count equals the number
    // of laid-out pages.
    EXPECT_EQ(pdf.data().count("/Type /Page\n"), 3);

    report.rows.clear();
    // With no rows the report still has one page, numbered 1.
    const QList<ReportPage> empty = layoutInconsistencyReport(report, QSizeF(800, 200), 10);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_TRUE(pageTexts(empty[0]).contains("Pag.: 1"));
}

}  // namespace

int main(int argc, char** argv) {
    // Without a display, the widget tests run on the offscreen platform unless one is already
    // chosen. The QApplication must exist before any widget or clipboard is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
