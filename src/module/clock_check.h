#pragma once

#include <QDateTime>

// The modal desk opens only when the workstation clock is within three hours (0.125
// day) of the server's; exactly three hours still passes.
bool clocksAgree(const QDateTime& server, const QDateTime& workstation);

inline const char* kClockMismatchMessage =
    "Data/hora do servidor é muito diferente do computador local.";
