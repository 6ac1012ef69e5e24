#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QTimeZone>
#include <chrono>

#include "database/connection.h"
#include "database/errors.h"
#include "database/generic_plans.h"
#include "database/session.h"
#include "database/transaction.h"
#include "support/test_database.h"

namespace {

class ConnectionTest : public testing::Test {
protected:
    // Shared by every test in the suite: built before the first test and deleted after the last,
    // so the tests share one database.
    static void SetUpTestSuite() { database_ = new TestDatabase(); }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }
    // The table outlives each test in the shared database, so it is created only if absent and
    // then truncated, and each test starts with an empty t_items on a fresh connection.
    void SetUp() override {
        conn_ = db::Connection::open(database_->conninfo());
        conn_->exec("create table if not exists t_items (id int primary key, name text)");
        conn_->exec("truncate t_items");
    }
    // Takes any connection so that a second connection can count only what has been committed.
    long long count(db::Connection& c) { return c.scalar("select count(*) from t_items").toInt(); }

    static TestDatabase* database_;
    std::unique_ptr<db::Connection> conn_;
};
TestDatabase* ConnectionTest::database_ = nullptr;

TEST_F(ConnectionTest, ValuesRoundTripWithTheirTypes) {
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    struct Case {
        const char* cast;
        db::Value in;
        db::Value::Kind kind;
    };
    // Each value is bound as :v, cast on the server and must come back with the listed kind and an
    // equal value. The cases cover an int8 above 32 bits, a numeric with more digits than a double
    // holds, text with quotes and a ":nome" that must not be taken for a parameter, a leap-day
    // timestamp with milliseconds, bytes that hold a NUL, and a null.
    const Case cases[] = {
        {"int8", db::Value(1234567890123LL), db::Value::Kind::Integer},
        {"int4", db::Value(-7), db::Value::Kind::Integer},
        {"float8", db::Value(0.1), db::Value::Kind::Float},
        {"numeric", db::Value(db::Numeric{"-12345678901234567890.123456"}),
         db::Value::Kind::Numeric},
        {"text", db::Value(QStringLiteral("Expedição ç 'aspas' :nome")), db::Value::Kind::Text},
        {"date", db::Value(QDate(2026, 12, 31)), db::Value::Kind::Date},
        {"timestamp", db::Value(stamp), db::Value::Kind::DateTime},
        {"bytea", db::Value(QByteArray("\x00\x01\xff\\x", 5)), db::Value::Kind::Bytes},
        {"boolean", db::Value(true), db::Value::Kind::Boolean},
        {"text", db::Value(), db::Value::Kind::Null},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cast);
        // Only the cast is spliced into the SQL text; the value itself travels as the :v
        // parameter.
        db::Value out = conn_->scalar(std::string("select :v::") + c.cast, {{"v", c.in}});
        EXPECT_EQ(out.kind(), c.kind);
        EXPECT_EQ(out, c.in);
    }
}

TEST_F(ConnectionTest, NumbersNeverDependOnTheLocale) {
    // pt_BR uses a comma as its decimal separator, so any locale-dependent formatting would turn
    // 1.25 into "1,25" and break both checks; "C" is restored afterwards.
    setlocale(LC_ALL, "pt_BR.UTF-8");
    EXPECT_DOUBLE_EQ(conn_->scalar("select :v::float8 * 2", {{"v", 1.25}}).toDouble(), 2.5);
    EXPECT_EQ(conn_->scalar("select 1234.5::numeric").toString(), "1234.5");
    setlocale(LC_ALL, "C");
}

// A double 42.0 and a string "42" must both match the integer key 42 and find row 'x'.
TEST_F(ConnectionTest, FloatKeysCompareWithIntegerAndNumericColumns) {
    conn_->exec("insert into t_items values (42, 'x')");
    EXPECT_EQ(conn_->scalar("select name from t_items where id = :id", {{"id", 42.0}}).toString(),
              "x");
    EXPECT_EQ(conn_->scalar("select name from t_items where id = :id", {{"id", "42"}}).toString(),
              "x");
}

