#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Nothing is cut off before the new bytes are in, so the blocks of the earlier content stay the file's own
// and putting that content back needs no room on a full disk.
Status writeFromStart(QFile& file, const QByteArray& content)
{
    if (!file.seek(0) || !writeAll(file, content) || !file.resize(content.size()))
        return Failure{file.errorString()};
    if (fsync(file.handle()) != 0)
        return Failure{qt_error_string(errno)};
    return {};
}

} // namespace

void surviveFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

Result<QByteArray> readFile(const QString& path)
{
    // Opening a pipe would wait for ever, and a device has no end.
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return Failure{"Not a regular file"};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{file.errorString()};
    QByteArray content = file.readAll();
    if (file.error() != QFile::NoError)
        return Failure{file.errorString()};
    return content;
}

Status writeAll(QIODevice& device, QByteArrayView bytes)
{
    // A short write names no cause; the one after it does.
    while (!bytes.isEmpty()) {
        const qint64 written = device.write(bytes.data(), bytes.size());
        if (written <= 0)
            return Failure{device.errorString()};
        bytes = bytes.sliced(written);
    }
    return {};
}

// On a full disk commit() alone can succeed and put a cut-off file in place, and it ignores a failed sync.
Status commitSafely(QSaveFile& file)
{
    if (!file.flush())
        return Failure{file.errorString()};
    // A save as root must not take the file from its owner. Where that cannot be helped, the save still counts.
    if (struct stat earlier{}; stat(QFile::encodeName(file.fileName()), &earlier) == 0)
        std::ignore = fchown(file.handle(), earlier.st_uid, earlier.st_gid);
    if (fsync(file.handle()) != 0 && errno != EINVAL)
        return Failure{qt_error_string(errno)};
    if (!file.commit())
        return Failure{file.errorString()};
    return {};
}

Status writeFileSafely(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure{file.errorString()};
    const Status written = writeAll(file, content);
    return written ? commitSafely(file) : written;
}

Status overwriteInPlace(const QString& path, const QByteArray& content)
{
    const Result<QByteArray> earlier = readFile(path);
    if (!earlier)
        return earlier.failure();
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return Failure{file.errorString()};

    Status written = writeFromStart(file, content);
    if (written || writeFromStart(file, *earlier))
        return written;
    if (const Result<QByteArray> now = readFile(path); now && *now == *earlier)
        return written;
    return Failure{written.message() + ". The earlier content could not be put back, so the file is damaged"};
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
