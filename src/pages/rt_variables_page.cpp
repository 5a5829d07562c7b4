#include "pages/rt_variables_page.h"

RtVariablesPage::RtVariablesPage(QWidget* panel) : Page(panel, {7, "rtvariables", "Rt Variables", 140, "panelRtButton"})
{
    label(this, "Label35", {316, 44, 118, 20}, "Log Every Boot").names(logevery);
    label(this, "Label36", {576, 45, 118, 20}, "Log Line Count").names(logline);
}
