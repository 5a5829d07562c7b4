/*
 * Makes sure that a theme database is kept, fetching one if the scan finds none, and ends each
 * path in finish, which closes the window and reports a status.
 */
#include "themes/themes_loader.h"

#include "controls/small_controls.h"
#include "platform/desktop.h"
#include "platform/settings.h"
#include "shell/texts.h"
#include "themes/theme_database.h"

#include <QHBoxLayout>
#include <QLabel>

themesloader_window::themesloader_window(QWidget* parent, std::chrono::milliseconds timeLimit)
    : Sheet(parent, "themesloader_window", Texts::kThemes())
{
    auto* wheel = named<ProgressWheel>(this, "ProgressWheel1");
    wheel->setFixedSize(16, 16);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(40, 24, 40, 24);
    row->addWidget(wheel);
    row->addWidget(named<QLabel>(this, "Label1", Texts::kContactingserver()));
    // The zero timer runs load from the event loop, after the constructor has returned, so the
    // creator can connect to `loaded` before a path that finishes at once emits it.
    QTimer::singleShot(0, this, [this, timeLimit] { load(timeLimit); });
}

void themesloader_window::load(std::chrono::milliseconds timeLimit)
{
    if (ScanThemes())
        return finish(Texts::kReady());
    if (settings::themesUrl().isEmpty())
        return finish(Texts::kErrorocurred() + ": no address is set for it");
    if (!isNetworkAvailable())
        return finish(Texts::kNoconnection());

    m_request = HttpGet::start({settings::themesUrl(), timeLimit});
    connect(m_request.get(), &HttpGet::finished, this, [this](const HttpReply& reply) {
        // A reply that arrives but is no readable database counts as a failure, with the scan's
        // message.
        const Status kept = reply.ok() ? keepThemeDatabase(reply.body) : Failure{reply.error};
        finish(kept ? Texts::kReady() : Texts::kErrorocurred() + ": " + kept.message());
    });
}

void themesloader_window::finish(const QString& status)
{
    // Closed first, so that receivers of `loaded` find the window already finished.
    accept();
    emit loaded(status);
}
