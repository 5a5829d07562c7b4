#pragma once

#include "platform/descriptor.h"
#include "platform/result.h"

#include <QString>

/// Where things lie. Each function gives the path of the item of that name in its folder.
namespace folders {

/// In the bundle's "Resources", two folders up from the executable.
QString resource(const QString& name);
QString besideExecutable(const QString& name);
/// For a program that runs outside the bundle, as the tests do: takes `folder` for the executable's folder.
void setExecutableFolder(const QString& folder);

/// The path of the item of that name in this run's working folder (see `WorkingFolder`), for what is said to the user.
/// No file of the folder is reached by it. Empty if there is none.
QString temporary(const QString& name);
/// The path of that folder, for what is said to the user. A failure names the folder in which it was to be made, and
/// the system's cause.
Result<QString> temporaryFolder();
/// Ends this run's working folder, as the end of the run does (see `WorkingFolder`). A later use makes a new one.
void removeTemporaryFolder();
/// Removes what the working folders that earlier runs of this user left in the temporary folder hold, and those
/// folders, where no running program holds them: only folders of the working folder's name and make, the user's own
/// with mode 0700, unlocked, each reached through its own descriptor, following no link. A copy of an earlier file
/// that a failed save named stays, and so does the folder that holds it.
void removeEarlierWorkingFolders();
QString preferences(const QString& name);
QString desktop(const QString& name);
QString downloads(const QString& name);

} // namespace folders

/// This run's folder in TMPDIR, or in the system's temporary folder where TMPDIR names none: made by the program with
/// mode 0700, held open and locked (`flock`) from its making to the end of the run, and used only through that hold,
/// so that whatever is renamed or planted in its place, nothing outside it is made, written, read or removed. A folder
/// that another put in the place of the one just made is left whole, and another is made. Where its name no longer
/// leads to it, the user's own with mode 0700, a new one is made at the next use, and the earlier one is never looked
/// for by its name again. At the end of the run it goes with what it holds, wherever it lies then, but a copy of an
/// earlier file that a failed save named (`.ombrelin-earlier-` in its name), which stays, and the folder with it.
///
/// Names are single names, without a slash.
namespace workingFolder {

/// The folder as it is held, for a caller that makes a file of its own in it. It stays open until the run ends or the
/// folder is made anew; the caller does not close it.
struct Held {
    int descriptor;
    /// Where it was made, for what is said to the user.
    QString path;
};
Result<Held> held();
/// Makes `name` anew and empty, open for writing: what had that name goes first.
Result<Descriptor> make(const QString& name);
/// Makes `name` anew with all of `content`. A failure names the folder, and leaves no part of the file.
Status put(const QString& name, const QByteArray& content);
/// Opens `name` for reading, where it is a plain file.
Result<Descriptor> open(const QString& name);
Result<QByteArray> read(const QString& name);
/// Removes `name`, where it is there.
void remove(const QString& name);

} // namespace workingFolder
