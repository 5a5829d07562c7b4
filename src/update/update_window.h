#pragma once

#include "controls/placing.h"
#include "shell/texts.h"
#include "update/package_download.h"

#include <QDialog>
#include <QProgressBar>
#include <QPushButton>

/// Offers a newer version of the program, downloads its package and opens it. It stays hidden unless there is
/// one, and deletes itself when it is closed.
class wUpdateWindow : public QDialog {
    Q_OBJECT

public:
    /// A download that is silent for `silenceLimit` has failed.
    explicit wUpdateWindow(std::chrono::milliseconds silenceLimit);

    /// Asks the server, without waiting for it. Does nothing while no address is set.
    void CheckForUpdate();
    /// How often the change log is asked for, at most, a second longer apart each time.
    static constexpr int changelogAttempts = 3;
    void reject() override;

signals:
    /// The server has been asked; the window is up if there is an update.
    void checked();
    /// The package's installer has been started, and the program should make way for it.
    void installerOpened();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void offer(const HttpReply& versionList);
    void ReadChangelog();
    void showChangelog(const HttpReply& log);
    void btnInstall_Action();
    void UpdateSocket_DownloadComplete();
    /// True keeps the window open.
    bool Event_CancelClose();

    Canvas* const Canvas1 = canvas(this, "Canvas1", {445, -59, 100, 137});
    QLabel* const lblLatestVersion = whiteLabel("lblLatestVersion", {264, 135, 56, 24}, {}).font("Verdana").size(16);
    QPushButton* const btnInstall = place(new QPushButton(Texts::kDownInst(), this), "btnInstall", {166, 190, 165, 20});
    QLabel* const lblPleaseWait =
        whiteLabel("lblPleaseWait", {89, 169, 319, 20}, Texts::kPleasewait()).font("Gill Sans").centred().hidden();
    QProgressBar* const ProgBar = place(new QProgressBar(this), "ProgBar", {88, 191, 319, 19}).hidden();
    QLabel* const bytes = whiteLabel("bytes", {239, 209, 169, 19}, {}).font("Gill Sans").right();
    QLabel* const Label7 =
        whiteLabel("Label7", {11, 168, 100, 20}, "Changelog").font("Verdana").bold().centred().hidden();
    GroupBox* const GroupBox1 = groupBox(this, "GroupBox1", {12, 186, 486, 175}).hidden();
    TextArea* const TextArea1 =
        place(new TextArea(GroupBox1), "TextArea1", {16, 191, 478, 166}).font("Verdana").size(9).color(Qt::white);
    Canvas* const spin = canvas(this, "spin", {35, 168, 26, 26}, "cerchio.png").hidden();

    Placed<QLabel> whiteLabel(const QString& name, const QRect& rect, const QString& text);

    std::chrono::milliseconds m_silenceLimit;
    HttpGet::Handle m_versionRequest;
    HttpGet::Handle m_logRequest;
    std::unique_ptr<PackageDownload> m_download;
    int m_logAttempts = 0;
    bool m_downloadStarted = false;
    bool m_isAsking = false;
    bool m_endedWhileAsking = false;
};
