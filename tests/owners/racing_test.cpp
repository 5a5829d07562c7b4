// A save that another user races: the save is stopped after each call by which it opens, looks at or changes what
// lies in the file's folder, from the opening of the document on; while it is stopped, the other user puts something
// else where the save looks; then it goes on. Whatever the moment, the save writes the file that was opened, in the
// folder that was opened, or is refused and says so, and what was put in their place stays as it was.

#include "owners/owner_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t saver = 5678;
// Who puts things in the file's place: he may write in the folders on its way.
constexpr uid_t other = 1234;
// Whose private file a link may lead to.
constexpr uid_t third = 4444;
constexpr gid_t shared = 4321;

enum Route : std::uint8_t { Replaced, WrittenInPlace };

struct Swap {
    const char* name;
    /// Moves the folder away rather than the file.
    bool ofTheFolder;
    /// Puts a link in the place, rather than a file or a folder of the other user's.
    bool link;
};

const Swap swaps[] = {
    {"AnotherFile", false, false},
    {"ALinkToAPrivateFile", false, true},
    {"TheFolderForAnother", true, false},
    {"TheFolderForALinkToAPrivateFolder", true, true},
};

// Only these calls reach a file; of those, the ones that name something in the file's folder are stopped at.
constexpr auto watchedCalls = "openat,newfstatat,statx,write,pwrite64,ftruncate,fsync,fchown,fchmod,fsetxattr,"
                              "fremovexattr,ioctl,flock,linkat,renameat2,unlinkat";

struct StopAt {
    QString call;
    int count;
};

class RacedSave : public testing::TestWithParam<std::tuple<Route, Swap>> {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "Only root can make files of other users and trace their saves";
        ASSERT_TRUE(m_root.isValid());
        ASSERT_EQ(chmod(qPrintable(m_root.path()), 0755), 0);
        for (const char* folder : {"home", "shared", "vault"})
            ASSERT_TRUE(QDir().mkpath(path(folder)));
        giveTo(path("home"), saver, 0700);
        giveTo(path("shared"), other, 0777);
        giveTo(path("vault"), third, 0700);
        giveTo(put("vault/config.plist", "private"), third, 0600);
    }

    QString path(const QString& name) const { return m_root.filePath(name); }
    QString folder() const { return path("shared/EFI"); }
    QString file() const { return folder() + "/config.plist"; }

    QString put(const QString& name, const QByteArray& content) const
    {
        QFile written(path(name));
        EXPECT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    written.write(content) == content.size());
        return written.fileName();
    }

    // A folder that anyone may write, without the sticky bit: the other user may rename anything in it.
    void placeTheFile() const
    {
        // A link in the folder's place goes by itself: what it leads to stays.
        if (QFileInfo(folder()).isSymLink()) {
            ASSERT_TRUE(QFile::remove(folder()));
        }
        QDir(folder()).removeRecursively();
        QDir(folder() + ".old").removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder()));
        giveTo(folder(), saver, 0777);
        put("shared/EFI/config.plist", earlier);
        if (std::get<Route>(GetParam()) == Replaced) {
            giveTo(file(), saver, 0644);
        } else {
            // The saver may write it, but a new file of his could not carry its owner.
            EXPECT_EQ(chown(qPrintable(file()), other, shared), 0);
            EXPECT_EQ(chmod(qPrintable(file()), 0660), 0);
        }
    }

    QStringList savingCommand(const QString& note) const
    {
        QStringList command = saveAsUserCommand(saver, path("home"), file(), note);
        command.insert(command.indexOf("--clear-groups"), "--groups");
        command.insert(command.indexOf("--clear-groups"), QString::number(shared));
        command.removeAll("--clear-groups");
        return command;
    }

    // The calls of an undisturbed save at which it is stopped in turn, each by its count among the calls of its name.
    std::vector<StopAt> stops()
    {
        placeTheFile();
        const QString trace = path("trace");
        const ProcessOutcome traced =
            runProcess("env", QStringList{"ASAN_OPTIONS=detect_leaks=0", "strace", "-qq", "-y", "-o", trace, "-e",
                                          QString("trace=") + watchedCalls} +
                                  savingCommand("undisturbed"));
        EXPECT_TRUE(traced.succeeded()) << traced.errors.toStdString();
        QHash<QString, int> counts;
        std::vector<StopAt> found;
        static const QRegularExpression call(R"(^(\w+)\((.*)$)", QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch& match : call.globalMatch(QString::fromUtf8(contentOf(trace)))) {
            const int count = ++counts[match.captured(1)];
            if (match.captured(2).contains(folder()) && (!found.empty() || match.captured(1) == "openat"))
                found.push_back({match.captured(1), count});
        }
        return found;
    }

    // What the other user does while the save is stopped.
    void race(const Swap& swap) const
    {
        if (swap.ofTheFolder) {
            ASSERT_EQ(rename(qPrintable(folder()), qPrintable(folder() + ".old")), 0);
            if (swap.link) {
                ASSERT_EQ(symlink(qPrintable(path("vault")), qPrintable(folder())), 0);
                giveTo(folder(), other, 0);
            } else {
                ASSERT_TRUE(QDir().mkpath(folder()));
                giveTo(folder(), other, 0777);
                giveTo(put("shared/EFI/config.plist", "theirs"), other, 0666);
            }
            return;
        }
        ASSERT_EQ(rename(qPrintable(file()), qPrintable(folder() + "/config.moved")), 0);
        const QString planted = folder() + "/planted";
        if (swap.link)
            ASSERT_EQ(symlink(qPrintable(path("vault/config.plist")), qPrintable(planted)), 0);
        else
            put("shared/EFI/planted", "theirs");
        giveTo(planted, other, 0666);
        ASSERT_EQ(rename(qPrintable(planted), qPrintable(file())), 0);
    }

    // Where the file that was opened is now, if the other user got to move it.
    QString opened(const Swap& swap) const
    {
        if (swap.ofTheFolder && QFileInfo::exists(folder() + ".old"))
            return folder() + ".old/config.plist";
        if (!swap.ofTheFolder && QFileInfo::exists(folder() + "/config.moved"))
            return folder() + "/config.moved";
        return file();
    }

    static bool waitForStop(const QString& trace, QProcess& save)
    {
        for (int waited = 0; waited < 3000 && save.state() == QProcess::Running; ++waited) {
            if (contentOf(trace).contains("--- stopped by SIGSTOP ---"))
                return true;
            save.waitForFinished(10);
        }
        return false;
    }

