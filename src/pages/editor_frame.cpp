#include "pages/editor_frame.h"

#include "controls/event_watch.h"
#include "shell/menu_bar.h"

#include <QMenuBar>
#include <QVBoxLayout>

namespace {

class Backdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Labels are black, so what shows without the picture is light too.
    void paintEvent(QPaintEvent*) override { paintBackdrop(*this, "background2.jpg", palette().window().color()); }
};

} // namespace

EditorFrame::EditorFrame(const MenuBar1& menuBar)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      content(new Backdrop(this))
{
    setWindowTitle("Ombrelin[*]");
    content->setFixedSize(Panel->width(), pages.acpi.windowHeight());
    Toolbar11->setObjectName("Toolbar11");
    Toolbar11->setFixedWidth(content->width());

    for (Page* page : pages.all()) {
        Panel->addWidget(page);
        Toolbar11->addItem(page);
    }
    Toolbar11->push(pages.acpi);

    // Only the corner of Canvas1 lies in the window, and only its foot is clear of the pages' controls.
    Canvas1->setPicture("OmbrelinLogo.png", {18, 38, 34, 41});
    Canvas2->setEnabled(false);
    NSImageView1->setCursor(Qt::PointingHandCursor);
    NSImageView1->setAccessibleName("Quit");
    onEvent(content, QEvent::Resize, [this] { Event_Resized(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setMenuBar(menuBar.createBar(this));
    layout->addWidget(Toolbar11);
    layout->addWidget(content);
    content->setFocus();
}

void EditorFrame::Event_Resized()
{
    const int bottom = content->height();
    Canvas1->move(Canvas1->x(), bottom - 84);
    NSImageView1->move(NSImageView1->x(), bottom - 25);
    NSPathControl1->move(NSPathControl1->x(), bottom - 35);
    Canvas2->move(Canvas2->x(), (bottom - Canvas2->height()) / 2);
}
