/*
 * Shows one label as a top-level window, with a PaintReporter attached before it appears.
 */
#include "subject.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    const QApplication qt(argc, argv);
    QLabel window("A bare window");
    window.resize(705, 620);
    const PaintReporter reporter(window);
    window.show();
    return QApplication::exec();
}
