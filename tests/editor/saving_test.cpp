/*
 * Checks that a save leaves either the earlier document or the new one, whole, by whichever way
 * the file can be reached. Saving drives the editor and replaces pkexec with a script, while
 * KilledSave runs one save in another process under strace and stops it at chosen system calls.
 * The routes differ in what is write-protected: nothing, the folder, or the folder and the file.
 * After a save the tests compare the content, the format, the names left in the folder and whether
 * the document still counts as edited.
 */
#include "platform/folders.h"
#include "platform/process.h"
#include "support/program.h"
#include "support/save_once.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <array>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

// A plain file is replaced by a rename, a file in a protected folder is written in place, and a
// protected file goes through pkexec. The naming functions below use the values as indexes, so the
// order matters.
enum Route : std::uint8_t { Plain, ProtectedFolder, ProtectedFile };

// Holds a double space, quotes, a star and shell syntax. A script that used the name without
// quoting it would split or expand it and miss the file.
const QString nastyName = "my  config; $(touch pwned) `x` 'q' & *.plist";
// The two literals differ only in QPI, so typing 2 there turns one into the other.
const QString before = "{'CPU': {'QPI': 1}, 'Boot': {'Arguments': '-v'}}";
const QString after = "{'CPU': {'QPI': 2}, 'Boot': {'Arguments': '-v'}}";

class Saving : public Program {
protected:
    // The third argument of the command is taken as the target's path, so its position must not
    // change. The file "asked" shows afterwards that the rights were requested, and the command's
    // own exit status is passed on.
    Saving()
    {
        // Grants the rights as far as a user can: to the target's folder, while the command runs.
        standIn("pkexec", R"sh(folder=$(dirname "$3"); touch "$HOME/asked"
                            chmod u+w "$folder"; "$@"; status=$?; chmod u-w "$folder"; exit $status)sh");
    }

    // The file is written before the folder is protected, because no new file could be made there
    // afterwards.
    QString place(const QByteArray& content, Route route)
    {
        QString file = put("E F I/" + nastyName, content);
        if (route != Plain)
            protect(path("E F I"));
        if (route == ProtectedFile)
            protect(file);
        return file;
    }
};

// Runs a test for each route in both plist formats.
class EveryRoute : public Saving, public testing::WithParamInterface<std::tuple<Route, bool>> {
protected:
    static Route route() { return std::get<Route>(GetParam()); }
    static bool isBinary() { return std::get<bool>(GetParam()); }
    static QByteArray encoded(const QString& literal) { return isBinary() ? binaryPlist(literal) : xmlPlist(literal); }

    void expectSaved(const QString& file, const QString& literal)
    {
        EXPECT_EQ(stored(file), value(literal));
        // A binary plist begins with "bplist", so this shows that the save kept the format of the
        // file.
        EXPECT_EQ(contentOf(file).startsWith("bplist"), isBinary());
        // A temporary file left behind would appear here as a second name.
        EXPECT_EQ(namesIn(path("E F I")), QStringList{nastyName});
        EXPECT_EQ(shown("NSPathControl1"), file);
        EXPECT_FALSE(edited());
    }
};

std::string nameOf(const testing::TestParamInfo<EveryRoute::ParamType>& test)
{
    const auto [route, isBinary] = test.param;
    // Joins the two values into one word, as ProtectedFolder and true give ProtectedFolderBinary.
    // Test names may hold only letters, digits and underscores.
    return std::array{"Plain", "ProtectedFolder", "ProtectedFile"}.at(route) + std::string(isBinary ? "Binary" : "Xml");
}

// The arguments of `env` that save once under strace with `options`.
QStringList straced(const QStringList& options, const QString& file, const QString& note)
{
    // The leak checker cannot work in a traced process.
    const QStringList command = QStringList{"ASAN_OPTIONS=detect_leaks=0", "strace", "-f", "-qq"} + options;
    // With -f strace follows the programs that are started as well, and -qq silences its own
    // remarks, so that standard error can be compared with the program's message.
    return command + saveOnceCommand(file, note);
}

