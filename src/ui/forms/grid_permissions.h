#pragma once

namespace db {
class Connection;
}

namespace forms {

// What the logged-in user may not do on the screen the host named: each flag is true
// exactly when the database answers 1.
struct GridPermissions {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

GridPermissions readGridPermissions(db::Connection& conn);

}  // namespace forms
