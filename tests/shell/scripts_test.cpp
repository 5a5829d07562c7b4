#include "platform/machine.h"
#include "shell/protected_save.h"
#include "shell/scripts.h"
#include "support/sandbox.h"

#include <QDir>

#include <functional>

#include <sys/xattr.h>

namespace {

class Scripts : public Sandbox {
protected:
    Scripts()
    {
        standIn("pkexec", R"(exec "$@")");
        standIn("uname", "echo Linux");
    }

    /// A stand-in that also notes how it was called.
    void logged(const QString& command, const QByteArray& script = {})
    {
        // The logging line comes first, so the given script still decides the output and the exit
        // status. The arguments are joined by blanks, as in "udisksctl mount --block-device
        // /dev/sda2".
        standIn(command, "echo \"" + command.toUtf8() + " $*\" >>\"$HOME/log\"\n" + script);
    }

    // The log gathers the calls of the whole test and is not emptied between steps.
    QByteArray log() { return contentOf(path("log")); }

    void pretendMacos()
    {
        standIn("uname", "echo Darwin");
        // What follows "--" is the command, which must not show up in the script's own text.
        standIn("osascript",
                R"(while [ "$1" != -- ]; do echo "$1" >>"$HOME/applescript"; shift; done; shift; exec "$@")");
    }
};

} // namespace

TEST_F(Scripts, TheCopyKeepsTheModeOnBothSystemsAndTakesItsContentOnlyFromTheProgram)
{
    // Blanks, quotes, a command substitution, a backslash and a leading dash would each change the
    // path if a shell read it again.
    const QString target = put("efi/-a \"b\" $(c)\\.plist", "old");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const auto mode = QFile::permissions(target);
    const QString linux = copy_config("linux", target, seenFile(path("efi")), seenFile(target));
    EXPECT_EQ(replacedFile(linux), seenFile(target)) << linux.toStdString();
    EXPECT_EQ(contentOf(target), "linux");

    // The system's route to root hands on no standard input there, so the content comes through a pipe of the user's.
    pretendMacos();
    // The file is looked up afresh, because the first copy may have put a new file in its place
    // and a copy refuses a target that is not the one described.
    const QString macos = copy_config("macos", target, seenFile(path("efi")), seenFile(target));
    EXPECT_EQ(replacedFile(macos), seenFile(target)) << macos.toStdString();
    EXPECT_EQ(contentOf(target), "macos");
    // Checked once for both copies: a mode lost by the first would be lost for the second as well.
    EXPECT_EQ(QFile::permissions(target), mode);
    // The path travels as an argument of the command. Inside the script's text, its quotes and
    // backslash would have to be escaped for AppleScript too.
    EXPECT_THAT(contentOf(path("applescript")),
                testing::AllOf(Says("administrator privileges"), testing::Not(Says(".plist"))));
    // A pipe and nothing else, whatever name the caller gives.
    const QString secret = put("secret", "secret");
    // Drops "--", the program and the four arguments after it, then starts the program with an
    // ordinary file as its input. The copy has to refuse that and leave the target's content
    // alone.
    standIn(
        "osascript",
        R"(while [ "$1" != -- ]; do shift; done; program=$2; shift 6; exec "$program" --input "$HOME/secret" "$@")");
    EXPECT_THAT(copy_config("again", target, seenFile(path("efi")), seenFile(target)), Says("pipe of the user's own"));
    EXPECT_EQ(contentOf(target), "macos");
    EXPECT_TRUE(namesIn(QDir::tempPath()).filter("tmp.").isEmpty());
}

