#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "result.h"
#include "sql_parameters.h"
#include "value.h"

struct pg_conn;
struct pg_result;

namespace db {

class SessionFormat;

// Values bound by name to a statement's :name parameters.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<std::string, Value>> items);
    Params& set(std::string name, Value value);
    // Null when the name was not set; found tells whether it was.
    const Value* find(std::string_view name) const;

private:
    std::vector<std::pair<std::string, Value>> items_;  // names lower case
};

// A statement of a batch: its text with :name parameters and their values.
struct Statement {
    std::string sql;
    Params params;
};

// One libpq connection. Either owns the connection it opened or adopts one handed
// over by the host, which it never closes. Statements run in autocommit unless a
// Transaction is open on the connection.
class Connection {
public:
    // Opens a connection from libpq parameters ("host=... dbname=..." or a URI);
    // empty text uses the PG* environment. Gives up after a connect timeout unless the
    // parameters or PGCONNECT_TIMEOUT set one. Throws ConnectionLost on failure, with
    // libpq's message (which never contains the password) as its detail. The module's
    // own connections talk UTF-8 and ISO dates and wait at most the lock timeout for a
    // row lock.
    static std::unique_ptr<Connection> open(const std::string& conninfo);
    // Uses a connection opened by someone else; it stays open after this object dies,
    // and its session settings (encoding, DateStyle) are never changed: values are read
    // and written in the formats the session reports.
    static std::unique_ptr<Connection> adopt(pg_conn* handle);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Result exec(std::string_view sql, const Params& params = {});
    // Several statements sent together and answered in one round trip (libpq pipeline
    // mode), results in the same order. Without an open transaction the batch is one
    // implicit transaction: a failing statement undoes the ones before it and the ones
    // after it do not run. Throws the typed error of the first statement that failed.
    std::vector<Result> execBatch(const std::vector<Statement>& statements);
    // Round trips to the server since the connection was made: every exec, batch and
    // script is one. Readings and benchmarks count their cost with it.
    std::uint64_t roundTrips() const { return roundTrips_; }
    // First column of the first row; null when no row.
    Value scalar(std::string_view sql, const Params& params = {});

    pg_conn* handle() const { return conn_; }
    // The server connection is gone; every statement fails until it is opened again.
    bool isBroken() const;
    // Opens a connection of the module's own again, with the same parameters, in this
    // same object (references to it stay good). False when it is not the module's own,
    // not broken, or a transaction guard is still open on it; throws ConnectionLost when
    // the server cannot be reached.
    bool reopen();
    // Longest wait for a row lock in the module's transactions (SET LOCAL at their
    // start) and, on the module's own connections, in every statement. A statement
    // that waits longer fails with LockTimeout.
    static constexpr std::chrono::milliseconds kDefaultLockTimeout{10000};
    std::chrono::milliseconds lockTimeout() const { return lockTimeout_; }
    void setLockTimeout(std::chrono::milliseconds timeout);
    bool ownsHandle() const { return owns_; }
    bool inTransaction() const;
    // The open transaction has failed and can only be rolled back.
    bool transactionFailed() const;
    // Opens a new connection to the same server and database as this one, with the
    // same user and credentials; for work that must commit on its own.
    std::unique_ptr<Connection> openSibling() const;
    // Same server and database, another user and password (proves a login).
    std::unique_ptr<Connection> openAs(const std::string& user, const std::string& password) const;
    std::string serverParameter(const char* name) const;
    // Runs a text of several statements without parameters (schema scripts, fixtures of
    // tests and benchmarks) in one round trip; without BEGIN/COMMIT of its own the text
    // is one implicit transaction. Throws the typed error of the statement that failed.
    void runScript(std::string_view sql);

    // Nesting depth of open Transaction guards; used for savepoint names.
    int transactionDepth() const { return depth_; }

private:
    friend class Transaction;
    Connection(pg_conn* conn, bool owns);
    static std::unique_ptr<Connection> openWithOptions(
        const std::vector<std::pair<std::string, std::string>>& options);
    static std::unique_ptr<Connection> finishOpening(pg_conn* conn);
    void prepareSession();
    // Opens the transaction with the next statement sent (one round trip less).
    void beginTransaction();
    // The transaction guard ends before any statement was sent: nothing to undo.
    bool dropPendingBegin();
    struct Encoded;
    Encoded encodeStatement(std::string_view sql, const Params& params);
    static std::string preparedKey(const Encoded& e);
    std::vector<Result> execPipelined(
        const std::vector<std::pair<std::string_view, const Params*>>& statements);
    std::string lockTimeoutSetting() const;
    const TranslatedSql& translated(std::string_view sql);
    [[noreturn]] void raise(pg_result* res);

    pg_conn* conn_ = nullptr;
    bool owns_ = false;
    int depth_ = 0;
    bool pendingBegin_ = false;
    std::uint64_t roundTrips_ = 0;
    std::chrono::milliseconds lockTimeout_ = kDefaultLockTimeout;
    std::shared_ptr<const SessionFormat> format_;
    std::unordered_map<std::string, TranslatedSql> translations_;
    // Statements prepared on this session, by text and parameter types: the server
    // plans a statement once instead of at every run. Lost with the session.
    std::unordered_map<std::string, std::string> prepared_;
};

}  // namespace db
