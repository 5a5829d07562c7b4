/*
 * Takes one theme at a time from the database's list to a chosen volume. startDownload streams the
 * archive into the working folder, unpack hands that file to a ZipProgressWin, and complete or
 * fail ends the run. m_isBusy spans these steps and locks the volume and installed groups, while
 * the list stays usable. The last choices live in App, so that another sheet can open on them.
 * After an install or a successful apply, the sheet emits outdated to be replaced instead of
 * refreshing itself.
 */
#include "themes/themes.h"

#include "controls/dialogs.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "shell/scripts.h"
#include "themes/installed_themes.h"
#include "themes/zip_progress_win.h"

#include <QFile>
#include <QGridLayout>
#include <QMenuBar>
#include <QStorageInfo>

namespace {

// In the working folder, from the download to the end of the unpacking.
constexpr auto archiveName = "theme.zip";

// All that arrived is in the file, or the cause is named.
Status finishArchive(QFile& archive)
{
    // QFile buffers its writes and close() returns nothing, so a last write that fails, as on a
    // full volume, has to be caught here.
    if (!archive.flush())
        return Failure{causeOf(archive)};
    archive.close();
    return {};
}

/// The most that a theme archive for `themesFolder` may hold, and what is said of a larger one.
std::pair<qint64, QString> archiveBound(const QString& themesFolder, const QString& volumeName)
{
    const QStorageInfo volume(themesFolder);
    // With 10 MiB free on the target the bound is 10 MiB; with 500 MiB free, or if the volume
    // cannot be queried, it is largestArchive.
    if (volume.isValid() && volume.bytesAvailable() < themes::largestArchive)
        return {volume.bytesAvailable(), "The theme archive is larger than the room left on " + volumeName};
    return {themes::largestArchive,
            "The theme archive is larger than " + QString::number(themes::largestArchive >> 20) + " MB"};
}

} // namespace

themes::themes(App& app, QWidget* parent, const QString& status, std::chrono::milliseconds timeLimit)
    : Sheet(parent, "themes", App::kThemes()), m_app(app), m_timeLimit(timeLimit)
{
    arrange();
    Status->setText(status);
    // Both connections come before Event_Open, which sets the panel's volume, so that what the
    // panel reports then reaches the status. The given status is set earlier still, because
    // showThemeFileReport adds to it while m_isOpen is false.
    connect(GroupBox2, &InstalledPanel::said, Status, &QLabel::setText);
    connect(GroupBox2, &InstalledPanel::themeFileReport, this, &themes::showThemeFileReport);
    Event_Open();
    m_isOpen = true;

    // Connected only after Event_Open has filled the lists, so that filling them does not run
    // these slots; Event_Open calls the two change handlers itself, once each.
    connect(GroupBox2, &InstalledPanel::applyRequested, this, &themes::apply_Action);
    connect(listavolumi, &QComboBox::currentIndexChanged, this, &themes::listavolumi_Change);
    connect(ListThemes, &ListBox::Change, this, [this] { showEntry(true); });
    connect(download, &QPushButton::clicked, this, [this] { startDownload(false); });
    connect(download_apply, &QPushButton::clicked, this, [this] { startDownload(true); });
    connect(closebut, &QPushButton::clicked, this, &themes::reject);
    connect(this, &themes::finished, this, [this] {
        // The request goes before m_archive, the sink it writes to. m_archive is set only until
        // unpack begins, so a close after that leaves the file to the unpacking's own handler.
        m_download.reset();
        m_previewRequest.reset();
        // A download cut short by the close leaves nothing.
        if (std::exchange(m_archive, nullptr))
            workingFolder::remove(archiveName);
    });
}

void themes::arrange()
{
    // All three show what the database or a server says, however long that is.
    for (QLabel* text : {author, year_label, Status}) {
        // By default a label guesses the format and would render markup found in such text.
        text->setTextFormat(Qt::PlainText);
        // With the width ignored, a long text cannot widen the sheet.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    Status->setWordWrap(true);
    // Room for two lines at all times, so that the layout does not jump as the status changes: a
    // line spacing of 16 gives 36 pixels.
    Status->setFixedHeight(2 * Status->fontMetrics().lineSpacing() + 4);
    ListThemes->setAccessibleName(App::kThemes());
    ListThemes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    listavolumi->setAccessibleName(GroupBox3->title());
    listavolumi->setPlaceholderText("No volume holds EFI/CLOVER/themes");
    ProgBar->setFixedWidth(120);
    ProgBar->setTextVisible(false);
    ProgBar->hide();

    auto* database = new QGridLayout;
    database->addWidget(ListThemes, 0, 0, 2, 1);
    database->addWidget(preview, 0, 1, 1, 2);
    database->addWidget(author, 1, 1);
    database->addWidget(year_label, 1, 2);
    database->setColumnMinimumWidth(1, 300);
    auto* target = new QHBoxLayout(GroupBox3);
    target->addWidget(listavolumi, 1);
    target->addWidget(download);
    target->addWidget(download_apply);
    auto* foot = new QHBoxLayout;
    foot->addWidget(Status, 1);
    foot->addWidget(ProgBar);
    foot->addWidget(closebut);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 12, 18, 10);
    column->setMenuBar(m_app.menuBar.createBar(this));
    column->addLayout(database);
    column->addWidget(GroupBox3);
    column->addWidget(GroupBox2);
    column->addLayout(foot);
}

