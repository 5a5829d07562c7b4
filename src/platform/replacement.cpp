#include "platform/replacement.h"

#include "platform/exchange.h"
#include "platform/removal.h"
#include "platform/system_failure.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int randomLength = 6;
// No person names a copy so: only what a save of ours made bears it, and only that is ever removed.
constexpr char mark[] = ".ombrelin-";
constexpr qsizetype markLength = sizeof mark - 1;
// A save of our own is over within seconds; an older temporary that no save holds is what a save that was cut off
// left.
constexpr std::time_t leftoverAge = 60;

// The target's whole name, so that no other file's temporaries share the form. Where the folder allows no name that
// long, a start of it and a digest of the whole.
QByteArray stemOf(int folder, const QByteArray& fileName, qsizetype kindLength)
{
    const long longest = fpathconf(folder, _PC_NAME_MAX);
    // A dot before it; the mark, the kind and the random part after.
    const qsizetype suffix = 1 + markLength + kindLength + randomLength;
    const qsizetype room = std::max<qsizetype>((longest > 0 ? longest : 255) - suffix, 0);
    if (fileName.size() <= room)
        return fileName;
    const QByteArray digest = '~' + QCryptographicHash::hash(fileName, QCryptographicHash::Sha256).toHex().left(16);
    QString stem = QFile::decodeName(fileName);
    while (QFile::encodeName(stem).size() > room - digest.size() && !stem.isEmpty())
        stem.chop(stem.size() > 1 && stem.back().isLowSurrogate() ? 2 : 1);
    return QFile::encodeName(stem) + digest;
}

