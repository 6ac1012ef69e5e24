#pragma once

#include <string>

namespace db {

class Connection;

// While it lives, the connection's statements, and the statements of the server's
// functions they call, run on a generic plan from their first execution. Otherwise the
// server plans a prepared statement for its values five times before it settles on the
// generic plan it keeps, and a station's first readings would pay those plans (tens of
// milliseconds for the larger statements). When it ends, the session's previous setting
// comes back, so a host's session is left as it was; a connection that was lost (or a
// transaction that failed) is left alone.
class GenericPlans {
public:
    explicit GenericPlans(Connection& conn);
    ~GenericPlans();
    GenericPlans(const GenericPlans&) = delete;
    GenericPlans& operator=(const GenericPlans&) = delete;

private:
    Connection& conn_;
    std::string previous_;
};

}  // namespace db
