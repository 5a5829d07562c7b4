#include "themes/preview.h"

#include "controls/look.h"

#include <QPainter>

Preview::Preview(QSize size, QWidget* parent) : QWidget(parent)
{
    setFixedSize(size);
}

void Preview::setImage(QImage image)
{
    m_image = std::move(image);
    if (!m_image.isNull()) {
        m_image = m_image.scaled(size() * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_image.setDevicePixelRatio(devicePixelRatioF());
    }
    update();
}

void Preview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), look::frame.lighter(113));
    painter.setPen(look::quietText);
    const QSizeF margins = (QSizeF(size()) - m_image.deviceIndependentSize()) / 2;
    if (m_image.isNull())
        painter.drawText(rect(), Qt::AlignCenter, "No preview");
    else
        painter.drawImage(QPointF(margins.width(), margins.height()), m_image);
}
