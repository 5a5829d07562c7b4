#include "pages/pci_page.h"

PciPage::PciPage(QWidget* panel) : Page(panel, {6, "pci", "Pci", 435, "panelPciButton"})
{
    label(this, "Label13", {156, 361, 100, 20}, "HDA Injection").names(hdainjection);
    label(FakeIDbox, "Label67", {56, 123, 66, 20}, "ATI").centred().names(ATIfakeid);
    label(FakeIDbox, "Label68", {231, 123, 66, 20}, "IntelGFX").centred().names(Intelfakeid);
    label(FakeIDbox, "Label69", {408, 123, 66, 20}, "Nvidia").centred().names(Nvidiafakeid);
    label(FakeIDbox, "Label70", {580, 123, 66, 20}, "LAN").centred().names(LANfakeid);
    label(FakeIDbox, "Label71", {143, 157, 66, 20}, "SATA").centred().names(SATAfakeid);
    label(FakeIDbox, "Label72", {318, 157, 66, 20}, "WIFI").centred().names(WIFIfakeid);
    label(FakeIDbox, "Label73", {493, 157, 66, 20}, "XHCI").centred().names(XHCIfakeid);

    deviceproperties->setAccessibleName(box->title());
    // The text is one long word, in which looking for breaks takes quadratic time.
    deviceproperties->setWordWrapMode(QTextOption::WrapAnywhere);
}
