#include "station/paralisacao.h"

#include <stdexcept>

#include "database/connection.h"

namespace estacao {

namespace {

// Q_LiberaParalisacao.
constexpr char kLiberaParalisacao[] = R"SQL(
UPDATE /*PRG #7843*/ QUIRA_PCP.PARALISACAO
   SET DATA_FINAL = STATEMENT_TIMESTAMP()::TIMESTAMP
 WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
   AND DATA_FINAL IS NULL
)SQL";

}  // namespace

std::int64_t encerraParalisacao(db::Connection& conn, std::int64_t sequencialRomaneio) {
    if (conn.inTransaction())
        throw std::logic_error("the end of a stoppage must commit on its own");
    return conn
        .exec(kLiberaParalisacao,
              {{"SEQUENCIAL_ROMANEIO", static_cast<long long>(sequencialRomaneio)}})
        .affectedRows();
}

}  // namespace estacao
