#pragma once

#include "platform/result.h"

#include <QString>

/// Where things lie. Each function gives the path of the item of that name in its folder.
namespace folders {

/// In the bundle's "Resources", two folders up from the executable.
QString resource(const QString& name);
QString besideExecutable(const QString& name);
/// For a program that runs outside the bundle, as the tests do: takes `folder` for the executable's folder.
void setExecutableFolder(const QString& folder);

/// In a folder that is private to this user and this run, and goes when the run ends. Empty if there is none.
QString temporary(const QString& name);
/// That folder, made in TMPDIR, or in the system's temporary folder where TMPDIR names none. A failure names the
/// folder in which it was to be made, and the system's cause. Where its name no longer leads to the very folder that
/// was made, the user's own with mode 0700, a new one is made, and the earlier one is never looked for by its name.
Result<QString> temporaryFolder();
/// Removes that folder and what it holds, as the end of the run does: through the folder that was made, wherever it
/// lies now, following no link; the folder itself only where its name still leads to it. A copy of an earlier file
/// that a failed save named stays, and so does the folder that holds it. A later call of `temporary` makes a new one.
void removeTemporaryFolder();
QString preferences(const QString& name);
QString desktop(const QString& name);
QString downloads(const QString& name);

} // namespace folders
