/*
 * Works the editor as a user would, by clicks, keys and the wheel, and checks what the controls
 * show and what a save would hold. Most tests open a configuration written as a literal, act on
 * named controls and compare one section of the saved result with another literal. Many loops run
 * on in the same editor, so a round starts from the state the round before it left. Movements on
 * the screen are awaited with eventually, since they take time to settle.
 */
#include "support/program.h"

#include <QApplication>
#include <QDir>

using Editing = Program;

namespace {

// Both arrows belong to one control, and the height of the click decides between them: 4 falls in
// the upper half, 18 in the lower.
const QPoint upArrow(6, 4);
const QPoint downArrow(6, 18);

// Gives the cell being typed in as row and column, such as "1,0". A current cell alone does not
// count: the focus must be in a line edit inside the list, otherwise the answer is "none".
QString openCell(const ListBox& list)
{
    const bool isOpen =
        qobject_cast<QLineEdit*>(QApplication::focusWidget()) && list.isAncestorOf(QApplication::focusWidget());
    return isOpen ? QString("%1,%2").arg(list.currentIndex().row()).arg(list.currentIndex().column()) : "none";
}

// The middle of the frame's top edge, as the window shows it.
QColor topEdgeOf(QWidget& control)
{
    return control.grab().toImage().pixelColor(control.width() / 2, 0);
}

} // namespace

TEST_F(Editing, AListWithAFocusRingShowsTheFocusAsAFieldDoes)
{
    // The list, whether it has a focus ring, and whether a click into its first cell types in it.
    const std::tuple<QString, bool, bool> lists[] = {
        {"ListPatchesDSDT", true, true}, {"ListDisableDrivers", true, false}, {"ListHideVolumes", true, true},
        {"ListPatchVBios", true, true},  {"ListKernelkext", true, true},      {"listsmbios", false, false},
    };
    // The field has the focus after typing, so the colour taken next is that of a focus ring.
    type("dsdtname", "");
    const QColor ring = topEdgeOf(control("dsdtname"));
    for (const auto& [name, hasRing, _] : lists) {
        auto& list = control<ListBox>(name);
        focus("dsdtname");
        // Taken while the field has the focus. The list must differ from this picture only while
        // it has the focus itself, and must match it again afterwards.
        const QImage without = list.grab().toImage();
        focus(name);
        EXPECT_EQ(list.grab().toImage() != without, hasRing) << name.toStdString();
        EXPECT_EQ(topEdgeOf(list) == ring, hasRing) << name.toStdString();
        list.clearFocus();
        EXPECT_EQ(list.grab().toImage(), without) << name.toStdString();
    }

    openConfig(R"({'ACPI': {'PatchesDSDT': [{'Find': b'a'}]}, 'DisableDrivers': ['A'],
        'GUI': {'Volumes': {'Hide': ['a']}}, 'Graphics': {'PatchVBiosBytes': [{'Find': b'a'}]},
        'KernelAndKextPatches': {'KextsToPatch': [{'Name': 'k'}]}, 'SMBIOS': {'Modules': [{'Slot': 0}]}})");
    for (const auto& [name, hasRing, typesInCell] : lists) {
        auto& list = control<ListBox>(name);
        focus(name);
        list.setListIndex(0);
        // visualRect counts from the viewport, but grab pictures the whole list with its frame, so
        // the rectangle is moved by the viewport's place.
        const QRect row = list.visualRect(list.rows().index(0, 0)).translated(list.viewport()->pos());
        EXPECT_EQ(list.grab().toImage().pixelColor(row.left() + 2, row.center().y()), look::accent)
            << name.toStdString();
        EXPECT_EQ(topEdgeOf(list) == ring, hasRing) << name.toStdString();
        if (typesInCell) {
            clickCell(name, 0, 0);
            // Typing in a cell gives the focus to an editor inside the list, not to the list. The
            // ring must stay even so, and go only when the focus leaves both.
            ASSERT_TRUE(list.isAncestorOf(QApplication::focusWidget()) && !list.hasFocus());
            EXPECT_EQ(topEdgeOf(list), ring) << name.toStdString();
            focus("dsdtname");
            EXPECT_NE(topEdgeOf(list), ring) << name.toStdString();
        }
    }
}

