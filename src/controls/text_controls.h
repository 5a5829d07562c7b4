#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

// The controls that hold a text. Each gives back exactly what it was given, however long, until the user changes it.

class TextField : public QLineEdit {
    Q_OBJECT

public:
    explicit TextField(QWidget* parent);

    /// Shows a long text from its start.
    void setText(const QString& text);
    void setBackColor(const QColor& color);
};

class TextArea : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent);

    QString text() const;
    void setText(const QString& text);

private:
    QString m_given;
    QString m_givenAsHeld;
};

/// Offers a choice of rows. A turn of the mouse wheel over it goes on to what holds it, so that scrolling past
/// never changes a choice; a click or the keyboard chooses.
class PopupMenu : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

/// A pop-up menu whose rows are commands rather than values: only a row taken from the open list counts, by a click,
/// Return or Space. On the closed menu the keys that would step through the rows open the list instead, and typed
/// letters choose nothing.
class ChoiceMenu : public PopupMenu {
    Q_OBJECT

public:
    explicit ChoiceMenu(QWidget* parent);

    void showPopup() override;

signals:
    /// The user took another row than the one shown when the list opened; the menu goes on showing it.
    void chosen(const QString& row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_rowBefore = -1;
};

/// Offers rows and takes any other text as well.
class ComboBox : public PopupMenu {
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent);

    QString text() const { return currentText(); }
    void setText(const QString& text);
};
