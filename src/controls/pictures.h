#pragma once

#include <QPixmap>
#include <QWidget>

/// The picture of that file name in the bundle's resources, in its "@2x" form on a dense screen. It is read once
/// and kept. A missing or unreadable file gives a null picture, and the next request tries again.
QPixmap picture(const QString& fileName);

/// Shows a picture and takes no focus.
class Canvas : public QWidget {
    Q_OBJECT

public:
    Canvas(QString pictureName, QWidget* parent);

    const QString& pictureName() const { return m_pictureName; }
    /// The picture fills `place`, or without one the whole canvas.
    void setPicture(const QString& name, const QRect& place = {});

signals:
    void MouseDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_pictureName;
    QRect m_place;
};

/// Tiles a window's backdrop from the top left corner of `widget`, over `color`.
void paintBackdrop(QWidget& widget, const QString& pictureName, const QColor& color);
