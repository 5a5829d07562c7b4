#pragma once

#include "app/application.h"
#include "controls/list_box.h"
#include "editor/forms.h"
#include "support/plistlib.h"
#include "support/sandbox.h"

#include <QQueue>
#include <QTimer>

/// Takes the place of the applications that open addresses and files.
class UrlOpener : public QObject {
    Q_OBJECT

public:
    UrlOpener();
    ~UrlOpener() override;

    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};

/// Runs the program and uses its real windows as a person would. A message that the test does not read fails it.
class Program : public Sandbox {
protected:
    Program();
    ~Program() override;

    /// Ends a run that is under way.
    void start(const Surroundings& surroundings = {});
    forms& editor() const { return *application->editor(); }
    bool edited() const { return editor().isWindowModified(); }
    /// The visible window of that name, if any.
    static QWidget* window(const QString& name);
    [[nodiscard]] static bool appears(const QString& windowName);

    /// In the front window.
    template <typename Control = QWidget>
    Control& control(const QString& name) const
    {
        auto* found = frontWindow()->findChild<Control*>(name);
        if (!found)
            throw std::runtime_error("There is no control " + name.toStdString());
        return *found;
    }
    /// A control's text; for a button that can be checked, "on" or "off".
    QString shown(const QString& name) const;
    /// Rows, with "|" between cells and "x" for a checked box.
    QStringList rows(const QString& list) const;

    // Each of these first goes to the control's page.
    void showPage(const QString& name);
    void click(const QString& name, QPoint at = {});
    void type(const QString& name, const QString& text);
    /// As Tab gives it.
    void focus(const QString& name);
    /// Over the middle of the control; a negative count of notches turns it towards the user. Whether the control
    /// kept the turn for itself: if not, Qt hands it on to what holds the control.
    [[nodiscard]] bool turnWheel(const QString& name, int notches);
    void choose(const QString& menu, const QString& row);
    void clickCell(const QString& list, int row, int column);
    /// Leaves the cell open.
    void typeInCell(const QString& list, int row, int column, const QString& text);
    void chooseInCell(const QString& list, int row, int column, const QString& value);
    /// Sent to whatever has the focus, shortcuts included.
    static void press(const QString& keys);
    static void typeOver(const QString& text);

    QAction& item(const QString& name) const;
    void command(const QString& name);
    /// What to say to the next questions and file dialogs, in order: a button's caption, or a path ("" cancels).
    void willAnswer(const QStringList& answers) { m_answers += answers; }
    /// All that message boxes have said since the last call.
    QString said() { return std::exchange(m_said, {}).join('\n'); }

    void open(const QString& file);
    /// Opens a new "config.plist" with that content, given as a Python literal.
    QString openConfig(const QString& literal);
    /// Saves, and gives what the file then holds at that place.
    QString saved(const QString& at = {});

    std::unique_ptr<Application> application;
    UrlOpener opener;
    bool hasFinished = false;

private:
    QWidget* frontWindow() const;
    QWidget& reveal(const QString& name);
    void answerDialog();

    QTimer m_watch;
    QQueue<QString> m_answers;
    QStringList m_said;
};