TEST_F(Editing, TheWheelGoesPastAClosedMenuToWhatHoldsIt)
{
    // Two volumes and two themes give the menus of the themes window more than one row to choose
    // from.
    for (const char* folder : {"A/EFI/CLOVER/themes/One", "A/EFI/CLOVER/themes/Two", "B/EFI/CLOVER/themes"})
        QDir().mkpath(path("Volumes/") + folder);
    // Each entry pairs the steps that open a window with the menus to try there. The first opens
    // nothing, since its menus are on the pages of the editor itself.
    const std::pair<std::function<void()>, QStringList> windows[] = {
        {[] {},
         {"plugintype", "plimitdict", "undervoltstep", "ComboBox1", "speed", "legacyfirst", "screenresolution",
          "duallink", "hdainjection", "channels", "legacyboot", "prevlang"}},
        {[this] {
             click("BevelButton1");
             ASSERT_TRUE(appears("smbios"));
             choose("PopupMenu2", "MacBookPro8,1");
         },
         {"PopupMenu1", "PopupMenu2", "PopupMenu3", "PopupMenu4"}},
        {[this] {
             willAnswer({"Close"});
             click("BevelButton1");
             command("themeItem");
             ASSERT_TRUE(appears("themes"));
         },
         {"listavolumi", "temacorrentePop"}},
    };
    QStringList menusOfThePages;
    for (const QComboBox* menu : editor().Panel->findChildren<QComboBox*>())
        menusOfThePages << menu->objectName();
    // A menu added to a page fails here until it is listed above, so none escapes the wheel test.
    EXPECT_THAT(menusOfThePages, testing::UnorderedElementsAreArray(windows[0].second));

    for (const auto& [open, menus] : windows) {
        open();
        for (const QString& name : menus) {
            const auto& menu = control<QComboBox>(name);
            // With a single row the index could not change, and the checks below would pass
            // without showing anything.
            ASSERT_GE(menu.count(), 2) << name.toStdString();
            const int row = menu.currentIndex();
            // Both directions are needed: a menu on its first or last row would stay there for one
            // of them anyway. The false result means that the menu did not take the event.
            for (const int notches : {-1, 1}) {
                EXPECT_FALSE(turnWheel(name, notches)) << name.toStdString();
                EXPECT_EQ(menu.currentIndex(), row) << name.toStdString();
            }
        }
    }
}

TEST_F(Editing, TabWalksOverTheTypedCellsAndStopsAtTheEnds)
{
    // The cells are in the order in which Tab should visit them. In listsmbios only columns 3 to 5
    // are typed, so Tab goes from "0,5" straight to "1,3".
    const std::tuple<QString, QString, QStringList> lists[] = {
        {"ListHideVolumes", "add1", {"0,0", "1,0"}},
        {"ListPatchesDSDT", "add21", {"0,0", "0,1", "1,0", "1,1"}},
        {"ListKernelkext", "add3", {"0,0", "0,1", "0,2", "0,3", "1,0", "1,1", "1,2", "1,3"}},
        {"listsmbios", "add31", {"0,3", "0,4", "0,5", "1,3", "1,4", "1,5"}},
    };
    for (const auto& [name, add, cells] : lists) {
        click(add);
        click(add);
        const auto& list = control<ListBox>(name);
        // Adding a row opens its first cell, here in the second row. The first cell of listsmbios
        // is not typed in, so nothing opens.
        EXPECT_EQ(openCell(list), name == "listsmbios" ? "none" : "1,0");
        // The last character of the first entry is its column: "0,3" gives 3.
        clickCell(name, 0, cells[0].right(1).toInt());
        // The last step lies one past the list, where value falls back to the last cell: Tab at
        // the end must stay where it is.
        for (qsizetype step = 1; step <= cells.size(); ++step) {
            press("Tab");
            EXPECT_EQ(openCell(list), cells.value(step, cells.last()));
        }
        // The walk back starts one before the last cell and ends at -1, where value falls back to
        // the first cell.
        for (qsizetype step = cells.size() - 2; step >= -1; --step) {
            press("Shift+Backtab");
            EXPECT_EQ(openCell(list), cells.value(step, cells.first()));
        }
    }
}

