#include "update/update_window.h"

#include "controls/animation.h"
#include "controls/dialogs.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "update/download_progress.h"
#include "update/versions.h"

#include <QDesktopServices>
#include <QDir>

using namespace std::chrono_literals;

namespace {

constexpr auto DownloadPath = "OmbrelinUpdate.pkg";
constexpr QSize smallSize(512, 241);
constexpr int grownHeight = 440;
constexpr QColor slate(0x34, 0x3d, 0x40);

QString addressOf(const QString& fileName)
{
    const QString folder = settings::updateUrl();
    return folder + (folder.endsWith('/') ? "" : "/") + fileName;
}

QString TargetFile()
{
    return folders::downloads(DownloadPath);
}

// An error page is no change log, and nor is an empty answer.
QString failureOf(const HttpReply& log)
{
    if (!log.ok())
        return log.error;
    return log.body.isEmpty() ? "The server sent nothing" : QString();
}

} // namespace

wUpdateWindow::wUpdateWindow(std::chrono::milliseconds silenceLimit) : m_silenceLimit(silenceLimit)
{
    setObjectName("wUpdateWindow");
    setWindowTitle("Ombrelin Update");
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedSize(smallSize);

    whiteLabel("Label1", {57, 23, 383, 24}, Texts::kLabel1()).bold().centred();
    whiteLabel("Label2", {90, 70, 59, 20}, "Software:").font("Gill Sans").size(14);
    whiteLabel("lblSoftwareName", {264, 68, 176, 24}, "Ombrelin").font("Verdana").size(14);
    whiteLabel("Label3", {90, 105, 116, 20}, Texts::kLabel3()).font("Gill Sans").size(14);
    whiteLabel("lblCurrentVersion", {264, 103, 56, 24}, programVersion().toString()).font("Verdana").size(16);
    whiteLabel("Label4", {90, 137, 116, 20}, Texts::kLabel4()).font("Gill Sans").size(14);
    place(new ProgressWheel(spin), "ProgressWheel1", {40, 173, 16, 16});
    // Most of the canvas lies outside the window.
    Canvas1->setPicture("OmbrelinLogo.png", {10, 69, 45, 54});
    ProgBar->setTextVisible(false);
    // The window comes up unasked, so a Return that was meant for the editor must not start a download.
    btnInstall->setAutoDefault(false);

    QPalette logColors = TextArea1->palette();
    logColors.setColor(QPalette::Base, slate);
    TextArea1->setPalette(logColors);
    TextArea1->setReadOnly(true);
    TextArea1->setFrameShape(QFrame::NoFrame);

    connect(btnInstall, &QPushButton::clicked, this, &wUpdateWindow::btnInstall_Action);
    setFocus();
}

Placed<QLabel> wUpdateWindow::whiteLabel(const QString& name, const QRect& rect, const QString& text)
{
    return label(this, name, rect, text).color(Qt::white);
}

void wUpdateWindow::paintEvent(QPaintEvent*)
{
    paintBackdrop(*this, "background3.jpg", slate);
}

void wUpdateWindow::resizeEvent(QResizeEvent*)
{
    const std::pair<QWidget*, int> anchored[] = {{lblPleaseWait, 169}, {btnInstall, 190}, {ProgBar, 191}, {bytes, 209}};
    for (const auto& [control, top] : anchored)
        control->move(control->x(), top + height() - smallSize.height());
}

void wUpdateWindow::CheckForUpdate()
{
    if (settings::updateUrl().isEmpty() || isVisible())
        return;
    m_versionRequest = HttpGet::start({.url = addressOf("version.txt"), .timeLimit = 5s, .mustBeSecure = true});
    connect(m_versionRequest.get(), &HttpGet::finished, this, [this](const HttpReply& versionList) {
        offer(versionList);
        emit checked();
    });
}

