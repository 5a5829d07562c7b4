#include "pages/page.h"

Page::Page(QWidget* panel, PageInfo pageInfo)
    : QWidget(panel), info(std::move(pageInfo)),
      sectionToggle(place(new ToggleButton(this), info.toggleName, {664, 7, 30, 25}).checked())
{
    sectionToggle->setFocusPolicy(Qt::NoFocus);
    sectionToggle->setShortcut(Qt::ALT | Qt::Key_A);
    const QString name = QString("addplist(%1)").arg(info.index);
    label(this, name, {389, 8, 277, info.toggleLabelHeight}, Texts::kAddplist())
        .right()
        .names(sectionToggle)
        ->setIndent(8);
}

void Page::showEvent(QShowEvent*)
{
    look::fitCaptions(*this);
}

QList<ListColumn> Page::findAndReplaceColumns()
{
    return {{"Find", ListColumn::Typed, 50}, {"Replace", ListColumn::Typed, 50}};
}
