// Saves through the administrator's password, by an ordinary user, of files that only root may write. A stand-in for
// pkexec, set-user-ID root, runs the root side as root, as pkexec does once the password has been given. While the
// password would be asked, the tests let the user, or another, change what he may: what root then does is the point.

#include "owners/owner_files.h"
#include "platform/process.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <ostream>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr uid_t saver = 5678;
constexpr uid_t other = 1234;
const QString rootSide = BUNDLE_EXECUTABLES "/../Resources/ombrelin-replace";

/// The device and inode of `file`, as the program gives them to the root side.
QStringList identity(const QString& file)
{
    struct stat status {};
    EXPECT_EQ(lstat(qPrintable(file), &status), 0) << file.toStdString();
    return {QString::number(status.st_dev), QString::number(status.st_ino)};
}

/// The length and digest of a document, as the program gives them to the root side.
QStringList described(const QByteArray& document)
{
    return {QString::number(document.size()),
            QString::fromLatin1(QCryptographicHash::hash(document, QCryptographicHash::Sha256).toHex())};
}

/// The words of a Save of `document` to `file` in its folder.
QStringList saveOf(const QString& file, const QByteArray& document)
{
    return QStringList{"save", file} + identity(QFileInfo(file).path()) + identity(file) + described(document);
}

/// What a save keeps of a file besides its content.
struct Attributes {
    uid_t owner;
    gid_t group;
    mode_t mode;
    QByteArray accessList;
    QByteArray note;

    bool operator==(const Attributes&) const = default;
};

void PrintTo(const Attributes& attributes, std::ostream* out)
{
    *out << attributes.owner << ':' << attributes.group << ' ' << std::oct << attributes.mode << std::dec
         << " user.note=" << attributes.note.toStdString() << '\n'
         << attributes.accessList.toStdString();
}

Attributes attributesOf(const QString& file)
{
    struct stat status {};
    EXPECT_EQ(lstat(qPrintable(file), &status), 0);
    std::array<char, 64> note{};
    const ssize_t size = getxattr(qPrintable(file), "user.note", note.data(), note.size());
    return {status.st_uid, status.st_gid, status.st_mode & 07777, runProcess("getfacl", {"-n", "-p", file}).output,
            size < 0 ? "(none)" : QByteArray(note.data(), size)};
}

void run(const QString& program, const QStringList& arguments)
{
    const ProcessOutcome outcome = runProcess(program, arguments);
    EXPECT_TRUE(outcome.succeeded()) << program.toStdString() << ": " << outcome.errors.toStdString();
}

struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    /// Entries for setfacl, or none.
    const char* accessList;
    /// The folder's default access list, which a new file there takes.
    const char* folderDefault;
    const char* note;
};

const Case cases[] = {
    // The mode of a file with an access list shows the list's mask as the group's bits.
    {"TheAccessListKeepsItsMaskApartFromTheGroup", 0, 0, 0644, "u:1234:r--,g::r-x,m::rwx", "u:777:rwx", "kept"},
    // Every mode bit that gives no rights to act as the file's owner or group, and on the saver's own file every one.
    {"AnotherOwnersFileKeepsOwnerGroupAndEveryModeBitThatGrantsNothing", 1234, 4321, 03644, nullptr, nullptr, "kept"},
    {"TheSaversOwnFileKeepsEveryModeBit", saver, 4321, 07555, nullptr, nullptr, "kept"},
    {"AFileWithoutAnAccessListTakesNoneFromItsFolder", 0, 0, 0644, nullptr, "u:777:rwx", nullptr},
};

void PrintTo(const Case& test, std::ostream* out)
{
    *out << test.name;
}

