/*
 * Builds and runs the statement that closes a manifest's open stoppages, either alone outside a
 * transaction or as a statement for a batch.
 */
#include "station/paralisacao.h"

#include <stdexcept>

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

db::Statement comandoEncerraParalisacao(std::int64_t sequencialRomaneio) {
    return {kLiberaParalisacao,
            {{"SEQUENCIAL_ROMANEIO", static_cast<long long>(sequencialRomaneio)}}};
}

std::int64_t encerraParalisacao(db::Connection& conn, std::int64_t sequencialRomaneio) {
    if (conn.inTransaction())
        throw std::logic_error("the end of a stoppage must commit on its own");
    const db::Statement comando = comandoEncerraParalisacao(sequencialRomaneio);
    // Only rows whose DATA_FINAL is still null are touched, so a second call for the same manifest
    // returns 0.
    return conn.exec(comando.sql, comando.params).affectedRows();
}

}  // namespace estacao
