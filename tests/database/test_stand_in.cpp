// Behaviour of the stand-in's own objects: state private to a connection and the
// host routines the foundation calls.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QDateTime>
#include <chrono>
#include <thread>

#include "database/connection.h"
#include "database/errors.h"
#include "database/transaction.h"
#include "support/test_database.h"

namespace {

// One TestDatabase, built from the Demo template, serves every test in the suite. It is created in
// SetUpTestSuite and deleted in TearDownTestSuite, so rows one test leaves behind are still there
// for the next unless that test removes them.
class StandIn : public testing::Test {
protected:
    static void SetUpTestSuite() { database_ = new TestDatabase(TestDatabase::Template::Demo); }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }
    // Each call opens a new connection, and so a new server backend. The user is expedicao unless
    // another is named. Tests open two to compare what each one sees.
    static std::unique_ptr<db::Connection> connect(const std::string& user = "expedicao") {
        return database_->connect(user);
    }
    // Reads the single value of a one-row query as an integer; it is used for the count(*) queries
    // below.
    static long long count(db::Connection& conn, const std::string& sql) {
        return conn.scalar(sql).toInt();
    }
    static TestDatabase* database_;
};
TestDatabase* StandIn::database_ = nullptr;

// The two tables whose rows belong to the connection that wrote them.
struct PrivateTable {
    const char* name;
    const char* insert;  // one row, value :v
    const char* count;
    const char* clear;
};
// insert takes the value as :v. count and clear match only the rows these tests write: chave 8, or
// names starting with *BDE*. The expected counts below assume no other such rows are visible.
const PrivateTable kPrivateTables[] = {
    {"quira.clausula_in", "insert into quira.clausula_in (chave, numero) values (8, :v)",
     "select count(*) from quira.clausula_in where chave = 8",
     "delete from quira.clausula_in where chave = 8"},
    {"quira.quira_session",
     "insert into quira.quira_session (name, n_value, c_value) values ('*BDE*LANGUAGE', :v, '2')",
     "select count(*) from quira.quira_session where name like '*BDE*%'",
     "delete from quira.quira_session where name like '*BDE*%'"},
};

// Each pass opens fresh connections, so the rows written by the previous pass belong to backends
// that are no longer the ones counting. a writes two rows and b writes one. Each sees only its own
// count, and b's clear leaves a's two rows in place.
TEST_F(StandIn, RowsStayWithTheConnectionThatWroteThem) {
    for (const PrivateTable& table : kPrivateTables) {
        SCOPED_TRACE(table.name);
        auto a = connect();
        auto b = connect();
        a->exec(table.insert, {{"v", 1}});
        a->exec(table.insert, {{"v", 2}});
        b->exec(table.insert, {{"v", 3}});
        EXPECT_EQ(count(*a, table.count), 2);
        EXPECT_EQ(count(*b, table.count), 1);

        b->exec(table.clear);
        EXPECT_EQ(count(*b, table.count), 0);
        EXPECT_EQ(count(*a, table.count), 2);
    }
}

TEST_F(StandIn, ABackendReusingAPidSeesNothingOfItsPredecessor) {
    auto admin = connect("postgres");
    auto conn = connect();
    // pg_backend_pid identifies conn's backend. The row admin inserts copies that pid but dates
    // the connection start one hour before the backend's real start, so it belongs to an earlier
    // backend with the same pid.
    const auto pid = conn->scalar("select pg_backend_pid()").toInt();
    // A row left by an earlier backend that had the same pid.
    admin->exec(
        "insert into quira.clausula_in_conexao (chave, numero, pid, inicio_conexao) "
        "select 8, 99, pid, backend_start - interval '1 hour' from pg_stat_activity where pid = :p",
        {{"p", pid}});

    // conn must not count the old row. Its own delete must also remove that row from
    // clausula_in_conexao, as admin's count afterwards shows.
    EXPECT_EQ(count(*conn, "select count(*) from quira.clausula_in where chave = 8"), 0);
    conn->exec("delete from quira.clausula_in where chave = 8");
    EXPECT_EQ(count(*admin, "select count(*) from quira.clausula_in_conexao where numero = 99"), 0);
}

