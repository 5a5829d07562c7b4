/*
 * Moves or resizes widgets over time through one shared runner, which keeps a single animation per
 * widget, whichever of the three functions started it.
 */
#include "controls/animation.h"

#include <QVariantAnimation>
#include <QWidget>

namespace {

void run(QWidget* widget, const QVariant& from, const QVariant& to, Motion motion,
         const std::function<void(const QVariant&)>& apply)
{
    // An earlier run, found by its object name, has to go first, or two animations would pull at
    // the same widget. Without one the search gives null, and deleting null does nothing.
    delete widget->findChild<QVariantAnimation*>("motion", Qt::FindDirectChildrenOnly);
    if (!widget->window()->isVisible())
        return apply(to);

    auto* animation = new QVariantAnimation(widget);
    animation->setObjectName("motion");
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(int(motion.duration.count()));
    animation->setEasingCurve(motion.curve);
    QObject::connect(animation, &QVariantAnimation::valueChanged, widget, apply);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void Animate(QWidget* control, const QRect& target, Motion motion)
{
    run(control, control->geometry(), target, motion,
        [control](const QVariant& place) { control->setGeometry(place.toRect()); });
}

void animateTo(QWidget* control, QPoint position, Motion motion)
{
    run(control, control->pos(), position, motion,
        [control](const QVariant& place) { control->move(place.toPoint()); });
}

void animateFixedHeight(QWidget* widget, int height, Motion motion)
{
    // The width is read anew at each step, so a width that changes meanwhile is kept.
    run(widget, widget->height(), height, motion,
        [widget](const QVariant& now) { widget->setFixedSize(widget->width(), now.toInt()); });
}
