#include "editor/forms.h"

#include "config/mapping.h"
#include "controls/dialogs.h"
#include "editor/boot_argument_boxes.h"
#include "editor/edit_tracking.h"
#include "editor/list_editors.h"
#include "editor/page_switching.h"
#include "editor/presets.h"
#include "editor/timeout_controls.h"
#include "platform/desktop.h"
#include "shell/app.h"
#include "shell/file_dialogs.h"
#include "shell/protected_save.h"
#include "smbios/smbios.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

namespace {

// Every refusal is named: those that do not fit in the box are under its details, with the others.
void tellLeftOut(QWidget* window, const Problems& problems)
{
    constexpr qsizetype mostLines = 20;
    const bool fits = problems.size() <= mostLines;
    const QString more = QString("\nAnd %1 more, named under Show Details.").arg(problems.size() - mostLines);
    MsgBox(window, "These changes were not saved. Everything else was.",
           problems.mid(0, mostLines).join('\n') + (fits ? "" : more), fits ? "" : problems.join('\n'));
}

} // namespace

forms::forms(App& app) : EditorFrame(app.menuBar), m_app(app), m_timeout(new TimeoutControls(*this))
{
    setObjectName("forms");
    wirePageSwitching(*this);
    wireListEditors(pages);
    wireBootArgumentBoxes(*this);
    wirePresets(pages);
    wireSideTools();
}

void forms::wireSideTools()
{
    connect(NSImageView1, &Canvas::MouseDown, this, &forms::quitRequested, Qt::QueuedConnection);
    connect(pages.smbios.BevelButton1, &QToolButton::clicked, this, [this] { (new smbios(pages.smbios))->open(); });
    QPushButton* const maskCalculator = pages.acpi.PushButton11;
    connect(maskCalculator, &QPushButton::clicked, this, [this] {
        if (const Status launched = launchBundledApp("Quivane.app"); !launched)
            MsgBox(this, launched.message());
    });
}

void forms::Event_Open()
{
    m_app.finestra = App::WindowEditor;
    QString copyNotice;
    QString loadError;
    if (m_app.openwithfile) {
        auto [file, workingCopy] = ConfigFile::open(m_app.file);
        copyNotice = workingCopy.message();
        m_app.recentFiles.RecentItems(file.navigationpath);
        if (file.prefs->isDamaged()) {
            // The file was read in its place then, and that failed too: one failure, told once.
            loadError = copyNotice.isEmpty() ? file.prefs->errorMessage()
                                             : std::exchange(copyNotice, {}) + ". " + file.prefs->errorMessage();
            m_app.openwithfile = false;
        } else {
            init_forms(file.prefs->root());
            bind(std::move(file));
        }
    }
    trackEdits(*this);

    adjustSize();
    move(QApplication::primaryScreen()->availableGeometry().center() - rect().center());
    show();
    if (!copyNotice.isEmpty())
        MsgBox(this, copyNotice);
    if (!loadError.isEmpty())
        MsgBox(this, loadError, m_app.file + " was not opened and is unchanged.");
}

void forms::init_forms(const plistDict& root)
{
    readSections(root, pages);
    if (pages.gui.sectionToggle->isChecked())
        m_timeout->followText();
    pages.smbios.init_imagewell(pages.smbios.family->text());
}

void forms::bind(ConfigFile file)
{
    m_file = std::move(file);
    NSPathControl1->setPath(m_file->navigationpath);
    emit documentChanged();
}

void forms::setTheme(const QString& name)
{
    pages.gui.theme->setText(name);
    pages.gui.sectionToggle->setChecked(true);
}

void forms::finishEditing()
{
    for (ListBox* list : content->findChildren<ListBox*>())
        list->finishEditing();
}

bool forms::SaveActions()
{
    return m_file ? saveTo(m_file->copy()) : SaveAsAction();
}

bool forms::SaveAsAction()
{
    const QString path = chooseConfigToSave(this, navigationpath());
    if (path.isEmpty())
        return false;
    m_app.recentFiles.RecentItems(path);
    Result<ConfigFile> target = ConfigFile::saveTarget(path, m_file ? m_file->prefs.get() : nullptr);
    if (!target)
        MsgBox(this, target.message(), path + " was not saved.");
    return target && saveTo(std::move(*target));
}

bool forms::saveTo(ConfigFile target)
{
    finishEditing();
    const Problems problems = writeSections(target.prefs->root(), pages);
    const Status saved = target.save();
    setWindowModified(!saved || !problems.isEmpty());
    if (!saved) {
        MsgBox(this, saved.message(), target.navigationpath + " was not saved.");
        return false;
    }
    bind(std::move(target));
    if (!problems.isEmpty())
        tellLeftOut(this, problems);
    return problems.isEmpty();
}

bool forms::Event_CancelClose()
{
    finishEditing();
    if (!isWindowModified())
        return false;
    QApplication::beep();
    const MessageDialog prompt{.message = App::kBeforeClosing(),
                               .action = App::kSave(),
                               .alternate = App::kDontSave(),
                               .cancel = App::kCancel()};
    const MessageDialog::Answer answer = prompt.ShowModal(this);
    if (answer == MessageDialog::Action)
        return !(m_app.openwithfile ? SaveActions() : SaveAsAction());
    return answer == MessageDialog::Cancel;
}

void forms::closeWithoutAsking()
{
    m_asksBeforeClosing = false;
    close();
}

void forms::closeEvent(QCloseEvent* event)
{
    if (m_asksBeforeClosing && Event_CancelClose())
        return event->ignore();
    m_app.finestra = App::WindowNone;
    setWindowModified(false);
    emit closed();
}
