#include "picklists/forms/PickDrop.h"

#include "picklists/forms/SalesAgents.h"
#include "ui/FormRegistry.h"

#include <QDropEvent>

bool acceptPickDrop(QEvent *event, const std::function<void(const PickDrag &)> &drop,
                    const std::function<void(const PickDrag &)> &entered)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto *e = static_cast<QDropEvent *>(event);
    const PickDrag drag = readPickDrag(e->mimeData());
    if (drag.key.isEmpty()) return false;
    if (type == QEvent::DragEnter && entered) entered(drag);
    e->acceptProposedAction();
    if (type == QEvent::Drop && drop) drop(drag);
    return true;
}

void unloadListAfterDrop(ListKind kind)
{
    if (auto *list = FormRegistry::global().find<SalesAgents>(listKindInfo(kind).instance.toString()))
        QMetaObject::invokeMethod(list, &QWidget::close, Qt::QueuedConnection);
}
