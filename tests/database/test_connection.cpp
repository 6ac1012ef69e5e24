#include <gtest/gtest.h>

#include "database/connection.h"
#include "database/errors.h"
#include "database/session.h"
#include "database/transaction.h"
#include "support/test_database.h"

namespace {

class ConnectionTest : public testing::Test {
protected:
    static void SetUpTestSuite() { database_ = new TestDatabase(); }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }
    void SetUp() override {
        conn_ = db::Connection::open(database_->conninfo());
        conn_->exec("create table if not exists t_items (id int primary key, name text)");
        conn_->exec("truncate t_items");
    }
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
    const Case cases[] = {
        {"int8", db::Value(1234567890123LL), db::Value::Kind::Integer},
        {"int4", db::Value(-7), db::Value::Kind::Integer},
        {"float8", db::Value(0.1), db::Value::Kind::Float},
        {"numeric", db::Value(db::Numeric{"-12345678901234567890.123456"}), db::Value::Kind::Numeric},
        {"text", db::Value(QStringLiteral("Expedição ç 'aspas' :nome")), db::Value::Kind::Text},
        {"date", db::Value(QDate(2026, 12, 31)), db::Value::Kind::Date},
        {"timestamp", db::Value(stamp), db::Value::Kind::DateTime},
        {"bytea", db::Value(QByteArray("\x00\x01\xff\\x", 5)), db::Value::Kind::Bytes},
        {"boolean", db::Value(true), db::Value::Kind::Boolean},
        {"text", db::Value(), db::Value::Kind::Null},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cast);
        db::Value out = conn_->scalar(std::string("select :v::") + c.cast, {{"v", c.in}});
        EXPECT_EQ(out.kind(), c.kind);
        EXPECT_EQ(out, c.in);
    }
}

TEST_F(ConnectionTest, NumbersNeverDependOnTheLocale) {
    setlocale(LC_ALL, "pt_BR.UTF-8");
    EXPECT_DOUBLE_EQ(conn_->scalar("select :v::float8 * 2", {{"v", 1.25}}).toDouble(), 2.5);
    EXPECT_EQ(conn_->scalar("select 1234.5::numeric").toString(), "1234.5");
    setlocale(LC_ALL, "C");
}

TEST_F(ConnectionTest, FloatKeysCompareWithIntegerAndNumericColumns) {
    conn_->exec("insert into t_items values (42, 'x')");
    EXPECT_EQ(conn_->scalar("select name from t_items where id = :id", {{"id", 42.0}}).toString(), "x");
    EXPECT_EQ(conn_->scalar("select name from t_items where id = :id", {{"id", "42"}}).toString(), "x");
}

TEST_F(ConnectionTest, MissingParameterIsRefusedBeforeReachingTheServer) {
    EXPECT_THROW(conn_->exec("select :a, :b", {{"a", 1}}), db::StatementError);
}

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

TEST_F(ConnectionTest, TerminatedBackendIsALostConnection) {
    auto other = db::Connection::open(database_->conninfo());
    const auto pid = other->scalar("select pg_backend_pid()").toInt();
    conn_->exec("select pg_terminate_backend(:pid::int)", {{"pid", pid}});
    EXPECT_THROW(other->exec("select 1"), db::ConnectionLost);
}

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
    EXPECT_FALSE(db::Transaction::unlessOpen(*conn_).has_value());
    {
        auto savepoint = db::Transaction::savepointIfOpen(*conn_);
        ASSERT_TRUE(savepoint.has_value());
        EXPECT_TRUE(savepoint->isSavepoint());
        EXPECT_THROW(conn_->exec("insert into t_items values (1, 'dup')"), db::UniqueViolation);
    }
    conn_->exec("insert into t_items values (2, 'outer')");
    outer.commit();
    EXPECT_EQ(conn_->scalar("select string_agg(name, ',' order by id) from t_items").toString(),
              "own,outer");
}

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
    EXPECT_EQ(count(*conn_), 2);
}

TEST_F(ConnectionTest, CommitOfAFailedTransactionIsReportedNotSilent) {
    db::Transaction tx(*conn_);
    conn_->exec("insert into t_items values (1, 'a')");
    EXPECT_THROW(conn_->exec("select 1/0"), db::DatabaseError);
    EXPECT_THROW(tx.commit(), db::DatabaseError);
    EXPECT_FALSE(conn_->inTransaction());
    EXPECT_EQ(count(*conn_), 0);
}

TEST_F(ConnectionTest, SiblingCommitsOnItsOwnAndAdoptedHandleStaysOpen) {
    db::Session session(db::Connection::adopt(conn_->handle()));
    db::Transaction tx(session.main());
    session.main().exec("insert into t_items values (1, 'pending')");
    session.side().exec("insert into t_items values (2, 'logged')");
    tx.rollback();
    EXPECT_EQ(conn_->scalar("select string_agg(name, ',') from t_items").toString(), "logged");
}

}  // namespace
