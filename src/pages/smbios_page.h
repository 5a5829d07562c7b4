#pragma once

#include "pages/page.h"

class SmbiosPage : public Page {
public:
    static constexpr int slotLimit = 24;

    explicit SmbiosPage(QWidget* panel);

    TextField* const prodname = textField(this, "prodname", {27, 44, 120, 22});
    TextField* const family = textField(this, "family", {166, 44, 148, 22});
    TextField* const manufacturer = textField(this, "manufacturer", {321, 44, 150, 22}).size(10);
    TextField* const biosver = textField(this, "biosver", {485, 44, 190, 22}).size(10);
    TextField* const biosrelease = textField(this, "biosrelease", {26, 99, 121, 22});
    TextField* const boardid = textField(this, "boardid", {166, 99, 148, 22}).size(10);
    TextField* const serialnumber = textField(this, "serialnumber", {321, 99, 151, 22});
    TextField* const version = textField(this, "version", {494, 99, 62, 22});
    TextField* const boardmanuf = textField(this, "boardmanuf", {26, 154, 121, 22}).size(10);
    TextField* const biosvendor = textField(this, "biosvendor", {179, 154, 120, 22}).size(10);
    TextField* const chassismanuf = textField(this, "chassismanuf", {335, 154, 121, 22}).size(10);
    TextField* const chassisasset = textField(this, "chassisasset", {471, 154, 110, 22}).size(10);
    TextField* const boardtype = textField(this, "boardtype", {26, 209, 60, 22}).right();
    TextField* const chassistype = textField(this, "chassistype", {110, 209, 65, 22}).right();
    TextField* const location = textField(this, "location", {199, 208, 120, 22});
    TextField* const firmware = textField(this, "firmware", {335, 209, 121, 22});
    TextField* const boardver = textField(this, "boardver", {471, 209, 110, 22});
    TextField* const boardsn = textField(this, "boardsn", {26, 264, 189, 22});
    TextField* const smuuid = textField(this, "smuuid", {235, 264, 346, 22});
    QCheckBox* const mobile = checkBox(this, "mobile", {602, 176, 29, 22}).size(10).font("Verdana");
    QCheckBox* const trust = checkBox(this, "trust", {652, 176, 21, 22}).size(10).font("Verdana");
    QToolButton* const BevelButton1 = bevelButton(this, "BevelButton1", {595, 88, 80, 80}).helpTag("Serialize");

    GroupBox* const GroupBox16 = groupBox(this, "GroupBox16", {26, 305, 652, 187}, "Memory").size(10).font("Verdana");
    QToolButton* const add31 = bevelButton(GroupBox16, "add31", {647, 450, 28, 22}, "+").size(13).helpTag("Add row");
    QToolButton* const remove31 =
        bevelButton(GroupBox16, "remove31", {620, 450, 28, 22}, "-").size(13).helpTag("Remove row");
    QComboBox* const channels = popupMenu(GroupBox16, "channels", {94, 460, 182, 20},
                                          {"Single Channel", "Dual Channel", "Triple Channel", "Quad Channel"})
                                    .size(13);
    UpDownArrows* const UpDownArrows2 = place(new UpDownArrows(GroupBox16), "UpDownArrows2", {401, 460, 13, 23});
    ListBox* const listsmbios =
        listBox(GroupBox16, "listsmbios", {28, 322, 647, 130}, memoryColumns()).size(10).font("Verdana");
    TextField* const slotcount = textField(GroupBox16, "slotcount", {366, 461, 34, 20}).size(12).right();

    Canvas* const ImageWell1 = canvas(this, "ImageWell1", {593, 218, 85, 85});

    /// Shows the drawing for a model family such as "Mac mini". An empty text changes nothing.
    void init_imagewell(const QString& modelFamily);

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QList<ListColumn> memoryColumns();
};
