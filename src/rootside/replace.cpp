#include "rootside/replace.h"

#include "platform/attributes.h"
#include "platform/descriptor.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/replacement.h"
#include "rootside/failure.h"
#include "rootside/folder.h"

#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace {

void sync(int handle)
{
    // Some file systems cannot sync, and say so.
    if (fsync(handle) != 0 && errno != EINVAL)
        failWithCause("The new file cannot be written");
}

/// The earlier file, open without following a link, or nothing where there is none and that may be.
class Earlier {
public:
    Earlier(const Folder& folder, const std::string& name, const Request& request)
    {
        const std::string target = shown(request.target);
        struct stat named {};
        if (fstatat(folder.handle(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && request.mayMake)
                return;
            if (errno == ENOENT)
                throw Refusal(target + " is no longer there, and is not made anew");
            failWithCause(target + " cannot be read");
        }
        if (S_ISLNK(named.st_mode))
            throw Refusal(target + " has become a symbolic link, which is not followed");
        if (!S_ISREG(named.st_mode))
            throw Refusal(target + " is not a file");
        if (!request.mayMake && (named.st_dev != request.device || named.st_ino != request.inode))
            throw Refusal(target + " is no longer the file that was opened");
        // As the system refuses one who opens to make a file where another user's stands, in a folder like /tmp.
        if (request.mayMake && !mayOpenToCreate(folder.status(), named, request.caller))
            throw Refusal(target + " belongs to another user, in a folder that others may write");
        m_handle = Descriptor(
            openat(folder.handle(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!m_handle)
            failWithCause(target + " cannot be opened");
        if (fstat(m_handle.get(), &m_status) != 0)
            failWithCause(target + " cannot be read");
        if (!isSameFile(m_status, named))
            throw Refusal(target + " changed while it was opened");
        // Its other name may be anywhere on the volume, such as a program of root's that runs as its owner: the new
        // file would take that file's owner and mode with the user's bytes, as the system's guard of links refuses.
        if (m_status.st_nlink > 1)
            throw Refusal(target + " has more than one name (a hard link), so it is not replaced");
    }

    bool exists() const { return bool(m_handle); }
    int handle() const { return m_handle.get(); }
    const struct stat& status() const { return m_status; }

private:
    Descriptor m_handle;
    struct stat m_status {};
};

std::string textOf(const Failure& failure)
{
    return failure.message.toStdString();
}

void keep(int made, const Earlier& earlier, uid_t caller)
{
    // As the system takes them off when anyone but root writes a file: rights to act as another user are not his to
    // give his bytes.
    const bool asOwner = earlier.status().st_uid == caller;
    struct stat status = earlier.status();
    if (!asOwner)
        status.st_mode &= ~mode_t((status.st_mode & S_IXGRP) != 0 ? S_ISUID | S_ISGID : S_ISUID);
    if (const Status kept =
            keepAttributes(made, earlier.handle(), status, asOwner ? Privileges::Kept : Privileges::Dropped);
        !kept)
        throw Refusal(textOf(kept.failure()));
    // What a file system without owners or modes cannot hold shows the same on both.
    struct stat now {};
    if (fstat(made, &now) != 0)
        failWithCause("The new file cannot be read");
    if (now.st_uid != status.st_uid || now.st_gid != status.st_gid || (now.st_mode & 07777) != (status.st_mode & 07777))
        throw Refusal("the owner, group or mode of the file could not be kept");
}

} // namespace

void replaceFile(const Request& request, const std::string& content,
                 const std::function<void(const struct stat&)>& placed)
{
    const std::size_t slash = request.target.rfind('/');
    const std::string name = slash == std::string::npos ? std::string() : request.target.substr(slash + 1);
    if (!request.target.starts_with('/') || name.empty() || name == "." || name == "..")
        throw Refusal(shown(request.target) + " does not name a file by its whole path");
    const Folder folder(slash == 0 ? "/" : request.target.substr(0, slash), request.folderDevice, request.folderInode);

    const Earlier earlier(folder, name, request);
    // A new file is made as any other there: under the user's umask, with what the folder's default access list gives.
    if (!earlier.exists())
        umask(request.umask & 0777);
    const QByteArray entry(name.data(), qsizetype(name.size()));
    Result<Replacement> made = Replacement::inFolder(folder.handle(), entry, earlier.exists() ? 0600 : 0666,
                                                     earlier.exists() ? earlier.status().st_uid : geteuid());
    if (!made)
        throw Refusal("No new file can be made beside " + shown(request.target) + ": " + textOf(made.failure()));
    if (const Status written = writeAllTo(made->handle(), QByteArrayView(content.data(), qsizetype(content.size())));
        !written)
        throw Refusal("The new file cannot be written: " + textOf(written.failure()));
    if (earlier.exists())
        keep(made->handle(), earlier, request.caller);
    sync(made->handle());
    struct stat status {};
    if (fstat(made->handle(), &status) != 0)
        failWithCause("The new file cannot be read");
    const Status renamed = made->putInPlace(earlier.exists() ? &earlier.status() : nullptr);
    if (!renamed && made->foundAnotherFile())
        throw Refusal(shown(request.target) +
                      " was changed by someone else meanwhile, and is left as it is: " + textOf(renamed.failure()));
    // Once renamed, the file is in place, whether or not the folder could be synced after.
    if (struct stat there{}; !renamed && (fstatat(folder.handle(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
                                          !isSameFile(there, status)))
        throw Refusal("The new file cannot take the place of " + shown(request.target) + ": " +
                      textOf(renamed.failure()));
    placed(status);
}
