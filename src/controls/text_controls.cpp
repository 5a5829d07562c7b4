#include "controls/text_controls.h"

#include <QWheelEvent>

#include <limits>

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
}

void TextField::setText(const QString& text)
{
    QLineEdit::setText(text);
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
    if (held == m_givenAsHeld)
        return m_given;
    return held.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
}

void TextArea::setText(const QString& text)
{
    setPlainText(text);
    m_given = text;
    m_givenAsHeld = document()->toRawText();
}

void PopupMenu::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

ComboBox::ComboBox(QWidget* parent) : PopupMenu(parent)
{
    setLineEdit(new TextField(this));
    setInsertPolicy(NoInsert);
    setCompleter(nullptr);
}

void ComboBox::setText(const QString& text)
{
    setCurrentIndex(findText(text));
    setEditText(text);
    lineEdit()->setCursorPosition(0);
}
