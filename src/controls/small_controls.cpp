/*
 * Draws the small controls by hand in the colours of look and turns clicks and keys into signals.
 * Painting reads the state that the setters and event handlers leave behind, and these call
 * update() when they change what is shown. In SegmentedControl, mouse and keys both go through
 * choose(), which selects and then signals, while select() stays silent.
 */
#include "controls/small_controls.h"

#include "controls/look.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

class SmoothPainter : public QPainter {
public:
    explicit SmoothPainter(QWidget* widget) : QPainter(widget) { setRenderHint(Antialiasing); }
};

// Puts a one-point outline on whole pixels.
QRectF outlineOf(const QRect& area)
{
    // A pen one point wide reaches half a point to either side of its path. For an area 100 wide
    // the path runs from 0.5 to 99.5, so the line fills the first and last points exactly.
    return QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
}

} // namespace

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    setContentsMargins(0, title.isEmpty() ? 0 : 18, 0, 0);
}

void GroupBox::paintEvent(QPaintEvent*)
{
    // The font must be sized in pixels, as pixelSize() is -1 for one sized in points. At 13 pixels
    // the title takes 18 and the frame starts at 17; without a title the frame starts at 0.
    const int titleHeight = title().isEmpty() ? 0 : font().pixelSize() + 5;
    SmoothPainter painter(this);
    painter.drawText(QRect(2, 0, width() - 2, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title());
    painter.setPen(look::frame);
    painter.setBrush(QColor(255, 255, 255, 110));
    painter.drawRoundedRect(outlineOf(rect().adjusted(0, std::max(titleHeight - 1, 0), 0, 0)), 3, 3);
}

ToggleButton::ToggleButton(QWidget* parent) : QToolButton(parent)
{
    setCheckable(true);
}

void ToggleButton::paintEvent(QPaintEvent*)
{
    constexpr qreal radius = 8.5;
    // The track is 17 high and centred. In a button 40 wide the knob's centre moves from 8.5 when
    // off to 31.5 when on.
    const QRectF track(0, height() / 2.0 - radius, width(), 2 * radius);
    SmoothPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? look::accent : look::frame.darker(115));
    painter.drawRoundedRect(track, radius, radius);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(isChecked() ? track.right() - radius : radius, track.center().y()), radius - 2,
                        radius - 2);
}

void UpDownArrows::paintEvent(QPaintEvent*)
{
    SmoothPainter painter(this);
    painter.setPen(look::frame.darker(115));
    painter.setBrush(palette().button());
    painter.drawRoundedRect(outlineOf(rect()), 2, 2);
    painter.translate(QRectF(rect()).center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(look::quietText);
    // From the centre, `side` -1 puts a triangle above with its tip up at -7.5, and 1 mirrors it
    // below.
    for (const qreal side : {-1.0, 1.0})
        painter.drawPolygon(QPolygonF({{-3.5, 3 * side}, {3.5, 3 * side}, {0, 7.5 * side}}));
}

void UpDownArrows::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (event->position().y() < height() / 2.0)
        emit Up();
    else
        emit Down();
}

// `titles` must not be empty and `selected` must be a valid index, since text() and choose() rely
// on both.
SegmentedControl::SegmentedControl(QStringList titles, int selected, QWidget* parent)
    : QWidget(parent), m_titles(std::move(titles)), m_selected(selected)
{
    setFocusPolicy(Qt::TabFocus);
}

void SegmentedControl::select(const QString& title)
{
    // An unknown title gives -1 and so selects the first segment. The search stops at the first
    // match, so the titles must differ from each other.
    m_selected = int(std::max<qsizetype>(m_titles.indexOf(title), 0));
    update();
}

void SegmentedControl::choose(int segment)
{
    // Clamping keeps the arrow keys at the ends: with three titles, Right on segment 2 asks for 3
    // and gets 2. Action is sent even then, after the selection is set, so that a receiver reads
    // the new text().
    select(m_titles.at(std::clamp<qsizetype>(segment, 0, m_titles.size() - 1)));
    emit Action();
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainterPath outline;
    outline.addRoundedRect(outlineOf(rect()), 3, 3);
    const qreal segmentWidth = width() / qreal(m_titles.size());
    SmoothPainter painter(this);
    // The clip rounds the outer segments' corners. It is lifted before the outline is drawn, or
    // the outer half of the line would be cut off.
    painter.setClipPath(outline);
    for (int segment = 0; segment < m_titles.size(); ++segment) {
        const QRectF place(segment * segmentWidth, 0, segmentWidth, height());
        painter.fillRect(place, segment == m_selected ? look::accent : Qt::white);
        painter.setPen(segment == m_selected ? Qt::white : Qt::black);
        painter.drawText(place, Qt::AlignCenter, m_titles[segment]);
    }
    painter.setClipping(false);
    painter.strokePath(outline, hasFocus() ? QPen(look::accent, 2) : QPen(look::frame.darker(115)));
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    // With three titles over a width of 150, a click at 100 gives 100 * 3 / 150, segment 2.
    if (event->button() == Qt::LeftButton)
        choose(int(event->position().x() * qreal(m_titles.size()) / width()));
}

void SegmentedControl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        choose(m_selected + (event->key() == Qt::Key_Left ? -1 : 1));
    else
        QWidget::keyPressEvent(event);
}

void PathControl::setPath(const QString& path)
{
    m_path = path;
    setAccessibleDescription(path);
    update();
}

void PathControl::paintEvent(QPaintEvent*)
{
    // "/a/b/c.txt" shows as the three names without the leading slash. Text that is too wide is
    // cut on the left, which keeps the file's name visible.
    const QString trail = m_path.split('/', Qt::SkipEmptyParts).join(u"  \u203A  ");
    QPainter painter(this);
    painter.setPen(look::quietText);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(trail, Qt::ElideLeft, width()));
}

void ProgressWheel::paintEvent(QPaintEvent*)
{
    constexpr int sixteenths = 16;
    SmoothPainter painter(this);
    painter.setPen(QPen(look::accent, 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise, so the negated start makes the
    // wheel turn clockwise.
    painter.drawArc(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), -m_degrees * sixteenths, 270 * sixteenths);
}

void ProgressWheel::showEvent(QShowEvent*)
{
    // At 15 degrees every 40 ms, a turn takes 24 ticks, or 960 ms. The timer stops on hiding, and
    // the angle is kept for the next show.
    m_ticks.start(40, this);
}

void ProgressWheel::hideEvent(QHideEvent*)
{
    m_ticks.stop();
}

void ProgressWheel::timerEvent(QTimerEvent*)
{
    m_degrees = (m_degrees + 15) % 360;
    update();
}
