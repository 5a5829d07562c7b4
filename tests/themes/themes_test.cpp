/*
 * Checks how themes are listed, downloaded, applied and unpacked, from the sheet down to single
 * system calls. The Themes tests drive the program's sheet against a test server that publishes
 * the database, with scripts in the place of pkexec and nvram. The Unpacking tests call
 * unpackTheme() on archives that Python scripts build, and some start this test program again
 * under strace to fail, kill or stop an install at a chosen call. Many compare whole folder
 * listings afterwards, so that a forgotten staging folder shows as well as a wrong theme.
 */
#include "platform/folders.h"
#include "platform/process.h"
#include "support/http_server.h"
#include "support/program.h"
#include "themes/killed_install.h"
#include "themes/preview.h"
#include "themes/themes.h"
#include "themes/unpacking.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>
#include <QStorageInfo>

#include <csignal>

using namespace std::chrono_literals;

namespace {

/// From a Python literal of names and texts. A text that begins with "->" makes a link.
QByteArray zipOf(const QString& entries)
{
    // The upper half of external_attr holds the Unix mode, in which 0o120000 marks a symbolic
    // link. Texts of up to 99 characters are stored as they are, so that a test can change their
    // bytes inside the finished archive; longer ones are deflated.
    constexpr auto code = R"(
import io, sys, zipfile
out = io.BytesIO()
with zipfile.ZipFile(out, 'w') as archive:
    for name, text in eval(sys.argv[1]).items():
        entry = zipfile.ZipInfo(name)
        entry.external_attr = (0o120777 if text.startswith('->') else 0o644) << 16
        archive.writestr(entry, text, zipfile.ZIP_DEFLATED if len(text) > 99 else zipfile.ZIP_STORED)
sys.stdout.buffer.write(out.getvalue())
)";
    // The archive comes back on standard output, so the script must print nothing else. The option
    // -I keeps the caller's Python settings and packages out of it.
    return runProcess("python3", {"-ISc", code, entries}).output;
}

/// From a Python list of entries (name, size) that hold zeros, or (name, size, stated size) that claim another size.
/// The data are deflated by hand, so that an archive of gibibytes takes a moment and a megabyte or so.
QByteArray zerosZipOf(const QString& entries)
{
    // A size is split into whole mebibytes and a rest: 1 << 30 repeats the packed piece 1024 times
    // and adds an empty rest. A stated size replaces only the unpacked size in the headers, so
    // ('a', 0, 5000) claims 5000 bytes and holds none. The size and offset fields have 32 bits, so
    // each value must stay below 4 GiB.
    constexpr auto code = R"(
import struct, sys, zlib
piece = bytes(1 << 20)
packer = zlib.compressobj(9, zlib.DEFLATED, -15)
# After a full flush the packer starts afresh, so that every whole piece packs to the same bytes.
packed = packer.compress(piece) + packer.flush(zlib.Z_FULL_FLUSH)
crcs = {}
def crcOf(size):
    if size not in crcs:
        crc = 0
        for _ in range(size >> 20):
            crc = zlib.crc32(piece, crc)
        crcs[size] = zlib.crc32(bytes(size & 0xFFFFF), crc)
    return crcs[size]
files, central = b'', b''
entries = eval(sys.argv[1])
for name, size, *stated in entries:
    rest = zlib.compressobj(9, zlib.DEFLATED, -15)
    data = packed * (size >> 20) + rest.compress(bytes(size & 0xFFFFF)) + rest.flush()
    head = struct.pack('<HHHHHIIIHH', 20, 0, 8, 0, 0x21, crcOf(size), len(data), (stated or [size])[0], len(name), 0)
    central += b'PK\1\2\x14\3' + head + struct.pack('<HHHII', 0, 0, 0, 0o100644 << 16, len(files)) + name.encode()
    files += b'PK\3\4' + head + name.encode() + data
end = struct.pack('<HHHHIIH', 0, 0, len(entries), len(entries), len(central), len(files), 0)
sys.stdout.buffer.write(files + central + b'PK\5\6' + end)
)";
    return runProcess("python3", {"-Ic", code, entries}).output;
}

/// Three gibibytes in three megabytes.
const QString bomb = "[('theme.plist', 1 << 30), ('icons/a.png', 1 << 30), ('icons/b.png', 1 << 30)]";

