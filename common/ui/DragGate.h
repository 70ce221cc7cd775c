#pragma once
// A drag begun by hand from a list grid: a press of the gate's button (the
// left one unless told) on the grid's viewport, then a move with that button
// alone held past the platform's drag distance, calls `start` once. A press of another button, or a release,
// ends the gate. Feed it the viewport's mouse events from an event filter;
// handle() is true when the event started the drag (and should be eaten).

#include <QApplication>
#include <QMouseEvent>
#include <functional>

class DragGate {
public:
    explicit DragGate(std::function<void()> start, Qt::MouseButton button = Qt::LeftButton)
        : m_start(std::move(start)), m_button(button)
    {
    }

    bool handle(QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            m_pressed = me->button() == m_button;
            m_pressPos = me->position().toPoint();
            return false;
        }
        case QEvent::MouseButtonRelease:
            m_pressed = false;
            return false;
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (m_pressed && me->buttons() == m_button &&
                (me->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
                m_pressed = false;
                if (m_start) m_start();
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

private:
    std::function<void()> m_start;
    Qt::MouseButton m_button;
    QPoint m_pressPos;
    bool m_pressed = false;
};
