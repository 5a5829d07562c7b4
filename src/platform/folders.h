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
/// folder in which it was to be made, and the system's cause.
Result<QString> temporaryFolder();
QString preferences(const QString& name);
QString desktop(const QString& name);
QString downloads(const QString& name);

} // namespace folders