QStringList filesBelow(const QString& folder)
{
    // Empty folders do not show in this list, which is why many tests check namesIn() beside it.
    // The order in which a folder is read is not fixed, hence the sorting before a comparison.
    QStringList files;
    for (QDirIterator file(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         file.hasNext();)
        files << QDir(folder).relativeFilePath(file.next());
    files.sort();
    return files;
}

const QString themesFolder = "Volumes/EFI/EFI/CLOVER/themes";
const QString components = "{'Author': 'A', 'Theme': {'Components': {'Banner': False, 'Tools': True, 'Label': 'odd'}}}";

class Themes : public Program {
protected:
    Themes()
    {
        QDir().mkpath(path(themesFolder));
        QDir().mkpath(path("Volumes/Data"));
        // Runs its arguments at once, with the rights of the test. Where a test wants the request
        // for rights refused, it puts a script in this place that exits with 126, as pkexec does
        // when the user dismisses the question.
        standIn("pkexec", R"(exec "$@")");
        // With "name=value" it stores what follows the first "="; with a name alone it prints that
        // name, a tab and the stored value.
        standIn(
            "nvram",
            R"sh(case $1 in *=*) echo "${1#*=}" >"$HOME/nvram" ;; *) printf '%s\t' "$1"; cat "$HOME/nvram" ;; esac)sh");
        publish("Night", server.url("/night.zip"));
        server.serve("/night.png", contentOf(path("bundle/Resources/imac.png")));
        // The files lie in a folder "any", whose name must not survive: the installed theme is
        // called "Night", after its entry in the database.
        server.serve("/night.zip",
                     zipOf("{'any/theme.plist': '''" + xmlPlist(components) + "''', 'any/icons/a.png': 'a'}"));
        // Replaces the empty address that the Sandbox has set, and must come before a sheet opens
        // and asks for the list.
        qputenv("OMBRELIN_THEMES_URL", server.url("/db").toUtf8());
    }

    // Serves a new list with two entries. The first is empty and takes a blank row, so the named
    // theme is at row 1 of "ListThemes", where the tests click. The tag in the author's name shows
    // whether the sheet takes foreign text for markup.
    void publish(const QString& name, const QString& zip)
    {
        server.serve(
            "/db",
            xmlPlist(
                QString(
                    "{'Themes': [{}, {'Name': '%1', 'Author': '<i>Ann', 'Year': 2013, 'Image': '%2', 'Zip': '%3'}]}")
                    .arg(name, server.url("/night.png"), zip)));
    }

    void openSheet()
    {
        command("themeItem");
        // A failed ASSERT_TRUE leaves only this function; the calling test goes on.
        ASSERT_TRUE(appears("themes"));
    }

    [[nodiscard]] bool statusSays(const char* text)
    {
        // Downloads end while events are handled, so this keeps handling them until the text shows
        // or 20 seconds have passed. The caller decides whether a failure ends the test, by
        // ASSERT_TRUE, or only marks it.
        const bool says = eventually([&] { return shown("Status").contains(text); });
        EXPECT_TRUE(says) << shown("Status").toStdString();
        return says;
    }

    HttpServer server;
};

using Unpacking = Sandbox;

} // namespace

TEST_F(Themes, AThemeGoesFromTheDatabaseToTheVolumeTheNvramAndTheConfiguration)
{
    // With this, two volumes have a themes folder, so the theme must go to the one that is chosen
    // and not just to one that could take it.
    QDir().mkpath(path("Volumes/Boot/EFI/CLOVER/themes"));
    openConfig("{'Boot': {}}");
    openSheet();
    EXPECT_EQ(shown("Status"), "Ready");
    EXPECT_EQ(rows("ListThemes"), (QStringList{"", "Night"}));
    EXPECT_FALSE(control("download").isEnabled() || control("apply").isEnabled());

    choose("listavolumi", "EFI");
    clickCell("ListThemes", 1, 0);
    EXPECT_EQ(shown("author") + ' ' + shown("year_label"), "Author: <i>Ann Year: 2013");
    // The picture has an address of its own and is fetched after the click, so it may arrive later
    // than the texts.
    EXPECT_TRUE(eventually([this] { return !dynamic_cast<Preview&>(control("preview")).image().isNull(); }));
    click("download");
    ASSERT_TRUE(statusSays("Applied theme in the directory"));
    EXPECT_EQ(filesBelow(path(themesFolder)), (QStringList{"Night/icons/a.png", "Night/theme.plist"}));
    // A plain download installs the files and must leave both the NVRAM and the configuration
    // alone.
    EXPECT_FALSE(QFile::exists(path("nvram")) || edited());

    click("download_apply");
    ASSERT_TRUE(statusSays("Applied theme in the NVRAM"));
    EXPECT_EQ(shown("listavolumi") + shown("temacorrentePop"), "EFINight");
    click("closebut");
    EXPECT_EQ(saved("GUI/Theme"), "'Night'");
    openSheet();
    // The second opening is served from the list that the first one fetched.
    EXPECT_EQ(server.requests.count("/db"), 1);
}

TEST_F(Themes, ADownloadThatEndsDuringAQuestionWaitsForItsAnswer)
{
    openSheet();
    clickCell("ListThemes", 1, 0);
    click("download");
    // QPointer becomes null when its object is deleted, so the check below notices a sheet that
    // was closed or replaced during the download, without touching freed memory.
    const QPointer sheet = window("themes");
    // open() returns at once, unlike exec(), so the test goes on and the download can end while
    // the question still stands over the sheet.
    const QPointer question = new QDialog(sheet);
    question->open();
    // Now the theme is in place and the progress window is gone, so the download has ended. What
    // follows shows that the sheet neither closed the question nor was replaced.
    ASSERT_TRUE(
        eventually([this] { return QFile::exists(path(themesFolder + "/Night")) && !window("ZipProgressWin"); }));
    ASSERT_TRUE(question && question->isVisible() && sheet == window("themes"));
    EXPECT_FALSE(item("LoadConfigItem").isEnabled());
    question->reject();
    EXPECT_TRUE(statusSays("Applied theme in the directory"));
}

TEST_F(Themes, TheSheetPutsBackAThemeThatAStoppedInstallHadMovedAside)
{
    // As an install that stopped between moving the earlier copy aside and the new one in leaves them.
    const QString staging = themesFolder + "/.ombrelin-unpacking-AbCdEf";
    // The file "serves" names the theme to which this staging folder belongs. There is no "Night"
    // beside it, so "earlier" must come back under that name, and "new" must go with the staging
    // folder.
    put(staging + "/serves", "Night");
    put(staging + "/earlier/theme.plist", "mine");
    put(staging + "/new/theme.plist", "new");
    put(themesFolder + "/Metal/theme.plist", "");
    openSheet();
    choose("temacorrentePop", "Night");
    EXPECT_EQ(namesIn(path(themesFolder)), (QStringList{"Metal", "Night"}));
    EXPECT_EQ(filesBelow(path(themesFolder + "/Night")), QStringList{"theme.plist"});
    EXPECT_EQ(contentOf(path(themesFolder + "/Night/theme.plist")), "mine");
}

TEST_F(Themes, OneThemesComponentsAreNeverSavedIntoAnother)
{
    const QString first = put(themesFolder + "/first/theme.plist", xmlPlist(components));
    const QString second = put(themesFolder + "/second/theme.plist", xmlPlist("{}"));
    put(themesFolder + "/third/theme.plist", "damaged");
    openSheet();
    choose("temacorrentePop", "first");
    click("disclosure_components");
    EXPECT_EQ(shown("banner") + shown("functions") + shown("label_themes"), "offonoff");
    click("revision");
    click("savebutton");
    // What the sheet does not understand stays as it was: "Label" holds a text, is shown as off,
    // and is saved as the same text. "Functions" was missing, is shown as on and is saved so, and
    // the click turned "Revision" off.
    EXPECT_EQ(stored(first), value(R"({'Author': 'A', 'Theme': {'Components':
        {'Banner': False, 'Tools': True, 'Label': 'odd', 'Functions': True, 'Revision': False}}})"));

    choose("temacorrentePop", "second");
    click("savebutton");
    // This file held no components, so it gets the values that the sheet shows for missing ones. A
    // "Banner" of False or a "Tools" here would have come from the first theme.
    EXPECT_EQ(stored(second, "Theme/Components"),
              "{'Banner': True, 'Functions': True, 'Label': True, 'Revision': True}");
    protect(second);
    click("savebutton");
    EXPECT_THAT(said(), Says("was not saved"));

    choose("temacorrentePop", "third");
    EXPECT_THAT(shown("Status"), Says("Not a plist file"));
    // A damaged file gives nothing to save into, so the button must be off, or a click could put
    // the components of the theme before in its place.
    EXPECT_FALSE(control("savebutton").isEnabled());
    click("closebut");
    EXPECT_FALSE(item("SaveItem").isEnabled());
}

TEST_F(Themes, AThemeFileThatCannotBeReadIsReportedUntilASoundOneIsRead)
{
    put(themesFolder + "/broken/theme.plist", "damaged");
    put(themesFolder + "/sound/theme.plist", xmlPlist(components));
    // The boot loader's theme is read as the sheet opens, another one when the user chooses it.
    const std::pair<QByteArray, std::function<void()>> cases[] = {
        {"broken", [] {}},
        {"", [this] { choose("temacorrentePop", "broken"); }},
    };
    for (const auto& [current, arrange] : cases) {
        put("nvram", current);
        // A program started afresh reads the nvram value just written and carries no report over
        // from the case before.
        start();
        openConfig("{}");
        openSheet();
        arrange();
        EXPECT_THAT(shown("Status"), Says("broken/theme.plist: Not a plist file"));
        choose("temacorrentePop", "sound");
        EXPECT_TRUE(control("savebutton").isEnabled());
        EXPECT_THAT(shown("Status"), testing::Not(Says("theme.plist"))) << current.data();
    }
}

TEST_F(Themes, WhatASheetOpensWithStaysBesideAThemeFileThatCannotBeRead)
{
    put(themesFolder + "/broken/theme.plist", "damaged");
    put("nvram", "broken");
    put("bundle/Resources/mount_efi.sh", "echo true");
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Only installed theme in the directory",
         [this] {
             openSheet();
             // From here on rights are refused, so the download installs the theme but cannot set
             // it in the NVRAM. That gives the first of the two lines expected below.
             standIn("pkexec", "exit 126");
             clickCell("ListThemes", 1, 0);
             click("download_apply");
             ASSERT_TRUE(statusSays("Only installed"));
         }},
        {"no address",
         [this] {
             // Both the kept list and the address must go: with the list still there, the sheet
             // would have no need to ask for it.
             QFile::remove(folders::temporary("themes_db.plist"));
             qputenv("OMBRELIN_THEMES_URL", "");
             openSheet();
         }},
    };
    for (const auto& [before, arrange] : cases) {
        arrange();
        // ElementsAre also fixes the number and order of the lines: the earlier message first, the
        // unreadable theme file second, and nothing repeated.
        const auto reports = testing::ElementsAre(Says(before), Says("broken/theme.plist: Not a plist file"));
        EXPECT_THAT(shown("Status").split('\n'), reports);
        // A new sheet in its place says each thing once.
        command("mountefi");
        EXPECT_THAT(shown("Status").split('\n'), reports);
        click("closebut");
    }
}