class PasswordRoute : public testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "Only root can make a set-user-ID stand-in for pkexec";
        ASSERT_TRUE(m_root.isValid());
        struct statvfs volume {};
        ASSERT_EQ(statvfs(qPrintable(m_root.path()), &volume), 0);
        ASSERT_EQ(volume.f_flag & ST_NOSUID, 0U)
            << m_root.path().toStdString() << " lies on a volume mounted nosuid; set TMPDIR to a folder elsewhere";
        ASSERT_EQ(chmod(qPrintable(m_root.path()), 0755), 0);
        // Where the saver keeps his working copies.
        ASSERT_TRUE(QDir().mkpath(path("home")));
        ASSERT_EQ(chown(qPrintable(path("home")), saver, saver), 0);
        ASSERT_EQ(chmod(qPrintable(path("home")), 0700), 0);
        // Only the saver may run the stand-in.
        ASSERT_TRUE(QDir().mkpath(path("bin")) && QFile::copy(RUN_AS_ROOT, path("bin/as-root")));
        ASSERT_EQ(chown(qPrintable(path("bin/as-root")), 0, saver), 0);
        ASSERT_EQ(chmod(qPrintable(path("bin/as-root")), 04750), 0);
        whileAsked({});
    }

    QString path(const QString& name) const { return m_root.filePath(name); }

    /// Has the stand-in for pkexec run `script` as the saver, while the password would be asked, and then the root
    /// side as root, under `tracer` where one is given.
    void whileAsked(const QByteArray& script, const QByteArray& tracer = {})
    {
        standIn("pkexec", script + "\nexec \"" + QFile::encodeName(path("bin/as-root")) + "\" " + tracer + " \"$@\"");
    }

    /// A line of shell for the stand-in that runs `command` as the user `user`.
    QByteArray asUser(uid_t user, const QByteArray& command) const
    {
        return '"' + QFile::encodeName(path("bin/as-root")) + "\" setpriv --reuid " + QByteArray::number(user) +
               " --regid " + QByteArray::number(user) + " --clear-groups -- sh -c '" + command + "'";
    }

    /// A file of the case's kind in a folder that only root may write.
    QString made(const Case& test)
    {
        const QString file = path("folder/config.plist");
        EXPECT_TRUE(QDir().mkpath(path("folder")));
        if (test.folderDefault != nullptr)
            run("setfacl", {"-d", "-m", test.folderDefault, path("folder")});
        QFile written(file);
        EXPECT_TRUE(written.open(QIODevice::WriteOnly) && written.write(earlier) == qint64(qstrlen(earlier)));
        written.close();
        run("setfacl", {"-b", file});
        EXPECT_EQ(chown(qPrintable(file), test.owner, test.group), 0);
        EXPECT_EQ(chmod(qPrintable(file), test.mode), 0);
        if (test.accessList != nullptr)
            run("setfacl", {"-m", test.accessList, file});
        if (test.note != nullptr) {
            EXPECT_EQ(setxattr(qPrintable(file), "user.note", test.note, qstrlen(test.note), 0), 0);
        }
        return file;
    }

    /// Saves as the saver, with the scripts of the program's bundle, and gives the failure's words. `file` is a format
    /// for printf, so that it may hold any byte; `option` names Save or Save As.
    ProcessOutcome saveAsSaver(const QString& file, const QString& note, const char* option = "--save-once")
    {
        const QString home = path("home");
        return runProcess("setpriv", {"--reuid", QString::number(saver), "--regid", QString::number(saver),
                                      "--clear-groups", "--", "env", "HOME=" + home, "TMPDIR=" + home,
                                      "XDG_RUNTIME_DIR=" + home, "PATH=" + path("bin") + ":/usr/bin:/bin", "sh", "-c",
                                      R"sh(umask 027; exec "$0" "$1" "$(printf "$2")" "$3" "$4")sh", TEST_PROGRAM,
                                      option, file, note, BUNDLE_EXECUTABLES});
    }

    /// Asks the root side through the stand-in for pkexec as a program of the saver's could, with `words` after its
    /// name and `input` on its standard input, under `tracer` where one is given.
    ProcessOutcome askedBySaver(const QStringList& words, const QByteArray& input = {},
                                const QStringList& tracer = {}) const
    {
        return runProcessWithInput("setpriv",
                                   QStringList{"--reuid", QString::number(saver), "--regid", QString::number(saver),
                                               "--clear-groups", "--", path("bin/as-root")} +
                                       tracer + QStringList{rootSide} + words,
                                   input);
    }

    /// A file that only root may write, holding the earlier configuration, in a folder of `mode` of root's and
    /// `group`'s, or another user's file there where `owner` is given.
    QString placed(const QString& name, mode_t mode = 0755, uid_t owner = 0, gid_t group = 0)
    {
        const QString file = path(name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        EXPECT_EQ(chown(qPrintable(QFileInfo(file).path()), 0, group), 0);
        EXPECT_EQ(chmod(qPrintable(QFileInfo(file).path()), mode), 0);
        QFile written(file);
        EXPECT_TRUE(written.open(QIODevice::WriteOnly) && written.write(earlier) == qint64(qstrlen(earlier)));
        written.close();
        EXPECT_EQ(chown(qPrintable(file), owner, owner), 0);
        EXPECT_EQ(chmod(qPrintable(file), 0644), 0);
        return file;
    }

    /// A named pipe of `owner`'s at `name`, in a folder of his of `folderMode`.
    QString pipeAt(const QString& name, uid_t owner, mode_t mode, mode_t folderMode = 0755)
    {
        const QString pipe = path(name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(pipe).path()));
        EXPECT_EQ(mkfifo(qPrintable(pipe), mode), 0);
        EXPECT_EQ(chmod(qPrintable(pipe), mode), 0);
        EXPECT_EQ(chown(qPrintable(pipe), owner, owner), 0);
        EXPECT_EQ(chown(qPrintable(QFileInfo(pipe).path()), owner, owner), 0);
        EXPECT_EQ(chmod(qPrintable(QFileInfo(pipe).path()), folderMode), 0);
        return pipe;
    }

    /// Starts `command` in the shell as `user`.
    static void startAs(QProcess& process, uid_t user, const QString& command)
    {
        process.start("setpriv", {"--reuid", QString::number(user), "--regid", QString::number(user), "--clear-groups",
                                  "--", "sh", "-c", command});
        EXPECT_TRUE(process.waitForStarted());
    }

    /// Puts a shell script in the place of a command that the program runs.
    void standIn(const QString& command, const QByteArray& script)
    {
        QFile written(path("bin/" + command));
        EXPECT_TRUE(written.open(QIODevice::WriteOnly) && written.write("#!/bin/sh\n" + script + '\n') > 0);
        EXPECT_TRUE(
            written.setPermissions(written.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    }

private:
    QTemporaryDir m_root;
};

class EveryKind : public PasswordRoute, public testing::WithParamInterface<Case> {};

std::string nameOf(const testing::TestParamInfo<Case>& test)
{
    return test.param.name;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(, EveryKind, testing::ValuesIn(cases), nameOf);

TEST_P(EveryKind, TheReplacedFileKeepsAllButItsContent)
{
    const QString file = made(GetParam());
    const Attributes before = attributesOf(file);
    struct stat earlierFile {};
    ASSERT_EQ(stat(qPrintable(file), &earlierFile), 0);

    const ProcessOutcome saved = saveAsSaver(file, "saved");
    EXPECT_EQ(saved.errors.toStdString(), "");
    EXPECT_EQ(saved.exitCode, 0);
    EXPECT_THAT(contentOf(file).toStdString(), testing::HasSubstr("<key>Note</key>\n\t<string>saved</string>"));
    EXPECT_EQ(attributesOf(file), before);
    // A new file, as only root can put there.
    struct stat after {};
    ASSERT_EQ(stat(qPrintable(file), &after), 0);
    EXPECT_NE(after.st_ino, earlierFile.st_ino);
    EXPECT_EQ(namesIn(path("folder")).join(' ').toStdString(), "config.plist");
}

TEST_F(PasswordRoute, TheContentComesFromTheProgramWhateverTakesTheWorkingCopysPlace)
{
    const QString file = made(cases[1]);
    const Attributes before = attributesOf(file);
    const QString secret = path("secret");
    QFile written(secret);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly) && written.write("only root may read this") > 0);
    written.close();
    ASSERT_EQ(chmod(qPrintable(secret), 0600), 0);

    for (const QByteArray& swap : {"ln -s " + QFile::encodeName(secret) + " \"$copy\"", QByteArray(R"(mkfifo "$copy")"),
                                   QByteArray(R"(ln -s /dev/zero "$copy")")}) {
        // Whatever working folder there is, the name of a working copy in it leads elsewhere.
        whileAsked(R"(for folder in "$TMPDIR"/ombrelin-*/; do [ -d "$folder" ] || continue; )"
                   R"(copy="${folder}config_temp.plist"; rm -f "$copy"; )" +
                   swap + "; done");
        const ProcessOutcome saved = saveAsSaver(file, "saved " + swap);
        EXPECT_EQ(saved.errors.toStdString(), "") << swap.toStdString();
        EXPECT_THAT(contentOf(file).toStdString(), testing::HasSubstr("<string>saved " + swap.toStdString()));
        EXPECT_EQ(attributesOf(file), before);
    }
    EXPECT_EQ(contentOf(secret), "only root may read this");
}

