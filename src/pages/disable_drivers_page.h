#pragma once

#include "pages/page.h"

class DisableDriversPage : public Page {
public:
    explicit DisableDriversPage(QWidget* panel);

    ListBox* const ListDisableDrivers =
        listBox(this, "ListDisableDrivers", {26, 41, 654, 150}, {{"Drivers Name"}}).focusRing();
    ChoiceMenu* const ComboBox1 =
        choiceMenu(this, "ComboBox1", {26, 212, 590, 20},
                   {"Ps2KeyboardDxe", "Ps2MouseAbsolutePointerDxe", "Ps2MouseDxe", "UsbMouseDxe", "VBoxExt2",
                    "VBoxExt4", "XhciDxe", "CsmVideoDxe", "DataHubDxe", "EmuVariableUefi", "OsxAptioFixDrv",
                    "OsxLowMemFixDrv", "PartitionDxe"});
};
