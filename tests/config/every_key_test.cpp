/*
 * Writes a value under the key of each control in its tables, opens the result in the program, and
 * checks what the controls show and what a save stores. A table pairs a key's path in the file
 * with the name of its control. baseline() supplies the keys that a save adds or has to keep, and
 * literalOf() turns such a flat map into one nested literal. The tests then type, click, paste or
 * choose through the Program fixture and compare the saved file with an expected map built the
 * same way.
 */
#include "support/program.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// A path separates its parts by slashes, and the last part is the key that messages quote in
// parentheses. An entry needs at least one slash, because baseline() cuts off the last part to
// find the section: "GUI/Mouse/Mirror" gives "GUI/Mouse", but a bare key would put "Unshown" under
// an empty name.
struct Key {
    QString path;
    QString control;
};

// But for the two that set other controls, which the presets' tests cover.
const QList<Key> flags{
    {"ACPI/DropHPET", "drophpet"},
    {"ACPI/DropECDT", "dropecdt"},
    {"ACPI/EnableC4", "enablec4"},
    {"ACPI/DropMCFG", "dropmcfg"},
    {"ACPI/PatchAPIC", "patchapic"},
    {"ACPI/DropAPIC", "dropapic"},
    {"ACPI/smartUPS", "smartups"},
    {"ACPI/EnableC6", "enablec6"},
    {"ACPI/EnableISS", "enableiss"},
    {"ACPI/GeneratePStates", "generatepstates"},
    {"ACPI/GenerateCStates", "generatecstates"},
    {"ACPI/DropDMAR", "dropdmar"},
    {"ACPI/DropOemSSDT", "dropoemssdt"},
    {"ACPI/DoubleFirstState", "doublefirststate"},
    {"ACPI/DropBGRT", "dropbgrt"},
    {"ACPI/EnableC2", "enablec2"},
    {"GUI/DebugLog", "debuglog"},
    {"GUI/TextOnly", "textonly"},
    {"GUI/HideEntries/Duplicate", "duplicate"},
    {"GUI/HideEntries/ExternalUEFI", "externaluefi"},
    {"GUI/HideEntries/Gentoo", "gentoo"},
    {"GUI/HideEntries/Grub", "grub"},
    {"GUI/HideEntries/InternalUEFI", "internaluefi"},
    {"GUI/HideEntries/OSXInstall", "osxinstall"},
    {"GUI/HideEntries/OpticalUEFI", "opticaluefi"},
    {"GUI/HideEntries/Recovery", "recovery"},
    {"GUI/HideEntries/Ubuntu", "ubuntu"},
    {"GUI/HideEntries/WindowsEFI", "windowsefi"},
    {"GUI/Mouse/Mirror", "mirror"},
    {"GUI/Mouse/Enabled", "enabledmouse"},
    {"Graphics/LoadVBios", "loadvbios"},
    {"Graphics/InjectEDID", "injectedid"},
    {"Graphics/PatchVBios", "patchvbios"},
    {"Graphics/InjectIntel", "injectintel"},
    {"Graphics/InjectATI", "injectati"},
    {"Graphics/InjectNVidia", "injectnvidia"},
    {"KernelAndKextPatches/AppleRTC", "applertc"},
    {"KernelAndKextPatches/AsusAICPUPM", "asus"},
    {"KernelAndKextPatches/Debug", "debug"},
    {"KernelAndKextPatches/KernelCpu", "kernelcpu"},
    {"KernelAndKextPatches/KernelLapic", "kernellapic"},
    {"PCI/LpcTune", "lpctune"},
    {"PCI/StringInjector", "stringinjector"},
    {"PCI/USBInjection", "usbinjection"},
    {"PCI/USBFixOwnership", "usbfix"},
    {"PCI/InjectClockID", "injectclock"},
    {"RtVariables/MountEFI", "mountefirt"},
    {"SMBIOS/Mobile", "mobile"},
    {"SMBIOS/Trust", "trust"},
    {"SystemParameters/InjectSystemID", "injectsystem"},
    {"SystemParameters/InjectKexts", "injectkexts"},
    {"SystemParameters/NoCaches", "nocaches"},
};
// The order matters: the first eight entries serve as the refused text fields of
// RefusalsBeyondWhatTheBoxShowsAreNamedInItsDetails. The length matters less, as it only shifts
// the numbers that fields() makes up for the integers.
const QList<Key> texts{
    {"ACPI/C3Latency", "c3latency"},
    {"ACPI/ResetAddress", "resetaddress"},
    {"ACPI/ResetValue", "resetvalue"},
    {"ACPI/FixDsdtMask", "fixdsdtmask"},
    {"ACPI/DsdtName", "dsdtname"},
    {"CPU/ProcessorType", "processortype"},
    {"GUI/DefaultBootVolume", "defaultbootvolume"},
    {"GUI/ScreenResolution", "screenresolution"},
    {"GUI/Theme", "theme"},
    {"Graphics/display-cfg", "displaycfg"},
    {"Graphics/NVCAP", "nvcap"},
    {"Graphics/ig-platform-id", "igplatformid"},
    {"Graphics/FBName", "fbname"},
    {"KernelAndKextPatches/ATIConnectorsController", "aticontroller"},
    {"KernelAndKextPatches/ATIConnectorsData", "atidata"},
    {"KernelAndKextPatches/ATIConnectorsPatch", "atipatch"},
    {"PCI/DeviceProperties", "deviceproperties"},
    {"PCI/HDAInjection", "hdainjection"},
    {"PCI/FakeID/ATI", "ATIfakeid"},
    {"PCI/FakeID/IntelGFX", "Intelfakeid"},
    {"PCI/FakeID/NVidia", "Nvidiafakeid"},
    {"PCI/FakeID/LAN", "LANfakeid"},
    {"PCI/FakeID/SATA", "SATAfakeid"},
    {"PCI/FakeID/WIFI", "WIFIfakeid"},
    {"PCI/FakeID/XHCI", "XHCIfakeid"},
    {"RtVariables/LogEveryBoot", "logevery"},
    {"SMBIOS/SmUUID", "smuuid"},
    {"SMBIOS/BiosReleaseDate", "biosrelease"},
    {"SMBIOS/FirmwareFeatures", "firmware"},
    {"SMBIOS/Version", "version"},
    {"SMBIOS/SerialNumber", "serialnumber"},
    {"SMBIOS/Manufacturer", "manufacturer"},
    {"SMBIOS/BoardManufacturer", "boardmanuf"},
    {"SMBIOS/BoardSerialNumber", "boardsn"},
    {"SMBIOS/ChassisAssetTag", "chassisasset"},
    {"SMBIOS/BiosVendor", "biosvendor"},
    {"SMBIOS/ChassisManufacturer", "chassismanuf"},
    {"SMBIOS/BiosVersion", "biosver"},
    {"SMBIOS/Board-ID", "boardid"},
    {"SMBIOS/Family", "family"},
    {"SMBIOS/ProductName", "prodname"},
    {"SMBIOS/LocationInChassis", "location"},
    {"SMBIOS/BoardVersion", "boardver"},
    {"SystemParameters/BacklightLevel", "backlight"},
    {"SystemParameters/CustomUUID", "customuuid"},
};
// ARefusalNamesEveryNumberFieldAndWritesWhatCannotBeSeenByItsCode pairs these thirteen entries
// with as many characters, so a new number field needs another character there. It also changes
// the 21 refusals on which the "And 1 more" of the test after it depends.
const QList<Key> integers{
    {"ACPI/MinMultiplier", "minmultiplier"},
    {"ACPI/MaxMultiplier", "maxmultiplier"},
    {"CPU/CpuFrequencyMHz", "cpufrequency"},
    {"CPU/QPI", "qpi"},
    {"CPU/BusSpeedkHz", "busspeed"},
    {"GUI/Timeout", "timeout"},
    {"GUI/Mouse/DoubleClick", "doubleclick"},
    {"Graphics/VideoPorts", "videoports"},
    {"Graphics/VRAM", "vram"},
    {"RtVariables/LogLineCount", "logline"},
    {"SMBIOS/BoardType", "boardtype"},
    {"SMBIOS/ChassisType", "chassistype"},
    {"SMBIOS/SlotCount", "slotcount"},
};

