#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

#include <paths.h>
#include <unistd.h>

namespace {

QString& executableFolder()
{
    static QString folder = QCoreApplication::applicationDirPath();
    return folder;
}

QString inStandardFolder(QStandardPaths::StandardLocation folder, const QString& name)
{
    return QDir(QStandardPaths::writableLocation(folder)).filePath(name);
}

} // namespace

QString folders::resource(const QString& name)
{
    return QDir::cleanPath(executableFolder() + "/../Resources/" + name);
}

QString folders::besideExecutable(const QString& name)
{
    return QDir(executableFolder()).filePath(name);
}

void folders::setExecutableFolder(const QString& folder)
{
    executableFolder() = folder;
}

QString folders::temporary(const QString& name)
{
    const Result<QString> folder = temporaryFolder();
    return folder ? QDir(*folder).filePath(name) : QString();
}

Result<QString> folders::temporaryFolder()
{
    static std::optional<QTemporaryDir> folder;
    // A cleaner may remove it during a long run, and then anyone could take its name.
    if (folder && folder->isValid() && QFileInfo(folder->path()).ownerId() == geteuid())
        return folder->path();
    // Qt gives no path for a TMPDIR that names no folder, and the folder would then be made in the current one.
    QString parent = QDir::tempPath();
    if (parent.isEmpty())
        parent = QDir::cleanPath(_PATH_TMP);
    folder.emplace(QDir(parent).filePath("ombrelin-XXXXXX"));
    if (!folder->isValid())
        return Failure{"No folder can be made in the temporary folder " + parent + ": " + folder->errorString()};
    return folder->path();
}

QString folders::preferences(const QString& name)
{
    return inStandardFolder(QStandardPaths::GenericConfigLocation, name);
}

QString folders::desktop(const QString& name)
{
    return inStandardFolder(QStandardPaths::DesktopLocation, name);
}

QString folders::downloads(const QString& name)
{
    return inStandardFolder(QStandardPaths::DownloadLocation, name);
}
