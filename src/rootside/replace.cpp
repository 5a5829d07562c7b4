#include "rootside/replace.h"

#include "platform/attributes.h"
#include "platform/descriptor.h"
#include "platform/replacement.h"
#include "rootside/failure.h"
#include "rootside/folder.h"

#include <cerrno>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace {

void writeAll(int handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(handle, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A short write names no cause; the one after it does.
        if (written <= 0)
            failWithCause("The new file cannot be written");
        bytes.remove_prefix(size_t(written));
    }
}

void sync(int handle)
{
    // Some file systems cannot sync, and say so.
    if (fsync(handle) != 0 && errno != EINVAL)
        failWithCause("The new file cannot be written");
}

/// The earlier file, open without following a link, or nothing where there is none and that may be.
class Earlier {
public:
    Earlier(const Folder& folder, const std::string& name, const Request& request) : m_name(name)
    {
        struct stat named {};
        if (fstatat(folder.handle(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && request.mayMake)
                return;
            if (errno == ENOENT)
                throw Refusal(shown(request.target) + " is no longer there, and is not made anew");
            failWithCause(shown(request.target) + " cannot be read");
        }
        if (S_ISLNK(named.st_mode))
            throw Refusal(shown(request.target) + " has become a symbolic link, which is not followed");
        if (!S_ISREG(named.st_mode))
            throw Refusal(shown(request.target) + " is not a file");
        if (!request.mayMake && (named.st_dev != request.device || named.st_ino != request.inode))
            throw Refusal(shown(request.target) + " is no longer the file that was opened");
        // As the system refuses one who opens to make a file where another user's stands, in a folder like /tmp.
        if (request.mayMake && folder.isSharedAndSticky() && named.st_uid != folder.status().st_uid &&
            named.st_uid != request.caller)
            throw Refusal(shown(request.target) + " belongs to another user, in a folder that anyone may write");
        m_handle = openat(folder.handle(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (m_handle < 0)
            failWithCause(shown(request.target) + " cannot be opened");
        if (fstat(m_handle, &m_status) != 0 || !isSameFile(m_status, named)) {
            close(m_handle);
            throw Refusal(shown(request.target) + " changed while it was opened");
        }
    }
    Earlier(const Earlier&) = delete;
    Earlier& operator=(const Earlier&) = delete;
    ~Earlier()
    {
        if (m_handle >= 0)
            close(m_handle);
    }

    bool exists() const { return m_handle >= 0; }
    int handle() const { return m_handle; }
    const struct stat& status() const { return m_status; }
    /// Whether the folder still holds it under its name.
    bool isInPlace(const Folder& folder) const
    {
        struct stat named {};
        return fstatat(folder.handle(), m_name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
               isSameFile(named, m_status);
    }

private:
    std::string m_name;
    int m_handle = -1;
    struct stat m_status {};
};

std::string textOf(const Failure& failure)
{
    return failure.message.toStdString();
}

void keep(int made, const Earlier& earlier)
{
    if (const Status kept = keepAttributes(made, earlier.handle(), earlier.status()); !kept)
        throw Refusal(textOf(kept.failure()));
    // What a file system without owners or modes cannot hold shows the same on both.
    struct stat now {};
    if (fstat(made, &now) != 0)
        failWithCause("The new file cannot be read");
    const struct stat& status = earlier.status();
    if (now.st_uid != status.st_uid || now.st_gid != status.st_gid || (now.st_mode & 07777) != (status.st_mode & 07777))
        throw Refusal("the owner, group or mode of the file could not be kept");
}

bool isThere(const Folder& folder, const std::string& name)
{
    struct stat named {};
    return fstatat(folder.handle(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

} // namespace

void replaceFile(const Request& request, const std::string& content,
                 const std::function<void(const struct stat&)>& placed)
{
    const std::size_t slash = request.target.rfind('/');
    const std::string name = slash == std::string::npos ? std::string() : request.target.substr(slash + 1);
    if (!request.target.starts_with('/') || name.empty() || name == "." || name == "..")
        throw Refusal(shown(request.target) + " does not name a file by its whole path");
    const Folder folder(slash == 0 ? "/" : request.target.substr(0, slash));
    if (request.mayMake && (folder.status().st_dev != request.device || folder.status().st_ino != request.inode))
        throw Refusal("The folder of " + shown(request.target) + " is no longer the one that was chosen");

    const Earlier earlier(folder, name, request);
    // A new file is made as any other there: under the user's umask, with what the folder's default access list gives.
    if (!earlier.exists())
        umask(request.umask & 0777);
    const QByteArray entry(name.data(), qsizetype(name.size()));
    Result<Replacement> made = Replacement::inFolder(folder.handle(), entry, earlier.exists() ? 0600 : 0666,
                                                     earlier.exists() ? earlier.status().st_uid : geteuid());
    if (!made)
        throw Refusal("No new file can be made beside " + shown(request.target) + ": " + textOf(made.failure()));
    writeAll(made->handle(), content);
    if (earlier.exists())
        keep(made->handle(), earlier);
    sync(made->handle());
    struct stat status {};
    if (fstat(made->handle(), &status) != 0)
        failWithCause("The new file cannot be read");
    if (earlier.exists() ? !earlier.isInPlace(folder) : isThere(folder, name))
        throw Refusal(shown(request.target) + " was changed by someone else meanwhile, and is left as it is");
    const Status renamed = made->putInPlace(earlier.exists() ? &earlier.status() : nullptr);
    // Once renamed, the file is in place, whether or not the folder could be synced after.
    if (struct stat there{}; !renamed && (fstatat(folder.handle(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
                                          !isSameFile(there, status)))
        throw Refusal("The new file cannot take the place of " + shown(request.target) + ": " +
                      textOf(renamed.failure()));
    placed(status);
}
