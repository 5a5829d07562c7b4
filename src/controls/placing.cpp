/*
 * Makes the controls of windows with fixed places. Each function creates a control under its
 * parent, sets it up and hands it to place(), which names it and turns window coordinates into the
 * parent's through inParentOf. The result wraps a plain pointer, and the Qt parent owns the
 * control.
 */
#include "controls/placing.h"

namespace {

template <typename Menu>
Menu* withRows(Menu* menu, const QStringList& rows)
{
    // The empty row shifts the rest by one, so rows[0] is item 1. Qt selects the first item added
    // to an empty menu, which makes the empty row current.
    menu->addItems(QStringList{QString()} + rows);
    return menu;
}

} // namespace

// Takes off the position of each enclosing group box and canvas: in a group box at (20, 30), the
// window's (50, 70) becomes (30, 40). Containers must therefore be placed before their children.
// The first parent of another kind, or none, ends the walk.
QPoint inParentOf(const QWidget* control, QPoint position)
{
    for (const QWidget* parent = control->parentWidget();
         qobject_cast<const GroupBox*>(parent) || qobject_cast<const Canvas*>(parent); parent = parent->parentWidget())
        position -= parent->pos();
    return position;
}

Placed<QLabel> label(QWidget* parent, const QString& name, const QRect& rect, const QString& text)
{
    auto* label = new QLabel(parent);
    // Otherwise QLabel would guess the format, and a text that looks like markup would lose its
    // tags.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return place(label, name, rect);
}

Placed<QCheckBox> checkBox(QWidget* parent, const QString& name, const QRect& rect, const QString& text)
{
    return place(new QCheckBox(text, parent), name, rect);
}

Placed<TextField> textField(QWidget* parent, const QString& name, const QRect& rect)
{
    return place(new TextField(parent), name, rect).centred();
}

Placed<PopupMenu> popupMenu(QWidget* parent, const QString& name, const QRect& rect, const QStringList& rows)
{
    return place(withRows(new PopupMenu(parent), rows), name, rect);
}

Placed<ChoiceMenu> choiceMenu(QWidget* parent, const QString& name, const QRect& rect, const QStringList& rows)
{
    return place(withRows(new ChoiceMenu(parent), rows), name, rect);
}

Placed<ComboBox> comboBox(QWidget* parent, const QString& name, const QRect& rect, const QStringList& rows)
{
    return place(withRows(new ComboBox(parent), rows), name, rect);
}

Placed<GroupBox> groupBox(QWidget* parent, const QString& name, const QRect& rect, const QString& title)
{
    return place(new GroupBox(title, parent), name, rect);
}

Placed<ListBox> listBox(QWidget* parent, const QString& name, const QRect& rect, const QList<ListColumn>& columns)
{
    auto* list = new ListBox(columns, parent);
    const auto* group = qobject_cast<GroupBox*>(parent);
    // Outside a group box the first heading serves as the name, so `columns` must not be empty
    // there.
    list->setAccessibleName(group ? group->title() : columns.first().heading);
    return place(list, name, rect);
}

Placed<QToolButton> bevelButton(QWidget* parent, const QString& name, const QRect& rect, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    return place(button, name, rect);
}

Placed<Canvas> canvas(QWidget* parent, const QString& name, const QRect& rect, const QString& pictureName)
{
    return place(new Canvas(pictureName, parent), name, rect);
}