TEST_F(Scripts, ACopyThatFailsLeavesTheTargetAndNothingElse)
{
    const QString target = put("efi/config.plist", "old");
    const QByteArray content(5000, 'n');
    // Taken once for all the cases, since none of them may replace the target. The third case
    // passes the folder's identity as the file's to cause a mismatch.
    const SeenFile seen = seenFile(target);
    const SeenFile folder = seenFile(path("efi"));
    const std::pair<std::function<QString()>, const char*> cases[] = {
        {[&] { return copy_config({}, target, folder, seen); }, "empty document"},
        {[&] { return copy_config(content, path("efi"), seenFile(path("")), folder); }, "is not a file"},
        {[&] { return copy_config(content, target, folder, folder); }, "no longer the file that was opened"},
        {[&] { return copy_config(content, path("efi/other.plist"), folder, seen); }, "is not made anew"},
        {[&] { return copy_config(content, "efi/config.plist", folder, seen); }, "by its whole path"},
        {[&] {
             // The limit lasts until the lambda returns, after the copy has run. The content of
             // 5000 cannot fit into 1024.
             const FullDisk disk(1024);
             return copy_config(content, target, folder, seen);
         },
         "File too large"},
        // An attribute that the file system holds, and the new file could not be given.
        {[&] {
             EXPECT_EQ(setxattr(qPrintable(target), "user.note", "kept", 4, 0), 0);
             // strace makes the chosen call fail with the given error without carrying it out, and
             // follows child processes because of -f. Its own output goes to /dev/null, so it
             // cannot mix with the script's answer.
             standIn("pkexec", R"(exec strace -f -qq -o /dev/null -e inject=fsetxattr:error=EIO "$@")");
             return copy_config(content, target, folder, seen);
         },
         "user.note"},
        // A mode that the file system would not take, as macOS passes over an owner that it may not give.
        {[&] {
             standIn("pkexec", R"(exec strace -f -qq -o /dev/null -e inject=fchmod:error=EPERM "$@")");
             return copy_config(content, target, folder, seen);
         },
         "could not be kept"},
    };
    for (const auto& [copy, reason] : cases) {
        const QString answer = copy();
        EXPECT_TRUE(isError(answer)) << answer.toStdString();
        EXPECT_THAT(answer, Says(reason));
        standIn("pkexec", R"(exec "$@")");
    }
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(seenFile(target), seen);
    // No temporary file may be left beside the target, whichever step failed.
    EXPECT_EQ(namesIn(path("efi")), QStringList{"config.plist"});
}

TEST_F(Scripts, TheCopyReachesTheFileOfItsNameAndNoLinkThere)
{
    // A shell's command substitution strips line feeds from the end of its result. A path passed
    // through one would turn into config.plist, which is the decoy.
    for (const char* target : {"config.plist\n", "config.plist\n\n"}) {
        // Clears the file of the previous pass, so that the count of two names below means the
        // decoy and the target.
        QDir(path("efi")).removeRecursively();
        const QString decoy = put("efi/config.plist", "decoy");
        const QString file = path("efi/") + QFile::decodeName(target);
        put(file, "old");
        EXPECT_TRUE(replacedFile(copy_config("new", file, seenFile(path("efi")), seenFile(file)))) << target;
        EXPECT_EQ(contentOf(file), "new");
        EXPECT_EQ(contentOf(decoy), "decoy");
        EXPECT_EQ(namesIn(path("efi")).size(), 2);
    }
    // The link's own device and inode are those given: it is still refused, and what it leads to stays.
    QFile::link(path("efi/config.plist"), path("link"));
    EXPECT_THAT(copy_config("new", path("link"), seenFile(path("")), seenFile(path("link"))), Says("symbolic link"));
    EXPECT_EQ(contentOf(path("efi/config.plist")), "decoy");
    EXPECT_TRUE(QFileInfo(path("link")).isSymLink());
}

