#pragma once

#include <cstdint>

#include "database/connection.h"

// The stoppage of a manifest's loading (QUIRA_PCP.PARALISACAO): the first reading of a
// box after a stoppage ends it.
namespace estacao {

// Ends the manifest's open stoppages at the database server's time, in a statement of
// its own that commits by itself, so that the end stays when the reading that caused
// it is refused. Runs on a connection with no transaction open (throws
// std::logic_error otherwise: the end would be rolled back with the reading). Returns
// the number of stoppages ended.
std::int64_t encerraParalisacao(db::Connection& conn, std::int64_t sequencialRomaneio);

// The same statement, to send in a batch with the reading's first reads (a batch sent
// outside a transaction commits by itself).
db::Statement comandoEncerraParalisacao(std::int64_t sequencialRomaneio);

}  // namespace estacao
