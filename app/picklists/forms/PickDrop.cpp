#include "picklists/forms/PickDrop.h"

#include "picklists/forms/CustPickList.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/keys.h"
#include "ui/FormRegistry.h"

#include <QDropEvent>
#include <QPointer>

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

bool pickDragFrom(const PickDrag &drag, QStringView caption)
{
    if (drag.key == caption) return true;
    return drag.key.size() == caption.size() + keys::picklists::DragKeySuffix.size() && drag.key.startsWith(caption) &&
           drag.key.endsWith(keys::picklists::DragKeySuffix);
}

namespace {

// The pick list or list window holding the dragged grid.
QWidget *dragSourceWindow(QWidget *source)
{
    QWidget *window = source;
    while (window && !qobject_cast<SalesAgents *>(window) && !qobject_cast<CustPickList *>(window))
        window = window->parentWidget();
    return window;
}

} // namespace

void minimiseDragSource(QWidget *source)
{
    QWidget *window = dragSourceWindow(source);
    if (!window) return;
    QPointer<QWidget> list(window);
    QMetaObject::invokeMethod(
            window,
            [list] {
                if (auto *pick = qobject_cast<CustPickList *>(list.data())) pick->minimise();
                else if (auto *listWindow = qobject_cast<SalesAgents *>(list.data())) listWindow->minimise();
            },
            Qt::QueuedConnection);
}

void unloadDragSource(QWidget *source)
{
    QWidget *window = dragSourceWindow(source);
    if (qobject_cast<CustPickList *>(window)) {
        minimiseDragSource(window);
    } else if (window) {
        QPointer<QWidget> list(window);
        QMetaObject::invokeMethod(
                window,
                [list] {
                    if (list) formWindow(list)->close();
                },
                Qt::QueuedConnection);
    }
}

void unloadListAfterDrop(ListKind kind)
{
    if (auto *list = FormRegistry::global().find<SalesAgents>(listKindInfo(kind).instance.toString()))
        QMetaObject::invokeMethod(list, &QWidget::close, Qt::QueuedConnection);
}
