#pragma once

#include <QMenu>

#include <memory>

class QMenuBar;

/// The program's menus. There is one set of them, so a change to an item shows in every window's bar. Only the
/// Edit items are carried out here; whoever serves another item connects to it.
class MenuBar1 : public QObject {
    Q_OBJECT

public:
    MenuBar1();

    /// A bar for one window. Without a parent it is the bar that macOS shows while no window is up.
    QMenuBar* createBar(QWidget* parent) const;

    std::unique_ptr<QMenu> FileMenu;
    std::unique_ptr<QMenu> EditMenu;
    std::unique_ptr<QMenu> ExtraMenu;
    std::unique_ptr<QMenu> InfoMenu;
    std::unique_ptr<QMenu> HelpMenu;
    QMenu* FileOpenRecent = nullptr;

    QAction* NewItem = nullptr;
    QAction* OpenItem = nullptr;
    QAction* SaveItem = nullptr;
    QAction* SaveasItem = nullptr;
    QAction* CloseItem = nullptr;
    QAction* Appleclover = nullptr;
    QAction* themeItem = nullptr;
    QAction* mountefi = nullptr;
    std::array<QAction*, 2> AppleAbout{};
    QAction* checkupd = nullptr;
    QAction* checkupdnow = nullptr;
    QAction* ClearRecentItem = nullptr;
    QAction* GenerateConfItem = nullptr;
    QAction* LoadConfigItem = nullptr;
    QAction* cloverboot = nullptr;
    QAction* cloverwiki = nullptr;
    QAction* cloverforum = nullptr;
    QAction* OmbrelinHelp = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFileMenu();
    void buildEditMenu();
    void buildExtraMenu();
    void buildInfoMenus();
    QAction* addCommand(QMenu& menu, const QString& name, const QString& caption, const QString& shortcut);

    QList<QKeySequence> m_commandShortcuts;
};
