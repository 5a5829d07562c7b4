#pragma once

#include "pages/page.h"

#include <QPushButton>

class AcpiPage : public Page {
public:
    explicit AcpiPage(QWidget* panel);

    QCheckBox* const drophpet = checkBox(this, "drophpet", {26, 44, 186, 20}, "Drop HPET").size(12);
    QCheckBox* const dropmcfg = checkBox(this, "dropmcfg", {26, 70, 186, 20}, "Drop MCFG").size(12);
    QCheckBox* const patchapic = checkBox(this, "patchapic", {26, 96, 186, 20}, "Patch APIC").size(12);
    QCheckBox* const dropecdt = checkBox(this, "dropecdt", {293, 44, 118, 20}, "Drop ECDT").size(12);
    QCheckBox* const enablec4 = checkBox(this, "enablec4", {293, 148, 118, 20}, "Enable C4").size(12);
    QCheckBox* const dropapic = checkBox(this, "dropapic", {556, 70, 119, 20}, "Drop APIC").size(12);
    QCheckBox* const generatecstates =
        checkBox(this, "generatecstates", {556, 122, 122, 20}, "Generate CStates").size(12);
    QCheckBox* const enableiss = checkBox(this, "enableiss", {556, 96, 119, 20}, "Enable ISS").size(12);
    QCheckBox* const generatepstates =
        checkBox(this, "generatepstates", {293, 122, 120, 20}, "Generate PStates").size(12);
    QCheckBox* const enablec6 = checkBox(this, "enablec6", {556, 148, 119, 20}, "Enable C6").size(12);
    QCheckBox* const generateivystates =
        checkBox(this, "generateivystates", {26, 122, 186, 20}, "Generate Ivy States").size(12);
    QCheckBox* const smartups = checkBox(this, "smartups", {293, 174, 118, 20}, "Smart UPS").size(12);
    QCheckBox* const dropbgrt = checkBox(this, "dropbgrt", {556, 44, 119, 20}, "Drop BGRT").size(12);
    QCheckBox* const dropoemssdt = checkBox(this, "dropoemssdt", {293, 96, 118, 20}, "Drop OEM SSDT").size(12);
    QCheckBox* const enablec2 = checkBox(this, "enablec2", {26, 148, 186, 20}, "Enable C2").size(12);
    QCheckBox* const dropdmar = checkBox(this, "dropdmar", {293, 70, 118, 20}, "Drop DMAR").size(12);
    QCheckBox* const doublefirststate =
        checkBox(this, "doublefirststate", {26, 174, 186, 20}, "Double First State").size(12);
    QPushButton* const PushButton11 = place(new QPushButton(this), "PushButton11", {645, 295, 30, 22});
    QComboBox* const plugintype = popupMenu(this, "plugintype", {119, 218, 93, 22}, {"0", "1"});
    TextField* const c3latency = textField(this, "c3latency", {119, 256, 93, 22}).cue("0x03E9");
    TextField* const minmultiplier = textField(this, "minmultiplier", {415, 256, 28, 22}).cue("8");
    QComboBox* const plimitdict = popupMenu(this, "plimitdict", {350, 217, 93, 22}, {"0", "1", "2"});
    TextField* const maxmultiplier = textField(this, "maxmultiplier", {648, 256, 28, 22}).cue("12");
    TextField* const resetaddress = textField(this, "resetaddress", {119, 292, 93, 22}).cue("0x64");
    TextField* const resetvalue = textField(this, "resetvalue", {350, 292, 93, 22}).cue("0xFE");
    TextField* const fixdsdtmask = textField(this, "fixdsdtmask", {583, 292, 63, 22}).cue("0xFFFF");
    TextField* const dsdtname = textField(this, "dsdtname", {119, 332, 93, 22}).cue("dsdt.aml");
    QComboBox* const undervoltstep = popupMenu(this, "undervoltstep", {583, 217, 93, 22}, {"0", "1", "2"});

    GroupBox* const GroupBox17 = groupBox(this, "GroupBox17", {26, 372, 655, 133}, "PatchesDSDT");
    QToolButton* const add21 = bevelButton(GroupBox17, "add21", {55, 480, 28, 22}, "+").helpTag("Add row");
    QToolButton* const remove21 = bevelButton(GroupBox17, "remove21", {28, 480, 28, 22}, "-");
    ListBox* const ListPatchesDSDT =
        listBox(GroupBox17, "ListPatchesDSDT", {28, 391, 651, 91}, findAndReplaceColumns()).focusRing();
};