TEST_F(Themes, DownChoosesTheThemeAfterTheChosenOneOrElseTheFirst)
{
    // In the first case nothing is chosen, so Down gives row 0. In the second, row 0 is chosen
    // before the sheet is closed, and the sheet opened next must remember it, so Down gives row 1.
    const std::pair<std::function<void()>, int> cases[] = {
        {[] {}, 0},
        {[this] {
             clickCell("ListThemes", 0, 0);
             click("closebut");
             openSheet();
         },
         1},
    };
    for (const auto& [arrange, chosen] : cases) {
        openSheet();
        arrange();
        press("Down");
        EXPECT_EQ(control<ListBox>("ListThemes").ListIndex(), chosen);
        click("closebut");
    }
}

TEST_F(Themes, ApplyTakesTheThemeOfAChosenConfigurationAndReportsAFailure)
{
    QDir().mkpath(path(themesFolder + "/Metal"));
    openSheet();
    // The answer to the file dialog must be ready before the click that opens it.
    willAnswer({put("other.plist", xmlPlist("{'GUI': {'Theme': 'metal'}}"))});
    click("PushButton1");
    // The configuration says "metal" and the folder is called "Metal": the match ignores case, and
    // the folder's own spelling is taken.
    EXPECT_EQ(shown("temacorrentePop"), "Metal");

    standIn("pkexec", "exit 126");
    // When the NVRAM cannot be set, the configuration must stay unedited too, so that the two do
    // not name different themes.
    click("apply");
    EXPECT_THAT(said(), Says("not applied"));
    EXPECT_FALSE(edited());
    standIn("pkexec", R"(exec "$@")");
    click("apply");
    EXPECT_EQ(shown("Status") + contentOf(path("nvram")) + editor().pages.gui.theme->text(),
              "Applied theme in the NVRAMMetal\nMetal");

    // Installing needs no pkexec here but setting the NVRAM does, so this click succeeds by half
    // and the status must say so.
    standIn("pkexec", "exit 126");
    clickCell("ListThemes", 1, 0);
    click("download_apply");
    EXPECT_TRUE(statusSays("Only installed theme in the directory"));
}

TEST_F(Themes, AFailedInstallationSetsNothingAndKeepsTheEarlierCopy)
{
    // Each case ends with a check that this one file is still all there is, so no case needs to
    // set the folder up again.
    put(themesFolder + "/Night/earlier", "");
    server.serve("/damaged.zip", "PK no archive");
    server.stall("/stalled.zip", "PK and the rest", 2);
    server.redirect("/loop.zip", server.url("/loop.zip"));
    server.serve("/bomb.zip", zerosZipOf(bomb));
    // Never silent for as long as the test's patience, and yet far slower than the least rate.
    server.trickle("/trickle.zip", zipOf("{'theme.plist': 't'}"), 400ms);
    const QString failed = "An Error Ocurred While Downloading DB: ";
    // Each case holds a theme's name, the address of its archive and the message expected. The
    // first has a sound archive and fails for its name alone, which would lead out of the themes
    // folder. The second points to a sound archive on this machine, which must be refused because
    // its address is no web address.
    const std::array<QString, 3> cases[] = {
        {"../Night", server.url("/night.zip"), "no plain folder name"},
        {"Night", "file://" + put("local.zip", zipOf("{'a': 'a'}")), failed + "The address"},
        {"Night", server.url("/missing.zip"), failed + "The server answered with status 404"},
        {"Night", server.url("/stalled.zip"), failed + "The server did not answer in time"},
        {"Night", server.url("/trickle.zip"), failed + "The server sent less than 8 KiB a second for 6 seconds"},
        {"Night", server.url("/loop.zip"),
         failed + "There were too many redirects for \"" + server.url("/loop.zip") + '"'},
        {"Night", server.url("/damaged.zip"), failed + "The archive is damaged"},
        {"Night", server.url("/bomb.zip"), failed + "The archive would unpack to more than 256 MiB"},
    };
    for (const auto& [name, zip, reason] : cases) {
        // Without this the program could use the list kept from the case before and never see the
        // theme published next.
        QFile::remove(folders::temporary("themes_db.plist"));
        publish(name, zip);
        // The two cases that end by the clock get a patience of 2 seconds, under which the slow
        // transfer is judged over 6 seconds, as its message says. The others get 20, so that a
        // busy machine does not turn their failure into a timeout.
        const bool isSlow = reason.endsWith("in time") || reason.endsWith("seconds");
        start({.themesPatience = isSlow ? 2s : 20s});
        openSheet();
        clickCell("ListThemes", 1, 0);
        click("download_apply");
        EXPECT_TRUE(statusSays(qPrintable(reason)));
        EXPECT_EQ(namesIn(path(themesFolder)), QStringList{"Night"});
        // Searches all the volumes and not just the themes folder, so that a file unpacked to a
        // wrong place shows too.
        EXPECT_EQ(filesBelow(path("Volumes")), QStringList{"EFI/EFI/CLOVER/themes/Night/earlier"});
        // The download itself lies in the temporary folder, and must go from there as well after a
        // failure.
        EXPECT_EQ(QDir(folders::temporary({})).entryList({"theme.zip*"}), QStringList()) << reason.toStdString();
        EXPECT_TRUE(!QFile::exists(path("nvram")) && !edited() && control("download").isEnabled());
    }
}

