#include "app/application.h"
#include "editor/forms.h"
#include "subject.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const QApplication qt(argc, argv);
    Application::prepareProcess();
    Application application;
    application.Event_Open();
    const PaintReporter reporter(*application.editor()->content);
    return QApplication::exec();
}
