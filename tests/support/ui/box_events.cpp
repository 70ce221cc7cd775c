#include "ui/box_events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void runEventsWhileBoxIsUp()
{
    if (!QCoreApplication::instance()) return;
    QEventLoop loop;
    // Two turns of the loop: what was pending when the box showed, then what
    // its handlers posted (a queued signal emitted from a posted event).
    QTimer::singleShot(0, &loop, [&loop] { QTimer::singleShot(0, &loop, &QEventLoop::quit); });
    loop.exec();
}