TEST_F(Themes, AnArchiveLargerThanItsBoundIsStoppedAsItArrives)
{
    constexpr qint64 bound = themes::largestArchive;
    // A file system that reports no room at all.
    QDir().mkpath(path("Volumes/Full/EFI/CLOVER"));
    // The link makes the themes folder of the volume "Full" lie on procfs, which gives its size
    // and free room as zero.
    ASSERT_TRUE(QFile::link("/proc/self/fdinfo", path("Volumes/Full/EFI/CLOVER/themes")));
    // Each case holds a volume, the bytes sent, the size announced and the reason. The first is
    // refused for its announcement, though only 10 bytes would come. The second announces nothing,
    // so the bytes must be counted as they arrive. The third is tiny and fails only for the
    // volume's lack of room.
    const std::tuple<const char*, qint64, std::optional<qint64>, const char*> cases[] = {
        {"EFI", 10, bound + 1, "larger than 64 MB"},
        {"EFI", 2 * bound, std::nullopt, "larger than 64 MB"},
        {"Full", 10, 10, "larger than the room left on Full"},
    };
    openSheet();
    clickCell("ListThemes", 1, 0);
    for (const auto& [volume, size, announced, reason] : cases) {
        server.serveLarge("/night.zip", size, announced);
        choose("listavolumi", volume);
        click("download");
        EXPECT_TRUE(statusSays(reason));
        // Of the 128 MB in the second case less than 96 may have left the server. The half above
        // the bound allows for data already under way in buffers when the program hangs up.
        EXPECT_LT(server.sentOfLarge, bound + bound / 2) << reason;
        EXPECT_EQ(QDir(folders::temporary({})).entryList({"theme.zip*"}), QStringList()) << reason;
        EXPECT_EQ(filesBelow(path(themesFolder)), QStringList()) << reason;
    }
}

TEST_F(Themes, WithoutADatabaseTheSheetStillOpensOnTheInstalledThemes)
{
    QDir().mkpath(path(themesFolder + "/Metal"));
    start({.themesPatience = 2s});
    // The cases keep only a pointer to this text, so it must live as long as they do.
    const QByteArray loop = "There were too many redirects for \"" + server.url("/db").toUtf8() + '"';
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { server.serve("/db", "<html>Sign in</html>"); }, "Not a plist file"},
        {[&] { server.serve("/db", xmlPlist("{'Themes': 1}")); }, "no list of themes"},
        {[&] { server.stall("/db", "never", 0); }, "in time"},
        {[&] { server.redirect("/db", server.url("/db")); }, loop.constData()},
        {[&] { qputenv("OMBRELIN_THEMES_URL", ""); }, "no address"},
    };
    for (const auto& [arrange, reason] : cases) {
        arrange();
        openSheet();
        EXPECT_THAT(shown("Status"), testing::AllOf(Says("An Error Ocurred While Downloading DB"), Says(reason)));
        EXPECT_EQ(control<QComboBox>("temacorrentePop").itemText(0), "Metal");
        // An answer that is no usable list must not be kept, or the next opening would read it
        // again instead of asking the server.
        EXPECT_FALSE(QFile::exists(folders::temporary("themes_db.plist")));
        click("closebut");
    }
}

TEST_F(Themes, MountEfiAndTheBootLoaderCheckWorkFromTheSheet)
{
    // With this folder gone no volume has a themes folder, so a chosen theme alone must not enable
    // the download.
    QDir(path("Volumes/EFI")).removeRecursively();
    openSheet();
    clickCell("ListThemes", 1, 0);
    EXPECT_FALSE(control("download").isEnabled());
    press("Ctrl+E");
    EXPECT_THAT(said(), Says("not mounted"));

    // This script mounts nothing but makes the themes folder appear, which is what the sheet looks
    // for afterwards.
    put("bundle/Resources/mount_efi.sh", "mkdir -p \"$HOME/" + themesFolder.toUtf8() + '"');
    command("mountefi");
    EXPECT_EQ(shown("listavolumi"), "EFI");
    EXPECT_TRUE(control("download").isEnabled());

    put("bundle/Resources/check_update.sh", "echo 0");
    command("Appleclover");
    // The window must belong to the sheet: a child of the main window could end up behind the
    // modal sheet, out of the user's reach.
    EXPECT_EQ(window("CloverUpdate")->parent(), window("themes"));
    EXPECT_TRUE(eventually([] { return !window("CloverUpdate"); }));
}

TEST_F(Unpacking, TheThemeEndsUpInOneFolderOfItsName)
{
    // The first archive wraps its files in a folder "x", which gives way to "T", and has a
    // "__MACOSX" entry, which is dropped. The second has no such folder and starts its names with
    // "./". Each theme must come out the same way below "T".
    const std::pair<QString, QStringList> cases[] = {
        {"{'x/': '', 'x/theme.plist': 't', 'x/icons/a': 'a', '__MACOSX/x/._a': ''}", {"T/icons/a", "T/theme.plist"}},
        {"{'./icons/b': 'b', './theme.plist': 't' * 200000}", {"T/icons/b", "T/theme.plist"}},
        {"{'theme.plist': ''}", {"T/theme.plist"}},
        // As deep as a theme may be, below the folder that holds it.
        {"{'x/theme.plist': '', 'x/" + QString("d/").repeated(32) + "f': 'f'}",
         {"T/" + QString("d/").repeated(32) + "f", "T/theme.plist"}},
    };
    QDir().mkpath(path("themes"));
    for (const auto& [entries, files] : cases) {
        // Even files that are all empty advance the progress, to its end.
        QList<int> progress;
        EXPECT_EQ(
            unpackTheme(put("a.zip", zipOf(entries)), path("themes"), "T", [&](int percent) { progress << percent; })
                .message(),
            "");
        // Each case installs over the theme of the case before, so a file left from that one would
        // show in this list.
        EXPECT_EQ(filesBelow(path("themes")), files);
        EXPECT_EQ(namesIn(path("themes")), QStringList{"T"});
        // The progress must start at 0 or above, never fall back, and end at exactly 100.
        EXPECT_TRUE(!progress.isEmpty() && progress.last() == 100 && std::ranges::is_sorted(progress) &&
                    progress.first() >= 0)
            << entries.toStdString();
    }
}

