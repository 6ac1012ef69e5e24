/*
 * Reads the user's three maintenance restrictions with a single query.
 */
#include "ui/forms/grid_permissions.h"

#include "database/connection.h"

namespace forms {

GridPermissions readGridPermissions(db::Connection& conn) {
    // COALESCE turns a null answer into 0, so a missing restriction means allowed. Only the value
    // 1 sets a flag.
    const db::Result r = conn.exec(
        "SELECT COALESCE(pkg_quira.get_no_insert(),0) NO_INSERT,"
        " COALESCE(pkg_quira.get_no_update(),0) NO_UPDATE,"
        " COALESCE(pkg_quira.get_no_delete(),0) NO_DELETE");
    return GridPermissions{r.first("NO_INSERT").toInt() == 1, r.first("NO_UPDATE").toInt() == 1,
                           r.first("NO_DELETE").toInt() == 1};
}

}  // namespace forms
