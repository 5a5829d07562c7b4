#include "app/application.h"
#include "editor/forms.h"
#include "layout_writer.h"
#include "subject.h"

#include <QApplication>

// With --census it prints its widgets by class instead of its figures, and with --layout the source of
// plain_window_parts.cpp.
int main(int argc, char** argv)
{
    const QApplication qt(argc, argv);
    Application::prepareProcess();
    Application application;
    application.Event_Open();
    forms& window = *application.editor();
    if (qt.arguments().contains("--layout")) {
        QTimer::singleShot(0, [&window] {
            layout::write(window, *window.content);
            QApplication::exit();
        });
        return QApplication::exec();
    }
    if (qt.arguments().contains("--census")) {
        const CensusReporter census(*window.content);
        return QApplication::exec();
    }
    const PaintReporter reporter(*window.content);
    return QApplication::exec();
}