// One save in a process of its own, under strace: its system calls that change files are counted, and the process
// is then killed at each of them in turn.
class KilledSave : public Sandbox, public testing::WithParamInterface<std::tuple<Route, bool, bool>> {
protected:
    // A call that is not listed here is neither counted nor used as a point to kill the save at.
    static constexpr auto changingCalls = "write,pwrite64,writev,pwritev,ftruncate,fsync,fdatasync,fallocate,rename,"
                                          "renameat,renameat2,link,linkat,unlink,unlinkat,chmod,fchmod,fchmodat,"
                                          "chown,fchown,fchownat,copy_file_range,setxattr,fsetxattr,lsetxattr";

    static Route route() { return std::get<0>(GetParam()); }
    static bool isBinary() { return std::get<1>(GetParam()); }
    static bool grows() { return std::get<2>(GetParam()); }

    QString place(const QString& literal)
    {
        const QByteArray content = isBinary() ? binaryPlist(literal) : xmlPlist(literal);
        const QString file = path("E F I/config.plist");
        // Made only on the first call. Later calls may find the folder protected and the file
        // already there.
        if (!QFile::exists(file))
            put(file, content);
        if (route() == ProtectedFolder)
            protect(path("E F I"));
        // Written in place, since the folder may be protected.
        QFile existing(file);
        EXPECT_TRUE(existing.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    existing.write(content) == content.size());
        // Carried over to the new file by a call of its own, at which the save is killed too.
        EXPECT_EQ(setxattr(qPrintable(file), "user.note", "kept", 4, 0), 0);
        return file;
    }

    // A missing note reads as "(none)", so a save that lost it fails the comparison with "kept". A
    // note too long for the 16 bytes would give the same answer.
    static QByteArray noteOf(const QString& file)
    {
        std::array<char, 16> note{};
        const ssize_t size = getxattr(qPrintable(file), "user.note", note.data(), note.size());
        return size < 0 ? "(none)" : QByteArray(note.data(), size);
    }

    struct Call {
        QString name;
        /// Not a write into a pipe, a socket or an event counter.
        bool reachesAFile = true;
    };

    /// The calls of the process that saves, not of the programs that it runs, in their order.
    std::vector<Call> callsOfSave(const QString& file, const QString& note)
    {
        // With -y strace prints what stands behind a descriptor, which lets the pattern below
        // recognise pipes, sockets and event counters.
        const QString trace = path("trace");
        EXPECT_TRUE(underStrace({"-y", "-o", trace, "-e", QString("trace=") + changingCalls}, file, note).succeeded());
        std::vector<Call> calls;
        QString saving;
        // Takes the process, the call and, if present, the kind of its first argument. "12
        // write(5<pipe:[7]>" gives 12, write and a call that reaches no file. The line on which an
        // interrupted call resumes does not match, so no call counts twice.
        static const QRegularExpression call(R"(^(\d+) +(\w+)\((\d+<(?:pipe|socket|anon_inode):)?)",
                                             QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch& match : call.globalMatch(QString::fromUtf8(contentOf(trace)))) {
            // The first call in the trace belongs to the process that saves, and lines of other
            // processes are passed over.
            if (saving.isEmpty())
                saving = match.captured(1);
            if (match.captured(1) == saving)
                calls.push_back({match.captured(2), match.captured(3).isEmpty()});
        }
        return calls;
    }

    static ProcessOutcome underStrace(const QStringList& options, const QString& file, const QString& note)
    {
        // The command starts with the setting of a variable, which only env can turn into the
        // environment of strace.
        return runProcess("env", straced(options, file, note));
    }
};

std::string nameOfKilled(const testing::TestParamInfo<KilledSave::ParamType>& test)
{
    const auto [route, isBinary, grows] = test.param;
    return std::array{"Plain", "ProtectedFolder"}.at(route) + std::string(isBinary ? "Binary" : "Xml") +
           (grows ? "Growing" : "Shrinking");
}

} // namespace

// Two routes, two formats and two directions of size give eight runs. ProtectedFile is left out,
// and nameOfKilled has no name for it.
INSTANTIATE_TEST_SUITE_P(, KilledSave,
                         testing::Combine(testing::Values(Plain, ProtectedFolder), testing::Bool(), testing::Bool()),
                         nameOfKilled);

