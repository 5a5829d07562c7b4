#pragma once

#include "pages/page.h"

class PciPage : public Page {
public:
    explicit PciPage(QWidget* panel);

    QCheckBox* const lpctune = checkBox(this, "lpctune", {26, 44, 80, 20}, "Lpc Tune").size(12);
    QCheckBox* const stringinjector = checkBox(this, "stringinjector", {156, 44, 103, 20}, "String Injector").size(12);
    QCheckBox* const usbinjection =
        checkBox(this, "usbinjection", {291, 44, 100, 20}, "USB Injection").size(12).checked();
    QCheckBox* const usbfix = checkBox(this, "usbfix", {421, 44, 122, 20}, "USBFixOwnership").size(12).checked();
    QCheckBox* const injectclock =
        checkBox(this, "injectclock", {574, 44, 104, 20}, "Inject ClockID").size(12).checked();
    ComboBox* const hdainjection = comboBox(this, "hdainjection", {26, 360, 126, 20}, {"No", "Detect"});

    GroupBox* const box = groupBox(this, "box", {26, 194, 652, 150}, "Device Properties");
    TextArea* const deviceproperties = place(new TextArea(box), "deviceproperties", {26, 214, 652, 128});

    GroupBox* const FakeIDbox = groupBox(this, "FakeIDbox", {26, 78, 652, 104}, "Fake ID");
    TextField* const ATIfakeid = textField(FakeIDbox, "ATIfakeid", {43, 103, 93, 22});
    TextField* const Intelfakeid = textField(FakeIDbox, "Intelfakeid", {217, 103, 93, 22});
    TextField* const Nvidiafakeid = textField(FakeIDbox, "Nvidiafakeid", {392, 103, 93, 22});
    TextField* const LANfakeid = textField(FakeIDbox, "LANfakeid", {567, 103, 93, 22});
    TextField* const SATAfakeid = textField(FakeIDbox, "SATAfakeid", {130, 137, 93, 22});
    TextField* const WIFIfakeid = textField(FakeIDbox, "WIFIfakeid", {304, 137, 93, 22});
    TextField* const XHCIfakeid = textField(FakeIDbox, "XHCIfakeid", {480, 137, 93, 22});
};
