#pragma once

#include "controls/animation.h"

class EditorFrame;

/// How the window goes to a page's height.
constexpr Motion pageMotion{std::chrono::milliseconds(200), QEasingCurve::OutExpo};

void wirePageSwitching(EditorFrame& window);
