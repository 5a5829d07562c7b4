#include "platform/attributes.h"

#include "platform/system_failure.h"

#include <QByteArrayList>
#include <QString>

#include <cerrno>
#include <optional>
#include <tuple>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#ifdef Q_OS_MACOS
#include <sys/acl.h>
#else
#include <linux/fs.h>
#endif

namespace {

// A file system that holds no such thing, or a right that the user lacks, and nothing else.
bool isRefusal(int cause)
{
    return cause == ENOTSUP || cause == EOPNOTSUPP || cause == EPERM || cause == EACCES;
}

#ifdef Q_OS_MACOS
ssize_t listAttributes(int file, char* names, size_t size)
{
    return flistxattr(file, names, size, 0);
}
ssize_t readAttribute(int file, const char* name, char* value, size_t size)
{
    return fgetxattr(file, name, value, size, 0, 0);
}
int writeAttribute(int handle, const char* name, const char* value, size_t size)
{
    return fsetxattr(handle, name, value, size, 0, 0);
}
#else
// Linux keeps the access lists among them, as "system.posix_acl_access".
ssize_t listAttributes(int file, char* names, size_t size)
{
    return flistxattr(file, names, size);
}
ssize_t readAttribute(int file, const char* name, char* value, size_t size)
{
    return fgetxattr(file, name, value, size);
}
int writeAttribute(int handle, const char* name, const char* value, size_t size)
{
    return fsetxattr(handle, name, value, size, 0);
}
#endif

// Asks for the size, then for the bytes, and again when they grew in between.
template <typename Read>
std::optional<QByteArray> readWhole(const Read& read)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray bytes(size, Qt::Uninitialized);
        if (const ssize_t got = read(bytes.data(), size_t(size)); got >= 0)
            return bytes.left(got);
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

Status copyExtendedAttributes(int handle, int file, Privileges privileges)
{
    const auto names = readWhole([file](char* into, size_t size) { return listAttributes(file, into, size); });
    if (!names)
        return isRefusal(errno) ? Status()
                                : Failure{"The file's extended attributes cannot be read: " + systemFailure().message};
    for (const QByteArray& name : names->split('\0')) {
        if (name.isEmpty() || (privileges == Privileges::Dropped && name == "security.capability"))
            continue;
        const auto value =
            readWhole([&](char* into, size_t size) { return readAttribute(file, name.constData(), into, size); });
        if (!value && (isRefusal(errno) || errno == ENODATA))
            continue;
        if (value && writeAttribute(handle, name.constData(), value->constData(), size_t(value->size())) == 0)
            continue;
        if (!value || !isRefusal(errno))
            return Failure{"The file's attribute " + QString::fromUtf8(name) +
                           " cannot be kept: " + systemFailure().message};
    }
    return {};
}

#ifdef Q_OS_MACOS
Status copyAccessList(int handle, int earlier)
{
    // None, or none that this file system holds: the new file then keeps none of what its folder passes on either.
    acl_t list = acl_get_fd_np(earlier, ACL_TYPE_EXTENDED);
    if (list == nullptr && (list = acl_init(0)) == nullptr)
        return systemFailure();
    const int written = acl_set_fd_np(handle, list, ACL_TYPE_EXTENDED);
    const int cause = errno;
    acl_free(list);
    errno = cause;
    if (written != 0 && !isRefusal(cause))
        return Failure{"The file's access list cannot be kept: " + systemFailure().message};
    return {};
}
#else
// A new file takes its folder's default access list; the earlier file's own, copied with the other attributes,
// takes its place, and where it had none, the new one keeps none.
Status dropInheritedAccessList(int handle, int earlier)
{
    constexpr auto accessList = "system.posix_acl_access";
    if (fgetxattr(earlier, accessList, nullptr, 0) >= 0 || errno != ENODATA)
        return {};
    if (fremovexattr(handle, accessList) == 0 || errno == ENODATA || isRefusal(errno))
        return {};
    return Failure{"The access list that the folder gives a new file cannot be taken off: " + systemFailure().message};
}
#endif

#ifdef Q_OS_MACOS
// Those that the owner sets; the immutable and append-only ones are never on a file that is written.
constexpr unsigned carriedFlags = UF_NODUMP | UF_HIDDEN;

std::optional<unsigned> flagsOf(int file)
{
    struct stat status {};
    if (fstat(file, &status) != 0)
        return std::nullopt;
    return unsigned(status.st_flags);
}

bool setFlags(int file, unsigned flags)
{
    return fchflags(file, flags) == 0;
}
#else
// What the file system keeps of its own (extents, inline data, encryption, verity) is not the user's to carry, and
// the immutable and append-only flags are never on a file that is written.
constexpr unsigned carriedFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL | FS_NOATIME_FL |
                                  FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL | FS_NOCOW_FL | FS_DAX_FL |
                                  FS_PROJINHERIT_FL;

// The system's call takes an int, whatever its name says.
std::optional<unsigned> flagsOf(int file)
{
    int flags = 0;
    if (ioctl(file, FS_IOC_GETFLAGS, &flags) != 0)
        return std::nullopt;
    return unsigned(flags);
}

bool setFlags(int file, unsigned flags)
{
    int value = int(flags);
    return ioctl(file, FS_IOC_SETFLAGS, &value) == 0;
}
#endif

// A file system that keeps no flags, or a flag that the user may not set, shows in haveSameFlags.
void copyFlags(int handle, int earlier)
{
    const std::optional<unsigned> wanted = flagsOf(earlier);
    const std::optional<unsigned> now = flagsOf(handle);
    if (wanted && now && (*wanted & carriedFlags) != (*now & carriedFlags))
        std::ignore = setFlags(handle, (*now & ~carriedFlags) | (*wanted & carriedFlags));
}

} // namespace

bool haveSameFlags(int one, int other)
{
    const std::optional<unsigned> first = flagsOf(one);
    const std::optional<unsigned> second = flagsOf(other);
    return (first ? *first & carriedFlags : 0) == (second ? *second & carriedFlags : 0);
}

Status keepAttributes(int handle, int earlier, const struct stat& status, Privileges privileges)
{
    copyFlags(handle, earlier);
    std::ignore = fchown(handle, status.st_uid, status.st_gid);
#ifdef Q_OS_MACOS
    Status kept = copyAccessList(handle, earlier);
#else
    Status kept = dropInheritedAccessList(handle, earlier);
#endif
    if (kept)
        kept = copyExtendedAttributes(handle, earlier, privileges);
    // Last: a change of owner clears the set-ID bits, and the access list sets the group bits from its mask. A file
    // system without modes takes none.
    if (kept)
        std::ignore = fchmod(handle, status.st_mode & 07777);
    return kept;
}
