#include "platform/files.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "support/sandbox.h"

#include <QDir>
#include <QSaveFile>

#include <sys/stat.h>

using namespace std::chrono_literals;
using Platform = Sandbox;

TEST_F(Platform, AFailedWriteLeavesTheEarlierContentAndSaysWhy)
{
    using Write = Status (*)(const QString&, const QByteArray&);
    const Write inPlace = [](const QString& file, const QByteArray& content) {
        return overwriteInPlace(file, content);
    };
    for (const Write write : {Write(writeFileSafely), inPlace}) {
        // Small enough to stay in Qt's buffer, and too large for it.
        for (const int size : {300, 8000, 100'000}) {
            const QString file = put("folder/file", QByteArray(100, 'o'));
            const FullDisk disk(200);
            EXPECT_THAT(write(file, QByteArray(size, 'n')).message(), Says("File too large")) << size;
            EXPECT_EQ(contentOf(file), QByteArray(100, 'o'));
            EXPECT_EQ(namesIn(path("folder")), QStringList{"file"});
        }
    }
}

TEST_F(Platform, ASafeWriteReplacesTheTargetOfALinkKeepsTheModeAndLeavesNothingElse)
{
    const QString file = put("folder/file", "earlier");
    ASSERT_EQ(chmod(qPrintable(file), 0640), 0);
    ASSERT_TRUE(QFile::link("file", path("folder/link")));
    EXPECT_TRUE(writeFileSafely(path("folder/link"), "later"));
    EXPECT_EQ(contentOf(file), "later");
    EXPECT_TRUE(QFileInfo(path("folder/link")).isSymLink());
    struct stat written {};
    ASSERT_EQ(stat(qPrintable(file), &written), 0);
    EXPECT_EQ(written.st_mode & 07777, 0640U);
    EXPECT_EQ(namesIn(path("folder")), (QStringList{"file", "link"}));

    put("folder/taken/inside", "");
    protect(file);
    EXPECT_THAT(writeFileSafely(path("folder/taken"), "new").message(), Says("refers to a directory"));
    EXPECT_THAT(writeFileSafely(path("folder/link"), "new").message(), Says("is not writable"));
    EXPECT_EQ(contentOf(file), "later");
    EXPECT_EQ(namesIn(path("folder")), (QStringList{"file", "link", "taken"}));
}

TEST_F(Platform, AFailureThatQtHasNoWordsForIsNamedInTheSystems)
{
    // Qt's own temporary name for it would be longer than a name may be.
    QSaveFile file(put(QString(250, 'n'), "earlier"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(writeAll(file, "later"));
    EXPECT_EQ(commitSafely(file).message(), "File name too long");
}

TEST_F(Platform, OverwritingInPlaceLeavesNoTail)
{
    const QString file = put("file", "a longer text");
    EXPECT_TRUE(overwriteInPlace(file, "short"));
    EXPECT_EQ(contentOf(file), "short");
}

TEST_F(Platform, ReadingAPipeFailsInsteadOfWaiting)
{
    ASSERT_EQ(mkfifo(qPrintable(path("pipe")), 0600), 0);
    EXPECT_FALSE(readFile(path("pipe")));
}

TEST_F(Platform, CopiesAFolderTree)
{
    put("from/tree/.dot", "1");
    put("from/tree/below/file", "2");
    EXPECT_TRUE(CopyFileorFolder(path("from/tree"), path("Desktop")));
    EXPECT_EQ(contentOf(path("Desktop/tree/.dot")) + contentOf(path("Desktop/tree/below/file")), "12");
    EXPECT_FALSE(CopyFileorFolder(path("from/missing"), path("Desktop")));
}

TEST_F(Platform, TheTemporaryFolderIsPrivateEvenAfterACleanerRemovedIt)
{
    ASSERT_TRUE(QDir(folders::temporary({})).removeRecursively());
    struct stat folder {};
    ASSERT_EQ(stat(qPrintable(folders::temporary({})), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700U);
}

TEST_F(Platform, ArgumentsReachAProgramAsTheyAre)
{
    const QString nasty = "a b; $(touch x) `y` \"'\\";
    EXPECT_EQ(runProcess("printf", {"%s", nasty}).output, nasty.toUtf8());
    EXPECT_EQ(runProcess("sh", {"-c", "exit 3"}).exitCode, 3);
    EXPECT_FALSE(runProcess("no-such-program", {}).succeeded());
    EXPECT_FALSE(runProcess("sh", {"-c", "kill -KILL $$"}).succeeded());
}

TEST_F(Platform, AProgramThatBreaksItsLimitsIsStopped)
{
    EXPECT_FALSE(runProcess("sleep", {"600"}, ProcessLimits{50ms, 1000, 1 << 30}).succeeded());
    EXPECT_FALSE(runProcess("yes", {}, ProcessLimits{600s, 1000, 1 << 30}).succeeded());
}
