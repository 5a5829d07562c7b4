#pragma once

#include "plist/document.h"
#include "shell/menu_bar.h"
#include "shell/recent_files.h"
#include "shell/texts.h"

/// The state that the windows share. It knows none of them.
class App : public Texts {
public:
    enum Window : std::uint8_t { WindowNone, WindowEditor, WindowThemes };

    /// Opens the preferences, and creates their file on the first start.
    App();

    bool checksForUpdatesAtStartup() const;
    Status setChecksForUpdatesAtStartup(bool checks);
    /// Writes the preferences, where they may be written.
    Status savePreferences();
    /// Whether the preferences may be written where they are, as known at start.
    const Status& preferencesKept() const { return m_kept; }

    MenuBar1 menuBar;
    plist prefs;
    RecentFiles recentFiles{menuBar, prefs, [this] { return savePreferences(); }};

    /// Which window is up.
    Window finestra = WindowNone;
    /// The file that the editor window loads when it opens with `openwithfile` set.
    QString file;
    bool openwithfile = false;
    /// The theme row and the volume that were chosen last in the themes sheet. The volume is kept by its path,
    /// since mounting one moves the others' rows.
    int listChoice = -1;
    QString popupChoice;

private:
    /// Takes what the check of the preferences' folder found.
    Status keep(const Result<SeenFile>& folder);

    /// Root's preferences folder as it was judged; none for any other user.
    SeenFile m_folder;
    Status m_kept;
};
