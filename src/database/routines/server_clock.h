#pragma once

#include "app/clock.h"

namespace db {
class Connection;
}

namespace rotinas {

// The database server's clock (DataHoraServidor) on a connection: the time every rule
// of the plant is judged by, the same for every station.
class ServerClock final : public app::Clock {
public:
    explicit ServerClock(db::Connection& conn) : conn_(conn) {}
    QDateTime now() override;

private:
    db::Connection& conn_;
};

}  // namespace rotinas
