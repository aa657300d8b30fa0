#pragma once

// While alive, no file this process writes may grow beyond `bytes`, as on a
// nearly full disk: a write past it fails with EFBIG (SIGXFSZ is ignored
// meanwhile, else it would end the process). Held only in a child process
// (ChildRun), so that nothing of the test run itself meets the limit.

#include "childrun.h"

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (!ChildRun::inChild())
            return;
        m_ignoring = true;
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
            return;
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        if (m_ignoring)
            std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_active; }

private:
    rlimit m_saved {};
    void (*m_handler)(int) = SIG_DFL;
    bool m_ignoring = false;
    bool m_active = false;
};