TEST_F(Editing, AListIsEditedByKeyboardAlone)
{
    openConfig("{'ACPI': {'PatchesDSDT': [{'Find': b'a', 'Replace': b'b'}, {'Find': b'c', 'Replace': b'd'}]}}");
    type("dsdtname", "");
    // Down and Delete remove the second row. Right and Return then open the Replace cell of the
    // row that is left, where the hexadecimal 78 becomes 'x'.
    press("Tab Tab Down Delete Right Return");
    typeOver("78");
    // The first Return ends the typing and the second opens the cell again. Escape then drops the
    // new text, and Ins adds a row with its first cell open, ready for 79 and, after Tab, 7A.
    press("Return Return");
    typeOver("dropped");
    press("Escape Ins");
    typeOver("79");
    press("Tab");
    typeOver("7A");
    EXPECT_EQ(saved("ACPI/PatchesDSDT"), value("[{'Find': b'a', 'Replace': b'x'}, {'Find': b'y', 'Replace': b'z'}]"));
}

TEST_F(Editing, TextListsGainAndLoseRows)
{
    openConfig("{'DisableDrivers': ['A', 7], 'GUI': {'Volumes': {'Hide': ['a', '', 'b', 'c']}}}");
    // Choosing the empty row adds no driver, so two rows are gained from three choices.
    for (const char* driver : {"OsxAptioFixDrv", "", "XhciDxe"})
        choose("ComboBox1", driver);
    auto& drivers = control<ListBox>("ListDisableDrivers");
    clickCell("ListDisableDrivers", 0, 0);
    // A double click removes the row under it, here 'A'. The next one falls below the last row and
    // must remove nothing. The number 7 is saved as a number, not as text.
    QTest::mouseDClick(drivers.viewport(), Qt::LeftButton, {}, {9, 5});
    QTest::mouseDClick(drivers.viewport(), Qt::LeftButton, {}, {9, drivers.viewport()->height() - 5});
    EXPECT_EQ(saved("DisableDrivers"), "[7, 'OsxAptioFixDrv', 'XhciDxe']");

    click("remove1");
    typeInCell("ListHideVolumes", 0, 0, "");
    clickCell("ListHideVolumes", 2, 0);
    click("remove1");
    click("add1");
    typeOver("new");
    EXPECT_EQ(saved("GUI/Volumes/Hide"), "['', 'c', 'new']");
}

TEST_F(Editing, OnlyARowTakenFromTheOpenListAddsADriver)
{
    openConfig("{'DisableDrivers': ['A']}");
    const auto& drivers = control<QComboBox>("ComboBox1");
    focus("ListDisableDrivers");
    press("Tab Down Down Down Up");
    EXPECT_TRUE(drivers.view()->isVisible());
    // In a closed combo box Home, End, the page keys and typed letters would normally change the
    // row. Here they must neither change it nor add a driver.
    press("Escape Home End PgDown PgUp Alt+Up Escape");
    QTest::keyClicks(QApplication::focusWidget(), "PsX");
    EXPECT_FALSE(drivers.view()->isVisible());
    EXPECT_EQ(shown("ComboBox1"), "");
    EXPECT_EQ(rows("ListDisableDrivers"), QStringList{"A"});

    // Then Return or Space on a row of the open list adds it, unless it is the row shown or the empty one.
    const std::tuple<QString, QString, QStringList> choices[] = {
        {"Alt+Down Down Down Return", "Ps2MouseAbsolutePointerDxe", {"Ps2MouseAbsolutePointerDxe"}},
        {"Space Return", "Ps2MouseAbsolutePointerDxe", {}},
        {"Down Up Space", "Ps2KeyboardDxe", {"Ps2KeyboardDxe"}},
        {"Space Home Return", "", {}},
        {"Space Down Return", "Ps2KeyboardDxe", {"Ps2KeyboardDxe"}},
    };
    // The choices build on one another. After the first, the menu shows
    // Ps2MouseAbsolutePointerDxe, so taking that row again adds nothing. The fourth goes back to
    // the empty row, which lets the fifth add Ps2KeyboardDxe a second time.
    QStringList wanted{"A"};
    for (const auto& [keys, shows, added] : choices) {
        press(keys);
        wanted += added;
        EXPECT_FALSE(drivers.view()->isVisible()) << keys.toStdString();
        EXPECT_EQ(shown("ComboBox1"), shows) << keys.toStdString();
        EXPECT_EQ(rows("ListDisableDrivers"), wanted) << keys.toStdString();
    }
    EXPECT_EQ(saved("DisableDrivers"), "['A', 'Ps2MouseAbsolutePointerDxe', 'Ps2KeyboardDxe', 'Ps2KeyboardDxe']");
}

