#pragma once

#include <QToolBar>

class Page;

/// One item for each page. The current page's item is pushed and disabled.
class Toolbar1 : public QToolBar {
    Q_OBJECT

public:
    explicit Toolbar1(QWidget* parent);

    void addItem(Page* page);
    void push(const Page& page);

signals:
    void Action(Page* page);
};
