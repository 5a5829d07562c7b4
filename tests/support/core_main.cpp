#include "platform/files.h"
#include "support/run.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

// The floors without widgets are tested without them, so that none can creep in.
int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    prepareRun();
    const QCoreApplication application(argc, argv);
    startRun([] {
        QCoreApplication::setApplicationName("Ombrelin");
        surviveFileSizeLimit();
    });
    return RUN_ALL_TESTS();
}
