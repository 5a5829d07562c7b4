/*
 * Edits small documents through the program's controls and checks how the saved file relates to
 * what was stored: types, spelling, order and entries that no control covers. Most tests open a
 * literal, change some controls and compare one part of the saved file by its path; a raw property
 * list is used where the exact text matters. Where input is refused, they check that the earlier
 * value stays and that the message names the place.
 */
#include "support/program.h"

#include <QClipboard>
#include <QGuiApplication>

using Mapping = Program;

// The file spells smbios and chassistype in lower case, and both are found and saved under that
// spelling. Changed values take the control's type: the text 0x08 becomes the integer 9, and the
// dictionary under Version a text. SlotCount is gone from the expected file, because a 0 entered
// there removes the key.
TEST_F(Mapping, AChangedValueTakesTheTypeOfItsControlAndTheOthersKeepTheirSpelling)
{
    const QString file = put("config.plist", withEntries(R"(<key>smbios</key><dict>
        <key>chassistype</key><string>0x08</string><key>BoardType</key><integer>0x0A</integer>
        <key>Mobile</key><string>Yes</string><key>Version</key><dict/><key>SlotCount</key><integer>4</integer></dict>)"));
    open(file);
    EXPECT_EQ(shown("chassistype") + ' ' + shown("boardtype"), "8 10");
    type("chassistype", "0x09");
    type("version", "1");
    type("slotcount", "0");
    click("mobile");
    EXPECT_EQ(saved(),
              value("{'smbios': {'chassistype': 9, 'BoardType': 10, 'Mobile': True, 'Version': '1', 'Modules': []}}"));
    // value() sees 10 however the number is written, so the hexadecimal spelling has to be looked
    // up in the file's text.
    EXPECT_THAT(contentOf(file), Says("<integer>0x0A</integer>"));
}

TEST_F(Mapping, UncheckingLeavesATwinKeyUnlessThatWouldCheckTheBoxAgain)
{
    // All three keys match the box if case is ignored. The two that are True would check it again
    // and have to go, but the text 'mine' would not, so it stays.
    openConfig("{'RtVariables': {'MountEFI': True, 'MOUNTEFI': True, 'mountefi': 'mine'}}");
    click("mountefirt");
    EXPECT_EQ(saved("RtVariables"), "{'mountefi': 'mine'}");
}

TEST_F(Mapping, TheTogglesFollowTheFileAndDecideWhatIsSaved)
{
    openConfig("{'CPU': {'Unshown': 1}, 'Boot': {}}");
    EXPECT_EQ(shown("panelCpuButton") + shown("panelRtButton") + shown("panelAcpiButton"), "onoffoff");
    // Switching a section off drops it from the save with all it holds, even the key that no
    // control shows.
    click("panelCpuButton");
    EXPECT_TRUE(edited());
    type("logline", "5");
    press("Alt+A");
    // The toggle may follow the typed value with a delay, so its state is polled rather than read
    // once.
    EXPECT_TRUE(eventually([this] { return shown("panelRtButton") == "on"; }));
    EXPECT_EQ(saved(), value("{'RtVariables': {'LogLineCount': 5}, 'Boot': {}}"));
}

TEST_F(Mapping, AWrongShapeIsLeftAloneAndWhatWasFilledInIsReported)
{
    const QString literal = R"({'ACPI': 'x', 'CPU': [1], 'DisableDrivers': {'a': 1}, 'Graphics': 1, 'PCI': True,
        'KernelAndKextPatches': {'KextsToPatch': 'x'}, 'RtVariables': b'', 'SMBIOS': [], 'SystemParameters': 0.5,
        'GUI': {'HideEntries': 1, 'Mouse': [], 'Volumes': 'x'}})";
    // Each section here has a type that its page cannot use. Saving without an edit must change
    // nothing and report nothing.
    openConfig(literal);
    EXPECT_EQ(saved(), value(literal));
    EXPECT_EQ(said(), "");

    click("mirror");
    choose("ComboBox1", "XhciDxe");
    click("usbfix");
    click("CheckBox1");
    EXPECT_EQ(saved(), value(literal));
    // Each of the four edits falls into a section of the wrong type, so none is stored and each is
    // named. Nothing was entered for ACPI, so its wrong type is not mentioned.
    EXPECT_THAT(said(), testing::AllOf(Says(R"("Gui", "Mouse")"), Says("Disable Drivers"), Says("Pci"),
                                       Says("System Parameters"), testing::Not(Says("Acpi"))));
    EXPECT_TRUE(edited());
}

