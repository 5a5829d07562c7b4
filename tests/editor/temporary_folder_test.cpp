// A binary file is opened and saved through a working copy in the temporary folder. Each save runs in a process of
// its own, which reads TMPDIR anew.

#include "platform/process.h"
#include "support/plistlib.h"
#include "support/sandbox.h"
#include "support/save_once.h"

#include <QDir>

namespace {

using TemporaryFolder = Sandbox;

const QString original = "{'CPU': {'QPI': 1}}";

} // namespace

TEST_F(TemporaryFolder, ThatIsMissingGivesWayToTheSystemsOwnAndNotToTheCurrentFolder)
{
    const QString file = put("EFI/config.plist", binaryPlist(original));
    const QString current = path("current");
    QDir().mkpath(current);
    // Notes each file that the converter reads, and whatever the current folder holds meanwhile.
    standIn("plistutil", R"({ printf '%s\n' "$4"; ls -A; } >> "$HOME/seen"; exec /usr/bin/plistutil "$@")");

    const ProcessOutcome saved =
        runProcess("env", QStringList{"-C", current, "TMPDIR=" + path("missing")} + saveOnceCommand(file, "saved"));
    EXPECT_EQ(saved.errors, "");
    EXPECT_EQ(saved.exitCode, 0);
    EXPECT_EQ(stored(file), value("{'CPU': {'QPI': 1}, 'Note': 'saved'}"));
    EXPECT_TRUE(contentOf(file).startsWith("bplist"));
    const QStringList seen = QString(contentOf(path("seen"))).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(seen.size(), 3) << "one conversion to open, and two to save";
    for (const QString& line : seen)
        EXPECT_TRUE(line.startsWith("/tmp/ombrelin-")) << line.toStdString();
}

TEST_F(TemporaryFolder, ThatCannotHoldTheWorkingCopyIsNamedWithTheSystemsCause)
{
    const QByteArray content = binaryPlist(original);
    const QString file = put("EFI/config.plist", content);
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
        const ProcessOutcome opened = runProcess(save.first(), save.sliced(1));
        if (opened.exitCode == 99 || opened.errors.contains("unshare:"))
            GTEST_SKIP() << "This system lets no user mount in a namespace: " << opened.errors.toStdString();
        EXPECT_EQ(opened.exitCode, 2);
        EXPECT_THAT(opened.errors, Says("temporary folder " + temporary));
        EXPECT_THAT(opened.errors, Says(cause));
        EXPECT_THAT(opened.errors, testing::Not(Says("Not a plist file")));
        EXPECT_EQ(contentOf(file), content);
        QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(TemporaryFolder, ThatCannotBeMadeIsNamedWhenAProtectedFileIsOpened)
{
    const QString file = put("EFI/config.plist", xmlPlist(original));
    protect(path("EFI"));
    const QString temporary = path("tmp");
    QDir().mkpath(temporary);
    protect(temporary);
    const ProcessOutcome opened =
        runProcess("env", QStringList{"TMPDIR=" + temporary} + saveOnceCommand(file, "saved"));
    EXPECT_EQ(opened.exitCode, 2);
    EXPECT_EQ(opened.errors,
              "Failed to copy: No folder can be made in the temporary folder " + temporary + ": Permission denied");
    EXPECT_EQ(stored(file), value(original));
}
