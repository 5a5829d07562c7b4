// Saves by one user of files that belong to another. Only root can make such files, so this program keeps root's
// rights, which the other test programs give up, and runs each save as an ordinary user, by the other test
// program's one-save mode. Run by anyone else, it skips its tests.

#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ostream>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t owner = 1234;
constexpr uid_t saver = 5678;
constexpr gid_t shared = 4321;

constexpr auto earlier = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>CPU</key>
	<dict>
		<key>QPI</key>
		<integer>1</integer>
	</dict>
</dict>
</plist>
)";

struct Case {
    const char* name;
    uid_t folderOwner;
    mode_t folderMode;
    uid_t fileOwner;
    gid_t fileGroup;
    mode_t fileMode;
    /// Written into the earlier file, rather than replaced by a new one.
    bool inPlace;
    uid_t ownerAfter;
};

const Case cases[] = {
    // The saver may not give the new file to its owner, and keeps its group, which may still write it.
    {"ASharedFileInASharedFolderKeepsItsGroup", owner, 0775, owner, shared, 0664, false, saver},
    // A sticky folder forbids the rename over another user's file, so the file is written where it is.
    {"AnothersWritableFileInAStickyFolderIsWrittenInPlace", 0, 01777, owner, shared, 0664, true, owner},
    {"TheSaversOwnFileInAStickyFolderIsReplaced", 0, 01777, saver, saver, 0644, false, saver},
    // The owner of a sticky folder may rename over anything in it.
    {"AnothersFileInTheSaversStickyFolderIsReplaced", saver, 01777, owner, shared, 0664, false, saver},
};

void PrintTo(const Case& test, std::ostream* out)
{
    *out << test.name;
}

class Owners : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "Only root can make files that belong to other users";
        ASSERT_TRUE(m_root.isValid());
        ASSERT_EQ(chmod(qPrintable(m_root.path()), 0755), 0);
        // Where the saver keeps his working copies.
        ASSERT_TRUE(QDir().mkpath(m_root.filePath("home")));
        ASSERT_EQ(chown(qPrintable(m_root.filePath("home")), saver, saver), 0);
        ASSERT_EQ(chmod(qPrintable(m_root.filePath("home")), 0700), 0);
    }

    QString made(const Case& test)
    {
        const QString folder = m_root.filePath("folder");
        const QString file = folder + "/config.plist";
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile written(file);
        EXPECT_TRUE(written.open(QIODevice::WriteOnly) && written.write(earlier) == qint64(qstrlen(earlier)));
        written.close();
        EXPECT_EQ(chown(qPrintable(folder), test.folderOwner, shared), 0);
        EXPECT_EQ(chmod(qPrintable(folder), test.folderMode), 0);
        EXPECT_EQ(chown(qPrintable(file), test.fileOwner, test.fileGroup), 0);
        EXPECT_EQ(chmod(qPrintable(file), test.fileMode), 0);
        return file;
    }

    ProcessOutcome saveAsSaver(const QString& file, const QString& note)
    {
        const QString home = m_root.filePath("home");
        return runProcess("setpriv", {"--reuid", QString::number(saver), "--regid", QString::number(saver), "--groups",
                                      QString::number(shared), "--", "env", "HOME=" + home, "TMPDIR=" + home,
                                      "XDG_RUNTIME_DIR=" + home, TEST_PROGRAM, "--save-once", file, note, home});
    }

private:
    QTemporaryDir m_root;
};

std::string nameOf(const testing::TestParamInfo<Case>& test)
{
    return test.param.name;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(, Owners, testing::ValuesIn(cases), nameOf);

TEST_P(Owners, ASaveKeepsTheFileItsOwnerCanWrite)
{
    const Case& test = GetParam();
    const QString file = made(test);
    struct stat before {};
    ASSERT_EQ(stat(qPrintable(file), &before), 0);

    const ProcessOutcome saved = saveAsSaver(file, "saved");
    EXPECT_EQ(saved.errors.toStdString(), "");
    EXPECT_EQ(saved.exitCode, 0);
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_THAT(read.readAll().toStdString(), testing::HasSubstr("<key>Note</key>\n\t<string>saved</string>"));
    struct stat after {};
    ASSERT_EQ(stat(qPrintable(file), &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, test.inPlace);
    EXPECT_EQ(after.st_uid, test.ownerAfter);
    EXPECT_EQ(after.st_gid, test.fileGroup);
    EXPECT_EQ(after.st_mode & 07777, test.fileMode);
    EXPECT_EQ(QDir(QFileInfo(file).path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .join(' ')
                  .toStdString(),
              "config.plist");
}

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
