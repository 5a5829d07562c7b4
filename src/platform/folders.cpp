#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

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
    static std::optional<QTemporaryDir> folder;
    // A cleaner may remove it during a long run, and then anyone could take its name.
    if (!folder || QFileInfo(folder->path()).ownerId() != geteuid())
        folder.emplace(QDir::temp().filePath("ombrelin-XXXXXX"));
    return folder->filePath(name);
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
