/*
 * Makes one save the whole life of a process. saveOnceCommand() lays out the arguments and
 * saveOnce() takes them back by position, so the two must change together. The exit code is 0 for
 * a saved file, 1 for a failed save and 2 for a target that could not be opened.
 */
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

namespace {

// Save As of a configuration of its own to `path`, with what a file already there holds besides.
int saveAsOnce(const QString& path, const QString& note)
{
    const plist document(folders::resource("config-sample.plist"));
    Result<ConfigFile> target = ConfigFile::saveTarget(path, &document);
    if (!target) {
        std::fputs(qPrintable(target.message()), stderr);
        return 2;
    }
    target->prefs->root().SetString("Note", note);
    const Status saved = target->save();
    std::fputs(qPrintable(saved.message()), stderr);
    return saved ? 0 : 1;
}

} // namespace

int saveOnce(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    surviveFileSizeLimit();
    const QStringList arguments = QCoreApplication::arguments();
    // The folder set in the test's own process does not reach this one, so it comes as the last
    // argument.
    folders::setExecutableFolder(arguments.at(4));
    if (arguments.at(1) == saveAsOnceOption)
        return saveAsOnce(arguments.at(2), arguments.at(3));
    const auto [file, workingCopy] = ConfigFile::open(arguments.at(2));
    // A damaged file may open all the same, so it is checked apart and reported with its own
    // message.
    if (!workingCopy || file.prefs->isDamaged()) {
        std::fputs(qPrintable(workingCopy ? file.prefs->errorMessage() : workingCopy.message()), stderr);
        return 2;
    }
    file.prefs->root().SetString("Note", arguments.at(3));
    ConfigFile copy = file.copy();
    const Status saved = copy.save();
    std::fputs(qPrintable(saved.message()), stderr);
    return saved ? 0 : 1;
}
