#include "editor/presets.h"

#include "config/conversions.h"
#include "pages/pages.h"

namespace {

void generateivystates_Action(const AcpiPage& page, bool applied)
{
    for (QCheckBox* box : {page.generatecstates, page.generatepstates, page.dropoemssdt}) {
        box->setChecked(applied);
        box->setEnabled(!applied);
    }
    for (QCheckBox* box : {page.enableiss, page.doublefirststate}) {
        box->setChecked(box->isChecked() && !applied);
        box->setEnabled(!applied);
    }
    page.plugintype->setCurrentText(applied ? "1" : "");
    page.plugintype->setEnabled(!applied);
    for (const auto& [field, text] : {std::pair(page.minmultiplier, "8"), std::pair(page.c3latency, "0x03E9")}) {
        field->setText(applied ? text : "");
        field->setBackColor(applied ? QColor(234, 234, 234) : Qt::white);
    }
}

// Counts in whole numbers of 64 bits, and stops at the ends of their range. A text that is not a whole number is
// the user's to mend, and stays; an empty one counts as 0.
void wireDoubleClickArrows(const GuiPage& page)
{
    TextField* field = page.doubleclick;
    const auto step = [field](qint64 by) {
        const Result<WholeNumber> number = field->text().isEmpty() ? WholeNumber() : typedWholeNumber(field->text());
        if (number)
            field->setText(decimalText(steppedBy(*number, by)));
    };
    QObject::connect(page.UpDownArrows1, &UpDownArrows::Up, field, [step] { step(100); });
    QObject::connect(page.UpDownArrows1, &UpDownArrows::Down, field, [field, step] {
        if (field->text() > "0")
            step(-100);
    });
}

void wireXmp(const SystemParametersPage& page)
{
    QObject::connect(page.xmpcontrol, &SegmentedControl::Action, &page, [&page] {
        if (page.xmpcontrol->text() != "-")
            page.xmpdetection->setChecked(false);
    });
    QObject::connect(page.xmpdetection, &QCheckBox::toggled, &page, [&page](bool checked) {
        if (checked)
            page.xmpcontrol->select("-");
    });
}

} // namespace

void wirePresets(const Pages& pages)
{
    const AcpiPage& acpi = pages.acpi;
    QObject::connect(acpi.generateivystates, &QCheckBox::toggled, &acpi,
                     [&acpi](bool checked) { generateivystates_Action(acpi, checked); });
    wireDoubleClickArrows(pages.gui);
    wireXmp(pages.systemparameters);
}
