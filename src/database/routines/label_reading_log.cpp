/*
 * Writes label-reading log rows through a connection kept apart from the working one. The free
 * function checks that connection and inserts the row. LogLeituraEtiqueta owns the connection: it
 * opens it from the principal one on first use and retries once when it was lost.
 */
#include "label_reading_log.h"

#include "database/connection.h"
#include "database/errors.h"

namespace rotinas {

QString NomeProcesso(TLogEtiquetaProcesso processo) {
    switch (processo) {
        case TLogEtiquetaProcesso::EXPEDICAO:
            return QStringLiteral("EXPEDICAO");
        case TLogEtiquetaProcesso::RECEPCAO:
            return QStringLiteral("RECEPCAO");
        case TLogEtiquetaProcesso::DEVOLUCAO:
            return QStringLiteral("DEVOLUCAO");
    }
    // Only reached for a value outside the enumeration, which gives an empty process name.
    return {};
}

void RegistraLogLeituraEtiqueta(db::Connection& conexaoLog, const QString& chave,
                                const QString& codigoBarras, const QString& terminal,
                                TLogEtiquetaProcesso processo) {
    // Checked before the insert, so nothing is written on a connection whose commit the caller
    // controls.
    if (conexaoLog.inTransaction())
        throw db::StatementError(
            "O registro de leitura de etiqueta exige uma conexão sem transação aberta.");
    conexaoLog.exec(
        "insert /*PRG #7842*/ into quira.log_leitura_etiqueta\n"
        "  (id_log_leitura_etiqueta, usuario, data, terminal, codbar, chave, processo)\n"
        "values (nextval('quira.sq_log_leitura_etiqueta'), trim(session_user),\n"
        "        statement_timestamp()::timestamp, :terminal, :codbar, :chave, :processo)",
        {{"terminal", terminal},
         {"codbar", codigoBarras},
         {"chave", chave},
         {"processo", NomeProcesso(processo)}});
}

LogLeituraEtiqueta::LogLeituraEtiqueta(db::Connection& principal) : principal_(principal) {}
LogLeituraEtiqueta::~LogLeituraEtiqueta() = default;

db::Connection& LogLeituraEtiqueta::conexaoLog() {
    // The first call opens the sibling, and later calls reuse it until registra drops it.
    if (!log_) log_ = principal_.openSibling();
    return *log_;
}

void LogLeituraEtiqueta::registra(const QString& chave, const QString& codigoBarras,
                                  const QString& terminal, TLogEtiquetaProcesso processo) {
    try {
        RegistraLogLeituraEtiqueta(conexaoLog(), chave, codigoBarras, terminal, processo);
    } catch (const db::ConnectionLost&) {
        if (!log_) throw;  // the log connection could not be opened at all
        // Dropping the dead connection makes conexaoLog open a new one; if the retry fails too,
        // that error reaches the caller.
        log_.reset();
        RegistraLogLeituraEtiqueta(conexaoLog(), chave, codigoBarras, terminal, processo);
    }
}

}  // namespace rotinas