TEST_F(Unpacking, AnInstallRemovesOnlyTheFoldersOfItsOwnNamingThatACutOffInstallLeftADayAgo)
{
    const QString archive = put("a.zip", zipOf("{'theme.plist': 't' * 200000}"));
    QDir().mkpath(path("themes"));
    // The name of a folder in which an install unpacks, seen while it is there.
    QString staging;
    // The staging folder exists only while the install runs, so the progress callback is the place
    // to catch its name. It is the only entry here that starts with a dot.
    EXPECT_EQ(unpackTheme(archive, path("themes"), "T",
                          [&](int) {
                              for (const QString& name : namesIn(path("themes")))
                                  if (name.startsWith('.'))
                                      staging = name;
                          })
                  .message(),
              "");
    ASSERT_FALSE(staging.isEmpty());

    enum Holds { Nothing, Unpacked, AnEarlierCopy, IsAFile, IsALink };
    struct Case {
        QString name;
        Holds holds;
        int hoursOld;
        bool stays;
    };
    // The name caught above comes first, so that the pattern tested is the one in use. The limit
    // is a day: 25 hours go, 23 stay. "AsDfGh" holds an earlier copy and no "serves" to tell whose
    // it is, so it stays at any age. The last six miss the pattern, by another prefix, a letter
    // too few or too many, a digit, a trailing "~" or no leading dot.
    const Case cases[] = {
        {staging, Unpacked, 25, false},
        {".ombrelin-unpacking-QwErTy", Unpacked, 23, true},
        {".ombrelin-unpacking-ZxCvBn", Nothing, 48, false},
        {".ombrelin-unpacking-AsDfGh", AnEarlierCopy, 48, true},
        {".ombrelin-unpacking-PoIuYt", IsAFile, 48, true},
        {".ombrelin-unpacking-LkJhGf", IsALink, 48, true},
        {".unpacking-old", Unpacked, 48, true},
        {".unpacking-MnBvCx", Unpacked, 48, true},
        {".ombrelin-unpacking-MnBvC", Unpacked, 48, true},
        {".ombrelin-unpacking-MnBvCxZ", Unpacked, 48, true},
        {".ombrelin-unpacking-MnBv1x", Unpacked, 48, true},
        {".ombrelin-unpacking-MnBvCx~", Unpacked, 48, true},
        {"ombrelin-unpacking-MnBvCx", Unpacked, 48, true},
    };
    // makeOlder() cannot do this, as it opens its item for writing, which fails for a folder.
    const auto makeOld = [](const QString& item, int hours) {
        const qint64 then = QDateTime::currentSecsSinceEpoch() - hours * 3600;
        EXPECT_TRUE(runProcess("touch", {"-m", "-d", '@' + QString::number(then), item}).succeeded());
    };
    QStringList staying{"T"};
    for (const auto& [name, holds, hoursOld, stays] : cases) {
        const QString item = path("themes/" + name);
        if (holds == Unpacked || holds == AnEarlierCopy)
            put("themes/" + name + "/new/theme.plist", "t");
        if (holds == AnEarlierCopy)
            put("themes/" + name + "/earlier/theme.plist", "mine");
        if (holds == Nothing)
            QDir().mkpath(item);
        if (holds == IsAFile)
            put("themes/" + name, "mine");
        if (holds == IsALink) {
            put("elsewhere/new/theme.plist", "mine");
            EXPECT_TRUE(QFile::link(path("elsewhere"), item));
        }
        // This must come after the content, since putting an entry into a folder renews the
        // folder's time.
        makeOld(item, hoursOld);
        if (stays)
            staying << name;
    }

    EXPECT_EQ(unpackTheme(archive, path("themes"), "T", [](int) {}).message(), "");
    staying.sort();
    EXPECT_EQ(namesIn(path("themes")), staying);
    EXPECT_EQ(contentOf(path("themes/.ombrelin-unpacking-AsDfGh/earlier/theme.plist")), "mine");
    // The link was not followed either: what it points to looks like an old staging folder and is
    // still there.
    EXPECT_EQ(contentOf(path("elsewhere/new/theme.plist")), "mine");
}