TEST_F(PasswordRoute, RootReplacesTheFileThatWasOpenedOrNothing)
{
    // Another's file, which root would leave set-user-ID with the user's content.
    ASSERT_TRUE(QDir().mkpath(path("elsewhere")));
    QFile victim(path("elsewhere/config.plist"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly) && victim.write("a program") > 0);
    victim.close();
    ASSERT_EQ(chmod(qPrintable(victim.fileName()), 04755), 0);
    const Attributes victimBefore = attributesOf(victim.fileName());

    struct Trial {
        const char* name;
        /// Where the file is opened.
        const char* folder;
        mode_t folderMode;
        uid_t owner;
        mode_t mode;
        QByteArray swap;
        /// For the root side, which the swap may then meet at work.
        QByteArray tracer;
    };
    const QByteArray elsewhere = QFile::encodeName(path("elsewhere"));
    // Where root's tracer says that it has come to the file's sync, slowed down.
    const QByteArray trace = QFile::encodeName(path("trace"));
    const Trial trials[] = {
        // A root-owned copy of the folder in the user's home, as copying as root leaves it, which he may rename.
        {"a folder on the way", "home/efi", 0755, 0, 0644,
         R"(mv "$HOME/efi" "$HOME/efi.old" && ln -s ")" + elsewhere + R"(" "$HOME/efi")"},
        // Another's read-only file in a folder that anyone may write, which its owner swaps for a link.
        {"the file itself", "shared", 01777, other, 0444,
         asUser(other, R"(rm "$0/config.plist" && ln -s "$1/config.plist" "$0/config.plist")") + " " +
             QFile::encodeName(path("shared")) + " " + elsewhere},
        // The same once root has written the new file, held up in its sync; the link that he then puts there stays.
        {"the file itself while root writes", "shared", 01777, other, 0444,
         "(" + asUser(other, R"(for wait in $(seq 2000); do grep -qs "fsync(" "$2" && break; sleep 0.01; done
                          rm "$0/config.plist" && ln -s "$1/config.plist" "$0/config.plist")") +
             " " + QFile::encodeName(path("shared")) + " " + elsewhere + " " + trace + " </dev/null >/dev/null 2>&1 &)",
         "strace -f -qq -o " + trace + " -e trace=fsync -e inject=fsync:delay_enter=2s:when=1"},
    };
    // Made here, so that the tracer keeps its mode and the other user may read it.
    QFile traced(path("trace"));
    ASSERT_TRUE(traced.open(QIODevice::WriteOnly));
    traced.close();
    for (const Trial& trial : trials) {
        ASSERT_TRUE(QDir().mkpath(path(trial.folder)));
        ASSERT_EQ(chmod(qPrintable(path(trial.folder)), trial.folderMode), 0);
        const QString file = path(trial.folder) + "/config.plist";
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly) && written.write(earlier) > 0);
        written.close();
        ASSERT_EQ(chown(qPrintable(file), trial.owner, trial.owner), 0);
        ASSERT_EQ(chmod(qPrintable(file), trial.mode), 0);

        whileAsked(trial.swap, trial.tracer);
        const ProcessOutcome saved = saveAsSaver(file, "saved");
        EXPECT_EQ(saved.exitCode, 1) << trial.name;
        EXPECT_THAT(saved.errors.toStdString(), testing::StartsWith("Error")) << trial.name;
        EXPECT_EQ(contentOf(victim.fileName()), "a program") << trial.name;
        EXPECT_EQ(attributesOf(victim.fileName()), victimBefore) << trial.name;
        // The link that the owner put in its place, which the next trial's file takes.
        if (trial.owner != 0) {
            EXPECT_TRUE(QFileInfo(file).isSymLink()) << trial.name;
            ASSERT_EQ(unlink(qPrintable(file)), 0);
        }
    }
    EXPECT_EQ(contentOf(path("home/efi.old/config.plist")), earlier);
    EXPECT_EQ(namesIn(path("elsewhere")), QStringList{"config.plist"});
}

