#pragma once

#include <memory>

#include "connection.h"

namespace db {

// The module's database session: the main connection (adopted from the host or opened
// by the module) and a second connection, opened on first use, for rows that must be
// written at once whatever happens to the main connection's transaction (reading log,
// webhook log, error translation while the main transaction has failed).
class Session {
public:
    explicit Session(std::unique_ptr<Connection> main) : main_(std::move(main)) {}

    Connection& main() { return *main_; }
    // Opened again when the server dropped it, so the logs go on after an outage.
    Connection& side() {
        if (!side_)
            side_ = main_->openSibling();
        else
            side_->reopen();
        return *side_;
    }
    bool hasSide() const { return side_ != nullptr; }

private:
    std::unique_ptr<Connection> main_;
    std::unique_ptr<Connection> side_;
};

}  // namespace db
