/*
 * Opens a folder with no symbolic link followed on the way, and accepts it only if its device and
 * inode are the expected ones. openedWithoutLinks leaves this to one system call where there is
 * one, and to walkedTo elsewhere; either way a link shows as ELOOP in errno, which the constructor
 * reads before anything else can change it.
 */
#include "rootside/folder.h"

#include "rootside/failure.h"

#include <cerrno>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// One part at a time from the root, none of them a link, where the system has no call that refuses links itself.
int walkedTo(const std::string& path)
{
    Descriptor at(open("/", folderFlags));
    std::string_view rest = path;
    while (at && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string part(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Leading, doubled and trailing slashes give empty parts: "/a//b/" opens just "a" and then
        // "b".
        if (part.empty())
            continue;
        Descriptor next(openat(at.get(), part.c_str(), folderFlags | O_NOFOLLOW));
        // Saved at once, since fstatat and the closing of the previous folder may both change
        // errno.
        const int cause = errno;
        // A link is refused as a file that is not a folder would be; the cause names which.
        struct stat status {};
        const bool isLink = !next && cause == ENOTDIR &&
                            fstatat(at.get(), part.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISLNK(status.st_mode);
        at = std::move(next);
        errno = isLink ? ELOOP : cause;
    }
    return at.release();
}

int openedWithoutLinks(const std::string& path)
{
#ifdef __linux__
    open_how how{};
    how.flags = folderFlags;
    how.resolve = RESOLVE_NO_SYMLINKS;
    // Only a kernel without the call leads to the walk; any other failure is the final answer.
    if (const long opened = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
        opened >= 0 || errno != ENOSYS)
        return int(opened);
    return walkedTo(path);
#elif defined(O_NOFOLLOW_ANY)
    return open(path.c_str(), folderFlags | O_NOFOLLOW_ANY);
#else
    return walkedTo(path);
#endif
}

} // namespace

Folder::Folder(const std::string& path, dev_t device, ino_t inode) : m_handle(openedWithoutLinks(path))
{
    if (!m_handle && errno == ELOOP)
        throw Refusal("A symbolic link stands on the way to the folder " + shown(path) + ", and is not followed");
    if (!m_handle)
        failWithCause("The folder " + shown(path) + " cannot be opened");
    // The open descriptor is asked, not the path, so the comparison is about the very folder that
    // is held.
    if (fstat(m_handle.get(), &m_status) != 0)
        failWithCause("The folder " + shown(path) + " cannot be read");
    if (m_status.st_dev != device || m_status.st_ino != inode)
        throw Refusal("The folder " + shown(path) + " is no longer the one that was opened");
}