TEST_P(KilledSave, LeavesTheEarlierOrTheNewDocumentAtEverySystemCall)
{
    // A long note of 3000 letters is put in or taken out, so the new file is clearly longer or
    // shorter than the earlier one. Written in place, a shorter document must also lose the old
    // end.
    const QString shortNote = "short";
    const QString longNote(3000, 'n');
    const QString note = grows() ? longNote : shortNote;
    const QString earlier = value("{'CPU': {'QPI': 1}, 'Note': '" + (grows() ? shortNote : longNote) + "'}");
    const QString later = value("{'CPU': {'QPI': 1}, 'Note': '" + note + "'}");
    const QString file = place(earlier);
    // This save runs to its end and supplies the list of calls; the loop below repeats it once for
    // each that reaches a file.
    const std::vector<Call> calls = callsOfSave(file, note);
    ASSERT_EQ(stored(file), later);
    EXPECT_EQ(noteOf(file), "kept");
    // Shows that the expected route was taken. Without these calls in the list, the kills would
    // say nothing about the steps that put the document in place.
    const QStringList placing = route() == Plain ? QStringList{"fsetxattr", "renameat2"} : QStringList{"pwrite64"};
    for (const QString& step : placing)
        EXPECT_TRUE(std::ranges::any_of(calls, [&](const Call& call) { return call.name == step; }))
            << step.toStdString();

    // Counted as strace counts them, by name.
    QHash<QString, int> seen;
    int leftovers = 0;
    for (std::size_t at = 0; at < calls.size(); ++at) {
        const auto& [call, reachesAFile] = calls[at];
        // The count goes up before the test for pipes, as strace counts those writes too. If the
        // first write goes to a pipe and the second to the file, the second needs when=2.
        const QString inject = "inject=" + call + ":signal=KILL:when=" + QString::number(++seen[call]);
        if (!reachesAFile)
            continue;
        // The kill before this one may have left either document, so the earlier one is put back.
        place(earlier);
        // Killed there, not stopped by a failure of its own.
        EXPECT_EQ(underStrace({"-o", "/dev/null", "-e", inject}, file, note).exitCode, -1) << inject.toStdString();
        const QString now = stored(file);
        EXPECT_TRUE(now == earlier || now == later) << inject.toStdString() << ": " << now.toStdString();
        EXPECT_EQ(contentOf(file).startsWith("bplist"), isBinary()) << inject.toStdString();
        EXPECT_EQ(noteOf(file), "kept") << inject.toStdString();

        // Only between naming the new file and renaming it does a kill leave it, under a temporary's name, and between
        // the exchange and the removal of the earlier file, which then bears that name. The next save removes it once
        // it is old enough to belong to no save that is still running.
        const QStringList names = namesIn(path("E F I"));
        // The kill comes as the call is entered, so the call before it has taken effect and this
        // one has not.
        const bool leavesOne = at > 0 && ((calls[at - 1].name == "linkat" && call == "renameat2") ||
                                          (calls[at - 1].name == "renameat2" && call == "unlinkat"));
        // The six characters at the end differ from save to save, so they are taken from the name
        // found. The name with the leading dot sorts first.
        if (names == QStringList{".config.plist.ombrelin-" + names.value(0).right(6), "config.plist"} && leavesOne) {
            ++leftovers;
            makeOlder(path("E F I/" + names.first()), std::chrono::hours(1));
            const QStringList save = saveOnceCommand(file, note);
            EXPECT_TRUE(runProcess(save.first(), save.sliced(1)).succeeded());
        }
        EXPECT_EQ(namesIn(path("E F I")), QStringList{"config.plist"}) << inject.toStdString();
    }
    // A rename has two such moments, after linkat and after renameat2. Writing in place makes no
    // temporary file in the folder.
    EXPECT_EQ(leftovers, route() == Plain ? 2 : 0);
}

