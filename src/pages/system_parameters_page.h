#pragma once

#include "pages/page.h"

class SystemParametersPage : public Page {
public:
    explicit SystemParametersPage(QWidget* panel);

    QCheckBox* const injectsystem = checkBox(this, "injectsystem", {120, 98, 124, 22}, "Inject System ID");
    TextField* const customuuid =
        textField(this, "customuuid", {26, 44, 335, 22}).cue("511CE200-1000-4000-9999-010203040506");
    TextField* const backlight = textField(this, "backlight", {26, 98, 71, 20}).cue("0x0501");

    GroupBox* const GroupBox1 = groupBox(this, "GroupBox1", {26, 170, 652, 90}, "Boot-args");
    QCheckBox* const CheckBox1 =
        checkBox(GroupBox1, "CheckBox1", {41, 198, 119, 20}, "Verbose mode (-v)").size(10).font("Verdana");
    QCheckBox* const CheckBox2 =
        checkBox(GroupBox1, "CheckBox2", {184, 198, 79, 20}, "arch=i386").size(10).font("Verdana");
    QCheckBox* const CheckBox3 =
        checkBox(GroupBox1, "CheckBox3", {321, 198, 128, 20}, "arch=x86_64").size(10).font("Verdana");
    QCheckBox* const CheckBox6 =
        checkBox(GroupBox1, "CheckBox6", {597, 198, 58, 20}, "dart=0").size(10).font("Verdana");
    QCheckBox* const CheckBox7 =
        checkBox(GroupBox1, "CheckBox7", {41, 230, 100, 20}, "darkwake=0").size(10).font("Verdana");
    QCheckBox* const CheckBox8 =
        checkBox(GroupBox1, "CheckBox8", {184, 230, 100, 20}, "npci=0x2000").size(10).font("Verdana");
    QCheckBox* const CheckBox9 =
        checkBox(GroupBox1, "CheckBox9", {321, 230, 128, 20}, "npci=0x3000").size(10).font("Verdana");
    QCheckBox* const CheckBox10 =
        checkBox(GroupBox1, "CheckBox10", {492, 198, 61, 20}, "slide=0").size(10).font("Verdana");
    QCheckBox* const CheckBox12 =
        checkBox(GroupBox1, "CheckBox12", {492, 230, 61, 20}, "Kernel").size(10).font("Verdana");
    TextField* const Kernel = textField(GroupBox1, "Kernel", {109, 302, 175, 20}).size(11).left();
    TextField* const mkext = textField(GroupBox1, "mkext", {388, 302, 175, 20}).size(11).left();

    QComboBox* const legacyboot =
        popupMenu(this, "legacyboot", {398, 44, 160, 20}, {"LegacyBiosDefault", "PBRtest", "PBR"});
    QCheckBox* const nocaches = checkBox(this, "nocaches", {594, 97, 85, 20}, "NoCaches");
    QCheckBox* const injectkexts = checkBox(this, "injectkexts", {475, 98, 100, 20}, "InjectKexts");
    QCheckBox* const CheckBox13 = checkBox(this, "CheckBox13", {597, 230, 58, 20}, "MKext").size(10).font("Verdana");
    QComboBox* const prevlang =
        popupMenu(this, "prevlang", {598, 44, 80, 20},
                  {"en", "ru", "fr", "it", "es", "pt", "br", "de", "nl", "pl", "ua", "cz", "hr", "id", "ko"});
    SegmentedControl* const xmpcontrol =
        place(new SegmentedControl({"1", "-", "2"}, 1, this), "xmpcontrol", {378, 99, 66, 20});
    QCheckBox* const xmpdetection = checkBox(this, "xmpdetection", {265, 98, 124, 22}, "XMP Detection").checked();

    struct BootFlag {
        QCheckBox* box;
        QString argument;
        /// The box that cannot be checked along with this one.
        QCheckBox* excludes = nullptr;
    };
    const QList<BootFlag> bootFlags{
        {CheckBox1, "-v"},
        {CheckBox2, "arch=i386", CheckBox3},
        {CheckBox3, "arch=x86_64", CheckBox2},
        {CheckBox6, "dart=0"},
        {CheckBox7, "darkwake=0"},
        {CheckBox8, "npci=0x2000", CheckBox9},
        {CheckBox9, "npci=0x3000", CheckBox8},
        {CheckBox10, "slide=0"},
    };
    /// The arguments of the checked flags, in the order in which they were checked.
    QStringList bootargs;

    /// The Kernel and MKext fields need a third row.
    int windowHeight() const override;
};
