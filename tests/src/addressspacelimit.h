#pragma once

// While alive, the process may map only `headroom` bytes beyond what it has
// mapped now, as on a machine out of memory: a large allocation fails, small
// ones served from memory already mapped still work. Under AddressSanitizer a
// failed allocation returns null only with allocator_may_return_null=1 (see
// EDITOR_ALLOCATIONS_MAY_FAIL).

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(rlim_t headroom)
    {
        const rlim_t mapped = mappedBytes();
        if (mapped == 0 || getrlimit(RLIMIT_AS, &m_saved) != 0)
            return;
        rlimit limit = m_saved;
        limit.rlim_cur = mapped + headroom;
        m_active = limit.rlim_cur <= m_saved.rlim_max && setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_AS, &m_saved);
    }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

    bool isActive() const { return m_active; }

private:
    // The first field of statm: the whole address space, in pages.
    static rlim_t mappedBytes()
    {
        FILE *statm = std::fopen("/proc/self/statm", "r");
        if (!statm)
            return 0;
        unsigned long pages = 0;
        const bool read = std::fscanf(statm, "%lu", &pages) == 1;
        std::fclose(statm);
        return read ? rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) : 0;
    }

    rlimit m_saved {};
    bool m_active = false;
};

// In one source file of a test that uses AddressSpaceLimit: failed
// allocations return null under AddressSanitizer instead of ending the run.
#define EDITOR_ALLOCATIONS_MAY_FAIL \
    extern "C" const char *__asan_default_options() { return "allocator_may_return_null=1"; }
