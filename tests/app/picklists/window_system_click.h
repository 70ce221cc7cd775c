#pragma once
// A click as the window system delivers it: the event is marked as coming from
// the window system, so the application takes the keys it carries (Control)
// as the keys held down while the click is handled, as at a clerk's screen.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Qt lets a class of this name mark an event as the window system's (its test
// library's own way of sending input).
class QSpontaneKeyEvent {
public:
    static void setSpontaneous(QEvent *e) { e->setSpontaneous(); }
};

// Presses and releases the left button at `at` of `on` with these keys held.
inline void clickFromWindowSystem(QWidget *on, QPoint at, Qt::KeyboardModifiers keys)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), QPointF(on->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, keys);
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(on, &e);
    }
}
