#pragma once

#include <QString>
#include <cstdint>

#include "database/connection.h"

// What the station's tests read back from the plant's tables after a registration, a
// reversal or an item's closing: counts of rows and the shipped flags.
class ContagensPlanta {
public:
    explicit ContagensPlanta(db::Connection& conn) : conn_(conn) {}

    // The first column of the first row of `sql` as a whole number (a count, a flag).
    std::int64_t conta(const char* sql, const db::Params& params = {}) const {
        return conn_.scalar(sql, params).toInt();
    }
    // Registrations (quira_ven.item_pedido_lote rows) of a box number.
    std::int64_t registrosDaCaixa(const QString& numero) const {
        return conta("select count(*) from quira_ven.item_pedido_lote where numero_caixa = :n",
                     {{"n", numero}});
    }
    // Registrations against an order item.
    std::int64_t registrosDoItem(int item) const {
        return conta(
            "select count(*) from quira_ven.item_pedido_lote where sequencial_item_pedido = :i",
            {{"i", item}});
    }
    // The stock lot's shipped flag.
    std::int64_t expedidoLote(const db::Value& id) const {
        return conta("select expedido from quira_pcp.lote_entrada where id_lote_entrada = :i",
                     {{"i", id}});
    }
    // The order item's closed flag (1: closed).
    std::int64_t expedidoItem(int item) const {
        return conta("select expedido from quira_ven.item_pedido where sequencial_item_pedido = :i",
                     {{"i", item}});
    }

private:
    db::Connection& conn_;
};
