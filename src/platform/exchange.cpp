#include "platform/exchange.h"

#include <cerrno>
#include <cstdio>

#ifdef __APPLE__
#include <sys/stdio.h>
#endif

namespace {

// A file system without the step answers EINVAL on Linux, and an old kernel ENOSYS.
bool failed()
{
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
        errno = ENOTSUP;
    return false;
}

} // namespace

bool exchangeEntries(int folder, const char* first, const char* second)
{
#if defined(__APPLE__)
    return renameatx_np(folder, first, folder, second, RENAME_SWAP) == 0 || failed();
#elif defined(RENAME_EXCHANGE)
    return renameat2(folder, first, folder, second, RENAME_EXCHANGE) == 0 || failed();
#else
    errno = ENOTSUP;
    return false;
#endif
}

bool renameWithoutReplacing(int folder, const char* from, const char* to)
{
#if defined(__APPLE__)
    return renameatx_np(folder, from, folder, to, RENAME_EXCL) == 0 || failed();
#elif defined(RENAME_NOREPLACE)
    return renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0 || failed();
#else
    errno = ENOTSUP;
    return false;
#endif
}
