#pragma once

#include "controls/placing.h"
#include "shell/texts.h"

struct PageInfo {
    int index;
    /// Of its toolbar item.
    QString name;
    QString caption;
    /// Of the window's content while the page shows.
    int windowHeight;
    QString toggleName;
    int toggleLabelHeight = 22;
};

/// One page of the editor window: where its controls stand, and no behaviour.
/// A page declares its controls in keyboard order, and makes its labels in its constructor.
/// Controls keep the names that they are found by; docs/development.md, "Names", says what the odd ones are.
class Page : public QWidget {
public:
    const PageInfo info;
    /// While it is down the page's section is written; while it is up the section is removed.
    ToggleButton* const sectionToggle;

    virtual int windowHeight() const { return info.windowHeight; }

protected:
    Page(QWidget* panel, PageInfo pageInfo);
    void showEvent(QShowEvent* event) override;

    static QList<ListColumn> findAndReplaceColumns();
};