TEST_F(ConnectionTest, MissingParameterIsRefusedBeforeReachingTheServer) {
    // Only :a is bound, so the unbound :b must raise StatementError on the client side.
    EXPECT_THROW(conn_->exec("select :a, :b", {{"a", 1}}), db::StatementError);
}

// A duplicate key must arrive as UniqueViolation with SQLSTATE 23505 and the server's text, and
// division by zero must arrive as DatabaseError with 22012; FAIL() runs only if nothing was
// thrown.
TEST_F(ConnectionTest, ErrorsCarryTheirSqlStateAndType) {
    conn_->exec("insert into t_items values (1, 'a')");
    try {
        conn_->exec("insert into t_items values (1, 'b')");
        FAIL() << "no error";
    } catch (const db::UniqueViolation& e) {
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_NE(std::string(e.what()).find("duplicate key"), std::string::npos);
    }
    try {
        conn_->exec("select 1/0");
        FAIL() << "no error";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.sqlState(), "22012");
    }
}

// conn_ kills the other session's backend, so the next statement on other must report
// ConnectionLost and not a generic error.
TEST_F(ConnectionTest, TerminatedBackendIsALostConnection) {
    auto other = db::Connection::open(database_->conninfo());
    const auto pid = other->scalar("select pg_backend_pid()").toInt();
    conn_->exec("select pg_terminate_backend(:pid::int)", {{"pid", pid}});
    EXPECT_THROW(other->exec("select 1"), db::ConnectionLost);
}

// A guard that is destroyed without commit() rolls back. The committed row is then counted from a
// separate connection, which sees only committed data.
TEST_F(ConnectionTest, RollbackLeavesNothingAndCommitKeeps) {
    {
        db::Transaction tx(*conn_);
        conn_->exec("insert into t_items values (1, 'a')");
    }
    EXPECT_EQ(count(*conn_), 0);
    {
        db::Transaction tx(*conn_);
        conn_->exec("insert into t_items values (2, 'b')");
        tx.commit();
    }
    auto other = db::Connection::open(database_->conninfo());
    EXPECT_EQ(count(*other), 1);
}

// The inner guard opens on a connection that is already in a transaction, so it is a savepoint.
// The duplicate key aborts the transaction, the savepoint rollback drops row 2, and rows 1 and 3
// commit, giving "kept,after".
TEST_F(ConnectionTest, SavepointRollsBackInsideAKeptTransaction) {
    db::Transaction outer(*conn_);
    conn_->exec("insert into t_items values (1, 'kept')");
    {
        db::Transaction inner(*conn_);
        EXPECT_TRUE(inner.isSavepoint());
        conn_->exec("insert into t_items values (2, 'undone')");
        EXPECT_THROW(conn_->exec("insert into t_items values (2, 'dup')"), db::UniqueViolation);
        // the guard's rollback to the savepoint also clears the failed state
    }
    conn_->exec("insert into t_items values (3, 'after')");
    outer.commit();
    auto other = db::Connection::open(database_->conninfo());
    EXPECT_EQ(other->scalar("select string_agg(name, ',' order by id) from t_items").toString(),
              "kept,after");
}

TEST_F(ConnectionTest, NamedTransactionsJoinOrKeepApartFromTheOpenOne) {
    // Outside a transaction: unlessOpen begins one, savepointIfOpen leaves autocommit.
    EXPECT_FALSE(db::Transaction::savepointIfOpen(*conn_).has_value());
    {
        auto own = db::Transaction::unlessOpen(*conn_);
        ASSERT_TRUE(own.has_value());
        EXPECT_FALSE(own->isSavepoint());
        conn_->exec("insert into t_items values (1, 'own')");
        own->commit();
    }
    // Inside one: unlessOpen joins it (nothing of its own), savepointIfOpen keeps a
    // failure apart and the outer transaction goes on.
    db::Transaction outer(*conn_);
    // Inside an open transaction unlessOpen returns no guard, so later statements simply join
    // outer.
    EXPECT_FALSE(db::Transaction::unlessOpen(*conn_).has_value());
    {
        auto savepoint = db::Transaction::savepointIfOpen(*conn_);
        ASSERT_TRUE(savepoint.has_value());
        EXPECT_TRUE(savepoint->isSavepoint());
        // Key 1 was committed as 'own', so this insert fails. The savepoint's rollback when the
        // guard ends lets the insert of row 2 continue in outer.
        EXPECT_THROW(conn_->exec("insert into t_items values (1, 'dup')"), db::UniqueViolation);
    }
    conn_->exec("insert into t_items values (2, 'outer')");
    outer.commit();
    EXPECT_EQ(conn_->scalar("select string_agg(name, ',' order by id) from t_items").toString(),
              "own,outer");
}

