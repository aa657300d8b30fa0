#pragma once

// Memory running out where the code really meets it: a test function runs
// again in a child process (ChildRun), which holds its own address space to
// what it uses plus a margin (AddressSpaceLimit) while the action is tried;
// the boxes that tell the user are recorded (EditorTest::Answers).

#include "../addressspacelimit.h"
#include "../childrun.h"
#include "../dialoganswers.h"

#include <QByteArray>

namespace OutOfMemory {

// True in the child that runs the function short of memory.
inline bool inChild()
{
    return ChildRun::inChild();
}

// Runs the test function (or function:tag) again in a child process; true
// when it passed there, its output otherwise.
inline bool passesInChild(const char *function, QByteArray *output)
{
    QProcessEnvironment environment = ChildRun::environment();
    // The sanitizer's allocator then answers a refused allocation with null, as the C library does.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":allocator_may_return_null=1"));
    return ChildRun::passes({QString::fromLatin1(function)}, environment, output);
}

} // namespace OutOfMemory
