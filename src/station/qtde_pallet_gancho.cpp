/*
 * Reads which manifest counts, hooks or pallets, the session's database user may type, and gives
 * the query and update texts for those counts.
 */
#include "station/qtde_pallet_gancho.h"

#include "database/connection.h"
#include "database/routines/session_routines.h"

namespace estacao {

PermissaoPalletGancho LePermissaoPalletGancho(db::Connection& conn) {
    const db::Result r = conn.exec(
        "SELECT /*PRG #7843*/ COALESCE(F.PERMITE_INF_QTDE_GANCHOS_ROMAN, 0) GANCHOS,"
        " COALESCE(F.PERMITE_INF_QTDE_PALLET_ROMAN, 0) PALLETS"
        " FROM QUIRA_RH.FUNCIONARIO F WHERE UPPER(TRIM(F.USERNAME)) = UPPER(TRIM(:USUARIO))",
        {{"USUARIO", rotinas::UsuarioBanco(conn)}});
    if (r.isEmpty()) return {};
    // The username is matched trimmed and case-insensitively; a flag allows only when it is
    // exactly 1, null counting as 0.
    return {r.first("GANCHOS").toInt() == 1, r.first("PALLETS").toInt() == 1};
}

QString sqlQtdePalletGancho() {
    return QStringLiteral(
        "SELECT /*PRG #7843*/ SEQUENCIAL_ROMANEIO, QUANTIDADE_GANCHO, QUANTIDADE_PALLET"
        " FROM QUIRA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
}

// Keyed by the manifest id as it was before the edit.
QString sqlUpdQtdePalletGancho() {
    return QStringLiteral(
        "UPDATE /*PRG #7843*/ QUIRA_VEN.ROMANEIO SET QUANTIDADE_GANCHO = :QUANTIDADE_GANCHO,"
        " QUANTIDADE_PALLET = :QUANTIDADE_PALLET"
        " WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO");
}

}  // namespace estacao
