/*
 * Runs the program against a preferences file in a sandbox and checks the update toggle and the
 * menu of recent files. A test usually puts a file in place, calls start() so that the program
 * reads it, acts through menu commands or openFile(), and then looks at the stored file, the menu
 * and what the user was told. Files that are damaged, unreadable or not writable are handled
 * differently, and the tests keep those cases apart.
 */
#include "platform/folders.h"
#include "platform/process.h"
#include "support/program.h"

#include <QDir>

namespace {

// entries() asks the running application for the menu's actions at each call, so it shows the list
// as it is after a restart or a trigger. A list kept from before could hold actions that are gone.
class Preferences : public Program {
protected:
    static QString file() { return folders::preferences("ombrelin.preferences.plist"); }
    QList<QAction*> entries() { return application->state().menuBar.FileOpenRecent->actions(); }
};

} // namespace

TEST_F(Preferences, TheFirstStartCreatesThemFromTheFallback)
{
    // The file is there before this test calls start(), so the fixture has already been through a
    // first start without a fallback.
    EXPECT_EQ(stored(file()), "{'CheckUpdateStartup': True}");
    QFile::remove(file());
    put("bundle/bin/ombrelin.preferences.plist", xmlPlist("{'CheckUpdateStartup': False, 'recent': ['/a']}"));
    start();
    // The fallback supplies the recent files, but its False for the update check does not carry
    // over: a first start stores True.
    EXPECT_EQ(stored(file()), "{'CheckUpdateStartup': True, 'recent': ['/a']}");
    EXPECT_EQ(entries().size(), 1);
}

TEST_F(Preferences, TheToggleReplacesADamagedFileAndReportsAFailure)
{
    // Cut off in the middle of a key, so nothing can be read from it. The toggle then starts from
    // True, and its change to False replaces the file.
    put(file(), "<plist><dict><key>");
    start();
    EXPECT_TRUE(item("checkupd").isChecked());
    command("checkupd");
    EXPECT_EQ(stored(file()), "{'CheckUpdateStartup': False}");
    start();
    EXPECT_FALSE(item("checkupd").isChecked());

    protect(file());
    command("checkupd");
    EXPECT_THAT(said(), Says("not saved"));
}

TEST_F(Preferences, ThatCouldNotBeReadAreToldOnceAndLeftAsTheyAre)
{
    // The stored False differs from the default True, which shows below that the default was used.
    // 'Other' is a value that a rewrite from defaults would lose.
    const QByteArray content = binaryPlist("{'CheckUpdateStartup': False, 'recent': ['/a'], 'Other': 1}");
    const auto everything = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

    // How the file is kept from being read, and what the message names as the cause.
    const std::pair<std::function<void(bool)>, QString> cases[] = {
        {[&](bool unusable) { QFile::setPermissions(file(), unusable ? QFile::Permissions() : everything); },
         "Permission denied"},
    };
    // Unlike a damaged file, one that cannot be read may hold good settings, so the toggle has to
    // refuse to save over it. Taking the permissions away has no effect for root, so this needs an
    // ordinary user.
    for (const auto& [block, cause] : cases) {
        SCOPED_TRACE(cause.toStdString());
        put(file(), content);
        block(true);
        start();
        EXPECT_THAT(said(), testing::AllOf(Says("preferences in " + file() + " could not be read"), Says(cause)));
        EXPECT_TRUE(item("checkupd").isChecked());
        application->openFile(put("config.plist", xmlPlist("{}")));
        command("checkupd");
        EXPECT_THAT(said(), testing::AllOf(Says("not saved"), Says("could not be read")));
        // Has to come before the comparison, which could not read the file either.
        block(false);
        EXPECT_EQ(contentOf(file()), content);
    }
}

TEST_F(Preferences, RecentFilesAreTheTenNewestByTheirRealPaths)
{
    const QByteArray content = xmlPlist("{}");
    EXPECT_FALSE(item("ClearRecentItem").isEnabled());
    const QString odd = put("R&D \\ x/config.plist", content);
    for (int number = 0; number < 10; ++number)
        application->openFile(put(QString::number(number) + ".plist", content));
    application->openFile(odd);
    // Opening 5 again moves it to the front instead of listing it twice. The order is then 5, odd,
    // 9, 8, 7, 6, 4, 3, 2, 1, and 0 fell out when odd came in as the eleventh.
    application->openFile(path("5.plist"));

    start();
    ASSERT_EQ(entries().size(), 10);
    EXPECT_EQ(entries()[0]->text(), path("5.plist"));
    EXPECT_EQ(entries()[9]->text(), path("1.plist"));
    // Qt takes a single ampersand in an action's text for a shortcut mark, so it is doubled for
    // display. Triggering the entry still has to open the real path.
    EXPECT_THAT(entries()[1]->text(), Says("R&&D"));
    entries()[1]->trigger();
    EXPECT_EQ(shown("NSPathControl1"), odd);

    QFile::remove(odd);
    // The file behind the first entry is gone by now. Answering No keeps the entry, Yes takes it
    // off the list.
    for (const auto& [answer, count] : {std::pair("No", 10), {"Yes", 9}}) {
        willAnswer({answer});
        entries()[0]->trigger();
        EXPECT_EQ(entries().size(), count);
    }
    command("ClearRecentItem");
    EXPECT_EQ(stored(file(), "recent"), "[]");
    EXPECT_FALSE(item("ClearRecentItem").isEnabled());
}

