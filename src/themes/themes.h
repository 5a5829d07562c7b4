#pragma once

#include "controls/placing.h"
#include "controls/sheet.h"
#include "platform/http.h"
#include "shell/app.h"
#include "themes/installed_panel.h"
#include "themes/preview.h"
#include "themes/theme_database.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>

/// Lists the database's themes, downloads them onto a volume, and applies an installed one. It opens on the
/// theme and the volume that were chosen last.
class themes : public Sheet {
    Q_OBJECT

public:
    /// The largest theme archive that is downloaded, unless the chosen volume has less room left.
    static constexpr qint64 largestArchive = 64 << 20;
    /// The least that an archive must bring in bytes a second, over each span of three times the time limit: slower
    /// than a mobile link at its worst, and yet even the largest archive then arrives or fails within three hours.
    static constexpr qint64 leastRate = 8 << 10;

    /// A server that is silent for `timeLimit`, or that sends an archive more slowly than `leastRate`, has failed.
    themes(App& app, QWidget* parent, const QString& status, std::chrono::milliseconds timeLimit);

    QString status() const { return Status->text(); }
    /// A theme is being downloaded or unpacked.
    bool isBusy() const { return m_isBusy; }

signals:
    /// The configuration should name this theme.
    void themeChosen(const QString& name);
    /// The installed themes or the current one changed, so a new sheet with this status should take this one's place.
    void outdated(const QString& status);

private:
    struct Job {
        QString name_theme;
        QString themesFolder;
        bool applies;
    };

    void arrange();
    void Event_Open();
    void showThemeFileReport(const QString& report);
    void listavolumi_Change();
    void showEntry(bool reportsFailure);
    void startDownload(bool applies);
    void showReceiving(qint64 received, qint64 total);
    void unpack(const Job& job);
    void complete(const Job& job);
    void apply_Action(const QString& theme);
    void fail(const QString& why);
    void setBusy(bool busy);
    void updateEnabling();

    // In keyboard order.
    ListBox* const ListThemes = named<ListBox>(this, "ListThemes", QList<ListColumn>{{App::kThemes()}});
    GroupBox* const GroupBox3 = named<GroupBox>(this, "GroupBox3", App::kTargetpartition());
    QComboBox* const listavolumi = named<PopupMenu>(GroupBox3, "listavolumi");
    QPushButton* const download = named<QPushButton>(GroupBox3, "download", App::kDownload());
    QPushButton* const download_apply = named<QPushButton>(GroupBox3, "download_apply", App::kDownloadapply());
    InstalledPanel* const GroupBox2 = named<InstalledPanel>(this, "GroupBox2");
    QPushButton* const closebut = named<QPushButton>(this, "closebut", App::kClose());

    Preview* const preview = named<Preview>(this, "preview", QSize(400, 225));
    QLabel* const author = named<QLabel>(this, "author");
    QLabel* const year_label = named<QLabel>(this, "year_label");
    QLabel* const Status = named<QLabel>(this, "Status");
    QProgressBar* const ProgBar = named<QProgressBar>(this, "ProgBar");

    App& m_app;
    std::chrono::milliseconds m_timeLimit;
    QList<ThemeDbEntry> m_entries;
    std::unique_ptr<QFile> m_archive;
    HttpGet::Handle m_previewRequest;
    HttpGet::Handle m_download;
    int m_pieces = 0;
    bool m_isBusy = false;
    bool m_isOpen = false;
    /// The line of the status that tells what is wrong with the chosen theme's "theme.plist".
    QString m_themeFileReport;
};
