#include "platform/folders.h"

#include "platform/descriptor.h"
#include "platform/files.h"
#include "platform/removal.h"
#include "platform/system_failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <paths.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a save that failed past repair keeps of the earlier file, and names; it outlives the run.
constexpr char keptCopyMark[] = ".ombrelin-earlier-";
constexpr char folderStem[] = "ombrelin-";
// The six characters that mkdtemp puts in place of its X's.
constexpr qsizetype randomLength = 6;
// Tries of mkdtemp before the temporary folder counts as one that takes no folder of ours.
constexpr int makingTries = 8;

bool keepsCopy(const QByteArray& name)
{
    return name.contains(keptCopyMark);
}

bool keepsNoLocks(int error)
{
    return error == ENOLCK || error == ENOTSUP || error == EOPNOTSUPP;
}

Failure cannotMake(const QString& parent, const QString& cause)
{
    return {"No folder can be made in the temporary folder " + parent + ": " + cause};
}

// Qt gives no path for a TMPDIR that names no folder, and the folder would then be made in the current one.
QString temporaryParent()
{
    const QString parent = QDir::tempPath();
    return parent.isEmpty() ? QDir::cleanPath(_PATH_TMP) : parent;
}

bool isWorkingFolderName(const QByteArray& name)
{
    if (name.size() != qsizetype(sizeof folderStem - 1) + randomLength || !name.startsWith(folderStem))
        return false;
    return std::all_of(name.end() - randomLength, name.end(), [](char c) { return std::isalnum(uchar(c)) != 0; });
}

// The user's own folder, which none but he may enter.
bool isPrivate(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 07777 & ~0700) == 0;
}

// A failed listing counts as not empty.
bool isEmpty(int folder)
{
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const listing = listed < 0 ? nullptr : fdopendir(listed);
    if (listing == nullptr) {
        if (listed >= 0)
            close(listed);
        return false;
    }
    bool empty = true;
    errno = 0;
    while (const dirent* entry = readdir(listing)) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    empty = empty && errno == 0;
    closedir(listing);
    return empty;
}

// Whether `path` leads to the folder described by `made`, not through a link.
bool leadsTo(const QByteArray& path, const struct stat& made)
{
    struct stat now {};
    return lstat(path.constData(), &now) == 0 && S_ISDIR(now.st_mode) && isSameFile(now, made);
}

// A lock that a running program holds for its folder's life, and that its end gives up, however it ends.
bool lock(int folder)
{
    return flock(folder, LOCK_EX | LOCK_NB) == 0 || keepsNoLocks(errno);
}

QByteArray checkedName(const QString& name)
{
    const QByteArray encoded = QFile::encodeName(name);
    return encoded.isEmpty() || encoded == "." || encoded == ".." || encoded.contains('/') ? QByteArray() : encoded;
}

// The folder of a run, held open and locked from its making, so that it is known by what it is and not by its name.
class WorkingFolder {
public:
    static Result<WorkingFolder> in(const QString& parent)
    {
        for (int tries = 0; tries < makingTries; ++tries) {
            QByteArray name = QFile::encodeName(QDir(parent).filePath(QString(folderStem) + "XXXXXX"));
            if (mkdtemp(name.data()) == nullptr)
                return cannotMake(parent, systemFailure().message);
            WorkingFolder folder(QFile::decodeName(name),
                                 Descriptor(open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)));
            if (!folder.m_handle && errno != ENOENT && errno != ELOOP && errno != ENOTDIR)
                return cannotMake(parent, systemFailure().message);
            // Where another could put a folder of his in its place before it was opened, or another run's start took
            // it for a stopped run's, it is not the one made: that is left whole, and another made.
            if (!folder.m_handle || fstat(folder.m_handle.get(), &folder.m_made) != 0 || !isPrivate(folder.m_made) ||
                !isEmpty(folder.m_handle.get()) || !lock(folder.m_handle.get()) || !leadsTo(name, folder.m_made)) {
                folder.m_handle = Descriptor();
                continue;
            }
            // Private whatever the umask.
            if (fchmod(folder.m_handle.get(), 0700) != 0 || fstat(folder.m_handle.get(), &folder.m_made) != 0)
                return cannotMake(parent, systemFailure().message);
            return folder;
        }
        return cannotMake(parent, "each folder made there was taken by another");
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
        if (emptyFolder(m_handle.get(), keepsCopy) && leadsTo(QFile::encodeName(m_path), m_made))
            rmdir(QFile::encodeName(m_path));
    }

    const QString& path() const { return m_path; }
    int handle() const { return m_handle.get(); }
    const struct stat& made() const { return m_made; }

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

std::optional<WorkingFolder>& runFolder()
{
    static std::optional<WorkingFolder> folder;
    return folder;
}