TEST_F(Unpacking, AHostileOrDamagedArchiveWritesNothing)
{
    // The unpacked size is the four bytes at offset 24 of an entry's header in the central
    // directory, lowest byte first. The value "\1\0\0\0" thus claims a single byte for data that
    // unpack to 9999.
    const auto claimingSize = [](QByteArray archive, const QByteArray& size) {
        return archive.replace(archive.indexOf("PK\1\2") + 24, 4, size);
    };
    // The names try to get out by "..", by backslashes and by a whole path. "sound" becomes
    // "flaws", a word of the same length, so that every offset still fits and only the checksum
    // fails. The 33 folders are one more than the 32 that an earlier test unpacks with success.
    const std::pair<QByteArray, const char*> cases[] = {
        {zipOf("{'a': 'a', '../../evil': 'x'}"), "outside"},
        {zipOf("{'a': 'a', 'b\\\\..\\\\..\\\\evil': 'x'}"), "outside"},
        {zipOf("{'" + path("evil") + "': 'x'}"), "outside"},
        {zipOf("{'a': 'a', 'link': '->/etc'}"), "link"},
        {zipOf("{'folder/': ''}"), "no files"},
        {zipOf("{'a': 'a', 'b': 'sound'}").replace("sound", "flaws"), "damaged"},
        {claimingSize(zipOf("{'a': 'a' * 9999}"), QByteArray("\1\0\0\0", 4)), "damaged"},
        {zipOf("{'a': 'a', 'b': 'b' * 500000}"), "too large"},
        {zipOf("{'a': 'a', '" + QString("d/").repeated(33) + "f': 'x'}"),
         "The archive's entry \"d/d/d/d/d/d/d/d/d/d/\u2026d/d/d/d/d/d/d/d/d/f\" lies deeper than 32 folders"},
        {zipOf("{'a': 'a', '" + QString("d/").repeated(33) + "': ''}"), "lies deeper than 32 folders"},
    };
    put("themes/T/earlier", "");
    for (const auto& [archive, reason] : cases) {
        const QString file = put("a.zip", archive);
        // The limit must come after the archive is written and ends with this pass of the loop. It
        // lets small files through and stops the entry of 500000 bytes midway, so that the
        // clean-up after a started write is tested too.
        const FullDisk disk(100'000);
        EXPECT_THAT(unpackTheme(file, path("themes"), "T", [](int) {}).message(), Says(reason));
        EXPECT_EQ(namesIn(path("themes")) + filesBelow(path("themes")), (QStringList{"T", "T/earlier"}));
        EXPECT_FALSE(QFile::exists(path("evil")));
    }
}

TEST_F(Unpacking, AnArchiveThatWouldUnpackBeyondItsBoundsIsRefusedBeforeAnythingIsWritten)
{
    const QString tooLarge = "The archive would unpack to more than 256 MiB";
    const QString noRoom = "The archive would leave less than 16 MiB free on the volume";
    const auto installEarlier = [this] {
        QDir(path("themes")).removeRecursively();
        put("themes/T/earlier", "");
    };
    installEarlier();
    // Each file takes whole blocks of the volume, and each folder of a few short names one: here "icons", the theme's
    // own and the one in which it is unpacked, which holds a file that names the theme.
    constexpr auto blockOf = "import os, sys; print(os.statvfs(sys.argv[1]).f_frsize)";
    const qint64 block = runProcess("python3", {"-Ic", blockOf, path("themes")}).output.trimmed().toLongLong();
    ASSERT_GT(block, 0);
    // The second file takes 128 MiB, and the first is short of that by the four blocks counted
    // above. So withFirst(0) comes to exactly 256 MiB, and withFirst(1) needs one block more and
    // is refused. With blocks of 4096 bytes the first file has 134217728 - 16384 = 134201344
    // bytes.
    const auto withFirst = [&](qint64 size) {
        return QString("[('a', %1), ('icons/b', 128 << 20)]").arg((128 << 20) - 4 * block + size);
    };
    const std::tuple<QString, QString, QString> cases[] = {
        {bomb, path("themes"), tooLarge},
        {withFirst(1), path("themes"), tooLarge},
        // A file system with no room at all.
        {"[('a', 1)]", "/proc", noRoom},
        {withFirst(0), path("themes"), ""},
    };
    for (const auto& [entries, folder, reason] : cases) {
        installEarlier();
        const QString file = put("a.zip", zerosZipOf(entries));
        // Whatever wrote more than this would fail otherwise.
        std::optional<FullDisk> disk;
        // Only the refused cases get the limit of 1 MiB, since the accepted one has to write two
        // files of about 128 MiB.
        if (!reason.isEmpty())
            disk.emplace(1 << 20);
        EXPECT_EQ(unpackTheme(file, folder, "T", [](int) {}).message(), reason);
        disk.reset();
        if (reason.isEmpty()) {
            EXPECT_EQ(filesBelow(path("themes")), (QStringList{"T/a", "T/icons/b"}));
            EXPECT_EQ(QFileInfo(path("themes/T/a")).size() + QFileInfo(path("themes/T/icons/b")).size(),
                      (256 << 20) - 4 * block);
        } else {
            EXPECT_EQ(namesIn(path("themes")) + filesBelow(path("themes")), (QStringList{"T", "T/earlier"}));
        }
    }

    // Just over and just under the room that must stay free on the volume of this test's own folder, measured apart
    // from the program. Others may write to it meanwhile, so a try counts only while its free room held still.
    const auto freeRoom = [this] {
        constexpr auto code = "import os, sys; room = os.statvfs(sys.argv[1]); print(room.f_bavail * room.f_frsize)";
        return runProcess("python3", {"-Ic", code, path("themes")}).output.trimmed().toLongLong();
    };
    // Gives entries that claim `total` bytes together and hold none. A size field has 32 bits, so
    // each claims at most 0xF0000000 bytes, which is 3.75 GiB: a total of 10 GiB becomes 3.75,
    // 3.75 and 2.5.
    const auto claiming = [](qint64 total) {
        QStringList entries;
        for (int name = 0; total > 0; total -= 0xF000'0000, ++name)
            entries << QString("('%1', 0, %2)").arg(name).arg(std::min<qint64>(total, 0xF000'0000));
        return '[' + entries.join(", ") + ']';
    };
    // The reserve must equal the 16 MiB that the message names. The claims go 4 MiB to either side
    // of it, and a try counts only when the free room moved by less than 2 MiB, so such a drift
    // cannot reach over the border.
    constexpr qint64 reserve = 16 << 20;
    constexpr qint64 margin = 4 << 20;
    for (const qint64 beyond : {margin, -margin}) {
        installEarlier();
        QString message;
        bool heldStill = false;
        for (int attempt = 0; attempt < 10 && !heldStill; ++attempt) {
            const qint64 room = freeRoom();
            const QString file = put("a.zip", zerosZipOf(claiming(room - reserve + beyond)));
            message = unpackTheme(file, path("themes"), "T", [](int) {}).message();
            heldStill = std::abs(freeRoom() - room) < margin / 2;
        }
        ASSERT_TRUE(heldStill) << "The free room of " << path("themes").toStdString() << " never held still";
        // The claim that leaves enough room is refused as well, for another reason, since its
        // entries hold nothing of what they state. So only whether the message speaks of the room
        // is compared.
        EXPECT_EQ(message.contains(noRoom), beyond > 0) << message.toStdString();
        EXPECT_EQ(namesIn(path("themes")) + filesBelow(path("themes")), (QStringList{"T", "T/earlier"}));
    }
}

TEST_F(Unpacking, AnInstallKilledAtAnyRenameOrRemovalLeavesTheThemeWholeAndTheNextOneClearsUp)
{
    QDir().mkpath(path("themes"));
    // The program that is killed is this test program itself, started again with "--unpack-once".
    // The archives are made once and serve every kill.
    const killed::Outcome outcome = killed::killAtEveryCall(
        QCoreApplication::applicationFilePath(), killed::zipOf(path("new.zip"), killed::newTheme),
        killed::zipOf(path("other.zip"), killed::otherTheme), path("themes"), path("trace"));
    // This volume exchanges the two folders in one step, so no kill leaves the theme missing even for a moment.
    EXPECT_EQ(outcome.missing, 0);
    // Guards the test itself: if hardly any kill left a staging folder, the clean-up by the next
    // install would not have been tried.
    EXPECT_GE(outcome.leftovers, 4);
}

TEST_F(Unpacking, EachFailureToUnpackNamesTheEntryAndItsCause)
{
    const QString themes = path("themes");
    put("themes/T/earlier", "");
    // Common file systems take names of up to 255 bytes, so this one must be refused by the
    // system.
    const QString longName(300, 'n');
    QString deep;
    for (int level = 0; level < 10; ++level)
        deep += QString(399, 'd') + '/';
    const auto onto = [&](const QString& entry) {
        return "The archive's entry \"" + entry + "\" could not be unpacked onto " + QStorageInfo(themes).rootPath() +
               ": ";
    };
    // A long name is cut short in the middle, so that the cause still shows.
    const QString shortened = "theme/" + QString(14, 'n') + "\u2026" + QString(19, 'n');
    // Both come to 40 characters: the first 20, of which "theme/" takes 6, then the ellipsis and
    // the last 19. Here the 19 are 17 letters and "/f".
    const QString shortenedDeep = "theme/" + QString(14, 'd') + "\u2026" + QString(17, 'd') + "/f";
    // The name "a" is used for a folder and a file in both orders, and each order has a message of
    // its own. In the last case the limit of 1000 bytes lets the file "a" through and stops "big",
    // so the message must name the second entry.
    const std::tuple<QString, rlim_t, QString> cases[] = {
        {"{'theme/a/': '', 'theme/a': 'x'}", RLIM_INFINITY, onto("theme/a") + "a folder of the archive has that name"},
        {"{'theme/" + longName + "': 'x'}", RLIM_INFINITY, onto(shortened) + "File name too long"},
        {"{'theme/" + deep + "f': 'x'}", RLIM_INFINITY, onto(shortenedDeep) + "File name too long"},
        {"{'theme/a': 'x', 'theme/a/b': 'y'}", RLIM_INFINITY,
         onto("theme/a/b") + "\"a\" is a file of the archive, not a folder"},
        {"{'theme/a': 'x', 'theme/big': 'b' * 5000}", 1000, onto("theme/big") + "File too large"},
    };
    for (const auto& [entries, limit, reason] : cases) {
        const QString file = put("a.zip", zipOf(entries));
        const FullDisk disk(limit);
        EXPECT_EQ(unpackTheme(file, themes, "T", [](int) {}).message(), reason);
        EXPECT_EQ(namesIn(themes) + filesBelow(themes), (QStringList{"T", "T/earlier"}));
    }
}

TEST_F(Unpacking, AnInstallLeavesTheStagingFolderOfOneThatIsRunning)
{
    QDir().mkpath(path("themes"));
    const QString other = put("other.zip", zipOf("{'theme.plist': 'other'}"));
    QString during;
    EXPECT_EQ(unpackTheme(put("a.zip", zipOf("{'theme.plist': 't' * 200000}")), path("themes"), "T",
                          [&](int) {
                              // Called from the progress of the first install, the second one runs
                              // while the first has its staging folder in use. The first call sets
                              // `during`, so later calls do nothing, and the word "done" tells a
                              // success from a callback that never ran.
                              if (during.isEmpty())
                                  during = unpackTheme(other, path("themes"), "U", [](int) {}).message() + "done";
                          })
                  .message(),
              "");
    EXPECT_EQ(during, "done");
    // The first install could still finish after the second had looked for leftovers, and neither
    // left a staging folder.
    EXPECT_EQ(namesIn(path("themes")), (QStringList{"T", "U"}));
}

TEST_F(Unpacking, WhatAnInstallRemovesGoesAtAnyDepth)
{
    // Deeper than removal went before, and than the descriptors that the process may hold, one a level.
    constexpr int depth = 3000;
    // Goes down by descriptors, closing each folder once the next is open. The path to the last
    // one has some 6000 characters, more than Linux takes in one call, so the tree cannot be made
    // by its whole path.
    const auto deepTree = [](const QString& folder) {
        constexpr auto code = R"(
import os, sys
os.makedirs(sys.argv[1], exist_ok=True)
folder = os.open(sys.argv[1], os.O_RDONLY | os.O_DIRECTORY)
for _ in range(int(sys.argv[2])):
    os.mkdir('d', dir_fd=folder)
    inner = os.open('d', os.O_RDONLY | os.O_DIRECTORY, dir_fd=folder)
    os.close(folder)
    folder = inner
with open('f', 'w', opener=lambda name, flags: os.open(name, flags, dir_fd=folder)) as file:
    file.write('deep')
)";
        EXPECT_TRUE(runProcess("python3", {"-Ic", code, folder, QString::number(depth)}).succeeded());
    };
    const QString archive = put("a.zip", zipOf("{'theme.plist': 'new'}"));
    const std::pair<const char*, std::function<void(const QString& themes)>> cases[] = {
        {"an earlier copy", [&](const QString& themes) { deepTree(themes + "/T"); }},
        {"what an install that stopped left",
         [&](const QString& themes) {
             // Here no "earlier" waits to be put back. What lies in "discarded" and "new" has no
             // further use, so both deep trees must go.
             const QString staging = themes + "/.ombrelin-unpacking-AbCdEf";
             put(QDir(path({})).relativeFilePath(staging + "/serves"), "T");
             deepTree(staging + "/discarded");
             deepTree(staging + "/new");
         }},
    };
    rlimit descriptors{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &descriptors), 0);
    // At most 1500 descriptors for 3000 levels, so a removal that kept one open for each level
    // would fail. The hard limit stays, so that the soft one can be raised again.
    const rlimit fewer{std::min<rlim_t>(descriptors.rlim_cur, depth / 2), descriptors.rlim_max};
    int number = 0;
    for (const auto& [what, arrange] : cases) {
        const QString themes = path("themes" + QString::number(++number));
        arrange(themes);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &fewer), 0);
        const QString message = unpackTheme(archive, themes, "T", [](int) {}).message();
        // Restored before the checks, which need descriptors of their own and must not fail for
        // the lack of them.
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &descriptors), 0);
        EXPECT_EQ(message, "") << what;
        EXPECT_EQ(namesIn(themes), QStringList{"T"}) << what;
        EXPECT_EQ(filesBelow(themes), QStringList{"T/theme.plist"}) << what;
    }
}

