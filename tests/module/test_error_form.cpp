// The error form as the module uses it: every escaped error goes through the guard to
// TF_Erro, which shows the database's translation and keeps the raw text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

#include "app/error_guard.h"
#include "database/errors.h"
#include "database/transaction.h"
#include "support/test_database.h"
#include "ui/error/accounting_inconsistencies.h"
#include "ui/error/tf_erro.h"

namespace {

class ErrorForm : public testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<db::Session>(database_.connect());
        form_.session = [this] { return session_.get(); };
        form_.showAccountingInconsistencies = showAccountingInconsistencies;
        app::setErrorReporter(&form_);
    }
    void TearDown() override { app::setErrorReporter(nullptr); }

    // Runs the handler; whatever window is shown modally is recorded and closed.
    QStringList runAndCollectWindows(const std::function<void()>& handler) {
        QStringList seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                QString text = w->objectName();
                if (auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                    text += QStringLiteral(": ") + memo->toPlainText();
                if (auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGrid1")))
                    text += QStringLiteral(": %1 rows").arg(grid->model()->rowCount());
                seen << text;
                w->close();
            }
        });
        poll.start(10);
        app::guarded(handler);
        return seen;
    }

    TestDatabase database_;
    std::unique_ptr<db::Session> session_;
    TF_Erro form_;
};

TEST_F(ErrorForm, SilentAbortShowsNothing) {
    EXPECT_TRUE(runAndCollectWindows([] { app::abortSilently(); }).isEmpty());
}

TEST_F(ErrorForm, DatabaseErrorIsShownTranslatedWithTheRawTextKept) {
    db::Connection& conn = session_->main();
    conn.exec("create table t (id int primary key)");
    conn.exec("insert into t values (1)");
    const QStringList seen =
        runAndCollectWindows([&] { conn.exec("insert into t values (1)"); });
    EXPECT_EQ(seen, QStringList{"F_Erro: Registro já cadastrado."});
    EXPECT_TRUE(form_.sMensagemTecnica.contains("duplicate key"));

    form_.Copiarinformaestcnicas1Click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "****** Mensagem Exibida ******\r\nRegistro já cadastrado.\r\n\r\n"
              "****** Mensagem Técnica ******\r\n" + form_.sMensagemTecnica);
}

TEST_F(ErrorForm, TranslatesWhileTheMainTransactionHasFailed) {
    db::Connection& conn = session_->main();
    db::Transaction tx(conn);
    const QStringList seen = runAndCollectWindows([&] { conn.exec("select 1/0"); });
    EXPECT_TRUE(conn.transactionFailed());
    EXPECT_EQ(seen, QStringList{"F_Erro: Divisão por zero."});
}

TEST_F(ErrorForm, AccountingErrorWithoutInconsistenciesShowsNoWindow) {
    const QStringList seen = runAndCollectWindows(
        [] { throw db::DatabaseError("ORA-20001: CTB_ONLINE falha na contabilização"); });
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(ErrorForm, AccountingErrorListsTheInconsistenciesAndClearsThem) {
    db::Connection& conn = session_->main();
    conn.exec("select pkg_inconsistencia_contabil.registra_inconsistencia(1, "
              "statement_timestamp()::timestamp, 'NF 10', 'NFE', '10', 'conta sem contrapartida')");
    const QStringList seen = runAndCollectWindows(
        [] { throw db::DatabaseError("ORA-20001: CTB_ONLINE falha na contabilização"); });
    EXPECT_EQ(seen, QStringList{"F_ProcessarContabilizacaoInconsistencia: 1 rows"});
    EXPECT_EQ(conn.scalar("select count(*) from quira_fis.inconsistencia_contabilizacao").toInt(), 0);
    EXPECT_EQ(conn.scalar("select count(*) from quira_fis.inconsistencia_contabil_pendente").toInt(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
