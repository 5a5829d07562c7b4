// Saves by one user of files that belong to another. Only root can make such files, so this program keeps root's
// rights, which the other test programs give up, and runs each save as an ordinary user, by the other test
// program's one-save mode. Run by anyone else, it skips its tests.

#include "editor/config_file.h"
#include "owners/owner_files.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <ostream>
#include <tuple>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The ids are bare numbers: chown, setpriv and setfacl take them as they are, so no account needs
// to exist. The access entries in `cases` spell 1234 and 5678 out, so a change here must be made
// there too.
constexpr uid_t owner = 1234;
constexpr uid_t saver = 5678;
// The saver gets this group as a supplementary one in `saveAsSaver`; his primary group has the
// number of his user id.
constexpr gid_t shared = 4321;

// The saver is not in this group, so he cannot give it to a new file, and a file that has it must
// be written where it is.
constexpr gid_t unshared = 8765;

struct Case {
    // Becomes the end of the test's name through `nameOf`, so it must be unique and hold no spaces
    // or dashes.
    const char* name;
    uid_t folderOwner;
    // `made` gives the folder the group `shared`, so 0775 lets the saver add and rename files in
    // it by his membership, and 0777 lets anyone.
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

// GoogleTest finds this by the namespace of `Case`, so the two must stay together. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const Case& test, std::ostream* out)
{
    *out << test.name;
}

class Owners : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test's body from running, so the body may count on root's
        // rights.
        if (geteuid() != 0)
            GTEST_SKIP() << "Only root can make files that belong to other users";
        ASSERT_TRUE(m_root.isValid());
        // QTemporaryDir makes its folder with mode 0700. The saver and the file's owner must be
        // able to pass through it to reach `home` and `folder`.
        ASSERT_EQ(chmod(qPrintable(m_root.path()), 0755), 0);
        // Where the saver keeps his working copies.
        ASSERT_TRUE(QDir().mkpath(m_root.filePath("home")));
        ASSERT_EQ(chown(qPrintable(m_root.filePath("home")), saver, saver), 0);
        ASSERT_EQ(chmod(qPrintable(m_root.filePath("home")), 0700), 0);
    }

    // The order matters. The content is written while the file is still root's, the owner comes
    // before the mode because chown can clear the set-group-ID bit of 02664, and the access list
    // comes last because a later chmod would change its mask.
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
        // With an access list, the group bits of the mode show the list's mask, which setfacl sets
        // to the union of the group's and the named users' rights. In the case with `u:1234:r--`,
        // rw- and r-- give rw-, so the mode still reads 02664 and can be compared after the save.
        if (test.access) {
            EXPECT_TRUE(runProcess("setfacl", {"-m", test.access, file}).succeeded());
        }
        return file;
    }

    static QByteArray accessListOf(const QString& file)
    {
        // Numeric ids, as they have no account names. The header is left out because it also shows
        // the set-group-ID flag, which one case expects to lose; what remains are the entries,
        // which must not change.
        return runProcess("getfacl", {"--omit-header", "--numeric", "--absolute-names", file}).output;
    }

    /// Whether `user`, with no group but his own, may read `file`.
    static bool mayRead(uid_t user, const QString& file)
    {
        // Root may read anything, so the question is put to a `cat` that runs under the user's own
        // ids.
        return runProcess("setpriv", {"--reuid", QString::number(user), "--regid", QString::number(user),
                                      "--clear-groups", "--", "cat", file})
            .succeeded();
    }

    // Unlike `saveAsUser`, which clears the groups, this keeps `shared` as a supplementary group.
    // The cases where the saver writes by his membership, such as a 0660 file of another owner,
    // depend on it.
    ProcessOutcome saveAsSaver(const QString& file, const QString& note)
    {
        const QString home = m_root.filePath("home");
        return runProcess("setpriv", {"--reuid", QString::number(saver), "--regid", QString::number(saver), "--groups",
                                      QString::number(shared), "--", "env", "HOME=" + home, "TMPDIR=" + home,
                                      "XDG_RUNTIME_DIR=" + home, TEST_PROGRAM, "--save-once", file, note, home});
    }

