#include "widgets.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

namespace scenario {

QString withoutMnemonic(QString s)
{
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(u'&');
    s.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return s;
}

QString widgetPath(const QWidget *w)
{
    QStringList names;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty()) names.prepend(p->objectName());
        if (p->isWindow()) break;
    }
    QString path = names.join(u'.');
    if (path.isEmpty()) path = QStringLiteral("(unnamed %1)").arg(QString::fromLatin1(w->metaObject()->className()));
    return path;
}

bool matchesPath(const QWidget *w, const QStringList &segs)
{
    if (w->objectName() != segs.last()) return false;
    int k = int(segs.size()) - 2;
    for (const QWidget *p = w->parentWidget(); p && k >= 0; p = p->parentWidget())
        if (p->objectName() == segs[k]) --k;
    return k < 0;
}

QMdiSubWindow *subWindowOf(const QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p)) return sub;
    return nullptr;
}

bool insideWindow(const QWidget *window, const QWidget *w) { return w == window || window->isAncestorOf(w); }

QString windowCaption(const QWidget *w)
{
    if (auto *sub = qobject_cast<const QMdiSubWindow *>(w))
        if (sub->windowTitle().isEmpty() && sub->widget()) return sub->widget()->windowTitle();
    return w->windowTitle();
}

QList<QWidget *> openWindows()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        const Qt::WindowType t = w->windowType();
        if (t == Qt::ToolTip || t == Qt::Popup || t == Qt::Desktop) continue;
        out << w;
    }
    for (QWidget *w : QApplication::allWidgets())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w); sub && sub->isVisible()) out << sub;
    return out;
}

QString describeWindows()
{
    QStringList titles;
    for (QWidget *w : openWindows()) titles << QStringLiteral("\"%1\"").arg(windowCaption(w));
    return titles.isEmpty() ? QStringLiteral("no window is open")
                            : QStringLiteral("open windows: ") + titles.join(u", ");
}

} // namespace scenario
