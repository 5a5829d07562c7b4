#include "pages/acpi_page.h"

AcpiPage::AcpiPage(QWidget* panel) : Page(panel, {0, "acpi", "Acpi", 560, "panelAcpiButton"})
{
    label(this, "Label55", {26, 219, 75, 20}, "Plugin Type").names(plugintype);
    label(this, "Label56", {259, 257, 100, 20}, "Min Multiplier").names(minmultiplier);
    label(this, "Label57", {490, 257, 100, 20}, "Max Multiplier").names(maxmultiplier);
    label(this, "Label58", {26, 258, 76, 20}, "C3 Latency").names(c3latency);
    label(this, "Label59", {259, 219, 75, 20}, "PLimit Dict").names(plimitdict);
    label(this, "Label60", {490, 218, 86, 20}, "UnderVolt Step").size(11).names(undervoltstep);
    label(this, "Label61", {26, 294, 86, 20}, "Reset Address").size(12).names(resetaddress);
    label(this, "Label62", {259, 293, 77, 20}, "Reset Value").names(resetvalue);
    label(this, "Label63", {490, 293, 84, 20}, "Fix DSDT Mask").size(11).names(fixdsdtmask);
    label(this, "Label64", {26, 333, 75, 20}, "DSDT Name").names(dsdtname);

    PushButton11->setAccessibleName("Fix DSDT Mask calculator");
    PushButton11->setIcon(picture("question.png"));
}
