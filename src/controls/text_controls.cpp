/*
 * Adapts Qt's text fields and menus so that texts come back as they were given and menus change by
 * deliberate choice. ChoiceMenu opens its list for the keys that would otherwise change the row
 * directly, and reports a choice once it is made.
 */
#include "controls/text_controls.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include <limits>
#include <utility>

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    // QLineEdit would otherwise cut texts at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
}

void TextField::setText(const QString& text)
{
    QLineEdit::setText(text);
    // Shows the start of a long text. QLineEdit::setText is not virtual, so a call through a
    // QLineEdit pointer passes this by.
    setCursorPosition(0);
}

void TextField::setBackColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, color);
    setPalette(colors);
}

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

// toPlainText() would turn no-break spaces into blanks, and the document itself holds no CR.
QString TextArea::text() const
{
    QString held = document()->toRawText();
    // An unedited text comes back exactly, line ends included: "a\r\nb" stays so, but after typing
    // c it is "a\nbc".
    if (held == m_givenAsHeld)
        return m_given;
    return held.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
}

void TextArea::setText(const QString& text)
{
    setPlainText(text);
    m_given = text;
    // Must follow setPlainText(), as it records the document's own form of the text.
    m_givenAsHeld = document()->toRawText();
}

void PopupMenu::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

ChoiceMenu::ChoiceMenu(QWidget* parent) : PopupMenu(parent)
{
    // Installed after the list's own watcher, which view() makes, so that it comes first.
    view()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this](int row) {
        // Qt also sends activated when the current row is picked again; that is not passed on.
        if (row != std::exchange(m_rowBefore, row))
            emit chosen(itemText(row));
    });
}

void ChoiceMenu::showPopup()
{
    // Read at each opening, since the program may have changed the row meanwhile.
    m_rowBefore = currentIndex();
    PopupMenu::showPopup();
}

void ChoiceMenu::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return showPopup();
    // Space is printable, so without its own case it would be dropped below instead of opening the
    // list.
    case Qt::Key_Space:
        return PopupMenu::keyPressEvent(event);
    default:
        // Printable keys end here, because QComboBox would search for them and change the row.
        if (event->text().isEmpty() || !event->text().front().isPrint())
            PopupMenu::keyPressEvent(event);
    }
}

bool ChoiceMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view() || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space)
        return PopupMenu::eventFilter(watched, event);
    // Space picks the row as Return does. The sent Return passes through this filter too, but is
    // not a Space and goes on to the list.
    QKeyEvent choice(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(view(), &choice);
    return true;
}

ComboBox::ComboBox(QWidget* parent) : PopupMenu(parent)
{
    setLineEdit(new TextField(this));
    setInsertPolicy(NoInsert);
    // Must follow setLineEdit(), which installs a completer of its own.
    setCompleter(nullptr);
}

void ComboBox::setText(const QString& text)
{
    setCurrentIndex(findText(text));
    // Comes after setCurrentIndex(), which overwrites the field, and clears it when no row
    // matches.
    setEditText(text);
    lineEdit()->setCursorPosition(0);
}
