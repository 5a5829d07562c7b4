#include "pages/toolbar.h"

#include "controls/event_watch.h"
#include "pages/page.h"

Toolbar1::Toolbar1(QWidget* parent) : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The pushed item is disabled, and must not look it.
    setStyleSheet(QString(R"(
        QToolBar { background: #e6eae8; border: none; border-bottom: 1px solid %2; padding: 5px 4px; spacing: 0; }
        QToolButton { font-size: 11px; border: 1px solid transparent; border-radius: 4px; padding: 4px 3px; }
        QToolButton:hover { background: #d5dcd9; }
        QToolButton:focus { border-color: %1; }
        QToolButton:checked { background: %1; color: white; }
    )")
                      .arg(look::accent.name(), look::frame.name()));
}

void Toolbar1::addItem(Page* page)
{
    QAction* item = addAction(page->info.caption, this, [this, page] { emit Action(page); });
    item->setObjectName(page->info.name);
    item->setCheckable(true);

    QWidget* button = widgetForAction(item);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFocusPolicy(Qt::TabFocus);
    // Qt would show the caption again as a help tag.
    onEvent(button, QEvent::ToolTip, [button] { button->setToolTip({}); });
}

void Toolbar1::push(const Page& page)
{
    for (QAction* item : actions()) {
        item->setChecked(item->objectName() == page.info.name);
        item->setEnabled(!item->isChecked());
    }
}
