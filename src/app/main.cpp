#include "app/application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    Application::prepareProcess();
    Application application;
    QObject::connect(&application, &Application::finished, &qt, [] { QApplication::exit(0); });
    application.Event_Open();
    return QApplication::exec();
}
