#include "shell/protected_save.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "plist/binary_padding.h"
#include "plist/document.h"
#include "shell/scripts.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

QString workingCopyName(bool newFile)
{
    return newFile ? "config_new.plist" : "config_temp.plist";
}

// The content that the route puts in place, kept in the working folder as the save's working copy.
Result<QByteArray> writeWorkingCopy(plist& document, bool newFile)
{
    Result<QByteArray> content = document.contentToSave();
    if (!content)
        return content;
    if (const Status written = workingFolder::put(workingCopyName(newFile), *content); !written)
        return written.failure();
    return content;
}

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

// A root side that was stopped once the file was in place, but before it could say so: the file there is a new one,
// and holds all that was sent.
std::optional<SeenFile> replacedAnyway(const QString& target, const QByteArray& content, const SeenFile& earlier)
{
    const SeenFile now = seenFile(target);
    if (now == SeenFile() || now == earlier || QFileInfo(target).size() != content.size())
        return std::nullopt;
    if (const Result<QByteArray> there = readFile(target); !there || *there != content)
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

void removeWorkingCopies()
{
    for (const bool newFile : {true, false})
        workingFolder::remove(workingCopyName(newFile));
}

Status Save_DirProt(plist& document, const QString& target, bool newFile, SeenFile& seen)
{
    if (newFile)
        return Save_FileProt(document, target, newFile, seen);
    const Result<QByteArray> content = writeWorkingCopy(document, newFile);
    if (!content)
        return content.failure();
    // A binary file keeps its trailer at its very end, so it is padded inside, and never made shorter.
    return overwriteInPlace(target, *content, document.isBinary() ? padBinaryPlist : padWithBlanks);
}

Status Save_FileProt(plist& document, const QString& target, bool newFile, SeenFile& seen)
{
    // Not even the administrator may write there, so no password is asked.
    if (Status writable = volumeTakesWrites(target); !writable)
        return writable;
    const Result<QByteArray> content = writeWorkingCopy(document, newFile);
    if (newFile)
        workingFolder::remove(workingCopyName(newFile));
    if (!content)
        return content.failure();
    const SeenFile before = seenFile(target);
    const QString answer =
        newFile ? copy_for_prot_config(*content, target, seen, currentUmask()) : copy_config(*content, target, seen);
    std::optional<SeenFile> replaced = replacedFile(answer);
    if (!replaced && !isError(answer) && !answer.isEmpty())
        return Failure{isCompleted(answer) ? "The copy script did not say which file it put in place" : answer};
    if (!replaced)
        replaced = replacedAnyway(target, *content, before);
    if (!replaced)
        return Failure{answer.isEmpty() ? "The copy script gave no answer" : answer};
    seen = *replaced;
    return {};
}