TEST_F(Mapping, MalformedHexadecimalKeepsTheStoredValueAndTheRestIsSaved)
{
    openConfig("{'Graphics': {'CustomEDID': b'e', 'PatchVBiosBytes': [{'Find': b'a', 'Replace': b'b'}]}}");
    typeInCell("ListPatchVBios", 0, 0, "63");
    // This save makes 63, the byte 'c', the stored value of the first row. The refusals below must
    // fall back to it and not to the 'a' of the opened file.
    command("SaveItem");
    click("add2");
    typeOver("64");
    for (const QString text : {"ABC", "0G", "0x", " ", "0x01 0x02", "01,02"}) {
        type("customedid", text);
        // A valid number changed in the same round shows that a refusal elsewhere does not hold up
        // the rest: "ABC" gives 3 and "01,02" gives 5.
        type("vram", QString::number(text.size()));
        typeInCell("ListPatchVBios", 0, 0, text);
        typeInCell("ListPatchVBios", 1, 1, text);
        // The second row has no stored entry to fall back to, so it is left out until both its
        // cells are valid.
        EXPECT_EQ(saved("Graphics"), value("{'CustomEDID': b'e', 'VRAM': " + shown("vram") +
                                           ", 'PatchVBiosBytes': [{'Find': b'c', 'Replace': b'b'}]}"));
        EXPECT_THAT(said(), testing::AllOf(Says(R"(Page "Graphics", "Custom EDID")"), Says(R"(row 1: in "Find")"),
                                           Says(R"(row 2: in "Replace")")));
        EXPECT_TRUE(edited());
    }
}

// Each is refused, whatever number it begins with or spells, and leaves the stored one.
const QStringList notWholeNumbers{"4,801", "4.801", "100 000", "abc", "٤٨٠١", "۴۸۰۱", "99999999999999999999999"};

