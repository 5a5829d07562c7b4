#include "shell/protected_save.h"

#include "platform/descriptor.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "plist/binary_padding.h"
#include "plist/document.h"
#include "shell/scripts.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// New files are made under it. Linux tells it; elsewhere it can only be read by setting it, and another thread that
// makes a file in that instant would meet the one set meanwhile.
unsigned currentUmask()
{
    if (QFile status("/proc/self/status"); status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            bool read = false;
            const uint mask = line.startsWith("Umask:") ? line.mid(6).trimmed().toUInt(&read, 8) : 0;
            if (read)
                return mask;
        }
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// Whether the file open as `file` holds exactly `content`, read through the descriptor.
bool holds(int file, const QByteArray& content)
{
    QFile read;
    if (!read.open(file, QIODevice::ReadOnly, QFile::DontCloseHandle))
        return false;
    QCryptographicHash sum(QCryptographicHash::Sha256);
    qint64 length = 0;
    for (QByteArray block; !(block = read.read(1 << 16)).isEmpty(); length += block.size())
        sum.addData(block);
    return read.error() == QFileDevice::NoError && length == content.size() &&
           sum.result() == QCryptographicHash::hash(content, QCryptographicHash::Sha256);
}

// A root side that was stopped once the file was in place, but before it could say so: the file there, in the folder
// that was opened, is a new one and holds all that was sent.
std::optional<SeenFile> replacedAnyway(const QString& target, const QByteArray& content, const SeenFile& earlier,
                                       const SeenFile& folder)
{
    const QFileInfo named(target);
    const Descriptor place(
        open(QFile::encodeName(named.path()).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!place || fstat(place.get(), &status) != 0 ||
        SeenFile{quint64(status.st_dev), quint64(status.st_ino)} != folder)
        return std::nullopt;
    const Descriptor file(openat(place.get(), QFile::encodeName(named.fileName()).constData(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size != content.size())
        return std::nullopt;
    const SeenFile now{quint64(status.st_dev), quint64(status.st_ino)};
    if (now == earlier || !holds(file.get(), content))
        return std::nullopt;
    return now;
}

} // namespace

SeenFile seenFile(const QString& path)
{
    struct stat status {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

Status Save_DirProt(plist& document, const QString& target, bool newFile, SeenFile& seen, SeenFile folder)
{
    if (newFile)
        return Save_FileProt(document, target, newFile, seen, folder);
    const Result<QByteArray> content = document.contentToSave();
    if (!content)
        return content.failure();
    // A binary file keeps its trailer at its very end, so it is padded inside, and never made shorter.
    // Only into the file that was opened, in the folder that was opened.
    return overwriteInPlace(target, *content, document.isBinary() ? padBinaryPlist : padWithBlanks,
                            {.folder = folder, .file = seen});
}

Status Save_FileProt(plist& document, const QString& target, bool newFile, SeenFile& seen, SeenFile folder)
{
    // Not even the administrator may write there, so no password is asked.
    if (Status writable = volumeTakesWrites(target); !writable)
        return writable;
    // Only root reads it, from a pipe: nothing of it is left on the disk where another program might change it.
    const Result<QByteArray> content = document.contentToSave();
    if (!content)
        return content.failure();
    const SeenFile before = seenFile(target);
    const QString answer = newFile ? copy_for_prot_config(*content, target, folder, currentUmask())
                                   : copy_config(*content, target, folder, seen);
    std::optional<SeenFile> replaced = replacedFile(answer);
    if (!replaced && !isError(answer) && !answer.isEmpty())
        return Failure{isCompleted(answer) ? "The copy script did not say which file it put in place" : answer};
    if (!replaced)
        replaced = replacedAnyway(target, *content, before, folder);
    if (!replaced)
        return Failure{answer.isEmpty() ? "The copy script gave no answer" : answer};
    seen = *replaced;
    return {};
}
