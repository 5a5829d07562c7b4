#include "platform/replacement.h"

#include "platform/system_failure.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int randomLength = 6;
// No person names a copy so: only what a save of ours made bears it, and only that is ever removed.
constexpr char mark[] = ".ombrelin-";
constexpr qsizetype markLength = sizeof mark - 1;
// A save of our own is over within seconds; an older temporary is what a save that was cut off left.
constexpr std::time_t leftoverAge = 60;

// The target's whole name, so that no other file's temporaries share the form. Where the folder allows no name that
// long, a start of it and a digest of the whole.
QByteArray stemOf(const QByteArray& folder, const QByteArray& fileName)
{
    const long longest = pathconf(folder.constData(), _PC_NAME_MAX);
    // A dot before it; the mark and the random part after.
    constexpr qsizetype suffix = 1 + markLength + randomLength;
    const qsizetype room = std::max<qsizetype>((longest > 0 ? longest : 255) - suffix, 0);
    if (fileName.size() <= room)
        return fileName;
    const QByteArray digest = '~' + QCryptographicHash::hash(fileName, QCryptographicHash::Sha256).toHex().left(16);
    QString stem = QFile::decodeName(fileName);
    while (QFile::encodeName(stem).size() > room - digest.size() && !stem.isEmpty())
        stem.chop(stem.size() > 1 && stem.back().isLowSurrogate() ? 2 : 1);
    return QFile::encodeName(stem) + digest;
}

QByteArray randomName(const QByteArray& folder, const QByteArray& stem)
{
    const QString random = QString::number(QRandomGenerator::global()->bounded(1 << 30), 36);
    return folder + "/." + stem + mark + random.rightJustified(randomLength, '0').right(randomLength).toLatin1();
}

bool isLeftoverName(const QByteArray& name, const QByteArray& stem)
{
    const QByteArray start = '.' + stem + mark;
    if (name.size() != start.size() + randomLength || !name.startsWith(start))
        return false;
    return std::ranges::all_of(name.right(randomLength), [](char letter) {
        return (letter >= '0' && letter <= '9') || (letter >= 'a' && letter <= 'z');
    });
}

// Only plain files of the exact form, and only old ones, so that a save running in another window keeps its own.
// What may not be removed stays.
void removeLeftovers(const QByteArray& folder, const QByteArray& stem)
{
    DIR* const listing = opendir(folder.constData());
    if (listing == nullptr)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(listing)) {
        struct stat item {};
        if (isLeftoverName(entry->d_name, stem) &&
            fstatat(dirfd(listing), entry->d_name, &item, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(item.st_mode) &&
            now - item.st_mtime > leftoverAge)
            unlinkat(dirfd(listing), entry->d_name, 0);
    }
    closedir(listing);
}

// Where /proc is missing, an unnamed file could not be given a name.
int unnamedFile(const QByteArray& folder, mode_t mode)
{
#ifdef O_TMPFILE
    if (access("/proc/self/fd", X_OK) == 0)
        return open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
    Q_UNUSED(folder)
    Q_UNUSED(mode)
#endif
    return -1;
}

// Some file systems cannot sync a folder, or the user may write it and not read it; the rename stands.
Status syncFolder(const QByteArray& folder)
{
    const int handle = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return {};
    const bool synced = fsync(handle) == 0;
    const int cause = errno;
    close(handle);
    errno = cause;
    if (synced || (cause != EIO && cause != ENOSPC && cause != EDQUOT))
        return {};
    return Failure{"The file was replaced, but may not be on the disk: " + systemFailure().message};
}

} // namespace

Replacement::Replacement(QByteArray target, QByteArray folder, QByteArray stem)
    : m_target(std::move(target)), m_folder(std::move(folder)), m_stem(std::move(stem))
{
}

Replacement::Replacement(Replacement&& other) noexcept
    : m_target(std::move(other.m_target)), m_folder(std::move(other.m_folder)), m_stem(std::move(other.m_stem)),
      m_name(std::exchange(other.m_name, {})), m_handle(std::exchange(other.m_handle, -1)),
      m_refusedByTheFolder(other.m_refusedByTheFolder)
{
}

Replacement::~Replacement()
{
    if (m_handle >= 0)
        close(m_handle);
    if (!m_name.isEmpty())
        unlink(m_name.constData());
}

Result<Replacement> Replacement::beside(const QByteArray& target, mode_t mode)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? "." : slash == 0 ? "/" : target.left(slash);
    Replacement replacement(target, folder, stemOf(folder, target.mid(slash + 1)));
    removeLeftovers(folder, replacement.m_stem);

    replacement.m_handle = unnamedFile(folder, mode);
    for (int attempt = 0; replacement.m_handle < 0 && attempt < 100; ++attempt) {
        const QByteArray name = randomName(folder, replacement.m_stem);
        replacement.m_handle = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (replacement.m_handle >= 0)
            replacement.m_name = name;
        else if (errno != EEXIST)
            return systemFailure();
    }
    if (replacement.m_handle < 0)
        return systemFailure();
    return replacement;
}

Status Replacement::giveName()
{
    const QByteArray open = "/proc/self/fd/" + QByteArray::number(m_handle);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = randomName(m_folder, m_stem);
        if (linkat(AT_FDCWD, open.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_name = name;
            return {};
        }
        if (errno != EEXIST)
            break;
    }
    return systemFailure();
}

Status Replacement::putInPlace()
{
    if (m_name.isEmpty())
        if (Status named = giveName(); !named)
            return named;
    if (close(std::exchange(m_handle, -1)) != 0)
        return systemFailure();
    if (rename(m_name.constData(), m_target.constData()) != 0) {
        m_refusedByTheFolder = errno == EBUSY || errno == EXDEV;
        return systemFailure();
    }
    m_name.clear();
    return syncFolder(m_folder);
}
