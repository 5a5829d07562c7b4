#pragma once

#include <QObject>
#include <QStringList>

class MenuBar1;
class plist;

/// The files opened or saved last, newest first: shown in File > Open Recent and kept in the preferences.
class RecentFiles : public QObject {
    Q_OBJECT

public:
    RecentFiles(MenuBar1& menuBar, plist& prefs);

    /// Fills the menu from the preferences.
    void RecentItemsGet();
    /// Puts a path at the top.
    void RecentItems(const QString& path);

signals:
    /// The user chose the entry of a file that exists.
    void chosen(const QString& path);

private:
    void choose(const QString& path);
    void DeleteItem(const QString& path);
    void remove(const QString& path);
    void clear();
    void setRecent();
    void showEntries();

    MenuBar1& m_menuBar;
    plist& m_prefs;
    QStringList m_paths;
};
