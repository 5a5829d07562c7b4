#include "editor/edit_tracking.h"

#include "controls/event_watch.h"
#include "pages/editor_frame.h"

namespace {

template <typename Control, typename Signal>
void markOn(EditorFrame& window, Signal signal)
{
    for (Control* control : window.content->findChildren<Control*>())
        QObject::connect(control, signal, &window, [&window] { window.setWindowModified(true); });
}

} // namespace

// By kind of control, so that one which is added to a page cannot be forgotten here.
void trackEdits(EditorFrame& window)
{
    markOn<QAbstractButton>(window, &QAbstractButton::toggled);
    markOn<QCheckBox>(window, &QCheckBox::pressed);
    markOn<QLineEdit>(window, &QLineEdit::textChanged);
    markOn<TextArea>(window, &TextArea::textChanged);
    markOn<QComboBox>(window, &QComboBox::currentIndexChanged);
    markOn<SegmentedControl>(window, &SegmentedControl::Action);
    markOn<ListBox>(window, &ListBox::Change);
    markOn<ListBox>(window, &ListBox::typing);
    markOn<ListModel>(window, &ListModel::changed);

    const Pages& pages = window.pages;
    const std::initializer_list<QWidget*> markedByPress{
        pages.acpi.sectionToggle, pages.acpi.minmultiplier,       pages.acpi.maxmultiplier,
        pages.gui.doubleclick,    pages.disabledrivers.ComboBox1, pages.smbios.slotcount,
    };
    for (QWidget* control : markedByPress)
        onEvent(control, QEvent::MouseButtonPress, [&window] { window.setWindowModified(true); });
}