// runScript sends several statements as one text. Column lookups such as "NAME" and "ID" match the
// lower-case columns, and first() on an empty result yields null.
TEST_F(ConnectionTest, ScriptRunsSeveralStatementsAndReportsItsTypedError) {
    conn_->runScript(
        "insert into t_items values (1, 'a'); insert into t_items values (2, 'b');"
        "update t_items set name = upper(name)");
    const db::Result r = conn_->exec("select id, name from t_items order by id");
    EXPECT_EQ(r.first("NAME").toString(), "A");
    const auto row = r.row(1);
    EXPECT_EQ(row.value("ID").toInt(), 2);
    EXPECT_EQ(row.value("NAME").toString(), "B");
    EXPECT_TRUE(conn_->exec("select name from t_items where id = 0").first("name").isNull());
    // One implicit transaction: the failing statement takes the whole text back.
    EXPECT_THROW(conn_->runScript("insert into t_items values (3, 'c');"
                                  "insert into t_items values (1, 'dup')"),
                 db::UniqueViolation);
    // Row 3 was rolled back with the rest of the failing script, so only rows 1 and 2 remain.
    EXPECT_EQ(count(*conn_), 2);
}

// Three statements, one of them with parameters, go to the server in a single round trip, and each
// returns its own Result in order. The alias n is read back as "N".
TEST_F(ConnectionTest, BatchAnswersInOneRoundTripAndFailsAsAWhole) {
    const auto before = conn_->roundTrips();
    const auto results =
        conn_->execBatch({{"insert into t_items values (:id, :name)", {{"id", 1}, {"name", "a"}}},
                          {"insert into t_items values (2, 'b')", {}},
                          {"select count(*) as n from t_items", {}}});
    EXPECT_EQ(conn_->roundTrips() - before, 1u);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].first("N").toInt(), 2);

    // Outside a transaction the batch is one: the failure takes back what came before it.
    try {
        conn_->execBatch({{"insert into t_items values (3, 'c')", {}},
                          {"insert into t_items values (1, 'dup')", {}},
                          {"insert into t_items values (4, 'd')", {}}});
        ADD_FAILURE() << "the duplicate key must fail the batch";
    } catch (const db::UniqueViolation&) {
    }
    // Row 3 went back with the failed batch, and the connection is left outside any transaction.
    EXPECT_EQ(count(*conn_), 2);
    EXPECT_FALSE(conn_->inTransaction());
}

// Statements are prepared once per session, in the round trip of their first run; a
// batch that fails keeps none of its new preparations, and the same statements then run
// again, prepared or not, with what they are given.
TEST_F(ConnectionTest, PreparedStatementsCostNoRoundTripAndSurviveAFailedBatch) {
    const char* insere = "insert into t_items values (:id, :name)";
    const char* conta = "select count(*) as n from t_items where name = :name";
    try {
        conn_->execBatch({{insere, {{"id", 1}, {"name", "a"}}},
                          {insere, {{"id", 1}, {"name", "dup"}}},
                          {conta, {{"name", "a"}}}});
        ADD_FAILURE() << "the duplicate key must fail the batch";
    } catch (const db::UniqueViolation&) {
    }
    // The first insert of the failed batch was undone too, so the table is empty.
    EXPECT_EQ(count(*conn_), 0);
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        const auto before = conn_->roundTrips();
        conn_->exec(insere, {{"id", id}, {"name", "a"}});
        EXPECT_EQ(conn_->scalar(conta, {{"name", "a"}}).toInt(), id);
        // Each pass is one exec and one scalar, so exactly two round trips; this holds even on the
        // first pass, after the failed batch kept none of its preparations.
        EXPECT_EQ(conn_->roundTrips() - before, 2u);
    }
    // A null where a text was bound before is another preparation of the same text.
    conn_->exec(insere, {{"id", 4}, {"name", db::Value()}});
    // Row 4 with a null name is inserted alongside the three 'a' rows.
    EXPECT_EQ(count(*conn_), 4);
}

