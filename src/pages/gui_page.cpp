#include "pages/gui_page.h"

GuiPage::GuiPage(QWidget* panel) : Page(panel, {3, "gui", "Gui", 440, "panelGuiButton", 25})
{
    label(this, "guilabel4", {127, 76, 136, 20}, "Timeout").size(12).names(Slider1);
    label(this, "guilabel3", {640, 45, 45, 20}, "Theme").size(12).names(theme);
    label(this, "guilabel2", {386, 45, 110, 20}, "Screen Resolution").size(12).names(screenresolution);
    label(this, "guilabel1", {127, 46, 136, 20}, "Default Boot Volume").size(12).names(defaultbootvolume);
    label(GroupBox12, "Label3", {428, 223, 77, 20}, "Double Click").size(12).names(doubleclick);
    label(GroupBox12, "Label4", {625, 223, 37, 20}, "Speed").size(12).names(speed);
    label(GroupBox13, "Label54", {132, 359, 77, 20}, "Legacy").size(12).names(legacyfirst);

    Slider1->setRange(0, 25);
    Slider1->setValue(5);
    Slider1->setPageStep(1);
    Slider1->setTracking(false);
    timeout->setAccessibleName(Slider1->accessibleName());
}
