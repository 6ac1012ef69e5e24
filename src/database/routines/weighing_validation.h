#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace rotinas {

// Checks a truck weighing before it is attached to a manifest. Returns the problems
// found, each on its own line (the last may lack the line break); empty when the
// weighing can be used.
QString ValidaPesagem(db::Connection& conn, double idPesagem, double sequencialRomaneio);

}  // namespace rotinas
