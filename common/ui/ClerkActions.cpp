#include "ui/ClerkActions.h"

#include "ui/MdiChild.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWindow>

ClerkActions &ClerkActions::instance()
{
    static ClerkActions *watcher = nullptr;
    if (!watcher) {
        watcher = new ClerkActions(qApp);
        qApp->installEventFilter(watcher);
    }
    return *watcher;
}

QWidget *ClerkActions::formOf(QWidget *control)
{
    for (QWidget *w = control->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<MdiChild *>(w)) return w;
    QWidget *w = control;
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

bool ClerkActions::isProgramsOwnWindow(const QWidget *w)
{
    if (qobject_cast<const QMdiSubWindow *>(w)) return true;
    if (!w->isWindow()) return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

bool ClerkActions::clerkMovedInto(const QWidget *form, const QWidget *focus) const
{
    if (m_switchingByKeys) return true;
    if (focus && focus == m_focusedByMouse) return true;
    return QGuiApplication::mouseButtons() != Qt::NoButton && m_pressedForm == form;
}

bool ClerkActions::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The main window switches its windows on Ctrl+Tab (Ctrl+Shift+Tab
        // back), once Ctrl is let go; any other key ends the switch.
        const auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && (k->modifiers() & Qt::ControlModifier))
            m_switchingByKeys = true;
        else if (k->key() != Qt::Key_Control && k->key() != Qt::Key_Shift)
            m_switchingByKeys = false;
        break;
    }
    case QEvent::KeyRelease:
        // The switch happens as Ctrl is let go; it is over once that release is handled.
        if (m_switchingByKeys && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control)
            QMetaObject::invokeMethod(this, [this] { m_switchingByKeys = false; }, Qt::QueuedConnection);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_switchingByKeys = false;
        // A press is seen at the window it lands in, before the control under it takes the focus.
        if (qobject_cast<QWindow *>(watched)) {
            QWidget *w = QApplication::widgetAt(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            // One on a sub-window's frame or title bar is in the sub-window's form.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w); sub && sub->widget()) w = sub->widget();
            m_pressedForm = w ? formOf(w) : nullptr;
        }
        break;
    case QEvent::FocusIn:
        // (the widget's style is told of its focus too)
        if (auto *w = qobject_cast<QWidget *>(watched))
            m_focusedByMouse = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason ? w : nullptr;
        break;
    case QEvent::Show:
    case QEvent::WindowActivate:
        if (auto *w = qobject_cast<QWidget *>(watched); w && isProgramsOwnWindow(w))
            emit programWindowCameUp(w, event->type() == QEvent::WindowActivate);
        break;
    default:
        break;
    }
    return false;
}
