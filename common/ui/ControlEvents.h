#pragma once
// How the forms' control events map onto Qt, in one place:
//
//  - Change     -> textChanged (fires on programmatic setText too, as forms expect)
//  - Click      -> toggled / currentIndexChanged / clicked
//  - Reposition -> RecordBinder::repositioned (synchronous)
//  - LostFocus / GotFocus -> FocusEvents below: focus changes made by the user
//    or the program (Tab, Backtab, Mouse, Shortcut, Other). A focus change
//    caused by a message box or another window becoming active (or a popup, or
//    the menu bar) is not a LostFocus/GotFocus: the control keeps its logical
//    focus while the box is up. Nor is a press on the background or the title
//    bar of the control's own MDI window: the window's frame takes the focus
//    on the press and hands it straight back to the control, which for the
//    form never left it.
//  - Enter acts as Tab -> EnterAsTab: Enter (or the keypad's Enter) in a
//    control moves the focus on as Tab would, and is swallowed.
//  - Form_Activate -> FormActivation: fires when the active sub-window of the
//    MDI area actually changes to the form, not when the main window merely
//    regains activation (after a message box, or switching programs).

#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <functional>

class QLineEdit;
class QMdiArea;
class QWidget;

// Focus reasons that count as LostFocus/GotFocus.
bool isControlFocusReason(Qt::FocusReason reason);

// The focus events of one control. One per control (child of it), made on first use.
class FocusEvents : public QObject {
    Q_OBJECT

public:
    static FocusEvents *of(QWidget *control);

signals:
    void gotFocus();
    void lostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusEvents(QWidget *control);
    // The control's own sub-window took the focus by a mouse press; it hands
    // it back at once (or the focus went on elsewhere: a late LostFocus).
    void frameTookFocus(QWidget *control);

    bool m_heldByFrame = false;
};

// Convenience: runs fn on the control's LostFocus / GotFocus (context: the
// receiver whose lifetime bounds the connection; nullptr = the control).
QMetaObject::Connection onLostFocus(QWidget *control, std::function<void()> fn, QObject *context = nullptr);
QMetaObject::Connection onGotFocus(QWidget *control, std::function<void()> fn, QObject *context = nullptr);

// Access keys press their button as a click does. An access key (Alt+letter)
// clicks a push button, check box or option button without moving the focus,
// so the box the clerk is still typing in would not be left: its LostFocus, a
// line edit's editingFinished or a grid cell editor's commit would run only
// after the button had acted on the value it held before. leaveFocusFor moves
// the focus to the control first (the control's own form only), as a click
// or a Tab does, and says whether the focus left: a box that refuses what it
// holds keeps the focus (its message shown) and the control is not pressed.
bool leaveFocusFor(QWidget *control);
// Installs that step for every access key of the program (one filter on the
// application, once); prepareProgram installs it.
void accessKeysLeaveTheFocusedControl();

// The same for the mouse: a press on a button (push button, check box, option
// button) gives it the focus before the button sees the press; when the box the
// clerk was in refused to be left and took the focus back (its message shown),
// the press goes no further, so the button is not pressed. For every button
// under the form that takes the focus by a click.
void refusedBoxKeepsButtonsUnpressed(QWidget *form);

// Enter on a push button that has the focus presses it, as Space does, in
// every window: outside a dialog a button takes only Space by itself, so a
// clerk who tabbed to "Print" and pressed Enter got nothing (or the form's
// own Enter, meant for its boxes). One filter on the application, once;
// prepareProgram installs it.
void enterPressesTheFocusedButton();

// Enter as Tab: an event filter that turns a plain Enter/Return key press into
// a move of the focus to the next control in the tab order (a Tab key, so the
// control's LostFocus sees the Tab reason). The key itself is swallowed.
class EnterAsTab : public QObject {
    Q_OBJECT

public:
    // Installs the filter on one control (once per control).
    static EnterAsTab *install(QWidget *control);
    // Installs it on every line edit, combo box, date edit, spin box and check
    // box under a form.
    static void installOnForm(QWidget *form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EnterAsTab(QObject *parent) : QObject(parent) {}
};

// Number boxes: a click into a number box that gives it the focus selects its
// whole text, as Tab does, so what is typed next replaces the number ("0" then
// 2 gives 2, not 20). A click that drags over part of the text keeps that
// selection; a click into a box that already has the focus places the cursor.
class NumberBoxClick : public QObject {
    Q_OBJECT

public:
    // Installs the behaviour on one line edit (once per box).
    static NumberBoxClick *install(QLineEdit *box);
    // Installs it on every number box under a form: the right-aligned line
    // edits (numbers are right-aligned) and the edit fields of spin boxes.
    static void installOnForm(QWidget *form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit NumberBoxClick(QObject *parent) : QObject(parent) {}
    bool m_selectOnRelease = false;
};

// The control Tab moves to from `from`: the next enabled, visible tab stop of
// the same form (MDI sub-window or top-level window) in the tab order.
QWidget *nextTabStop(QWidget *from);
// The control Shift+Tab moves to from `from`.
QWidget *previousTabStop(QWidget *from);

// Form_Activate for the forms of one MDI area: `activated` is emitted when the
// active sub-window changes to another window (a deactivation, reported by Qt
// as a null sub-window, is not a change; reactivating the same window is not one).
class FormActivation : public QObject {
    Q_OBJECT

public:
    // The one tracker of an area (child of it), made on first use.
    static FormActivation *of(QMdiArea *area);

    QMdiSubWindow *current() const { return m_current.data(); }

signals:
    void activated(QMdiSubWindow *window);

private:
    explicit FormActivation(QMdiArea *area);
    void onSubWindowActivated(QMdiSubWindow *window);
    QPointer<QMdiSubWindow> m_current;
};

// Runs fn whenever `form` (the widget inside a sub-window of area) becomes the
// active sub-window by a real change. The connection lives as long as the form.
QMetaObject::Connection onFormActivate(QMdiArea *area, QWidget *form, std::function<void()> fn);
