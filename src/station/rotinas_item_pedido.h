#pragma once

#include <QString>

#include "database/value.h"

namespace db {
class Connection;
}

// Routines on one order item that other screens call on their own (the registration
// writes the same rows inside its transaction).
namespace estacao {

// GravaLogItemPedido: a row of the item's log, dated by the server, with the user and
// whether it is a release (LIBERACAO 1). Joins the caller's transaction when one is open.
void GravaLogItemPedido(db::Connection& conn, const QString& texto, const QString& usuario,
                        bool liberacao, const db::Value& sequencialItemPedido);

// EncerraItemPedido: closes the item (EXPEDIDO 1) and recomputes its figures, in one
// statement; no permission, tolerance or log applies.
void EncerraItemPedido(db::Connection& conn, const db::Value& sequencialItemPedido);

}  // namespace estacao
