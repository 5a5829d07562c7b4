#include "support/run.h"

#include "platform/files.h"
#include "platform/folders.h"

#include <QDirIterator>
#include <QLocale>
#include <QTemporaryDir>

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {

// Made before anything that may still use it at exit, and so removed after it.
const QTemporaryDir& runFolder()
{
    static const QTemporaryDir run;
    return run;
}

// Root may write anywhere, so a protected folder means nothing to it. It could also mount and write NVRAM.
bool giveUpRoot(const QString& folder)
{
    constexpr int nobody = 65534;
    if (geteuid() != 0)
        return true;
    bool handedOver = chown(qPrintable(folder), nobody, nobody) == 0;
    for (QDirIterator item(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         item.hasNext();)
        handedOver &= chown(qPrintable(item.next()), nobody, nobody) == 0;
    if (!handedOver || setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
        return false;
#ifdef Q_OS_LINUX
    prctl(PR_SET_DUMPABLE, 1); // The leak checker attaches to its own process.
#endif
    return true;
}

// The program prints nothing in normal use.
void failOnWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith("This plugin does not support"))
        ADD_FAILURE() << "Qt warns: " << message.toStdString();
}

} // namespace

void prepareRun()
{
    const QTemporaryDir& run = runFolder();
    if (!CopyFileorFolder(RESOURCES_FOLDER, run.path()) || !CopyFileorFolder(MODULES_FOLDER, run.path()))
        qFatal("Cannot copy the bundle");
    // A copy is made with the mode of a new file; the programs among the resources stay programs.
    const QDir resources(RESOURCES_FOLDER);
    for (const QString& name : resources.entryList(QDir::Files | QDir::Executable))
        QFile::setPermissions(QDir(run.path()).filePath(resources.dirName() + '/' + name),
                              QFile::permissions(resources.filePath(name)));
    if (!giveUpRoot(run.path()) || !QDir::setCurrent(run.path()))
        qFatal("Cannot give up root's rights");
    for (const char* variable : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR"})
        qputenv(variable, QFile::encodeName(run.path()));
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "QT_SCALE_FACTOR"})
        qunsetenv(variable);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
}

void startRun(void (*prepareProcess)())
{
    folders::setExecutableFolder(runFolder().filePath("bin"));
    prepareProcess();
    QLocale::setDefault(QLocale::English);
    qInstallMessageHandler(failOnWarning);
}