// The members stored and saved are literals as the file holds them, with their quotes, while shown
// and entered are the bare texts of the control.
struct Change {
    QString path;
    QString control;
    QString stored;
    QString shown;
    QString entered;
    QString saved;
};

// Stored and shown differ where a menu translates: SMBIOS/Channels holds the integer 2 and shows
// "Dual Channel", and "Quad Channel" must be saved as the integer 4, not as text. The stored
// 'first' and 'DE:0' differ in case from the "First" and "de" that are shown, so the lookup has to
// ignore case.
const QList<Change> menus{
    {"ACPI/PluginType", "plugintype", "0", "0", "1", "1"},
    {"ACPI/PLimitDict", "plimitdict", "1", "1", "2", "2"},
    {"ACPI/UnderVoltStep", "undervoltstep", "2", "2", "0", "0"},
    {"GUI/Mouse/Speed", "speed", "2", "2", "8", "8"},
    {"GUI/Volumes/Legacy", "legacyfirst", "'first'", "First", "Last", "'Last'"},
    {"Graphics/DualLink", "duallink", "1", "1", "0", "0"},
    {"SMBIOS/Channels", "channels", "2", "Dual Channel", "Quad Channel", "4"},
    {"SystemParameters/LegacyBoot", "legacyboot", "'PBR'", "PBR", "PBRtest", "'PBRtest'"},
    {"SystemParameters/prev-lang:kbd", "prevlang", "'DE:0'", "de", "ko", "'ko:0'"},
};

