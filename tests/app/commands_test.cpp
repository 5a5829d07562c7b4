#include "support/program.h"

#include <QDir>

using Commands = Program;

TEST_F(Commands, ShortcutsWorkWhileAFieldHasTheFocus)
{
    type("dsdtname", "kept");
    for (const auto& [keys, name] :
         {std::pair("Ctrl+U", "checkupdnow"), {"Ctrl+E", "mountefi"}, {"Ctrl+?", "OmbrelinHelp"}}) {
        QAction& action = item(name);
        action.disconnect(application.get());
        bool triggered = false;
        const QObject scope;
        QObject::connect(&action, &QAction::triggered, &scope, [&] { triggered = true; });
        press(keys);
        EXPECT_TRUE(triggered) << keys;
    }
    EXPECT_EQ(shown("dsdtname"), "kept");

    press("Ctrl+Shift+A");
    ASSERT_TRUE(appears("AboutWin"));
    EXPECT_EQ(shown("Label2"), "2.9");
    click("Label4");
    EXPECT_EQ(opener.opened, QStringList{shown("Label4")});
}

TEST_F(Commands, TheEditItemsActOnTheFocusedTextControl)
{
    for (const char* name : {"ATIfakeid", "deviceproperties", "hdainjection"}) {
        type(name, "ab");
        const std::pair<const char*, const char*> steps[] = {
            {"EditClear", "ab"},  {"EditSelectAll", "ab"}, {"EditCut", ""},
            {"EditPaste", "ab"},  {"EditPaste", "abab"},   {"EditSelectAll", "abab"},
            {"EditCopy", "abab"}, {"EditClear", ""},       {"EditUndo", "abab"},
        };
        for (const auto& [edit, text] : steps) {
            command(edit);
            EXPECT_EQ(shown(name), text) << name << ' ' << edit;
        }
    }
}

TEST_F(Commands, TheInfoLinksUseTheirHostsOrTheProjectPage)
{
    command("cloverwiki");
    qputenv("OMBRELIN_WIKI_HOST", "wiki.example");
    qputenv("OMBRELIN_FORUM_HOST", "forum.example");
    for (const char* name : {"cloverboot", "cloverwiki", "cloverforum", "OmbrelinHelp"})
        command(name);
    const QString project = "https://sourceforge.net/projects/cloverefiboot/";
    EXPECT_EQ(opener.opened.first(4), (QStringList{project, project, "http://wiki.example:8080/Home",
                                                   "https://forum.example/forum/index.php?showtopic=2562"}));
    EXPECT_THAT(contentOf(QUrl(opener.opened.last()).toLocalFile()), Says("Ombrelin Help"));
}

TEST_F(Commands, TheSampleIsCopiedOnceAndChangesNothingUntilItOpens)
{
    const QString file = openConfig("{}");
    const QString sample = path("Desktop/config-sample.plist");
    QDir(path("Desktop")).removeRecursively();
    willAnswer({"No"});
    command("LoadConfigItem");
    EXPECT_EQ(editor().navigationpath(), file);
    EXPECT_FALSE(QFileInfo::exists(path("Desktop")));

    put("Desktop", "no folder");
    willAnswer({"Yes"});
    command("LoadConfigItem");
    EXPECT_EQ(editor().navigationpath(), file);
    EXPECT_THAT(said(), Says("could not be copied"));

    // Many accounts have no Desktop folder.
    QFile::remove(path("Desktop"));
    willAnswer({"Yes"});
    command("LoadConfigItem");
    EXPECT_EQ(editor().navigationpath(), sample);
    const QString whole = stored(sample);
    EXPECT_EQ(saved(), whole);
    type("qpi", "2");
    command("SaveItem");
    command("LoadConfigItem");
    EXPECT_EQ(shown("qpi"), "2");
}

TEST_F(Commands, AGeneratedConfigurationReplacesTheEarlierOneOnlyOnSuccess)
{
    start({.configGenerator = path("bin/generator")});
    const QString generated = put("Desktop/config-generate.plist", "earlier");
    const QByteArray print = "cat " + put("output", xmlPlist("{'CPU': {'QPI': 7}}")).toUtf8();
    const std::pair<QByteArray, const char*> failures[] = {{{}, "clover-genconfig not found"},
                                                           {print + "; exit 1", "clover-genconfig not found"},
                                                           {"echo Oops", "no property list"}};
    for (const auto& [script, message] : failures) {
        if (!script.isEmpty())
            standIn("generator", script);
        willAnswer({"Generate"});
        command("GenerateConfItem");
        EXPECT_THAT(said(), Says(message));
        EXPECT_EQ(contentOf(generated), "earlier");
    }
    standIn("generator", print);
    willAnswer({"Generate"});
    command("GenerateConfItem");
    EXPECT_EQ(shown("NSPathControl1") + shown("qpi"), generated + '7');

    QDir(path("Desktop")).removeRecursively();
    willAnswer({"Generate"});
    command("GenerateConfItem");
    EXPECT_EQ(stored(generated, "CPU/QPI"), "7");
}

TEST_F(Commands, TheCalculatorStartsIfItIsInTheBundle)
{
    click("PushButton11");
    put("bundle/Resources/App/Quivane.app/readme", "no program");
    click("PushButton11");
    EXPECT_EQ(said(), "Quivane.app could not be started.");
    putScript("bundle/Resources/App/Quivane.app/bin/Quivane", "touch \"$HOME/started$#\"");
    click("PushButton11");
    EXPECT_TRUE(eventually([this] { return QFile::exists(path("started0")); }));
    EXPECT_FALSE(edited());
}

TEST_F(Commands, TheBootLoaderCheckStartsTheUpdaterOnlyWhenThereIsWorkForIt)
{
    putScript("bundle/Resources/App/Tarsiel.app", "echo started >>\"$HOME/log\"");
    for (const char* answer : {"0", "", " 1", "Error: offline", "15000,5160", "25160"}) {
        put("bundle/Resources/check_update.sh", QByteArray("echo '") + answer + '\'');
        command("Appleclover");
        ASSERT_TRUE(window("CloverUpdate"));
        EXPECT_FALSE(window("CloverUpdate")->close() || item("themeItem").isEnabled());
        ASSERT_TRUE(eventually([] { return !window("CloverUpdate"); }));
    }
    EXPECT_EQ(said(), "Error: offline");
    EXPECT_TRUE(eventually([this] { return contentOf(path("log")) == "started\nstarted\n"; }));
}
