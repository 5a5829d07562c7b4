#include "shell/protected_save.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "plist/binary_padding.h"
#include "plist/document.h"
#include "shell/scripts.h"

#include <QFile>

namespace {

Status writeWorkingCopy(plist& document, bool newFile)
{
    if (const Result<QString> folder = folders::temporaryFolder(); !folder)
        return folder.failure();
    // The copy made at opening has the mode of its read-only original.
    QFile::remove(workingCopyPath(newFile));
    return document.saveCopy(workingCopyPath(newFile));
}

} // namespace

QString workingCopyPath(bool newFile)
{
    return folders::temporary(newFile ? "config_new.plist" : "config_temp.plist");
}

void removeWorkingCopies()
{
    for (const bool newFile : {true, false})
        if (const QString copy = workingCopyPath(newFile); !copy.isEmpty())
            QFile::remove(copy);
}

Status Save_DirProt(plist& document, const QString& target, bool newFile)
{
    if (newFile)
        return Save_FileProt(document, target, newFile);
    if (Status written = writeWorkingCopy(document, newFile); !written)
        return written;
    const Result<QByteArray> content = readFile(workingCopyPath(newFile));
    if (!content)
        return content.failure();
    // A binary file keeps its trailer at its very end, so it is padded inside, and never made shorter.
    return overwriteInPlace(target, *content, document.isBinary() ? padBinaryPlist : padWithBlanks);
}

Status Save_FileProt(plist& document, const QString& target, bool newFile)
{
    // Not even the administrator may write there, so no password is asked.
    if (Status writable = volumeTakesWrites(target); !writable)
        return writable;
    if (Status written = writeWorkingCopy(document, newFile); !written)
        return written;
    const QString answer = (newFile ? copy_for_prot_config : copy_config)(workingCopyPath(newFile), target);
    if (isCompleted(answer))
        return {};
    if (newFile)
        QFile::remove(workingCopyPath(newFile));
    return Failure{answer.isEmpty() ? "The copy script gave no answer" : answer};
}
