// Preloaded into a child process: every sync of a file to its disk fails
// as on a full disk of a network or copy-on-write file system.
#include <cerrno>

extern "C" int fsync(int)
{
    errno = EIO;
    return -1;
}

extern "C" int fdatasync(int)
{
    errno = EIO;
    return -1;
}
