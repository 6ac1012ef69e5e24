#pragma once

#include <string>

namespace db {

class Connection;

// Opens a transaction (BEGIN) or, inside one, a savepoint. Rolls back on destruction
// unless committed, so an exception never leaves half of a change behind.
class Transaction {
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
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