TEST_F(Mapping, ANumberFieldSavesOnlyAWholeNumberAsItWasTyped)
{
    const QString file = openConfig("{'CPU': {'QPI': 4800}}");
    const QString before = stored(file);
    for (const QString& typed : notWholeNumbers) {
        type("qpi", typed);
        command("SaveItem");
        EXPECT_THAT(said(), Says(R"(Page "Cpu", "QPI" (QPI): ")" + typed + '"'));
        EXPECT_TRUE(edited());
        EXPECT_EQ(shown("qpi"), typed);
        EXPECT_EQ(stored(file), before);
    }
    // 0x12c1 is 4801, blanks around a number are ignored, and an empty field removes the key
    // instead of storing 0.
    for (const auto& [typed, saved] : {std::pair("0x12c1", "4801"), std::pair(" -1 ", "-1"), std::pair("", "absent")}) {
        type("qpi", typed);
        command("SaveItem");
        EXPECT_EQ(said(), "");
        EXPECT_FALSE(edited());
        EXPECT_EQ(stored(file, "CPU/QPI"), saved);
    }
}

TEST_F(Mapping, ANumberCellSavesOnlyAWholeNumberAsItWasGiven)
{
    const QString file = openConfig("{'SMBIOS': {'Modules': [{'Slot': 0, 'Size': 4096, 'Frequency': 1333}]}}");
    const QString before = stored(file);
    // Its menu offers only numbers, so the text is given to the cell itself.
    ListModel& rows = control<ListBox>("listsmbios").rows();
    for (const QString& given : notWholeNumbers) {
        rows.setCell(0, 1, given);
        command("SaveItem");
        EXPECT_THAT(said(), Says(R"(Page "SMBIOS", "Modules", row 1: in "Size" ")" + given + '"'));
        EXPECT_TRUE(edited());
        EXPECT_EQ(stored(file), before);
    }
    rows.setCell(0, 1, "0x2000");
    EXPECT_EQ(saved("SMBIOS/Modules"), value("[{'Slot': 0, 'Size': 8192, 'Frequency': 1333}]"));
    EXPECT_FALSE(edited());
}

TEST_F(Mapping, PastedTextNeverMakesAFileThatIsNotWellFormed)
{
    const QString file = openConfig(R"({'PCI': {'DeviceProperties': 'a\xa0b'}, 'CPU': {'ProcessorType': 'old'}})");
    click("deviceproperties");
    control("deviceproperties").setFocus();
    press("Ctrl+End Return");
    // The octal escape ends after three digits, so the b stays a letter; written as \x01b it would
    // be taken for another digit. XML 1.0 does not allow U+0001, so that field keeps its stored
    // text, while the line break of the other is reduced to \n.
    for (const auto& [field, text] : {std::pair("ATIfakeid", "a\r\nb"), std::pair("processortype", "a\001b")}) {
        type(field, "");
        QGuiApplication::clipboard()->setText(text);
        command("EditPaste");
    }
    // The no-break space must come through the edit as it is and not turn into an ordinary blank.
    EXPECT_EQ(saved("PCI/DeviceProperties"), value(R"('a\xa0b\n')"));
    EXPECT_THAT(said(), Says("control character"));
    EXPECT_EQ(stored(file, "PCI/FakeID/ATI"), value(R"('a\nb')"));
    EXPECT_EQ(stored(file, "CPU/ProcessorType"), "'old'");
}

TEST_F(Mapping, APatchKeepsItsOtherKeysAndItsStoredTypes)
{
    openConfig(R"({'KernelAndKextPatches': {'KextsToPatch': [
        {'Name': 'gone', 'Find': b'1', 'Replace': b'2', 'MatchOS': 'gone'},
        {'Name': 'a', 'Find': b'A', 'Replace': b'B', 'InfoPlistPatch': True, 'Disabled': True},
        {'Name': 'b', 'Find': 'A', 'Replace': b'B', 'InfoPlistPatch': False, 'Comment': 'why'},
        {'Name': 'c', 'Find': b'A', 'Replace': b'B'},
        {'Name': 'd', 'Find': '41', 'Replace': '42', 'InfoPlistPatch': True, 'Comment': 'why'},
        {'Comment': 'no patch'},
        'no dictionary',
        {'Name': 'e', 'Find': b'A', 'Replace': b'B'}]}})");
    const QString list = "ListKernelkext";
    clickCell(list, 0, 0);
    // Removing the first row shifts the others up. Each must keep its own stored entry, so the
    // MatchOS key has to vanish with its row and not pass to the next one.
    click("remove3");
    EXPECT_EQ(rows(list), (QStringList{"a|41|42||x", "b|A|42|why|", "c|41|42||", "d|41|42|why|x", "|||no patch|",
                                       "||||", "e|41|42||"}));

    typeInCell(list, 0, 1, "43");
    typeInCell(list, 1, 1, "43");
    typeInCell(list, 1, 3, "because");
    // Ticking the last column turns the bytes of row c into the texts '41' and '42', and clearing
    // it turns the texts of row d into bytes. In rows a and b, where the flag is not touched, an
    // edited cell keeps its stored type even if the flag says otherwise.
    clickCell(list, 2, 4);
    clickCell(list, 3, 4);
    typeInCell(list, 4, 3, "still none");
    typeInCell(list, 5, 0, "half a row");
    typeInCell(list, 6, 2, "");
    const QString expected = value(R"([
        {'Name': 'a', 'Find': b'C', 'Replace': b'B', 'InfoPlistPatch': True, 'Disabled': True},
        {'Name': 'b', 'Find': '43', 'Replace': b'B', 'InfoPlistPatch': False, 'Comment': 'because'},
        {'Name': 'c', 'Find': '41', 'Replace': '42', 'InfoPlistPatch': True},
        {'Name': 'd', 'Find': b'A', 'Replace': b'B', 'Comment': 'why'},
        {'Comment': 'still none'},
        'no dictionary'])");
    EXPECT_EQ(saved("KernelAndKextPatches/KextsToPatch"), expected);
    // The first save leaves out the row whose "Replace" was emptied, so rows and stored entries no
    // longer match by number. A second one must still give the same result.
    EXPECT_EQ(saved("KernelAndKextPatches/KextsToPatch"), expected);
}