TEST_F(Scripts, TheEfiPartitionIsFoundByItsType)
{
    EXPECT_EQ(mount_efi(), "false");
    standIn("lsblk",
            "echo /dev/sda; echo /dev/sda1 0fc63daf-8483; echo /dev/sda2 C12A7328-F81F-11D2-BA4B-00A0C93EC93B");
    // The partition is found now, but there is no working command to mount it yet.
    EXPECT_EQ(mount_efi(), "false");
    logged("udisksctl", "echo Mounted");
    EXPECT_EQ(mount_efi(), "true");
    standIn("findmnt", "echo /boot/efi");
    EXPECT_EQ(mount_efi(), "true");
    // A single mount is logged although two calls answered "true": the second found a mount point
    // through findmnt and had nothing to do.
    EXPECT_EQ(log(), "udisksctl mount --block-device /dev/sda2\n");

    pretendMacos();
    // Both partitions are named EFI, but the type in the column before the name tells them apart,
    // so disk0s1 is the one to mount.
    logged("diskutil", R"(case $1 in list) echo ' 1: EFI EFI 209.7 MB disk0s1'; echo ' 2: Apple_HFS EFI 1 TB disk0s2' ;;
                          info) echo '  Mounted:  No' ;; esac)");
    EXPECT_EQ(mount_efi(), "true");
    // Looks at the end alone, because the log already holds the call to udisksctl and the other
    // calls to diskutil.
    EXPECT_TRUE(log().endsWith("diskutil mount disk0s1\n"));

    // A script that is not there gives the same answer as a failed mount.
    QFile::remove(path("bundle/Resources/mount_efi.sh"));
    EXPECT_EQ(mount_efi(), "false");
}

TEST_F(Scripts, APartitionsNameIsTakenWhole)
{
    put("disk1", "");
    put("disk2", "");
    // The star belongs to the name. An unquoted use in the script would expand it to disk1 and
    // disk2, the files created above. The type is in lower case here and has to match all the
    // same.
    standIn("lsblk", R"(echo "$HOME/disk* c12a7328-f81f-11d2-ba4b-00a0c93ec93b")");
    logged("udisksctl");
    EXPECT_EQ(mount_efi(), "true");
    EXPECT_EQ(log(), "udisksctl mount --block-device " + path("disk*").toUtf8() + '\n');
}

TEST_F(Scripts, TheThemeReachesNvramAndIsReadBack)
{
    EXPECT_TRUE(isError(set_nvram("metal")));
    EXPECT_EQ(nvramVariable("Clover.Theme"), "");

    // The old value is longer than the new one, so a write that did not shorten the file would
    // leave its tail behind.
    const QString variable =
        put("efivars/Clover.Theme-7c436110-ab2a-4bbb-a880-fe41995c9f82", "an earlier, longer value");
    protect(variable);
    standIn("findmnt", "echo \"$HOME/efivars\"");
    EXPECT_TRUE(isError(set_nvram("metal")));
    // Clearing the immutable flag is what makes the variable writable here, so the write succeeds
    // only if the script asks for that first.
    standIn("chattr", R"([ "$1" = -i ] && chmod u+w "$2")");
    EXPECT_EQ(set_nvram("a %s $b"), "Completed");
    // Four bytes precede the value in efivarfs, and the 7 characters of the theme make 11 in all.
    // The %s and $b must arrive unchanged by printf or the shell.
    EXPECT_EQ(contentOf(variable), QByteArray("\7\0\0\0a %s $b", 11));
    EXPECT_EQ(nvramVariable("Clover.Theme"), "a %s $b");
    EXPECT_TRUE(isError(set_nvram("thème")));

    pretendMacos();
    // printf turns each doubled percent sign into one, so this prints 100%25%00. Reading has to
    // decode %25 and drop the zero byte at the end.
    logged("nvram", R"(printf 'Clover.Theme\t100%%25%%00\n')");
    EXPECT_EQ(set_nvram("100%"), "Completed");
    // Compared before the value is read back, as reading may call nvram again and add to the log.
    EXPECT_EQ(log(), "nvram Clover.Theme=100%25\n");
    EXPECT_EQ(nvramVariable("Clover.Theme"), "100%");
}

