/*
 * Hands command-line arguments to unpackTheme and turns its Status into an exit code.
 */
#include "themes/unpack_once.h"

#include "themes/unpacking.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int unpackOnce(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Entries 0 and 1 are the program and the option.
    const Status installed = unpackTheme(arguments.at(2), arguments.at(3), arguments.at(4), [](int) {});
    std::fputs(qPrintable(installed.message()), stderr);
    return installed ? 0 : 1;
}
