// Saves through the administrator's password, by an ordinary user, of files that only root may write. A stand-in for
// pkexec, set-user-ID root, runs the script as root, as pkexec does once the password has been given.

#include "owners/owner_files.h"
#include "platform/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <ostream>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr uid_t saver = 5678;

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
    {"AnotherOwnersFileKeepsOwnerGroupAndEveryModeBit", 1234, 4321, 07644, nullptr, nullptr, "kept"},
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
        ASSERT_TRUE(QDir().mkpath(path("bin")) && QFile::copy(RUN_AS_ROOT, path("bin/pkexec")));
        ASSERT_EQ(chown(qPrintable(path("bin/pkexec")), 0, saver), 0);
        ASSERT_EQ(chmod(qPrintable(path("bin/pkexec")), 04750), 0);
    }

    QString path(const QString& name) const { return m_root.filePath(name); }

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

    /// Saves as the saver, with the scripts of the program's bundle, and gives the failure's words.
    ProcessOutcome saveAsSaver(const QString& file, const QString& note)
    {
        const QString home = path("home");
        return runProcess("setpriv", {"--reuid", QString::number(saver), "--regid", QString::number(saver),
                                      "--clear-groups", "--", "env", "HOME=" + home, "TMPDIR=" + home,
                                      "XDG_RUNTIME_DIR=" + home, "PATH=" + path("bin") + ":/usr/bin:/bin", TEST_PROGRAM,
                                      "--save-once", file, note, BUNDLE_EXECUTABLES});
    }

    /// Puts a shell script in the place of a command that the script runs as root.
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
    // A new file, as only the script as root can put there.
    struct stat after {};
    ASSERT_EQ(stat(qPrintable(file), &after), 0);
    EXPECT_NE(after.st_ino, earlierFile.st_ino);
    EXPECT_EQ(namesIn(path("folder")).join(' ').toStdString(), "config.plist");
}

TEST_F(PasswordRoute, ARunKilledBeforeTheRenameLeavesTheFileWholeAndItsTemporaryGoesOnceOld)
{
    const QString file = made(cases[0]);
    const QDir folder(path("folder"));
    // Names that people give, or not quite of the form of the script's temporaries, and a link and a folder of it.
    const QStringList others{".config.plist-backup", ".ombrelin-12345", ".ombrelin-1234567", ".ombrelin-a_b-cd",
                             ".ombrelin-notes"};
    for (const QString& name : others) {
        QFile written(folder.filePath(name));
        EXPECT_TRUE(written.open(QIODevice::WriteOnly) && written.write(name.toUtf8()) > 0);
    }
    ASSERT_TRUE(QFile::link("config.plist", folder.filePath(".ombrelin-Link01")));
    ASSERT_TRUE(folder.mkdir(".ombrelin-Dir001"));
    const QStringList kept = namesIn(folder.path());
    for (const QString& name : kept)
        if (name != "config.plist")
            run("touch", {"-h", "-d", "1 day ago", folder.filePath(name)});
    const Attributes before = attributesOf(file);

    // Killed when the new file is whole, just before it would take the earlier one's place.
    standIn("sync", R"(kill -KILL "$PPID")");
    const ProcessOutcome killed = saveAsSaver(file, "killed");
    EXPECT_EQ(killed.exitCode, 1);
    EXPECT_THAT(killed.errors.toStdString(), testing::StartsWith("Error"));
    EXPECT_EQ(contentOf(file), earlier);
    EXPECT_EQ(attributesOf(file), before);
    QStringList left = namesIn(folder.path());
    for (const QString& name : kept)
        left.removeOne(name);
    ASSERT_EQ(left.size(), 1);
    EXPECT_THAT(left.first().toStdString(), testing::MatchesRegex(R"(\.ombrelin-[A-Za-z0-9]{6})"));
    ASSERT_TRUE(QFile::remove(path("bin/sync")));

    // Younger than a minute, it may belong to a run that is still going.
    EXPECT_TRUE(saveAsSaver(file, "fresh").succeeded());
    EXPECT_TRUE(namesIn(folder.path()).contains(left.first()));
    run("touch", {"-d", "1 hour ago", folder.filePath(left.first())});
    const ProcessOutcome saved = saveAsSaver(file, "saved");
    EXPECT_EQ(saved.errors.toStdString(), "");
    EXPECT_EQ(namesIn(folder.path()).join(' ').toStdString(), kept.join(' ').toStdString());
    EXPECT_THAT(contentOf(file).toStdString(), testing::HasSubstr("<string>saved</string>"));
    EXPECT_EQ(attributesOf(file), before);
}
