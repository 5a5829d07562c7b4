#pragma once

#include "platform/result.h"
#include "platform/seen_file.h"

#include <QString>
#include <QVersionNumber>

/// What the build was configured with. An environment variable of the same name, even an empty one, overrides it.
namespace settings {

QString updateUrl();  ///< OMBRELIN_UPDATE_URL
QString themesUrl();  ///< OMBRELIN_THEMES_URL
QString wikiHost();   ///< OMBRELIN_WIKI_HOST
QString forumHost();  ///< OMBRELIN_FORUM_HOST
QString volumesDir(); ///< OMBRELIN_VOLUMES_DIR

} // namespace settings

QVersionNumber programVersion();

/// Whether the program may write its preferences to `file`. Root writes none into a folder that another user owns,
/// or through a link that another user owns, since he could have put a link or a file of his in their place. A
/// folder yet to be made is judged by the nearest one above it. For root, the folder that holds `file` as it is now,
/// which every later write must find there (see WriteRules::folder), where it exists; otherwise none.
Result<SeenFile> preferencesMayBeWritten(const QString& file);
