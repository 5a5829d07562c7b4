#include "rootside/kept_attributes.h"

#include "rootside/failure.h"

#include <cerrno>
#include <string>
#include <vector>

#include <sys/xattr.h>
#include <unistd.h>
#ifdef __APPLE__
#include <sys/acl.h>
#endif

namespace {

// A file system that holds no such thing, or a right that not even root has on it, and nothing else.
bool isRefusal(int cause)
{
    return cause == ENOTSUP || cause == EOPNOTSUPP || cause == EPERM || cause == EACCES;
}

// An attribute that was taken off since the list was read.
bool isGone(int cause)
{
#ifdef __APPLE__
    return cause == ENOATTR;
#else
    return cause == ENODATA;
#endif
}

#ifdef __APPLE__
ssize_t listAttributes(int file, char* names, size_t size)
{
    return flistxattr(file, names, size, 0);
}
ssize_t readAttribute(int file, const char* name, void* value, size_t size)
{
    return fgetxattr(file, name, value, size, 0, 0);
}
int writeAttribute(int file, const char* name, const void* value, size_t size)
{
    return fsetxattr(file, name, value, size, 0, 0);
}
#else
// Linux keeps the access lists among them, as "system.posix_acl_access".
ssize_t listAttributes(int file, char* names, size_t size)
{
    return flistxattr(file, names, size);
}
ssize_t readAttribute(int file, const char* name, void* value, size_t size)
{
    return fgetxattr(file, name, value, size);
}
int writeAttribute(int file, const char* name, const void* value, size_t size)
{
    return fsetxattr(file, name, value, size, 0);
}
#endif

// Asks for the size, then for the bytes, and again when they grew in between. False, with errno, on a failure.
template <typename Read>
bool readWhole(const Read& read, std::vector<char>& bytes)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return false;
        bytes.resize(size_t(size));
        if (const ssize_t got = read(bytes.data(), bytes.size()); got >= 0) {
            bytes.resize(size_t(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

void copyExtendedAttributes(int earlier, int made)
{
    std::vector<char> names;
    if (!readWhole([earlier](char* into, size_t size) { return listAttributes(earlier, into, size); }, names)) {
        if (isRefusal(errno))
            return;
        failWithCause("The file's extended attributes cannot be read");
    }
    std::vector<char> value;
    for (std::size_t start = 0; start < names.size();) {
        const std::string name(names.data() + start);
        start += name.size() + 1;
        if (name.empty())
            continue;
        const bool read =
            readWhole([&](char* into, size_t size) { return readAttribute(earlier, name.c_str(), into, size); }, value);
        if (!read && (isRefusal(errno) || isGone(errno)))
            continue;
        if (read && writeAttribute(made, name.c_str(), value.data(), value.size()) == 0)
            continue;
        if (!read || !isRefusal(errno))
            failWithCause("The file's attribute " + shown(name) + " cannot be kept");
    }
}

#ifdef __APPLE__
void copyAccessList(int earlier, int made)
{
    // None, or none that this file system holds: the new file then keeps none of what its folder passes on either.
    acl_t list = acl_get_fd_np(earlier, ACL_TYPE_EXTENDED);
    if (list == nullptr && (list = acl_init(0)) == nullptr)
        failWithCause("The file's access list cannot be read");
    const int written = acl_set_fd_np(made, list, ACL_TYPE_EXTENDED);
    const int cause = errno;
    acl_free(list);
    errno = cause;
    if (written != 0 && !isRefusal(cause))
        failWithCause("The file's access list cannot be kept");
}
#else
// The earlier file's own list, copied with the other attributes, takes the place of the one that the folder gave the
// new file; where it had none, the new one keeps none.
void copyAccessList(int earlier, int made)
{
    constexpr auto accessList = "system.posix_acl_access";
    if (fgetxattr(earlier, accessList, nullptr, 0) >= 0 || errno != ENODATA)
        return;
    if (fremovexattr(made, accessList) != 0 && errno != ENODATA && !isRefusal(errno))
        failWithCause("The access list that the folder gives a new file cannot be taken off");
}
#endif

} // namespace

void keepAttributes(int earlier, int made, const struct stat& status)
{
    // A file system without owners shows the same ones on both, and refuses the change.
    if (fchown(made, status.st_uid, status.st_gid) != 0 && !isRefusal(errno))
        failWithCause("The file's owner cannot be kept");
    copyAccessList(earlier, made);
    copyExtendedAttributes(earlier, made);
    // Last: a change of owner clears the set-ID bits, and the access list sets the group bits from its mask. A file
    // system without modes takes none.
    if (fchmod(made, status.st_mode & 07777) != 0 && !isRefusal(errno))
        failWithCause("The file's mode cannot be kept");
    struct stat now {};
    if (fstat(made, &now) != 0)
        failWithCause("The new file cannot be read");
    if (now.st_uid != status.st_uid || now.st_gid != status.st_gid || (now.st_mode & 07777) != (status.st_mode & 07777))
        throw Refusal("the owner, group or mode of the file could not be kept");
}