private:
    // Each test gets a new fixture and so a new folder, which is removed with all its content when
    // the fixture goes.
    QTemporaryDir m_root;
};

std::string nameOf(const testing::TestParamInfo<Case>& test)
{
    return test.param.name;
}

} // namespace

// With the empty prefix the tests are named Owners.ASaveKeepsTheFileItsOwnerCanWrite/ and the name
// of the case, with nothing before it.
INSTANTIATE_TEST_SUITE_P(, Owners, testing::ValuesIn(cases), nameOf);

TEST_P(Owners, ASaveKeepsTheFileItsOwnerCanWrite)
{
    const Case& test = GetParam();
    const QString file = made(test);
    struct stat before {};
    ASSERT_EQ(stat(qPrintable(file), &before), 0);
    // Taken before the save, as setfacl has added a mask and entries that `Case` does not spell
    // out.
    const QByteArray accessList = accessListOf(file);

    const ProcessOutcome saved = saveAsSaver(file, "saved");
    EXPECT_EQ(saved.errors.toStdString(), "");
    EXPECT_EQ(saved.exitCode, 0);
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_THAT(read.readAll().toStdString(), testing::HasSubstr("<key>Note</key>\n\t<string>saved</string>"));
    struct stat after {};
    ASSERT_EQ(stat(qPrintable(file), &after), 0);
    // A write in place keeps the inode. A new file that is renamed over the earlier one has
    // another number, as both exist until the rename.
    EXPECT_EQ(after.st_ino == before.st_ino, test.inPlace);
    EXPECT_EQ(after.st_uid, test.fileOwner);
    EXPECT_EQ(after.st_gid, test.fileGroup);
    // The mask drops the file type. Where S_ISGID is cleared, 02664 is expected to become 0664;
    // where the saver's own file is replaced, 02664 must come back whole.
    EXPECT_EQ(after.st_mode & 07777, test.fileMode & ~test.cleared);
    EXPECT_EQ(accessListOf(file), accessList);
    EXPECT_TRUE(mayRead(test.fileOwner, file));
    // Any copy or half-made file left beside the configuration, hidden or not, would appear in the
    // joined names.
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
    // Unlike in `Owners`, the temporary folder keeps its mode 0700 here and `home` stays root's. A
    // test that runs a save as another user must first open the folder with chmod 0755 and give
    // that user a home of his own.
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "Only root can plant another user's link or mount a file";
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(path("home")));
    }

    // An empty name stands for the temporary folder itself, which the chmod calls on `path("")`
    // use.
    QString path(const QString& name) const { return m_root.filePath(name); }

    // Makes missing parent folders and truncates a file that is already there. A new file is
    // root's, with a mode that follows the umask, until `giveTo` changes both. It is closed, and
    // so flushed, by the time the caller has its path.
    QString put(const QString& name, const QByteArray& content) const
    {
        QFile file(path(name));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        return file.fileName();
    }

    // Runs without setpriv, so the save has user id 0 and root's rights.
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
    ASSERT_EQ(chown(qPrintable(path("tmp")), owner, owner), 0);
    ASSERT_EQ(chmod(qPrintable(path("tmp")), 01777), 0);
    // The save runs as root and the folder is sticky and belongs to 1234. A link of 5678 is
    // neither the saver's nor the folder owner's and is refused; one of 0 or of 1234 is followed.
    // The refused link must stay first: its round expects the secret to equal `earlier`, which the
    // later rounds overwrite.
    const struct {
        const char* link;
        uid_t owner;
        bool followed;
    } cases[] = {{"planted.plist", saver, false}, {"own.plist", 0, true}, {"folders.plist", owner, true}};
    for (const auto& [name, linkOwner, followed] : cases) {
        const QString link = path("tmp/") + name;
        ASSERT_EQ(symlink(qPrintable(secret), qPrintable(link)), 0);
        // lchown changes the link itself; chown would follow it and give the secret away.
        ASSERT_EQ(lchown(qPrintable(link), linkOwner, linkOwner), 0);
        // The link's name serves as the note, so the text found in the secret shows that this
        // round wrote it and not an earlier one.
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
        // A save through a link must write what it points to and leave the link, not put a file in
        // its place.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(namesIn(path("private")), QStringList{"config.plist"});
    }
}