TEST_F(ConnectionTest, TransactionCostsNoRoundTripOfItsOwn) {
    struct Case {
        const char* name;
        bool commit;
        long long rowsAfter;
    };
    // Each case costs three round trips: the insert (which carries BEGIN), the lock_timeout query,
    // and then the commit, or the rollback when the guard is destroyed.
    for (const Case& c : {Case{"rollback", false, 0}, Case{"commit", true, 1}}) {
        SCOPED_TRACE(c.name);
        conn_->exec("truncate t_items");
        const auto before = conn_->roundTrips();
        {
            db::Transaction tx(*conn_);
            EXPECT_TRUE(conn_->inTransaction());
            // BEGIN travels with the first statement, inside the lock timeout.
            conn_->exec("insert into t_items values (1, 'a')");
            // Inside the guard's transaction lock_timeout reads 10s, the timeout that BEGIN brings
            // with it.
            EXPECT_EQ(conn_->scalar("select current_setting('lock_timeout')").toString(), "10s");
            if (c.commit) tx.commit();
        }
        EXPECT_EQ(conn_->roundTrips() - before, 3u);
        EXPECT_EQ(count(*conn_), c.rowsAfter);
    }
    // A guard that sent nothing ends without a round trip.
    const auto before = conn_->roundTrips();
    {
        // A committed guard and a destroyed guard both sent nothing, so neither costs a round trip
        // and no transaction is left open.
        db::Transaction tx(*conn_);
        tx.commit();
    }
    { db::Transaction tx(*conn_); }
    EXPECT_EQ(conn_->roundTrips(), before);
    EXPECT_FALSE(conn_->inTransaction());
}

TEST_F(ConnectionTest, CommitWithWritesAndCommitsInOneRoundTripOrNothing) {
    {
        db::Transaction tx(*conn_);
        conn_->exec("insert into t_items values (1, 'a')");
        const auto before = conn_->roundTrips();
        // The update, the select and the COMMIT go in one round trip. results holds one entry per
        // statement, and the guard is no longer active afterwards.
        const auto results = tx.commitWith(
            {{"update t_items set name = 'b' where id = 1", {}}, {"select name from t_items", {}}});
        EXPECT_EQ(conn_->roundTrips() - before, 1u);
        EXPECT_EQ(results.at(1).first("NAME").toString(), "b");
        EXPECT_FALSE(tx.isActive());
    }
    EXPECT_FALSE(conn_->inTransaction());
    {
        db::Transaction tx(*conn_);
        conn_->exec("insert into t_items values (2, 'c')");
        // The failing commitWith ends the transaction, so row 2 ('c') is lost along with it.
        // Another connection then sees only the committed 'b'.
        EXPECT_THROW(tx.commitWith({{"insert into t_items values (1, 'dup')", {}}}),
                     db::UniqueViolation);
        EXPECT_FALSE(conn_->inTransaction());
    }
    auto other = db::Connection::open(database_->conninfo());
    EXPECT_EQ(other->scalar("select string_agg(name, ',' order by id) from t_items").toString(),
              "b");
}

// After 1/0 the transaction is aborted. commit() must throw instead of quietly rolling back, must
// still leave the connection outside a transaction, and row 1 must be gone.
TEST_F(ConnectionTest, CommitOfAFailedTransactionIsReportedNotSilent) {
    db::Transaction tx(*conn_);
    conn_->exec("insert into t_items values (1, 'a')");
    EXPECT_THROW(conn_->exec("select 1/0"), db::DatabaseError);
    EXPECT_THROW(tx.commit(), db::DatabaseError);
    EXPECT_FALSE(conn_->inTransaction());
    EXPECT_EQ(count(*conn_), 0);
}

