// The preferences of root run with another user's home, as `sudo -E` leaves it. That user may put in his folder a
// link to a file of root's, or a file of his own: root must write through neither.

#include "owners/owner_files.h"
#include "platform/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the test program as a separate process, with a home built in a temporary folder, and
// compares its messages and the files on disk with what was there before. SetUp makes the ground
// that the tests share, and startCommand turns a home and a user into the command line of one
// start. The tests vary who owns the home, its `.config` and the file in it, and whether a link
// stands in between. One stops the program midway under strace, to change the folder between two
// of its steps.
constexpr uid_t user = 1234;
constexpr auto preferences = "ombrelin.preferences.plist";

class RootsPreferences : public testing::Test {
protected:
    void SetUp() override
    {
        // Giving files away with chown and changing user with setpriv both need root, so the test
        // is skipped before anything is made.
        if (geteuid() != 0)
            GTEST_SKIP() << "Only root can be given another user's home";
        ASSERT_TRUE(m_root.isValid());
        // QTemporaryDir makes its folder with mode 0700. The other user has to pass through it to
        // reach his home and the configuration.
        ASSERT_EQ(chmod(qPrintable(m_root.path()), 0755), 0);
        ASSERT_TRUE(QDir().mkpath(path("run")));
        // Serves root's starts as TMPDIR and XDG_RUNTIME_DIR; Qt expects a runtime folder to be
        // 0700 and to belong to the user who runs the program.
        ASSERT_EQ(chmod(qPrintable(path("run")), 0700), 0);
        m_config = put("config.plist", earlier, 0644);
    }

    QString path(const QString& name) const { return m_root.filePath(name); }

    // Makes the missing parent folders too. What it makes belongs to root, as the tests run as
    // root, so a caller that wants another owner calls chown afterwards. The chmod sets the mode
    // whatever the umask is. An open follows links, so a link at that path must be removed first.
    QString put(const QString& name, const QByteArray& content, mode_t mode) const
    {
        QFile file(path(name));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        EXPECT_EQ(chmod(qPrintable(file.fileName()), mode), 0);
        return file.fileName();
    }

    /// The configuration that each start opens.
    const QString& config() const { return m_config; }

    /// The command of a start with that home, by that user.
    QStringList startCommand(const QString& home, uid_t by = 0) const
    {
        // The other user cannot enter root's `run`, which is 0700, so his own home holds his
        // temporary files.
        const QString temporary = by == 0 ? path("run") : home;
        // setpriv and env each replace themselves with the next program, so the process keeps one
        // id from setpriv to the test program. With XDG_CONFIG_HOME unset, the preferences are
        // looked for under HOME.
        return {"setpriv",
                "--reuid",
                QString::number(by),
                "--regid",
                QString::number(by),
                "--clear-groups",
                "--",
                "env",
                "-u",
                "XDG_CONFIG_HOME",
                "HOME=" + home,
                "TMPDIR=" + temporary,
                "XDG_RUNTIME_DIR=" + temporary,
                TEST_PROGRAM,
                "--start-once",
                m_config,
                BUNDLE_EXECUTABLES};
    }

    /// The messages of a start with that home, by that user, one a line.
    QStringList messagesOfAStart(const QString& home, uid_t by = 0) const
    {
        const QStringList command = startCommand(home, by);
        const ProcessOutcome outcome = runProcess(command.first(), command.sliced(1));
        // A failed start fails the test but still returns its lines; a start that says nothing
        // gives an empty list.
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        return QString::fromUtf8(outcome.output).split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_root;
    QString m_config;
};

} // namespace