// A save writes these as empty lists even if nothing was entered, so baseline() sets each to [].
// "DisableDrivers" has no slash and thus stands at the top level of the literal.
const QStringList lists{"ACPI/PatchesDSDT",
                        "DisableDrivers",
                        "GUI/Volumes/Hide",
                        "Graphics/PatchVBiosBytes",
                        "KernelAndKextPatches/KextsToPatch",
                        "SMBIOS/Modules"};

/// Literals by their paths.
using Values = QMap<QString, QString>;

// Splits the first part off each path, gathers the rest in one map per first part and calls itself
// on that map: "GUI/Mouse/Speed" with the literal 2 becomes {'GUI': {'Mouse': {'Speed': 2}}}. No
// path may be both a value and the start of a longer path, or its key would be written twice. Keys
// are quoted without escaping, so they must hold no quote or backslash.
QString literalOf(const Values& values)
{
    QMap<QString, Values> groups;
    QStringList entries;
    for (const auto& [path, literal] : values.asKeyValueRange()) {
        if (path.contains('/'))
            groups[path.section('/', 0, 0)][path.section('/', 1)] = literal;
        else
            entries << '\'' + path + "': " + literal;
    }
    for (const auto& [key, group] : groups.asKeyValueRange())
        entries << '\'' + key + "': " + literalOf(group);
    return '{' + entries.join(", ") + '}';
}

// What a save adds to sections that lack it, and a key of each section that no page shows.
Values baseline()
{
    // With these four already in the file, a save has nothing to add, and the expected map can
    // differ from the opened one by the edits alone.
    Values values{{"PCI/USBInjection", "True"},
                  {"PCI/USBFixOwnership", "True"},
                  {"PCI/InjectClockID", "True"},
                  {"SystemParameters/XMPDetection", "'Yes'"}};
    for (const QString& list : lists)
        values[list] = "[]";
    // Keys of one section set the same entry again, so it ends up there once. Its value nests a
    // dictionary with data in a list, to show that a save carries over a whole structure and not
    // just plain values.
    for (const Key& key : flags + texts + integers)
        values[key.path.section('/', 0, -2) + "/Unshown"] = "[1, {'x': b'y'}]";
    values["Boot/Arguments"] = "'-x'";
    return values;
}

// The baseline, with 7 in the key of every number field.
Values withSevenInEveryNumber()
{
    // With a valid number stored, a refusal can be told from a removal: the 7 has to be there
    // afterwards.
    Values values = baseline();
    for (const Key& key : integers)
        values[key.path] = "7";
    return values;
}

