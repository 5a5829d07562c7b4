#include "platform/desktop.h"

#include "platform/folders.h"
#include "platform/network_module.h"

#include <QDir>
#include <QProcess>

namespace {

bool launch(const QFileInfo& app)
{
#ifdef Q_OS_MACOS
    return QProcess::startDetached("/usr/bin/open", {app.filePath()});
#else
    if (app.isFile())
        return QProcess::startDetached(app.filePath(), {});
    for (const char* folder : {"/bin/", "/Contents/MacOS/"})
        if (const QString program = app.filePath() + folder + app.completeBaseName(); QFile::exists(program))
            return QProcess::startDetached(program, {});
    return false;
#endif
}

} // namespace

Status launchBundledApp(const QString& name)
{
    const QFileInfo app(folders::resource("App/" + name));
    if (app.exists() && !launch(app))
        return Failure{name + " could not be started."};
    return {};
}

bool isNetworkAvailable()
{
    // A module that cannot be loaded says why at the request.
    const auto& module = network::module();
    return !module || (*module)->isOnline();
}
