/*
 * Rounds the buffer's start up and its end down to 2 MiB bounds and advises the kernel on what
 * lies between.
 */
#include "tools/hugepages.h"

#include <QtGlobal>

#include <cstdint>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void adviseHugePages(void *memory, size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    const uintptr_t HugePage = uintptr_t(2) << 20;
    // Only whole huge pages inside the buffer; the ends keep small pages.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(memory) + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(memory) + bytes) & ~(HugePage - 1);
    // From 1 MiB, 4 MiB long: 2 to 4 MiB is advised. Only 2 MiB long: both bounds are 2 MiB, so
    // nothing is.
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
#else
    Q_UNUSED(memory);
    Q_UNUSED(bytes);
#endif
}