TEST_F(AsRoot, AFileMountedOverTheConfigurationIsWrittenInItsPlace)
{
    const QString mounted = put("elsewhere/config.plist", earlier);
    const QString file = put("EFI/config.plist", "covered");
    // From here on both paths lead to the same file. A rename over a mount point fails, so a new
    // file could not take its place.
    ASSERT_TRUE(runProcess("mount", {"--bind", mounted, file}).succeeded());
    // Unmounts at the end of the body or at a failed ASSERT, in both cases before the fixture
    // removes its folder, which a mount inside would hinder.
    const auto unmounting = qScopeGuard([&file] { std::ignore = runProcess("umount", {file}); });

    const ProcessOutcome saved = save(file, "saved");
    EXPECT_EQ(saved.errors.toStdString(), "");
    EXPECT_EQ(saved.exitCode, 0);
    // Read by its path outside the mount, which shows that the bytes reached the mounted file.
    EXPECT_THAT(contentOf(mounted).toStdString(), testing::HasSubstr("<key>Note</key>\n\t<string>saved</string>"));
    EXPECT_EQ(namesIn(path("EFI")), QStringList{"config.plist"});
    EXPECT_EQ(namesIn(path("elsewhere")), QStringList{"config.plist"});
}

namespace {

// Sets both the access and the modification time to `seconds` before now, on a link itself rather
// than on its target.
void makeOlder(const QString& item, std::time_t seconds)
{
    const std::time_t then = std::time(nullptr) - seconds;
    const timespec times[] = {{then, 0}, {then, 0}};
    EXPECT_EQ(utimensat(AT_FDCWD, qPrintable(item), times, AT_SYMLINK_NOFOLLOW), 0) << item.toStdString();
}

} // namespace

TEST_F(AsRoot, ASaveWritesOnlyTheFileThatItCheckedWhileItsOwnerSwapsItForALink)
{
    ASSERT_EQ(chmod(qPrintable(path("")), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(path("saver")));
    giveTo(path("saver"), saver, 0700);
    const QString secret = put("saver/private.plist", "private");
    // The saver may write this file by his own rights, so nothing but the check in the save keeps
    // it from being written through the link.
    giveTo(secret, saver, 0600);
    ASSERT_TRUE(QDir().mkpath(path("tmp")));
    ASSERT_EQ(chmod(qPrintable(path("tmp")), 01777), 0);
    const QString file = put("tmp/config.plist", earlier);
    giveTo(file, owner, 0666);
    const QString link = path("tmp/swap");
    ASSERT_EQ(symlink(qPrintable(secret), qPrintable(link)), 0);
    // In a sticky folder a user may rename what belongs to him, so the swapper must own the link
    // as well as the file. `giveTo` skips the mode for a link, so the 0 has no effect.
    giveTo(link, owner, 0);
    // Looked at wherever its owner has put it.
    QFile real(file);
    // An open descriptor stays with the file itself, whichever of the two names it has at the
    // moment.
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));

    // The owner swaps his file and the link as fast as the system lets him, without any waiting.
    constexpr auto swapping = R"(import ctypes, sys
