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

// The folder, opened without following a link unless root owns the link.
Descriptor openFolder(const QString& folder, struct stat& status)
{
    const QByteArray name = QFile::encodeName(folder);
    Descriptor opened(open(name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened && errno == ELOOP && lstat(name, &status) == 0 && status.st_uid == 0)
        opened = Descriptor(open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened && fstat(opened.get(), &status) != 0)
        return {};
    return opened;
}

} // namespace

Result<SeenFile> preferencesMayBeWritten(const QString& file)
{
    if (geteuid() != 0)
        return SeenFile();
    const QString own = QFileInfo(file).absolutePath();
    QString folder = own;
    struct stat status {};
    Descriptor opened = openFolder(folder, status);
    while (!opened && errno == ENOENT && !QFileInfo(folder).isRoot()) {
        folder = QFileInfo(folder).path();
        opened = openFolder(folder, status);
    }
    if (!opened && errno == ELOOP)
        return Failure{"The folder " + folder + " is a link that belongs to another user, so root does not follow it"};
    if (!opened)
        return Failure{"The folder " + folder + " cannot be opened: " + systemFailure().message};
    if (status.st_uid != 0)
        return Failure{"The folder " + folder +
                       " belongs to another user, who could put a link or a file of his in "
                       "the place of the preferences, so root writes nothing there"};
    return folder == own ? SeenFile::of(status) : SeenFile();
}
