#include "themes/unpacking.h"

#include "platform/files.h"
#include "platform/zip_archive.h"
#include "themes/installed_themes.h"
#include "themes/staging.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// More than any theme holds, and far less than the partition that the machine starts from.
constexpr qint64 largestTheme = 256 << 20;
// What the boot loader still needs on that partition, for its log and its NVRAM file.
constexpr qint64 keptFree = 16 << 20;
// The boot loader reads a theme's pictures from its folder or a folder or two below, so no theme needs more than a few
// levels. Far more are let through, for any layout, and yet few enough that a path of sensible names stays within what
// the system and the programs that later copy the theme take.
constexpr qsizetype deepestFolders = 32;

/// An entry's name, cut short in the middle if it is long, so that the cause after it still shows.
QString shown(const ZipArchive::Entry& entry)
{
    constexpr qsizetype longest = 40;
    if (entry.name.size() <= longest)
        return entry.name;
    return entry.name.first(longest / 2) + QChar(0x2026) + entry.name.last(longest / 2 - 1);
}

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
            return Failure{"The archive's entry \"" + shown(entry) + "\" is a link"};
        if (path.contains("..") || entry.name.startsWith('/') || entry.name.startsWith('\\') ||
            entry.name.contains(':'))
            return Failure{"The archive's entry \"" + shown(entry) + "\" would land outside the theme's folder"};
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
    for (const Item& item : items)
        if (item.path.size() - (isFile(item) ? 1 : 0) > deepestFolders)
            return Failure{QString("The archive's entry \"%1\" lies deeper than %2 folders")
                               .arg(shown(item.entry))
                               .arg(deepestFolders)};
    return items;
}

struct ThemesVolume {
    QString folder;
    double block = 0;
    /// Where the volume is mounted, as failures name it.
    QString mountPoint = QStorageInfo(folder).rootPath();

    /// The bytes free for this user.
    Result<double> available() const
    {
        struct statvfs room {};
        if (statvfs(QFile::encodeName(folder).constData(), &room) != 0)
            return Failure{"its free room cannot be read: " + qt_error_string(errno)};
        return double(room.f_bavail) * block;
    }
};

Failure unpackingFailure(const Item& item, const ThemesVolume& volume, const QString& cause)
{
    return {"The archive's entry \"" + shown(item.entry) + "\" could not be unpacked onto " + volume.mountPoint + ": " +
            cause};
}

/// Fails unless the volume keeps its free room once `bytes` more are written, or a new entry takes a block.
Status checkRoomFor(const ThemesVolume& volume, const Item& item, double bytes)
{
    const double needed = std::max(1.0, std::ceil(bytes / volume.block)) * volume.block;
    const Result<double> available = volume.available();
    if (!available)
        return unpackingFailure(item, volume, available.failure().message);
    if (*available - needed >= keptFree)
        return {};
    return Failure{QString("The archive's entry \"%1\" would leave less than %2 MiB free on %3")
                       .arg(shown(item.entry))
                       .arg(keptFree >> 20)
                       .arg(volume.mountPoint)};
}

/// Makes the folders of `path` below `root`, one by one, each once the volume has room for it, so that what stops one
/// is named.
Status makeFolders(const QString& root, const QStringList& path, const ThemesVolume& volume, const Item& item)
{
    QString folder = root;
    for (qsizetype depth = 0; depth < path.size(); ++depth) {
        folder += '/' + path.at(depth);
        const QByteArray encoded = QFile::encodeName(folder);
        if (struct stat present{}; lstat(encoded.constData(), &present) == 0) {
            if (!S_ISDIR(present.st_mode))
                return unpackingFailure(
                    item, volume, '"' + path.mid(0, depth + 1).join('/') + "\" is a file of the archive, not a folder");
            continue;
        }
        if (errno != ENOENT)
            return unpackingFailure(item, volume, qt_error_string(errno));
        if (Status room = checkRoomFor(volume, item, 0); !room)
            return room;
        if (mkdir(encoded.constData(), 0777) != 0)
            return unpackingFailure(item, volume, qt_error_string(errno));
    }
    return {};
}