QByteArray randomName(const QByteArray& stem, const QByteArray& kind = {})
{
    const QString random = QString::number(QRandomGenerator::global()->bounded(1 << 30), 36);
    return '.' + stem + mark + kind + random.rightJustified(randomLength, '0').right(randomLength).toLatin1();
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

// Only a plain file of the exact form with no other name, made by the user or given to the earlier file's owner by a
// save of root's, old, and held by no save, so that a save running in another window keeps its own and no file of
// anyone else's goes. What may not be removed stays.
void removeLeftover(int folder, const char* name, uid_t earlierOwner, std::time_t now)
{
    struct stat item {};
    if (fstatat(folder, name, &item, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(item.st_mode) || item.st_nlink != 1 ||
        (item.st_uid != geteuid() && item.st_uid != earlierOwner) || now - item.st_mtime <= leftoverAge)
        return;
    const Descriptor opened(openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat held {};
    if (!opened || fstat(opened.get(), &held) != 0 || !isSameFile(held, item) ||
        flock(opened.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    // Still the file that was checked, and held by this sweep until it has gone.
    if (struct stat now{}; fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && isSameFile(now, held))
        unlinkat(folder, name, 0);
}

void removeLeftovers(int folder, const QByteArray& stem, uid_t earlierOwner)
{
    const std::time_t now = std::time(nullptr);
    // What a listing that failed would have named waits for the next save.
    const Result<QByteArrayList> names = entriesOf(folder);
    for (const QByteArray& name : names ? *names : QByteArrayList())
        if (isLeftoverName(name, stem))
            removeLeftover(folder, name.constData(), earlierOwner, now);
}

// Where /proc is missing, an unnamed file could not be given a name.
int unnamedFile(int folder, mode_t mode)
{
#ifdef O_TMPFILE
    if (access("/proc/self/fd", X_OK) == 0)
        return openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
    Q_UNUSED(folder)
    Q_UNUSED(mode)
#endif
    return -1;
}

// Some file systems cannot sync a folder, or the user may write it and not read it; the rename stands.
Status syncFolder(int folder)
{
    if (fsync(folder) == 0 || (errno != EIO && errno != ENOSPC && errno != EDQUOT))
        return {};
    return Failure{"The file was replaced, but may not be on the disk: " + systemFailure().message};
}

} // namespace

QByteArray temporaryName(int folder, const QByteArray& target, const QByteArray& kind)
{
    return randomName(stemOf(folder, target, kind.size()), kind);
}

Replacement::Replacement(int folder, QByteArray target, QByteArray stem)
    : m_folder(folder), m_target(std::move(target)), m_stem(std::move(stem))
{
}

Replacement::Replacement(Replacement&& other) noexcept
    : m_folder(other.m_folder), m_target(std::move(other.m_target)), m_stem(std::move(other.m_stem)),
      m_name(std::exchange(other.m_name, {})), m_handle(std::move(other.m_handle)),
      m_crossesAMount(other.m_crossesAMount)
{
}

Replacement::~Replacement()
{
    forget();
}

// Removes its name, where that still is its own.
void Replacement::forget()
{
    struct stat own {};
    struct stat named {};
    if (!m_name.isEmpty() && m_handle && fstat(m_handle.get(), &own) == 0 &&
        fstatat(m_folder, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && isSameFile(own, named))
        unlinkat(m_folder, m_name.constData(), 0);
    m_name.clear();
}

Result<Replacement> Replacement::inFolder(int folder, const QByteArray& name, mode_t mode, uid_t earlierOwner)
{
    Replacement replacement(folder, name, stemOf(folder, name, 0));
    removeLeftovers(folder, replacement.m_stem, earlierOwner);

    replacement.m_handle = Descriptor(unnamedFile(folder, mode));
    for (int attempt = 0; !replacement.m_handle && attempt < 100; ++attempt) {
        const QByteArray made = randomName(replacement.m_stem);
        replacement.m_handle =
            Descriptor(openat(folder, made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (replacement.m_handle)
            replacement.m_name = made;
        else if (errno != EEXIST)
            return systemFailure();
    }
    if (!replacement.m_handle)
        return systemFailure();
    // Nobody else has it open yet. A file system that knows no locks leaves it unheld, as it leaves every other.
    flock(replacement.handle(), LOCK_EX | LOCK_NB);
    return replacement;
}

Status Replacement::giveName()
{
    const QByteArray open = "/proc/self/fd/" + QByteArray::number(handle());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = randomName(m_stem);
        if (linkat(AT_FDCWD, open.constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_name = name;
            return {};
        }
        if (errno != EEXIST)
            break;
    }
    return systemFailure();
}

Status Replacement::refusedFor(const char* what)
{
    m_foundAnotherFile = true;
    return Failure{what};
}

// The target and the new file change places; the earlier file then bears the new file's name, and goes.
Status Replacement::exchange(const struct stat& earlier)
{
    struct stat out {};
    if (fstatat(m_folder, m_name.constData(), &out, AT_SYMLINK_NOFOLLOW) != 0)
        return systemFailure();
    if (!isSameFile(out, earlier)) {
        // Another file was put there since the check: it goes back, as it was, and the new file with it.
        if (!exchangeEntries(m_folder, m_name.constData(), m_target.constData()))
            return Failure{"Another file took the place of the one that was opened, and could not be put back: " +
                           systemFailure().message + ". It is kept as " + QFile::decodeName(m_name)};
        return refusedFor("Another file has taken the place of the one that was opened");
    }
    unlinkat(m_folder, m_name.constData(), 0);
    return {};
}

// Where the file system has no step that checks and renames at once.
Status Replacement::renameChecked(const struct stat* earlier)
{
    struct stat there {};
    const bool exists = fstatat(m_folder, m_target.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return systemFailure();
    if (earlier && !exists)
        return refusedFor("The file that was opened is no longer there");
    if (exists && (!earlier || !isSameFile(there, *earlier)))
        return refusedFor(earlier ? "Another file has taken the place of the one that was opened"
                                  : "Another file has been made under the name meanwhile");
    if (renameat(m_folder, m_name.constData(), m_folder, m_target.constData()) != 0) {
        m_crossesAMount = errno == EBUSY || errno == EXDEV;
        return systemFailure();
    }
    return {};
}

Status Replacement::putInPlace(const struct stat* earlier)
{
    m_foundAnotherFile = false;
    if (m_name.isEmpty())
        if (Status named = giveName(); !named)
            return named;
    // Renamed while it is still held, so that no sweep takes it in between.
    const bool inOneStep = earlier ? exchangeEntries(m_folder, m_name.constData(), m_target.constData())
                                   : renameWithoutReplacing(m_folder, m_name.constData(), m_target.constData());
    Status placed;
    if (inOneStep) {
        placed = earlier ? exchange(*earlier) : Status();
    } else if (errno == ENOENT && earlier) {
        placed = refusedFor("The file that was opened is no longer there");
    } else if (errno == EEXIST && !earlier) {
        placed = refusedFor("Another file has been made under the name meanwhile");
    } else if (errno == EBUSY || errno == EXDEV) {
        m_crossesAMount = true;
        placed = systemFailure();
    } else {
        placed = errno == ENOTSUP ? renameChecked(earlier) : Status(systemFailure());
    }
    if (!placed)
        return placed;
    m_name.clear();
    if (close(std::exchange(m_handle, Descriptor()).release()) != 0)
        return Failure{"The file was replaced, but may not be on the disk: " + systemFailure().message};
    return syncFolder(m_folder);
}
