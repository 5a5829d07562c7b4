// The working folder in the temporary folder: what needs it, what it holds, and what it leaves. Each save runs in a
// process of its own, which reads TMPDIR anew.

#include "platform/process.h"
#include "support/plistlib.h"
#include "support/sandbox.h"
#include "support/save_once.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <csignal>

#include <sys/stat.h>

namespace {

using TemporaryFolder = Sandbox;

const QString original = "{'CPU': {'QPI': 1}}";

// The leak checker cannot work in a traced process.
QStringList straced(const QStringList& options, const QStringList& command)
{
    return QStringList{"ASAN_OPTIONS=detect_leaks=0", "strace", "-f", "-qq"} + options + command;
}

// The process that strace started, once there is one.
pid_t tracee(const QProcess& strace)
{
    const QString pid = QString::number(strace.processId());
    const QStringList children =
        QString(contentOf("/proc/" + pid + "/task/" + pid + "/children")).split(' ', Qt::SkipEmptyParts);
    return children.isEmpty() ? 0 : pid_t(children.first().toInt());
}

QString onlyWorkingFolderIn(const QString& folder)
{
    const QStringList names = QDir(folder).entryList({"ombrelin-*"}, QDir::AllEntries | QDir::System);
    return names.size() == 1 ? QDir(folder).filePath(names.first()) : QString();
}

} // namespace

TEST_F(TemporaryFolder, ABinaryFileIsConvertedOnPipesAndNeedsNone)
{
    const QString file = put("EFI/config.plist", binaryPlist(original));
    const QString current = path("current");
    const QString temporary = path("tmp");
    QDir().mkpath(current);
    QDir().mkpath(temporary);
    protect(temporary);
    // Notes each file that the converter is told to read, and whatever the current folder holds meanwhile.
    standIn("plistutil", R"({ printf '%s\n' "$4"; ls -A; } >> "$HOME/seen"; exec /usr/bin/plistutil "$@")");

    for (const QString& folder : {temporary, path("missing")}) {
        QFile::remove(path("seen"));
        const ProcessOutcome saved =
            runProcess("env", QStringList{"-C", current, "TMPDIR=" + folder} + saveOnceCommand(file, folder));
        EXPECT_EQ(saved.errors, "");
        EXPECT_EQ(saved.exitCode, 0);
        EXPECT_EQ(stored(file), value("{'CPU': {'QPI': 1}, 'Note': '" + folder + "'}"));
        EXPECT_TRUE(contentOf(file).startsWith("bplist"));
        EXPECT_EQ(contentOf(path("seen")), "-\n-\n-\n") << "one conversion to open, and two to save, on pipes";
        EXPECT_EQ(namesIn(temporary), QStringList());
    }
}

TEST_F(TemporaryFolder, ThatIsMissingGivesWayToTheSystemsOwnAndNotToTheCurrentFolder)
{
    // A protected folder takes no copy of the earlier content beside the file, so the working folder holds it.
    const QString file = put("EFI/config.plist", xmlPlist(original));
    protect(path("EFI"));
    const QString current = path("current");
    QDir().mkpath(current);
    const QString trace = path("trace");
    const ProcessOutcome saved =
        runProcess("env", QStringList{"-C", current, "TMPDIR=" + path("missing")} +
                              straced({"-o", trace, "-e", "trace=mkdir"}, saveOnceCommand(file, "saved")));
    EXPECT_EQ(saved.errors, "");
    EXPECT_EQ(stored(file), value("{'CPU': {'QPI': 1}, 'Note': 'saved'}"));
    static const QRegularExpression made(R"(mkdir\("([^"]*ombrelin-[^"]*)\")");
    const QRegularExpressionMatch folder = made.match(QString(contentOf(trace)));
    ASSERT_TRUE(folder.hasMatch()) << contentOf(trace).toStdString();
    EXPECT_TRUE(folder.captured(1).startsWith("/tmp/ombrelin-")) << folder.captured(1).toStdString();
    EXPECT_EQ(namesIn(current), QStringList());
}

