#pragma once

#include "pages/pages.h"
#include "pages/toolbar.h"

#include <QStackedWidget>

class MenuBar1;

/// The editor window as it is built: menu bar, toolbar, backdrop and the ten pages, with the first one showing.
/// The window takes the size of `content`.
class EditorFrame : public QWidget {
public:
    explicit EditorFrame(const MenuBar1& menuBar);

    Toolbar1* const Toolbar11 = new Toolbar1(this);
    QWidget* const content;

    Canvas* const Canvas1 = canvas(content, "Canvas1", {622, 476, 195, 90});
    Canvas* const Canvas2 = canvas(content, "Canvas2", {198, 420, 310, 330}, "clover-grey.png");
    QLabel* const Label1 = label(content, "Label1", {216, -50, 100, 20}, Texts::kSeconds());
    QStackedWidget* const Panel = place(new QStackedWidget(content), "Panel", {0, 0, 705, 575});
    const Pages pages{Panel};
    /// The quit light. It moves with Canvas1, but lies over the panel so that clicks reach it.
    Canvas* const NSImageView1 = canvas(content, "NSImageView1", {680, 535, 18, 18}, "quit.png");
    PathControl* const NSPathControl1 = place(new PathControl(content), "NSPathControl1", {26, 525, 570, 22});

private:
    void Event_Resized();
};
