#include "pages/disable_drivers_page.h"

DisableDriversPage::DisableDriversPage(QWidget* panel)
    : Page(panel, {2, "disabledrivers", "Disable Drivers", 290, "panelDisableDriversButton", 20})
{
    label(this, "doublec(0)", {466, 189, 214, 20}, Texts::kDoubleclick()).size(10).right();

    ComboBox1->setAccessibleName("Driver to disable");
}
