/*
 * Reads and writes the national sanitary certificate rows of one manifest, bound to the connection
 * and manifest sequence given at construction. Each method runs its own statement on that
 * connection at once. lista returns the rows in id order, and adiciona takes a new id from the
 * sequence before inserting. altera and exclui address a row by an id that lista or adiciona
 * returned.
 */
#include "certificados_romaneio.h"

#include "database/connection.h"
#include "database/routines/config_lookup.h"

namespace desk {

CertificadosRomaneio::CertificadosRomaneio(db::Connection& conn, db::Value sequencialRomaneio)
    : conn_(conn), sequencialRomaneio_(std::move(sequencialRomaneio)) {}

QList<CertificadoRomaneio> CertificadosRomaneio::lista() {
    const db::Result r = conn_.exec(
        "SELECT /*PRG #7918*/ ID_ROMANEIO_CERTIFICADO, CERTIFICADO_SANITARIO_NACIONAL\n"
        "  FROM QUIRA_VEN.ROMANEIO_CERTIFICADO\n"
        " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
        " ORDER BY ID_ROMANEIO_CERTIFICADO",
        {{"SEQUENCIAL_ROMANEIO", sequencialRomaneio_}});
    QList<CertificadoRomaneio> certificados;
    // Column 0 is kept as a raw value, so the id passes back to altera or exclui unchanged.
    for (int i = 0; i < r.rowCount(); ++i)
        certificados.append({r.value(i, 0), r.value(i, 1).toString()});
    return certificados;
}

db::Value CertificadosRomaneio::adiciona(const QString& numero) {
    // The blank check runs before the sequence is read, so a blank number uses up no id.
    if (numero.trimmed().isEmpty()) return {};
    const db::Value id =
        rotinas::ProximoValorSequence(conn_, QStringLiteral("QUIRA_VEN.SQ_ROMANEIO_CERTIFICADO"));
    // The number is stored trimmed: " 123 " is written as "123".
    conn_.exec(
        "INSERT /*PRG #7918*/ INTO QUIRA_VEN.ROMANEIO_CERTIFICADO\n"
        "       (ID_ROMANEIO_CERTIFICADO, SEQUENCIAL_ROMANEIO, CERTIFICADO_SANITARIO_NACIONAL)\n"
        "VALUES (:ID_ROMANEIO_CERTIFICADO, :SEQUENCIAL_ROMANEIO, "
        ":CERTIFICADO_SANITARIO_NACIONAL)",
        {{"ID_ROMANEIO_CERTIFICADO", id},
         {"SEQUENCIAL_ROMANEIO", sequencialRomaneio_},
         {"CERTIFICADO_SANITARIO_NACIONAL", numero.trimmed()}});
    return id;
}

bool CertificadosRomaneio::altera(const db::Value& id, const QString& numero) {
    if (numero.trimmed().isEmpty()) return false;
    // Returns true once the statement has run, whether or not a row had that id; the new number is
    // trimmed as in adiciona.
    conn_.exec(
        "UPDATE /*PRG #7918*/ QUIRA_VEN.ROMANEIO_CERTIFICADO\n"
        "   SET CERTIFICADO_SANITARIO_NACIONAL = :CERTIFICADO_SANITARIO_NACIONAL\n"
        " WHERE ID_ROMANEIO_CERTIFICADO = :ID_ROMANEIO_CERTIFICADO",
        {{"ID_ROMANEIO_CERTIFICADO", id}, {"CERTIFICADO_SANITARIO_NACIONAL", numero.trimmed()}});
    return true;
}

void CertificadosRomaneio::exclui(const db::Value& id) {
    // Deletes by id alone; the manifest given at construction plays no part here.
    conn_.exec(
        "DELETE /*PRG #7918*/ FROM QUIRA_VEN.ROMANEIO_CERTIFICADO\n"
        " WHERE ID_ROMANEIO_CERTIFICADO = :ID_ROMANEIO_CERTIFICADO",
        {{"ID_ROMANEIO_CERTIFICADO", id}});
}

}  // namespace desk