TEST_F(StandIn, RowsOfEndedConnectionsGoAtTheNextClear) {
    auto admin = connect("postgres");
    auto gone = connect();
    // The pid is read before reset, because the connection cannot be queried once it is gone.
    const auto pid = gone->scalar("select pg_backend_pid()").toInt();
    gone->exec("insert into quira.clausula_in (chave, numero) values (9, 1)");
    gone.reset();
    // Closing the client does not end the backend at once. This waits up to 100 × 50 ms, about
    // five seconds, for the pid to leave pg_stat_activity, so the next clear sees that backend as
    // ended.
    for (int i = 0; i < 100 && admin->scalar("select count(*) from pg_stat_activity where pid = :p",
                                             {{"p", pid}})
                                       .toInt() > 0;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    auto conn = connect();
    // The delete targets chave 1, which the ended connection never used (it wrote chave 9). Any
    // removal of its row therefore comes from clearing the rows of ended backends, not from the
    // predicate.
    conn->exec("delete from quira.clausula_in where chave = 1");
    EXPECT_EQ(count(*admin, "select count(*) from quira.clausula_in_conexao where pid = " +
                                std::to_string(pid)),
              0);
}

// A transaction keeps the list of live backends it first read; the clearing must not
// take a connection opened after that for an ended one.
TEST_F(StandIn, ClearingInALongTransactionSparesConnectionsOpenedMeanwhile) {
    // The order matters: a's transaction starts before b connects, so b's backend is new to a. b's
    // row with chave 5 must survive both a's delete of chave 1 and the commit.
    auto a = connect();
    db::Transaction transaction(*a);
    a->exec("insert into quira.clausula_in (chave, numero) values (1, 1)");
    auto b = connect();
    b->exec("insert into quira.clausula_in (chave, numero) values (5, 1)");
    a->exec("delete from quira.clausula_in where chave = 1");
    transaction.commit();
    EXPECT_EQ(count(*b, "select count(*) from quira.clausula_in where chave = 5"), 1);
}

TEST_F(StandIn, CurrentCompanyBelongsToTheConnection) {
    auto a = connect();
    auto b = connect();
    // A fresh connection reads null before any set_empresa. a and b then set different values, and
    // each reads back only its own.
    EXPECT_TRUE(a->scalar("select pkg_quira.get_empresa()").isNull());
    a->exec("select pkg_quira.set_empresa(:e)", {{"e", 1}});
    b->exec("select pkg_quira.set_empresa(:e)", {{"e", 2}});
    EXPECT_EQ(a->scalar("select pkg_quira.get_empresa()").toInt(), 1);
    EXPECT_EQ(b->scalar("select pkg_quira.get_empresa()").toInt(), 2);
}

TEST_F(StandIn, NlsParametersReadDatesDayFirst) {
    auto conn = connect();
    // After this call the first field of the date literal is taken as the day and the second as
    // the month, matching the argument order of QDate in the check.
    conn->exec("select quira.set_nls_parameters()");
    EXPECT_EQ(conn->scalar("select '03/04/2025'::date").toDate(), QDate(2025, 4, 3));
}

// Real server errors, as libpq reports them in full ("ERROR:  ...", DETAIL, CONTEXT)
// and as their primary message alone, both come back as the operator's text.
TEST_F(StandIn, ErrorMessagesAreTranslatedForTheOperator) {
    struct Case {
        const char* failing;
        const char* expected;  // null: the raw text comes back unchanged
    };
    // Each statement fails in the server for a different reason: a duplicate key, a missing
    // referenced row, dependent rows, a null in a required column, a check rule, a raised
    // exception, and an unknown table whose text must come back unchanged.
    const Case cases[] = {
        {"insert into quira_fis.empresa (codigo_empresa, razao_social) values (1, 'X')",
         "Registro já cadastrado."},
        {"insert into quira_pec.pesagem (id_pesagem, codigo_empresa, id_categoria_pesagem) "
         "values (9, 99, 1)",
         "O registro relacionado informado não está cadastrado."},
        {"delete from quira_fis.empresa where codigo_empresa = 1",
         "O registro não pode ser excluído ou alterado: existem registros que dependem dele."},
        {"insert into quira_fis.empresa (codigo_empresa) values (7)",
         "O campo RAZAO_SOCIAL é obrigatório."},
        {"insert into quira.config_quira (id_config) values (2)",
         "Valor não permitido pela regra CONFIG_QUIRA_ID_CONFIG_CHECK."},
        {"do $$ begin raise exception 'Romaneio 12 já encerrado!'; end $$",
         "Romaneio 12 já encerrado!"},
        {"select * from quira.tabela_inexistente", nullptr},
    };
    auto admin = connect("postgres");
    auto conn = connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // The failing statement runs through raw libpq on admin's handle, so the result status and
        // the error fields can be read directly. conn is used only to translate.
        PGresult* res = PQexec(admin->handle(), c.failing);
        ASSERT_EQ(PQresultStatus(res), PGRES_FATAL_ERROR);
        const std::string full = PQresultErrorMessage(res);
        const std::string primary = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY);
        PQclear(res);
        // Both the full message and the primary field alone must give the same translation. For
        // the unknown-table case, each raw text must come back exactly as it went in.
        for (const std::string& raw : {full, primary}) {
            const QString translated =
                conn->scalar("select pkg_erro.mensagem_erro(:m)", {{"m", raw}}).toString();
            EXPECT_EQ(translated, QString::fromUtf8(c.expected ? c.expected : raw.c_str()));
        }
    }
    // Text already in the ORA-20001: form loses its prefix and keeps the message.
    EXPECT_EQ(
        conn->scalar("select pkg_erro.mensagem_erro('ORA-20001: Pedido bloqueado.')").toString(),
        "Pedido bloqueado.");
}