TEST_F(Preferences, AHugeRecentListGivesTheMenuItsTenNewestAndTheNextChangeKeepsThoseAlone)
{
    constexpr int count = 200'000;
    QByteArray content = "<plist><dict><key>CheckUpdateStartup</key><true/><key>recent</key><array>";
    for (int number = 0; number < count; ++number)
        content += "<string>/" + QByteArray::number(number) + "</string>";
    put(file(), content + "</array></dict></plist>");
    content = contentOf(file());
    start();
    ASSERT_EQ(entries().size(), 10);
    EXPECT_EQ(entries()[9]->text(), "/9");
    // Starting shortens the list in the menu alone; the file stays as it is until something
    // changes.
    EXPECT_EQ(contentOf(file()), content);

    const QString opened = openConfig("{}");
    EXPECT_EQ(entries().size(), 10);
    // The opened file and the nine entries from /0 to /8 make ten, so /9 and all that follow it
    // are dropped.
    EXPECT_EQ(stored(file(), "recent"), "['" + opened + "', '/0', '/1', '/2', '/3', '/4', '/5', '/6', '/7', '/8']");
}

TEST_F(Preferences, ThatCannotBeWrittenAreToldOnceWhileTheMenuGoesOn)
{
    const QByteArray content = xmlPlist("{'CheckUpdateStartup': True, 'recent': ['/a']}");
    // The file itself, or the file that its link leads to, may not be written.
    for (const QString& target : {file(), path("elsewhere/preferences.plist")}) {
        SCOPED_TRACE(target.toStdString());
        // QFile::link() does not replace an existing file, so the one left by the first pass has
        // to go.
        QFile::remove(file());
        put(target, content);
        if (target != file()) {
            ASSERT_TRUE(QFile::link(target, file()));
        }
        protect(target);
        start();

        application->openFile(put("one.plist", xmlPlist("{}")));
        // Delivers the events still queued, so that the outcome of the save is known before said()
        // is asked.
        QCoreApplication::sendPostedEvents();
        EXPECT_THAT(said(), testing::AllOf(Says("The preferences in " + file() + " could not be saved"),
                                           Says("is not writable")));
        application->openFile(put("two.plist", xmlPlist("{}")));
        QCoreApplication::sendPostedEvents();
        // The second failure stays silent, yet the menu below still grows to two, one and /a.
        EXPECT_EQ(said(), "");
        ASSERT_EQ(entries().size(), 3);
        EXPECT_EQ(entries()[0]->text(), path("two.plist"));
        EXPECT_EQ(contentOf(target), content);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(Preferences, TheTwoSpecialEntriesAreShownButNotKept)
{
    put(file(), xmlPlist("{'recent': ['/a', '-', 'svuota']}"));
    start();
    EXPECT_TRUE(entries()[1]->isSeparator());
    openConfig("{}");
    EXPECT_EQ(stored(file(), "recent"), "['" + path("config.plist") + "', '/a']");
    // The entry is no longer in the stored list but still ends the menu, and triggering it empties
    // that menu.
    entries().last()->trigger();
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(Preferences, TextsComeFromATranslationWhereThereIsOne)
{
    const QString source =
        put("bundle/Resources/translations/ombrelin_it.ts", R"(<TS version="2.1" language="it"><context><name/>
        <message id="App.kSave"><source>Save</source><translation>Salva</translation></message></context></TS>)");
    // The tests use the compiled form of the translation, which lrelease writes beside its source.
    // Texts are looked up by id, hence -idbased.
    ASSERT_TRUE(runProcess(LRELEASE, {"-idbased", source}).succeeded());
    // German has no translation here and falls back to the built-in text, as does the call without
    // a language.
    EXPECT_EQ(App::kSave() + App::kSave("it") + App::kSave("de"), "SaveSalvaSave");

    QObject owner;
    QLocale::setDefault(QLocale::Italian);
    // The locale counts at this moment: it is English again before start(), and the menu still
    // says Salva. Close has no entry in the translation and keeps its own text.
    installTranslation(&owner);
    QLocale::setDefault(QLocale::English);
    start();
    EXPECT_EQ(item("SaveItem").text() + item("CloseItem").text(), "SalvaClose");
}
