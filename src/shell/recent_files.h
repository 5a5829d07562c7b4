#pragma once

#include "platform/result.h"

#include <QObject>
#include <QStringList>

#include <functional>

class MenuBar1;
class plist;

/// The files opened or saved last, newest first: shown in File > Open Recent and kept in the preferences.
class RecentFiles : public QObject {
    Q_OBJECT

public:
    /// `save` writes the preferences.
    RecentFiles(MenuBar1& menuBar, plist& prefs, std::function<Status()> save);

    /// Fills the menu from the preferences, with the newest entries that it holds room for.
    void RecentItemsGet();
    /// Puts a path at the top.
    void RecentItems(const QString& path);

signals:
    /// The user chose the entry of a file that exists.
    void chosen(const QString& path);
    /// The list was not written, for `cause`. The program goes on, and the menu holds what it did.
    void notKept(const QString& cause);

private:
    void choose(const QString& path);
    void DeleteItem(const QString& path);
    void remove(const QString& path);
    void clear();
    void setRecent();
    void showEntries();

    MenuBar1& m_menuBar;
    plist& m_prefs;
    std::function<Status()> m_save;
    QStringList m_paths;
};
