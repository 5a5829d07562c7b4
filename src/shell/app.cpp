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
      m_kept(keep(preferencesMayBeWritten(prefs.savePath())))
{
    if (!QFile::exists(prefs.savePath())) {
        // Made now, it is the folder that later writes must find.
        if (m_kept && QDir().mkpath(folders::preferences({})) && m_folder.isNone())
            m_kept = keep(preferencesMayBeWritten(prefs.savePath()));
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
    // Root writes only into the folder that it judged, following no link that its owner may have put there since.
    return m_kept ? prefs.Save_Config(false, {.followsLinks = m_folder.isNone(), .folder = m_folder}) : m_kept;
}

Status App::keep(const Result<SeenFile>& folder)
{
    m_folder = folder ? *folder : SeenFile();
    return folder ? Status() : folder.failure();
}
