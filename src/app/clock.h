#pragma once

#include <QDate>
#include <QDateTime>

namespace app {

// Where the logic takes the time from: the database server for every rule of the plant
// (rotinas::ServerClock), the workstation only where the rule is about the workstation
// itself (the clock check), a fixed clock in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
    QDate today() { return now().date(); }
};

// The workstation's own clock.
class WorkstationClock final : public Clock {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
};

// The one workstation clock of the process.
inline WorkstationClock& workstationClock() {
    static WorkstationClock clock;
    return clock;
}

}  // namespace app
