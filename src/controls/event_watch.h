#pragma once

#include <QEvent>

#include <functional>

class QObject;

/// Runs `react` whenever `target` gets an event of that type, which then goes on to it as usual.
void onEvent(QObject* target, QEvent::Type type, std::function<void()> react);
/// The same, but only while `context` lives.
void onEvent(QObject* target, QEvent::Type type, QObject* context, std::function<void()> react);
