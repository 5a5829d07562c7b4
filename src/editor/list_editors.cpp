#include "editor/list_editors.h"

#include "pages/pages.h"
#include "plist/value_text.h"

#include <algorithm>

namespace {

// The buttons take no focus, so the list's Insert and Delete keys stand for them.
void wireButtons(ListBox* list, QToolButton* add, QToolButton* remove)
{
    QObject::connect(list, &ListBox::insertPressed, add, &QToolButton::click);
    QObject::connect(list, &ListBox::deletePressed, remove, &QToolButton::click);
    QObject::connect(add, &QToolButton::clicked, list, [list] { list->rows().AddRow(); });
    QObject::connect(remove, &QToolButton::clicked, list, [list] {
        list->finishEditing();
        list->rows().RemoveRow(list->ListIndex());
        list->setListIndex(list->rows().rowCount() - 1);
    });
}

void wireListEditor(ListBox* list, QToolButton* add, QToolButton* remove)
{
    wireButtons(list, add, remove);
    QObject::connect(add, &QToolButton::clicked, list, [list] { list->EditCell(list->rows().rowCount() - 1, 0); });
}

void wireDisabledDrivers(const DisableDriversPage& page)
{
    ListBox* list = page.ListDisableDrivers;
    ChoiceMenu* const driverMenu = page.ComboBox1;
    QObject::connect(driverMenu, &ChoiceMenu::chosen, list, [list](const QString& driver) {
        if (!driver.isEmpty())
            list->rows().AddRow({driver});
    });
    QObject::connect(list, &ListBox::doubleClicked, list,
                     [list](const QModelIndex& cell) { list->rows().RemoveRow(cell.row()); });
    QObject::connect(list, &ListBox::deletePressed, list, [list] { list->rows().RemoveRow(list->ListIndex()); });
}

void wireMemoryTable(const SmbiosPage& page)
{
    ListModel* rows = &page.listsmbios->rows();
    TextField* slotcount = page.slotcount;
    const auto showRowCount = [=] { slotcount->setText(rows->rowCount() ? QString::number(rows->rowCount()) : ""); };

    wireButtons(page.listsmbios, page.add31, page.remove31);
    QObject::connect(page.remove31, &QToolButton::clicked, rows, showRowCount);
    QObject::connect(page.add31, &QToolButton::clicked, rows, [=] {
        for (int row = 0; row < rows->rowCount(); ++row)
            rows->setCell(row, 0, QString::number(row));
        showRowCount();
    });

    const auto count = [=] { return leadingInteger(slotcount->text(), Fraction::Cut); };
    QObject::connect(page.UpDownArrows2, &UpDownArrows::Up, slotcount, [=] {
        slotcount->setText(QString::number(std::min<qint64>(count(), SmbiosPage::slotLimit - 1) + 1));
    });
    QObject::connect(page.UpDownArrows2, &UpDownArrows::Down, slotcount,
                     [=] { slotcount->setText(QString::number(std::max<qint64>(count(), 1) - 1)); });
}

} // namespace

void wireListEditors(const Pages& pages)
{
    wireListEditor(pages.acpi.ListPatchesDSDT, pages.acpi.add21, pages.acpi.remove21);
    wireListEditor(pages.gui.ListHideVolumes, pages.gui.add1, pages.gui.remove1);
    wireListEditor(pages.graphics.ListPatchVBios, pages.graphics.add2, pages.graphics.remove2);
    wireListEditor(pages.kernelkext.ListKernelkext, pages.kernelkext.add3, pages.kernelkext.remove3);
    wireDisabledDrivers(pages.disabledrivers);
    wireMemoryTable(pages.smbios);
}
