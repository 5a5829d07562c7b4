#include "pages/smbios_page.h"

SmbiosPage::SmbiosPage(QWidget* panel) : Page(panel, {8, "smbios", "SMBIOS", 545, "panelSmbiosButton"})
{
    label(this, "Label15", {32, 118, 108, 20}, "Bios Release Date")
        .size(10)
        .font("Verdana")
        .centred()
        .names(biosrelease);
    label(this, "Label16", {338, 229, 114, 20}, "Firmware Features").size(10).font("Verdana").centred().names(firmware);
    label(this, "Label17", {504, 119, 42, 20}, "Version").size(10).font("Verdana").centred().names(version);
    label(this, "Label18", {200, 174, 80, 20}, "Bios Vendor").size(10).font("Verdana").centred().names(biosvendor);
    label(this, "Label19", {32, 174, 109, 20}, "Board Manufacturer")
        .size(10)
        .font("Verdana")
        .centred()
        .names(boardmanuf);
    label(this, "Label20", {363, 65, 67, 20}, "Manufacturer").size(10).font("Verdana").centred().names(manufacturer);
    label(this, "Label21", {350, 119, 92, 20}, "Serial Number").size(10).font("Verdana").centred().names(serialnumber);
    label(this, "Label22", {53, 283, 137, 20}, "Board Serial Number").size(10).font("Verdana").centred().names(boardsn);
    label(this, "Label23", {480, 174, 90, 20}, "Chassis Asset Tag")
        .size(10)
        .font("Verdana")
        .centred()
        .names(chassisasset);
    label(this, "Label24", {540, 65, 80, 20}, "Bios Version").size(10).font("Verdana").centred().names(biosver);
    label(this, "Label25", {208, 119, 66, 20}, "Board-ID").size(10).font("Verdana").centred().names(boardid);
    label(this, "Label27", {205, 229, 103, 20}, "Location In Chassis")
        .size(10)
        .font("Verdana")
        .centred()
        .names(location);
    label(this, "Label28", {45, 65, 79, 20}, "Product Name").size(10).font("Verdana").centred().names(prodname);
    label(this, "Label29", {216, 65, 45, 20}, "Family").size(10).font("Verdana").centred().names(family);
    label(this, "Label30", {26, 228, 60, 20}, "Board Type").size(10).font("Verdana").names(boardtype);
    label(this, "Label31", {110, 229, 65, 20}, "Chassis Type").size(10).font("Verdana").names(chassistype);
    label(this, "Label34", {340, 174, 111, 20}, "Chassis Manufacturer")
        .size(10)
        .font("Verdana")
        .centred()
        .names(chassismanuf);
    label(this, "Label14", {382, 283, 52, 20}, "SmUUID").size(10).font("Verdana").names(smuuid);
    label(this, "Label26", {482, 229, 84, 20}, "Board Version").size(10).font("Verdana").centred().names(boardver);
    label(this, "Label32", {578, 196, 65, 20}, "Mobile").size(10).font("Verdana").centred().names(mobile);
    label(this, "Label33", {629, 196, 65, 20}, "Trust").size(10).font("Verdana").centred().names(trust);
    label(GroupBox16, "Label65", {39, 461, 57, 20}, "Channels").size(10).font("Verdana").names(channels);
    label(GroupBox16, "Label66", {309, 461, 56, 20}, "SlotCount").size(10).font("Verdana").names(slotcount);

    BevelButton1->setIconSize({64, 64});
    BevelButton1->setCursor(Qt::PointingHandCursor);
    BevelButton1->setAccessibleName(BevelButton1->toolTip());
    BevelButton1->setShortcut(Qt::ALT | Qt::Key_S);
}

// The wand is decoded when the page first shows, so that a start on another page does without it.
void SmbiosPage::showEvent(QShowEvent* event)
{
    if (BevelButton1->icon().isNull())
        BevelButton1->setIcon(picture("bachetta-magica.png"));
    Page::showEvent(event);
}

QList<ListColumn> SmbiosPage::memoryColumns()
{
    QStringList slotNumbers;
    for (int slot = 0; slot < slotLimit; ++slot)
        slotNumbers << QString::number(slot);
    const QStringList frequencies{"200",  "266",  "333",  "366",  "400",  "433",  "533",  "667",  "800",
                                  "1066", "1333", "1600", "1800", "2000", "2133", "2200", "2400", "2600"};
    return {
        {"Slot", ListColumn::Chosen, 6, slotNumbers},
        {"Size (MB)", ListColumn::Chosen, 10, {"1024", "2048", "4096", "8192"}},
        {"Frequency (MHz)", ListColumn::Chosen, 13, frequencies},
        {"Vendor", ListColumn::Typed, 18},
        {"Part", ListColumn::Typed, 23},
        {"Serial", ListColumn::Typed, 22},
        {"Type", ListColumn::Chosen, 8, {"DDR", "DDR2", "DDR3"}},
    };
}

void SmbiosPage::init_imagewell(const QString& modelFamily)
{
    if (modelFamily.isEmpty())
        return;
    const QStringList drawn{"iMac", "Mac Pro", "MacBook Pro", "Mac mini", "MacBook", "MacBook Air"};
    const QString name =
        drawn.contains(modelFamily, Qt::CaseInsensitive) ? modelFamily.toLower().remove(' ') : "notfound";
    ImageWell1->setPicture(name + ".png");
}
