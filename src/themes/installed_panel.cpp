#include "themes/installed_panel.h"

#include "controls/dialogs.h"
#include "controls/sheet.h"
#include "controls/text_controls.h"
#include "platform/text.h"
#include "shell/file_dialogs.h"
#include "shell/texts.h"
#include "themes/installed_themes.h"
#include "themes/preview.h"
#include "themes/staging.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QPushButton>

InstalledPanel::InstalledPanel(QWidget* parent)
    : GroupBox(Texts::kCurrentheme(), parent), temacorrentePop(named<PopupMenu>(this, "temacorrentePop")),
      apply(named<QPushButton>(this, "apply", Texts::kApply())),
      PushButton1(named<QPushButton>(this, "PushButton1", Texts::kLoadtheme())),
      disclosure_components(named<QToolButton>(this, "disclosure_components")),
      components(named<QWidget>(this, "components")), boxes{named<QCheckBox>(components, "banner", "Banner"),
                                                            named<QCheckBox>(components, "functions", "Functions"),
                                                            named<QCheckBox>(components, "label_themes", "Label"),
                                                            named<QCheckBox>(components, "revision", "Revision")},
      savebutton(named<QPushButton>(components, "savebutton", Texts::kSave())),
      screenshot(named<Preview>(this, "screenshot", QSize(160, 100))), m_currentTheme(nvramVariable("Clover.Theme"))
{
    temacorrentePop->setPlaceholderText("Choose an installed theme");
    temacorrentePop->setAccessibleName(title());
    disclosure_components->setText("Components");
    disclosure_components->setCheckable(true);
    disclosure_components->setAutoRaise(true);
    disclosure_components->setArrowType(Qt::RightArrow);
    disclosure_components->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    hideKeepingRoom(*components);

    auto* row = new QHBoxLayout(components);
    row->setContentsMargins({});
    for (QCheckBox* box : boxes)
        row->addWidget(box);
    row->addWidget(savebutton);
    auto* grid = new QGridLayout(this);
    grid->addWidget(temacorrentePop, 0, 0);
    grid->addWidget(apply, 0, 1);
    grid->addWidget(PushButton1, 0, 2);
    grid->addWidget(disclosure_components, 1, 0);
    grid->addWidget(components, 2, 0, 1, 3);
    grid->addWidget(screenshot, 0, 3, 3, 1);
    grid->setColumnStretch(0, 1);

    connect(temacorrentePop, &QComboBox::currentIndexChanged, this, &InstalledPanel::temacorrentePop_Change);
    connect(apply, &QPushButton::clicked, this, [this] { emit applyRequested(temacorrentePop->currentText()); });
    connect(PushButton1, &QPushButton::clicked, this, &InstalledPanel::PushButton1_Action);
    connect(savebutton, &QPushButton::clicked, this, &InstalledPanel::savebutton_Action);
    connect(disclosure_components, &QToolButton::toggled, this, [this](bool open) {
        disclosure_components->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        components->setVisible(open);
    });
}

void InstalledPanel::setVolume(const QString& volumePath)
{
    m_volume = volumePath;
    // A theme that a stopped install left aside is back in its place before the list is read.
    if (!volumePath.isEmpty())
        recoverStaging(themesFolderOf(volumePath));
    listThemes();
}

void InstalledPanel::listThemes()
{
    QStringList others = m_volume.isEmpty() ? QStringList() : installedThemes(m_volume);
    // The boot loader finds a theme's folder in any letter case.
    QString current = m_currentTheme;
    for (const QString& theme : std::as_const(others))
        if (sameText(theme, current))
            current = theme;
    others.removeAll(current);
    {
        const QSignalBlocker once(temacorrentePop);
        temacorrentePop->clear();
        temacorrentePop->addItems(others);
        if (!current.isEmpty()) {
            temacorrentePop->insertSeparator(0);
            temacorrentePop->insertItem(0, current);
        }
        temacorrentePop->setCurrentIndex(current.isEmpty() ? -1 : 0);
    }
    temacorrentePop_Change();
}

void InstalledPanel::temacorrentePop_Change()
{
    const QString theme = temacorrentePop->itemText(temacorrentePop->currentIndex());
    const bool isChosen = !m_volume.isEmpty() && theme != "-" && checkThemeName(theme);
    const QString folder = themesFolderOf(m_volume) + '/' + theme;

    m_prefs3.reset();
    if (isChosen && QFile::exists(folder + "/theme.plist"))
        m_prefs3.emplace(folder + "/theme.plist");
    if (m_prefs3 && m_prefs3->error()) {
        emit themeFileReport(theme + "/theme.plist: " + m_prefs3->errorMessage());
        m_prefs3.reset();
    } else if (m_prefs3) {
        emit themeFileReport({});
    }

    const ThemeComponents shown = m_prefs3 ? GetThemeComponents(m_prefs3->root()) : allComponents;
    for (size_t number = 0; number < boxes.size(); ++number)
        boxes.at(number)->setChecked(shown.at(number));
    screenshot->setImage(isChosen ? QImage(folder + "/screenshot.png") : QImage());
    apply->setEnabled(isChosen);
    disclosure_components->setEnabled(m_prefs3.has_value());
    components->setEnabled(m_prefs3.has_value());
}

void InstalledPanel::PushButton1_Action()
{
    const QString file = chooseConfigToOpen(window());
    if (file.isEmpty())
        return;
    const plist config(file);
    const plistDict* gui = config.root().findNode("GUI", ValueType::Dict);
    const QString theme = gui ? gui->textOf("Theme") : QString();
    if (theme.isEmpty())
        return MsgBox(window(), config.error() ? config.errorMessage() : "This configuration names no theme.", file);
    m_currentTheme = theme;
    listThemes();
}

void InstalledPanel::savebutton_Action()
{
    if (!m_prefs3)
        return;
    ThemeComponents shown{};
    std::ranges::transform(boxes, shown.begin(), &QCheckBox::isChecked);
    const Status set = SetThemeComponents(m_prefs3->root(), shown);
    const Status saved = set ? m_prefs3->Save() : set;
    emit said(saved ? "Saved the theme's components" : saved.message());
    if (!saved)
        MsgBox(window(), saved.message(), m_prefs3->savePath() + " was not saved.");
}
