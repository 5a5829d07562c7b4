#include "pages/kernelkext_page.h"

KernelkextPage::KernelkextPage(QWidget* panel)
    : Page(panel, {5, "kernelkext", "Kernel And Kext Patches", 450, "panelKernelkextButton"})
{
    label(this, "Label44", {570, 63, 118, 20}, "ATI Connectors Controller").size(9).centred().names(aticontroller);
    label(this, "Label45", {282, 118, 141, 20}, "ATI Connectors Data").size(12).centred().names(atidata);
    label(this, "Label46", {282, 170, 141, 20}, "ATI Connectors Patch").size(12).centred().names(atipatch);

    atidata->setPlaceholderText(
        "000400000403000000010000210302040400000014020000000100000000040310000000100000000001000000000001");
    atipatch->setPlaceholderText(
        "040000001402000000010000000004040004000004030000000100001102010500000000000000000000000000000000");
}

QList<ListColumn> KernelkextPage::patchColumns()
{
    return {
        {"Name", ListColumn::Typed},
        {"Find", ListColumn::Typed},
        {"Replace", ListColumn::Typed},
        {"Comment", ListColumn::Typed},
        {"InfoPlistPatch", ListColumn::Checked},
    };
}