TEST_F(StandIn, LayoutUseIsStampedWithLocalServerTime) {
    auto admin = connect("postgres");
    // A second layout row lets the test check that only the id passed gets stamped: row 2 must
    // stay null.
    admin->exec("insert into quira_ven.layout_exp (id_layout_exp, descricao) values (2, 'OUTRO')");
    auto conn = connect();
    // before and after bracket the call with the server's localtimestamp. The stamp has to fall
    // between them, so it must be written in the same local time.
    const QDateTime before = conn->scalar("select localtimestamp").toDateTime();
    conn->exec("select pkg_layout_exp.setar_data_utilizacao(:id)", {{"id", 1.0}});
    const QDateTime after = conn->scalar("select localtimestamp").toDateTime();

    const QDateTime stamp =
        conn->scalar("select data_utilizacao from quira_ven.layout_exp where id_layout_exp = 1")
            .toDateTime();
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);
    EXPECT_TRUE(
        conn->scalar("select data_utilizacao from quira_ven.layout_exp where id_layout_exp = 2")
            .isNull());
}

TEST_F(StandIn, PendingAccountingInconsistenciesBelongToTheConnection) {
    // Every note uses the same fixed values and differs only in :chave, so the like 'A%' count
    // below tells a's notes apart from b's.
    const char* note =
        "select pkg_inconsistencia_contabil.registra_inconsistencia(1, localtimestamp, :chave, "
        "'NF', '123', 'Conta contábil não informada')";
    const char* recorded = "select count(*) from quira_fis.inconsistencia_contabilizacao";
    auto a = connect();
    auto b = connect();
    a->exec(note, {{"chave", "A1"}});
    a->exec(note, {{"chave", "A2"}});
    b->exec(note, {{"chave", "B1"}});

    // grava writes only the calling connection's pending notes, here a's two. b's zera clears b's
    // pending note, so b's grava adds nothing and the total stays 2, all from a.
    a->exec("select pkg_inconsistencia_contabil.grava_inconsistencia()");
    EXPECT_EQ(count(*a, recorded), 2);
    b->exec("select pkg_inconsistencia_contabil.zera_inconsistencia()");
    b->exec("select pkg_inconsistencia_contabil.grava_inconsistencia()");
    EXPECT_EQ(count(*a, recorded), 2);
    EXPECT_EQ(count(*a,
                    "select count(*) from quira_fis.inconsistencia_contabilizacao "
                    "where chave like 'A%'"),
              2);
}

}  // namespace
