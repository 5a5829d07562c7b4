#include "editor/page_switching.h"

#include "pages/editor_frame.h"

#include <QTimer>

using namespace std::chrono_literals;

void wirePageSwitching(EditorFrame& window)
{
    auto* ShowPanel = new QTimer(&window);
    ShowPanel->setObjectName("ShowPanel");
    ShowPanel->setSingleShot(true);
    ShowPanel->setInterval(150ms);
    QObject::connect(ShowPanel, &QTimer::timeout, window.Panel, &QWidget::show);

    QObject::connect(window.Toolbar11, &Toolbar1::Action, &window, [&window, ShowPanel](Page* page) {
        // Or Qt would pass the focus on from the control that is about to be hidden or disabled.
        window.content->setFocus();
        window.Toolbar11->push(*page);
        window.Panel->hide();
        ShowPanel->start();
        animateFixedHeight(window.content, page->windowHeight(), pageMotion);
        window.Panel->setCurrentWidget(page);
    });
}