QList<Change> fields()
{
    // The two stored bytes are shown as upper-case digits. The entry mixes a prefix, a blank and
    // both cases, and still has to give the three bytes 00, FF and FF.
    QList<Change> changes{
        {"Graphics/CustomEDID", "customedid", "b'\\x0a\\xff'", "0AFF", "0x00 ffFF", "b'\\0\\xff\\xff'"}};
    // The control's name is part of both texts, so two fields that were mixed up would differ from
    // what is expected. The new text starts with a blank, which must not be trimmed, and has two
    // characters that XML must escape.
    for (const auto& [path, control] : texts)
        changes.append({path, control, "'a " + control + "'", "a " + control, " <&" + control, "' <&" + control + "'"});
    for (const auto& [path, control] : integers) {
        // The growing list gives each field a number of its own. The first integer follows one
        // data field and 45 texts, so it stores 46, is given 0x92 and has to save 146.
        const QString number = QString::number(changes.size());
        const QString changed = '1' + number;
        changes.append({path, control, number, number, "0x" + QString::number(changed.toInt(), 16), changed});
    }
    return changes;
}

using EveryKey = Program;

// A code above U+FFFF, such as U+E0001, takes two UTF-16 units and does not fit in one QChar. The
// result of fromUcs4() is a temporary, so its units are copied into the string within the same
// statement.
QString character(char32_t code)
{
    return QStringView(QChar::fromUcs4(code)).toString();
}

} // namespace

// Both passes work on the same open document. The first goes from the stored values to the entered
// ones, the second empties each control, after which its key must be gone and only the baseline
// left.
TEST_F(EveryKey, FieldsAndMenusShowAndSaveTheirOwnValue)
{
    Values before = baseline();
    Values after = baseline();
    QList<Change> changes = fields() + menus;
    std::ranges::sort(changes, {}, &Change::path);
    for (const Change& change : changes) {
        before[change.path] = change.stored;
        after[change.path] = change.saved;
    }
    openConfig(literalOf(before));

    for (const bool emptying : {false, true}) {
        for (const Change& change : changes) {
            if (!emptying) {
                EXPECT_EQ(shown(change.control), change.shown) << change.path.toStdString();
            }
            // Without this reset the mark left by the previous control would satisfy the check
            // below, and a control that fails to mark the document would go unnoticed.
            editor().setWindowModified(false);
            // A menu that is not editable can only be given one of its entries, while an editable
            // one takes typed text like a field.
            const auto* menu = qobject_cast<QComboBox*>(&control(change.control));
            if (menu && !menu->isEditable())
                choose(change.control, emptying ? "" : change.entered);
            else
                type(change.control, emptying ? "" : change.entered);
            EXPECT_TRUE(edited()) << change.path.toStdString();
        }
        EXPECT_EQ(saved(), value(literalOf(emptying ? baseline() : after)));
    }
}

// Each round checks the boxes whose number has one bit set, so no two boxes can be mixed up unnoticed.
TEST_F(EveryKey, BoxesShowAndSaveTheirOwnValue)
{
    // The 52 boxes are numbered from 1, so six rounds are enough and each box is checked in at
    // least one. The third box, for example, is checked in the rounds for 1 and 2 and clear in the
    // others.
    for (int bit = 1; bit <= flags.size(); bit <<= 1) {
        Values before = baseline();
        Values after = baseline();
        for (int number = 0; number < flags.size(); ++number) {
            const QString& key = flags[number].path;
            const bool isSet = (number + 1) & bit;
            before[key] = isSet ? "True" : "False";
            // Clicking a clear box stores True. Clicking a checked one removes its key, except for
            // the three PCI keys of the baseline, which a save would add again as True and which
            // therefore have to be stored as False.
            if (!isSet || after.contains(key))
                after[key] = isSet ? "False" : "True";
        }
        openConfig(literalOf(before));

        for (const auto& [key, box] : flags) {
            EXPECT_EQ(shown(box), before[key] == "True" ? "on" : "off") << key.toStdString();
            click(box);
        }
        EXPECT_EQ(saved(), value(literalOf(after)));
    }
}

TEST_F(EveryKey, NumberFieldsRefuseWhatIsNotAWholeNumber)
{
    const QString file = openConfig(literalOf(withSevenInEveryNumber()));
    const QString before = stored(file);
    for (const auto& [path, control] : integers) {
        type(control, "7.5");
        command("SaveItem");
        EXPECT_THAT(said(), Says('(' + path.section('/', -1) + R"(): "7.5" is not a whole number)"))
            << path.toStdString();
        EXPECT_TRUE(edited());
        EXPECT_EQ(stored(file), before) << path.toStdString();
        // Puts a valid number back, so that the next round's save is refused for its own field and
        // not for this one too.
        type(control, "7");
    }
}