TEST_F(Unpacking, AListingThatFailsLeavesTheStagingFolderMarkedForTheNextInstall)
{
    QDir().mkpath(path("themes"));
    int leftovers = 0;
    // Linux lists a folder by getdents64. Each such call of an install fails once, in a run of its
    // own, and after each run the helper installs the other theme and checks that only "T" and "U"
    // are there.
    const int listings = killed::faultAtEveryCall(
        QCoreApplication::applicationFilePath(), "getdents64", "error=EIO",
        killed::zipOf(path("new.zip"), killed::newTheme), killed::zipOf(path("other.zip"), killed::otherTheme),
        path("themes"), path("trace"), [&](const QString& inject, const ProcessOutcome& install) {
            // The theme needs no listing to take its place; only what is left of the earlier copy may stay.
            EXPECT_TRUE(install.succeeded()) << inject.toStdString() << ": " << install.errors.toStdString();
            EXPECT_EQ(killed::stateOf(path("themes/T")).toStdString(), "new") << inject.toStdString();
            // Counts the runs that left something beside the theme. The next install can remove it
            // only if it is still marked as a staging folder.
            leftovers += killed::entriesOf(path("themes")) != "T" ? 1 : 0;
        });
    EXPECT_GE(listings, 6);
    // At least two runs must have left something, or the clean-up would have had nothing to prove.
    EXPECT_GE(leftovers, 2);
}

