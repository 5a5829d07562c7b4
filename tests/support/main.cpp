#include "app/application.h"
#include "support/run.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    prepareRun();
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const QApplication application(argc, argv);
    startRun(&Application::prepareProcess);
    return RUN_ALL_TESTS();
}
