#pragma once

#include <QString>
#include <memory>

namespace db {
class Connection;
}

namespace rotinas {

// Process that read a label; its name is written to the log.
enum class TLogEtiquetaProcesso { EXPEDICAO, RECEPCAO, DEVOLUCAO };

// "EXPEDICAO", "RECEPCAO", "DEVOLUCAO".
QString NomeProcesso(TLogEtiquetaProcesso processo);

// Writes one row of quira.log_leitura_etiqueta on `conexaoLog`, which must be a
// connection of its own in autocommit: the row is committed at once and survives any
// rollback of the station's connection, whose pending work it never commits. A
// connection with an open transaction is refused (db::StatementError).
void RegistraLogLeituraEtiqueta(db::Connection& conexaoLog, const QString& chave,
                                const QString& codigoBarras, const QString& terminal,
                                TLogEtiquetaProcesso processo);

// The label-reading log of one working connection: opens, on first use, a second
// connection to the same database with the same credentials and writes through it.
class LogLeituraEtiqueta {
public:
    explicit LogLeituraEtiqueta(db::Connection& principal);
    ~LogLeituraEtiqueta();
    LogLeituraEtiqueta(const LogLeituraEtiqueta&) = delete;
    LogLeituraEtiqueta& operator=(const LogLeituraEtiqueta&) = delete;

    // As RegistraLogLeituraEtiqueta; a log connection found dropped is reopened once.
    void registra(const QString& chave, const QString& codigoBarras, const QString& terminal,
                  TLogEtiquetaProcesso processo);

private:
    db::Connection& conexaoLog();

    db::Connection& principal_;
    std::unique_ptr<db::Connection> log_;
};

}  // namespace rotinas
