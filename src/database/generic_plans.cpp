#include "database/generic_plans.h"

#include "database/connection.h"
#include "database/result.h"

namespace db {

GenericPlans::GenericPlans(Connection& conn) : conn_(conn) {
    // The select list is evaluated in order: the setting is read before it is changed.
    previous_ = conn_
                    .exec(
                        "SELECT current_setting('plan_cache_mode'),"
                        " set_config('plan_cache_mode', 'force_generic_plan', false)")
                    .value(0, 0)
                    .toString()
                    .toStdString();
}

GenericPlans::~GenericPlans() {
    if (conn_.isBroken() || conn_.transactionFailed()) return;
    try {
        conn_.exec("SELECT set_config('plan_cache_mode', :previous, false)",
                   {{"previous", QString::fromStdString(previous_)}});
    } catch (...) {
        // Only the plans' choice is at stake; the session goes on with generic plans.
    }
}

}  // namespace db
