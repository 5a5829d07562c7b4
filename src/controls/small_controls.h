#pragma once

#include <QBasicTimer>
#include <QGroupBox>
#include <QToolButton>

/// A captioned frame. Like every widget, it shows its children only within its own area.
class GroupBox : public QGroupBox {
    Q_OBJECT

public:
    /// A layout in it keeps clear of the title.
    GroupBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A button without a caption that stays down, drawn as a switch so that its state can be told at a glance.
class ToggleButton : public QToolButton {
    Q_OBJECT

public:
    explicit ToggleButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class UpDownArrows : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    void Up();
    void Down();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

/// A row of segments of equal width, one of which is selected.
class SegmentedControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)

public:
    SegmentedControl(QStringList titles, int selected, QWidget* parent);

    /// The title of the selected segment.
    QString text() const { return m_titles.at(m_selected); }
    /// Does not count as the user's choice.
    void select(const QString& title);

signals:
    /// The user chose a segment.
    void Action();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int segment);

    QStringList m_titles;
    int m_selected;
};

/// Shows a file's path as a trail of folders.
class PathControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ path)

public:
    using QWidget::QWidget;

    const QString& path() const { return m_path; }
    void setPath(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
};

/// Spins while it is visible.
class ProgressWheel : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer m_ticks;
    int m_degrees = 0;
};
