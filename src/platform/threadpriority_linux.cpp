#include "platform/threadpriority.h"

#include <QtGlobal>

#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

// Qt's thread priorities do not change normal Linux threads (their static
// priority range is empty); the per-thread nice value does. It is set from
// the main thread's, as a new thread inherits the nice value of the thread
// that started it.
void ThreadPriority::lowerCurrentThread()
{
    static thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    errno = 0;
    const int main = getpriority(PRIO_PROCESS, id_t(getpid()));
    if (errno == 0)
        setpriority(PRIO_PROCESS, id_t(gettid()), qMin(main + 10, 19));
}
