#pragma once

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

namespace db {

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

// One libpq connection. Either owns the connection it opened or adopts one handed
// over by the host, which it never closes. Statements run in autocommit unless a
// Transaction is open on the connection.
class Connection {
public:
    // Opens a connection from libpq parameters ("host=... dbname=..." or a URI);
    // empty text uses the PG* environment. Throws ConnectionLost on failure, with
    // libpq's message (which never contains the password).
    static std::unique_ptr<Connection> open(const std::string& conninfo);
    // Uses a connection opened by someone else; it stays open after this object dies.
    static std::unique_ptr<Connection> adopt(pg_conn* handle);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Result exec(std::string_view sql, const Params& params = {});
    // First column of the first row; null when no row.
    Value scalar(std::string_view sql, const Params& params = {});

    pg_conn* handle() const { return conn_; }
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
    const TranslatedSql& translated(std::string_view sql);
    [[noreturn]] void raise(pg_result* res);

    pg_conn* conn_ = nullptr;
    bool owns_ = false;
    int depth_ = 0;
    std::unordered_map<std::string, TranslatedSql> translations_;
};

}  // namespace db
