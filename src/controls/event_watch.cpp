/*
 * Lets a callback react to one type of event of another object, through an event filter which that
 * object owns.
 */
#include "controls/event_watch.h"

#include <QObject>
#include <QPointer>

namespace {

class EventWatch : public QObject {
public:
    EventWatch(QObject* target, QEvent::Type type, std::function<void()> react)
        : QObject(target), m_type(type), m_react(std::move(react))
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            m_react();
        // The reaction has already run by now; false lets the target handle the event after it.
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_react;
};

} // namespace

void onEvent(QObject* target, QEvent::Type type, std::function<void()> react)
{
    target->installEventFilter(new EventWatch(target, type, std::move(react)));
}

void onEvent(QObject* target, QEvent::Type type, QObject* context, std::function<void()> react)
{
    // The filter stays installed after the context is gone, but the cleared pointer then stops the
    // call.
    onEvent(target, type, [alive = QPointer(context), react = std::move(react)] {
        if (alive)
            react();
    });
}
