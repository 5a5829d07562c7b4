#pragma once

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