TEST_F(Saving, ASaveThatIsHeldBeforeItsRenameKeepsItsTemporaryAndThenRefusesTheFileThatTookThePlace)
{
    const QString file = put("E F I/config.plist", xmlPlist(before));
    // Held for seconds with its temporary named, as on a slow volume, or by a process that was stopped.
    QProcess held;
    // The delay is in microseconds, so the save waits four seconds at the rename.
    held.start("env", straced({"-o", "/dev/null", "-e", "inject=renameat2:delay_enter=4000000"}, file, "held"));
    ASSERT_TRUE(held.waitForStarted());
    QString temporary;
    ASSERT_TRUE(eventually([&] {
        const QStringList names = namesIn(path("E F I"));
        // Two names mean that the temporary file has been given its name. It starts with a dot and
        // comes first.
        temporary = names.size() == 2 ? path("E F I/" + names.first()) : QString();
        return !temporary.isEmpty();
    }));
    ASSERT_THAT(temporary, Says("/.config.plist.ombrelin-"));
    // By its age alone the file could now be removed, but the save that made it is still running,
    // so the second save must leave it.
    makeOlder(temporary, std::chrono::hours(1));

    const QStringList save = saveOnceCommand(file, "second");
    const ProcessOutcome second = runProcess(save.first(), save.sliced(1));
    EXPECT_EQ(second.errors, "");
    EXPECT_EQ(stored(file, "Note"), value("'second'"));
    EXPECT_TRUE(QFileInfo::exists(temporary));
    // The second save put a new file in the place of the one that the held save opened, and that file stays.
    ASSERT_TRUE(held.waitForFinished(30'000));
    EXPECT_EQ(held.readAllStandardError(), "Could not open file for saving: The file " + file +
                                               " was replaced by another since it was checked, so nothing was written");
    EXPECT_EQ(held.exitCode(), 1);
    EXPECT_EQ(stored(file, "Note"), value("'second'"));
    // The held save has removed its own temporary file after refusing.
    EXPECT_EQ(namesIn(path("E F I")), QStringList{"config.plist"});
}

TEST_F(Saving, ARenameThatAMountRefusesFallsBackToAWriteInPlace)
{
    // A file mounted over the target, or one on another device, is refused by the rename with either cause; any
    // other refusal fails the save.
    const struct {
        // The cause that strace reports for the rename without carrying it out, and whether the
        // save should then go on in place.
        const char* cause;
        bool inPlace;
    } cases[] = {{"EBUSY", true}, {"EXDEV", true}, {"EACCES", false}};
    for (const auto& [cause, inPlace] : cases) {
        SCOPED_TRACE(cause);
        const QString file = put("E F I/config.plist", xmlPlist(before));
        struct stat earlier {};
        ASSERT_EQ(stat(qPrintable(file), &earlier), 0);
        const ProcessOutcome saved = runProcess(
            "env", straced({"-o", "/dev/null", "-e", QString("inject=renameat2:error=") + cause}, file, "saved"));
        struct stat now {};
        ASSERT_EQ(stat(qPrintable(file), &now), 0);
        // Writing in place keeps the inode, and so does a save that fails. A new number would mean
        // that the file was replaced after all.
        EXPECT_EQ(now.st_ino, earlier.st_ino);
        if (inPlace) {
            EXPECT_EQ(saved.errors, "");
            EXPECT_EQ(stored(file, "Note"), value("'saved'"));
        } else {
            EXPECT_EQ(saved.errors, "Could not open file for saving: Permission denied");
            EXPECT_EQ(stored(file), value(before));
        }
        EXPECT_EQ(namesIn(path("E F I")), QStringList{"config.plist"});
    }
}

INSTANTIATE_TEST_SUITE_P(, EveryRoute,
                         testing::Combine(testing::Values(Plain, ProtectedFolder, ProtectedFile), testing::Bool()),
                         nameOf);

TEST_P(EveryRoute, SavePutsEachSaveInPlace)
{
    const QString file = place(encoded(before), route());
    const auto mode = QFile::permissions(file);
    open(file);
    // The second save has to cope with the file that the first one put there, and its value brings
    // the document to the literal expected below.
    for (const char* qpi : {"3", "2"}) {
        type("qpi", qpi);
        command("SaveItem");
    }
    expectSaved(file, after);
    EXPECT_EQ(QFile::permissions(file), mode);
    // Only a file that is itself protected needs a password; with just the folder protected it is
    // still written directly.
    EXPECT_EQ(QFile::exists(path("asked")), route() == ProtectedFile);

    command("NewItem");
    EXPECT_FALSE(QFile::exists(folders::temporary("config_temp.plist")));
}

TEST_P(EveryRoute, SaveAsCarriesEverythingOverAndKeepsWhatOnlyTheTargetHas)
{
    const QString target =
        place(encoded("{'Boot': {'Other': 1}, 'Devices': {}, 'devices': 1, 'GUI': {'Theme': 'x'}}"), route());
    const QString original = openConfig(before);
    type("qpi", "3");
    willAnswer({target, "Yes"});
    command("SaveasItem");
    type("qpi", "2");
    command("SaveItem");
    // Devices and devices differ only in case and must both stay. Boot comes whole from the open
    // document, so Other goes, as does GUI.
    expectSaved(target, "{'Devices': {}, 'devices': 1, **" + after + '}');
    // After Save As the edits belong to the target, so the first file still has QPI 1.
    EXPECT_EQ(stored(original), value(before));
}

TEST_P(EveryRoute, AFullDiskIsReportedAndLosesNeitherFileNorEdits)
{
    const QString file = place(encoded(before), route());
    open(file);
    type("qpi", "2");
    // 5000 letters push the new document over the limit of 2000 bytes set below, in either format.
    control<TextField>("processortype").setText(QString(5000, 'x'));
    {
        // The limit ends with this block, so that the last save of the test can succeed.
        const FullDisk disk(2000);
        command("SaveItem");
    }
    const QString message = said();
    EXPECT_THAT(message, Says("was not saved"));
    EXPECT_THAT(message, Says("File too large"));
    EXPECT_TRUE(edited());
    // Compared byte by byte: the failed save must not even have rewritten the same content.
    EXPECT_EQ(contentOf(file), encoded(before));

    type("processortype", "");
    command("SaveItem");
    expectSaved(file, after);
}

TEST_F(Saving, AnyAnswerButCompletedIsAFailure)
{
    const QString file = place(xmlPlist(before), ProtectedFile);
    const QString script = path("bundle/Resources/copy_config.sh");
    open(file);
    click("panelCpuButton");
    // Success takes both the word and the status. "Completed" with exit status 1 fails, just as an
    // empty answer or another word with status 0 does.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { standIn("pkexec", "echo Request dismissed >&2; exit 126"); }, "Error: Request dismissed"},
        {[&] { put(script, "echo Perhaps"); }, "Perhaps"},
        {[&] { put(script, ""); }, "no answer"},
        {[&] { put(script, "echo Completed; exit 1"); }, "could not run"},
        {[&] { QFile::remove(script); }, "could not run"},
    };
    for (const auto& [arrange, reason] : cases) {
        arrange();
        command("SaveItem");
        EXPECT_THAT(said(), Says(reason));
        EXPECT_TRUE(edited());
        EXPECT_EQ(stored(file), value(before));
    }
}

TEST_F(Saving, AFailedSaveDoesNotTakeASectionFromTheOpenDocument)
{
    const QString file = openConfig("{'CPU': {'Unshown': 1}}");
    click("panelCpuButton");
    {
        // Ten bytes are too few for any plist, so the save fails while it writes.
        const FullDisk disk(10);
        command("SaveItem");
    }
    EXPECT_THAT(said(), Says("Could not open file for saving"));
    click("panelCpuButton");
    // No control shows this key, so it can come only from the document in memory. It would be
    // missing if the failed save had moved the section out instead of copying it.
    EXPECT_EQ(saved(), "{'CPU': {'Unshown': 1}}");
}

TEST_F(Saving, SaveWorksForANameAsLongAsTheFolderAllows)
{
    QStringList names;
    // With the six bytes of ".plist" the names have 248 to 255 bytes, and 255 is the usual limit.
    // A temporary name adds 17 bytes to the name, so here it has to be shortened.
    for (const int bytes : {248, 249, 250, 251, 252, 253, 254, 255})
        names << QString(bytes - 6, 'n') + ".plist";
    // Both names come to 254 bytes in UTF-8, 124 times 2 plus 6 and 62 times 4 plus 6. Shortening
    // them must count bytes, yet not cut a character in two.
    names << QString(124, QChar(0xe9)) + ".plist" << QString::fromUtf8("\U0001f4be").repeated(62) + ".plist";
    for (const QString& name : names) {
        const QString file = put("long/" + name, xmlPlist(before));
        open(file);
        type("qpi", "2");
        command("SaveItem");
        EXPECT_EQ(said(), "") << name.size();
        EXPECT_EQ(stored(file), value(after)) << name.size();
        EXPECT_EQ(namesIn(path("long")), QStringList{name});
        QFile::remove(file);
    }
}

TEST_F(Saving, ASaveToAVolumeMountedReadOnlySaysSoAndAsksForNoPassword)
{
    const QString file = put("volume/config.plist", xmlPlist(before));
    QDir().mkpath(path("mounted"));
    // A mount of its own, as a user may make one in a namespace of his own, and back to an ordinary user inside it.
    const QString script = R"(mount --bind "$1" "$2" && mount -o remount,bind,ro "$2" || exit 99
                              shift 2; exec unshare --user --map-user=65534 --map-group=65534 "$@")";
    // The two folders are the first arguments of the script, which drops them after mounting and
    // runs the rest as the save.
    const ProcessOutcome saved = runProcess("unshare", QStringList{"--user", "--map-root-user", "--mount", "sh", "-c",
                                                                   script, "sh", path("volume"), path("mounted")} +
                                                           saveOnceCommand(path("mounted/config.plist"), "note"));
    // The status 99 comes from the script when mounting fails, and the prefix from unshare itself.
    // Either way the system, not the save, is the reason, so the test is skipped.
    if (saved.exitCode == 99 || saved.errors.contains("unshare:"))
        GTEST_SKIP() << "This system lets no user mount in a namespace: " << saved.errors.toStdString();
    EXPECT_EQ(saved.exitCode, 1);
    EXPECT_EQ(saved.errors, "The volume " + path("mounted") + " is mounted read-only");
    EXPECT_FALSE(QFile::exists(path("asked")));
    // Read through the folder beneath the mount, which is still writable.
    EXPECT_EQ(contentOf(file), xmlPlist(before));
}