TEST_F(PasswordRoute, ARunKilledAtAnyStepLeavesTheFileOldOrNewAndOnlyItsOwnLeftoverGoesLater)
{
    const QString file = made(cases[0]);
    const QDir folder(path("folder"));
    // Names that people give, or not quite of the form of the root side's temporaries, and files of the form that are
    // not its own to remove: another user's, one with a second link, a link, a folder, and one that a save holds.
    for (const char* name :
         {".config.plist-backup", ".ombrelin-config", ".ombrelin-abcdef", ".config.plist.ombrelin-1234",
          ".config.plist.ombrelin-other1", ".config.plist.ombrelin-held01", "notes"}) {
        QFile written(folder.filePath(name));
        EXPECT_TRUE(written.open(QIODevice::WriteOnly) && written.write(name) > 0);
    }
    ASSERT_EQ(chown(qPrintable(folder.filePath(".config.plist.ombrelin-other1")), other, other), 0);
    ASSERT_TRUE(QFile::link("config.plist", folder.filePath(".config.plist.ombrelin-link01")));
    ASSERT_EQ(link(qPrintable(folder.filePath("notes")), qPrintable(folder.filePath(".config.plist.ombrelin-hard01"))),
              0);
    ASSERT_TRUE(folder.mkdir(".config.plist.ombrelin-dir001"));
    const QStringList kept = namesIn(folder.path());
    for (const QString& name : kept)
        if (name != "config.plist")
            run("touch", {"-h", "-d", "1 day ago", folder.filePath(name)});
    QProcess holder;
    holder.start("flock", {"--no-fork", folder.filePath(".config.plist.ombrelin-held01"), "sleep", "600"});
    ASSERT_TRUE(holder.waitForStarted());
    const auto stopping = qScopeGuard([&holder] {
        holder.kill();
        holder.waitForFinished();
    });
    const Attributes before = attributesOf(file);

    // Killed as it enters each step: reading the folder, writing, giving owner, attributes and mode, syncing, naming
    // the new file, the rename, the folder's sync, and saying that it is done. From the rename on, the file is the new
    // one.
    const std::pair<const char*, bool> steps[] = {
        {"getdents64", false},  {"write:when=1", false}, {"fchown", false}, {"fsetxattr", false},
        {"fchmod", false},      {"fsync:when=1", false}, {"linkat", false}, {"rename,renameat,renameat2", false},
        {"fsync:when=2", true}, {"write:when=2", true},
    };
    QByteArray last = earlier;
    for (const auto& [step, replaced] : steps) {
        whileAsked({}, "strace -f -qq -o /dev/null -e inject=" + QByteArray(step) + ":signal=SIGKILL");
        const ProcessOutcome killed = saveAsSaver(file, step);
        const QByteArray now = contentOf(file);
        if (replaced) {
            EXPECT_THAT(now.toStdString(), testing::HasSubstr("<string>" + std::string(step) + "</string>"));
            EXPECT_EQ(killed.exitCode, 0) << step << ": " << killed.errors.toStdString();
        } else {
            EXPECT_EQ(now, last) << step;
            EXPECT_EQ(killed.exitCode, 1) << step;
            EXPECT_THAT(killed.errors.toStdString(), testing::StartsWith("Error")) << step;
        }
        EXPECT_EQ(attributesOf(file), before) << step;
        last = now;
    }

    // What the killed runs left stayed through the saves after them, young enough to belong to a run that is still
    // going, and goes once it is older.
    QStringList left = namesIn(folder.path());
    for (const QString& name : kept)
        left.removeOne(name);
    EXPECT_FALSE(left.isEmpty());
    for (const QString& name : left)
        run("touch", {"-d", "1 hour ago", folder.filePath(name)});
    whileAsked({});
    const ProcessOutcome saved = saveAsSaver(file, "saved");
    EXPECT_EQ(saved.errors.toStdString(), "");
    EXPECT_THAT(contentOf(file).toStdString(), testing::HasSubstr("<string>saved</string>"));
    EXPECT_EQ(attributesOf(file), before);
    EXPECT_EQ(namesIn(folder.path()).join(' ').toStdString(), kept.join(' ').toStdString());
}

