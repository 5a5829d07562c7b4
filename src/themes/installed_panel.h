#pragma once

#include "controls/small_controls.h"
#include "plist/document.h"

#include <array>

class Preview;
class QCheckBox;
class QComboBox;
class QPushButton;

/// The part of the themes sheet that shows a volume's installed themes, the current one first, and edits the
/// components of the chosen one.
class InstalledPanel : public GroupBox {
    Q_OBJECT

public:
    explicit InstalledPanel(QWidget* parent);

    /// Empty for none.
    void setVolume(const QString& volumePath);

signals:
    void applyRequested(const QString& theme);
    /// For the status line.
    void said(const QString& status);
    /// What is wrong with the chosen theme's "theme.plist", or nothing once a sound one is read.
    void themeFileReport(const QString& report);

private:
    void listThemes();
    void temacorrentePop_Change();
    void PushButton1_Action();
    void savebutton_Action();

    QComboBox* const temacorrentePop;
    QPushButton* const apply;
    QPushButton* const PushButton1;
    QToolButton* const disclosure_components;
    QWidget* const components;
    /// In the order of ThemeComponents.
    const std::array<QCheckBox*, 4> boxes;
    QPushButton* const savebutton;
    Preview* const screenshot;

    QString m_volume;
    /// By NVRAM, or by the configuration that the user chose.
    QString m_currentTheme;
    /// The chosen theme's "theme.plist", if it has a sound one.
    std::optional<plist> m_prefs3;
};
