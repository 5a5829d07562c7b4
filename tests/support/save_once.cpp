#include "support/save_once.h"

#include "editor/config_file.h"
#include "platform/files.h"
#include "platform/folders.h"

#include <QCoreApplication>

#include <cstdio>

QStringList saveOnceCommand(const QString& file, const QString& note)
{
    return {QCoreApplication::applicationFilePath(), saveOnceOption, file, note, folders::besideExecutable({})};
}

int saveOnce(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    surviveFileSizeLimit();
    const QStringList arguments = QCoreApplication::arguments();
    folders::setExecutableFolder(arguments.at(4));
    const auto [file, workingCopy] = ConfigFile::open(arguments.at(2));
    if (!workingCopy || file.prefs->isDamaged()) {
        std::fputs(qPrintable(workingCopy ? file.prefs->errorMessage() : workingCopy.message()), stderr);
        return 2;
    }
    file.prefs->root().SetString("Note", arguments.at(3));
    const ConfigFile copy = file.copy();
    const Status saved = copy.save();
    std::fputs(qPrintable(saved.message()), stderr);
    return saved ? 0 : 1;
}
