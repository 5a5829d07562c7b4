#include "platform/removal.h"

#include "platform/descriptor.h"
#include "platform/system_failure.h"

#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

/// A folder that the walk went into, as it found it then.
struct Level {
    struct stat identity;
    /// Its name in the folder above.
    QByteArray name;
    /// What it held that is still to be removed.
    QByteArrayList rest;
    /// Whether all that it held so far has gone.
    bool emptied = true;
};

/// Removes `names` from the folder open as `top`, and all below them. The walk holds only the folder that it is in,
/// and goes back up by "..", which must be the very folder that it came down from, so that a tree as deep as the
/// volume holds takes neither more descriptors nor more stack than a shallow one. A folder moved away meanwhile is
/// left where it went, with what it still holds.
bool removeNames(int top, QByteArrayList names, const Keeps& keeps)
{
    std::vector<Level> levels(1);
    if (fstat(top, &levels.front().identity) != 0)
        return false;
    levels.front().rest = std::move(names);
    // The folder of the last level, none while that is `top`.
    Descriptor current;
    const auto here = [&] { return current ? current.get() : top; };
    for (;;) {
        if (Level& level = levels.back(); !level.rest.isEmpty()) {
            const QByteArray name = level.rest.takeLast();
            if (keeps && keeps(name)) {
                level.emptied = false;
                continue;
            }
            // What is gone already is as good as removed.
            struct stat item {};
            if (fstatat(here(), name.constData(), &item, AT_SYMLINK_NOFOLLOW) != 0) {
                level.emptied = level.emptied && errno == ENOENT;
                continue;
            }
            if (!S_ISDIR(item.st_mode)) {
                level.emptied = level.emptied && (unlinkat(here(), name.constData(), 0) == 0 || errno == ENOENT);
                continue;
            }
            // The folder that is emptied is the one that was looked at, and not one renamed into its place meanwhile.
            Descriptor inner(openat(here(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat opened {};
            Result<QByteArrayList> held = inner && fstat(inner.get(), &opened) == 0 && isSameFile(opened, item)
                                              ? entriesOf(inner.get())
                                              : Result<QByteArrayList>(Failure{});
            if (!held) {
                level.emptied = false;
                continue;
            }
            levels.push_back({opened, name, std::move(*held)});
            current = std::move(inner);
            continue;
        }

        if (levels.size() == 1)
            return levels.front().emptied;
        const Level done = std::move(levels.back());
        levels.pop_back();
        Descriptor above;
        if (levels.size() > 1) {
            above = Descriptor(openat(current.get(), "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat found {};
            if (!above || fstat(above.get(), &found) != 0 || !isSameFile(found, levels.back().identity)) {
                // Moved away: what is left of it stays, and the walk goes on from the top.
                levels.resize(1);
                levels.front().emptied = false;
                current = {};
                continue;
            }
        }
        current = std::move(above);
        Level& parent = levels.back();
        parent.emptied = parent.emptied && done.emptied &&
                         (unlinkat(here(), done.name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT);
    }
}

} // namespace

Result<QByteArrayList> entriesOf(int folder)
{
    // A listing of its own, so that the caller's descriptor keeps its place and stays open.
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const listing = listed < 0 ? nullptr : fdopendir(listed);
    if (listing == nullptr) {
        const Failure failed = systemFailure();
        if (listed >= 0)
            close(listed);
        return failed;
    }
    QByteArrayList names;
    for (;;) {
        // Only errno tells the end of the listing from a failure.
        errno = 0;
        const dirent* entry = readdir(listing);
        if (entry == nullptr)
            break;
        if (const QByteArray name = entry->d_name; name != "." && name != "..")
            names << name;
    }
    const int error = errno;
    closedir(listing);
    if (error != 0) {
        errno = error;
        return systemFailure();
    }
    return names;
}

bool removeEntry(int folder, const QByteArray& name, const Keeps& keeps)
{
    return removeNames(folder, {name}, keeps);
}

bool emptyFolder(int folder, const Keeps& keeps)
{
    const Result<QByteArrayList> names = entriesOf(folder);
    return names && removeNames(folder, *names, keeps);
}
