#pragma once

#include <QImage>
#include <QWidget>

/// Shows a theme's screenshot as large as fits, in its own proportions.
class Preview : public QWidget {
public:
    Preview(QSize size, QWidget* parent);

    const QImage& image() const { return m_image; }
    void setImage(QImage image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