TEST_F(Unpacking, AnInstallThatTheSystemFailsSaysWhyAndLeavesNothingBehind)
{
    struct Case {
        const char* call;
        /// What a failed install says, if any fails.
        const char* reason;
        bool fails;
    };
    // Without statfs the free room is unknown, so the install gives up before it touches the
    // earlier theme. A failed flock costs only one staging folder, so the theme still gets in.
    const Case cases[] = {
        {"statfs", "cannot be read: Input/output error", true},
        // The staging folder that could not be locked goes, and the install takes another.
        {"flock", "", false},
    };
    QDir().mkpath(path("themes"));
    for (const auto& [call, reason, fails] : cases) {
        int failures = 0;
        const int calls = killed::faultAtEveryCall(
            QCoreApplication::applicationFilePath(), call, "error=EIO",
            killed::zipOf(path("new.zip"), killed::newTheme), killed::zipOf(path("other.zip"), killed::otherTheme),
            path("themes"), path("trace"), [&](const QString& inject, const ProcessOutcome& install) {
                const QString& message = install.errors;
                failures += install.succeeded() ? 0 : 1;
                // A failed install must give a reason, and a successful one must not complain of
                // what it got round.
                EXPECT_EQ(install.succeeded(), message.isEmpty()) << inject.toStdString();
                EXPECT_THAT(message, Says(install.succeeded() ? "" : reason)) << inject.toStdString();
                EXPECT_EQ(killed::stateOf(path("themes/T")), install.succeeded() ? "new" : "earlier")
                    << inject.toStdString();
                EXPECT_EQ(killed::entriesOf(path("themes")), "T") << inject.toStdString();
            });
        EXPECT_GE(calls, 1) << call;
        // Asks only whether some run failed, since a call made at several places need not be fatal
        // at each of them.
        EXPECT_EQ(failures > 0, fails) << call;
    }
}

TEST_F(Unpacking, AFolderMovedOutOfTheStagingFolderWhileItIsRemovedIsLeftWhereItWent)
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString archive = killed::zipOf(path("new.zip"), killed::newTheme);
    const QString themes = path("themes");
    // The chain of folders makes the removal go down to "c" and come up again, and the same tree
    // each time lets the second run repeat the calls of the first.
    const auto putEarlier = [&] {
        QDir(themes).removeRecursively();
        put("themes/T/a/b/c/f", "earlier");
    };
    // The first step up by "..", from "c" once it is empty, as the earlier copy is removed.
    putEarlier();
    // A first run, undisturbed, only records the openat calls. Their order tells at which one the
    // second run has to stop.
    ASSERT_TRUE(killed::installOnce(program, {"-o", path("trace"), "-e", "trace=openat"}, archive, themes).succeeded());
    const QStringList calls = QString::fromUtf8(contentOf(path("trace"))).split('\n');
    // With -f and -o strace starts each line with a process number, and the first line belongs to
    // the install's own process.
    const QString process = calls.first().section(' ', 0, 0);
    int upward = 0;
    bool found = false;
    for (const QString& call : calls) {
        // Counts the calls of that process alone, up to and including the first that opens "..",
        // because strace counts `when` for each process apart.
        upward += call.startsWith(process + ' ') ? 1 : 0;
        if ((found = call.startsWith(process + ' ') && call.contains(R"(, "..", )")))
            break;
    }
    ASSERT_TRUE(found);

    putEarlier();
    QDir().mkpath(path("elsewhere"));
    QProcess install;
    // SIGSTOP halts the process where it is, with its folders still open, instead of ending it.
    // There is no -o here, so the trace comes on standard error, where the test can wait for the
    // stop.
    install.start("env", {"ASAN_OPTIONS=detect_leaks=0", "strace", "-f", "-qq", "-e", "trace=openat", "-e",
                          "inject=openat:signal=SIGSTOP:when=" + QString::number(upward), program, "--unpack-once",
                          archive, themes, "T"});
    ASSERT_TRUE(install.waitForStarted());
    // The install, stopped in the folder "c", whose folder "b" now goes elsewhere.
    qint64 stopped = 0;
    // Whatever fails below, the install goes on to its end.
    const auto resume = qScopeGuard([&] {
        if (stopped > 0)
            kill(pid_t(stopped), SIGCONT);
    });
    QString trace;
    ASSERT_TRUE(eventually([&] {
        trace += QString::fromUtf8(install.readAllStandardError());
        // The command env replaces itself by strace, so the child of this process is the install.
        // Until there is exactly one child the text is no number and gives 0, and the wait goes
        // on.
        stopped = contentOf(QString("/proc/%1/task/%1/children").arg(install.processId())).trimmed().toLongLong();
        return stopped > 0 && trace.contains("--- stopped by SIGSTOP ---");
    })) << trace.toStdString();
    QString moved;
    // The letters at the end of the staging folder's name differ with each run, so it has to be
    // looked up.
    for (const QString& name : namesIn(themes))
        if (name.startsWith(".ombrelin-unpacking-"))
            moved = themes + '/' + name + "/discarded/a/b";
    // From "c" the step up still leads to "b", but from "b" it now leads to "elsewhere" and no
    // longer to "a". A removal that went on upwards without a check would delete in a folder that
    // is none of its own.
    ASSERT_TRUE(QFile::rename(moved, path("elsewhere/b"))) << moved.toStdString();
    ASSERT_EQ(kill(pid_t(stopped), SIGCONT), 0);
    ASSERT_TRUE(install.waitForFinished(30'000));
    EXPECT_EQ(install.exitCode(), 0);

    EXPECT_EQ(killed::stateOf(themes + "/T").toStdString(), "new");
    // The moved folder is still there, so the install noticed the change and stopped its removal,
    // yet it ended with success since the new theme was already in place.
    EXPECT_EQ(namesIn(path("elsewhere")), QStringList{"b"});
    // What stayed of the earlier copy stayed marked, and goes with the next install.
    EXPECT_EQ(unpackTheme(killed::zipOf(path("other.zip"), killed::otherTheme), themes, "U", [](int) {}).message(), "");
    EXPECT_EQ(namesIn(themes), (QStringList{"T", "U"}));
    EXPECT_EQ(namesIn(path("elsewhere")), QStringList{"b"});
}