TEST_F(EveryKey, NumberFieldsShowAndTakeEveryIntegerThatAFileCanHold)
{
    // What the file holds, in an XML file and in a binary one, and what each field shows of it.
    const std::pair<QString, QString> held[] = {
        {"2**64 - 1", "18446744073709551615"},
        {"2**63", "9223372036854775808"},
        {"-2**63", "-9223372036854775808"},
    };
    // The three numbers are the largest unsigned, the first beyond the signed range and the
    // smallest signed one. A field that went through a signed 64-bit integer would show the first
    // as -1.
    for (const auto& [literal, number] : held) {
        for (const bool isBinary : {false, true}) {
            Values values = baseline();
            for (const Key& key : integers)
                values[key.path] = literal;
            const QString file = put("config.plist", (isBinary ? binaryPlist : xmlPlist)(literalOf(values)));
            open(file);
            for (const Key& key : integers)
                EXPECT_EQ(shown(key.control), number) << key.path.toStdString() << " " << literal.toStdString();
            const QString before = stored(file);
            EXPECT_EQ(saved(), before) << literal.toStdString();
            // A save keeps the format in which the file was opened; binary property lists begin
            // with "bplist".
            EXPECT_EQ(contentOf(file).startsWith("bplist"), isBinary);
        }
    }

    // What is typed into every field, and what the save stores, or the end of the line that names the field.
    const std::pair<QString, QString> typed[] = {
        {"18446744073709551615", "18446744073709551615"},
        {"0xFFFFFFFFFFFFFFFF", "18446744073709551615"},
        {"0x8000000000000000", "9223372036854775808"},
        {"-0x8000000000000000", "-9223372036854775808"},
        {"18446744073709551616", R"("18446744073709551616" is beyond the 64 bits of an integer.)"},
        {"-9223372036854775809", R"("-9223372036854775809" is beyond the 64 bits of an integer.)"},
    };
    for (const auto& [text, outcome] : typed) {
        SCOPED_TRACE(text.toStdString());
        Values values = withSevenInEveryNumber();
        const QString file = openConfig(literalOf(values));
        for (const Key& key : integers)
            type(key.control, text);
        // Numbers contain no blank and the messages do, so a blank tells the two kinds of outcome
        // apart.
        const bool isRefused = outcome.contains(' ');
        // The map from which the file was written now becomes the expectation: the new number
        // everywhere, or the old 7 where the input was refused.
        for (const Key& key : integers)
            values[key.path] = isRefused ? "7" : outcome;
        EXPECT_EQ(saved(), value(literalOf(values)));
        const QString message = said();
        for (const Key& key : integers) {
            if (isRefused) {
                EXPECT_THAT(message, Says('(' + key.path.section('/', -1) + "): " + outcome)) << key.path.toStdString();
            }
        }
    }
}

TEST_F(EveryKey, ARefusalNamesEveryNumberFieldAndWritesWhatCannotBeSeenByItsCode)
{
    // What a number copied from a web page or a document may carry: a character that shows nothing, turns the rest
    // of the line around, or is a control character. One for each field, pasted between two digits.
    const char32_t unseen[] = {0x200B, 0xFEFF, 0x200E, 0x200F, 0x00AD, 0x2060, 0x202E,
                               0x2066, 0x061C, 0x200D, 0x0007, 0x009F, 0xE0001};
    // The loops below use one index for both lists, so the test has to stop here if their lengths
    // differ.
    ASSERT_EQ(std::size(unseen), size_t(integers.size()));
    const QString file = openConfig(literalOf(withSevenInEveryNumber()));
    const QString before = stored(file);
    for (qsizetype number = 0; number < integers.size(); ++number) {
        focus(integers[number].control);
        QGuiApplication::clipboard()->setText('1' + character(unseen[number]) + '2');
        press("Ctrl+A Ctrl+V");
    }
    command("SaveItem");
    EXPECT_EQ(stored(file), before);
    EXPECT_TRUE(edited());
    const QString message = said();
    for (qsizetype number = 0; number < integers.size(); ++number) {
        // Short codes are padded to four digits and longer ones stay whole: 0x7 becomes 0007 and
        // 0xE0001 becomes E0001. The first field's message thus reads (MinMultiplier):
        // "1<U+200B>2" is not a whole number.
        const QString code = QString::number(uint(unseen[number]), 16).toUpper().rightJustified(4, '0');
        EXPECT_THAT(message, Says('(' + integers[number].path.section('/', -1) + R"(): "1<U+)" + code +
                                  R"(>2" is not a whole number.)"))
            << integers[number].path.toStdString();
        EXPECT_THAT(message, testing::Not(Says(character(unseen[number]))));
    }
    // Thirteen refusals still fit in the box, so none may be left to the details.
    EXPECT_THAT(message, testing::Not(Says("more")));
}