TEST_F(Scripts, AFailureIsTakenForRefusedRightsOnlyWhenRightsWereAskedFor)
{
    const QString refused = "Error: the rights of an administrator were not granted.";
    struct Case {
        const char* id;
        const char* pkexec;
        const char* nvram;
        QString answer;
    };
    // pkexec itself exits with 126 or 127 when rights are not granted, but a command it runs can
    // end with 126 too, as in the fourth row, where the command's own message is given. For user 0
    // pkexec would fail if it were called, and "Completed" shows that it is not.
    for (const auto& [id, pkexec, nvram, answer] : std::initializer_list<Case>{
             {"echo 1000", "exit 126", "", refused},
             {"echo 1000", "exit 127", "", refused},
             {"echo 1000", R"(exec "$@")", "exit 1", "Error: the command failed with status 1, without saying why."},
             {"echo 1000", R"(exec "$@")", "echo Permission denied >&2; exit 126", "Error: Permission denied"},
             {"echo 0", "exit 126", "exit 126", "Error: the command failed with status 126, without saying why."},
             {"echo 0", "exit 126", "", "Completed"},
         }) {
        standIn("id", id);
        standIn("pkexec", pkexec);
        standIn("nvram", nvram);
        EXPECT_EQ(set_nvram("metal"), answer) << id << ' ' << pkexec << ' ' << nvram;
    }
}

TEST_F(Scripts, TheCheckComparesRevisionsOrSaysThatItCannotTell)
{
    EXPECT_TRUE(isError(check_update()));
    standIn("curl", "printf https://host/releases");
    EXPECT_TRUE(isError(check_update()));

    logged("curl", "printf https://host/releases/tag/5160");
    // A 2 in front of the newest revision, 5160, says that no installed one was found to compare
    // it with.
    EXPECT_EQ(check_update(), "25160");
    EXPECT_THAT(log(), Says("--max-time"));

    // Revisions that the shell's arithmetic cannot hold are no release to offer. "Error" stands for any such answer.
    const QString loaders = path("Volumes/My EFI/EFI/CLOVER/");
    // x64 and ia32 are the revisions written into the two loaders, where nullptr means that the
    // loader does not exist.
    struct Case {
        const char* newest;
        const char* x64;
        const char* ia32;
        const char* answer;
    };
    // An older installed revision gives 1, that revision, a comma and the newest: 999 against 5160
    // is "1999,5160". One that is equal or newer gives "0". The zeros of 00999 are repeated in the
    // answer but must not make the shell read it as octal. 9223372036854775807 is the largest
    // signed 64-bit number and still accepted; one more is an error.
    for (const auto& [newest, x64, ia32, answer] : std::initializer_list<Case>{
             {"5160", "999", nullptr, "1999,5160"},
             {"5160", "5160", nullptr, "0"},
             {"5160", "5161", nullptr, "0"},
             {"5160", "5159", nullptr, "15159,5160"},
             {"5160", "00999", nullptr, "100999,5160"},
             {"5160", nullptr, "5159", "15159,5160"},
             {"5160", "5160", "5159", "0"},
             {"9223372036854775807", "5160", nullptr, "15160,9223372036854775807"},
             {"9223372036854775808", "5160", nullptr, "Error"},
             {"51600000000000000000000", "5160", nullptr, "Error"},
             {"5160", "99999999999999999999", nullptr, "Error"},
             {"5160", "9223372036854775808", nullptr, "Error"},
         }) {
        standIn("curl", "printf https://host/releases/tag/" + QByteArray(newest));
        for (const auto& [name, revision] : {std::pair("CLOVERX64.efi", x64), {"CLOVERIA32.efi", ia32}}) {
            // Removes what the previous row left, or a loader meant to be absent would still be
            // found.
            QFile::remove(loaders + name);
            // The revision stands between bytes that are not text, as in a real binary, so the
            // search has to cope with a zero byte on either side.
            if (revision)
                put(loaders + name, QByteArray("\0\xFF", 2) + "Clover revision: " + revision + '\0');
        }
        const QString said = check_update();
        EXPECT_EQ(isError(said) ? "Error" : said, QString(answer)) << newest << ' ' << x64 << ' ' << ia32;
    }
}