TEST_F(Editing, TheArrowsStepThroughEveryOtherClosedMenu)
{
    for (QComboBox* menu : editor().Panel->findChildren<QComboBox*>()) {
        // The arrows open the list of this menu instead of stepping through it.
        if (menu->objectName() == "ComboBox1")
            continue;
        const std::string name = menu->objectName().toStdString();
        focus(menu->objectName());
        const int row = menu->currentIndex();
        press("Down");
        EXPECT_FALSE(menu->view()->isVisible()) << name;
        EXPECT_EQ(menu->currentIndex(), row + 1) << name;
        press("Up");
        EXPECT_EQ(menu->currentIndex(), row) << name;
    }
}

TEST_F(Editing, TheMemoryTableKeepsTheSlotCount)
{
    openConfig("{'SMBIOS': {'Modules': [{'Slot': 2, 'Size': 4096, 'Frequency': 1333, 'Type': 'ddr3', 'Rank': 1}]}}");
    click("add31");
    click("add31");
    // The slot numbers follow the rows, so the module that the file puts in slot 2 is shown in
    // slot 0.
    EXPECT_EQ(rows("listsmbios"), (QStringList{"0|4096|1333||||ddr3", "1||||||", "2||||||"}));
    chooseInCell("listsmbios", 2, 1, "8192");
    chooseInCell("listsmbios", 2, 2, "1600");
    typeInCell("listsmbios", 2, 3, "Maker");
    // Slot 1 is still empty and is left out, yet it counts towards the three slots. Rank has no
    // column in the table and still survives, and only the row filled in here gets empty texts for
    // its open cells.
    EXPECT_EQ(saved("SMBIOS"), value(R"({'SlotCount': 3, 'Modules': [
        {'Slot': 0, 'Size': 4096, 'Frequency': 1333, 'Type': 'ddr3', 'Rank': 1},
        {'Slot': 2, 'Size': 8192, 'Frequency': 1600, 'Vendor': 'Maker', 'Part': '', 'Serial': '', 'Type': ''}]})"));
    chooseInCell("listsmbios", 2, 6, "DDR2");
    EXPECT_TRUE(edited());

    // Removing the last row empties the count instead of showing 0.
    for (const char* count : {"2", "1", ""}) {
        click("remove31");
        EXPECT_EQ(shown("slotcount"), count);
    }
}

