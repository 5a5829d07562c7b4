/*
 * Exercises the helpers for files, folders and child processes on a real file system: replacing a
 * file whole, overwriting it in place, keeping a private temporary folder, copying a tree and
 * running programs. A typical file test builds its files in the sandbox with put and path, sets up
 * a hazard such as a planted link or a write limit, and calls one helper. It then compares
 * contents, modes and the list of names in the folder, so that a stray temporary shows up as well.
 * Order matters in the setup: limits, links and times come after the files they act on.
 */
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/replacement.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

#include <array>
#include <ctime>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>

using namespace std::chrono_literals;
using Platform = Sandbox;

TEST_F(Platform, AFailedWriteLeavesTheEarlierContentAndSaysWhy)
{
    using Write = Status (*)(const QString&, const QByteArray&);
    // Both functions have further parameters with defaults, which a plain function pointer cannot
    // carry. A lambda that captures nothing converts to the two-parameter pointer, so one loop can
    // run both ways of writing.
    const Write replaced = [](const QString& file, const QByteArray& content) {
        return writeFileSafely(file, content);
    };
    const Write inPlace = [](const QString& file, const QByteArray& content) {
        return overwriteInPlace(file, content);
    };
    for (const Write write : {replaced, inPlace}) {
        // Small enough to stay in Qt's buffer, and too large for it.
        for (const int size : {300, 8000, 100'000}) {
            // The file is put back to 100 bytes on each round and before the limit is set, so the
            // setup is not what fails. Every size tried is above 200 while the earlier content is
            // below it, which leaves room to have the old bytes there again after a failed write
            // in place.
            const QString file = put("folder/file", QByteArray(100, 'o'));
            const FullDisk disk(200);
            EXPECT_THAT(write(file, QByteArray(size, 'n')).message(), Says("File too large")) << size;
            EXPECT_EQ(contentOf(file), QByteArray(100, 'o'));
            // A replacement that failed must take its temporary with it: the folder holds the one
            // name and nothing beside it.
            EXPECT_EQ(namesIn(path("folder")), QStringList{"file"});
        }
    }
}

TEST_F(Platform, ASafeWriteReplacesTheTargetOfALinkKeepsTheModeAndLeavesNothingElse)
{
    // Mode 0640 differs from the usual modes of new files, so a replacement that merely took the
    // default would be noticed. The link's text is relative and is read from the folder that holds
    // the link.
    const QString file = put("folder/file", "earlier");
    ASSERT_EQ(chmod(qPrintable(file), 0640), 0);
    ASSERT_TRUE(QFile::link("file", path("folder/link")));
    EXPECT_TRUE(writeFileSafely(path("folder/link"), "later"));
    EXPECT_EQ(contentOf(file), "later");
    EXPECT_TRUE(QFileInfo(path("folder/link")).isSymLink());
    struct stat written {};
    ASSERT_EQ(stat(qPrintable(file), &written), 0);
    // The mask drops the bits for the file's type and keeps the permissions together with the
    // set-user-ID, set-group-ID and sticky bits.
    EXPECT_EQ(written.st_mode & 07777, 0640U);
    EXPECT_EQ(namesIn(path("folder")), (QStringList{"file", "link"}));

    put("folder/taken/inside", "");
    // Renaming over a file asks for rights on the folder only, so a protected file could be
    // replaced without any error from the system. The refusal therefore has to come from a check
    // of the file itself, here reached through the link.
    protect(file);
    EXPECT_THAT(writeFileSafely(path("folder/taken"), "new").message(), Says("refers to a directory"));
    EXPECT_THAT(writeFileSafely(path("folder/link"), "new").message(), Says("is not writable"));
    EXPECT_EQ(contentOf(file), "later");
    // The two refused writes added nothing; "taken" is the folder made by the setup above.
    EXPECT_EQ(namesIn(path("folder")), (QStringList{"file", "link", "taken"}));
}

TEST_F(Platform, ASafeWriteFollowsEachLinkFromTheFolderWhereItReallyLies)
{
    // "via" leads into real/deep, so a ".." in a link found through it climbs to real, not to the home folder.
    QDir().mkpath(path("real/deep"));
    QDir().mkpath(path("loop"));
    // This is where "via/dangling" would end if ".." were resolved on the text of the path:
    // "via/../made.plist" shortens to "made.plist" in the home folder.
    const QString unrelated = put("made.plist", "unrelated");
    // Take "via/first": it lies in real/deep, so "../hop" means real/hop. That one reads
    // "../via/../last" from real, enters real/deep through via, climbs back to real and ends at
    // real/last. The two links in loop lead to each other and reach no file.
    const std::pair<const char*, const char*> links[] = {
        {"via", "real/deep"},          {"real/deep/dangling", "../made.plist"},
        {"real/deep/first", "../hop"}, {"real/hop", "../via/../last"},
        {"loop/one", "two"},           {"loop/two", "../loop/one"},
    };
    for (const auto& [link, text] : links)
        ASSERT_EQ(symlink(text, qPrintable(path(link))), 0) << link;
    // A null target marks the path that must be refused.
    const struct {
        const char* written;
        const char* reached;
    } cases[] = {
        {"via/dangling", "real/made.plist"},
        {"via/first", "real/last"},
        {"loop/one", nullptr},
    };
    for (const auto& [written, reached] : cases) {
        const Status saved = writeFileSafely(path(written), "saved");
        if (reached) {
            EXPECT_EQ(saved.message(), "") << written;
            EXPECT_EQ(contentOf(path(reached)), "saved") << written;
            // The file that was reached is removed again, so the lists of names below show only
            // the links and any temporary left behind.
            QFile::remove(path(reached));
        } else {
            EXPECT_EQ(saved.message(), "The symbolic links at " + path(written) + " lead round in a loop");
        }
    }
    EXPECT_EQ(contentOf(unrelated), "unrelated");
    // These are the places in the home folder that a reading of the link texts alone would have
    // created.
    EXPECT_FALSE(QFile::exists(path("hop")) || QFile::exists(path("last")));
    EXPECT_EQ(namesIn(path("real")), (QStringList{"deep", "hop"}));
    EXPECT_EQ(namesIn(path("real/deep")), (QStringList{"dangling", "first"}));
    EXPECT_EQ(namesIn(path("loop")), (QStringList{"one", "two"}));
    // A replacement renamed over a link, in place of its target, would have turned the link into a
    // plain file.
    for (const auto& [link, text] : links)
        EXPECT_TRUE(QFileInfo(path(link)).isSymLink()) << link;
}

TEST_F(Platform, ASafeWriteRemovesOnlyTheOldLeftoversOfCutOffSavesOfTheSameFile)
{
    // Longer than a temporary's name may be with the whole of it in it: 221 bytes of it are kept, and a digest.
    const QString longName = QString(240, 'l') + ".plist";
    const QString file = put("folder/config.plist", "earlier");
    const QString longFile = put("folder/" + longName, "earlier");
    const QString gone = put("folder/.config.plist.ombrelin-0ab12z", "a copy left by a save that was cut off");
    enum Kind : std::uint8_t { Plain, Pipe, Link, SecondName, Held };
    // Each entry fails at least one condition for removal, and nearly all are a day old so that
    // their age cannot be what saves them. The first is the reverse: its name has the right form,
    // and only its fresh time keeps it.
    const struct {
        QString name;
        bool old;
        Kind kind = Plain;
    } kept[] = {
        {".config.plist.ombrelin-9zz99y", false}, // a save in another window
        {".config.plist-backup", true},           // copies that people make
        {".config.plist-before", true},
        {".config.plist-200101", true},
        {".config.plist-0ab12z", true},
        {".config.plist.bak", true},
        {".config.plist.ombrelin-0ab12", true}, // not the form
        {".config.plist.ombrelin-0AB12Z", true},
        {".ombrelin-0ab12z", true},
        {".other.plist.ombrelin-0ab12z", true}, // another file's, also where its name starts the long one
        {'.' + longName.left(32) + ".ombrelin-0ab12z", true},
        {'.' + longName.left(200) + ".ombrelin-0ab12z", true},
        {'.' + longName.left(221) + ".ombrelin-0ab12z", true},
        {'.' + longName.left(238) + ".ombrelin-0ab12z", true},
        {".config.plist.ombrelin-pipe00", true, Pipe}, // of the form, but no plain file
        {".config.plist.ombrelin-link00", true, Link},
        {".config.plist.ombrelin-hard00", true, SecondName}, // a plain file that has another name as well
        {".config.plist.ombrelin-held00", true, Held},       // a save that still runs, however long it has run
    };
    // A flock lasts as long as its open file, so the descriptors must stay open until both writes
    // are done. The guard closes them even when an assertion ends the test early, and runs before
    // the vector is destroyed because it is declared after it.
    std::vector<int> holding;
    const auto releasing = qScopeGuard([&holding] { std::ranges::for_each(holding, close); });
    for (const auto& [name, old, kind] : kept) {
        const QString made = path("folder/" + name);
        if (kind == Pipe) {
            ASSERT_EQ(mkfifo(qPrintable(made), 0600), 0);
        } else if (kind == Link) {
            ASSERT_EQ(symlink("config.plist", qPrintable(made)), 0);
        } else {
            put(made, "kept");
        }
        if (kind == SecondName) {
            // The second name lies outside the folder, so it raises the file's link count without
            // adding to the names counted at the end.
            ASSERT_EQ(link(qPrintable(made), qPrintable(path("elsewhere"))), 0);
        }
        if (kind == Held) {
            holding.push_back(open(qPrintable(made), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(flock(holding.back(), LOCK_EX), 0);
        }
        // The times are set last, since writing the content would make the file new again.
        // AT_SYMLINK_NOFOLLOW gives the link its own old time instead of changing config.plist,
        // which it points to.
        const timespec then[] = {{std::time(nullptr) - (old ? 24 * 3600 : 0), 0},
                                 {std::time(nullptr) - (old ? 24 * 3600 : 0), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, qPrintable(made), then, AT_SYMLINK_NOFOLLOW), 0) << name.toStdString();
    }
    // An hour is old enough for removal, while the kept entries have 24 times that age.
    makeOlder(gone, std::chrono::hours(1));
    EXPECT_TRUE(writeFileSafely(file, "later"));
    EXPECT_TRUE(writeFileSafely(longFile, "later"));
    EXPECT_EQ(contentOf(file), "later");
    EXPECT_EQ(contentOf(longFile), "later");
    EXPECT_FALSE(QFile::exists(gone));
    for (const auto& [name, old, kind] : kept)
        EXPECT_TRUE(QFileInfo(path("folder/" + name)).isSymLink() || QFileInfo::exists(path("folder/" + name)))
            << name.left(40).toStdString();
    // The two files that were saved come on top of the entries kept: 18 + 2 = 20 names. A leftover
    // removed by mistake or a temporary left behind changes the count.
    EXPECT_EQ(namesIn(path("folder")).size(), std::size(kept) + 2);
}

TEST_F(Platform, AReplacementIsMadeAndPutInPlaceInsideTheFolderThatWasOpened)
{
    const QString file = put("folder/config.plist", "earlier");
    // The descriptor stays with the directory itself, so the rename that follows does not affect
    // it.
    const int folder = open(qPrintable(path("folder")), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const auto closing = qScopeGuard([folder] { close(folder); });
    // The folder's name now leads elsewhere; the replacement follows the folder, not the name.
    ASSERT_TRUE(QDir().rename(path("folder"), path("moved")));
    // A second file of the same path and name would be overwritten if the replacement looked the
    // folder up by name again.
    put("folder/config.plist", "another folder's");
    {
        Result<Replacement> replacement = Replacement::inFolder(folder, "config.plist", 0644, geteuid());
        ASSERT_TRUE(replacement) << replacement.message().toStdString();
        ASSERT_EQ(write(replacement->handle(), "later", 5), 5);
        struct stat earlier {};
        // putInPlace is handed the state of the entry that it is to replace, taken through the
        // same descriptor and without following a link.
        ASSERT_EQ(fstatat(folder, "config.plist", &earlier, AT_SYMLINK_NOFOLLOW), 0);
        EXPECT_TRUE(replacement->putInPlace(&earlier));
    }
    EXPECT_EQ(contentOf(path("moved/config.plist")), "later");
    EXPECT_EQ(namesIn(path("moved")), QStringList{"config.plist"});
    EXPECT_EQ(contentOf(path("folder/config.plist")), "another folder's");
    EXPECT_EQ(namesIn(path("folder")), QStringList{"config.plist"});
    {
        // This one goes out of scope without being put in place, which must remove its temporary
        // and leave the content saved before.
        Result<Replacement> dropped = Replacement::inFolder(folder, "config.plist", 0644, geteuid());
        ASSERT_TRUE(dropped);
    }
    EXPECT_EQ(namesIn(path("moved")), QStringList{"config.plist"});
    EXPECT_EQ(contentOf(QString(file).replace("/folder/", "/moved/")), "later");
}

TEST_F(Platform, ASafeWriteKeepsEveryModeBitAccessListAttributeAndFlag)
{
    const QString file = put("folder/file", "earlier");
    const auto acl = [&file] { return runProcess("getfacl", {"--omit-header", "--numeric", file}).output; };
    // The value comes without a terminating zero, so its size sets the length. On failure the
    // system's reason is returned as text, and the comparison below then shows why the attribute
    // is missing.
    const auto note = [&file] {
        std::array<char, 64> value{};
        const ssize_t size = getxattr(qPrintable(file), "user.note", value.data(), value.size());
        return size < 0 ? QByteArray("(none): ") + qt_error_string(errno).toUtf8() : QByteArray(value.data(), size);
    };
    ASSERT_TRUE(runProcess("setfacl", {"-m", "u:1234:r--", file}).succeeded());
    ASSERT_EQ(setxattr(qPrintable(file), "user.note", "kept", 4, 0), 0) << qt_error_string(errno).toStdString();
    ASSERT_THAT(acl().toStdString(), testing::HasSubstr("user:1234:r--"));
    // No dump and no access time: flags of the file system that the owner sets and a new file can carry.
    const auto flags = [&file] { return runProcess("lsattr", {file}).output.split(' ').value(0); };
    const ProcessOutcome flagged = runProcess("chattr", {"+dA", file});
    ASSERT_TRUE(flagged.succeeded()) << flagged.errors.toStdString();
    const QByteArray earlierFlags = flags();
    // If the file system had not taken the flags, comparing them before and after would prove
    // nothing.
    ASSERT_THAT(earlierFlags.toStdString(), testing::MatchesRegex(".*d.*A.*"));
    // The set-group-ID, set-user-ID and sticky bits, each with the access list's mask that its group bits give.
    for (const mode_t mode : {02664U, 04750U, 01604U}) {
        // On a file with an access list chmod writes the group bits into the list's mask, so the
        // list is read only after it. With 01604 the mask becomes empty, while the entry for user
        // 1234 must still be there after the save.
        ASSERT_EQ(chmod(qPrintable(file), mode), 0);
        const QByteArray earlierAcl = acl();
        EXPECT_TRUE(writeFileSafely(file, "later"));
        struct stat written {};
        ASSERT_EQ(stat(qPrintable(file), &written), 0);
        EXPECT_EQ(written.st_mode & 07777, mode);
        EXPECT_EQ(acl(), earlierAcl);
        EXPECT_EQ(note(), "kept");
        EXPECT_EQ(flags(), earlierFlags);
    }
    EXPECT_EQ(contentOf(file), "later");
    EXPECT_EQ(namesIn(path("folder")), QStringList{"file"});
}

TEST_F(Platform, ASafeWriteGivesNoAccessThatTheEarlierFileDidNotGive)
{
    QDir().mkpath(path("shared"));
    // The default list of a folder is given to each file created in it, and so to a temporary as
    // well. A save that only copied the mode would let user 777 into a file that had shut that
    // user out.
    ASSERT_TRUE(runProcess("setfacl", {"-d", "-m", "u:777:rwx", path("shared")}).succeeded());
    const auto acl = [](const QString& file) {
        return runProcess("getfacl", {"--omit-header", "--numeric", "--absolute-names", file}).output;
    };
    // The file was created in the shared folder too, so the inherited entries are stripped and the
    // mode is set afterwards.
    const QString bare = put("shared/bare.plist", "earlier");
    ASSERT_TRUE(runProcess("setfacl", {"-b", bare}).succeeded());
    ASSERT_EQ(chmod(qPrintable(bare), 0660), 0);
    const QString own = put("shared/own.plist", "earlier");
    ASSERT_TRUE(runProcess("setfacl", {"--set", "u::rw-,u:1234:r--,g::r--,m::r--,o::---", own}).succeeded());
    const QString fresh = path("shared/fresh.plist");
    // The lists are taken before any save, one from a file with no entries beyond the mode, the
    // other with an entry and a mask of its own.
    struct {
        QString file;
        QByteArray earlier;
    } cases[] = {{bare, acl(bare)}, {own, acl(own)}};
    // Checks the setup: if the entry for 777 were still there, its presence after the save would
    // go unnoticed.
    ASSERT_THAT(cases[0].earlier.toStdString(), testing::Not(testing::HasSubstr("777")));
    ASSERT_THAT(cases[1].earlier.toStdString(), testing::HasSubstr("user:1234:r--"));
    for (const auto& [file, earlier] : cases) {
        EXPECT_TRUE(writeFileSafely(file, "later"));
        EXPECT_EQ(contentOf(file), "later");
        EXPECT_EQ(acl(file), earlier) << file.toStdString();
    }
    struct stat written {};
    ASSERT_EQ(stat(qPrintable(bare), &written), 0);
    EXPECT_EQ(written.st_mode & 07777, 0660U);
    // A file that was not there takes what its folder gives, as every new file does.
    EXPECT_TRUE(writeFileSafely(fresh, "new"));
    // getfacl prints the entry as rwx even where the mask narrows what it grants, so the text is
    // found whatever mode the new file got.
    EXPECT_THAT(acl(fresh).toStdString(), testing::HasSubstr("user:777:rwx"));
}

TEST_F(Platform, AFailureThatQtHasNoWordsForIsNamedInTheSystems)
{
    // Qt's own temporary name for it would be longer than a name may be.
    QSaveFile file(put(QString(250, 'n'), "earlier"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(writeAll(file, "later"));
    EXPECT_EQ(commitSafely(file).message(), "File name too long");
}

TEST_F(Platform, TheVolumeOfAnyPathIsFound)
{
    // The current folder, and the nearest folder that exists.
    for (const QString& item : {QString(), path("no/such/file"), QString("no/such/file")})
        EXPECT_TRUE(volumeTakesWrites(item)) << item.toStdString();
}

TEST_F(Platform, OverwritingInPlaceLeavesNoTail)
{
    // Without cutting the file to its new length, the 13 bytes would read "shortger text"
    // afterwards.
    const QString file = put("file", "a longer text");
    EXPECT_TRUE(overwriteInPlace(file, "short"));
    EXPECT_EQ(contentOf(file), "short");
}

TEST_F(Platform, AWriteInPlaceWritesOnlyTheFileThatItChecked)
{
    // The file is swapped for a link to a private file of the saver's: after the document was read, or while the
    // write is under way.
    for (const bool whileWriting : {false, true}) {
        SCOPED_TRACE(whileWriting ? "while writing" : "before the save");
        const QString secret = put("private/secret", "private");
        const QString file = put("shared/config.plist", "earlier");
        const QString aside = path("shared/aside");
        bool swapped = false;
        // The swap happens once however often it is called: once swapped is true, neither the
        // rename nor the link is tried again. This matters because the padding callback may run
        // more than once.
        const auto swap = [&] {
            swapped = swapped || (QFile::rename(file, aside) && QFile::link(secret, file));
            return swapped;
        };
        if (!whileWriting) {
            ASSERT_TRUE(swap());
        }
        // The padding function is called in the course of the write, which makes it a hook for
        // changing the file at that moment. It still returns the normal padding, so the write goes
        // on as usual.
        const Padding pad = [&](const QByteArray& content, qsizetype length) {
            EXPECT_TRUE(swap());
            return padWithBlanks(content, length);
        };
        const Status saved = overwriteInPlace(file, "later", pad);
        // A swap during the write finds the right file already open, so the content lands in it
        // under its new name, aside. A swap before the write is found out, and neither file
        // changes.
        if (whileWriting) {
            EXPECT_EQ(saved.message(), "");
            EXPECT_EQ(contentOf(aside), "later");
        } else {
            EXPECT_EQ(saved.message(),
                      "The file " + file + " was replaced by another since it was checked, so nothing was written");
            EXPECT_EQ(contentOf(aside), "earlier");
        }
        EXPECT_EQ(contentOf(secret), "private");
        EXPECT_TRUE(QFileInfo(file).isSymLink());
        EXPECT_EQ(namesIn(path("shared")), (QStringList{"aside", "config.plist"}));
        // The next round needs a plain file at this path again; with the link still there, the
        // setup would work on the swapped state.
        ASSERT_TRUE(QDir(path("shared")).removeRecursively());
    }
}

TEST_F(Platform, AWriteOfTheFileItselfRefusesALinkThatHasTakenItsPlace)
{
    const QString secret = put("private/secret", "private");
    const QString file = put("shared/config.plist", "earlier");
    ASSERT_TRUE(QFile::rename(file, path("shared/aside")) && QFile::link(secret, file));
    // By default a safe write follows a link to its target. With followsLinks off, a link at the
    // path counts as another file having taken its place.
    EXPECT_EQ(writeFileSafely(file, "later", padWithBlanks, {.followsLinks = false}).message(),
              "The file " + file + " was replaced by another since it was checked, so nothing was written");
    EXPECT_EQ(contentOf(secret), "private");
    EXPECT_EQ(contentOf(path("shared/aside")), "earlier");
    EXPECT_TRUE(QFileInfo(file).isSymLink());
}

TEST_F(Platform, TheTemporaryFolderThatWasTakenIsLeftAndNothingIsRemovedThroughALink)
{
    const QByteArray earlierTemporary = qgetenv("TMPDIR");
    // The folder is removed while TMPDIR still names the sandbox, and only then is the variable
    // put back for the tests that follow.
    const auto restoring = qScopeGuard([&earlierTemporary] {
        folders::removeTemporaryFolder();
        qputenv("TMPDIR", earlierTemporary);
    });
    const QString shared = path("tmp");
    QDir().mkpath(shared);
    qputenv("TMPDIR", QFile::encodeName(shared));
    const QStringList mine{"precious.txt", "sub/also.txt"};
    // A cleaner removes the working folder from a folder like /tmp; or, where the folder above has no sticky bit,
    // someone renames it away. Then a link of its name is planted, to a folder of the user's.
    const struct {
        const char* taken;
        mode_t sharedMode;
        bool renamed;
    } cases[] = {{"by a cleaner", 01777, false}, {"by a rename", 0777, true}};
    for (const auto& [taken, sharedMode, renamed] : cases) {
        SCOPED_TRACE(taken);
        ASSERT_EQ(chmod(qPrintable(shared), sharedMode), 0);
        // Drops any folder still in use, so that the next call makes one below the shared folder
        // with the mode just set.
        folders::removeTemporaryFolder();
        const QString first = folders::temporary({});
        ASSERT_TRUE(first.startsWith(shared + "/ombrelin-")) << first.toStdString();
        put(folders::temporary("config_temp.plist"), "working copy");
        if (renamed) {
            ASSERT_TRUE(QDir().rename(first, first + "-away"));
        } else {
            ASSERT_TRUE(QDir(first).removeRecursively());
        }
        for (const QString& name : mine)
            put("mine/" + name, "mine");
        // The link carries the exact name of the working folder, so a path remembered as text
        // would now lead into the user's files.
        ASSERT_TRUE(QFile::link(path("mine"), first));

        // The name is taken by a link that the program did not make, so a new folder under another
        // name is expected, and the link stays as it is.
        const QString second = folders::temporary({});
        EXPECT_NE(second, first);
        put(folders::temporary("config_temp.plist"), "working copy");
        folders::removeTemporaryFolder();
        EXPECT_FALSE(QFileInfo::exists(second));
        EXPECT_TRUE(QFileInfo(first).isSymLink());
        for (const QString& name : mine)
            EXPECT_EQ(contentOf(path("mine/" + name)), "mine") << name.toStdString();
        EXPECT_EQ(namesIn(path("mine")), (QStringList{"precious.txt", "sub"}));
        // What the program made goes, wherever it was taken to.
        if (renamed) {
            // The renamed folder can no longer be reached by its old path, yet the working copy
            // inside it has to be gone.
            EXPECT_EQ(namesIn(first + "-away"), QStringList());
        }
        // Removes the link itself and not what it leads to, and then clears the rest so that the
        // second case starts afresh.
        QFile::remove(first);
        QDir(first + "-away").removeRecursively();
        QDir(path("mine")).removeRecursively();
    }
}

TEST_F(Platform, ReadingAPipeFailsInsteadOfWaiting)
{
    // Opening a pipe for reading normally blocks until a writer comes. None does here, so a plain
    // open would hang the test.
    ASSERT_EQ(mkfifo(qPrintable(path("pipe")), 0600), 0);
    EXPECT_FALSE(readFile(path("pipe")));
}

TEST_F(Platform, CopiesAFolderTree)
{
    put("from/tree/.dot", "1");
    put("from/tree/below/file", "2");
    // The tree arrives under its own name inside the destination, hidden files and subfolders
    // included. Joining the two contents checks both files at once, as "1" and "2" give "12".
    EXPECT_TRUE(CopyFileorFolder(path("from/tree"), path("Desktop")));
    EXPECT_EQ(contentOf(path("Desktop/tree/.dot")) + contentOf(path("Desktop/tree/below/file")), "12");
    EXPECT_FALSE(CopyFileorFolder(path("from/missing"), path("Desktop")));
}

TEST_F(Platform, TheTemporaryFolderIsPrivateEvenAfterACleanerRemovedIt)
{
    // Asking for the folder again after its removal has to make a new one, open to its owner
    // alone.
    ASSERT_TRUE(QDir(folders::temporary({})).removeRecursively());
    struct stat folder {};
    ASSERT_EQ(stat(qPrintable(folders::temporary({})), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700U);
}

// What else has a name in it, as a leftover of the user's own or a link, is never followed: a file is made anew in its
// place, and only a plain file is read.
TEST_F(Platform, TheWorkingFolderMakesItsFilesAnewAndReadsNoneThroughALink)
{
    const QString secret = put("private/secret", "private");
    const QString folder = folders::temporary({});
    ASSERT_FALSE(folder.isEmpty());
    // Each case occupies the file's name with something that a careless open would follow or wait
    // on.
    const struct {
        const char* planted;
        std::function<void(const QString& place)> plant;
    } cases[] = {
        {"a link to a file", [&](const QString& place) { QFile::link(secret, place); }},
        {"a link to nothing", [&](const QString& place) { QFile::link(path("private/missing"), place); }},
        {"a pipe", [&](const QString& place) { mkfifo(qPrintable(place), 0600); }},
    };
    for (const auto& [planted, plant] : cases) {
        SCOPED_TRACE(planted);
        const QString place = QDir(folder).filePath("config_temp.plist");
        plant(place);
        // At this point the name holds only the planted item, so reading has to fail; after the
        // put, the same call returns the content.
        EXPECT_FALSE(workingFolder::read("config_temp.plist"));
        EXPECT_EQ(workingFolder::put("config_temp.plist", "working copy").message(), "");
        EXPECT_EQ(contentOf(place), "working copy");
        EXPECT_FALSE(QFileInfo(place).isSymLink());
        EXPECT_EQ(*workingFolder::read("config_temp.plist"), "working copy");
        // Frees the name for the next item to be planted.
        workingFolder::remove("config_temp.plist");
        EXPECT_FALSE(QFileInfo::exists(place));
        EXPECT_EQ(contentOf(secret), "private");
        // Writing through the link to nothing would have created "missing" in this folder.
        EXPECT_EQ(namesIn(path("private")), QStringList{"secret"});
    }
    // A name that climbs out of the folder is refused before anything is written beside it.
    EXPECT_THAT(workingFolder::put("../escaped", "x").message(), Says("No file can be named"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder).path() + "/escaped"));
}

TEST_F(Platform, ArgumentsReachAProgramAsTheyAre)
{
    // Spaces, quotes, a command substitution and a backslash would each be altered if a shell took
    // part in the call.
    const QString nasty = "a b; $(touch x) `y` \"'\\";
    EXPECT_EQ(runProcess("printf", {"%s", nasty}).output, nasty.toUtf8());
    EXPECT_EQ(runProcess("sh", {"-c", "exit 3"}).exitCode, 3);
    EXPECT_FALSE(runProcess("no-such-program", {}).succeeded());
    // The shell kills itself, so there is no normal exit, and that must not be taken for success.
    EXPECT_FALSE(runProcess("sh", {"-c", "kill -KILL $$"}).succeeded());
}

TEST_F(Platform, AProgramThatBreaksItsLimitsIsStopped)
{
    // sleep prints nothing, so only the limit of 50 ms can end it early. The program yes writes
    // without end and has 600 s, so the amount of its output has to stop it.
    EXPECT_FALSE(runProcess("sleep", {"600"}, ProcessLimits{50ms, 1000, 1 << 30}).succeeded());
    EXPECT_FALSE(runProcess("yes", {}, ProcessLimits{600s, 1000, 1 << 30}).succeeded());
}
