#pragma once

#include "pages/page.h"

class KernelkextPage : public Page {
public:
    explicit KernelkextPage(QWidget* panel);

    QCheckBox* const applertc = checkBox(this, "applertc", {26, 44, 84, 20}, "Apple RTC").size(12);
    QCheckBox* const kernelcpu = checkBox(this, "kernelcpu", {351, 44, 87, 20}, "Kernel CPU").size(12);
    QCheckBox* const asus = checkBox(this, "asus", {130, 44, 100, 20}, "Asus AICPUPM").size(11);
    QCheckBox* const debug = checkBox(this, "debug", {258, 44, 64, 20}, "Debug").size(12);
    QCheckBox* const kernellapic = checkBox(this, "kernellapic", {462, 44, 100, 20}, "Kernel Lapic").size(12);
    TextField* const aticontroller = textField(this, "aticontroller", {570, 44, 115, 22}).cue("6000").size(10);
    TextField* const atidata = textField(this, "atidata", {26, 97, 659, 22}).size(10);
    TextField* const atipatch = textField(this, "atipatch", {26, 150, 659, 22}).size(10);

    GroupBox* const GroupBox15 = groupBox(this, "GroupBox15", {26, 196, 659, 201}, "KextsToPatch");
    QToolButton* const remove3 =
        bevelButton(GroupBox15, "remove3", {28, 373, 28, 22}, "-").helpTag(Texts::kRemoverow());
    QToolButton* const add3 = bevelButton(GroupBox15, "add3", {55, 373, 28, 22}, "+").helpTag(Texts::kAddrow());
    ListBox* const ListKernelkext =
        listBox(GroupBox15, "ListKernelkext", {28, 215, 655, 159}, patchColumns()).focusRing();

private:
    static QList<ListColumn> patchColumns();
};
