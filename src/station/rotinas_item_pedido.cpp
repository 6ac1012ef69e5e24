/*
 * Two single-statement routines on one order item, both run on the caller's connection: one
 * appends a log row, the other closes the item through a server-side function. Neither begins,
 * commits nor rolls back, so each joins whatever transaction the caller holds.
 */
#include "station/rotinas_item_pedido.h"

#include "database/connection.h"

namespace estacao {

void GravaLogItemPedido(db::Connection& conn, const QString& texto, const QString& usuario,
                        bool liberacao, const db::Value& sequencialItemPedido) {
    // The key comes from the sequence and the date from the statement's timestamp, so the row's
    // time is the server's.
    conn.exec(
        "INSERT /*PRG #7843*/ INTO QUIRA_VEN.ITEM_PEDIDO_LOG"
        " (ID_ITEM_PEDIDO_LOG, SEQUENCIAL_ITEM_PEDIDO, DATA, USERNAME, DESCRICAO, LIBERACAO)"
        " VALUES (NEXTVAL('QUIRA_VEN.SQ_ITEM_PEDIDO_LOG'), :ITEM,"
        " STATEMENT_TIMESTAMP()::TIMESTAMP, :USUARIO, :DESCRICAO, :LIBERACAO)",
        {{"ITEM", sequencialItemPedido},
         {"USUARIO", usuario},
         {"DESCRICAO", texto},
         {"LIBERACAO", liberacao ? 1 : 0}});
}

void EncerraItemPedido(db::Connection& conn, const db::Value& sequencialItemPedido) {
    conn.exec("SELECT /*PRG #7843*/ PKG_REGISTRO_CAIXA.ENCERRA_ITEM_PEDIDO(:ITEM)",
              {{"ITEM", sequencialItemPedido}});
}

}  // namespace estacao
