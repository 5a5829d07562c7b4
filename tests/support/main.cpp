#include "app/application.h"
#include "support/run.h"
#include "support/save_once.h"
#include "support/start_once.h"
#include "themes/unpack_once.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (argc > 1 && (qstrcmp(argv[1], saveOnceOption) == 0 || qstrcmp(argv[1], saveAsOnceOption) == 0))
        return saveOnce(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], unpackOnceOption) == 0)
        return unpackOnce(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], startOnceOption) == 0)
        return startOnce(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    prepareRun();
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const QApplication application(argc, argv);
    startRun(&Application::prepareProcess);
    return RUN_ALL_TESTS();
}
