/*
 * Prepares the process for a fuzz target: the platform must be chosen before the application
 * object is built.
 */
#include "fuzzsetup.h"

#include "app/streamoperators.h"

#include <QGuiApplication>

#include <cstdlib>

namespace {

void dropMessage(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

void setUpFuzzing(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropMessage);
    // QGuiApplication keeps a reference to argc, so these must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    registerStreamOperators();
}