void wUpdateWindow::offer(const HttpReply& versionList)
{
    const auto update = versionList.ok() ? UpdateAvailable(versionList.body, programVersion()) : std::nullopt;
    if (!update)
        return;
    QDir().mkpath(folders::downloads({}));
    if (QFile::exists(TargetFile()) && !QFile::remove(TargetFile()))
        MsgBox(nullptr, "Download Path not available");
    lblLatestVersion->setText(update->latestVersion);
    look::fitCaptions(*this);
    show();
    if (update->hasChangelog)
        ReadChangelog();
}

void wUpdateWindow::ReadChangelog()
{
    ++m_logAttempts;
    m_logRequest =
        HttpGet::start({.url = addressOf("changelog.txt"), .timeLimit = m_silenceLimit, .mustBeSecure = true});
    connect(m_logRequest.get(), &HttpGet::connected, spin, &QWidget::show);
    connect(m_logRequest.get(), &HttpGet::finished, this, &wUpdateWindow::showChangelog);
}

void wUpdateWindow::showChangelog(const HttpReply& log)
{
    if (const QString failure = failureOf(log); !failure.isEmpty()) {
        if (m_logAttempts < changelogAttempts)
            return QTimer::singleShot(m_logAttempts * 1s, this, &wUpdateWindow::ReadChangelog);
        spin->hide();
        return MsgBox(this, "The change log could not be read: " + failure);
    }
    TextArea1->setText(QString::fromUtf8(log.body));
    spin->hide();
    QTimer::singleShot(100ms, this, [this] { animateFixedHeight(this, grownHeight, {200ms, QEasingCurve::OutExpo}); });
    QTimer::singleShot(250ms, this, [this] {
        GroupBox1->show();
        Label7->show();
    });
}

void wUpdateWindow::btnInstall_Action()
{
    btnInstall->hide();
    lblPleaseWait->show();
    ProgBar->show();
    const DownloadProgress progress{ProgBar, bytes};
    progress.begin();

    m_download = std::make_unique<PackageDownload>(addressOf(DownloadPath), TargetFile(), m_silenceLimit);
    connect(m_download.get(), &PackageDownload::progress, this, [this, progress](qint64 received, qint64 total) {
        m_downloadStarted = true;
        progress.show(received, total);
    });
    connect(m_download.get(), &PackageDownload::finished, this, &wUpdateWindow::UpdateSocket_DownloadComplete,
            Qt::QueuedConnection);
}

void wUpdateWindow::UpdateSocket_DownloadComplete()
{
    // The user may be about to say that the download is not wanted.
    m_endedWhileAsking = m_isAsking;
    if (m_isAsking || !m_download)
        return;
    const Status kept = m_download->keep();
    m_download.reset();
    m_downloadStarted = false;

    const bool opened = kept && QDesktopServices::openUrl(QUrl::fromLocalFile(TargetFile()));
    if (!kept)
        MessageDialog{.icon = QMessageBox::Critical,
                      .message = "Unable to download from server",
                      .explanation = "In order to get new version\n\n" + kept.message(),
                      .action = "Download Failed"}
            .ShowModal(this);
    else if (!opened)
        MsgBox(this, "The update was downloaded, but could not be opened.", TargetFile());
    accept();
    if (opened)
        emit installerOpened();
}

bool wUpdateWindow::Event_CancelClose()
{
    if (!m_downloadStarted)
        return false;
    const MessageDialog question{.icon = QMessageBox::Critical,
                                 .message = Texts::kUpdatedownload(),
                                 .explanation = Texts::kDeletedownload(),
                                 .action = Texts::kYes(),
                                 .cancel = Texts::kNo()};
    m_isAsking = true;
    const bool goesOn = question.ShowModal(this) != MessageDialog::Action;
    m_isAsking = false;
    if (goesOn && m_endedWhileAsking)
        QTimer::singleShot(0, this, &wUpdateWindow::UpdateSocket_DownloadComplete);
    return goesOn;
}

void wUpdateWindow::reject()
{
    if (Event_CancelClose())
        return;
    m_download.reset();
    m_logRequest.reset();
    QDialog::reject();
}
