#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <climits>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many as the system itself follows before it gives up.
constexpr int mostLinks = 40;

// The folder as the system sees it, with every link in it followed; empty where it does not exist.
QByteArray realFolder(const QByteArray& folder)
{
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(folder.constData(), nullptr), &std::free);
    return real ? QByteArray(real.get()) : QByteArray();
}

// The system's own guard against links planted in a folder that anyone may write, such as /tmp, applied whatever
// this machine's setting: such a link is followed only by its owner, or where it belongs to the folder's owner.
bool mayFollow(const QByteArray& link, const QByteArray& folder)
{
    struct stat place {};
    struct stat item {};
    if (stat(folder.constData(), &place) != 0 || (place.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return lstat(link.constData(), &item) == 0 && (item.st_uid == geteuid() || item.st_uid == place.st_uid);
}

} // namespace

Result<QString> whereLinksLead(const QString& path)
{
    QByteArray current = QFile::encodeName(path);
    // Not cleaned: "a/../b" is resolved by the system, from where "a" really leads.
    if (!current.startsWith('/'))
        current = QFile::encodeName(QDir::currentPath()) + '/' + current;
    for (int links = 0;; ++links) {
        const qsizetype slash = current.lastIndexOf('/');
        const QByteArray name = current.mid(slash + 1);
        if (name.isEmpty() || name == "." || name == "..")
            return QFile::decodeName(current);
        const QByteArray folder = realFolder(slash > 0 ? current.left(slash) : "/");
        // A write there fails and says why.
        if (folder.isEmpty())
            return QFile::decodeName(current);
        const QByteArray here = (folder == "/" ? QByteArray() : folder) + '/' + name;
        std::array<char, PATH_MAX> text{};
        const ssize_t length = readlink(here.constData(), text.data(), text.size());
        if (length < 0)
            return QFile::decodeName(here);
        if (links == mostLinks)
            return Failure{"The symbolic links at " + path + " lead round in a loop"};
        if (!mayFollow(here, folder))
            return Failure{
                "The symbolic link " + QFile::decodeName(here) +
                " lies in a folder that anyone may write and belongs to another user, so it is not followed"};
        const QByteArray target(text.data(), length);
        current = target.startsWith('/') ? target : here.left(here.lastIndexOf('/')) + '/' + target;
    }
}

bool mayRenameOver(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    struct stat folder {};
    struct stat existing {};
    const uid_t user = geteuid();
    if (stat(QFile::encodeName(QFileInfo(file).absolutePath()), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0)
        return true;
    // Root may rename anything.
    return stat(name, &existing) != 0 || user == 0 || existing.st_uid == user || folder.st_uid == user;
}

bool mayOpenToCreate(const QString& file)
{
    struct stat folder {};
    struct stat existing {};
    return lstat(QFile::encodeName(file), &existing) != 0 ||
           stat(QFile::encodeName(QFileInfo(file).absolutePath()), &folder) != 0 || mayOpenToCreate(folder, existing);
}

bool mayOpenToCreate(const struct stat& folder, const struct stat& file, uid_t user)
{
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !shared || file.st_uid == user || file.st_uid == folder.st_uid;
}

QString belongsToAnotherUser(const QString& file)
{
    return "The file " + file +
           " belongs to another user and lies in a folder that others may write, so it is not "
           "replaced";
}
