#include "smbios/model_table.h"
#include "smbios/serial_number.h"
#include "support/program.h"

using Smbios = Program;

TEST(Serial, IsComposedInTheLayoutOfItsModelCode)
{
    const std::pair<SerialParts, const char*> cases[] = {
        {{"CK", 2008, "7", "ZZ1", "5J4"}, "CK807ZZ15J4"},     {{"W8", 2010, "27", "ZZ2", "AGW"}, "W8027ZZ2AGW"},
        {{"C02", 2013, "26", "ZZ3", "DNCT"}, "C02KXZZ3DNCT"}, {{"C07", 2012, "53", "ZZ4", "DY3H"}, "C07JYZZ4DY3H"},
        {{"C02", 2013, "27", "zz3", "DNCT"}, "C02L1ZZ3DNCT"}, {{"C02", 2019, "52", "000", "F9VM"}, "C02ZX000F9VM"},
        {{"C02", 2010, "1", "000", "DC79"}, "C02C1000DC79"},  {{"C02", 2013, "0", "ZZ3", "DNCT"}, "none"},
        {{"C02", 2013, "54", "ZZ3", "DNCT"}, "none"},         {{"C02", 2013, "2x", "ZZ3", "DNCT"}, "none"},
        {{"C02", 2013, "1", "ZO3", "DNCT"}, "none"},          {{"C02", 2013, "1", "ZZ", "DNCT"}, "none"},
        {{"C02", 2020, "1", "ZZ3", "DNCT"}, "none"},          {{"W8", 2013, "1", "ZZ3", "AGW"}, "none"},
        {{"W8", 2012, "1", "ZZ3", "DNCT"}, "none"},
    };
    for (const auto& [parts, serial] : cases)
        EXPECT_EQ(composeSerial(parts).value_or("none"), serial);
}

TEST_F(Smbios, EveryModelOfTheTableCanBeGivenASerialForEachOfItsYears)
{
    const Result<ModelTable> table = readModelTable();
    ASSERT_TRUE(table && table->premade.size() == 77 && table->serials.size() == 77);
    for (qsizetype row = 0; row < table->serials.size(); ++row) {
        const MacModel& model = table->serials[row];
        EXPECT_TRUE(table->premade[row].serial.endsWith(model.code) && !model.years.isEmpty());
        for (const QString& year : model.years)
            EXPECT_TRUE(composeSerial(
                {locationsFor(model.code).value(0).code, year.toInt(), randomWeek(), randomUnit(), model.code}))
                << model.product.toStdString();
    }
}

TEST_F(Smbios, AModelWithANewSerialReachesTheFileAndComesBack)
{
    const QString file = openConfig("{'SMBIOS': {'SmUUID': 'mine', 'ChassisAssetTag': 'mine'}}");
    click("BevelButton1");
    EXPECT_FALSE(item("themeItem").isEnabled());
    choose("PopupMenu1", "MacBookPro8,1");
    click("generate");
    EXPECT_TRUE(shown("newserial").endsWith(shown("unit") + "DH2G"));
    choose("PopupMenu3", "C17");
    choose("PopupMenu4", "2012");
    type("week", "27");
    type("unit", "ab1");
    type("week", "0");
    EXPECT_EQ(control("week").palette().base().color(), look::warning);
    EXPECT_EQ(shown("newserial"), "");
    type("week", "27");
    EXPECT_EQ(shown("newserial"), "C17J1AB1DH2G");

    willAnswer({"Cancel", "Copy all data"});
    click("okbutton");
    EXPECT_FALSE(edited());
    click("okbutton");
    EXPECT_TRUE(edited() && !window("smbios") && item("themeItem").isEnabled());
    EXPECT_EQ(control<Canvas>("ImageWell1").pictureName(), "macbookpro.png");

    command("SaveItem");
    open(file);
    QStringList page;
    for (const char* name :
         {"prodname", "serialnumber", "chassismanuf", "boardtype", "chassistype", "mobile", "smuuid", "chassisasset"})
        page << shown(name);
    // The model has no asset tag, so the configuration's stays.
    EXPECT_EQ(page.join('|'), "MacBookPro8,1|C17J1AB1DH2G|Apple Inc.|10|10|on|mine|mine");
    EXPECT_EQ(control<Canvas>("ImageWell1").pictureName(), "macbookpro.png");
}

TEST_F(Smbios, TheWarningShowsWhileTheTwoModelsDiffer)
{
    const auto warns = [this] {
        return control("warningcanvas").isVisible() && control("warningcanvas2").isVisible() &&
               control("product").palette().base().color() == look::warning;
    };
    click("BevelButton1");
    choose("PopupMenu2", "iMac4,1");
    EXPECT_FALSE(warns());
    choose("PopupMenu1", "iMac4,2");
    EXPECT_TRUE(warns());
    EXPECT_EQ(shown("product"), "iMac4,2");
    choose("PopupMenu2", "iMac4,2");
    EXPECT_FALSE(warns());

    const QString serial = shown("newserial");
    willAnswer({"Copy serial only"});
    click("okbutton");
    EXPECT_EQ(shown("serialnumber") + shown("prodname"), serial);
}

