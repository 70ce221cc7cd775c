#include "ui/box_events.h"

#include <QCoreApplication>
#include <QEvent>

void runEventsWhileBoxIsUp()
{
    if (!QCoreApplication::instance()) return;
    // The calls and signals queued before the box showed, then the deletion of
    // what was closed meanwhile (a window closed before the box, or by what its
    // queued signals ran), as the box's own loop delivers them. The window
    // system's events (an activation a test never let happen) and the timers
    // are left to the test's own loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
