#include "ui/Pending.h"

#include <QAction>
#include <QWidget>

QString pendingNote(const QString &what, const QString &folder)
{
    return QStringLiteral("Pending: %1 (%2)").arg(what, folder);
}

void markPending(QWidget *control, bool ready, const QString &note)
{
    control->setEnabled(ready);
    control->setToolTip(ready ? QString() : note);
}

void markPending(QAction *action, bool ready, const QString &note)
{
    action->setEnabled(ready);
    action->setToolTip(ready ? QString() : note);
}
