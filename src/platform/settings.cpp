#include "platform/settings.h"

#include "build_settings.h"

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