TEST_F(Smbios, EmptyFieldsEraseNothingAndWhatIsCopiedIsSaved)
{
    openConfig("{}");
    type("family", "Mine");
    type("serialnumber", "mine");
    click("BevelButton1");
    choose("PopupMenu2", "iMac4,1");
    type("week", "99");
    choose("PopupMenu2", "iMac4,2");
    EXPECT_EQ(shown("newserial"), "");
    willAnswer({"Copy all data"});
    click("okbutton");
    EXPECT_EQ(saved("SMBIOS/Family") + saved("SMBIOS/SerialNumber") + saved("SMBIOS/ProductName"),
              "'Mine''mine''iMac4,2'");
}

TEST_F(Smbios, CopyingAModelErasesNothingThatItHasNoValueFor)
{
    // Models that name a product and nothing else, not even whether they are portable.
    put("bundle/Resources/smbioses.plist",
        xmlPlist("{'Premade': [{'Show': 'Bare', 'SMproductname': 'Bare1,1', 'SMchassisassettag': ''}],"
                 " 'Serials': [{'Show': 'Bare', 'SMproductname': 'Bare1,1', 'Years': []}]}"));
    const QString mine = "'Family': 'f', 'Manufacturer': 'm', 'BoardManufacturer': 'bm', 'ChassisManufacturer': 'cm',"
                         " 'Board-ID': 'b', 'BiosVersion': 'bv', 'BiosReleaseDate': 'bd', 'BiosVendor': 've',"
                         " 'Version': 'v', 'SerialNumber': 's', 'BoardType': 11, 'ChassisType': 8,"
                         " 'ChassisAssetTag': 'a', 'Mobile': True, 'Modules': []";
    for (const char* menu : {"PopupMenu1", "PopupMenu2"}) {
        openConfig("{'SMBIOS': {'ProductName': 'p', " + mine + "}}");
        click("BevelButton1");
        choose(menu, "Bare");
        willAnswer({"Copy all data"});
        click("okbutton");
        EXPECT_EQ(saved("SMBIOS"), value("{'ProductName': 'Bare1,1', " + mine + "}")) << menu;
    }
}

TEST_F(Smbios, OkWithNothingToCopyChangesNothing)
{
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] {}, "Copy all data"},
        {[] {}, "Copy serial only"},
        {[this] {
             choose("PopupMenu1", "iMac4,2");
             willAnswer({"Erase all data fileds"});
             click("BevelButton1");
         },
         "Copy all data"},
        {[this] {
             choose("PopupMenu2", "iMac4,2");
             type("week", "60");
         },
         "Copy serial only"},
    };
    for (const auto& [arrange, answer] : cases) {
        const QString file = openConfig("{'Boot': {}}");
        click("BevelButton1");
        arrange();
        willAnswer({answer});
        click("okbutton");
        EXPECT_FALSE(window("smbios") || edited() || control<QAbstractButton>("panelSmbiosButton").isChecked());
        EXPECT_EQ(saved(), value("{'Boot': {}}"));
    }

    put("bundle/Resources/smbioses.plist", "damaged");
    openConfig("{'Boot': {}}");
    click("BevelButton1");
    EXPECT_TRUE(eventually([this] { return said().contains("could not be read"); }));
    willAnswer({"Copy all data"});
    click("okbutton");
    EXPECT_FALSE(edited());
    EXPECT_EQ(saved(), value("{'Boot': {}}"));
}

TEST_F(Smbios, TheSerialIsEmptyWhileItsPartsDoNotCompose)
{
    openConfig("{'SMBIOS': {'SerialNumber': 'mine'}}");
    click("BevelButton1");
    choose("PopupMenu1", "Macmini6,1");
    const std::pair<const char*, const char*> cases[] = {
        {"week", "60"}, {"week", ""}, {"unit", "AB"}, {"unit", "AO1"}, {"unit", "ABCD"},
    };
    for (const auto& [part, text] : cases) {
        click("generate");
        EXPECT_TRUE(shown("newserial").endsWith("DY3H"));
        type(part, text);
        EXPECT_EQ(shown("newserial"), "") << part << ' ' << text;
        choose("PopupMenu4", "2013");
        EXPECT_EQ(shown("newserial"), "") << part << ' ' << text;
    }
    type("unit", "ab1");
    type("week", "27");
    EXPECT_EQ(shown("newserial"), "C02L1AB1DY3H");
    type("week", "60");
    willAnswer({"Copy serial only"});
    click("okbutton");
    EXPECT_EQ(shown("serialnumber"), "mine");
    EXPECT_FALSE(edited());
}

TEST_F(Smbios, TheXButtonErasesOrCloses)
{
    click("BevelButton1");
    choose("PopupMenu1", "iMac4,2");
    click("generate");
    willAnswer({"Erase all data fileds", "Close"});
    click("BevelButton1");
    EXPECT_EQ(shown("product") + shown("newserial") + shown("week") + shown("PopupMenu4"), "");
    click("BevelButton1");
    EXPECT_FALSE(window("smbios") || edited());
}

TEST_F(Smbios, ADamagedTableGivesAMessageAndEmptyMenus)
{
    put("bundle/Resources/smbioses.plist", "<plist><dict><key>Premade</key><array>");
    click("BevelButton1");
    EXPECT_TRUE(eventually([this] { return said().contains("could not be read"); }));
    EXPECT_EQ(control<QComboBox>("PopupMenu1").count(), 0);
    EXPECT_FALSE(control("generate").isEnabled());
}
