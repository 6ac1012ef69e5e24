/*
 * Forwards now() to DataHoraServidor, one server query per call.
 */
#include "database/routines/server_clock.h"

#include "database/routines/session_routines.h"

namespace rotinas {

QDateTime ServerClock::now() { return DataHoraServidor(conn_); }

}  // namespace rotinas
