#include "platform/removal.h"

#include "platform/descriptor.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Two descriptors a level: deeper trees than this stay rather than run the process out of them.
constexpr int deepest = 128;

bool removeAt(int folder, const QByteArray& name, const Keeps& keeps, int depth);

bool emptyAt(int folder, const Keeps& keeps, int depth)
{
    bool emptied = true;
    for (const QByteArray& name : entriesOf(folder))
        emptied = removeAt(folder, name, keeps, depth) && emptied;
    return emptied;
}

bool removeAt(int folder, const QByteArray& name, const Keeps& keeps, int depth)
{
    if (keeps && keeps(name))
        return false;
    // What is gone already is as good as removed.
    struct stat item {};
    if (fstatat(folder, name.constData(), &item, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(item.st_mode))
        return unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT;
    // The folder that is emptied is the one that was looked at, and not one renamed into its place meanwhile.
    const Descriptor inner(openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    return depth < deepest && inner && fstat(inner.get(), &opened) == 0 && isSameFile(opened, item) &&
           emptyAt(inner.get(), keeps, depth + 1) && unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0;
}

} // namespace

QByteArrayList entriesOf(int folder)
{
    QByteArrayList names;
    // A listing of its own, so that the caller's descriptor keeps its place and stays open.
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const listing = listed < 0 ? nullptr : fdopendir(listed);
    if (listing == nullptr) {
        if (listed >= 0)
            close(listed);
        return names;
    }
    while (const dirent* entry = readdir(listing))
        if (const QByteArray name = entry->d_name; name != "." && name != "..")
            names << name;
    closedir(listing);
    return names;
}

bool removeEntry(int folder, const QByteArray& name, const Keeps& keeps)
{
    return removeAt(folder, name, keeps, 0);
}

bool emptyFolder(int folder, const Keeps& keeps)
{
    return emptyAt(folder, keeps, 0);
}
