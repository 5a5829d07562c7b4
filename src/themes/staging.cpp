#include "themes/staging.h"

#include "platform/exchange.h"
#include "platform/files.h"
#include "platform/removal.h"
#include "themes/installed_themes.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder's name bears the program's own mark, so that no folder that a person named is ever taken for one.
const QString stagingPrefix = ".ombrelin-unpacking-";
const QRegularExpression stagingExpression(R"(^\.ombrelin-unpacking-[A-Za-z]{6}$)");
// Far longer than any install takes: what an older layout left, which carries no lock, goes only then.
constexpr qint64 staleAfterSeconds = 24 * 60 * 60;

constexpr auto servesName = "serves";
constexpr auto newName = "new";
constexpr auto earlierName = "earlier";
constexpr auto discardedName = "discarded";

QString cause()
{
    return qt_error_string(errno);
}

QString randomLetters()
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QString name;
    for (int i = 0; i < 6; ++i)
        name += QChar(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return name;
}

bool exists(int folder, const QByteArray& name)
{
    struct stat entry {};
    return fstatat(folder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
}

/// Empties the staging folder and removes it. Its mark goes last, once nothing else is left, so that a folder that
/// could not be emptied, as where a listing failed, stays marked for a later install to finish.
bool removeStaging(int themes, int folder, const QString& folderName)
{
    const Result<QByteArrayList> names = entriesOf(folder);
    if (!names)
        return false;
    bool removed = true;
    for (const QByteArray& entry : *names)
        if (entry != servesName)
            removed = removeEntry(folder, entry) && removed;
    const auto isNotTheMark = [](const QByteArray& name) { return name != servesName; };
    if (const Result<QByteArrayList> left = removed ? entriesOf(folder) : Failure{};
        !left || std::ranges::any_of(*left, isNotTheMark))
        return false;
    return (unlinkat(folder, servesName, 0) == 0 || errno == ENOENT) &&
           unlinkat(themes, QFile::encodeName(folderName).constData(), AT_REMOVEDIR) == 0;
}

/// The theme that a staging folder serves, or nothing if it names none.
QString servedBy(int folder)
{
    const Descriptor mark(openat(folder, servesName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!mark)
        return {};
    QByteArray name(256, Qt::Uninitialized);
    const ssize_t size = read(mark.get(), name.data(), size_t(name.size()));
    const QString theme = size > 0 ? QString::fromUtf8(name.first(size)) : QString();
    return checkThemeName(theme) ? theme : QString();
}

/// A file system that keeps no locks, as some network ones, says so thus.
bool keepsNoLocks(int error)
{
    return error == ENOLCK || error == ENOTSUP || error == EOPNOTSUPP;
}

void recoverOne(int themes, const QString& folderName)
{
    const QByteArray encoded = QFile::encodeName(folderName);
    const Descriptor folder(openat(themes, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat held {};
    if (!folder || fstat(folder.get(), &held) != 0 || held.st_uid != geteuid())
        return;
    const bool isOld =
        QDateTime::fromSecsSinceEpoch(held.st_mtime).secsTo(QDateTime::currentDateTime()) > staleAfterSeconds;
    // A running install holds the lock. Where there are none, only age tells.
    if (flock(folder.get(), LOCK_EX | LOCK_NB) != 0 && (!keepsNoLocks(errno) || !isOld))
        return;
    // What cannot be listed is left as it is, rather than taken for empty.
    const Result<QByteArrayList> names = entriesOf(folder.get());
    if (!names)
        return;
    if (names->contains(servesName)) {
        // A folder of this layout: its install stopped.
        const QString theme = servedBy(folder.get());
        const bool keeps =
            names->contains(earlierName) &&
            (theme.isEmpty() || (!exists(themes, QFile::encodeName(theme)) &&
                                 renameat(folder.get(), earlierName, themes, QFile::encodeName(theme)) != 0));
        if (!keeps)
            removeStaging(themes, folder.get(), folderName);
    } else if (names->isEmpty()) {
        // Made a moment ago or emptied by a stopped install. An install that made it finds it gone, and makes another.
        unlinkat(themes, encoded.constData(), AT_REMOVEDIR);
    } else if (*names == QByteArrayList{newName} && isOld) {
        removeStaging(themes, folder.get(), folderName);
    }
}

} // namespace

Staging::Staging(Descriptor themes, Descriptor folder, QString themesFolder, QString folderName, QString theme)
    : m_themes(std::move(themes)), m_folder(std::move(folder)), m_themesFolder(std::move(themesFolder)),
      m_folderName(std::move(folderName)), m_theme(std::move(theme))
{
}

Result<std::unique_ptr<Staging>> Staging::create(const QString& themesFolder, const QString& name)
{
    const auto failure = [&] { return Failure{"Could not write into " + themesFolder + ": " + cause()}; };
    Descriptor themes(open(QFile::encodeName(themesFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!themes)
        return failure();
    // Why the last folder could not be locked, if that was why none could be had.
    int lockError = 0;
    int attempt = 0;
    for (; attempt < 100; ++attempt) {
        const QString folderName = stagingPrefix + randomLetters();
        const QByteArray encoded = QFile::encodeName(folderName);
        if (mkdirat(themes.get(), encoded.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        Descriptor folder(openat(themes.get(), encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder) {
            // Taken for a stopped install's by another install, which removed it; or it cannot be opened, and goes.
            const int error = errno;
            if (error == ENOENT)
                continue;
            unlinkat(themes.get(), encoded.constData(), AT_REMOVEDIR);
            errno = error;
            break;
        }
        // Another install may have taken the folder for a stopped one's before the lock, and then another folder may
        // have its name.
        const bool isLocked = flock(folder.get(), LOCK_EX) == 0 || keepsNoLocks(errno);
        lockError = isLocked ? lockError : errno;
        struct stat opened {};
        struct stat named {};
        const bool isInPlace = fstat(folder.get(), &opened) == 0 &&
                               fstatat(themes.get(), encoded.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                               isSameFile(opened, named);
        // The one made here, still empty, goes rather than wait for a later install to take it for a stopped one's.
        if (!isLocked && isInPlace)
            unlinkat(themes.get(), encoded.constData(), AT_REMOVEDIR);
        if (!isLocked || !isInPlace)
            continue;
        const QByteArray theme = name.toUtf8();
        const Descriptor serves(
            openat(folder.get(), servesName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        // The mark must be there before an earlier copy can be.
        const bool marked = serves && writeAllTo(serves.get(), theme) &&
                            (fsync(serves.get()) == 0 || errno == EINVAL) && mkdirat(folder.get(), newName, 0777) == 0;
        const Failure unmarked = failure();
        // Whatever befell it, the folder goes with the staging.
        auto staging =
            std::unique_ptr<Staging>(new Staging(std::move(themes), std::move(folder), themesFolder, folderName, name));
        if (!marked)
            return unmarked;
        return staging;
    }
    if (attempt == 100 && lockError != 0)
        errno = lockError;
    return failure();
}

Staging::~Staging()
{
    if (!m_keeps)
        removeStaging(m_themes.get(), m_folder.get(), m_folderName);
}

QString Staging::newFolder() const
{
    return m_themesFolder + '/' + m_folderName + '/' + newName;
}

Status Staging::putInPlace()
{
    const QString target = m_themesFolder + '/' + m_theme;
    const QByteArray theme = QFile::encodeName(m_theme);
    if (!exists(m_themes.get(), theme)) {
        if (errno != ENOENT)
            return Failure{"Could not replace " + target + ": " + cause()};
        if (renameat(m_folder.get(), newName, m_themes.get(), theme.constData()) != 0)
            return Failure{"Could not create " + target + ": " + cause()};
        return {};
    }

    const QByteArray placed = QFile::encodeName(m_folderName + '/' + newName);
    if (exchangeEntries(m_themes.get(), placed.constData(), theme.constData())) {
        // The earlier copy is now in "new".
        renameat(m_folder.get(), newName, m_folder.get(), discardedName);
        return {};
    }
    if (errno != ENOTSUP)
        return Failure{"Could not replace " + target + ": " + cause()};
    if (renameat(m_themes.get(), theme.constData(), m_folder.get(), earlierName) != 0)
        return Failure{"Could not replace " + target + ": " + cause()};
    if (renameat(m_folder.get(), newName, m_themes.get(), theme.constData()) != 0) {
        const Failure failed{"Could not replace " + target + ": " + cause()};
        if (renameat(m_folder.get(), earlierName, m_themes.get(), theme.constData()) == 0)
            return failed;
        m_keeps = true;
        return Failure{failed.message + ". The earlier copy is now in " + m_themesFolder + '/' + m_folderName + '/' +
                       earlierName};
    }
    renameat(m_folder.get(), earlierName, m_folder.get(), discardedName);
    return {};
}

void recoverStaging(const QString& themesFolder)
{
    const Descriptor themes(open(QFile::encodeName(themesFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const Result<QByteArrayList> names = themes ? entriesOf(themes.get()) : Failure{};
    for (const QByteArray& name : names ? *names : QByteArrayList())
        if (stagingExpression.match(QString::fromLatin1(name)).hasMatch())
            recoverOne(themes.get(), QString::fromLatin1(name));
}
