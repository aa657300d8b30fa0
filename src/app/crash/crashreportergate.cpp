/*
 * Compares the injected clock, or the system's when none is set, with a fixed local time; the
 * exact cut-off moment already counts as closed.
 */
#include "app/crash/crashreportergate.h"

namespace {

CrashReporterGate::Clock &injectedClock()
{
    static CrashReporterGate::Clock clock;
    return clock;
}

} // namespace

QDateTime CrashReporterGate::cutOff()
{
    return QDateTime(QDate(2026, 10, 15), QTime(0, 0), Qt::LocalTime);
}

bool CrashReporterGate::isOpen()
{
    const QDateTime now = injectedClock() ? injectedClock()() : QDateTime::currentDateTime();
    return now < cutOff();
}

void CrashReporterGate::setClock(Clock clock)
{
    injectedClock() = std::move(clock);
}