TEST_F(ConnectionTest, SiblingCommitsOnItsOwnAndAdoptedHandleStaysOpen) {
    // adopt wraps conn_'s own libpq handle as the session's main connection. side() is a separate
    // connection that commits on its own, so rolling back main drops 'pending' while 'logged'
    // stays.
    db::Session session(db::Connection::adopt(conn_->handle()));
    db::Transaction tx(session.main());
    session.main().exec("insert into t_items values (1, 'pending')");
    session.side().exec("insert into t_items values (2, 'logged')");
    tx.rollback();
    EXPECT_EQ(conn_->scalar("select string_agg(name, ',') from t_items").toString(), "logged");
}

TEST_F(ConnectionTest, TextWithANulCharacterIsRefusedNotCut) {
    // 12 bytes with a NUL in the middle; the insert must throw rather than store the text cut at
    // the NUL.
    const QString withNul = QString::fromUtf8("antes\0depois", 12);
    EXPECT_THROW(conn_->exec("insert into t_items values (1, :name)", {{"name", withNul}}),
                 db::DatabaseError);
    EXPECT_EQ(count(*conn_), 0);
}

// The host's session as the host set it up: its encoding and DateStyle are read, never
// changed, and values come and go right in each of them.
TEST_F(ConnectionTest, AdoptedSessionKeepsItsEncodingAndDateStyle) {
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    const QDateTime instant(QDate(2024, 2, 29), QTime(12, 30, 15), QTimeZone::utc());
    const QString text = QStringLiteral("Expedição Ç ñ");
    struct Case {
        const char* encoding;
        const char* dateStyle;
    };
    const Case cases[] = {
        {"LATIN1", "SQL, DMY"},      {"WIN1252", "SQL, MDY"}, {"UTF8", "Postgres, DMY"},
        {"LATIN9", "Postgres, MDY"}, {"UTF8", "German, DMY"}, {"LATIN1", "ISO, MDY"},
    };
    // Each case opens a host connection with its own client encoding and DateStyle and a non-UTC
    // time zone, then adopts its handle as the module connection.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " / " + c.dateStyle);
        auto host = db::Connection::open(database_->conninfo());
        ASSERT_EQ(PQsetClientEncoding(host->handle(), c.encoding), 0);
        host->exec(std::string("set datestyle = '") + c.dateStyle + "'");
        host->exec("set timezone = 'America/Sao_Paulo'");

        auto module = db::Connection::adopt(host->handle());
        // The text is written through conn_ and read through module, so the module must decode it
        // in the host's encoding.
        conn_->exec("insert into t_items values (1, :n)", {{"n", text}});
        EXPECT_EQ(module->scalar("select name from t_items where id = 1").toString(), text);
        EXPECT_EQ(module->scalar("select :v::text", {{"v", text}}).toString(), text);
        EXPECT_EQ(module->scalar("select :v::date", {{"v", QDate(2026, 12, 31)}}).toDate(),
                  QDate(2026, 12, 31));
        EXPECT_EQ(module->scalar("select :v::timestamp", {{"v", stamp}}).toDateTime(), stamp);
        // A timestamptz given at UTC must come back as the same instant even though the session's
        // zone is America/Sao_Paulo.
        EXPECT_EQ(module->scalar("select '2024-02-29 12:30:15+00'::timestamptz").toDateTime(),
                  instant);
        try {
            module->exec("select 1/0");
            ADD_FAILURE() << "no error";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.sqlState(), "22012");
        }
        {
            db::Transaction tx(*module);
            module->exec("update t_items set name = :n", {{"n", text + "!"}});
            tx.commit();
        }
        EXPECT_EQ(conn_->scalar("select name from t_items").toString(), text + "!");

        // The host's encoding and DateStyle are unchanged after everything the module ran.
        EXPECT_STREQ(PQparameterStatus(host->handle(), "client_encoding"), c.encoding);
        EXPECT_STREQ(PQparameterStatus(host->handle(), "DateStyle"), c.dateStyle);
        module.reset();
        EXPECT_EQ(host->scalar("show lock_timeout").toString(), "10s");  // its own setting
        // Clears row 1 so the next case can insert the same key.
        conn_->exec("truncate t_items");
    }
}

