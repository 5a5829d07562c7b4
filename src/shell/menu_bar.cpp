/*
 * Builds one set of menus and puts it into as many bars as there are windows, so the actions and
 * their state are shared. The constructor fills the menus first and then installs an
 * application-wide event filter. Commands go through addCommand, which records their shortcuts for
 * that filter; Edit items bypass it and act directly on the focused text control. The other items
 * only emit their signals, for other code to connect to.
 */
#include "shell/menu_bar.h"

#include "shell/texts.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace {

std::unique_ptr<QMenu> makeMenu(const QString& name, const QString& caption)
{
    auto menu = std::make_unique<QMenu>(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QMenu* addSubmenu(QMenu& parent, const QString& name, const QString& caption)
{
    QMenu* menu = parent.addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    // Qt on macOS would otherwise guess a role from the caption, and could move an entry such as
    // "Preferences" into the application menu.
    menu->menuAction()->setMenuRole(QAction::NoRole);
    return menu;
}

QAction* addItem(QMenu& menu, const QString& name, const QString& caption, const QString& shortcut)
{
    // The menu owns the action, so the pointer handed back is valid only as long as the menu.
    QAction* item = menu.addAction(caption, QKeySequence(shortcut));
    item->setObjectName(name);
    item->setMenuRole(QAction::NoRole);
    return item;
}

// `command` is handed the focused line edit or text area, whose slots have the same names.
template <typename Command>
void addEditItem(QMenu& menu, const QString& name, const QString& caption, const QString& shortcut, Command command)
{
    QObject::connect(addItem(menu, name, caption, shortcut), &QAction::triggered, [command] {
        QWidget* focused = QApplication::focusWidget();
        // An editable combo box takes the focus on behalf of its line edit. One that is not
        // editable has no line edit, so the pointer becomes null, both casts below fail and the
        // command does nothing.
        if (const auto* combo = qobject_cast<QComboBox*>(focused))
            focused = combo->lineEdit();
        if (auto* field = qobject_cast<QLineEdit*>(focused))
            command(*field);
        else if (auto* area = qobject_cast<QPlainTextEdit*>(focused))
            command(*area);
    });
}

void clearSelection(QLineEdit& field)
{
    // Without a selection, del() would remove the character to the right of the cursor.
    if (field.hasSelectedText() && !field.isReadOnly())
        field.del();
}

void clearSelection(QPlainTextEdit& area)
{
    // textCursor() returns a copy, but removing through it still edits the document. With nothing
    // selected it does nothing, so no check for a selection is needed.
    if (!area.isReadOnly())
        area.textCursor().removeSelectedText();
}

} // namespace

MenuBar1::MenuBar1()
{
    setObjectName("MenuBar1");
    buildFileMenu();
    buildEditMenu();
    buildExtraMenu();
    buildInfoMenus();
    // The application object must exist before this one. Installed on it, the filter sees a key
    // before the focused control does, in whichever window that is.
    qApp->installEventFilter(this);
}

QMenuBar* MenuBar1::createBar(QWidget* parent) const
{
    auto* bar = new QMenuBar(parent);
    bar->setObjectName(objectName());
    // The bar shows the menus without owning them: deleting a window's bar leaves them whole for
    // the others.
    for (const auto* menu : {&FileMenu, &EditMenu, &ExtraMenu, &InfoMenu, &HelpMenu})
        bar->addMenu(menu->get());
    return bar;
}

QAction* MenuBar1::addCommand(QMenu& menu, const QString& name, const QString& caption, const QString& shortcut)
{
    // The filter compares with a single key combination, so a shortcut of several strokes, such as
    // "Ctrl+K, Ctrl+S", would never match there.
    m_commandShortcuts << QKeySequence(shortcut);
    return addItem(menu, name, caption, shortcut);
}

// On X11 a text control would keep Ctrl+E and Ctrl+U for itself, and wipe its line with the latter.
bool MenuBar1::eventFilter(QObject*, QEvent* event)
{
    // The type is tested first because the cast holds only for key events. Returning true keeps
    // the event from the control, which then cannot claim the key, and the menu's shortcut fires.
    // Edit shortcuts are not in the list, so a control may still handle Ctrl+Z or Ctrl+C itself.
    return event->type() == QEvent::ShortcutOverride &&
           m_commandShortcuts.contains(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()));
}

