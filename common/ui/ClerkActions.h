#pragma once
// What the clerk did last, and which of the program's windows came up, read by
// every rule that must tell a clerk's own move from the program's (the grid
// row rule, the message box handing the focus back). One event filter on the
// application watches it all, installed on first use:
//  - the form a mouse press landed in, while the button is still down (a press
//    on a sub-window's frame or title bar lands in the sub-window's form);
//  - the control that last took the focus, when a click gave it;
//  - the keys that switch between the main window's windows (Ctrl+Tab,
//    Ctrl+Shift+Tab), from their press until the switch is done;
//  - each window of the program's own (an MDI sub-window, a top-level window
//    or dialog; not a pop-up list or a tool tip) shown or activated, told to
//    whoever listens.

#include <QObject>
#include <QPointer>
#include <QWidget>

class ClerkActions : public QObject {
    Q_OBJECT
public:
    // The one watcher (its filter installed on the application the first time).
    static ClerkActions &instance();

    // Whether the focus came to `focus`, in `form`, by the clerk's own move
    // into it: the control took the focus by the mouse, a press (on a control,
    // a frame or a title bar) is still down in that form, or the clerk is
    // switching windows by the keys.
    bool clerkMovedInto(const QWidget *form, const QWidget *focus) const;

    // The form a control stands on: the program's window it belongs to
    // (whatever holds that window: an MDI sub-window, the main window while it
    // is being made), else the widget shown in a sub-window or the top-level window.
    static QWidget *formOf(QWidget *control);

    // A window of its own the program opens or activates (not a pop-up list, a
    // tool tip or the like).
    static bool isProgramsOwnWindow(const QWidget *w);

signals:
    // A window of the program's own was shown (activated false) or activated.
    void programWindowCameUp(QWidget *window, bool activated);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    QPointer<QWidget> m_pressedForm;
    QPointer<QWidget> m_focusedByMouse; // the last control to take the focus, when a click gave it
    bool m_switchingByKeys = false;     // Ctrl+Tab pressed, the switch it asks for not yet done
};