TEST_F(Saving, ALinkIsSavedByTheRouteOfItsTarget)
{
    const QString file = place(xmlPlist(before), ProtectedFile);
    QFile::link(file, path("link.plist"));
    // The link lies in a writable folder, but the file behind it is protected. Choosing the route
    // by the link would miss that.
    open(path("link.plist"));
    type("qpi", "2");
    command("SaveItem");
    EXPECT_EQ(stored(file), value(after));
    // A rename onto the path that was opened would have put a plain file in place of the link.
    EXPECT_TRUE(QFileInfo(path("link.plist")).isSymLink());
}

TEST_F(Saving, ALinkThatHasTakenTheOpenedFilesPlaceIsNotFollowed)
{
    for (const Route route : {Plain, ProtectedFolder}) {
        SCOPED_TRACE(route);
        const QString file = place(xmlPlist(before), route);
        // Has the same content as the opened file, so only the identity of the file can tell the
        // save that something else is there.
        const QString other = put("other.plist", xmlPlist(before));
        open(file);
        type("qpi", "2");
        // Swapping the file for a link needs write access to the folder, which is given back for
        // the moment and taken away again below.
        QFile::setPermissions(path("E F I"), QFile::permissions(path("E F I")) | QFile::WriteOwner);
        ASSERT_TRUE(QFile::remove(file) && QFile::link(other, file));
        if (route == ProtectedFolder)
            protect(path("E F I"));
        command("SaveItem");
        EXPECT_THAT(said(), Says("was replaced by"));
        EXPECT_EQ(stored(other), value(before));
        EXPECT_TRUE(QFileInfo(file).isSymLink());
        EXPECT_TRUE(edited());
        // Makes the folder writable again, so that the link can be removed and the next round can
        // place its file.
        QFile::setPermissions(path("E F I"), QFile::permissions(path("E F I")) | QFile::WriteOwner);
        QFile::remove(file);
    }
}

