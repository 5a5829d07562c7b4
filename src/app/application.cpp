/*
 * Ties the program's windows to its menu bar: the actions are bound once, in the constructor, and
 * then act on the editor window or themes sheet that is up. Opening a file closes the editor
 * window and builds another. m_app.finestra and the active modal widget decide which menu items
 * are enabled, so code here that changes finestra calls Event_EnableMenuItems() afterwards.
 * Quitting, and replacing a themes sheet, wait for an open dialog through whenDialogCloses() and
 * then start over. m_isClosingEditor tells editorClosed() whether the end of a window is also the
 * end of the program.
 */
#include "app/application.h"

#include "app/about_win.h"
#include "app/desktop_configs.h"
#include "app/links.h"
#include "controls/dialogs.h"
#include "controls/event_watch.h"
#include "editor/forms.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "shell/file_dialogs.h"
#include "shell/scripts.h"
#include "themes/themes.h"
#include "themes/themes_loader.h"
#include "update/clover_update.h"
#include "update/update_window.h"

#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QScopedValueRollback>

namespace {

// Runs `then` once, after the dialog that is up has closed or gone, while `context` lives. By then another may be up.
void whenDialogCloses(QObject* context, const std::function<void()>& then)
{
    // Callers have checked that a modal widget is up, so this is not null.
    QWidget* dialog = QApplication::activeModalWidget();
    // Hiding and destruction can both fire for one dialog. The two handlers are copies of this
    // lambda, so the flag is shared through a pointer, and the first to run clears it for the
    // other.
    const auto once = [pending = std::make_shared<bool>(true), then] {
        if (std::exchange(*pending, false))
            then();
    };
    // A dialog is hidden however it ends, also one that is hidden without finishing and kept for later.
    QObject::connect(dialog, &QObject::destroyed, context, once,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // The zero timer lets the code that hides the dialog return first.
    onEvent(dialog, QEvent::Hide, context, [context, once] { QTimer::singleShot(0, context, once); });
}

} // namespace

void Application::prepareProcess()
{
    QApplication::setApplicationName("Ombrelin");
    QApplication::setDesktopFileName("ombrelin");
    QApplication::setWindowIcon(picture("icon.png"));
    // The program ends through finished() instead. Otherwise Qt could quit in openFile(), between
    // the closing of the old window and the showing of the new one.
    QApplication::setQuitOnLastWindowClosed(false);
    surviveFileSizeLimit();
    look::apply();
    installTranslation(qApp);
}

Application::Application(Surroundings surroundings) : m_surroundings(std::move(surroundings))
{
    if (hasMenuBarWithoutWindow)
        m_barWithoutWindow.reset(m_app.menuBar.createBar(nullptr));
    bindFileCommands();
    bindExtraCommands();
    bindInfoCommands();
}

Application::~Application()
{
    delete m_update;
    m_themes = nullptr;
    // The member is null before the destructor of the window runs, so a call back into this object
    // finds no editor.
    delete std::exchange(m_editor, nullptr);
}

void Application::Event_Open()
{
    showEditor();
    const plist& prefs = m_app.prefs;
    if (prefs.couldNotBeRead())
        MsgBox(m_editor, "The preferences in " + prefs.savePath() + " could not be read, and are left as they are.",
               prefs.errorMessage() + "\nWhat you change in them now is not kept.");
    else if (const Status& kept = m_app.preferencesKept(); !kept)
        MsgBox(m_editor, "The preferences in " + prefs.savePath() + " are not kept.",
               kept.message() + ".\nWhat you change in them now is lost when the program ends.");
    // Set whenever one of the two messages above applied, so that the notKept handler in
    // bindFileCommands() does not tell the user a second time.
    m_toldNotKept = prefs.couldNotBeRead() || !m_app.preferencesKept();
    if (!m_app.checksForUpdatesAtStartup() || settings::updateUrl().isEmpty())
        return;
    // Paint events keep coming, so the flag lets only the first one start the check, and the timer
    // lets that paint finish before the network is touched.
    onEvent(m_editor->content, QEvent::Paint, this, [this, painted = false]() mutable {
        if (!std::exchange(painted, true))
            QTimer::singleShot(0, this, [this] {
                if (isNetworkAvailable())
                    checkForUpdate();
            });
    });
}

template <typename Handler>
void Application::bind(QAction* item, Handler handler)
{
    connect(item, &QAction::triggered, this, handler);
}

void Application::bindFileCommands()
{
    const MenuBar1& menus = m_app.menuBar;
    bind(menus.NewItem, [this] { openFile({}); });
    bind(menus.OpenItem,
         [this] { openIfAny(chooseConfigToOpen(m_editor, m_editor ? m_editor->navigationpath() : "")); });
    // Save, Save As and Close use m_editor without a test. They rely on Event_EnableMenuItems(),
    // which disables them unless finestra is WindowEditor, and on editorClosed(), which sets it to
    // WindowNone when the editor goes.
    bind(menus.SaveItem, [this] { m_editor->SaveActions(); });
    bind(menus.SaveasItem, [this] { m_editor->SaveAsAction(); });
    bind(menus.CloseItem, [this] { m_editor->close(); });
    connect(&m_app.recentFiles, &RecentFiles::chosen, this, &Application::openFile);
    // Once the command that changed the list has finished: an editor window that is opening is up by then.
    connect(
        &m_app.recentFiles, &RecentFiles::notKept, this,
        [this](const QString& cause) {
            if (!std::exchange(m_toldNotKept, true))
                MsgBox(frontWindow(), "The preferences in " + m_app.prefs.savePath() + " could not be saved.",
                       cause + ".\nThe files that you open now may be missing from Open Recent at the next start.");
        },
        Qt::QueuedConnection);
}

void Application::bindExtraCommands()
{
    const MenuBar1& menus = m_app.menuBar;
    bind(menus.Appleclover, [this] { (new CloverUpdate(frontWindow()))->open(); });
    bind(menus.themeItem, &Application::_themeItem_Action);
    bind(menus.mountefi, &Application::_mountefi_Action);
    bind(menus.checkupd, &Application::_checkupd_Action);
    bind(menus.checkupdnow, &Application::_checkupdnow_Action);
    bind(menus.GenerateConfItem, [this] { openIfAny(generateConfig(frontWindow(), m_surroundings.configGenerator)); });
    bind(menus.LoadConfigItem, [this] { openIfAny(provideSampleConfig(frontWindow())); });
}

void Application::bindInfoCommands()
{
    const MenuBar1& menus = m_app.menuBar;
    for (QAction* about : menus.AppleAbout)
        bind(about, [this] { (new AboutWin(frontWindow()))->show(); });
    bind(menus.cloverboot, [this] { ShowURL(frontWindow(), projectPage()); });
    bind(menus.cloverwiki, [this] { ShowURL(frontWindow(), wikiPage()); });
    bind(menus.cloverforum, [this] { ShowURL(frontWindow(), forumTopic()); });
    bind(menus.OmbrelinHelp, [this] { ShowURL(frontWindow(), helpBook()); });
}

QWidget* Application::frontWindow() const
{
    return m_themes ? static_cast<QWidget*>(m_themes) : m_editor;
}

bool Application::isDialogUp() const
{
    const QWidget* modal = QApplication::activeModalWidget();
    // The themes sheet can be the active modal widget itself, but it is a place to work in and not
    // a question, so it does not count.
    return modal && modal != m_themes;
}

// On macOS the menu bar can be reached while a dialog or a sheet is up.
void Application::Event_EnableMenuItems()
{
    const bool isFree = !isDialogUp();
    // For example, with the themes sheet up and no question over it, isFree is true and
    // editorIsFree is false: Open Recent and the two configuration commands stay enabled, while
    // New, Open, Save, Save As, Close and the themes command do not.
    const bool editorIsFree = isFree && m_app.finestra == App::WindowEditor;

    const MenuBar1& menus = m_app.menuBar;
    for (QAction* item : {menus.FileOpenRecent->menuAction(), menus.GenerateConfItem, menus.LoadConfigItem})
        item->setEnabled(isFree);
    for (QAction* item : {menus.NewItem, menus.OpenItem})
        item->setEnabled(isFree && m_app.finestra != App::WindowThemes);
    for (QAction* item : {menus.SaveasItem, menus.CloseItem, menus.themeItem})
        item->setEnabled(editorIsFree);
    menus.SaveItem->setEnabled(editorIsFree && m_editor && m_editor->hasDocument());
    menus.Appleclover->setEnabled(isFree && m_app.finestra != App::WindowNone);
}

void Application::followModality(QWidget* window)
{
    // Besides the first showing, these are the events by which Qt tells a window that a modal one
    // has come up over it or gone, which is when isDialogUp() may change.
    for (const QEvent::Type type : {QEvent::Show, QEvent::WindowBlocked, QEvent::WindowUnblocked})
        onEvent(window, type, this, [this] { Event_EnableMenuItems(); });
}

void Application::showEditor()
{
    m_editor = new forms(m_app);
    followModality(m_editor);
    // Whether Save is enabled depends on hasDocument().
    connect(m_editor, &forms::documentChanged, this, &Application::Event_EnableMenuItems);
    connect(m_editor, &forms::closed, this, &Application::editorClosed);
    connect(m_editor, &forms::quitRequested, this, &Application::Quit);
    // Comes after the connections, so that no signal sent while the window opens is missed.
    m_editor->Event_Open();
}

void Application::editorClosed()
{
    if (m_themes)
        m_themes->reject();
    // Must follow the reject above: the sheet's finished handler sets finestra back to
    // WindowEditor.
    m_app.finestra = App::WindowNone;
    m_editor->disconnect(this);
    // This runs inside a signal of the window, so the window may be deleted only after control has
    // returned to the event loop.
    std::exchange(m_editor, nullptr)->deleteLater();
    Event_EnableMenuItems();
    // A close that openFile(), Quit() or endWithoutAsking() began does not end the program here;
    // they decide what follows. Where the menu bar exists without a window, the program goes on
    // with none.
    if (!hasMenuBarWithoutWindow && !m_isClosingEditor)
        emit finished();
}

void Application::openFile(const QString& file)
{
    // Once the old window has gone, a window manager may leave the focus to itself, and not give it to the new one.
    const bool isInFront = QGuiApplication::applicationState() == Qt::ApplicationActive;
    // The flag is set only while close() runs: the rollback ends with the if statement, before
    // showEditor(). When the close prompt is cancelled, the old window and m_app.file stay as they
    // were.
    if (const QScopedValueRollback closing(m_isClosingEditor, true); m_editor && !m_editor->close())
        return;
    m_app.file = file;
    m_app.openwithfile = !file.isEmpty();
    showEditor();
    if (isInFront && m_editor) {
        m_editor->raise();
        m_editor->activateWindow();
    }
}

void Application::openIfAny(const QString& file)
{
    if (!file.isEmpty())
        openFile(file);
}

void Application::Quit()
{
    // An update can end while the user is in the middle of another question, the close prompt for one.
    if (isDialogUp())
        return whenDialogCloses(this, [this] { Quit(); });
    // editorClosed() stays silent while the flag is set, so finished() is sent once, from here.
    // With no editor window there is nothing to ask.
    if (const QScopedValueRollback closing(m_isClosingEditor, true); !m_editor || m_editor->close())
        emit finished();
}

void Application::endWithoutAsking()
{
    // What asked the question then goes on as if it was cancelled, and a save that it was to start does not start.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_themes) {
        // Registered before the dialog is closed, as its hiding would otherwise be missed. Each
        // pass closes one dialog: with two stacked, the first pass rejects the upper, the second
        // the lower, and the third closes the editor.
        whenDialogCloses(this, [this] { endWithoutAsking(); });
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    {
        // A themes sheet needs no step of its own, since editorClosed() rejects it.
        const QScopedValueRollback closing(m_isClosingEditor, true);
        if (m_editor)
            m_editor->closeWithoutAsking();
    }
    emit finished();
}

void Application::_themeItem_Action()
{
    auto* loader = new themesloader_window(m_editor, m_surroundings.themesPatience);
    connect(loader, &themesloader_window::loaded, this, &Application::open);
    loader->open();
}

void Application::open(const QString& status)
{
    // A download can end while a question is up, which the new sheet would cover or the old one take along.
    if (m_themes && isDialogUp())
        return whenDialogCloses(m_themes, [this, status] { open(status); });
    // The old sheet's finished handler sets m_themes to null. It has to run before the new sheet
    // is stored there, or it would clear the new one.
    if (m_themes)
        m_themes->reject();
    if (!m_editor)
        return;
    m_themes = new themes(m_app, m_editor, status, m_surroundings.themesPatience);
    m_app.finestra = App::WindowThemes;
    followModality(m_themes);
    connect(m_themes, &themes::themeChosen, m_editor, &forms::setTheme);
    connect(m_themes, &themes::outdated, this, &Application::open);
    connect(m_themes, &themes::finished, this, [this] {
        // Disconnecting also cuts `outdated`, so a sheet that has ended cannot open another.
        std::exchange(m_themes, nullptr)->disconnect(this);
        m_app.finestra = App::WindowEditor;
        Event_EnableMenuItems();
    });
    m_themes->open();
    Event_EnableMenuItems();
}

void Application::_mountefi_Action()
{
    // The result is a text, and "false" stands for failure. After a success, an idle sheet is
    // built anew with the status it already has; one that is busy or under a question is left
    // alone.
    if (sameText(mount_efi(), "false"))
        MsgBox(frontWindow(), "The EFI partition was not mounted.", "None was found, or the system did not allow it.");
    else if (m_themes && !m_themes->isBusy() && !isDialogUp())
        open(m_themes->status());
}

void Application::_checkupd_Action(bool checks)
{
    // `checks` is the state that the menu item has just taken, as QAction::triggered passes it.
    if (const Status saved = m_app.setChecksForUpdatesAtStartup(checks); !saved)
        MsgBox(frontWindow(), "The preferences were not saved.", saved.message());
}

void Application::_checkupdnow_Action()
{
    // A check that the user asks for reports a missing network, while the one at startup skips it
    // silently.
    if (isNetworkAvailable())
        checkForUpdate();
    else
        MsgBox(frontWindow(), App::kNoconnection());
}

void Application::checkForUpdate()
{
    // One window serves repeated checks. The pointer is a QPointer, so it reads null once that
    // window is deleted, and the next check makes another.
    if (!m_update) {
        m_update = new wUpdateWindow(m_surroundings.updatePatience);
        // Queued, so that Quit() runs after the window's own code has returned.
        connect(m_update, &wUpdateWindow::installerOpened, this, &Application::Quit, Qt::QueuedConnection);
    }
    m_update->CheckForUpdate();
}
