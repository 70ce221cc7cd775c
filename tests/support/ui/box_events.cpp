#include "ui/box_events.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

// A box's exec() runs one event loop deeper than the code that showed it, and
// its loop deletes what was deleteLater'd deeper than that loop (a window
// closed by an earlier, nested handler), never what the code that showed the
// box deleteLater'd itself. An explicit request for the deferred deletes, made
// two event deliveries deeper than the caller, takes exactly those.
class BoxLoopDeletes final : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (++m_depth < 2) {
            QEvent deeper(QEvent::User);
            QCoreApplication::sendEvent(this, &deeper);
        } else {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return true;
    }

private:
    int m_depth = 0;
};

} // namespace

void runEventsWhileBoxIsUp()
{
    if (!QCoreApplication::instance()) return;
    // The calls and signals queued before the box showed, then the deletes
    // the box's loop would run. The window system's events (an activation a
    // test never let happen) and the timers are left to the test's own loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    BoxLoopDeletes deletes;
    QEvent start(QEvent::User);
    QCoreApplication::sendEvent(&deletes, &start);
}