TEST_F(Saving, SaveAsThroughLinksWritesWhereTheyLeadAndNowhereElse)
{
    // "via" leads into real/deep, so the ".." of the link found through it climbs to real.
    QDir().mkpath(path("real/deep"));
    ASSERT_TRUE(QFile::link("real/deep", path("via")));
    ASSERT_TRUE(QFile::link("../made.plist", path("real/deep/new.plist")));
    // This is where the link would lead if the ".." were resolved in the text of the path, without
    // following "via". The file exists so that such a mistake changes it.
    const QString unrelated = put("made.plist", xmlPlist(before));
    openConfig(before);
    type("qpi", "2");
    willAnswer({path("via/new.plist")});
    command("SaveasItem");
    EXPECT_EQ(said(), "");
    EXPECT_EQ(stored(path("real/made.plist")), value(after));
    // A second, ordinary save must find the same file again from the path that is now open.
    type("qpi", "3");
    command("SaveItem");
    EXPECT_EQ(stored(path("real/made.plist"), "CPU/QPI"), "3");
    EXPECT_EQ(contentOf(unrelated), xmlPlist(before));
    EXPECT_TRUE(QFileInfo(path("real/deep/new.plist")).isSymLink());
    EXPECT_EQ(namesIn(path("real")), (QStringList{"deep", "made.plist"}));
}