Result<const WorkingFolder*> currentFolder()
{
    std::optional<WorkingFolder>& folder = runFolder();
    if (folder && folder->isInPlace())
        return &*folder;
    // The earlier one is never looked for by its name again.
    folder.reset();
    Result<WorkingFolder> made = WorkingFolder::in(temporaryParent());
    if (!made)
        return made.failure();
    folder.emplace(std::move(*made));
    return &*folder;
}

// A stopped run's folder, open as `folder` in `parent` under `name`, goes but for the copies that it keeps.
void removeStopped(int parent, const QByteArray& name)
{
    struct stat named {};
    if (!isWorkingFolderName(name) || fstatat(parent, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !isPrivate(named))
        return;
    const Descriptor folder(openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    // A running program holds its own; so does this one, through another descriptor.
    if (!folder || fstat(folder.get(), &opened) != 0 || !isSameFile(opened, named) || !isPrivate(opened) ||
        flock(folder.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    if (const std::optional<WorkingFolder>& own = runFolder(); own && isSameFile(opened, own->made()))
        return;
    if (emptyFolder(folder.get(), keepsCopy) && fstatat(parent, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        isSameFile(named, opened))
        unlinkat(parent, name.constData(), AT_REMOVEDIR);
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
    const Result<const WorkingFolder*> folder = currentFolder();
    return folder ? Result<QString>((*folder)->path()) : folder.failure();
}

void folders::removeTemporaryFolder()
{
    runFolder().reset();
}

void folders::removeEarlierWorkingFolders()
{
    const Descriptor parent(open(QFile::encodeName(temporaryParent()), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent)
        return;
    // What cannot be listed is left for a later start.
    const Result<QByteArrayList> names = entriesOf(parent.get());
    if (!names)
        return;
    for (const QByteArray& name : *names)
        removeStopped(parent.get(), name);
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

Result<workingFolder::Held> workingFolder::held()
{
    const Result<const WorkingFolder*> folder = currentFolder();
    if (!folder)
        return folder.failure();
    return Held{(*folder)->handle(), (*folder)->path()};
}

Result<Descriptor> workingFolder::make(const QString& name)
{
    const Result<Held> folder = held();
    if (!folder)
        return folder.failure();
    const QByteArray encoded = checkedName(name);
    if (encoded.isEmpty())
        return Failure{"No file can be named \"" + name + "\" in the temporary folder " + folder->path};
    // Only this run makes files in it, so what has the name is its own.
    if (unlinkat(folder->descriptor, encoded.constData(), 0) != 0 && errno != ENOENT)
        return Failure{"The temporary folder " + folder->path + " cannot hold " + name + ": " +
                       systemFailure().message};
    Descriptor made(
        openat(folder->descriptor, encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!made)
        return Failure{"The temporary folder " + folder->path + " cannot hold " + name + ": " +
                       systemFailure().message};
    return made;
}

Status workingFolder::put(const QString& name, const QByteArray& content)
{
    const Result<Held> folder = held();
    const Result<Descriptor> made = folder ? make(name) : folder.failure();
    if (!made)
        return made.failure();
    if (const Status written = writeAllTo(made->get(), content); !written) {
        remove(name);
        return Failure{"The temporary folder " + folder->path + " cannot hold " + name + ": " + written.message()};
    }
    return {};
}

Result<Descriptor> workingFolder::open(const QString& name)
{
    // None is made only to find nothing in it.
    const Result<Held> folder = runFolder() ? held() : Failure{"There is no working folder"};
    if (!folder)
        return folder.failure();
    const QByteArray encoded = checkedName(name);
    // Nothing but what this run made is in it; a pipe would still not hold up the reader.
    Descriptor opened(encoded.isEmpty() ? -1
                                        : openat(folder->descriptor, encoded.constData(),
                                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!opened || fstat(opened.get(), &status) != 0)
        return Failure{"The file " + name + " of the temporary folder " + folder->path +
                       " cannot be read: " + systemFailure().message};
    if (!S_ISREG(status.st_mode) || fcntl(opened.get(), F_SETFL, 0) != 0)
        return Failure{"The file " + name + " of the temporary folder " + folder->path + " is not a regular file"};
    return opened;
}

Result<QByteArray> workingFolder::read(const QString& name)
{
    const Result<Descriptor> opened = open(name);
    return opened ? readAllFrom(opened->get()) : opened.failure();
}

void workingFolder::remove(const QString& name)
{
    // Where there is no folder, there is nothing in it to remove; none is made for this.
    const std::optional<WorkingFolder>& folder = runFolder();
    if (const QByteArray encoded = checkedName(name); folder && !encoded.isEmpty())
        unlinkat(folder->handle(), encoded.constData(), 0);
}
