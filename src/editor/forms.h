#pragma once

#include "editor/config_file.h"
#include "pages/editor_frame.h"

#include <optional>

class App;
class TimeoutControls;

/// The editor window. It holds at most one document, and every document gets a new window.
class forms : public EditorFrame {
    Q_OBJECT

public:
    explicit forms(App& app);

    /// Loads `App::file` if `App::openwithfile` says so, and shows the window. Call it once.
    void Event_Open();

    bool hasDocument() const { return m_file.has_value(); }
    /// Empty for a new document.
    QString navigationpath() const { return m_file ? m_file->navigationpath : QString(); }

    /// Also switches the section on, or the save would leave the theme out.
    void setTheme(const QString& name);

    /// Each tells the user of whatever goes wrong, and is true only if all that the pages show is now in the file.
    bool SaveActions();
    bool SaveAsAction();
    /// Closes the window at once: what is not saved is dropped.
    void closeWithoutAsking();

signals:
    /// The window got a document, or another file for it.
    void documentChanged();
    void closed();
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void init_forms(const plistDict& root);
    void bind(ConfigFile file);
    bool saveTo(ConfigFile target);
    void finishEditing();
    /// True keeps the window open.
    bool Event_CancelClose();
    void wireSideTools();

    App& m_app;
    TimeoutControls* m_timeout;
    std::optional<ConfigFile> m_file;
    bool m_asksBeforeClosing = true;
};
