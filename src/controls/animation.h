#pragma once

#include <QEasingCurve>
#include <QRect>

#include <chrono>

class QWidget;

struct Motion {
    std::chrono::milliseconds duration;
    QEasingCurve::Type curve;
};

// Each returns at once. A widget that is still moving turns towards its new target from where it is, and one in a
// window that is not on screen yet is put there at once.

void Animate(QWidget* control, const QRect& target, Motion motion);
void animateTo(QWidget* control, QPoint position, Motion motion);
/// For a widget of fixed size, such as the content of a window that the user cannot resize.
void animateFixedHeight(QWidget* widget, int height, Motion motion);
