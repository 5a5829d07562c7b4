#include "platform/exchange.h"

#include <cerrno>
#include <cstdio>

#ifdef __APPLE__
#include <sys/stdio.h>
#endif

bool exchangeEntries(int folder, const char* first, const char* second)
{
#if defined(__APPLE__)
    if (renameatx_np(folder, first, folder, second, RENAME_SWAP) == 0)
        return true;
#elif defined(RENAME_EXCHANGE)
    if (renameat2(folder, first, folder, second, RENAME_EXCHANGE) == 0)
        return true;
#else
    errno = ENOTSUP;
    return false;
#endif
    // A file system without the step answers EINVAL on Linux, and an old kernel ENOSYS.
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
        errno = ENOTSUP;
    return false;
}