void themes::showThemeFileReport(const QString& report)
{
    // A sheet opens with word of the step before it, such as a theme that was installed but not applied, and what
    // is wrong with a theme goes beside that, once. Later it takes the line's place. Either way, it goes once a
    // sound theme is read, since it would then seem to speak of that one.
    QStringList lines = Status->text().split('\n', Qt::SkipEmptyParts);
    // The previous report is taken out by its exact text. While opening, "Installed" and a report
    // "Bad" give two lines; a following empty report leaves "Installed" alone.
    lines.removeAll(m_themeFileReport);
    if (m_isOpen && !report.isEmpty())
        lines = {report};
    else if (!report.isEmpty() && !lines.contains(report))
        lines << report;
    Status->setText(lines.join('\n'));
    m_themeFileReport = report;
}

void themes::Event_Open()
{
    if (const auto entries = ScanThemes())
        m_entries = *entries;
    for (const ThemeDbEntry& entry : std::as_const(m_entries))
        ListThemes->rows().AddRow({entry.name});
    for (const Volume& volume : themeVolumes())
        listavolumi->addItem(volume.name, volume.path);

    // findData gives -1 for a volume that is gone, which max turns into the first row. With no
    // volumes the index stays -1.
    listavolumi->setCurrentIndex(std::max(listavolumi->findData(m_app.popupChoice), 0));
    listavolumi_Change();
    // This must precede showEntry, which writes the list's index back to listChoice.
    ListThemes->setListIndex(m_app.listChoice);
    // With no row to mark, the list would take its first row as the current one on getting the focus, and Down
    // would then choose the second.
    if (ListThemes->ListIndex() < 0)
        ListThemes->setCurrentIndex({});
    showEntry(false);
    ListThemes->setFocus();
}

void themes::listavolumi_Change()
{
    m_app.popupChoice = listavolumi->currentData().toString();
    GroupBox2->setVolume(m_app.popupChoice);
    updateEnabling();
}

void themes::showEntry(bool reportsFailure)
{
    m_app.listChoice = ListThemes->ListIndex();
    // For index -1, value() returns an empty entry, so the labels show no details and no preview
    // is requested.
    const ThemeDbEntry entry = m_entries.value(m_app.listChoice);
    author->setText((App::kAuthor() + ' ' + entry.author).simplified());
    year_label->setText((App::kYear() + ' ' + entry.year).simplified());
    preview->setImage({});
    updateEnabling();

    // Dropped even if the new entry has no image, so that an earlier theme's picture is not left
    // to arrive beside this one's name.
    m_previewRequest.reset();
    if (entry.image.isEmpty())
        return;
    m_previewRequest = HttpGet::start({entry.image, m_timeLimit});
    connect(m_previewRequest.get(), &HttpGet::finished, this, [this, reportsFailure](const HttpReply& reply) {
        if (reply.ok())
            preview->setImage(QImage::fromData(reply.body));
        else if (reportsFailure && !m_isBusy)
            MsgBox(this, App::kTimeout(), "The preview did not arrive. " + reply.error);
    });
}