libc = ctypes.CDLL(None, use_errno=True)
one, other = (name.encode() for name in sys.argv[1:3])
while True:
    libc.renameat2(-100, one, -100, other, 2))";
    QProcess swapper;
    swapper.start("setpriv", {"--reuid", QString::number(owner), "--regid", QString::number(owner), "--clear-groups",
                              "--", "/usr/bin/python3", "-c", swapping, file, link});
    ASSERT_TRUE(swapper.waitForStarted());
    // Stops the swapper when an ASSERT leaves the test early; otherwise it would loop on while the
    // folder is removed.
    auto stopping = qScopeGuard([&swapper] {
        swapper.kill();
        swapper.waitForFinished();
    });
    int saved = 0;
    for (int round = 0; round < 40; ++round) {
        const QString note = "round " + QString::number(round);
        // The exit code is not asserted, since a save that meets the link may fail. What must hold
        // in every round is that the secret is untouched, and that a save which reports success
        // has written the owner's file.
        const ProcessOutcome outcome = saveAsUser(saver, path("saver"), file, note);
        EXPECT_EQ(contentOf(secret), "private") << note.toStdString() << ": " << outcome.errors.toStdString();
        if (outcome.exitCode == 0) {
            ++saved;
            // Goes back to the start, as the round before read to the end. It finds the new
            // content because the save writes into the same inode.
            ASSERT_TRUE(real.seek(0));
            EXPECT_THAT(real.readAll().toStdString(), testing::HasSubstr("<string>" + note.toStdString()));
        }
    }
    // If the swapper had ended early, say for want of Python, the rounds would have met no swap
    // and proved nothing.
    EXPECT_EQ(swapper.state(), QProcess::Running) << swapper.readAllStandardError().toStdString();
    stopping.dismiss();
    swapper.kill();
    swapper.waitForFinished();
    struct stat kept {};
    ASSERT_EQ(stat(qPrintable(secret), &kept), 0);
    EXPECT_EQ(kept.st_uid, saver);
    EXPECT_EQ(kept.st_mode & 07777, 0600U);
    EXPECT_EQ(namesIn(path("tmp")), (QStringList{"config.plist", "swap"}));
    EXPECT_EQ(namesIn(path("saver")), QStringList{"private.plist"});
    // Printed and not asserted, as the number depends on timing.
    std::cout << saved << " of 40 saves got through while the file was swapped\n";
}

TEST_F(AsRoot, SaveAsRefusesAnotherUsersFileInAStickyFolderThatOthersMayWrite)
{
    // The umask belongs to the whole process, and `ConfigFile` is called in this process here, so
    // it is put back for the tests that follow.
    const mode_t earlierMask = umask(077);
    const auto restoring = qScopeGuard([earlierMask] { umask(earlierMask); });
    ASSERT_TRUE(QDir().mkpath(path("tmp")));
    giveTo(path("tmp"), saver, 01777);
    const QByteArray theirs = QByteArray(earlier).replace("<key>CPU</key>", "<key>Theirs</key><true/><key>CPU</key>");
    // Root saves in folders that belong to 5678. A file of 1234 is neither root's nor the folder
    // owner's and is refused; one of 5678 or of 0 may be replaced.
    const struct {
        const char* name;
        uid_t fileOwner;
        bool refused;
    } cases[] = {{"new.plist", owner, true}, {"folders.plist", saver, false}, {"own.plist", 0, false}};
    // The system guards alike, at its strictest, a sticky folder that only a group may write.
    ASSERT_TRUE(QDir().mkpath(path("group")));
    giveTo(path("group"), saver, 01775);
    // `giveTo` sets the group to the same number as the user, so the shared group has to come
    // after it. This chown leaves the sticky bit as it is.
    ASSERT_EQ(chown(qPrintable(path("group")), saver, shared), 0);
    for (const auto& [name, fileOwner, refused] : cases)
        for (const char* folder : {"tmp/", "group/"}) {
            SCOPED_TRACE(folder + std::string(name));
            const QString file = put(folder + QString(name), theirs);
            giveTo(file, fileOwner, 0666);
            Result<ConfigFile> target = ConfigFile::saveTarget(file, nullptr);
            if (refused) {
                EXPECT_EQ(target.message(),
                          "The file " + file +
                              " belongs to another user and lies in a folder that others may write, so "
                              "it is not replaced");
                EXPECT_EQ(contentOf(file), theirs);
            } else {
                ASSERT_TRUE(target) << target.message().toStdString();
                EXPECT_TRUE(target->save());
            }
            struct stat after {};
            ASSERT_EQ(stat(qPrintable(file), &after), 0);
            // A replaced file keeps its owner too: root's save of a file of 5678 must not make it
            // root's.
            EXPECT_EQ(after.st_uid, fileOwner);
        }
    // Made by the other user after Save As asked for the name.
    Result<ConfigFile> late = ConfigFile::saveTarget(path("tmp/late.plist"), nullptr);
    ASSERT_TRUE(late);
    giveTo(put("tmp/late.plist", theirs), owner, 0666);
    EXPECT_THAT(late->save().message().toStdString(), testing::HasSubstr("belongs to another user"));
    EXPECT_EQ(contentOf(path("tmp/late.plist")), theirs);
    // Judged again on the file that the write opens, whatever its name showed a moment before.
    EXPECT_EQ(
        writeFileSafely(path("tmp/new.plist"), "mine", padWithBlanks, {.onlyWhatTheUserMayMakeAnew = true}).message(),
        belongsToAnotherUser(path("tmp/new.plist")));
    EXPECT_EQ(contentOf(path("tmp/new.plist")), theirs);

    // A Save of the file that the user opened stays as it is.
    const QString file = path("tmp/new.plist");
    // The very file that was refused above, still owned by 1234. Opened first and then saved, it
    // is written without an error.
    OpenedConfig opened = ConfigFile::open(file);
    ASSERT_TRUE(opened.workingCopy);
    ASSERT_FALSE(opened.file.prefs->isDamaged());
    opened.file.prefs->root().SetString("Note", "saved");
    EXPECT_EQ(opened.file.copy().save().message(), "");
    EXPECT_THAT(contentOf(file).toStdString(), testing::HasSubstr("<key>Note</key>\n\t<string>saved</string>"));
}

