#pragma once

#include <QStringList>

/// The test program, started with this as its first argument, saves one configuration and ends, so that a test
/// can watch or stop a save from outside.
constexpr auto saveOnceOption = "--save-once";
/// The same for Save As, of a configuration of its own.
constexpr auto saveAsOnceOption = "--save-as-once";

/// Opens `file` as the editor does, sets its root key "Note" to `note`, saves it by the route that the file's place
/// allows, with the scripts of the test's bundle, and ends. A failed open or save says why on its standard error.
QStringList saveOnceCommand(const QString& file, const QString& note);
int saveOnce(int argc, char** argv);
