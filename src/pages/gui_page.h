#pragma once

#include "pages/page.h"

#include <QSlider>

class GuiPage : public Page {
public:
    explicit GuiPage(QWidget* panel);

    TextField* const defaultbootvolume =
        textField(this, "defaultbootvolume", {26, 45, 95, 20}).cue("MacHDD").size(12).right();
    ComboBox* const screenresolution =
        comboBox(this, "screenresolution", {286, 44, 95, 20},
                 {"1024x600", "1024x768", "1152x864", "1280x720", "1280x800", "1280x1024", "1360x768", "1366x768",
                  "1400x1050", "1440x900", "1600x900", "1600x1200", "1680x1050", "1920x1080", "1920x1200", "2048x1152",
                  "2048x1536", "2560x1600", "2560x2048"})
            .font("Verdana");
    TextField* const theme = textField(this, "theme", {533, 45, 103, 20}).cue("metal").size(12).right();
    QCheckBox* const debuglog = checkBox(this, "debuglog", {445, 75, 89, 20}, "Debug Log").size(12);
    QCheckBox* const textonly = checkBox(this, "textonly", {602, 75, 83, 20}, "Text Only").size(12);

    GroupBox* const GroupBox11 = groupBox(this, "GroupBox11", {26, 107, 659, 86}, "Hide Entries");
    QCheckBox* const duplicate = checkBox(GroupBox11, "duplicate", {38, 133, 100, 20}, "Duplicate").size(12);
    QCheckBox* const externaluefi = checkBox(GroupBox11, "externaluefi", {171, 132, 100, 20}, "External UEFI").size(12);
    QCheckBox* const gentoo = checkBox(GroupBox11, "gentoo", {305, 133, 100, 20}, "Gentoo").size(12);
    QCheckBox* const grub = checkBox(GroupBox11, "grub", {438, 133, 100, 20}, "Grub").size(12);
    QCheckBox* const internaluefi = checkBox(GroupBox11, "internaluefi", {572, 132, 100, 20}, "Internal UEFI").size(12);
    QCheckBox* const windowsefi = checkBox(GroupBox11, "windowsefi", {572, 164, 100, 20}, "Windows EFI").size(12);
    QCheckBox* const ubuntu = checkBox(GroupBox11, "ubuntu", {438, 165, 100, 20}, "Ubuntu").size(12);
    QCheckBox* const recovery = checkBox(GroupBox11, "recovery", {305, 165, 100, 20}, "Recovery").size(12);
    QCheckBox* const opticaluefi = checkBox(GroupBox11, "opticaluefi", {171, 164, 100, 20}, "Optical UEFI").size(12);
    QCheckBox* const osxinstall = checkBox(GroupBox11, "osxinstall", {38, 165, 100, 20}, "OSX Install").size(12);

    GroupBox* const GroupBox12 = groupBox(this, "GroupBox12", {26, 200, 659, 50}, "Mouse");
    QCheckBox* const enabledmouse = checkBox(GroupBox12, "enabledmouse", {59, 224, 100, 20}, "Enabled").size(12);
    QCheckBox* const mirror = checkBox(GroupBox12, "mirror", {193, 224, 100, 20}, "Mirror").size(12);
    TextField* const doubleclick = textField(GroupBox12, "doubleclick", {330, 224, 95, 20}).cue("500").size(12).right();
    QComboBox* const speed = popupMenu(GroupBox12, "speed", {526, 223, 90, 20}, {"2", "3", "4", "5", "6", "7", "8"});
    UpDownArrows* const UpDownArrows1 = place(new UpDownArrows(GroupBox12), "UpDownArrows1", {317, 223, 13, 23});

    GroupBox* const GroupBox13 = groupBox(this, "GroupBox13", {26, 255, 659, 130}, "Volumes To Hide");
    ListBox* const ListHideVolumes =
        listBox(GroupBox13, "ListHideVolumes", {28, 275, 654, 72}, {{{}, ListColumn::Typed}}).focusRing();
    QComboBox* const legacyfirst = popupMenu(GroupBox13, "legacyfirst", {30, 358, 95, 20}, {"No", "First", "Last"});
    QToolButton* const remove1 =
        bevelButton(GroupBox13, "remove1", {627, 346, 28, 22}, "-").helpTag(Texts::kRemoverow());
    QToolButton* const add1 = bevelButton(GroupBox13, "add1", {654, 346, 28, 22}, "+").helpTag(Texts::kAddrow());

    QSlider* const Slider1 = place(new QSlider(Qt::Horizontal, this), "Slider1", {26, 79, 95, 20});
    QCheckBox* const CheckBox11 = checkBox(this, "CheckBox11", {179, 75, 46, 20}, "-1").size(12);
    QCheckBox* const fastboot = checkBox(this, "fastboot", {288, 76, 89, 20}, "Fast Boot").size(12);

    /// What is saved as the timeout. It lies on the window, beside the panel, and out of view at rest.
    TextField* const timeout =
        textField(parentWidget()->parentWidget(), "timeout", {-40, 76, 35, 20}).cue("5").size(12).left();
};