TEST_F(Saving, SaveAsAsksAboutTheNameWithItsExtensionAndReplacesWhatIsNoPlist)
{
    openConfig(after);
    const QString target = put("taken.plist", "no property list");
    // The name is given without its extension, so the question must be about taken.plist, and
    // declining it leaves that file alone.
    willAnswer({path("taken"), "No", ""});
    command("SaveasItem");
    EXPECT_EQ(contentOf(target), "no property list");
    const auto mode = QFile::permissions(target);
    // Write access without read access: the content cannot be examined, so the save is refused
    // even after "Yes".
    QFile::setPermissions(target, QFile::WriteOwner);
    willAnswer({target, "Yes"});
    command("SaveasItem");
    EXPECT_THAT(said(), Says("cannot be read"));
    QFile::setPermissions(target, mode);
    // The file can be read again and is simply no plist, so it has nothing to carry over and is
    // replaced whole.
    willAnswer({path("taken"), "Yes"});
    command("SaveasItem");
    EXPECT_EQ(stored(target), value(after));
}

TEST_F(Saving, SaveAsMakesANewFileInAProtectedFolderOrStaysWithTheEarlierOne)
{
    // Only the protected folder matters here; the empty file merely brings it into being.
    place("", ProtectedFolder);
    openConfig(before);
    willAnswer({path("E F I/new.plist")});
    command("SaveasItem");
    EXPECT_EQ(stored(path("E F I/new.plist")), value(before));

    open(path("config.plist"));
    // Now the request for rights ends without a word, so the editor has to supply the reason
    // itself.
    standIn("pkexec", "exit 126");
    type("qpi", "2");
    willAnswer({path("E F I/refused.plist")});
    command("SaveasItem");
    EXPECT_THAT(said(), Says("Error: the rights"));
    EXPECT_TRUE(edited());
    // The editor goes on with the earlier file and keeps the edit, as if Save As had not been
    // chosen.
    EXPECT_EQ(shown("NSPathControl1"), path("config.plist"));
    EXPECT_EQ(saved(), value(after));
    EXPECT_FALSE(QFile::exists(path("E F I/refused.plist")));
}

