#include "platform/files.h"

#include "platform/attributes.h"
#include "platform/paths.h"
#include "platform/replacement.h"
#include "platform/system_failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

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

} // namespace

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

Status writeFileSafely(const QString& path, const QByteArray& content, const Padding& pad)
{
    // A file that the user made read-only is not replaced behind his back.
    const QFileInfo existing(path);
    if (existing.isDir())
        return Failure{"Filename refers to a directory"};
    if (existing.exists() && !existing.isWritable())
        return Failure{"Existing file " + path + " is not writable"};
    const Result<QString> resolved = whereLinksLead(path);
    if (!resolved)
        return resolved.failure();
    const QByteArray target = QFile::encodeName(*resolved);
    struct stat earlier {};
    const bool exists = stat(target.constData(), &earlier) == 0;
    // Unreadable to others until it has the earlier file's mode.
    Result<Replacement> replacement = Replacement::beside(target, exists ? 0600 : 0666);
    if (!replacement)
        return replacement.failure();
    if (Status written = writeAllTo(replacement->handle(), content); !written)
        return written;
    if (exists) {
        if (Status kept = keepAttributes(replacement->handle(), target, earlier); !kept)
            return kept;
        // Where the new file would take the earlier one from its owner or group, the earlier file itself is written.
        // A file system without owners shows the same ones on both.
        struct stat made {};
        if (fstat(replacement->handle(), &made) != 0)
            return systemFailure();
        if (made.st_uid != earlier.st_uid || made.st_gid != earlier.st_gid)
            return overwriteInPlace(*resolved, content, pad);
    }
    if (Status synced = syncFile(replacement->handle()); !synced)
        return synced;
    Status placed = replacement->putInPlace();
    // A file mounted over the target, as in a container, takes no rename, but may be written.
    if (!placed && replacement->wasRefusedByTheFolder() && exists)
        return overwriteInPlace(*resolved, content, pad);
    return placed;
}

Status overwriteInPlace(const QString& path, const QByteArray& content, const Padding& pad)
{
    const Result<QByteArray> earlier = readFile(path);
    if (!earlier)
        return earlier.failure();
    const int handle = open(QFile::encodeName(path), O_RDWR | O_CLOEXEC);
    if (handle < 0)
        return systemFailure();
    const auto closing = qScopeGuard([handle] { close(handle); });

    const Status written = replaceContent(handle, *earlier, content, pad);
    if (written || putBack(handle, *earlier))
        return written;
    if (const Result<QByteArray> now = readFile(path); now && *now == *earlier)
        return written;
    return Failure{written.message() + ". The earlier content could not be put back, so the file is damaged"};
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
