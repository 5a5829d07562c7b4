#include "shell/recent_files.h"

#include "controls/dialogs.h"
#include "platform/text.h"
#include "plist/document.h"
#include "shell/menu_bar.h"
#include "shell/texts.h"

#include <QApplication>
#include <QFile>

#include <ranges>

namespace {

constexpr auto recentKey = "recent";
constexpr int mostEntries = 10;
// A preferences file may hold these two; they are shown but never written.
constexpr auto separatorEntry = "-";
constexpr auto clearingEntry = "svuota";

} // namespace

RecentFiles::RecentFiles(MenuBar1& menuBar, plist& prefs, std::function<Status()> save)
    : m_menuBar(menuBar), m_prefs(prefs), m_save(std::move(save))
{
    connect(menuBar.ClearRecentItem, &QAction::triggered, this, &RecentFiles::clear);
}

void RecentFiles::RecentItemsGet()
{
    m_paths.clear();
    // A file may hold any number of them, and the menu shows no more than an addition leaves.
    if (const plistDict* stored = m_prefs.root().findNode(recentKey, ValueType::Array))
        for (const plistDict::Entry& entry : stored->entries() | std::views::take(mostEntries))
            m_paths << entry.value.text();
    showEntries();
}

void RecentFiles::RecentItems(const QString& path)
{
    remove(path);
    m_paths.prepend(path);
    if (m_paths.size() > mostEntries)
        m_paths.removeAt(mostEntries);
    setRecent();
}

void RecentFiles::choose(const QString& path)
{
    if (sameText(path, clearingEntry))
        clear();
    else if (QFile::exists(path))
        emit chosen(path);
    else
        DeleteItem(path);
}

void RecentFiles::DeleteItem(const QString& path)
{
    const MessageDialog question{.message = Texts::kFilenotexists(),
                                 .explanation = Texts::kExplanationfilenotexists(),
                                 .action = Texts::kYes(),
                                 .cancel = Texts::kNo()};
    if (question.ShowModal(QApplication::activeWindow()) == MessageDialog::Action) {
        remove(path);
        setRecent();
    }
}

void RecentFiles::remove(const QString& path)
{
    m_paths.removeIf([&](const QString& entry) { return sameText(entry, path); });
}

void RecentFiles::clear()
{
    m_paths.clear();
    setRecent();
}

void RecentFiles::setRecent()
{
    plistValue stored = plistValue::array();
    for (const QString& path : std::as_const(m_paths))
        if (path != separatorEntry && !sameText(path, clearingEntry))
            stored.node()->AppendString(path);
    m_prefs.root().put(recentKey, std::move(stored));
    // A list that cannot be kept must not stand in the way of opening or saving the user's file.
    const Status saved = m_save();
    showEntries();
    if (!saved)
        emit notKept(saved.message());
}

void RecentFiles::showEntries()
{
    QMenu& menu = *m_menuBar.FileOpenRecent;
    // Later, since one of them may be the entry that is being carried out.
    for (QAction* entry : menu.actions()) {
        menu.removeAction(entry);
        entry->deleteLater();
    }
    for (const QString& path : std::as_const(m_paths)) {
        if (path == separatorEntry)
            menu.addSeparator();
        else
            menu.addAction(QString(path).replace("&", "&&"), this, [this, path] { choose(path); })
                ->setMenuRole(QAction::NoRole);
    }
    m_menuBar.ClearRecentItem->setEnabled(!m_paths.isEmpty());
}