TEST_F(ConnectionTest, TextTheSessionEncodingCannotHoldIsRefused) {
    auto host = db::Connection::open(database_->conninfo());
    ASSERT_EQ(PQsetClientEncoding(host->handle(), "LATIN1"), 0);
    auto module = db::Connection::adopt(host->handle());
    // LATIN1 cannot encode the euro sign, so the insert must fail and leave no row.
    EXPECT_THROW(module->exec("insert into t_items values (1, :n)", {{"n", QStringLiteral("€")}}),
                 db::DatabaseError);
    EXPECT_EQ(count(*conn_), 0);
}

// A row held by another station ends the wait in the lock message, within the lock
// timeout, with nothing of the transaction left behind; the host's session gets its
// lock timeout back when the transaction ends.
TEST_F(ConnectionTest, LockHeldElsewhereEndsInTheLockMessage) {
    using namespace std::chrono;
    conn_->exec("insert into t_items values (1, 'a')");
    auto hostOwner = db::Connection::open(database_->conninfo());
    // The host session waits for locks without limit; the module's setLockTimeout must bound its
    // own waits, and 0 must be restored at the end.
    hostOwner->exec("set lock_timeout = 0");
    auto host = db::Connection::adopt(hostOwner->handle());
    auto own = db::Connection::open(database_->conninfo());
    for (db::Connection* c : {host.get(), own.get()}) c->setLockTimeout(milliseconds(300));

    // holder keeps row 1 locked until the rollback below.
    db::Transaction holder(*conn_);
    conn_->exec("update t_items set name = 'held' where id = 1");

    const auto started = steady_clock::now();
    {
        db::Transaction tx(*host);
        host->exec("insert into t_items values (2, 'half')");
        try {
            // Blocks on row 1 until the 300 ms timeout and must raise LockTimeout with the
            // kMsgRegistroBloqueado text and SQLSTATE 55P03. The guard then rolls back row 2
            // ('half').
            host->exec("update t_items set name = 'b' where id = 1");
            FAIL() << "no lock timeout";
        } catch (const db::LockTimeout& e) {
            EXPECT_STREQ(e.what(), db::kMsgRegistroBloqueado);
            EXPECT_EQ(e.sqlState(), "55P03");
        }
    }
    // The module's own connection waits no longer, even outside a transaction.
    EXPECT_THROW(own->exec("update t_items set name = 'c' where id = 1"), db::LockTimeout);
    EXPECT_LT(steady_clock::now() - started, seconds(5));  // far below the default
    holder.rollback();

    // Only row 1 is left: 'half' went back with the host's transaction and holder's update was
    // rolled back.
    EXPECT_EQ(count(*conn_), 1);
    EXPECT_EQ(hostOwner->scalar("show lock_timeout").toString(), "0");
}

TEST_F(ConnectionTest, NewConnectionsGiveUpOnASilentServer) {
    // Reads the connect_timeout that libpq reports for the connection's own conninfo, or an empty
    // string if it has none.
    auto timeoutOf = [](db::Connection& c) {
        std::string value;
        PQconninfoOption* opts = PQconninfo(c.handle());
        for (PQconninfoOption* o = opts; o && o->keyword; ++o)
            if (std::string(o->keyword) == "connect_timeout" && o->val) value = o->val;
        PQconninfoFree(opts);
        return value;
    };
    auto plain = db::Connection::open(database_->conninfo());
    // A conninfo without connect_timeout gets 10, and a sibling connection inherits the value. An
    // explicit value such as 3 is kept by both.
    EXPECT_EQ(timeoutOf(*plain), "10");
    EXPECT_EQ(timeoutOf(*plain->openSibling()), "10");
    auto own = db::Connection::open(database_->conninfo() + " connect_timeout=3");
    EXPECT_EQ(timeoutOf(*own), "3");
    EXPECT_EQ(timeoutOf(*own->openSibling()), "3");
}

