#include "picklists/core/PickSelection.h"

#include "picklists/keys.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

QString PickSelection::dragKey() const { return caption + keys::picklists::DragKeySuffix.toString(); }

QString dragKeyPrefix(const QString &dragKey) { return dragKey.left(keys::picklists::DragKeyPrefixLength); }

QMimeData *pickDragMimeData(const PickDrag &drag)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << drag.key << drag.code << drag.name << drag.branch;
    }
    auto *mime = new QMimeData;
    // The row only, under the program's own type: no plain text, which a text
    // box would type in where the row is let go.
    mime->setData(keys::picklists::DragMimeType.toString(), bytes);
    return mime;
}

PickDrag readPickDrag(const QMimeData *mime)
{
    PickDrag drag;
    const QString type = keys::picklists::DragMimeType.toString();
    if (!mime || !mime->hasFormat(type)) return drag;
    QDataStream in(mime->data(type));
    in.setVersion(QDataStream::Qt_6_0);
    in >> drag.key >> drag.code >> drag.name >> drag.branch;
    if (in.status() != QDataStream::Ok) return PickDrag{};
    return drag;
}

QString &DragSourceKey()
{
    static QString key;
    return key;
}