TEST_F(RootsPreferences, InAFolderOfAnotherUserAreNeitherFollowedNorReplacedAndTheyAreSaidOnceToBeNotKept)
{
    const QString secret = put("vault/secret", "root's own", 0600);
    const QString folder = path("home/.config");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& owned : {path("home"), folder})
        ASSERT_EQ(chown(qPrintable(owned), user, user), 0);
    const QString file = folder + '/' + preferences;

    // What the other user left where the preferences would be.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a link to a file of root's",
         [&] {
             ASSERT_EQ(symlink(qPrintable(secret), qPrintable(file)), 0);
             // lchown changes the link itself; chown would follow it and give root's secret to the
             // user.
             ASSERT_EQ(lchown(qPrintable(file), user, user), 0);
         }},
        {"his own preferences",
         [&] {
             put("home/.config/" + QString(preferences), "<plist><dict/></plist>", 0644);
             // put left the file to root, so it is handed over here.
             ASSERT_EQ(chown(qPrintable(file), user, user), 0);
         }},
        {"nothing", [] {}},
        {"no folder for the preferences", [&] { ASSERT_TRUE(QDir(folder).removeRecursively()); }},
    };
    for (const auto& [name, leave] : cases) {
        SCOPED_TRACE(name);
        // Clears what the case before left. For a link this removes the link and not the secret.
        QFile::remove(file);
        leave();
        struct stat before {};
        // lstat describes a link rather than its target, so a link replaced by a plain file shows
        // as another inode and mode.
        const bool hadFile = lstat(qPrintable(file), &before) == 0;
        const QByteArray content = contentOf(file);
        // Both listings are taken again after the start, so that a temporary file left beside the
        // preferences shows as well.
        const QStringList names = namesIn(path("home")) + namesIn(folder);

        const QStringList messages = messagesOfAStart(path("home"));
        EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
        EXPECT_THAT(messages.value(0).toStdString(),
                    testing::StartsWith("The preferences in " + file.toStdString() + " are not kept. The folder "));
        EXPECT_THAT(messages.value(0).toStdString(), testing::HasSubstr("belongs to another user"));
        EXPECT_EQ(contentOf(secret), "root's own");
        struct stat after {};
        EXPECT_EQ(lstat(qPrintable(file), &after) == 0, hadFile);
        if (hadFile) {
            // An unchanged inode rules out a new file renamed over the old one; the comparison of
            // contents below catches a write in place.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_uid, user);
        }
        EXPECT_EQ(contentOf(file), content);
        EXPECT_EQ(namesIn(path("home")) + namesIn(folder), names);
    }

    // Where root owns the folder, his preferences are kept as anyone's.
    ASSERT_TRUE(QDir().mkpath(path("roots/.config")));
    // An empty list means that the start had nothing to complain of.
    EXPECT_EQ(messagesOfAStart(path("roots")), QStringList{});
    EXPECT_THAT(contentOf(path("roots/.config/") + preferences).toStdString(),
                testing::HasSubstr("<string>" + config().toStdString() + "</string>"));
}

TEST_F(RootsPreferences, ThatAnotherUserCannotWriteAreSaidOnceToBeNotSaved)
{
    const QString home = path("home");
    ASSERT_TRUE(QDir().mkpath(home + "/.config"));
    for (const QString& owned : {home, home + "/.config"}) {
        ASSERT_EQ(chown(qPrintable(owned), user, user), 0);
        // The user has full rights in both folders, so only the owner and mode of the file itself,
        // root's with 0644, keep him from writing it.
        ASSERT_EQ(chmod(qPrintable(owned), 0700), 0);
    }
    const QByteArray content = "<plist><dict><key>recent</key><array><string>/a</string></array></dict></plist>";
    const QString file = home + "/.config/" + preferences;
    // Lies outside the home and is readable by anyone, so the user can read it through his link
    // but not write it.
    const QString roots = put("roots.plist", content, 0644);
    // Root owns the file, or the file that the user's link leads to.
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "the file itself");
        QFile::remove(file);
        if (throughLink) {
            ASSERT_EQ(symlink(qPrintable(roots), qPrintable(file)), 0);
            ASSERT_EQ(lchown(qPrintable(file), user, user), 0);
        } else {
            put("home/.config/" + QString(preferences), content, 0644);
        }
        const QStringList messages = messagesOfAStart(home, user);
        EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
        EXPECT_THAT(messages.value(0).toStdString(),
                    testing::StartsWith("The preferences in " + file.toStdString() + " could not be saved."));
        EXPECT_EQ(contentOf(throughLink ? roots : file), content);
    }
}