TEST_F(EveryKey, RefusalsBeyondWhatTheBoxShowsAreNamedInItsDetails)
{
    const QString file = openConfig(literalOf(withSevenInEveryNumber()));
    const QString before = stored(file);
    // Thirteen numbers and eight texts make 21 refusals, one more than the box lists itself.
    const QList<Key> refused = integers + texts.mid(0, 8);
    for (const auto& [path, control] : refused) {
        focus(control);
        // The bell character is refused in a text field as well as in a number field, so one
        // pasted text serves both kinds.
        QGuiApplication::clipboard()->setText("1\a" + control);
        press("Ctrl+A Ctrl+V");
    }
    command("SaveItem");
    EXPECT_EQ(stored(file), before);
    const QString message = said();
    // If that sentence is missing from the message, section() returns an empty text and the count
    // below fails. The details name all 21 fields, not just the one left out of the box, and 21
    // lines have 20 line breaks between them.
    const QString details = message.section("And 1 more, named under Show Details.", 1);
    EXPECT_EQ(details.count('\n'), refused.size() - 1) << message.toStdString();
    for (const auto& [path, control] : refused)
        EXPECT_THAT(details, Says('(' + path.section('/', -1) + "): ")) << path.toStdString();
}

TEST_F(EveryKey, AValueOfAnyTypeSurvivesASaveWithoutEdits)
{
    // The lists and these four keys have no entry in the other tables, so they are added by hand.
    QStringList paths = lists + QStringList{"ACPI/GenerateIvyStates", "GUI/FastBoot", "SystemParameters/boot-args",
                                            "SystemParameters/XMPDetection"};
    for (const Change& change : fields() + menus)
        paths << change.path;
    for (const Key& key : flags)
        paths << key.path;

    // Many of these do not suit the control that shows them. Without an edit they must not be
    // converted: the text '0x08' must not become 8, nor an empty text or dictionary vanish.
    for (const char* literal : {"False", "''", "'Detect'", "'0x08'", "' two\\n\\tlines\\xa0\\u2028'", "'x' * 40000",
                                "0", "-1", "2**63 + 1", "0.125", "b''", "b'\\0\\1'", "datetime(2013, 7, 4)", "{'k': 1}",
                                "{}", "[1, '', [2], {}, {'Find': 'text', 'Slot': b'x'}]"}) {
        Values values = baseline();
        for (const QString& key : paths)
            values[key] = literal;
        const QString file = openConfig(literalOf(values));
        const QString before = stored(file);
        // Comparing inside EXPECT_TRUE makes a failure print just the literal, rather than two
        // whole files with 40000 characters under each key.
        EXPECT_TRUE(saved() == before) << literal;
    }
}

TEST_F(EveryKey, ANewDocumentIsSavedWithTheDefaultsAndTheEmptyContainers)
{
    // The name is given without an extension, and the file is expected as new.plist.
    willAnswer({path("new")});
    command("SaveasItem");
    EXPECT_EQ(stored(path("new.plist")), value(R"({'ACPI': {'PatchesDSDT': []}, 'CPU': {}, 'DisableDrivers': [],
        'GUI': {'HideEntries': {}, 'Mouse': {}, 'Volumes': {'Hide': []}}, 'Graphics': {'PatchVBiosBytes': []},
        'KernelAndKextPatches': {'KextsToPatch': []}, 'RtVariables': {}, 'SMBIOS': {'Modules': []},
        'PCI': {'USBInjection': True, 'USBFixOwnership': True, 'InjectClockID': True, 'FakeID': {}},
        'SystemParameters': {'XMPDetection': 'Yes'}})"));
}
