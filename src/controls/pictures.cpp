/*
 * Loads pictures through a shared cache and paints them, either stretched into a place or tiled as
 * a backdrop. Canvas keeps a file name rather than a pixmap and asks picture() at each paint,
 * which the cache keeps cheap.
 */
#include "controls/pictures.h"

#include "platform/folders.h"

#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>

QPixmap picture(const QString& fileName)
{
    const QString plain = folders::resource(fileName);
    QPixmap pixmap;
    if (fileName.isEmpty() || QPixmapCache::find(plain, &pixmap))
        return pixmap;

    const QString dense = QString(plain).insert(plain.lastIndexOf('.'), "@2x");
    const bool useDense = qGuiApp->devicePixelRatio() > 1 && QFile::exists(dense);
    pixmap = QPixmap::fromImage(QImage(useDense ? dense : plain));
    if (!pixmap.isNull()) {
        // With a ratio of 2, a file 200 pixels wide counts as 100 points when tiled.
        pixmap.setDevicePixelRatio(useDense ? 2 : 1);
        QPixmapCache::insert(plain, pixmap);
    }
    return pixmap;
}

Canvas::Canvas(QString pictureName, QWidget* parent) : QWidget(parent), m_pictureName(std::move(pictureName)) {}

void Canvas::setPicture(const QString& name, const QRect& place)
{
    m_pictureName = name;
    m_place = place;
    update();
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPixmap shown = picture(m_pictureName);
    // Places are in points and pixmap widths in pixels, hence the factor below: on a screen of
    // ratio 2, a place 100 wide has 200 pixels, and a picture 400 wide is reduced to that first.
    const QRect place = m_place.isNull() ? rect() : m_place;
    // The painter's own smoothing only blends neighbours, which is too little for a picture drawn much smaller.
    if (const QSize pixels = place.size() * devicePixelRatioF(); shown.width() > pixels.width())
        shown = shown.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(place, shown);
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit MouseDown();
}

void paintBackdrop(QWidget& widget, const QString& pictureName, const QColor& color)
{
    QPainter painter(&widget);
    // The colour goes first, so that it shows through transparent parts and stands alone when the
    // picture is null.
    painter.fillRect(widget.rect(), color);
    painter.drawTiledPixmap(widget.rect(), picture(pictureName));
}
