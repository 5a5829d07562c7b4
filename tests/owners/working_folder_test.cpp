// Root's working folder in a TMPDIR that another user may write: what he puts in its place is never taken, and the
// start of a run removes only the stopped runs' folders of its own user.

#include "owners/owner_files.h"
#include "platform/folders.h"
#include "platform/process.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <functional>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t planter = 5678;
constexpr uid_t third = 1234;

// Waits on the condition, and never on the clock but for a bound that only a fault reaches.
template <typename Condition>
bool eventually(Condition condition)
{
    for (const QDeadlineTimer deadline(20'000); !deadline.hasExpired(); QThread::msleep(10))
        if (condition())
            return true;
    return condition();
}

class RootsWorkingFolder : public testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "Only root can plant another user's folder";
        ASSERT_TRUE(m_root.isValid());
        ASSERT_EQ(chmod(qPrintable(path("")), 0755), 0);
        // Anyone may write it, and no sticky bit keeps one user from renaming another's folder.
        ASSERT_TRUE(QDir().mkpath(path("tmp")));
        ASSERT_EQ(chmod(qPrintable(path("tmp")), 0777), 0);
    }

    QString path(const QString& name) const { return m_root.filePath(name); }

    QString put(const QString& name, const QByteArray& content, uid_t owner, mode_t mode) const
    {
        QFile file(path(name));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();
        EXPECT_EQ(chown(qPrintable(file.fileName()), owner, owner), 0);
        EXPECT_EQ(chmod(qPrintable(file.fileName()), mode), 0);
        return file.fileName();
    }

    static QString folderMade(const QString& parent)
    {
        const QStringList names = QDir(parent).entryList({"ombrelin-*"}, QDir::AllEntries | QDir::System);
        return names.size() == 1 ? QDir(parent).filePath(names.first()) : QString();
    }

private:
    QTemporaryDir m_root;
};

} // namespace

// A file mounted over is written in its place, and a copy of its earlier content is made first; with none beside it, in
// the working folder. The save is stopped just after mkdtemp made that folder, which is then renamed away.
TEST_F(RootsWorkingFolder, AFolderPutInPlaceOfTheOneMadeIsLeftWholeAndAnotherIsMade)
{
    const QString mounted = put("elsewhere/config.plist", earlier, 0, 0644);
    const QString file = put("EFI/config.plist", "covered", 0, 0644);
    ASSERT_TRUE(runProcess("mount", {"--bind", mounted, file}).succeeded());
    const auto unmounting = qScopeGuard([&file] { std::ignore = runProcess("umount", {file}); });
    const QString secret = put("vault/secret", "root's", 0, 0600);
    const std::pair<const char*, std::function<void(const QString&)>> plants[] = {
        {"another user's folder that holds a third user's file",
         [&](const QString& place) {
             put("planted/third", "a third user's", third, 0644);
             ASSERT_EQ(chown(qPrintable(path("planted")), planter, planter), 0);
             ASSERT_EQ(chmod(qPrintable(path("planted")), 0700), 0);
             ASSERT_TRUE(QDir().rename(path("planted"), place));
         }},
        {"a link to a folder of root's", [&](const QString& place) { QFile::link(path("vault"), place); }},
    };
    for (const auto& [what, plant] : plants) {
        SCOPED_TRACE(what);
        const QString trace = path("trace");
        QFile::remove(trace);
        QProcess save;
        save.start("env", {"ASAN_OPTIONS=detect_leaks=0", "HOME=" + path(""), "TMPDIR=" + path("tmp"),
                           "XDG_RUNTIME_DIR=" + path(""), "strace", "-f", "-qq", "-o", trace, "-e", "trace=mkdir,fsync",
                           // The copy beside the file fails as it is synced, so the working folder is made.
                           "-e", "inject=fsync:error=EIO:when=2", "-e", "inject=mkdir:signal=SIGSTOP:when=1",
                           TEST_PROGRAM, "--save-once", file, "saved", path("")});
        ASSERT_TRUE(save.waitForStarted());
        const QString strace = QString::number(save.processId());
        const auto stopped = [&strace] {
            return QString(contentOf("/proc/" + strace + "/task/" + strace + "/children")).trimmed().toInt();
        };
        const auto continuing = qScopeGuard([&] {
            if (stopped() > 0)
                kill(stopped(), SIGCONT);
        });
        ASSERT_TRUE(eventually([&] { return contentOf(trace).contains("stopped by SIGSTOP"); }));
        const QString made = folderMade(path("tmp"));
        ASSERT_FALSE(made.isEmpty()) << contentOf(trace).toStdString();
        ASSERT_TRUE(QDir().rename(made, path("away")));
        plant(made);
        kill(stopped(), SIGCONT);
        ASSERT_TRUE(save.waitForFinished(30'000));

        EXPECT_EQ(save.readAllStandardError().toStdString(), "");
        EXPECT_EQ(save.exitCode(), 0);
        EXPECT_THAT(contentOf(mounted).toStdString(), testing::HasSubstr("<string>saved</string>"));
        EXPECT_EQ(contentOf(secret), "root's");
        EXPECT_EQ(namesIn(path("vault")), QStringList{"secret"});
        if (QFileInfo(made).isSymLink()) {
            EXPECT_EQ(QFileInfo(made).symLinkTarget(), path("vault"));
        } else {
            struct stat planted {};
            ASSERT_EQ(stat(qPrintable(made), &planted), 0);
            EXPECT_EQ(planted.st_uid, planter);
            EXPECT_EQ(planted.st_mode & 07777, 0700U);
            EXPECT_EQ(contentOf(made + "/third"), "a third user's");
        }
        EXPECT_EQ(namesIn(path("away")), QStringList());
        EXPECT_EQ(namesIn(path("tmp")), QStringList{QFileInfo(made).fileName()});
        QDir(path("away")).removeRecursively();
        QFile::remove(made);
        QDir(made).removeRecursively();
    }
}

TEST_F(RootsWorkingFolder, TheStartRemovesOnlyTheStoppedRunsFoldersOfItsOwnUser)
{
    put("tmp/ombrelin-Root01/theme.zip", "root's download", 0, 0600);
    put("tmp/ombrelin-Other1/theme.zip", "another user's download", planter, 0600);
    for (const auto& [folder, owner] : {std::pair("tmp/ombrelin-Root01", uid_t(0)), {"tmp/ombrelin-Other1", planter}}) {
        ASSERT_EQ(chown(qPrintable(path(folder)), owner, owner), 0);
        ASSERT_EQ(chmod(qPrintable(path(folder)), 0700), 0);
    }
    const QByteArray earlierTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(path("tmp")));
    const auto restoring = qScopeGuard([&earlierTemporary] { qputenv("TMPDIR", earlierTemporary); });

    folders::removeEarlierWorkingFolders();
    EXPECT_EQ(namesIn(path("tmp")), QStringList{"ombrelin-Other1"});
    EXPECT_EQ(contentOf(path("tmp/ombrelin-Other1/theme.zip")), "another user's download");
}
