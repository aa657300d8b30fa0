#pragma once

// Memory running out where the code really meets it: a test function runs
// again in a child process, which holds its own address space to what it
// uses plus a margin (AddressSpaceLimit) while the action is tried; the
// boxes that tell the user are recorded (EditorTest::Answers).

#include "../addressspacelimit.h"
#include "../dialoganswers.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>

namespace OutOfMemory {

inline const char *childVariable()
{
    return "EDITOR_TEST_OUT_OF_MEMORY_CHILD";
}

// True in the child that runs the function short of memory.
inline bool inChild()
{
    return qEnvironmentVariableIsSet(childVariable());
}

// Runs the test function again in a child process; true when it passed
// there, its output otherwise.
inline bool passesInChild(const char *function, QByteArray *output)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable()), QStringLiteral("1"));
    // The sanitizer's allocator then answers a refused allocation with null, as the C library does.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":allocator_may_return_null=1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(function)});
    const bool finished = child.waitForFinished(5 * 60 * 1000);
    *output = child.readAll();
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace OutOfMemory
