#pragma once

#include <QDateTime>

#include <functional>

// Crash reports are collected only before a fixed date. The clock can be
// replaced, so that both sides of the date can be tried on any day.
class CrashReporterGate
{
public:
    using Clock = std::function<QDateTime()>;

    // 15 October 2026, 00:00:00 local time.
    static QDateTime cutOff();
    // True while the clock is before the cut-off.
    static bool isOpen();
    // An empty clock restores the system's local time.
    static void setClock(Clock clock);
};
