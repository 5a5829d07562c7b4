#include "themes/unpacking.h"

#include "platform/files.h"
#include "platform/zip_archive.h"
#include "themes/installed_themes.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// More than any theme holds, and far less than the partition that the machine starts from.
constexpr qint64 largestTheme = 256 << 20;
// What the boot loader still needs on that partition, for its log and its NVRAM file.
constexpr qint64 keptFree = 16 << 20;

// A folder in which an install builds the theme before it takes its place. Its name bears the program's own mark, so
// that no folder that a person named is ever taken for one.
const QString stagingPattern = ".ombrelin-unpacking-XXXXXX";
// What QTemporaryDir puts in place of the Xs: six letters.
const QString stagingExpression = R"(^\.ombrelin-unpacking-[A-Za-z]{6}$)";
// Far longer than any install takes.
constexpr qint64 staleAfterSeconds = 24 * 60 * 60;

struct Item {
    ZipArchive::Entry entry;
    /// Below the theme's folder.
    QStringList path;
};

// What the Finder adds to an archive.
bool isLitter(const QStringList& path)
{
    return path.isEmpty() || path.first() == "__MACOSX" || path.last() == ".DS_Store";
}

Result<QList<Item>> itemsOf(const ZipArchive& archive)
{
    QList<Item> items;
    for (const ZipArchive::Entry& entry : archive.entries()) {
        QStringList path = QString(entry.name).replace('\\', '/').split('/', Qt::SkipEmptyParts);
        path.removeAll(".");
        if (entry.kind == ZipArchive::Entry::Special)
            return Failure{"The archive's entry \"" + entry.name + "\" is a link"};
        if (path.contains("..") || entry.name.startsWith('/') || entry.name.startsWith('\\') ||
            entry.name.contains(':'))
            return Failure{"The archive's entry \"" + entry.name + "\" would land outside the theme's folder"};
        if (!isLitter(path))
            items.append({entry, path});
    }

    const auto isFile = [](const Item& item) { return item.entry.kind == ZipArchive::Entry::File; };
    if (std::ranges::none_of(items, isFile))
        return Failure{"The archive holds no files"};
    const QString top = items.first().path.first();
    if (std::ranges::all_of(items, [&](const Item& item) {
            return item.path.first() == top && (item.path.size() > 1 || !isFile(item));
        }))
        for (Item& item : items)
            item.path.removeFirst();
    return items;
}

Status extractItem(const ZipArchive& archive, const Item& item, const QString& folder,
                   const std::function<void(qint64)>& written)
{
    const QString target = folder + '/' + item.path.join('/');
    const bool isFolder = item.entry.kind == ZipArchive::Entry::Folder;
    if (!QDir().mkpath(isFolder ? target : QFileInfo(target).path()))
        return Failure{"Could not create the folder for \"" + item.entry.name + '"'};
    if (isFolder)
        return {};
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return Failure{causeOf(file)};
    const Status extracted = archive.extract(item.entry, file, written);
    return extracted ? commitSafely(file) : extracted;
}

/// What the items take on a volume of `block` bytes: each file its size rounded up to whole blocks and at least one,
/// each folder one block, whether the archive names it or only a path through it, and so do the theme's folder and
/// the one in which it is unpacked.
double roomTaken(const QList<Item>& items, double block)
{
    double files = 0;
    QSet<QString> folders;
    for (const Item& item : items) {
        for (qsizetype depth = 1; depth < item.path.size(); ++depth)
            folders.insert(item.path.mid(0, depth).join('/'));
        if (item.entry.kind != ZipArchive::Entry::Folder)
            files += std::max(1.0, std::ceil(double(item.entry.size) / block));
        else if (!item.path.isEmpty()) // Else it is the theme's own folder.
            folders.insert(item.path.join('/'));
    }
    return (files + double(folders.size()) + 2) * block;
}

/// Removes what an install that was cut off left in `themesFolder`, once it is old: a folder of this program's naming
/// and of this user's that holds at most the theme that was being unpacked. One that holds an earlier copy of a theme
/// stays, since that copy may be the only one. What cannot be removed stays too, and stops no install.
void removeStaleStaging(const QString& themesFolder)
{
    const QDir folder(themesFolder);
    const QRegularExpression ownNaming(stagingExpression);
    const QDateTime now = QDateTime::currentDateTime();
    for (const QFileInfo& staging :
         folder.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        if (!ownNaming.match(staging.fileName()).hasMatch() || staging.ownerId() != geteuid() ||
            staging.lastModified().secsTo(now) <= staleAfterSeconds)
            continue;
        const QStringList held =
            QDir(staging.filePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (held.isEmpty() || held == QStringList{"new"})
            QDir(staging.filePath()).removeRecursively();
    }
}

Status putInPlace(QTemporaryDir& staging, const QString& target)
{
    const QString earlier = staging.filePath("earlier");
    const bool hadEarlier = QFileInfo::exists(target);
    if (hadEarlier && !QDir().rename(target, earlier))
        return Failure{"Could not replace " + target};
    if (QDir().rename(staging.filePath("new"), target))
        return {};
    if (!hadEarlier || QDir().rename(earlier, target))
        return Failure{"Could not create " + target};
    staging.setAutoRemove(false);
    return Failure{"Could not replace " + target + ". The earlier copy is now in " + earlier};
}

} // namespace

Status unpackTheme(const QString& archivePath, const QString& themesFolder, const QString& name,
                   const std::function<void(int)>& progress)
{
    if (Status plain = checkThemeName(name); !plain)
        return plain;
    const Result<ZipArchive> archive = ZipArchive::open(archivePath);
    const Result<QList<Item>> items = archive ? itemsOf(*archive) : archive.failure();
    if (!items)
        return items.failure();

    removeStaleStaging(themesFolder);
    struct statvfs volume {};
    const bool measured = statvfs(QFile::encodeName(themesFolder).constData(), &volume) == 0;
    const double block = double(volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize);
    if (!measured || block == 0)
        return Failure{"The free room on the volume of " + themesFolder + " cannot be read"};
    // The sizes are the archive's word, and could overflow an integer. Extracting holds each entry to its own.
    const double taken = roomTaken(*items, block);
    if (taken + keptFree > double(volume.f_bavail) * block)
        return Failure{QString("The archive would leave less than %1 MiB free on the volume").arg(keptFree >> 20)};
    if (taken > largestTheme)
        return Failure{QString("The archive would unpack to more than %1 MiB").arg(largestTheme >> 20)};

    // The progress counts the bytes that the entries state.
    double stated = 0;
    for (const Item& item : *items)
        stated += double(item.entry.size);
    QTemporaryDir staging(themesFolder + '/' + stagingPattern);
    if (!staging.isValid())
        return Failure{"Could not write into " + themesFolder + ": " + staging.errorString()};
    double done = 0;
    const auto written = [&](qint64 bytes) { progress(int(100 * (done += double(bytes)) / stated)); };
    for (const Item& item : *items)
        if (Status extracted = extractItem(*archive, item, staging.filePath("new"), written); !extracted)
            return extracted;
    return putInPlace(staging, themesFolder + '/' + name);
}
