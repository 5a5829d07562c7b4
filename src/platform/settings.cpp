/*
 * Gives the values that the build was configured with, each giving way to its environment
 * variable, and judges whether root may write its preferences. The judgement opens the folder that
 * is to hold them, or the nearest one above it that exists, and takes the owner from the open
 * descriptor rather than from the path. Between the two functions errno carries the cause, so it
 * has to come out of the first one unspoilt.
 */
#include "platform/settings.h"

#include "build_settings.h"
#include "platform/descriptor.h"
#include "platform/system_failure.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>

QString settings::updateUrl()
{
    return qEnvironmentVariable("OMBRELIN_UPDATE_URL", built::updateUrl);
}

QString settings::themesUrl()
{
    return qEnvironmentVariable("OMBRELIN_THEMES_URL", built::themesUrl);
}

QString settings::wikiHost()
{
    return qEnvironmentVariable("OMBRELIN_WIKI_HOST", built::wikiHost);
}

QString settings::forumHost()
{
    return qEnvironmentVariable("OMBRELIN_FORUM_HOST", built::forumHost);
}

QString settings::volumesDir()
{
    return qEnvironmentVariable("OMBRELIN_VOLUMES_DIR", built::volumesDir);
}

QVersionNumber programVersion()
{
    return QVersionNumber::fromString(built::version);
}

namespace {

// The folder, opened without following a link, but for a link of root's in a folder that none but root may change,
// where no one else can put another link in its place between the look at it and the opening through it.
Descriptor openFolder(const QString& folder, struct stat& status)
{
    Descriptor opened(open(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A link there is refused as not a folder.
    if (const int cause = errno; !opened && (cause == ELOOP || cause == ENOTDIR)) {
        const QFileInfo item(folder);
        const QByteArray name = QFile::encodeName(item.fileName());
        // The look at the link and the opening through it both start from this one descriptor, so
        // both concern the same folder.
        const Descriptor around(open(QFile::encodeName(item.absolutePath()), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat place {};
        struct stat link {};
        const bool isLink =
            around && fstatat(around.get(), name.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode);
        // The folder around must be root's too, and closed to writing by group and others: 0755
        // passes, 0775 does not, nor does 1777, sticky bit or not.
        const bool isRoots = isLink && link.st_uid == 0 && fstat(around.get(), &place) == 0 && place.st_uid == 0 &&
                             (place.st_mode & (S_IWGRP | S_IWOTH)) == 0;
        // The calls above may have changed errno, so the cause is set anew: ELOOP for a link that
        // does not qualify, the first cause for what is no link.
        if (isRoots)
            opened = Descriptor(openat(around.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        else
            errno = isLink ? ELOOP : cause;
    }
    if (opened && fstat(opened.get(), &status) != 0)
        return {};
    return opened;
}

} // namespace

Result<SeenFile> preferencesMayBeWritten(const QString& file)
{
    if (geteuid() != 0)
        return SeenFile();
    // Absolute, so that the climb below ends at the root folder for a relative path too.
    const QString own = QFileInfo(file).absolutePath();
    QString folder = own;
    struct stat status {};
    Descriptor opened = openFolder(folder, status);
    // Only a missing folder leads upwards: with just /a there, /a/b/c and /a/b give ENOENT and /a
    // is judged. Any other cause ends the climb at the folder that gave it.
    while (!opened && errno == ENOENT && !QFileInfo(folder).isRoot()) {
        folder = QFileInfo(folder).path();
        opened = openFolder(folder, status);
    }
    if (!opened && errno == ELOOP)
        return Failure{"The folder " + folder +
                       " is a link that another user could put in its place, so root does not follow it"};
    if (!opened)
        return Failure{"The folder " + folder + " cannot be opened: " + systemFailure().message};
    if (status.st_uid != 0)
        return Failure{"The folder " + folder +
                       " belongs to another user, who could put a link or a file of his in "
                       "the place of the preferences, so root writes nothing there"};
    // After a climb the judged folder is not the one that will hold the file, which has no inode
    // yet to compare with.
    return folder == own ? SeenFile::of(status) : SeenFile();
}