TEST_F(RootsPreferences, AreWrittenOnlyIntoTheFolderThatWasJudgedWhateverItsOwnerPutsInItsPlaceLater)
{
    // Root's folder of preferences in another user's home, as a program run with `sudo -E` makes it.
    const QString home = path("home");
    const QString folder = home + "/.config";
    const QString file = folder + '/' + preferences;
    const QByteArray content = "<plist><dict><key>recent</key><array><string>/a</string></array></dict></plist>";
    put("home/.config/" + QString(preferences), content, 0644);
    // Only the home changes hands. The `.config` that put made stays root's, yet the owner of the
    // home may rename it.
    ASSERT_EQ(chown(qPrintable(home), user, user), 0);
    ASSERT_TRUE(QDir().mkpath(path("vault")));
    ASSERT_EQ(chmod(qPrintable(path("vault")), 0700), 0);

    // Stopped once it has judged the folder, as it opens the configuration.
    const QString trace = path("trace");
    QProcess start;
    start.setStandardInputFile(QProcess::nullDevice());
    // With -P, strace looks only at calls on the configuration's path, and the first openat of it
    // brings a SIGSTOP. Leak detection is off because LeakSanitizer does not work under ptrace.
    start.start("env", QStringList{"ASAN_OPTIONS=detect_leaks=0", "strace", "-qq", "-o", trace, "-P", config(), "-e",
                                   "trace=openat", "-e", "inject=openat:signal=SIGSTOP:when=1"} +
                           startCommand(home));
    ASSERT_TRUE(start.waitForStarted());
    // Waits at most 3000 times 10 ms, about 30 seconds, for strace to note the stop.
    for (int waited = 0; waited < 3000 && !contentOf(trace).contains("--- stopped by SIGSTOP ---"); ++waited)
        start.waitForFinished(10);
    ASSERT_THAT(contentOf(trace).toStdString(), testing::HasSubstr("--- stopped by SIGSTOP ---"));
    // The owner of the home puts a link to a folder of root's in the place of the folder.
    ASSERT_EQ(rename(qPrintable(folder), qPrintable(folder + ".old")), 0);
    // From here on, a write that goes by the folder's path would land in root's vault.
    ASSERT_EQ(symlink(qPrintable(path("vault")), qPrintable(folder)), 0);
    ASSERT_EQ(lchown(qPrintable(folder), user, user), 0);
    // env became strace and kept its id, so the process started here is strace and its first child
    // is the stopped program.
    QFile children(QString("/proc/%1/task/%1/children").arg(start.processId()));
    ASSERT_TRUE(children.open(QIODevice::ReadOnly));
    ASSERT_EQ(kill(children.readAll().trimmed().split(' ').first().toInt(), SIGCONT), 0);
    ASSERT_TRUE(start.waitForFinished(60'000));

    const QStringList messages = QString::fromUtf8(start.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_THAT(messages.value(0).toStdString(),
                testing::StartsWith("The preferences in " + file.toStdString() + " could not be saved."));
    // Nothing came through the link, and the folder that was moved aside keeps its earlier
    // content.
    EXPECT_EQ(namesIn(path("vault")), QStringList{});
    EXPECT_EQ(contentOf(folder + ".old/" + preferences), content);
}

TEST_F(RootsPreferences, FollowALinkOfRootsOnlyWhereNoOtherUserCanPutAnotherInItsPlace)
{
    // Root makes the link in both cases; only the owner of the home that holds it differs, and
    // with him who could replace it.
    const struct {
        const char* home;
        uid_t homeOwner;
        bool followed;
    } cases[] = {{"theirs", user, false}, {"roots", 0, true}};
    for (const auto& [home, homeOwner, followed] : cases) {
        SCOPED_TRACE(home);
        const QString target = path(QString(home) + "-target");
        ASSERT_TRUE(QDir().mkpath(path(home)) && QDir().mkpath(target));
        ASSERT_EQ(chown(qPrintable(path(home)), homeOwner, homeOwner), 0);
        // Root's own link, which the owner of the home could swap for one of his.
        ASSERT_EQ(symlink(qPrintable(target), qPrintable(path(home) + "/.config")), 0);

        const QStringList messages = messagesOfAStart(path(home));
        if (followed) {
            EXPECT_EQ(messages, QStringList{});
            EXPECT_THAT(contentOf(target + '/' + preferences).toStdString(),
                        testing::HasSubstr("<string>" + config().toStdString() + "</string>"));
        } else {
            EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
            EXPECT_THAT(messages.value(0).toStdString(), testing::HasSubstr("is a link that another user could put"));
            // A refused link leaves its target empty, without even a temporary file.
            EXPECT_EQ(namesIn(target), QStringList{});
        }
    }
}