TEST_F(Saving, AFileThatCannotBeReadIsReportedWithItsCause)
{
    for (const Route route : {Plain, ProtectedFolder}) {
        const QString file = place(xmlPlist(before), route);
        QFile::setPermissions(file, QFile::WriteOwner);
        open(file);
        const QString message = said();
        EXPECT_THAT(message, Says("The file cannot be read: Permission denied"));
        // A failure to read must not be reported as a fault in the content.
        EXPECT_THAT(message, testing::Not(Says("Not a plist file")));
        // One message: the file is read where it is, also in a protected folder.
        EXPECT_EQ(message.count("Permission denied"), 1) << message.toStdString();
        EXPECT_EQ(message.count("was not opened"), 1) << message.toStdString();
        EXPECT_FALSE(item("SaveItem").isEnabled());
        // The rights are restored for the comparison below and so that the next round can write
        // the file again.
        QFile::setPermissions(path("E F I"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(stored(file), value(before));
    }
}

TEST_F(Saving, AFileThatFailsToLoadIsOutOfSavesReach)
{
    const QString file = put("cut.plist", "<plist><dict><key>CPU</key>");
    open(file);
    EXPECT_THAT(said(), Says("Not a plist file: line 1"));
    EXPECT_FALSE(item("SaveItem").isEnabled());
    // The path shown is empty and the panel button is on, so the editor stands as if no file had
    // been opened.
    EXPECT_EQ(shown("NSPathControl1") + shown("panelGuiButton"), "on");

    type("qpi", "2");
    // The editor has no file for these edits, so the prompt's Save goes on to ask for a name, and
    // the damaged file is not touched.
    willAnswer({"Save", path("other.plist")});
    command("CloseItem");
    EXPECT_EQ(stored(path("other.plist"), "CPU/QPI"), "2");
    EXPECT_EQ(contentOf(file), "<plist><dict><key>CPU</key>");
}

TEST_F(Saving, CancelAtTheClosePromptChangesNothing)
{
    // Opened before the main file, which makes it the second entry of the recent files, the one at
    // index 1 below.
    const QString other = put("other.plist", xmlPlist("{}"));
    open(other);
    const QString file = openConfig(before);
    // Compared by address: a new editor with the same content would also mean that the cancelled
    // command had gone ahead.
    const forms* window = &editor();
    type("qpi", "2");
    // Five ways to leave the document, and each has to pass through the prompt.
    const std::function<void()> attempts[] = {
        [&] { command("CloseItem"); }, [&] { command("NewItem"); },
        [&] { open(other); },          [&] { application->state().menuBar.FileOpenRecent->actions().at(1)->trigger(); },
        [&] { application->Quit(); },
    };
    for (const auto& attempt : attempts) {
        willAnswer({"Cancel"});
        attempt();
        ASSERT_EQ(application->editor(), window);
        EXPECT_TRUE(edited() && item("SaveItem").isEnabled() && item("themeItem").isEnabled() && !hasFinished);
    }
    // The same prompt answered with Save lets the command go on, which leaves a new, empty
    // document.
    willAnswer({"Save"});
    command("NewItem");
    EXPECT_EQ(stored(file), value(after));
    EXPECT_FALSE(item("SaveItem").isEnabled() || hasFinished);
    EXPECT_EQ(shown("qpi"), "");
}

TEST_F(Saving, AQuitDuringTheClosePromptWaitsForItsAnswer)
{
    type("qpi", "2");
    // The timer fires as soon as events are processed, which happens while the prompt of the next
    // command is waiting.
    QTimer::singleShot(0, application.get(), &Application::Quit);
    // Cancel answers the prompt of NewItem. The quit then asks with a prompt of its own, which
    // gets Save and the name.
    willAnswer({"Cancel", "Save", path("kept.plist")});
    command("NewItem");
    ASSERT_FALSE(hasFinished);
    EXPECT_TRUE(eventually([this] { return hasFinished; }));
    EXPECT_EQ(stored(path("kept.plist"), "CPU/QPI"), "2");
}

TEST_F(Saving, TheClosePromptsSaveClosesOnlyAfterASaveThatWorked)
{
    // There is no file yet, so Save asks for a name. Without one nothing is saved, and the quit
    // must not go ahead.
    type("qpi", "2");
    willAnswer({"Save", ""});
    application->Quit();
    ASSERT_FALSE(hasFinished);

    const QString file = openConfig("{'GUI': {'Volumes': {'Hide': ['old']}}}");
    // The cell is left open, so its text has not yet been taken over when the quit begins.
    typeInCell("ListHideVolumes", 0, 0, "still typing");
    protect(file);
    willAnswer({"Save"});
    application->Quit();
    EXPECT_THAT(said(), Says("was not saved"));
    ASSERT_FALSE(hasFinished);

    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    willAnswer({"Save"});
    // Closing now saves and finishes, and the text from the open cell has outlived the failed
    // attempt.
    click("NSImageView1");
    EXPECT_TRUE(eventually([this] { return hasFinished; }));
    EXPECT_EQ(stored(file, "GUI/Volumes/Hide"), "['still typing']");
}
