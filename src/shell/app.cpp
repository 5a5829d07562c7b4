#include "shell/app.h"

#include "platform/folders.h"
#include "platform/settings.h"

#include <QDir>

#include <tuple>

namespace {

constexpr auto preferencesName = "ombrelin.preferences.plist";
constexpr auto checkKey = "CheckUpdateStartup";

} // namespace

App::App()
    : prefs(folders::preferences(preferencesName), folders::besideExecutable(preferencesName)),
      m_kept(preferencesMayBeWritten(prefs.savePath()))
{
    if (!QFile::exists(prefs.savePath())) {
        if (m_kept)
            QDir().mkpath(folders::preferences({}));
        // The program works without its preferences, and the user has not asked for anything yet.
        std::ignore = setChecksForUpdatesAtStartup(true);
    }
    menuBar.checkupd->setChecked(checksForUpdatesAtStartup());
    recentFiles.RecentItemsGet();
}

bool App::checksForUpdatesAtStartup() const
{
    const plistValue* checks = prefs.root().find(checkKey);
    return !checks || checks->isTrue();
}

Status App::setChecksForUpdatesAtStartup(bool checks)
{
    prefs.root().put(checkKey, plistValue::boolean(checks));
    return savePreferences();
}

Status App::savePreferences()
{
    return m_kept ? prefs.Save_Config() : m_kept;
}
