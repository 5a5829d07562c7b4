#pragma once

#include "shell/app.h"

#include <QPointer>

#include <chrono>

class QMenuBar;
class forms;
class themes;
class wUpdateWindow;

/// What the program expects of the world around it.
struct Surroundings {
    QString configGenerator = "/usr/local/bin/clover-genconfig";
    /// How long a server may stay silent.
    std::chrono::milliseconds themesPatience = std::chrono::seconds(10);
    std::chrono::milliseconds updatePatience = std::chrono::seconds(30);
};

/// Creates the windows and carries out the menu commands.
class Application : public QObject {
    Q_OBJECT

public:
    /// Once, after the QApplication is made and before an Application is.
    static void prepareProcess();

    explicit Application(Surroundings surroundings = {});
    ~Application() override;

    /// Shows the editor window and, once that is painted, checks for an update if the preferences ask for it.
    void Event_Open();

    App& state() { return m_app; }
    /// None while no editor window is up.
    forms* editor() const { return m_editor; }

    /// Closes the editor window, through its close prompt, and opens a new one on `file`, or without a document. The
    /// new one is in front, with the keyboard focus, if the program had it.
    void openFile(const QString& file);
    /// Through the close prompt, which may keep the program running.
    void Quit();
    /// As Quit, but what is not saved is dropped, and a question that is up is closed as Escape would close it.
    void endWithoutAsking();

signals:
    /// The program should end.
    void finished();

private:
    void bindFileCommands();
    void bindExtraCommands();
    void bindInfoCommands();
    template <typename Handler>
    void bind(QAction* item, Handler handler);
    void Event_EnableMenuItems();
    void followModality(QWidget* window);
    QWidget* frontWindow() const;
    bool isDialogUp() const;

    void showEditor();
    void editorClosed();
    void openIfAny(const QString& file);
    void _themeItem_Action();
    /// Shows the themes sheet, in the place of the one that is up.
    void open(const QString& status);
    void _mountefi_Action();
    void _checkupd_Action(bool checks);
    void _checkupdnow_Action();
    void checkForUpdate();

    Surroundings m_surroundings;
    App m_app;
    std::unique_ptr<QMenuBar> m_barWithoutWindow;
    forms* m_editor = nullptr;
    themes* m_themes = nullptr;
    QPointer<wUpdateWindow> m_update;
    /// The editor window is closing at our word, not the user's, so what follows is ours to decide.
    bool m_isClosingEditor = false;
    /// The user knows that the preferences are not kept, and is not told again.
    bool m_toldNotKept = false;
};
