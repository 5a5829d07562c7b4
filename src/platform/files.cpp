#include "platform/files.h"

#include "platform/attributes.h"
#include "platform/descriptor.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/replacement.h"
#include "platform/system_failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// One system call as a rule, so that no reader and no end of the program meets the file with only part of it.
Status putWhole(int handle, QByteArrayView content)
{
    for (qsizetype done = 0; done < content.size();) {
        const ssize_t written = pwrite(handle, content.data() + done, size_t(content.size() - done), done);
        if (written < 0 && errno == EINTR)
            continue;
        // A short write names no cause; the one after it does.
        if (written <= 0)
            return systemFailure();
        done += written;
    }
    return {};
}

Status syncFile(int handle)
{
    // Some file systems cannot sync, and say so.
    if (fsync(handle) != 0 && errno != EINVAL)
        return systemFailure();
    return {};
}

Status cut(int handle, qsizetype length)
{
    if (ftruncate(handle, length) != 0)
        return systemFailure();
    return syncFile(handle);
}

// Every state between two system calls holds one whole document, the earlier one or the new one:
// 1. when the new one is longer, the earlier one is first padded to that length, so that a full disk or the
//    file-size limit stops the save before the new one is written, and the room that it needs is the file's own;
// 2. the new document, padded to the file's length, replaces the earlier one in a single write;
// 3. padding at its end is cut off.
// The file thus never needs more room than the longer of the two.
Status replaceContent(int handle, const QByteArray& earlier, const QByteArray& content, const Padding& pad)
{
    const qsizetype length = std::max(earlier.size(), content.size());
    const QByteArray grown = pad(earlier, length);
    const QByteArray padded = pad(content, length);
    if (grown.size() != length || padded.size() != length)
        return Failure{"The file's format cannot be written in its place"};
    if (content.size() > earlier.size()) {
        if (Status extended = putWhole(handle, grown); !extended || !(extended = syncFile(handle)))
            return extended;
    }
    if (Status written = putWhole(handle, padded); !written || !(written = syncFile(handle)))
        return written;
    return padded.size() > content.size() && padded.startsWith(content) ? cut(handle, content.size()) : Status();
}

Status putBack(int handle, const QByteArray& earlier)
{
    if (Status written = putWhole(handle, earlier); !written)
        return written;
    return cut(handle, earlier.size());
}

Failure changed(const QString& path)
{
    return {"The file " + path + " was replaced by another since it was checked, so nothing was written"};
}

// A file in a folder that is held open, by the folder's path for what the user reads.
struct Place {
    Descriptor folder;
    QString folderPath;
    QByteArray name;

    QString pathOf(const QByteArray& item) const
    {
        return (folderPath == "/" ? QString() : folderPath) + '/' + QFile::decodeName(item);
    }
};

Failure folderChanged(const QString& folder)
{
    return {"The folder " + folder + " is no longer the one that the file was opened in, so nothing was written"};
}

Failure gone(const QString& path)
{
    return {"The file " + path + " that was opened is no longer there, so nothing was written"};
}

