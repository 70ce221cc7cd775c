#pragma once
// A row of a list dragged onto a widget and dropped, as the window system hands
// it over to the program: the drag enters first, and the widget that accepts it
// is the drop's target. True when the drop was accepted.

#include "picklists/core/PickSelection.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <memory>

inline bool dropPickRow(QWidget *target, const PickDrag &drag)
{
    std::unique_ptr<QMimeData> mime(pickDragMimeData(drag));
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier, QEvent::Drop);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}