// A lost connection speaks the operator's language and says what to do; libpq's text
// stays in the detail. The second connection is opened again on its next use.
TEST_F(ConnectionTest, LostConnectionIsToldInPortugueseAndTheSideOneComesBack) {
    // Kills the given connection's backend from conn_, so the loss is only noticed on that
    // connection's next statement.
    auto terminate = [this](db::Connection& c) {
        const auto pid = c.scalar("select pg_backend_pid()").toInt();
        conn_->exec("select pg_terminate_backend(:pid::int)", {{"pid", pid}});
    };
    auto own = db::Connection::open(database_->conninfo());
    terminate(*own);
    try {
        own->exec("select 1");
        FAIL() << "no error";
    } catch (const db::ConnectionLost& e) {
        // The message is the kMsgConexaoPerdidaRefeita constant, the libpq text goes into
        // detail(), and the connection is then marked broken.
        EXPECT_STREQ(e.what(), db::kMsgConexaoPerdidaRefeita);
        EXPECT_FALSE(e.detail().empty());
    }
    EXPECT_TRUE(own->isBroken());

    auto hostOwner = db::Connection::open(database_->conninfo());
    db::Session session(db::Connection::adopt(hostOwner->handle()));
    terminate(session.side());
    // The side connection's loss shows on its next use, and the use after that opens it again and
    // succeeds.
    EXPECT_THROW(session.side().exec("select 1"), db::ConnectionLost);  // found out now
    EXPECT_EQ(session.side().scalar("select 1").toInt(), 1);
    // The main connection is the host's adopted handle, so its loss must be reported with
    // kMsgConexaoPerdidaReabrir.
    terminate(session.main());
    try {
        session.main().exec("select 1");
        FAIL() << "no error";
    } catch (const db::ConnectionLost& e) {
        EXPECT_STREQ(e.what(), db::kMsgConexaoPerdidaReabrir);
    }
}

// While the guard lives a prepared statement runs on a generic plan from its first
// execution (the server would plan it for its values first); the session's own setting
// comes back after it.
TEST_F(ConnectionTest, GenericPlansFromTheFirstExecutionWhileTheGuardLives) {
    // Returns "generic/custom" plan counts for the one prepared statement whose text holds the
    // given alias, or an empty string if not exactly one matches. Its own lookup statement is left
    // out by the "prepared" filter.
    const auto planos = [&](const char* coluna) {
        const db::Result r = conn_->exec(
            "select generic_plans || '/' || custom_plans from pg_prepared_statements"
            " where statement like '%' || :coluna || '%' and statement not like '%prepared%'",
            {{"coluna", QString::fromLatin1(coluna)}});
        return r.rowCount() == 1 ? r.value(0, 0).toString() : QString();
    };
    // In auto mode the first execution gets a custom plan, so the statement outside the guard
    // shows "0/1". Both runs under the guard are generic ("2/0"), and the setting reads auto again
    // once the guard is gone.
    conn_->exec("set plan_cache_mode = auto");
    conn_->exec("select name as sem_guarda from t_items where id = :id", {{"id", 1}});
    {
        db::GenericPlans genericos(*conn_);
        conn_->exec("select name as com_guarda from t_items where id = :id", {{"id", 1}});
        conn_->exec("select name as com_guarda from t_items where id = :id", {{"id", 2}});
    }
    EXPECT_EQ(planos("sem_guarda"), "0/1");
    EXPECT_EQ(planos("com_guarda"), "2/0");
    EXPECT_EQ(conn_->scalar("select current_setting('plan_cache_mode')").toString(), "auto");

    // A lost connection is left alone.
    auto perdida = db::Connection::open(database_->conninfo());
    {
        // The backend is killed while the guard lives, so the guard ends on a connection that is
        // already lost.
        db::GenericPlans genericos(*perdida);
        conn_->exec("select pg_terminate_backend(:pid::int)",
                    {{"pid", perdida->scalar("select pg_backend_pid()")}});
        EXPECT_THROW(perdida->exec("select 1"), db::ConnectionLost);
    }
}

}  // namespace