TEST_F(TemporaryFolder, ThatCannotHoldTheWorkingFolderIsNamedWithTheSystemsCause)
{
    const QByteArray content = xmlPlist(original);
    const QString file = put("EFI/config.plist", content);
    protect(path("EFI"));
    const QString temporary = path("tmp");
    // A volume of its own, as a user may mount one in a namespace of his own; filled, and back to an ordinary user.
    const QString mountAndFill = R"(mount -t tmpfs -o "$1" tmpfs "$2" || exit 99
                                    { cat /dev/zero > "$2/filler"; } 2>/dev/null
                                    shift 2; exec unshare --user --map-user=65534 --map-group=65534 "$@")";
    struct Case {
        const char* folder;
        /// The options of the volume mounted on it, if any.
        QString volume;
        const char* cause;
    };
    const Case cases[] = {
        {"that may not be written", {}, "Permission denied"},
        {"on a full volume", "size=16k", "No space left on device"},
        {"on a volume that takes no more files", "size=1m,nr_inodes=1", "No space left on device"},
    };
    for (const auto& [folder, volume, cause] : cases) {
        SCOPED_TRACE(folder);
        QDir(temporary).removeRecursively();
        QDir().mkpath(temporary);
        QStringList save = QStringList{"env", "TMPDIR=" + temporary} + saveOnceCommand(file, "saved");
        if (volume.isEmpty())
            protect(temporary);
        else
            save = QStringList{"unshare", "--user", "--map-root-user", "--mount", "sh", "-c", mountAndFill,
                               "sh",      volume,   temporary} +
                   save;
        const ProcessOutcome saved = runProcess(save.first(), save.sliced(1));
        if (saved.exitCode == 99 || saved.errors.contains("unshare:"))
            GTEST_SKIP() << "This system lets no user mount in a namespace: " << saved.errors.toStdString();
        EXPECT_EQ(saved.exitCode, 1);
        EXPECT_THAT(saved.errors, Says("temporary folder " + temporary));
        EXPECT_THAT(saved.errors, Says(cause));
        EXPECT_EQ(contentOf(file), content);
        QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// A save stopped at a call of the working folder's making, while its folder is renamed away and something else is put
// in its place: a link to a folder of the user's, or a folder that the program did not make. Nothing of either is
// written or removed, and the save ends whole.
TEST_F(TemporaryFolder, WhatIsPutInItsPlaceIsLeftWholeAndTheSaveEndsWhole)
{
    const QString file = put("EFI/config.plist", xmlPlist(original));
    protect(path("EFI"));
    const QString temporary = path("tmp");
    const QStringList mine{"config_temp.plist", "precious.txt", "sub/also.txt"};
    struct Planted {
        const char* name;
        std::function<void(const QString& place)> plant;
    };
    const Planted planted[] = {
        {"a link to a folder of the user's", [&](const QString& place) { QFile::link(path("mine"), place); }},
        {"a folder that holds files", [&](const QString& place) { ASSERT_TRUE(QDir().rename(path("mine"), place)); }},
        {"an empty folder that others may enter",
         [&](const QString& place) {
             ASSERT_TRUE(QDir().mkdir(place));
             ASSERT_EQ(chmod(qPrintable(place), 0755), 0);
         }},
    };
    // Between mkdtemp and the opening; between the opening and the lock; once it is taken, before its first file.
    for (const char* stop : {"mkdir", "flock", "fchmod"}) {
        for (const auto& [what, plant] : planted) {
            SCOPED_TRACE(std::string(stop) + ", " + what);
            QDir(temporary).removeRecursively();
            QDir().mkpath(temporary);
            QDir(path("mine")).removeRecursively();
            for (const QString& name : mine)
                put("mine/" + name, "mine");
            // In its place, as its folder takes no new file.
            QFile earlier(file);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
            earlier.write(xmlPlist(original));
            earlier.close();

            const QString trace = path("trace");
            QFile::remove(trace);
            QProcess save;
            save.start("env", QStringList{"TMPDIR=" + temporary} +
                                  straced({"-o", trace, "-e", QString("trace=") + stop, "-e",
                                           QString("inject=") + stop + ":signal=SIGSTOP:when=1"},
                                          saveOnceCommand(file, "saved")));
            ASSERT_TRUE(save.waitForStarted());
            const auto continuing = qScopeGuard([&save] {
                if (const pid_t stopped = tracee(save); stopped > 0)
                    kill(stopped, SIGCONT);
            });
            // Stopped as its call returns.
            ASSERT_TRUE(eventually([&] { return contentOf(trace).contains("stopped by SIGSTOP"); }));
            const QString made = onlyWorkingFolderIn(temporary);
            ASSERT_FALSE(made.isEmpty()) << contentOf(trace).toStdString();
            ASSERT_TRUE(QDir().rename(made, path("away")));
            plant(made);
            kill(tracee(save), SIGCONT);
            ASSERT_TRUE(save.waitForFinished(30'000));

            EXPECT_EQ(save.readAllStandardError(), "");
            EXPECT_EQ(save.exitCode(), 0);
            EXPECT_EQ(stored(file), value("{'CPU': {'QPI': 1}, 'Note': 'saved'}"));
            if (QString(what).contains("files")) {
                for (const QString& name : mine)
                    EXPECT_EQ(contentOf(made + '/' + name), "mine") << name.toStdString();
                EXPECT_EQ(namesIn(made), (QStringList{"config_temp.plist", "precious.txt", "sub"}));
            } else if (QString(what).contains("link")) {
                EXPECT_TRUE(QFileInfo(made).isSymLink());
                for (const QString& name : mine)
                    EXPECT_EQ(contentOf(path("mine/" + name)), "mine") << name.toStdString();
                EXPECT_EQ(namesIn(path("mine")), (QStringList{"config_temp.plist", "precious.txt", "sub"}));
            } else {
                EXPECT_TRUE(QFileInfo(made).isDir());
                EXPECT_EQ(namesIn(made), QStringList());
            }
            // The folder that it made goes, where it could take it; else it is left empty, wherever it was taken.
            EXPECT_EQ(namesIn(path("away")), QStringList());
            QDir(path("away")).removeRecursively();
            QFile::remove(made);
            QDir(made).removeRecursively();
        }
    }
}

// A write in place that fails and cannot be undone names the copy of the earlier content, which the working folder
// holds where the file's own folder takes none. It outlives the program, which ends as it always does.
TEST_F(TemporaryFolder, TheCopyThatADamageMessageNamesOutlivesTheProgram)
{
    const QByteArray earlier = xmlPlist(original);
    const QString file = put("EFI/config.plist", earlier);
    protect(path("EFI"));
    const QString temporary = path("tmp");
    QDir().mkpath(temporary);
    // The file is first padded to the new length, which holds; the new content and the earlier one put back do not.
    const ProcessOutcome saved =
        runProcess("env", QStringList{"TMPDIR=" + temporary} +
                              straced({"-o", "/dev/null", "-e", "inject=pwrite64:error=EIO:when=2+"},
                                      saveOnceCommand(file, "saved")));
    EXPECT_EQ(saved.exitCode, 1);
    static const QRegularExpression keptIn("the file is damaged; a copy of it is kept in (.+)$");
    const QRegularExpressionMatch copy = keptIn.match(saved.errors);
    ASSERT_TRUE(copy.hasMatch()) << saved.errors.toStdString();
    const QString folder = onlyWorkingFolderIn(temporary);
    EXPECT_EQ(QFileInfo(copy.captured(1)).path(), folder);
    EXPECT_EQ(contentOf(copy.captured(1)), earlier);
    EXPECT_EQ(namesIn(folder), QStringList{QFileInfo(copy.captured(1)).fileName()});
    EXPECT_NE(contentOf(file), earlier);
}