void themes::startDownload(bool applies)
{
    const ThemeDbEntry entry = m_entries.value(ListThemes->ListIndex());
    // The name comes from the database and later names a folder, so it is checked before anything
    // is created.
    if (const auto plain = checkThemeName(entry.name); !plain)
        return fail(plain.message());
    Result<Descriptor> made = workingFolder::make(archiveName);
    if (!made)
        return fail(made.message());
    m_archive = std::make_unique<QFile>();
    // AutoCloseHandle lets the QFile close the descriptor once it has opened. Only then does
    // `made` release it: earlier, a failed open would leak it, and without the release it would
    // have two owners.
    if (!m_archive->open(made->get(), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        return fail(causeOf(*m_archive));
    made->release();

    setBusy(true);
    Status->setText(App::kContactingserver());
    // The list can still be used during the download, so the job copies the name and the folder
    // instead of reading the selection again at the end.
    const Job job{entry.name, themesFolderOf(m_app.popupChoice), applies};
    const auto [largest, tooLarge] = archiveBound(job.themesFolder, listavolumi->currentText());
    m_download = HttpGet::start({.url = entry.zip,
                                 .timeLimit = m_timeLimit,
                                 .sink = m_archive.get(),
                                 .leastRate = leastRate,
                                 .largestBody = largest,
                                 .tooLarge = tooLarge});
    connect(m_download.get(), &HttpGet::connected, this, [this] { Status->setText(App::kConnectionestablished()); });
    connect(m_download.get(), &HttpGet::progress, this, &themes::showReceiving);
    connect(m_download.get(), &HttpGet::finished, this, [this, job](const HttpReply& reply) {
        // A complete reply still counts as a failure if the buffered rest of the archive cannot be
        // written.
        if (const auto arrived = reply.ok() ? finishArchive(*m_archive) : Failure{reply.error})
            unpack(job);
        else
            fail(App::kErrorocurred() + ": " + arrived.message());
    });
}

void themes::showReceiving(qint64 received, qint64 total)
{
    // The dots run 0, 1, 2, 3 and start again with the fifth piece.
    Status->setText(App::kReceiving() + QString(m_pieces++ % 4, '.'));
    // Without a known total the bar keeps the range 0 to 0 from setBusy and shows only activity.
    // Otherwise 16 MiB of 64 MiB gives 25.
    if (total > 0) {
        ProgBar->setRange(0, 100);
        ProgBar->setValue(int(100 * received / total));
    }
}

void themes::unpack(const Job& job)
{
    m_archive.reset();
    // Read through the file that arrived, wherever the working folder's name leads meanwhile.
    auto archive = std::make_shared<Result<Descriptor>>(workingFolder::open(archiveName));
    if (!*archive)
        return fail(App::kErrorocurred() + ": " + archive->message());
    Status->setText(App::kComplete());
    auto* unpacking =
        new ZipProgressWin(this, "/dev/fd/" + QString::number((*archive)->get()), job.themesFolder, job.name_theme);
    // The captured `archive` keeps the descriptor open for as long as this connection lives; the
    // "/dev/fd" path works only while it is open.
    connect(unpacking, &ZipProgressWin::unpacked, this, [this, job, archive](const QString& error) {
        workingFolder::remove(archiveName);
        if (error.isEmpty())
            complete(job);
        else
            fail(App::kErrorocurred() + ": " + error);
    });
    // open() returns at once, and the job goes on in the handler above.
    unpacking->open();
}

void themes::complete(const Job& job)
{
    QString status = App::kInstalledDir();
    // The theme is in place by now, so a set_nvram that does not complete changes only the status
    // text. The sheet stays busy, since outdated asks for another to take over.
    if (job.applies) {
        status = isCompleted(set_nvram(job.name_theme)) ? App::kAppliedNVRAM() : App::kInstalledOnlyDir();
        emit themeChosen(job.name_theme);
    }
    emit outdated(status);
}

void themes::apply_Action(const QString& theme)
{
    const QString answer = set_nvram(theme);
    // Only success emits outdated; after a failure this sheet stays, with the answer in both the
    // status and a box.
    if (isCompleted(answer)) {
        emit themeChosen(theme);
        emit outdated(App::kAppliedNVRAM());
    } else {
        Status->setText("The theme was not applied. " + answer);
        MsgBox(this, "The theme was not applied.", answer);
    }
}

void themes::fail(const QString& why)
{
    // Can be called at any stage, as resetting an empty handle does nothing. The request goes
    // first because it writes to the archive.
    m_download.reset();
    m_archive.reset();
    workingFolder::remove(archiveName);
    setBusy(false);
    Status->setText("The theme was not installed. " + why);
}

void themes::setBusy(bool busy)
{
    m_isBusy = busy;
    // An equal minimum and maximum make the bar show activity without a percentage, until
    // showReceiving learns a total.
    ProgBar->setRange(0, 0);
    ProgBar->setVisible(busy);
    updateEnabling();
}

void themes::updateEnabling()
{
    // Either index is -1 when nothing is chosen. A disabled group also disables its children, so
    // the buttons' own state takes effect again when the work ends.
    const bool canDownload = ListThemes->ListIndex() >= 0 && listavolumi->currentIndex() >= 0;
    download->setEnabled(canDownload);
    download_apply->setEnabled(canDownload);
    GroupBox3->setEnabled(!m_isBusy);
    GroupBox2->setEnabled(!m_isBusy);
}
