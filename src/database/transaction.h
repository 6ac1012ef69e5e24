#pragma once

#include <optional>
#include <string>
#include <vector>

#include "connection.h"
#include "result.h"

namespace db {

// Opens a transaction (BEGIN) or, inside one, a savepoint. Rolls back on destruction
// unless committed, so an exception never leaves half of a change behind.
class Transaction {
public:
    explicit Transaction(Connection& conn);

    // A transaction of its own when none is open, nothing otherwise: the work joins the
    // caller's open transaction, whose owner commits it.
    static std::optional<Transaction> unlessOpen(Connection& conn);
    // A savepoint when a transaction is open, nothing otherwise (each statement then
    // commits by itself): a failure is kept to this work and the caller's transaction
    // stays usable.
    static std::optional<Transaction> savepointIfOpen(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Runs the statements and commits, all in one round trip; results in order (the
    // COMMIT's left out). A failing statement rolls the whole transaction back and
    // throws its error. Inside a savepoint: the statements, then the savepoint released.
    std::vector<Result> commitWith(std::vector<Statement> statements);
    void rollback();
    bool isActive() const { return active_; }
    bool isSavepoint() const { return !savepoint_.empty(); }

private:
    void finish(bool keep);

    Connection& conn_;
    std::string savepoint_;
    bool active_ = true;
};

}  // namespace db
