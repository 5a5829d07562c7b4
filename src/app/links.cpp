/*
 * Supplies the addresses behind the program's links, some built from hosts in the settings, and
 * hands them to the desktop to open.
 */
#include "app/links.h"

#include "controls/dialogs.h"
#include "platform/folders.h"
#include "platform/settings.h"

#include <QDesktopServices>

QUrl projectPage()
{
    return {"https://sourceforge.net/projects/cloverefiboot/"};
}

QUrl wikiPage()
{
    const QString host = settings::wikiHost();
    return host.isEmpty() ? projectPage() : QUrl("http://" + host + ":8080/Home");
}

QUrl forumTopic()
{
    const QString host = settings::forumHost();
    return host.isEmpty() ? projectPage() : QUrl("https://" + host + "/forum/index.php?showtopic=2562");
}

QUrl helpBook()
{
    return QUrl::fromLocalFile(folders::resource("help.html"));
}

void ShowURL(QWidget* parent, const QUrl& url)
{
    // True means that the address was handed over, not that the page could be loaded.
    if (!QDesktopServices::openUrl(url))
        MsgBox(parent, "No application could be started to open this address.", url.toDisplayString());
}