void MenuBar1::buildFileMenu()
{
    FileMenu = makeMenu("FileMenu", "File");
    NewItem = addCommand(*FileMenu, "NewItem", Texts::kNew(), "Ctrl+N");
    OpenItem = addCommand(*FileMenu, "OpenItem", Texts::kOpen(), "Ctrl+O");
    FileOpenRecent = addSubmenu(*FileMenu, "FileOpenRecent", Texts::kOpenrecent());
    FileMenu->addSeparator();
    SaveItem = addCommand(*FileMenu, "SaveItem", Texts::kSave(), "Ctrl+S");
    SaveasItem = addCommand(*FileMenu, "SaveasItem", Texts::kSaveas(), "Ctrl+Shift+S");
    FileMenu->addSeparator();
    CloseItem = addCommand(*FileMenu, "CloseItem", Texts::kClose(), "Ctrl+W");
}

void MenuBar1::buildEditMenu()
{
    EditMenu = makeMenu("EditMenu", Texts::kEdit());
    addEditItem(*EditMenu, "EditUndo", "Annulla", "Ctrl+Z", [](auto& text) { text.undo(); });
    EditMenu->addSeparator();
    // In a read-only text, cutting falls back to copying, and the text stays as it is.
    addEditItem(*EditMenu, "EditCut", Texts::kCut(), "Ctrl+X",
                [](auto& text) { text.isReadOnly() ? text.copy() : text.cut(); });
    addEditItem(*EditMenu, "EditCopy", Texts::kCopy(), "Ctrl+C", [](auto& text) { text.copy(); });
    addEditItem(*EditMenu, "EditPaste", Texts::kPaste(), "Ctrl+V", [](auto& text) {
        if (!text.isReadOnly())
            text.paste();
    });
    // The two control classes share no slot for this, so the overload of clearSelection is chosen
    // by the type of the control.
    addEditItem(*EditMenu, "EditClear", Texts::kEditClear(), "Ctrl+D", [](auto& text) { clearSelection(text); });
    EditMenu->addSeparator();
    addEditItem(*EditMenu, "EditSelectAll", Texts::kSelectall(), "Ctrl+A", [](auto& text) { text.selectAll(); });
}

void MenuBar1::buildExtraMenu()
{
    ExtraMenu = makeMenu("ExtraMenu", "Extra");
    Appleclover = addCommand(*ExtraMenu, "Appleclover", Texts::kCloverupdate(), "Ctrl+Shift+U");
    themeItem = addCommand(*ExtraMenu, "themeItem", Texts::kThemes(), "Ctrl+T");
    mountefi = addCommand(*ExtraMenu, "mountefi", Texts::kMountefi(), "Ctrl+E");
    AppleAbout[0] = addCommand(*ExtraMenu, "AppleAbout", "About", "Ctrl+Shift+A");
    // Replaces the NoRole that addItem set, so on macOS this entry moves to the application menu.
    // Its twin in the Info menu keeps NoRole and stays where it is.
    AppleAbout[0]->setMenuRole(QAction::AboutRole);

    QMenu& preferences = *addSubmenu(*ExtraMenu, "ApplePreferences", Texts::kPreferences());
    checkupd = addCommand(preferences, "checkupd", Texts::kCheckupd(), "Ctrl+Alt+U");
    // A click flips the mark by itself; App sets the first state from the preferences.
    checkupd->setCheckable(true);
    checkupdnow = addCommand(preferences, "checkupdnow", Texts::kCheckupdnow(), "Ctrl+U");
    ClearRecentItem = addCommand(preferences, "ClearRecentItem", Texts::kClearecent(), "Ctrl+Shift+D");

    GenerateConfItem = addCommand(*ExtraMenu, "GenerateConfItem", Texts::kGenerateconfig(), "Ctrl+G");
    LoadConfigItem = addCommand(*ExtraMenu, "LoadConfigItem", Texts::kLoadsample(), "Ctrl+L");
}

void MenuBar1::buildInfoMenus()
{
    InfoMenu = makeMenu("InfoMenu", "Info");
    cloverboot = addCommand(*InfoMenu, "cloverboot", "Clover Bootloader", "Ctrl+1");
    cloverwiki = addCommand(*InfoMenu, "cloverwiki", "Clover Wiki", "Ctrl+2");
    cloverforum = addCommand(*InfoMenu, "cloverforum", "Clover Forum", "Ctrl+3");
    InfoMenu->addSeparator();
    // Two actions with one shortcut cancel each other, so this one only shows it.
    AppleAbout[1] = addCommand(*InfoMenu, "AppleAbout", "About", "Ctrl+Shift+A");
    // Ctrl+Shift+A thus triggers AppleAbout[0], while a click here triggers only this action, so a
    // handler has to be connected to both.
    AppleAbout[1]->setShortcutContext(Qt::WidgetShortcut);

    HelpMenu = makeMenu("HelpMenu", "Help");
    OmbrelinHelp = addCommand(*HelpMenu, "OmbrelinHelp", Texts::kHelpclover(), "Ctrl+?");
}
