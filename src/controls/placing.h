#pragma once

#include "controls/list_box.h"
#include "controls/look.h"
#include "controls/pictures.h"
#include "controls/small_controls.h"
#include "controls/text_controls.h"

#include <QCheckBox>
#include <QLabel>

// For windows whose controls have fixed places: one line makes, names, places and sets up a control. Places are
// in the window's content coordinates, also for the children of a group box or a canvas.

/// A control that has just been made, with the settings that may follow it.
template <typename Control>
class Placed {
public:
    explicit Placed(Control* control) : m_control(control) {}
    operator Control*() const { return m_control; }
    Control* operator->() const { return m_control; }

    Placed size(int pixels) { return look::setTextSize(*m_control, pixels), *this; }
    Placed font(const QString& family) { return look::setFontFamily(*m_control, family), *this; }
    Placed color(const QColor& color) { return look::setTextColor(*m_control, color), *this; }
    Placed cue(const QString& example) { return m_control->setPlaceholderText(example), *this; }
    Placed helpTag(const QString& text) { return m_control->setToolTip(text), *this; }
    Placed checked() { return m_control->setChecked(true), *this; }
    Placed hidden() { return m_control->hide(), *this; }
    Placed focusRing() { return m_control->setFocusRing(true), *this; }
    Placed left() { return aligned(Qt::AlignLeft); }
    Placed centred() { return aligned(Qt::AlignHCenter); }
    Placed right() { return aligned(Qt::AlignRight); }
    /// Makes a label the caption of `control`.
    Placed names(QWidget* control) { return control->setAccessibleName(m_control->text()), *this; }

    Placed bold()
    {
        QFont font = m_control->font();
        font.setBold(true);
        return m_control->setFont(font), *this;
    }

private:
    Placed aligned(Qt::Alignment side) { return m_control->setAlignment(side | Qt::AlignVCenter), *this; }

    Control* m_control;
};

/// A position in the window's content as one in the parent of `control`.
QPoint inParentOf(const QWidget* control, QPoint position);

template <typename Control>
Placed<Control> place(Control* control, const QString& name, const QRect& rect)
{
    control->setObjectName(name);
    control->setGeometry(QRect(inParentOf(control, rect.topLeft()), rect.size()));
    return Placed<Control>(control);
}

/// Lets clicks through, since labels overlap the controls beside them.
Placed<QLabel> label(QWidget* parent, const QString& name, const QRect& rect, const QString& text = {});
Placed<QCheckBox> checkBox(QWidget* parent, const QString& name, const QRect& rect, const QString& text = {});
/// With centred text.
Placed<TextField> textField(QWidget* parent, const QString& name, const QRect& rect);
/// Each begins with an empty row, which is selected.
Placed<PopupMenu> popupMenu(QWidget* parent, const QString& name, const QRect& rect, const QStringList& rows);
Placed<ChoiceMenu> choiceMenu(QWidget* parent, const QString& name, const QRect& rect, const QStringList& rows);
Placed<ComboBox> comboBox(QWidget* parent, const QString& name, const QRect& rect, const QStringList& rows);
Placed<GroupBox> groupBox(QWidget* parent, const QString& name, const QRect& rect, const QString& title = {});
Placed<ListBox> listBox(QWidget* parent, const QString& name, const QRect& rect, const QList<ListColumn>& columns);
/// Takes no focus.
Placed<QToolButton> bevelButton(QWidget* parent, const QString& name, const QRect& rect, const QString& text = {});
Placed<Canvas> canvas(QWidget* parent, const QString& name, const QRect& rect, const QString& pictureName = {});