TEST_F(Mapping, NewPatchesAreSavedOnceTheyAreWhole)
{
    openConfig("{'KernelAndKextPatches': {'KextsToPatch': {}}}");
    for (const QString cells : {"bytes|41|0x42|", "half|41||", "text|<a>|<b>|", "noted|41|42|why"}) {
        click("add3");
        for (const QString& cell : cells.split('|')) {
            typeOver(cell);
            press("Tab");
        }
    }
    // Without this tick the third row would be read as hexadecimal and <a> refused. The row "half"
    // has no replacement and is not saved.
    clickCell("ListKernelkext", 2, 4);
    EXPECT_EQ(saved("KernelAndKextPatches/KextsToPatch"), value(R"([{'Name': 'bytes', 'Find': b'A', 'Replace': b'B'},
        {'Name': 'text', 'Find': '<a>', 'Replace': '<b>', 'Comment': '', 'InfoPlistPatch': True},
        {'Name': 'noted', 'Find': b'A', 'Replace': b'B', 'Comment': 'why'}])"));
}

TEST_F(Mapping, BootArgumentsWithoutABoxKeepTheirPlace)
{
    struct Case {
        QString stored;
        QStringList clicks;
        QString saved;
    };
    const Case cases[] = {
        {"a=1,2  -V slide=0 b=\"x -v y\"", {}, "a=1,2  -V slide=0 b=\"x -v y\""},
        {"a=1,2  -V slide=0 b=\"x -v y\"",
         {"CheckBox1", "CheckBox7", "CheckBox6"},
         "a=1,2 slide=0 b=\"x -v y\" darkwake=0 dart=0"},
        {"-v,slide=0 darkwake=0,1", {"CheckBox10"}, "-v darkwake=0,1"},
        {"arch=i386 x arch=x86_64", {}, "arch=i386 x arch=x86_64"},
        {"arch=x86_64 npci=0x2000", {"CheckBox2", "CheckBox9"}, "arch=i386 npci=0x3000"},
        {"kernel=a,b MKext=m x", {"CheckBox1"}, "x -v MKext=m Kernel=a,b"},
        {"Kernel=k x", {"CheckBox12", "CheckBox13"}, "x MKext="},
        {"-v", {"CheckBox1"}, {}},
        {QString(40000, 'x') + " y", {"CheckBox1"}, QString(40000, 'x') + " y -v"},
    };
    // Without a click the text is saved as it was, double blanks included. A click removes or adds
    // its own argument: -V goes whatever its case, the -v inside the quotes stays, and a comma
    // ends an argument in "-v,slide=0" but belongs to the value in "a=1,2".
    for (const Case& example : cases) {
        openConfig("{'SystemParameters': {'boot-args': '" + example.stored + "'}}");
        for (const QString& box : example.clicks)
            click(box);
        // An empty expectation means that the whole key is gone, as when the only argument is
        // unchecked.
        EXPECT_EQ(saved("SystemParameters/boot-args"),
                  example.saved.isEmpty() ? "absent" : '\'' + example.saved + '\'');
    }
}

TEST_F(Mapping, ABlankInTheKernelFieldDoesNotPileUp)
{
    openConfig("{'SystemParameters': {'boot-args': 'Kernel=old'}}");
    EXPECT_EQ(shown("CheckBox12") + shown("Kernel"), "onold");
    type("Kernel", "a b");
    command("SaveItem");
    // This is the second save of the same text. Were it split at the blank, b would count as an
    // argument of its own and be added once more with each save.
    EXPECT_EQ(saved("SystemParameters/boot-args"), "'Kernel=a b'");
    click("CheckBox1");
    EXPECT_EQ(saved("SystemParameters/boot-args"), "'-v Kernel=a b'");
}