TEST_F(Editing, TheArrowsStepWithinTheirBounds)
{
    // The columns are the arrows, the field, its text, and the text after one step up and one step
    // down. slotcount moves by 1 between 0 and 24, so 30 goes up to 24. doubleclick moves by 100,
    // and only a number above zero goes down: 50 becomes -50, which then stays. 9007199254740993
    // is 2^53 + 1, which a double cannot hold.
    const std::array<const char*, 5> cases[] = {
        {"UpDownArrows2", "slotcount", "", "1", "0"},
        {"UpDownArrows2", "slotcount", "30", "24", "29"},
        {"UpDownArrows1", "doubleclick", "", "100", ""},
        {"UpDownArrows1", "doubleclick", "0", "100", "0"},
        {"UpDownArrows1", "doubleclick", "500", "600", "400"},
        {"UpDownArrows1", "doubleclick", "50", "150", "-50"},
        {"UpDownArrows1", "doubleclick", "-50", "50", "-50"},
        {"UpDownArrows1", "doubleclick", "0x10", "116", "-84"},
        // Counted in integers, and stopped at the ends of their range.
        {"UpDownArrows1", "doubleclick", "9007199254740993", "9007199254741093", "9007199254740893"},
        {"UpDownArrows1", "doubleclick", "9223372036854775807", "9223372036854775907", "9223372036854775707"},
        {"UpDownArrows1", "doubleclick", "18446744073709551600", "18446744073709551615", "18446744073709551500"},
        // A text that is not a whole number is left for the user to mend.
        {"UpDownArrows1", "doubleclick", "1e3", "1e3", "1e3"},
        {"UpDownArrows1", "doubleclick", "12.5", "12.5", "12.5"},
        {"UpDownArrows1", "doubleclick", "18446744073709551616", "18446744073709551616", "18446744073709551616"},
    };
    for (const auto& [arrows, field, text, up, down] : cases) {
        for (const auto& [at, expected] : {std::pair(upArrow, up), std::pair(downArrow, down)}) {
            // The text is typed again before each click, so that both directions start from the
            // same number.
            type(field, text);
            click(arrows, at);
            EXPECT_EQ(shown(field), expected);
        }
    }
}

TEST_F(Editing, TheIvyStatesPresetYieldsToTheFileButClearsEnableISS)
{
    openConfig("{'ACPI': {'GenerateIvyStates': True, 'EnableISS': True, 'PluginType': 0, 'DropOemSSDT': False}}");
    // PluginType 0 and DropOemSSDT False come from the file and win over the preset, which only
    // adds what is absent. EnableISS is the exception and is taken out.
    EXPECT_FALSE(control("plugintype").isEnabled());
    EXPECT_EQ(saved("ACPI"),
              value(R"({'GenerateIvyStates': True, 'PluginType': 0, 'DropOemSSDT': False, 'MinMultiplier': 8,
        'GeneratePStates': True, 'GenerateCStates': True, 'C3Latency': '0x03E9', 'PatchesDSDT': []})"));
    // Turning the preset off takes away its values and PluginType, while DropOemSSDT stays.
    click("generateivystates");
    click("enableiss");
    EXPECT_EQ(saved("ACPI"), value("{'EnableISS': True, 'DropOemSSDT': False, 'PatchesDSDT': []}"));
}

TEST_F(Editing, TheTimeoutFollowsItsThreeControls)
{
    const std::tuple<QString, QStringList, QString> cases[] = {
        {"{'Timeout': 90}", {}, "90"},
        {"{'Timeout': 90}", {"CheckBox11"}, "-1"},
        {"{'Timeout': 90}", {"CheckBox11", "CheckBox11"}, "90"},
        {"{'Timeout': -1}", {"CheckBox11"}, "5"},
        {"{'Timeout': 7}", {"CheckBox11", "fastboot"}, "absent"},
        {"{'Timeout': 7}", {"CheckBox11", "fastboot", "fastboot", "CheckBox11"}, "7"},
        {"{'Timeout': 7, 'FastBoot': True}", {}, "absent"},
        {"{'Timeout': 7, 'FastBoot': True}", {"fastboot", "Slider1"}, "6"},
        {"{'Timeout': -1, 'FastBoot': True}", {"fastboot", "Slider1"}, "-1"},
        {"{}", {}, "absent"},
    };
    for (const auto& [gui, clicks, timeout] : cases) {
        openConfig("{'GUI': " + gui + '}');
        for (const QString& name : clicks)
            click(name, {2, 10});
        EXPECT_EQ(saved("GUI/Timeout"), timeout) << (gui + clicks.join(' ')).toStdString();
    }
}

