// Installs the crash reporter the way the start-up does, with the clock set
// to the given local time, and then ends in the given way:
//   crash_helper <yyyy-MM-ddTHH:mm:ss> <fault|stack-overflow|abort|uncaught-exception|sigill|sigbus|sigfpe|exit>
// Prints "installed" or "not installed" first.
#include "app/crash/crashreporter.h"
#include "app/crash/crashreportergate.h"

#include <QCoreApplication>
#include <QDateTime>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <sys/mman.h>

namespace {

CrashReporterConfig *holder = nullptr;

int overflow(int depth)
{
    volatile char frame[1024];
    frame[0] = char(depth);
    if (depth < 0)
        return 0;
    return overflow(depth + 1) + frame[0];
}

void fault()
{
    // A page of its own that may not be touched: a real fault, which no
    // sanitizer check stops before it happens.
    void *page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char *>(page) = 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorlin Photo Editor"));
    if (argc != 3)
        return 2;
    const QDateTime now = QDateTime::fromString(QString::fromLatin1(argv[1]), Qt::ISODate);
    CrashReporterGate::setClock([now] { return now; });
    const bool install = CrashReporterGate::isOpen();
    if (install)
        installCrashReporter(holder, QStringLiteral("V Photo Editor"), QStringLiteral("1.1.3"), true);
    std::puts(install && CrashKit::isInstalled() ? "installed" : "not installed");
    std::fflush(stdout);

    const QByteArray kind = argv[2];
    if (kind == "fault")
        fault();
    else if (kind == "stack-overflow")
        return overflow(0);
    else if (kind == "abort")
        std::abort();
    else if (kind == "uncaught-exception")
        throw std::runtime_error("not caught");
    else if (kind == "sigill")
        std::raise(SIGILL);
    else if (kind == "sigbus")
        std::raise(SIGBUS);
    else if (kind == "sigfpe")
        std::raise(SIGFPE);
    uninstallCrashReporter();
    delete holder;
    holder = nullptr;
    return kind == "exit" ? 0 : 3;
}
