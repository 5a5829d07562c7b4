#pragma once

#include "pages/page.h"

class GraphicsPage : public Page {
public:
    explicit GraphicsPage(QWidget* panel);

    TextField* const customedid = textField(this, "customedid", {26, 44, 558, 22}).size(11).right();
    TextField* const fbname = textField(this, "fbname", {104, 84, 115, 22}).cue("Makakakakala").size(10);
    TextField* const nvcap =
        textField(this, "nvcap", {231, 84, 116, 22}).cue("04000000000003000C0000000000000A00000000").size(10);
    TextField* const vram = textField(this, "vram", {359, 84, 70, 22}).cue("1024").size(12);
    TextField* const videoports = textField(this, "videoports", {441, 84, 33, 22}).cue("2").size(12);
    TextField* const displaycfg = textField(this, "displaycfg", {486, 84, 94, 22}).cue("03010300FFFF0001").size(10);
    TextField* const igplatformid = textField(this, "igplatformid", {588, 84, 93, 22}).cue("0x01620005").size(10);
    QCheckBox* const loadvbios = checkBox(this, "loadvbios", {26, 140, 89, 20}, "Load VBios").size(12);
    QCheckBox* const patchvbios = checkBox(this, "patchvbios", {130, 140, 91, 20}, "Patch VBios").size(12);
    QCheckBox* const injectedid = checkBox(this, "injectedid", {245, 140, 86, 20}, "Inject EDID").size(12);
    QComboBox* const duallink = popupMenu(this, "duallink", {26, 85, 69, 20}, {"0", "1"});

    GroupBox* const GroupBox14 = groupBox(this, "GroupBox14", {26, 176, 655, 201}, "PatchVBios");
    QToolButton* const add2 = bevelButton(GroupBox14, "add2", {55, 353, 28, 22}, "+").helpTag(Texts::kAddrow());
    QToolButton* const remove2 =
        bevelButton(GroupBox14, "remove2", {28, 353, 28, 22}, "-").helpTag(Texts::kRemoverow());
    ListBox* const ListPatchVBios =
        listBox(GroupBox14, "ListPatchVBios", {28, 195, 651, 159}, findAndReplaceColumns()).focusRing();

    QCheckBox* const injectintel = checkBox(this, "injectintel", {360, 140, 84, 20}, "Inject Intel").size(12);
    QCheckBox* const injectati = checkBox(this, "injectati", {477, 140, 77, 20}, "Inject ATI").size(12);
    QCheckBox* const injectnvidia = checkBox(this, "injectnvidia", {584, 140, 100, 20}, "Inject NVidia").size(12);
};
