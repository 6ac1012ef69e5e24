#include "clock_check.h"

bool clocksAgree(const QDateTime& server, const QDateTime& workstation) {
    constexpr qint64 kLimitMs = 3LL * 60 * 60 * 1000;
    // Both are wall-clock times of their own machines: compare them as written.
    const QDateTime s(server.date(), server.time(), Qt::UTC);
    const QDateTime w(workstation.date(), workstation.time(), Qt::UTC);
    const qint64 diff = w.msecsTo(s);
    return diff <= kLimitMs && diff >= -kLimitMs;
}