private:
    QTemporaryDir m_root;
};

std::string nameOf(const testing::TestParamInfo<RacedSave::ParamType>& test)
{
    const auto& [route, swap] = test.param;
    return std::string(route == Replaced ? "Replaced" : "WrittenInPlace") + "_" + swap.name;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(, RacedSave,
                         testing::Combine(testing::Values(Replaced, WrittenInPlace), testing::ValuesIn(swaps)), nameOf);

TEST_P(RacedSave, WritesTheOpenedFileOrIsRefusedAndLeavesWhatWasPutInItsPlace)
{
    const Swap& swap = std::get<Swap>(GetParam());
    const std::vector<StopAt> calls = stops();
    ASSERT_GT(calls.size(), 5U);
    int refused = 0;
    for (const auto& [call, count] : calls) {
        const std::string row = call.toStdString() + " " + std::to_string(count);
        SCOPED_TRACE(row);
        placeTheFile();
        const QString trace = path("stopped");
        QFile::remove(trace);
        QProcess save;
        save.start("env",
                   QStringList{"ASAN_OPTIONS=detect_leaks=0", "strace", "-qq", "-o", trace, "-e", "trace=" + call, "-e",
                               "inject=" + call + ":signal=SIGSTOP:when=" + QString::number(count)} +
                       savingCommand("raced"));
        ASSERT_TRUE(save.waitForStarted());
        ASSERT_TRUE(waitForStop(trace, save))
            << save.readAllStandardError().toStdString() << save.readAllStandardOutput().toStdString()
            << save.arguments().join(' ').toStdString();
        race(swap);
        // The traced save is the child of strace.
        QFile children(QString("/proc/%1/task/%1/children").arg(save.processId()));
        ASSERT_TRUE(children.open(QIODevice::ReadOnly));
        const pid_t stopped = children.readAll().trimmed().split(' ').first().toInt();
        ASSERT_GT(stopped, 0);
        ASSERT_EQ(kill(stopped, SIGCONT), 0);
        ASSERT_TRUE(save.waitForFinished(60'000));
        const QString errors = QString::fromUtf8(save.readAllStandardError());

        // What was put there, and what a link leads to, stay as they were.
        EXPECT_EQ(contentOf(path("vault/config.plist")), "private");
        struct stat vault {};
        ASSERT_EQ(stat(qPrintable(path("vault/config.plist")), &vault), 0);
        EXPECT_EQ(vault.st_uid, third);
        EXPECT_EQ(vault.st_mode & 07777, 0600U);
        if (!swap.link) {
            struct stat theirs {};
            ASSERT_EQ(lstat(qPrintable(file()), &theirs), 0);
            EXPECT_EQ(contentOf(file()), "theirs");
            EXPECT_EQ(theirs.st_uid, other);
            EXPECT_EQ(theirs.st_mode & 07777, 0666U);
        }
        EXPECT_EQ(QFileInfo(folder()).isSymLink(), swap.ofTheFolder && swap.link);
        EXPECT_EQ(QFileInfo(swap.ofTheFolder ? folder() : file()).isSymLink(), swap.link);

        // The file that was opened holds one whole document: the earlier one, or the new one where the save says
        // that it saved. A refusal names the folder or the file.
        const QByteArray now = contentOf(opened(swap));
        const bool saved = save.exitCode() == 0 && save.exitStatus() == QProcess::NormalExit;
        if (saved) {
            EXPECT_THAT(now.toStdString(), testing::HasSubstr("<key>Note</key>\n\t<string>raced</string>"));
            EXPECT_TRUE(now.endsWith("</plist>\n"));
        } else {
            ++refused;
            EXPECT_EQ(save.exitCode(), 1);
            EXPECT_EQ(now, earlier);
            EXPECT_THAT(errors.toStdString(), testing::HasSubstr(folder().toStdString()));
        }
        // Nothing of the save's is left beside either.
        const QStringList besideOpened = namesIn(QFileInfo(opened(swap)).path());
        EXPECT_EQ(besideOpened,
                  swap.ofTheFolder ? QStringList{"config.plist"} : QStringList({"config.moved", "config.plist"}));
        if (swap.ofTheFolder && !swap.link) {
            EXPECT_EQ(namesIn(folder()), QStringList{"config.plist"});
        }
        EXPECT_EQ(namesIn(path("vault")), QStringList{"config.plist"});
    }
    // Stops before the save's own checks come to be refused.
    EXPECT_GT(refused, 0);
}
