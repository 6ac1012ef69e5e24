#include "transaction.h"

#include "connection.h"
#include "errors.h"

namespace db {

Transaction::Transaction(Connection& conn) : conn_(conn) {
    if (conn_.depth_ == 0 && !conn_.inTransaction()) {
        conn_.beginTransaction();
    } else {
        savepoint_ = "sp_expedicao_" + std::to_string(conn_.depth_ + 1);
        conn_.exec("SAVEPOINT " + savepoint_);
    }
    ++conn_.depth_;
}

// A transaction is neither copied nor moved: both build the optional in place.
std::optional<Transaction> Transaction::unlessOpen(Connection& conn) {
    return conn.inTransaction() ? std::optional<Transaction>()
                                : std::optional<Transaction>(std::in_place, conn);
}

std::optional<Transaction> Transaction::savepointIfOpen(Connection& conn) {
    return conn.inTransaction() ? std::optional<Transaction>(std::in_place, conn)
                                : std::optional<Transaction>();
}

Transaction::~Transaction() {
    if (!active_) return;
    try {
        finish(false);
    } catch (...) {
        // A lost connection has rolled back by itself; nothing more to undo.
    }
}

void Transaction::commit() { finish(true); }
void Transaction::rollback() { finish(false); }

void Transaction::finish(bool keep) {
    if (!active_) return;
    active_ = false;
    --conn_.depth_;
    if (savepoint_.empty()) {
        if (keep && conn_.transactionFailed()) {
            // COMMIT of a failed transaction silently rolls back; say so instead.
            conn_.exec("ROLLBACK");
            throw DatabaseError("A transação falhou antes de ser gravada; nada foi gravado.",
                                "25P02");
        }
        conn_.exec(keep ? "COMMIT" : "ROLLBACK");
    } else if (keep) {
        conn_.exec("RELEASE SAVEPOINT " + savepoint_);
    } else {
        conn_.exec("ROLLBACK TO SAVEPOINT " + savepoint_);
        conn_.exec("RELEASE SAVEPOINT " + savepoint_);
    }
}

}  // namespace db