TEST_F(Editing, TheTimeoutFieldIsInViewWheneverItCanBeTypedIn)
{
    const QWidget& timeout = control("timeout");
    type("theme", "");
    control("fastboot").setFocus();
    press("Tab");
    EXPECT_TRUE(timeout.hasFocus());
    EXPECT_TRUE(eventually([&] { return timeout.x() == 180 && control("Label1").y() == 75; }));
    showPage("cpu");
    // On another page the field waits outside the left edge and takes no focus, so Tab cannot
    // reach a field that is out of view.
    EXPECT_TRUE(eventually([&] { return timeout.x() == -75; }));
    EXPECT_EQ(timeout.focusPolicy(), Qt::NoFocus);
}

TEST_F(Editing, TheXmpControlsAgreeWithWhatIsSaved)
{
    openConfig("{'SystemParameters': {'XMPDetection': '2'}}");
    // A number turns the detection off and is shown by the other control. The two share one saved
    // value, so a click on either must also bring the other into line.
    EXPECT_EQ(shown("xmpdetection") + shown("xmpcontrol"), "off2");
    // Clicking the 2 that is already chosen clears it and saves 'No'. After '1' the detection
    // counts as off, so its next click gives 'Yes' and the one after that 'No'.
    const std::tuple<const char*, int, const char*> steps[] = {
        {"xmpcontrol", 33, "'No'"},   {"xmpdetection", 8, "'Yes'"}, {"xmpcontrol", 8, "'1'"},
        {"xmpdetection", 8, "'Yes'"}, {"xmpdetection", 8, "'No'"},
    };
    for (const auto& [name, x, word] : steps) {
        click(name, {x, 10});
        EXPECT_TRUE(edited());
        EXPECT_EQ(saved("SystemParameters/XMPDetection"), word);
    }
}

TEST_F(Editing, TheKernelAndMKextFieldsSlideInAndOut)
{
    // The places are those of the two check boxes and their fields, in the order of the names
    // below. They are measured from the content, as the controls may have different parents, and
    // must hold together with both heights at one moment.
    const auto settlesOn = [this](const QList<QPoint>& places, int height) {
        return eventually([&] {
            QList<QPoint> now;
            for (const char* name : {"CheckBox12", "Kernel", "CheckBox13", "mkext"})
                now << control(name).mapTo(editor().content, QPoint());
            return now == places && editor().content->height() == height &&
                   control("GroupBox1").height() == (height == 350 ? 122 : 90);
        });
    };
    click("CheckBox13");
    EXPECT_TRUE(settlesOn({{492, 230}, {109, 302}, {41, 262}, {103, 262}}, 350));
    click("CheckBox12");
    EXPECT_TRUE(settlesOn({{321, 262}, {380, 262}, {41, 262}, {103, 262}}, 350));
    click("CheckBox13");
    EXPECT_TRUE(settlesOn({{41, 262}, {103, 262}, {492, 230}, {103, 302}}, 350));
    EXPECT_EQ(control("mkext").focusPolicy(), Qt::NoFocus);
    click("CheckBox12");
    // With both boxes cleared the content shrinks from 350 to 320 and the group from 122 to 90.
    EXPECT_TRUE(settlesOn({{492, 230}, {103, 302}, {597, 230}, {103, 302}}, 320));
}

TEST_F(Editing, OnlyChangesMarkTheDocument)
{
    // A copy is opened, so the sample in the bundle stays as it is.
    open(put("sample.plist", contentOf(path("bundle/Resources/config-sample.plist"))));
    for (const Page* page : editor().pages.all()) {
        showPage(page->info.name);
        press("Tab Tab Shift+Backtab");
        EXPECT_FALSE(edited()) << page->info.name.toStdString();
    }
    control("nocaches").setFocus();
    press("Space");
    EXPECT_TRUE(edited());

    // Opening a cell is no change, either before the save or after it; the first character typed
    // is.
    clickCell("ListKernelkext", 0, 3);
    command("SaveItem");
    clickCell("ListKernelkext", 0, 3);
    EXPECT_FALSE(edited());
    press("x");
    EXPECT_TRUE(edited());
}
