#pragma once
// The layout checks of a window as a clerk's screen shows it, shared by every
// real-screen walk: the runner applies them to each window when it opens, and
// `expect layout` to the open windows at any moment.
//
// A window passes when
//  - it lies wholly inside the main window's client area (an MDI child inside
//    the MDI area; the main window, or any window before it is up, inside the
//    screen's working area);
//  - no control lies outside its window;
//  - no caption, label, button, check box or frame title is cut: its text,
//    measured with its own font, fits the part of the control that shows text
//    (the style's contents rectangle, less the style's margins); nor a date,
//    a figure or a short code (a unit) in a text box or a date box (the box
//    would scroll it, part of it cut off); nor the text of a cell of a grid
//    that shows all it holds (no sideways scroll bar), nor a date, figure or
//    short code in any grid's cell shown, nor a heading of any grid's column;
//  - no button of a form overlaps another button or input control of it;
//  - a list placed beside the window that opened it covers none of that
//    window's controls where the area has a place covering none;
//  - no minimised window's icon bar lies over a control of a window beneath it;
//  - a window laid out by a layout is at least the layout's minimum size;
//  - a window the program opened by itself (the login's diary, as the runner
//    marks it) covers no button of the main menu lying beneath it, where the
//    main window's inside has room for both side by side or one above the other;
// and, between actions, no MDI frame is left on screen without its form (the
// runner checks every open window again after every action).

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace scenario {

class LayoutCheck {
public:
    // Exempts a window or a control from the checks: a path of object names
    // as scripts write them ("FrmStockTake", "FrmInvoice.lblWaybill"), or a
    // window's caption. `where` names it in unusedExceptions (the script's
    // line); the path when none is given.
    void except(const QString &path, const QString &where = QString());
    // The exceptions that never hid a fault in any window checked so far, by
    // their `where`: exceptions a script no longer needs.
    QStringList unusedExceptions() const;

    // Marks an MDI frame as a window the program opened by itself, at no
    // command of the clerk's: the runner marks those that come up together
    // with the main menu (the windows the login opens after it).
    void setOpenedByItself(QWidget *window);

    // The faults of one window (a top-level window or an MDI frame), each
    // naming the window and the control; none when it passes.
    QStringList faults(QWidget *window) const;

    // The MDI frames on screen that show no form (none, hidden, or closing).
    static QStringList emptyFrames();

    // Whether the window is one the checks apply to (not a menu, tool tip,
    // or a runner's own helper window).
    static bool isCheckedWindow(const QWidget *w);

private:
    struct Exception {
        QStringList path;
        QString where;
        bool hidFault = false;
    };
    // Every fault of the window, none left out for their number; the
    // exception at m_ignored (if any) does not count.
    QStringList allFaults(QWidget *window) const;
    bool exempt(const QWidget *w) const;
    void checkControls(const QWidget *window, const QWidget *form, const QString &name, QStringList &out) const;
    mutable QList<Exception> m_exceptions;
    mutable qsizetype m_ignored = -1;
    QList<QPointer<QWidget>> m_openedByItself;
};

} // namespace scenario
