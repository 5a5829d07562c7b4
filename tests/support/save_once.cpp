#include "support/save_once.h"

#include "editor/config_file.h"
#include "platform/files.h"

#include <QCoreApplication>

QStringList saveOnceCommand(const QString& file, const QString& note)
{
    return {QCoreApplication::applicationFilePath(), saveOnceOption, file, note};
}

int saveOnce(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    surviveFileSizeLimit();
    const QStringList arguments = QCoreApplication::arguments();
    QString notice;
    const ConfigFile file = ConfigFile::open(arguments.at(2), notice);
    if (!notice.isEmpty() || file.prefs->isDamaged())
        return 2;
    file.prefs->root().SetString("Note", arguments.at(3));
    const ConfigFile copy = file.copy();
    return copy.save() ? 0 : 1;
}
