#include "app/application.h"
#include "app/ending_signals.h"
#include "platform/folders.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    Application::prepareProcess();
    // Before anything is made that the end must remove; a signal waits in it until the loop runs.
    const EndingSignals endingSignals;
    // A run that was killed left its working folder, which may hold a whole download.
    folders::removeEarlierWorkingFolders();
    Application application;
    QObject::connect(&application, &Application::finished, &qt, [] { QApplication::exit(0); });
    QObject::connect(&endingSignals, &EndingSignals::received, &application, &Application::endWithoutAsking);
    application.Event_Open();
    return QApplication::exec();
}
