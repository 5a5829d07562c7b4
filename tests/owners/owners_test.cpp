// Saves by one user of files that belong to another. Only root can make such files, so this program keeps root's
// rights, which the other test programs give up, and runs each save as an ordinary user, by the other test
// program's one-save mode. Run by anyone else, it skips its tests.

#include "owners/owner_files.h"
#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <ostream>
#include <tuple>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t owner = 1234;
constexpr uid_t saver = 5678;
constexpr gid_t shared = 4321;

constexpr gid_t unshared = 8765;

struct Case {
    const char* name;
    uid_t folderOwner;
    mode_t folderMode;
    uid_t fileOwner;
    gid_t fileGroup;
    mode_t fileMode;
    /// An entry of the file's access list, or none.
    const char* access;
    /// Written into the earlier file, rather than replaced by a new one.
    bool inPlace;
    /// What the system itself takes from a file that a user outside its group writes, even its owner.
    mode_t cleared = 0;
};

// The saver is a member of `shared` alone. A new file takes the earlier one's place only where it can carry its owner
// and group; elsewhere the file is written where it is, and keeps them.
const Case cases[] = {
    {"AnothersFileOfASharedGroupIsWrittenInPlace", owner, 0775, owner, shared, 0660, nullptr, true},
    {"AnothersFileThatItsAccessListLetsTheSaverWriteIsWrittenInPlace", owner, 0777, owner, unshared, 0660, "u:5678:rw-",
     true},
    {"TheSaversOwnFileOfAnotherGroupIsWrittenInPlace", owner, 0777, saver, unshared, 02664, nullptr, true, S_ISGID},
    {"TheSaversOwnFileOfHisGroupIsReplaced", owner, 0775, saver, shared, 02664, "u:1234:r--", false},
    // A sticky folder forbids the rename over another user's file.
    {"AnothersWritableFileInAStickyFolderIsWrittenInPlace", 0, 01777, owner, shared, 0664, nullptr, true},
    {"TheSaversOwnFileInAStickyFolderIsReplaced", 0, 01777, saver, saver, 0644, nullptr, false},
    // The owner of a sticky folder may rename over anything in it, but could not give the new file away.
    {"AnothersFileInTheSaversStickyFolderIsWrittenInPlace", saver, 01777, owner, shared, 0664, nullptr, true},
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
        if (test.access) {
            EXPECT_TRUE(runProcess("setfacl", {"-m", test.access, file}).succeeded());
        }
        return file;
    }

    static QByteArray accessListOf(const QString& file)
    {
        return runProcess("getfacl", {"--omit-header", "--numeric", "--absolute-names", file}).output;
    }

    /// Whether `user`, with no group but his own, may read `file`.
    static bool mayRead(uid_t user, const QString& file)
    {
        return runProcess("setpriv", {"--reuid", QString::number(user), "--regid", QString::number(user),
                                      "--clear-groups", "--", "cat", file})
            .succeeded();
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
    const QByteArray accessList = accessListOf(file);

    const ProcessOutcome saved = saveAsSaver(file, "saved");
    EXPECT_EQ(saved.errors.toStdString(), "");
    EXPECT_EQ(saved.exitCode, 0);
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_THAT(read.readAll().toStdString(), testing::HasSubstr("<key>Note</key>\n\t<string>saved</string>"));
    struct stat after {};
    ASSERT_EQ(stat(qPrintable(file), &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, test.inPlace);
    EXPECT_EQ(after.st_uid, test.fileOwner);
    EXPECT_EQ(after.st_gid, test.fileGroup);
    EXPECT_EQ(after.st_mode & 07777, test.fileMode & ~test.cleared);
    EXPECT_EQ(accessListOf(file), accessList);
    EXPECT_TRUE(mayRead(test.fileOwner, file));
    EXPECT_EQ(QDir(QFileInfo(file).path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .join(' ')
                  .toStdString(),
              "config.plist");
}

namespace {

// Saves by root itself, which the system lets write anything.
class AsRoot : public testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "Only root can plant another user's link or mount a file";
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(path("home")));
    }

    QString path(const QString& name) const { return m_root.filePath(name); }

    QString put(const QString& name, const QByteArray& content) const
    {
        QFile file(path(name));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        return file.fileName();
    }

    ProcessOutcome save(const QString& file, const QString& note) const
    {
        const QString home = path("home");
        return runProcess("env", {"HOME=" + home, "TMPDIR=" + home, "XDG_RUNTIME_DIR=" + home, TEST_PROGRAM,
                                  "--save-once", file, note, home});
    }

private:
    QTemporaryDir m_root;
};

} // namespace

TEST_F(AsRoot, ALinkInAFolderThatAnyoneMayWriteIsFollowedOnlyWhereTheSystemWouldFollowIt)
{
    ASSERT_EQ(chmod(qPrintable(path("")), 0755), 0);
    const QString secret = put("private/config.plist", earlier);
    ASSERT_EQ(chmod(qPrintable(path("private")), 0700), 0);
    ASSERT_TRUE(QDir().mkpath(path("tmp")));
    ASSERT_EQ(chmod(qPrintable(path("tmp")), 01777), 0);
    const struct {
        const char* link;
        uid_t owner;
        bool followed;
    } cases[] = {{"planted.plist", saver, false}, {"own.plist", 0, true}};
    for (const auto& [name, linkOwner, followed] : cases) {
        const QString link = path("tmp/") + name;
        ASSERT_EQ(symlink(qPrintable(secret), qPrintable(link)), 0);
        ASSERT_EQ(lchown(qPrintable(link), linkOwner, linkOwner), 0);
        const ProcessOutcome saved = save(link, name);
        if (followed) {
            EXPECT_EQ(saved.errors.toStdString(), "");
            EXPECT_THAT(contentOf(secret).toStdString(), testing::HasSubstr(std::string("<string>") + name));
        } else {
            EXPECT_EQ(saved.exitCode, 2);
            EXPECT_EQ(saved.errors, "The symbolic link " + link +
                                        " lies in a folder that anyone may write and belongs to another user, so it "
                                        "is not followed");
            EXPECT_EQ(contentOf(secret), earlier);
        }
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(namesIn(path("private")), QStringList{"config.plist"});
    }
}

TEST_F(AsRoot, AFileMountedOverTheConfigurationIsWrittenInItsPlace)
{
    const QString mounted = put("elsewhere/config.plist", earlier);
    const QString file = put("EFI/config.plist", "covered");
    ASSERT_TRUE(runProcess("mount", {"--bind", mounted, file}).succeeded());
    const auto unmounting = qScopeGuard([&file] { std::ignore = runProcess("umount", {file}); });

    const ProcessOutcome saved = save(file, "saved");
    EXPECT_EQ(saved.errors.toStdString(), "");
    EXPECT_EQ(saved.exitCode, 0);
    EXPECT_THAT(contentOf(mounted).toStdString(), testing::HasSubstr("<key>Note</key>\n\t<string>saved</string>"));
    EXPECT_EQ(namesIn(path("EFI")), QStringList{"config.plist"});
    EXPECT_EQ(namesIn(path("elsewhere")), QStringList{"config.plist"});
}

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