TEST_F(AsRoot, ASweepTakesOnlyTheLeftoversOfTheSaverAndOfTheFilesOwner)
{
    ASSERT_EQ(chmod(qPrintable(path("")), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(path("tmp")));
    ASSERT_EQ(chmod(qPrintable(path("tmp")), 01777), 0);
    const QString file = put("tmp/config.plist", earlier);
    giveTo(file, saver, 0644);
    // Root saves a file of 5678, so leftovers of 0 and of 5678 go and the one of 1234 stays. Its
    // ending has six characters like the others', so the owner, not the name, is what spares it.
    const struct {
        const char* name;
        uid_t leftoverOwner;
        bool kept;
    } cases[] = {
        {".config.plist.ombrelin-backup", owner, true}, // another user's, of the form
        {".config.plist.ombrelin-0ab12z", 0, false},
        {".config.plist.ombrelin-1ab12z", saver, false}, // given to the file's owner by an earlier save of root's
    };
    for (const auto& [name, leftoverOwner, kept] : cases) {
        const QString made = put(QString("tmp/") + name, "left");
        giveTo(made, leftoverOwner, 0600);
        // All are made a day old alike, so age does not tell them apart.
        makeOlder(made, 24 * 3600);
    }
    const ProcessOutcome saved = save(file, "saved");
    EXPECT_EQ(saved.errors.toStdString(), "");
    EXPECT_THAT(contentOf(file).toStdString(), testing::HasSubstr("<string>saved</string>"));
    for (const auto& [name, leftoverOwner, kept] : cases)
        EXPECT_EQ(QFileInfo::exists(path("tmp/") + name), kept) << name;
}

namespace {

// A configuration of about half a megabyte, as one with a thousand patches or more.
QByteArray manyPatches()
{
    // An entry takes about 229 bytes, so the loop makes some 2,400 of them. The text is the same
    // on each call and spans over 130 pages of 4 KiB, so a write of it can run out of room
    // partway.
    QByteArray patches;
    for (int patch = 0; patches.size() < 550'000; ++patch)
        patches += "\t\t\t<dict>\n\t\t\t\t<key>Comment</key>\n\t\t\t\t<string>patch " + QByteArray::number(patch) +
                   "</string>\n\t\t\t\t<key>Find</key>\n\t\t\t\t<data>AAECAwQFBgc=</data>\n\t\t\t\t<key>Name</key>\n"
                   "\t\t\t\t<string>AppleHDA</string>\n\t\t\t\t<key>Replace</key>\n\t\t\t\t<data>BwYFBAMCAQA=</data>\n"
                   "\t\t\t</dict>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>CPU</key>\n\t<dict>\n"
           "\t\t<key>QPI</key>\n\t\t<integer>1</integer>\n\t</dict>\n\t<key>KernelAndKextPatches</key>\n\t<dict>\n"
           "\t\t<key>KextsToPatch</key>\n\t\t<array>\n" +
           patches + "\t\t</array>\n\t</dict>\n</dict>\n</plist>\n";
}

// Fills the volume that holds `folder` until no more than about `room` bytes are free.
void fill(const QString& folder, qint64 room)
{
    const QByteArray chunk(1 << 20, '\0');
    QFile kept(folder + "/room");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    for (qint64 written = 0; written < room;)
        written += kept.write(chunk.left(int(std::min<qint64>(chunk.size(), room - written))));
    kept.close();
    QFile filler(folder + "/filler");
    // Unbuffered, so that `write` returns what the system took; a buffer would accept bytes that
    // find no room later.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // Megabytes go first for speed, until one is refused or cut short; then 4 KiB pieces take up
    // what a megabyte did not fit into.
    for (const int size : {1 << 20, 1 << 12})
        while (filler.write(chunk.left(size)) == size) {
        }
    filler.close();
    ASSERT_TRUE(kept.remove());
    const int volume = open(qPrintable(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Has the volume settle the removal and any delayed writes, so that the save meets the
    // intended room. A volume that copies on write may hand out freed space only after such a
    // commit.
    ASSERT_EQ(syncfs(volume), 0);
    close(volume);
}

} // namespace

TEST_F(AsRoot, AWriteInPlaceOnAFullVolumeThatCopiesOnWriteLeavesOneDocumentWholeOrACopy)
{
    if (!runProcess("mkfs.btrfs", {"--version"}).succeeded())
        GTEST_SKIP() << "mkfs.btrfs is not installed";
    // Gives this process mounts of its own, which its children inherit. Making them private,
    // recursively, keeps the mounts below from spreading to the rest of the system.
    ASSERT_EQ(unshare(CLONE_NEWNS), 0);
    ASSERT_EQ(mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    ASSERT_EQ(chmod(qPrintable(path("")), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(path("saver")));
    giveTo(path("saver"), saver, 0700);
    const QByteArray before = manyPatches();

    // Another user's writable file in a folder like /tmp is written in its place.
    const auto place = [&](const QString& folder) {
        giveTo(path(folder), 0, 01777);
        const QString file = put(folder + "/config.plist", before);
        giveTo(file, owner, 0666);
        return file;
    };
    ASSERT_TRUE(QDir().mkpath(path("roomy")));
    const QString roomy = place("roomy");
    // A save with ample room gives the exact bytes that a successful save on the full volume must
    // match, with the same note.
    ASSERT_EQ(saveAsUser(saver, path("saver"), roomy, "saved").errors.toStdString(), "");
    const QByteArray after = contentOf(roomy);
    ASSERT_THAT(after.toStdString(), testing::HasSubstr("<string>saved</string>"));

    // In memory, so that the volume of the other tests' folders keeps its free room while this one fills its own.
    ASSERT_TRUE(QDir().mkpath(path("images")));
    ASSERT_EQ(mount("ombrelin-images", qPrintable(path("images")), "tmpfs", 0, "size=160m"), 0);
    const auto unmountingImages = qScopeGuard([this] { umount2(qPrintable(path("images")), MNT_DETACH); });
    const QString image = path("images/volume.img");
    const QString volume = path("volume");
    ASSERT_TRUE(QDir().mkpath(volume));
    // Holds one word for each round. The loop runs from 0 to 3 MiB in steps of 32 KiB, at most 97
    // rounds, and ends after the first "saved".
    QStringList outcomes;
    // From a failure at once to the first success, in steps finer than the sizes at which one of them holds part of
    // the other.
    for (qint64 room = 0; room <= (3 << 20) && !outcomes.contains("saved"); room += 32 << 10) {
        SCOPED_TRACE(room);
        // The last round's volume was detached lazily and may still hold its image, so a new file
        // is made under the name rather than the old one reused.
        QFile::remove(image);
        // The image is sparse: it has a length of 128 MiB but takes memory as blocks are written,
        // within the 160 MiB of the tmpfs.
        ASSERT_TRUE(QFile(image).open(QIODevice::WriteOnly) && QFile(image).resize(128 << 20));
        ASSERT_TRUE(runProcess("mkfs.btrfs", {"-q", "-f", image}).succeeded());
        ASSERT_TRUE(runProcess("mount", {"-o", "loop", image, volume}).succeeded());
        auto unmounting = qScopeGuard([&volume] { umount2(qPrintable(volume), MNT_DETACH); });
        const QString file = place("volume");
        // Runs after the configuration is in place, so the earlier content has its blocks and the
        // save alone is short of room.
        fill(volume, room);

        const ProcessOutcome saved = saveAsUser(saver, path("saver"), file, "saved");
        const QByteArray now = contentOf(file);
        static const QRegularExpression keptIn("a copy of it is kept in (.+)$");
        const QRegularExpressionMatch copy = keptIn.match(saved.errors);
        // Success must leave the new document whole. A failure that leaves the earlier one whole
        // must name no copy, and anything else must name a copy that equals the earlier content.
        if (saved.exitCode == 0) {
            EXPECT_EQ(now, after);
            outcomes << "saved";
        } else if (now == before) {
            EXPECT_FALSE(copy.hasMatch()) << saved.errors.toStdString();
            outcomes << "refused";
        } else {
            ASSERT_TRUE(copy.hasMatch()) << saved.errors.toStdString();
            EXPECT_EQ(contentOf(copy.captured(1)), before) << saved.errors.toStdString();
            outcomes << "copy kept";
        }
        std::cout << room << ": " << outcomes.back().toStdString() << " " << saved.errors.toStdString() << '\n';
    }
    // With no room the save must fail cleanly, and by 3 MiB one must succeed, so the rounds have
    // covered both ends. No round is required to end as "copy kept".
    EXPECT_EQ(outcomes.first(), "refused");
    EXPECT_EQ(outcomes.last(), "saved");
}

TEST_F(AsRoot, AWriteInPlaceThatHasRoomForItselfIsNotStoppedByTheCopyOfTheEarlierContent)
{
    ASSERT_EQ(unshare(CLONE_NEWNS), 0);
    ASSERT_EQ(mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    ASSERT_EQ(chmod(qPrintable(path("")), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(path("saver")));
    giveTo(path("saver"), saver, 0700);
    // A page of its own, which the save makes two.
    QByteArray before(earlier);
    // The tags and blanks around the padding take 35 bytes, so the document comes to 4080 - 30 +
    // 35 = 4085 bytes, within a page of 4096. The note adds about forty, which takes it into a
    // second page.
    before.replace("<dict>\n\t<key>CPU</key>", "<dict>\n\t<key>Pad</key>\n\t<string>" +
                                                   QByteArray(int(4080 - before.size() - 30), 'p') +
                                                   "</string>\n\t<key>CPU</key>");
    const QString volume = path("small");
    ASSERT_TRUE(QDir().mkpath(volume));
    // From no room to room for the copy and the write together, one page at a time.
    for (qint64 room = 0; room <= (32 << 10); room += 4 << 10) {
        SCOPED_TRACE(room);
        // A new, empty volume in each of the nine rounds; the guard detaches it at the round's
        // end.
        ASSERT_EQ(mount("ombrelin-small", qPrintable(volume), "tmpfs", 0, "size=512k"), 0);
        const auto unmounting = qScopeGuard([&volume] { umount2(qPrintable(volume), MNT_DETACH); });
        // Another user's writable file in a folder like /tmp is written in its place.
        giveTo(volume, 0, 01777);
        const QString file = put("small/config.plist", before);
        giveTo(file, owner, 0666);
        fill(volume, room);

        const ProcessOutcome saved = saveAsUser(saver, path("saver"), file, "saved");
        // With no free page the document cannot grow and must stay as it was. With 4 KiB free, its
        // second page and a copy of the earlier content cannot both fit on the volume, and the
        // save must still succeed.
        if (room == 0) {
            EXPECT_THAT(saved.errors.toStdString(), testing::HasSubstr("No space left on device"));
            EXPECT_EQ(contentOf(file), before);
        } else {
            EXPECT_EQ(saved.errors.toStdString(), "");
            EXPECT_THAT(contentOf(file).toStdString(), testing::HasSubstr("<string>saved</string>"));
        }
        // `fill` has removed its `room` file, so anything beyond these two names would be left by
        // the save.
        EXPECT_EQ(namesIn(volume), (QStringList{"config.plist", "filler"}));
    }
}

int main(int argc, char** argv)
{
    // Also sets up GoogleTest, and takes the flags of both out of argv before QCoreApplication
    // reads it.
    testing::InitGoogleMock(&argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