TEST_F(PasswordRoute, SaveAsMakesTheFileAsTouchWouldThere)
{
    // The saver's umask, which saveAsSaver sets, is 027.
    for (const char* folderDefault : {"", "u::rw-,g::---,o::---", "u:1234:rwx"}) {
        const QString folder = path("protected");
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        if (*folderDefault != '\0')
            run("setfacl", {"-d", "-m", folderDefault, folder});
        run("sh", {"-c", R"(umask 027 && touch "$0/touched")", folder});
        const QByteArray folderList = runProcess("getfacl", {"-n", "--omit-header", folder}).output;

        const ProcessOutcome saved = saveAsSaver(folder + "/new.plist", "made", "--save-as-once");
        EXPECT_EQ(saved.errors.toStdString(), "") << folderDefault;
        EXPECT_THAT(contentOf(folder + "/new.plist").toStdString(), testing::HasSubstr("<string>made</string>"));
        EXPECT_EQ(attributesOf(folder + "/new.plist").mode, attributesOf(folder + "/touched").mode) << folderDefault;
        EXPECT_EQ(runProcess("getfacl", {"-n", "--omit-header", folder + "/new.plist"}).output.toStdString(),
                  runProcess("getfacl", {"-n", "--omit-header", folder + "/touched"}).output.toStdString())
            << folderDefault;
        EXPECT_EQ(namesIn(folder), QStringList({"new.plist", "touched"}));
        EXPECT_EQ(runProcess("getfacl", {"-n", "--omit-header", folder}).output, folderList);
    }
}

