#pragma once

#include "platform/descriptor.h"
#include "platform/result.h"

#include <memory>

/// The hidden folder beside the themes in which an install builds a theme before the theme takes its place. Wherever
/// the program stops, killed or crashed, the theme of that name is the earlier copy or the new one, whole, and
/// `recoverStaging` finishes what was left.
///
/// The folder holds "serves", a file that names the theme, and "new", the theme as it is unpacked. On a file system
/// that cannot exchange two folders in one step, FAT among them, the earlier copy waits in "earlier" while the new one
/// takes its place; once it is displaced it is renamed "discarded", so that no part of it is ever put back. An install
/// holds a lock on the folder until it ends, so that a folder that nobody holds is one that a stopped install left.
class Staging {
public:
    /// Makes and locks a staging folder in `themesFolder` for the theme `name`.
    static Result<std::unique_ptr<Staging>> create(const QString& themesFolder, const QString& name);
    /// Removes the folder and all that it still holds, unless it holds the only copy of the earlier theme.
    ~Staging();
    Q_DISABLE_COPY_MOVE(Staging)

    /// Where the theme is unpacked.
    QString newFolder() const;
    /// Puts the new theme in the place of the earlier copy, if there is one.
    Status putInPlace();

private:
    Staging(Descriptor themes, Descriptor folder, QString themesFolder, QString folderName, QString theme);

    Descriptor m_themes;
    Descriptor m_folder;
    QString m_themesFolder;
    QString m_folderName;
    QString m_theme;
    bool m_keeps = false;
};

/// Finishes what stopped installs left in `themesFolder`: an earlier copy whose theme is missing goes back in its
/// place, and the rest is removed. Leaves alone the folders of running installs, of other users, and those of an
/// older layout that hold an earlier copy; removes an older one that holds no more than an unpacked theme once it is a
/// day old. What cannot be removed stays, and stops no install.
void recoverStaging(const QString& themesFolder);
