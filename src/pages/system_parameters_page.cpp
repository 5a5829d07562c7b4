#include "pages/system_parameters_page.h"

SystemParametersPage::SystemParametersPage(QWidget* panel)
    : Page(panel, {9, "systemparameters", "System Parameters", 320, "panelSysprefButton"})
{
    label(this, "Label37", {145, 65, 100, 20}, "Custom UUID").names(customuuid);
    label(this, "Label40", {26, 118, 72, 20}, "Backlight Level").size(10).names(backlight);
    label(this, "Label41", {588, 65, 100, 20}, "Prev-lang:kbd").size(11).centred().names(prevlang);
    label(this, "Label38", {422, 65, 100, 20}, "Legacy Boot").centred().names(legacyboot);

    Kernel->setAccessibleName(CheckBox12->text());
    mkext->setAccessibleName(CheckBox13->text());
    xmpcontrol->setAccessibleName(xmpdetection->text());
    xmpcontrol->raise();
}

int SystemParametersPage::windowHeight() const
{
    return CheckBox12->isChecked() || CheckBox13->isChecked() ? 350 : Page::windowHeight();
}
