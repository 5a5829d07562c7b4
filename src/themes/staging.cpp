#include "themes/staging.h"

#include "platform/exchange.h"
#include "platform/removal.h"
#include "themes/installed_themes.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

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

/// Empties the staging folder, its mark last, and removes it.
bool removeStaging(int themes, int folder, const QString& folderName)
{
    bool removed = true;
    for (const QByteArray& entry : entriesOf(folder))
        if (entry != servesName)
            removed = removeEntry(folder, entry) && removed;
    return removed && (unlinkat(folder, servesName, 0) == 0 || errno == ENOENT) &&
           unlinkat(themes, QFile::encodeName(folderName).constData(), AT_REMOVEDIR) == 0;
}

/// The theme that a staging folder serves, or nothing if it names none.
QString servedBy(int folder)
{
    const int handle = openat(folder, servesName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0)
        return {};
    QByteArray name(256, Qt::Uninitialized);
    const ssize_t size = read(handle, name.data(), size_t(name.size()));
    close(handle);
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
    const int folder = openat(themes, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat held {};
    if (fstat(folder, &held) != 0 || held.st_uid != geteuid()) {
        close(folder);
        return;
    }
    const bool isOld =
        QDateTime::fromSecsSinceEpoch(held.st_mtime).secsTo(QDateTime::currentDateTime()) > staleAfterSeconds;
    // A running install holds the lock. Where there are none, only age tells.
    if (flock(folder, LOCK_EX | LOCK_NB) != 0 && (!keepsNoLocks(errno) || !isOld)) {
        close(folder);
        return;
    }
    const QByteArrayList names = entriesOf(folder);
    if (names.contains(servesName)) {
        // A folder of this layout: its install stopped.
        const QString theme = servedBy(folder);
        const bool keeps = names.contains(earlierName) &&
                           (theme.isEmpty() || (!exists(themes, QFile::encodeName(theme)) &&
                                                renameat(folder, earlierName, themes, QFile::encodeName(theme)) != 0));
        if (!keeps)
            removeStaging(themes, folder, folderName);
    } else if (names.isEmpty()) {
        // Made a moment ago or emptied by a stopped install. An install that made it finds it gone, and makes another.
        unlinkat(themes, encoded.constData(), AT_REMOVEDIR);
    } else if (names == QByteArrayList{newName} && isOld) {
        removeStaging(themes, folder, folderName);
    }
    close(folder);
}

} // namespace

Staging::Staging(int themes, int folder, QString themesFolder, QString folderName, QString theme)
    : m_themes(themes), m_folder(folder), m_themesFolder(std::move(themesFolder)), m_folderName(std::move(folderName)),
      m_theme(std::move(theme))
{
}

Result<std::unique_ptr<Staging>> Staging::create(const QString& themesFolder, const QString& name)
{
    const auto failure = [&] { return Failure{"Could not write into " + themesFolder + ": " + cause()}; };
    const int themes = open(QFile::encodeName(themesFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (themes < 0)
        return failure();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString folderName = stagingPrefix + randomLetters();
        const QByteArray encoded = QFile::encodeName(folderName);
        if (mkdirat(themes, encoded.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        const int folder = openat(themes, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat opened {};
        struct stat named {};
        // Another install may have taken the folder for a stopped one's before the lock.
        if (folder < 0 || (flock(folder, LOCK_EX) != 0 && !keepsNoLocks(errno)) || fstat(folder, &opened) != 0 ||
            fstatat(themes, encoded.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || opened.st_ino != named.st_ino ||
            opened.st_dev != named.st_dev) {
            if (folder >= 0)
                close(folder);
            continue;
        }
        const QByteArray theme = name.toUtf8();
        const int serves = openat(folder, servesName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // The mark must be there before an earlier copy can be.
        const bool marked = serves >= 0 && write(serves, theme.constData(), size_t(theme.size())) == theme.size() &&
                            (fsync(serves) == 0 || errno == EINVAL) && mkdirat(folder, newName, 0777) == 0;
        const Failure unmarked = failure();
        if (serves >= 0)
            close(serves);
        auto staging = std::unique_ptr<Staging>(new Staging(themes, folder, themesFolder, folderName, name));
        if (!marked)
            return unmarked;
        return staging;
    }
    const Failure failed = failure();
    close(themes);
    return failed;
}

Staging::~Staging()
{
    if (!m_keeps)
        removeStaging(m_themes, m_folder, m_folderName);
    close(m_folder);
    close(m_themes);
}

QString Staging::newFolder() const
{
    return m_themesFolder + '/' + m_folderName + '/' + newName;
}

Status Staging::putInPlace()
{
    const QString target = m_themesFolder + '/' + m_theme;
    const QByteArray theme = QFile::encodeName(m_theme);
    if (!exists(m_themes, theme)) {
        if (errno != ENOENT)
            return Failure{"Could not replace " + target + ": " + cause()};
        if (renameat(m_folder, newName, m_themes, theme.constData()) != 0)
            return Failure{"Could not create " + target + ": " + cause()};
        return {};
    }

    const QByteArray placed = QFile::encodeName(m_folderName + '/' + newName);
    if (exchangeEntries(m_themes, placed.constData(), theme.constData())) {
        // The earlier copy is now in "new".
        renameat(m_folder, newName, m_folder, discardedName);
        return {};
    }
    if (errno != ENOTSUP)
        return Failure{"Could not replace " + target + ": " + cause()};
    if (renameat(m_themes, theme.constData(), m_folder, earlierName) != 0)
        return Failure{"Could not replace " + target + ": " + cause()};
    if (renameat(m_folder, newName, m_themes, theme.constData()) != 0) {
        const Failure failed{"Could not replace " + target + ": " + cause()};
        if (renameat(m_folder, earlierName, m_themes, theme.constData()) == 0)
            return failed;
        m_keeps = true;
        return Failure{failed.message + ". The earlier copy is now in " + m_themesFolder + '/' + m_folderName + '/' +
                       earlierName};
    }
    renameat(m_folder, earlierName, m_folder, discardedName);
    return {};
}

void recoverStaging(const QString& themesFolder)
{
    const int themes = open(QFile::encodeName(themesFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (themes < 0)
        return;
    for (const QByteArray& name : entriesOf(themes))
        if (stagingExpression.match(QString::fromLatin1(name)).hasMatch())
            recoverOne(themes, QString::fromLatin1(name));
    close(themes);
}
