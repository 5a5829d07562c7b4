/*
 * Builds the surroundings of a test, then takes them down, and holds the small file helpers that
 * tests share. The constructor lays out folders and copies the resources before it points the
 * environment at them, and last puts failing scripts in the place of system commands. The helpers
 * report most trouble as test expectations, so callers need not check.
 */
#include "support/sandbox.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/process.h"

#include <QDateTime>
#include <QDir>

Sandbox::Sandbox()
{
    for (const char* folder : {"Desktop", "bin", "bundle/bin", "Volumes"})
        QDir().mkpath(path(folder));
    const QString modules = QFileInfo(MODULES_FOLDER).fileName();
    // Both sources are relative, so the run must start in the folder that holds them.
    EXPECT_TRUE(runProcess("/bin/cp", {"-R", "Resources", modules, path("bundle")}).succeeded());
    folders::setExecutableFolder(path("bundle/bin"));

    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("PATH", QFile::encodeName(path("bin")) + ":/usr/bin:/bin:/usr/local/bin");
    qputenv("OMBRELIN_VOLUMES_DIR", QFile::encodeName(path("Volumes")));
    for (const char* setting :
         {"OMBRELIN_UPDATE_URL", "OMBRELIN_THEMES_URL", "OMBRELIN_WIKI_HOST", "OMBRELIN_FORUM_HOST"})
        qputenv(setting, "");
    // Nothing reaches this machine's own disks, firmware or network unless a test stands in for it.
    for (const char* command : {"pkexec", "osascript", "udisksctl", "diskutil", "lsblk", "findmnt", "curl"})
        standIn(command, "exit 1");
}

Sandbox::~Sandbox()
{
    // A test may have called protect(), and folders without the right to write could not be
    // emptied with the home.
    runProcess("/bin/chmod", {"-R", "u+rwx", m_home.path()});
    const QDir temporary(folders::temporary({}));
    for (const QString& name : namesIn(temporary.path()))
        QFile::remove(temporary.filePath(name));
}

QString Sandbox::put(const QString& name, const QByteArray& content) const
{
    QString file = QDir(m_home.path()).filePath(name);
    QDir().mkpath(QFileInfo(file).path());
    EXPECT_EQ(writeFileSafely(file, content).message(), "");
    return file;
}

QString Sandbox::putScript(const QString& name, const QByteArray& script) const
{
    QString file = put(name, "#!/bin/sh\n" + script + '\n');
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner);
    return file;
}

QByteArray contentOf(const QString& file)
{
    const Result<QByteArray> content = readFile(file);
    return content ? *content : "(unreadable)";
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void protect(const QString& item)
{
    const auto write = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    EXPECT_TRUE(QFile::setPermissions(item, QFile::permissions(item) & ~write));
}

void makeOlder(const QString& item, std::chrono::seconds age)
{
    // Setting the time needs an open file, and ReadWrite keeps the content where WriteOnly would
    // empty it.
    QFile file(item);
    const QDateTime then = QDateTime::currentDateTime().addSecs(-age.count());
    EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(then, QFileDevice::FileModificationTime))
        << item.toStdString();
}

FullDisk::FullDisk(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_earlier);
    // Only the soft limit drops: a process without root's rights could not raise the hard one
    // again.
    const rlimit limit{bytes, m_earlier.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk()
{
    setrlimit(RLIMIT_FSIZE, &m_earlier);
}
