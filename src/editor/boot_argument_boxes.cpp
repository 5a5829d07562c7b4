#include "editor/boot_argument_boxes.h"

#include "editor/page_switching.h"
#include "pages/editor_frame.h"

using namespace std::chrono_literals;

namespace {

constexpr Motion sliding{350ms, QEasingCurve::InOutCirc};
constexpr Motion shrinking{400ms, QEasingCurve::InOutExpo};

struct Slot {
    QPoint box;
    QPoint field;
};

// Unchecked boxes wait in the second row, from the left. Checked ones stand in the third with their fields.
constexpr std::array<QPoint, 2> waitingPlaces{{{492, 230}, {597, 230}}};
constexpr std::array<Slot, 2> thirdRow{{{{41, 262}, {103, 262}}, {{321, 262}, {380, 262}}}};
constexpr int outOfViewTop = 302;
constexpr int twoRowHeight = 90;
constexpr int threeRowHeight = 122;

struct BoxWithField {
    QCheckBox* box;
    TextField* field;
};

void slide(QWidget* control, QPoint position)
{
    animateTo(control, inParentOf(control, position), sliding);
}

void arrange(EditorFrame& window, const QCheckBox* changed)
{
    const SystemParametersPage& page = window.pages.systemparameters;
    QCheckBox* const kernelBox = page.CheckBox12;
    QCheckBox* const mkextBox = page.CheckBox13;
    std::array<BoxWithField, 2> pairs{{{kernelBox, page.Kernel}, {mkextBox, page.mkext}}};
    // The box that was checked first keeps the first slot.
    if (changed == kernelBox && changed->isChecked())
        std::swap(pairs[0], pairs[1]);

    size_t waiting = 0;
    size_t shown = 0;
    for (const auto& [box, field] : pairs) {
        field->setFocusPolicy(box->isChecked() ? Qt::StrongFocus : Qt::NoFocus);
        if (box->isChecked()) {
            slide(box, thirdRow.at(shown).box);
            slide(field, thirdRow.at(shown++).field);
        } else {
            field->clearFocus();
            slide(box, waitingPlaces.at(waiting++));
            slide(field, {page.GroupBox1->x() + field->x(), outOfViewTop});
        }
    }

    QRect group = page.GroupBox1->geometry();
    group.setHeight(shown ? threeRowHeight : twoRowHeight);
    Animate(page.GroupBox1, group, sliding);
    if (window.Panel->currentWidget() == &page)
        animateFixedHeight(window.content, page.windowHeight(), shown ? pageMotion : shrinking);
}

} // namespace

void wireBootArgumentBoxes(EditorFrame& window)
{
    SystemParametersPage& page = window.pages.systemparameters;
    for (const SystemParametersPage::BootFlag& flag : page.bootFlags) {
        QObject::connect(flag.box, &QCheckBox::toggled, &page, [&page, flag](bool checked) {
            if (checked && flag.excludes)
                flag.excludes->setChecked(false);
            if (checked)
                page.bootargs << flag.argument;
            else
                page.bootargs.removeAll(flag.argument);
        });
    }
    QCheckBox* const kernelBox = page.CheckBox12;
    QCheckBox* const mkextBox = page.CheckBox13;
    for (QCheckBox* box : {kernelBox, mkextBox})
        QObject::connect(box, &QCheckBox::toggled, &page, [&window, box] { arrange(window, box); });
    for (TextField* field : {page.Kernel, page.mkext})
        field->setFocusPolicy(Qt::NoFocus);
}
