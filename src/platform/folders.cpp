#include "platform/folders.h"

#include "platform/descriptor.h"
#include "platform/removal.h"
#include "platform/system_failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <paths.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a save that failed past repair keeps of the earlier file, and names; it outlives the run.
constexpr char keptCopyMark[] = ".ombrelin-earlier-";

// The folder of a run, held open from its making, so that it is known by what it is and not by its name alone.
class WorkingFolder {
public:
    static Result<WorkingFolder> in(const QString& parent)
    {
        QByteArray name = QFile::encodeName(QDir(parent).filePath("ombrelin-XXXXXX"));
        if (mkdtemp(name.data()) == nullptr)
            return Failure{"No folder can be made in the temporary folder " + parent + ": " + systemFailure().message};
        WorkingFolder folder(QFile::decodeName(name),
                             Descriptor(open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)));
        // Private whatever the umask.
        if (!folder.m_handle || fchmod(folder.m_handle.get(), 0700) != 0 ||
            fstat(folder.m_handle.get(), &folder.m_made) != 0)
            return Failure{"No folder can be made in the temporary folder " + parent + ": " + systemFailure().message};
        return folder;
    }

    WorkingFolder(WorkingFolder&&) = default;
    WorkingFolder& operator=(WorkingFolder&&) = delete;
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder()
    {
        if (!m_handle)
            return;
        // What it held goes wherever it is now. The folder itself goes only where its name still is it.
        if (struct stat now{};
            emptyFolder(m_handle.get(), [](const QByteArray& name) { return name.contains(keptCopyMark); }) &&
            lstat(QFile::encodeName(m_path), &now) == 0 && isSameFile(now, m_made))
            rmdir(QFile::encodeName(m_path));
    }

    const QString& path() const { return m_path; }

    /// Whether its name still is it: the same folder, the user's own and private to him. A cleaner may have removed
    /// it, and then anyone could take the name, or someone renamed it away where the folder above lets him.
    bool isInPlace() const
    {
        struct stat now {};
        return lstat(QFile::encodeName(m_path), &now) == 0 && S_ISDIR(now.st_mode) && isSameFile(now, m_made) &&
               now.st_uid == geteuid() && (now.st_mode & 07777) == 0700;
    }

private:
    WorkingFolder(QString path, Descriptor handle) : m_path(std::move(path)), m_handle(std::move(handle)) {}

    QString m_path;
    Descriptor m_handle;
    struct stat m_made {};
};

std::optional<WorkingFolder>& workingFolder()
{
    static std::optional<WorkingFolder> folder;
    return folder;
}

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
    std::optional<WorkingFolder>& folder = workingFolder();
    if (folder && folder->isInPlace())
        return folder->path();
    // The earlier one is never looked for by its name again.
    folder.reset();
    // Qt gives no path for a TMPDIR that names no folder, and the folder would then be made in the current one.
    QString parent = QDir::tempPath();
    if (parent.isEmpty())
        parent = QDir::cleanPath(_PATH_TMP);
    Result<WorkingFolder> made = WorkingFolder::in(parent);
    if (!made)
        return made.failure();
    folder.emplace(std::move(*made));
    return folder->path();
}

void folders::removeTemporaryFolder()
{
    workingFolder().reset();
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