// Every later step happens in this folder, whatever is renamed on the way to it, and only where it is `expected`. A
// folder that the user may enter and not list still takes new files and renames.
Result<Place> placeOf(const QString& path, const SeenFile& expected = {})
{
    const QString absolute = QDir::current().absoluteFilePath(path);
    const qsizetype slash = absolute.lastIndexOf('/');
    Place place{{}, slash == 0 ? "/" : absolute.left(slash), QFile::encodeName(absolute.mid(slash + 1))};
    place.folder = Descriptor(open(QFile::encodeName(place.folderPath), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
#ifdef O_PATH
    if (!place.folder && errno == EACCES)
        place.folder = Descriptor(open(QFile::encodeName(place.folderPath), O_PATH | O_DIRECTORY | O_CLOEXEC));
#endif
    if (!place.folder)
        return systemFailure();
    if (struct stat opened{}; !expected.isNone() && (fstat(place.folder.get(), &opened) != 0 || !expected.is(opened)))
        return folderChanged(place.folderPath);
    return place;
}

// Room for this user on the volume that the folder open as `folder` lies on; none where it cannot be told.
std::optional<qint64> freeRoom(int folder, qint64* block)
{
    struct statvfs volume {};
    if (fstatvfs(folder, &volume) != 0 || volume.f_frsize == 0)
        return std::nullopt;
    *block = qint64(volume.f_frsize);
    // Root may use the blocks that the volume keeps back from others.
    return qint64(geteuid() == 0 ? volume.f_bfree : volume.f_bavail) * qint64(volume.f_frsize);
}

qint64 inBlocks(qint64 size, qint64 block)
{
    return (size + block - 1) / block * block;
}

// The earlier content, written and synced beside the file before the file itself is written, so that a write that
// fails and cannot be undone, as on a full volume that copies on write, still loses nothing.
class KeptCopy {
public:
    KeptCopy() = default;
    KeptCopy(KeptCopy&&) = default;
    KeptCopy& operator=(KeptCopy&&) = delete;
    KeptCopy(const KeptCopy&) = delete;
    KeptCopy& operator=(const KeptCopy&) = delete;
    // Where it is still the copy that was made.
    ~KeptCopy()
    {
        if (struct stat now{}; !m_name.isEmpty() &&
                               fstatat(m_folder.get(), m_name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
                               isSameFile(now, m_made))
            unlinkat(m_folder.get(), m_name.constData(), 0);
    }

    /// Beside the file where its folder takes one and the volume keeps room for a write of `later` bytes in its
    /// place after it, else in the temporary folder.
    static Result<KeptCopy> of(const Place& place, const QByteArray& content, qsizetype later)
    {
        KeptCopy copy;
        copy.m_folder = Descriptor(fcntl(place.folder.get(), F_DUPFD_CLOEXEC, 0));
        const Status beside = leavesRoomBeside(place.folder.get(), content.size(), later)
                                  ? copy.write(place.name, content)
                                  : Status(Failure{"it would leave too little room for the write"});
        if (beside) {
            copy.m_path = place.pathOf(copy.m_name);
            return copy;
        }
        const Result<workingFolder::Held> temporary = workingFolder::held();
        Status inTemporary = temporary ? Status() : temporary.failure();
        if (temporary) {
            copy.m_folder = Descriptor(fcntl(temporary->descriptor, F_DUPFD_CLOEXEC, 0));
            inTemporary = copy.m_folder ? copy.write(place.name, content) : Status(systemFailure());
        }
        if (!inTemporary)
            return Failure{"No copy of the earlier content could be made beside the file (" + beside.message() +
                           ") nor in the temporary folder" + (temporary ? " " + temporary->path : QString()) + " (" +
                           inTemporary.message() + "), so nothing was written"};
        copy.m_path = QDir(temporary->path).filePath(QFile::decodeName(copy.m_name));
        return copy;
    }

    /// Leaves it where it is, and tells where.
    QString keep()
    {
        m_name.clear();
        return m_path;
    }

private:
    // A volume that copies on write needs room for the whole file again while it is written; one that does not,
    // for what it grows by. The first is asked of every volume, since the two cannot be told apart.
    static bool leavesRoomBeside(int folder, qsizetype earlier, qsizetype later)
    {
        qint64 block = 0;
        const std::optional<qint64> room = freeRoom(folder, &block);
        if (!room)
            return true;
        return *room - inBlocks(earlier, block) >= inBlocks(std::max(earlier, later), block) + 2 * block;
    }

    Status write(const QByteArray& target, const QByteArray& content)
    {
        const QByteArray name = temporaryName(m_folder.get(), target, "earlier-");
        const Descriptor copy(
            openat(m_folder.get(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!copy || fstat(copy.get(), &m_made) != 0)
            return systemFailure();
        m_name = name;
        Status written = writeAllTo(copy.get(), content);
        if (written)
            written = syncFile(copy.get());
        // Its name, too, is on the disk before the file is written.
        if (written && fsync(m_folder.get()) != 0 && errno != EINVAL && errno != EBADF)
            written = systemFailure();
        if (!written) {
            unlinkat(m_folder.get(), m_name.constData(), 0);
            m_name.clear();
        }
        return written;
    }

    Descriptor m_folder;
    QByteArray m_name;
    QString m_path;
    struct stat m_made {};
};

// The file open as `handle`, described by `status`, in `place`.
Status overwriteOpenFile(const Place& place, int handle, const QByteArray& content, const Padding& pad)
{
    const Result<QByteArray> earlier = readAllFrom(handle);
    if (!earlier)
        return earlier.failure();
    Result<KeptCopy> copy = KeptCopy::of(place, *earlier, content.size());
    if (!copy)
        return copy.failure();
    const Status written = replaceContent(handle, *earlier, content, pad);
    if (written || putBack(handle, *earlier))
        return written;
    if (const Result<QByteArray> now = readAllFrom(handle); now && *now == *earlier)
        return written;
    return Failure{written.message() +
                   ". The earlier content could not be put back, so the file is damaged; a copy of it is kept in " +
                   copy->keep()};
}

} // namespace

Status writeAllTo(int handle, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = write(handle, bytes.data(), size_t(bytes.size()));
        if (written < 0 && errno == EINTR)
            continue;
        // A short write names no cause; the one after it does.
        if (written <= 0)
            return systemFailure();
        bytes = bytes.sliced(written);
    }
    return {};
}

Result<QByteArray> readAllFrom(int handle)
{
    QByteArray content;
    for (;;) {
        char chunk[65536];
        const ssize_t got = pread(handle, chunk, sizeof chunk, content.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemFailure();
        if (got == 0)
            return content;
        content.append(chunk, got);
    }
}

QByteArray padWithBlanks(const QByteArray& content, qsizetype length)
{
    return content + QByteArray(std::max<qsizetype>(length - content.size(), 0), '\n');
}

void surviveFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

QString causeOf(const QIODevice& device)
{
    const int cause = errno;
    QString said = device.errorString();
    if (said != QCoreApplication::translate("QIODevice", "Unknown error"))
        return said;
    errno = cause;
    return systemFailure().message;
}

Result<QByteArray> readFile(const QString& path)
{
    // Opening a pipe would wait for ever, and a device has no end.
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return Failure{"Not a regular file"};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{causeOf(file)};
    QByteArray content = file.readAll();
    if (file.error() != QFile::NoError)
        return Failure{causeOf(file)};
    return content;
}

Status writeAll(QIODevice& device, QByteArrayView bytes)
{
    // A short write names no cause; the one after it does.
    while (!bytes.isEmpty()) {
        const qint64 written = device.write(bytes.data(), bytes.size());
        if (written <= 0)
            return Failure{causeOf(device)};
        bytes = bytes.sliced(written);
    }
    return {};
}

// On a full disk commit() alone can succeed and put a cut-off file in place, and it ignores a failed sync.
Status commitSafely(QSaveFile& file)
{
    if (!file.flush())
        return Failure{causeOf(file)};
    // A save as root must not take the file from its owner. Where that cannot be helped, the save still counts.
    if (struct stat earlier{}; stat(QFile::encodeName(file.fileName()), &earlier) == 0)
        std::ignore = fchown(file.handle(), earlier.st_uid, earlier.st_gid);
    if (Status synced = syncFile(file.handle()); !synced)
        return synced;
    if (!file.commit())
        return Failure{causeOf(file)};
    return {};
}

Status writeFileSafely(const QString& path, const QByteArray& content, const Padding& pad, const WriteRules& rules)
{
    // A file that the user made read-only is not replaced behind his back.
    const QFileInfo existing(path);
    if (existing.isDir())
        return Failure{"Filename refers to a directory"};
    if (existing.exists() && !existing.isWritable())
        return Failure{"Existing file " + path + " is not writable"};
    const Result<QString> resolved = rules.followsLinks ? whereLinksLead(path) : path;
    if (!resolved)
        return resolved.failure();
    const Result<Place> place = placeOf(*resolved, rules.folder);
    if (!place)
        return place.failure();
    const int folder = place->folder.get();

    // Opened once, without following a link, and from then on used by its descriptor alone.
    struct stat earlier {};
    const bool exists = fstatat(folder, place->name.constData(), &earlier, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return systemFailure();
    if (!exists && !rules.file.isNone())
        return gone(*resolved);
    Descriptor file;
    if (exists) {
        if (S_ISDIR(earlier.st_mode))
            return Failure{"Filename refers to a directory"};
        if (!S_ISREG(earlier.st_mode))
            return S_ISLNK(earlier.st_mode) ? changed(*resolved) : Failure{"Not a regular file"};
        if (!rules.file.isNone() && !rules.file.is(earlier))
            return changed(*resolved);
        file = Descriptor(
            openat(folder, place->name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (!file)
            return errno == ELOOP ? changed(*resolved) : systemFailure();
        if (fstat(file.get(), &opened) != 0)
            return systemFailure();
        if (!isSameFile(opened, earlier))
            return changed(*resolved);
        earlier = opened;
        struct stat around {};
        if (rules.onlyWhatTheUserMayMakeAnew && (fstat(folder, &around) != 0 || !mayOpenToCreate(around, earlier)))
            return Failure{belongsToAnotherUser(*resolved)};
    }
    const auto inPlace = [&] {
        Status written = overwriteOpenFile(*place, file.get(), content, pad);
        if (written && rules.placed)
            rules.placed(SeenFile::of(earlier));
        return written;
    };
    // Unreadable to others until it has the earlier file's mode.
    Result<Replacement> replacement =
        Replacement::inFolder(folder, place->name, exists ? 0600 : 0666, exists ? earlier.st_uid : geteuid());
    if (!replacement)
        return replacement.failure();
    if (Status written = writeAllTo(replacement->handle(), content); !written)
        return written;
    if (exists) {
        if (Status kept = keepAttributes(replacement->handle(), file.get(), earlier); !kept)
            return kept;
        // Where the new file would take from the earlier one its owner, its group or a flag that the user may not
        // give, the earlier file itself is written. A file system without owners shows the same ones on both.
        struct stat made {};
        if (fstat(replacement->handle(), &made) != 0)
            return systemFailure();
        if (made.st_uid != earlier.st_uid || made.st_gid != earlier.st_gid ||
            !haveSameFlags(replacement->handle(), file.get()))
            return inPlace();
    }
    if (Status synced = syncFile(replacement->handle()); !synced)
        return synced;
    struct stat made {};
    if (fstat(replacement->handle(), &made) != 0)
        return systemFailure();
    Status placed = replacement->putInPlace(exists ? &earlier : nullptr);
    if (!placed && replacement->foundAnotherFile())
        return changed(*resolved);
    // A file mounted over the target, as in a container, takes no rename, but may be written.
    if (!placed && replacement->renameCrossesAMount() && exists)
        return inPlace();
    if (placed && rules.placed)
        rules.placed(SeenFile::of(made));
    return placed;
}

Status overwriteInPlace(const QString& path, const QByteArray& content, const Padding& pad, const WriteRules& rules)
{
    const Result<Place> place = placeOf(path, rules.folder);
    if (!place)
        return place.failure();
    struct stat checked {};
    if (fstatat(place->folder.get(), place->name.constData(), &checked, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT && !rules.file.isNone() ? gone(path) : systemFailure();
    if (!S_ISREG(checked.st_mode))
        return S_ISLNK(checked.st_mode) ? changed(path) : Failure{"Not a regular file"};
    if (!rules.file.isNone() && !rules.file.is(checked))
        return changed(path);
    const Descriptor file(
        openat(place->folder.get(), place->name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file)
        return errno == ELOOP ? changed(path) : systemFailure();
    struct stat opened {};
    if (fstat(file.get(), &opened) != 0)
        return systemFailure();
    if (!isSameFile(opened, checked))
        return changed(path);
    Status written = overwriteOpenFile(*place, file.get(), content, pad);
    if (written && rules.placed)
        rules.placed(SeenFile::of(opened));
    return written;
}

Status volumeTakesWrites(const QString& path)
{
    // The nearest folder that exists holds it. An empty path names the current folder.
    QFileInfo item(QDir::current().absoluteFilePath(path));
    while (!item.exists() && !item.isRoot() && item.absolutePath() != item.absoluteFilePath())
        item.setFile(item.absolutePath());
    struct statvfs volume {};
    // Where the system cannot tell, the write itself will.
    if (statvfs(QFile::encodeName(item.absoluteFilePath()), &volume) != 0 || (volume.f_flag & ST_RDONLY) == 0)
        return {};
    return Failure{"The volume " + QStorageInfo(item.absoluteFilePath()).rootPath() + " is mounted read-only"};
}

Status CopyFileorFolder(const QString& source, const QString& destination)
{
    const QFileInfo item(source);
    const QString copy = QDir(destination).filePath(item.fileName());
    if (!item.isDir()) {
        const Result<QByteArray> content = readFile(source);
        return content ? writeFileSafely(copy, *content) : content.failure();
    }
    // Listed first, in case the copy lies inside the source.
    const QFileInfoList children = QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!QDir().mkpath(copy))
        return Failure{"Could not create " + copy};
    for (const QFileInfo& child : children)
        if (Status copied = CopyFileorFolder(child.filePath(), copy); !copied)
            return copied;
    return {};
}

Status hideFile(const QString& path)
{
#ifdef Q_OS_MACOS
    if (chflags(QFile::encodeName(path), UF_HIDDEN) != 0)
        return Failure{qt_error_string(errno)};
    return {};
#else
    // File managers hide what a folder's ".hidden" lists.
    const QFileInfo file(path);
    const QString list = file.dir().filePath(".hidden");
    const Result<QByteArray> listed = QFile::exists(list) ? readFile(list) : QByteArray();
    if (!listed)
        return listed.failure();
    QByteArrayList names = listed->split('\n');
    names.removeAll(QByteArray());
    if (const QByteArray name = QFile::encodeName(file.fileName()); !names.contains(name))
        names << name;
    return writeFileSafely(list, names.join('\n') + '\n');
#endif
}