TEST_F(PasswordRoute, ASaveMakesNoFileAndANameIsTakenAsItsBytes)
{
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    const QByteArray name = QFile::encodeName(path("folder")) + "/conf\xff.plist";
    const int handle = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(handle, 0);
    // Qt could not remove it with the rest of the test's folder.
    const auto removing = qScopeGuard([&name] { unlink(name.constData()); });
    ASSERT_EQ(write(handle, earlier, qstrlen(earlier)), qstrlen(earlier));
    close(handle);

    // Whatever a name that is not text becomes on the way, root makes no file of it.
    const ProcessOutcome saved = saveAsSaver(path("folder") + "/conf\\377.plist", "saved");
    EXPECT_NE(saved.exitCode, 0) << saved.errors.toStdString();
    // Qt lists no name that is not text.
    EXPECT_EQ(runProcess("ls", {"-A", path("folder")}).output, "conf\xff.plist\n");
    QFile read;
    const int reading = open(name.constData(), O_RDONLY);
    ASSERT_TRUE(read.open(reading, QIODevice::ReadOnly, QFile::AutoCloseHandle));
    EXPECT_EQ(read.readAll(), earlier);

    // Nor where the file that was opened has gone while the password was asked.
    const QString file = made(cases[1]);
    whileAsked('"' + QFile::encodeName(path("bin/as-root")) + R"(" rm "$3")");
    const ProcessOutcome gone = saveAsSaver(file, "saved");
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_THAT(gone.errors.toStdString(), testing::HasSubstr("is not made anew"));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(PasswordRoute, RootRefusesAllButTheWholeDocumentOnTheCallersOwnPipeForTheFileAndFolderThatWereOpened)
{
    const QByteArray document = QByteArray(earlier).replace("<integer>1</integer>", "<integer>2</integer>");
    const QString file = placed("folder/config.plist");
    const QString saversFile = path("home/document");
    QFile written(saversFile);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly) && written.write(document) == document.size());
    written.close();
    ASSERT_EQ(chown(qPrintable(saversFile), saver, saver), 0);
    const QString rootsPipe = pipeAt("pipes/root", 0, 0666);
    // Where the saver may not even look, with its writer waiting: only a reader of root's would let him go.
    const QString theirPipe = pipeAt("theirs/pipe", other, 0600, 0700);
    QProcess theirWriter;
    startAs(theirWriter, other, "printf secret >" + theirPipe);
    const QString saversPipe = pipeAt("home/pipe", saver, 0600, 0700);
    ASSERT_EQ(symlink(qPrintable(path("folder")), qPrintable(path("home/way"))), 0);
    const QString linked = placed("linked/config.plist");
    ASSERT_TRUE(QDir().mkpath(path("links")));
    ASSERT_EQ(link(qPrintable(linked), qPrintable(path("links/config.plist"))), 0);
    // A member of the group, who the system would not let make the other user's file anew.
    const QString shared = placed("shared/config.plist", 01777, other);
    const QString groupShared = placed("group/config.plist", 01775, other, saver);
    QProcess stoppedWriter;

    struct Row {
        const char* name;
        QString target;
        std::function<ProcessOutcome()> asked;
        std::string reason;
    };
    const std::string length = std::to_string(document.size());
    const auto newOf = [&](const QString& target) {
        return QStringList{"new", target} + identity(QFileInfo(target).path()) + QStringList{"022"} +
               described(document);
    };
    const QStringList noWriter = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=poll:retval=0:when=1"};
    const Row rows[] = {
        {"a pipe of root's", file,
         [&] {
             return askedBySaver(QStringList{"--input", rootsPipe} + saveOf(file, document));
         },
         "belongs to another user"},
        {"another user's pipe", file,
         [&] {
             return askedBySaver(QStringList{"--input", theirPipe} + saveOf(file, document));
         },
         "Permission denied"},
        {"a regular file", file,
         [&] {
             return askedBySaver(QStringList{"--input", saversFile} + saveOf(file, document));
         },
         "not a pipe"},
        {"empty", file, [&] { return askedBySaver(saveOf(file, {})); }, "empty document"},
        {"cut short", file, [&] { return askedBySaver(saveOf(file, document), document.chopped(1)); },
         "of the " + length + " bytes of the document came"},
        {"one byte over", file, [&] { return askedBySaver(saveOf(file, document), document + '\n'); },
         "More than the " + length + " bytes"},
        {"longer than any configuration", file,
         [&] {
             QStringList words = saveOf(file, document);
             words.replace(6, QString::number((256 << 20) + 1));
             return askedBySaver(words, document);
         },
         "larger than any configuration"},
        {"the wrong digest", file,
         [&] { return askedBySaver(saveOf(file, QByteArray(document).replace('2', '3')), document); },
         "digest differs"},
        {"a writer that never comes", file,
         [&] {
             return askedBySaver(QStringList{"--input", saversPipe} + saveOf(file, document), {}, noWriter);
         },
         "No content came within 60 seconds"},
        {"a writer that stops on the way", file,
         [&] {
             startAs(stoppedWriter, saver, "printf half >" + saversPipe + "; kill -STOP $$");
             return askedBySaver(QStringList{"--input", saversPipe} + saveOf(file, document), {},
                                 {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=poll:retval=0:when=2"});
         },
         "stopped coming after 4 of its " + length + " bytes"},
        {"a folder that is not the one opened", file,
         [&] {
             QStringList words = saveOf(file, document);
             words.replace(2, identity(path("home"))[0]);
             words.replace(3, identity(path("home"))[1]);
             return askedBySaver(words, document);
         },
         "is no longer the one that was opened"},
        {"a link on the way", file,
         [&] {
             QStringList words = saveOf(file, document);
             words.replace(1, path("home/way/config.plist"));
             return askedBySaver(words, document);
         },
         "A symbolic link stands on the way"},
        {"a link on the way, where the system cannot refuse links itself", file,
         [&] {
             QStringList words = saveOf(file, document);
             words.replace(1, path("home/way/config.plist"));
             return askedBySaver(words, document,
                                 {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=openat2:error=ENOSYS"});
         },
         "A symbolic link stands on the way"},
        {"another user's file in a folder that anyone may write", shared,
         [&] { return askedBySaver(newOf(shared), document); }, "belongs to another user"},
        {"another user's file in a folder that its group may write", groupShared,
         [&] { return askedBySaver(newOf(groupShared), document); }, "belongs to another user"},
        {"a file with two links", linked, [&] { return askedBySaver(saveOf(linked, document), document); },
         "more than one name"},
    };
    for (const Row& row : rows) {
        const QStringList names = namesIn(QFileInfo(row.target).path());
        const QStringList before = identity(row.target);
        const ProcessOutcome asked = row.asked();
        EXPECT_EQ(asked.exitCode, 1) << row.name;
        EXPECT_THAT(asked.errors.toStdString(), testing::HasSubstr(row.reason)) << row.name;
        EXPECT_EQ(contentOf(row.target), earlier) << row.name;
        EXPECT_EQ(identity(row.target), before) << row.name;
        EXPECT_EQ(namesIn(QFileInfo(row.target).path()), names) << row.name;
    }
    stoppedWriter.kill();
    stoppedWriter.waitForFinished();

    // The other user's writer still waits with all that it holds.
    const int reading = open(qPrintable(theirPipe), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reading, 0);
    QFile read;
    ASSERT_TRUE(read.open(reading, QIODevice::ReadOnly, QFile::AutoCloseHandle));
    ASSERT_TRUE(theirWriter.waitForFinished());
    EXPECT_EQ(theirWriter.exitCode(), 0);
    EXPECT_EQ(read.readAll(), "secret");

    // Nothing else stood in the way: the whole document, for the folder and the file that were opened, is put there.
    const ProcessOutcome saved = askedBySaver(saveOf(file, document), document);
    EXPECT_EQ(saved.errors.toStdString(), "");
    EXPECT_EQ(contentOf(file), document);
}

TEST_F(PasswordRoute, AWriterThatComesLateOnThePipeIsWaitedFor)
{
    const QByteArray document = QByteArray(earlier).replace("<integer>1</integer>", "<integer>2</integer>");
    const QString file = placed("folder/config.plist");
    const QString pipe = pipeAt("home/pipe", saver, 0600, 0700);
    QProcess asked;
    asked.start("setpriv", QStringList{"--reuid", QString::number(saver), "--regid", QString::number(saver),
                                       "--clear-groups", "--", path("bin/as-root"), rootSide, "--input", pipe} +
                               saveOf(file, document));
    ASSERT_TRUE(asked.waitForStarted());
    // The stand-in and the root side take the place of the process that was started.
    const QString calling = "/proc/" + QString::number(asked.processId()) + "/syscall";
    const auto waits = [&calling] {
        const QByteArray call = contentOf(calling).split(' ').value(0);
        return call == QByteArray::number(SYS_poll) || call == QByteArray::number(SYS_ppoll);
    };
    while (!waits() && !asked.waitForFinished(10)) {
    }
    ASSERT_EQ(asked.state(), QProcess::Running) << asked.readAllStandardError().toStdString();

    QFile writer(pipe);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ASSERT_EQ(writer.write(document), document.size());
    writer.close();
    ASSERT_TRUE(asked.waitForFinished());
    EXPECT_EQ(asked.readAllStandardError().toStdString(), "");
    EXPECT_EQ(asked.exitCode(), 0);
    EXPECT_EQ(contentOf(file), document);
}

TEST_F(PasswordRoute, AnEditorThatEndsWhileThePasswordIsAskedLeavesTheFileAsItWas)
{
    const QString file = made(cases[0]);
    const QStringList before = identity(file);
    // The editor, found among those who started the stand-in, ends once the pipe holds what it can: larger than it,
    // the document is cut. The lock tells when the root side is done.
    whileAsked(R"sh(exec 9>"$HOME/held"; flock 9; p=$$
                  until [ "$(readlink /proc/$p/exe)" = ")sh" TEST_PROGRAM R"sh(" ] || [ "$p" -le 1 ]; do
                      p=$(awk '/^PPid:/ {print $2}' /proc/$p/status)
                  done
                  until [ "$(awk '/^wchar:/ {print $2}' /proc/$p/io)" -ge 65536 ]; do sleep 0.01; done
                  kill -KILL $p
                  exec 2>"$HOME/said")sh");
    const ProcessOutcome killed = saveAsSaver(file, QString(100'000, 'x'));
    EXPECT_NE(killed.exitCode, 0);
    run("flock", {path("home/held"), "true"});
    EXPECT_THAT(contentOf(path("home/said")).toStdString(), testing::HasSubstr("bytes of the document came"));
    EXPECT_EQ(contentOf(file), earlier);
    EXPECT_EQ(identity(file), before);
    EXPECT_EQ(namesIn(path("folder")).join(' ').toStdString(), "config.plist");
}

TEST_F(PasswordRoute, AnotherUsersFileGivesTheSaversBytesNoRightToActAsItsOwner)
{
    const QString file = placed("folder/config.plist", 0755, other);
    ASSERT_EQ(chmod(qPrintable(file), 06755), 0);
    // The capability to bind low ports, as setcap writes it.
    const std::array<quint32, 5> capability{0x02000001, 1U << 10, 0, 0, 0};
    ASSERT_EQ(setxattr(qPrintable(file), "security.capability", capability.data(), sizeof capability, 0), 0);

    const ProcessOutcome saved = saveAsSaver(file, "saved");
    EXPECT_EQ(saved.errors.toStdString(), "");
    EXPECT_THAT(contentOf(file).toStdString(), testing::HasSubstr("<string>saved</string>"));
    const Attributes after = attributesOf(file);
    EXPECT_EQ(after.owner, other);
    EXPECT_EQ(after.group, other);
    EXPECT_EQ(after.mode, 0755U);
    EXPECT_LT(getxattr(qPrintable(file), "security.capability", nullptr, 0), 0);
    EXPECT_EQ(errno, ENODATA);

    // Set-group-ID without the group's execute marks a file for locking, and gives no rights: it stays.
    ASSERT_EQ(chmod(qPrintable(file), 02644), 0);
    const ProcessOutcome again = saveAsSaver(file, "again");
    EXPECT_EQ(again.errors.toStdString(), "");
    EXPECT_EQ(attributesOf(file).mode, 02644U);
}
