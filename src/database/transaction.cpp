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

std::vector<Result> Transaction::commitWith(std::vector<Statement> statements) {
    if (!active_) throw StatementError("Transação já encerrada.");
    if (!savepoint_.empty()) {
        std::vector<Result> results = conn_.execBatch(statements);
        commit();
        return results;
    }
    statements.push_back({"COMMIT", {}});
    active_ = false;
    --conn_.depth_;
    std::vector<Result> results;
    try {
        results = conn_.execBatch(statements);
    } catch (...) {
        // A statement failed: the COMMIT behind it did not run; undo the rest.
        conn_.dropPendingBegin();
        try {
            if (conn_.inTransaction()) conn_.exec("ROLLBACK");
        } catch (...) {
            // A lost connection has rolled back by itself.
        }
        throw;
    }
    results.pop_back();
    return results;
}
void Transaction::rollback() { finish(false); }

void Transaction::finish(bool keep) {
    if (!active_) return;
    active_ = false;
    --conn_.depth_;
    if (savepoint_.empty()) {
        // Nothing was sent since BEGIN was asked for: there is nothing to end.
        if (conn_.dropPendingBegin()) return;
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
