#pragma once
// Runs a drag the program has started: QDrag::exec, which hands the drag to
// the window system and waits in its own loop for the drop. A driver may
// stand in for the window system (the scenario runner, whose offscreen
// windows have no drag loop): it then takes the drag, delivers it where its
// script says and returns the action the target took. The drag object is
// deleted afterwards either way.

#include <QDrag>
#include <functional>

using DragDriver = std::function<Qt::DropAction(QDrag *drag, Qt::DropActions supported)>;

// The driver standing in, or none (the window system's drag).
inline DragDriver &dragDriver()
{
    static DragDriver driver;
    return driver;
}

inline Qt::DropAction runDrag(QDrag *drag, Qt::DropActions supported)
{
    if (const DragDriver &driver = dragDriver()) {
        const Qt::DropAction done = driver(drag, supported);
        drag->deleteLater();
        return done;
    }
    return drag->exec(supported);
}
