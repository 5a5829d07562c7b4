/*
 * Runs the program offscreen and opens one configuration twice, while a timer prints and closes
 * each message box. The timer must run before the program starts, because a modal box holds up its
 * caller in an event loop of its own, and nobody is there to answer it.
 */
#include "support/start_once.h"

#include "app/application.h"
#include "platform/folders.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

int startOnce(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    folders::setExecutableFolder(arguments.at(3));
    Application::prepareProcess();
    QTimer watch;
    watch.callOnTimeout([] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Line breaks become spaces, so that each message stays one line of output.
            std::fputs(qPrintable(QString(box->text() + ' ' + box->informativeText()).replace('\n', ' ') + '\n'),
                       stdout);
            box->close();
        }
    });
    watch.start(2);
    Application program{Surroundings()};
    program.Event_Open();
    // The second opening changes the list again, and must not tell again what the first told.
    for (int time = 0; time < 2; ++time) {
        program.openFile(arguments.at(2));
        QCoreApplication::sendPostedEvents();
    }
    return 0;
}