Status extractItem(const ZipArchive& archive, const Item& item, const QString& folder, const ThemesVolume& volume,
                   const std::function<void(qint64)>& written)
{
    const bool isFolder = item.entry.kind == ZipArchive::Entry::Folder;
    if (Status made = makeFolders(folder, isFolder ? item.path : item.path.mid(0, item.path.size() - 1), volume, item);
        !made)
        return made;
    if (isFolder)
        return {};
    if (Status room = checkRoomFor(volume, item, 0); !room)
        return room;
    const QString target = folder + '/' + item.path.join('/');
    if (QFileInfo(target).isDir())
        return unpackingFailure(item, volume, "a folder of the archive has that name");
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return unpackingFailure(item, volume, causeOf(file));
    bool isRoomy = true;
    const Status extracted = archive.extract(item.entry, file, [&](qint64 bytes) -> Status {
        Status room = checkRoomFor(volume, item, double(bytes));
        isRoomy = bool(room);
        if (isRoomy)
            written(bytes);
        return room;
    });
    if (!extracted)
        return isRoomy ? unpackingFailure(item, volume, extracted.message()) : extracted;
    if (Status committed = commitSafely(file); !committed)
        return unpackingFailure(item, volume, committed.message());
    return {};
}

/// What an entry's name takes in its folder, in bytes: on ext4, eight and the name in steps of four; on FAT, 32 for
/// every 13 characters of its long name and 32 for its short one. Each file system is counted at its dearest.
double nameRoom(const QString& name)
{
    const double ext4 = 8 + 4 * std::ceil(double(name.toUtf8().size()) / 4);
    const double fat = 32 * (std::ceil(double(name.size()) / 13) + 1);
    return std::max(ext4, fat);
}

/// What the items take on a volume of `block` bytes: each file its size rounded up to whole blocks and at least one;
/// each folder, whether the archive names it or only a path through it, and the theme's own, at least a block and
/// twice what its entries' names take, since a folder split in two may leave both halves half full; and the folder
/// in which the theme is unpacked, with its mark.
double roomTaken(const QList<Item>& items, double block)
{
    double files = 0;
    // The names that each folder holds, by its path.
    QHash<QString, QSet<QString>> folders{{QString(), {}}};
    for (const Item& item : items) {
        for (qsizetype depth = 0; depth < item.path.size(); ++depth)
            folders[item.path.mid(0, depth).join('/')].insert(item.path.at(depth));
        if (item.entry.kind == ZipArchive::Entry::Folder)
            folders[item.path.join('/')];
        else
            files += std::max(1.0, std::ceil(double(item.entry.size) / block));
    }
    double folderBlocks = 0;
    for (const QSet<QString>& names : std::as_const(folders)) {
        double taken = 0;
        for (const QString& name : names)
            taken += nameRoom(name);
        folderBlocks += std::max(1.0, std::ceil(2 * taken / block));
    }
    return (files + folderBlocks + 2) * block;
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

    recoverStaging(themesFolder);
    const QString unread = "The free room on the volume of " + themesFolder + " cannot be read";
    struct statvfs room {};
    if (statvfs(QFile::encodeName(themesFolder).constData(), &room) != 0)
        return Failure{unread + ": " + qt_error_string(errno)};
    const ThemesVolume volume{themesFolder, double(room.f_frsize != 0 ? room.f_frsize : room.f_bsize)};
    if (volume.block == 0)
        return Failure{unread};
    // The sizes are the archive's word, and could overflow an integer. Extracting holds each entry to its own.
    const double taken = roomTaken(*items, volume.block);
    if (taken + keptFree > double(room.f_bavail) * volume.block)
        return Failure{QString("The archive would leave less than %1 MiB free on the volume").arg(keptFree >> 20)};
    if (taken > largestTheme)
        return Failure{QString("The archive would unpack to more than %1 MiB").arg(largestTheme >> 20)};

    const Result<std::unique_ptr<Staging>> staging = Staging::create(themesFolder, name);
    if (!staging)
        return staging.failure();
    // The progress counts the bytes that the entries state, and each entry as one more, so that empty files count.
    double stated = double(items->size());
    for (const Item& item : *items)
        stated += double(item.entry.size);
    double done = 0;
    const auto advance = [&](double bytes) { progress(int(100 * (done += bytes) / stated)); };
    for (const Item& item : *items) {
        if (Status extracted = extractItem(*archive, item, (*staging)->newFolder(), volume, advance); !extracted)
            return extracted;
        advance(1);
    }
    return (*staging)->putInPlace();
}
