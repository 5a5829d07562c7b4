#include "rootside/temporary.h"

#include "rootside/failure.h"
#include "rootside/folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view mark = ".ombrelin-";
constexpr std::size_t randomLength = 6;
constexpr std::string_view letters = "0123456789abcdefghijklmnopqrstuvwxyz";

// A digest that tells apart long names sharing a start; nobody is trusted by it.
std::string digestOf(std::string_view name)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char letter : name)
        hash = (hash ^ static_cast<unsigned char>(letter)) * 1099511628211ULL;
    std::string hex(16, '0');
    for (std::size_t digit = 16; digit-- > 0; hash >>= 4)
        hex[digit] = letters[hash & 0xf];
    return '~' + hex;
}

// The target's whole name, so that no other file's temporaries share the form; where the folder allows no name that
// long, a start of it, not cut inside a character, and a digest of the whole.
std::string stemOf(const Folder& folder, const std::string& name)
{
    const long longest = fpathconf(folder.handle(), _PC_NAME_MAX);
    constexpr std::size_t suffix = 1 + mark.size() + randomLength;
    const std::size_t room = std::max<long>((longest > 0 ? longest : 255) - long(suffix), 0);
    if (name.size() <= room)
        return name;
    const std::string digest = digestOf(name);
    std::size_t kept = room > digest.size() ? room - digest.size() : 0;
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xc0) == 0x80)
        --kept;
    return name.substr(0, kept) + digest;
}

bool isLeftoverName(std::string_view entry, const std::string& stem)
{
    const std::string start = '.' + stem + std::string(mark);
    if (entry.size() != start.size() + randomLength || !entry.starts_with(start))
        return false;
    return std::ranges::all_of(entry.substr(start.size()),
                               [](char letter) { return letters.find(letter) != std::string_view::npos; });
}

std::string randomName(const std::string& stem)
{
    static std::random_device source;
    std::string name = '.' + stem + std::string(mark);
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    for (std::size_t done = 0; done < randomLength; ++done)
        name += letters[pick(source)];
    return name;
}

// An entry's status, without following a link.
bool statusOf(const Folder& folder, const std::string& name, struct stat& status)
{
    return fstatat(folder.handle(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

void renameWithin(const Folder& folder, const std::string& from, const std::string& to, bool replacing)
{
    const int handle = folder.handle();
    if (replacing) {
        if (renameat(handle, from.c_str(), handle, to.c_str()) != 0)
            failWithCause("The new file cannot take the place of " + shown(to));
        return;
    }
#if defined(__linux__)
    if (renameat2(handle, from.c_str(), handle, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    if (errno != EINVAL)
        failWithCause("The new file cannot be named " + shown(to));
#elif defined(__APPLE__)
    if (renameatx_np(handle, from.c_str(), handle, to.c_str(), RENAME_EXCL) == 0)
        return;
    if (errno != ENOTSUP)
        failWithCause("The new file cannot be named " + shown(to));
#endif
    // A file system that cannot refuse to replace: the name was free a moment ago.
    if (struct stat there{}; statusOf(folder, to, there) || errno != ENOENT)
        throw Refusal(shown(to) + " has come into being meanwhile, and is left as it is");
    if (renameat(handle, from.c_str(), handle, to.c_str()) != 0)
        failWithCause("The new file cannot be named " + shown(to));
}

} // namespace

void removeLeftovers(const Folder& folder, const std::string& name, uid_t targetOwner)
{
    const std::string stem = stemOf(folder, name);
    const int copy = dup(folder.handle());
    DIR* const listing = copy < 0 ? nullptr : fdopendir(copy);
    if (listing == nullptr) {
        if (copy >= 0)
            close(copy);
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        struct stat named {};
        if (!isLeftoverName(entry->d_name, stem) || !statusOf(folder, entry->d_name, named) ||
            !S_ISREG(named.st_mode) || (named.st_uid != 0 && named.st_uid != targetOwner))
            continue;
        const int held = openat(folder.handle(), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (held < 0)
            continue;
        struct stat opened {};
        // A run that is still going holds the lock on its own. A second link is looked for on the file that was opened.
        if (flock(held, LOCK_EX | LOCK_NB) == 0 && fstat(held, &opened) == 0 && sameFile(opened, named) &&
            opened.st_nlink == 1)
            unlinkat(folder.handle(), entry->d_name, 0);
        close(held);
    }
    closedir(listing);
}

Temporary::Temporary(const Folder& folder, const std::string& name, mode_t mode, uid_t targetOwner)
    : m_folder(folder), m_target(name)
{
    removeLeftovers(folder, name, targetOwner);
    const std::string stem = stemOf(folder, name);
    for (int attempt = 0; attempt < 100 && m_handle < 0; ++attempt) {
        const std::string candidate = randomName(stem);
        const int made =
            openat(folder.handle(), candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (made < 0 && errno == EEXIST)
            continue;
        if (made < 0)
            failWithCause("No new file can be made beside " + shown(name));
        // Another save's sweep may have taken it before the lock: then it is no longer ours, and another name is.
        struct stat opened {};
        struct stat named {};
        if (flock(made, LOCK_EX) == 0 && fstat(made, &opened) == 0 && statusOf(folder, candidate, named) &&
            sameFile(opened, named)) {
            m_handle = made;
            m_name = candidate;
        } else {
            close(made);
        }
    }
    if (m_handle < 0)
        throw Refusal("No new file can be made beside " + shown(name));
}

Temporary::~Temporary()
{
    if (!m_name.empty())
        unlinkat(m_folder.handle(), m_name.c_str(), 0);
    close(m_handle);
}

void Temporary::putInPlace(bool replacing)
{
    renameWithin(m_folder, m_name, m_target, replacing);
    m_name.clear();
}
