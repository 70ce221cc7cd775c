#include "ui/ControlEvents.h"

#include "errors/program_ending.h"
#include "ui/ProgramStart.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTimer>
#include <QWidget>

bool isControlFocusReason(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        // ActiveWindowFocusReason (a message box, another window), PopupFocusReason,
        // MenuBarFocusReason, NoFocusReason.
        return false;
    }
}

namespace {

// The form a control belongs to: its MDI sub-window or its top-level window.
QWidget *formRoot(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<QMdiSubWindow *>(p)) return p;
    return w;
}

// Installs one filter on the application under its name, once.
void installOnce(const QString &name, QObject *(*make)(QObject *app))
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->findChild<QObject *>(name, Qt::FindDirectChildrenOnly)) return;
    QObject *filter = make(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

} // namespace

// ---------------------------------------------------------------- FocusEvents

FocusEvents::FocusEvents(QWidget *control) : QObject(control)
{
    setObjectName(QStringLiteral("_tav_focus_events"));
    control->installEventFilter(this);
}

FocusEvents *FocusEvents::of(QWidget *control)
{
    if (!control) return nullptr;
    for (QObject *child : control->children())
        if (auto *f = qobject_cast<FocusEvents *>(child)) return f;
    return new FocusEvents(control);
}

namespace {

// The MDI sub-window a control shows in, if any.
QMdiSubWindow *subWindowOf(QWidget *control)
{
    for (QWidget *p = control ? control->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p)) return sub;
        if (p->isWindow()) break;
    }
    return nullptr;
}

} // namespace

bool FocusEvents::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto *fe = static_cast<QFocusEvent *>(event);
        auto *control = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::FocusIn && m_heldByFrame) {
            // Back from the frame that held it for a press: no GotFocus.
            m_heldByFrame = false;
        } else if (event->type() == QEvent::FocusOut && fe->reason() == Qt::MouseFocusReason && control &&
                   QApplication::focusWidget() && QApplication::focusWidget() == subWindowOf(control)) {
            // A press on the window's background or title bar: the sub-window
            // takes the focus and gives it back to the control.
            frameTookFocus(control);
        } else if (isControlFocusReason(fe->reason())) {
            if (event->type() == QEvent::FocusIn)
                emit gotFocus();
            else
                emit lostFocus();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FocusEvents::frameTookFocus(QWidget *control)
{
    m_heldByFrame = true;
    // The sub-window hands the focus back as the focus change completes; when
    // it went to another control instead, the control has lost it after all.
    QTimer::singleShot(0, this, [this, control = QPointer<QWidget>(control)] {
        if (!m_heldByFrame) return;
        m_heldByFrame = false;
        if (control && !control->hasFocus()) emit lostFocus();
    });
}

namespace {

// On the application, it sees every event before the receivers' own filters.
class EndingFocusFilter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::FocusAboutToChange:
            return programEnding();
        default:
            return false;
        }
    }
};

} // namespace

void dropFocusChangesWhileEnding()
{
    installOnce(QStringLiteral("_tav_ending_focus_filter"),
                [](QObject *app) -> QObject * { return new EndingFocusFilter(app); });
}

QMetaObject::Connection onLostFocus(QWidget *control, std::function<void()> fn, QObject *context)
{
    FocusEvents *f = FocusEvents::of(control);
    if (!f) return {};
    return QObject::connect(f, &FocusEvents::lostFocus, context ? context : control, std::move(fn));
}

QMetaObject::Connection onGotFocus(QWidget *control, std::function<void()> fn, QObject *context)
{
    FocusEvents *f = FocusEvents::of(control);
    if (!f) return {};
    return QObject::connect(f, &FocusEvents::gotFocus, context ? context : control, std::move(fn));
}

// ----------------------------------------------------------------- Access keys

bool leaveFocusFor(QWidget *control)
{
    QWidget *focused = QApplication::focusWidget();
    if (!control || !focused || focused == control || control->isAncestorOf(focused)) return true;
    if (formRoot(focused) != formRoot(control)) return true;
    if (control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus))
        control->setFocus(Qt::ShortcutFocusReason);
    else
        focused->clearFocus();
    return QApplication::focusWidget() != focused;
}

namespace {

// On the application: an access key's shortcut event reaches the filter before
// its button acts on it.
class AccessKeyFilter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut) return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        // An ambiguous key only moves the focus (Qt's own step); a button that
        // takes no focus (a tool button) leaves the box where it is, as a click on it does.
        if (!button || static_cast<QShortcutEvent *>(event)->isAmbiguous()) return false;
        if (!(button->focusPolicy() & Qt::TabFocus)) return false;
        return !leaveFocusFor(button);
    }
};

} // namespace

namespace {

// On each button of a form: Qt gives a pressed button the focus before the
// press reaches its filters, so a focus that is elsewhere in the form then was
// taken back by the box being left.
class RefusedBoxPressFilter final : public QObject {
public:
    explicit RefusedBoxPressFilter(QWidget *form) : QObject(form), m_form(form) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        QWidget *now = QApplication::focusWidget();
        return button && now && now != button && m_form->isAncestorOf(now) && !button->isAncestorOf(now);
    }

private:
    QWidget *m_form;
};

} // namespace

void refusedBoxKeepsButtonsUnpressed(QWidget *form)
{
    auto *filter = new RefusedBoxPressFilter(form);
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>())
        if (b->focusPolicy() & Qt::ClickFocus) b->installEventFilter(filter);
}

namespace {

class EnterOnButtonFilter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        if (!enter || (ke->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto *button = qobject_cast<QPushButton *>(watched);
        // A dialog's buttons (autoDefault) press themselves on Enter.
        if (!button || button->autoDefault() || !button->hasFocus() || !button->isEnabled()) return false;
        if (ke->isAutoRepeat()) return true;
        button->animateClick();
        return true;
    }
};

} // namespace

void enterPressesTheFocusedButton()
{
    installOnce(QStringLiteral("_tav_enter_on_button_filter"),
                [](QObject *app) -> QObject * { return new EnterOnButtonFilter(app); });
}

void accessKeysLeaveTheFocusedControl()
{
    installOnce(QStringLiteral("_tav_access_key_filter"),
                [](QObject *app) -> QObject * { return new AccessKeyFilter(app); });
}

// ----------------------------------------------------------------- EnterAsTab

// The next (or previous) control of the same form in the tab order (the move
// Tab or Shift+Tab makes; a date edit's own Tab would only move between its
// sections).
static QWidget *tabStopBeside(QWidget *from, bool next)
{
    if (!from) return nullptr;
    QWidget *root = formRoot(from);
    QWidget *w = from;
    for (int guard = 0; guard < 100000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return nullptr;
        if (from->isAncestorOf(w) || !root->isAncestorOf(w)) continue; // the control's own parts, other forms
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(root)) continue;
        return w;
    }
    return nullptr;
}

QWidget *nextTabStop(QWidget *from) { return tabStopBeside(from, true); }

QWidget *previousTabStop(QWidget *from) { return tabStopBeside(from, false); }

EnterAsTab *EnterAsTab::install(QWidget *control)
{
    if (!control) return nullptr;
    for (QObject *child : control->children())
        if (auto *f = qobject_cast<EnterAsTab *>(child)) return f;
    auto *f = new EnterAsTab(control);
    f->setObjectName(QStringLiteral("_tav_enter_as_tab"));
    control->installEventFilter(f);
    return f;
}

void EnterAsTab::installOnForm(QWidget *form)
{
    if (!form) return;
    const QList<QWidget *> all = form->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // The line edit inside a combo box or a spin box belongs to its owner.
        if (qobject_cast<QLineEdit *>(w) &&
            (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
            (qobject_cast<QAbstractButton *>(w) && static_cast<QAbstractButton *>(w)->isCheckable()))
            install(w);
    }
}

NumberBoxClick *NumberBoxClick::install(QLineEdit *box)
{
    if (!box) return nullptr;
    if (auto *existing = box->findChild<NumberBoxClick *>(QString(), Qt::FindDirectChildrenOnly)) return existing;
    auto *f = new NumberBoxClick(box);
    box->installEventFilter(f);
    return f;
}

void NumberBoxClick::installOnForm(QWidget *form)
{
    if (!form) return;
    for (QLineEdit *box : form->findChildren<QLineEdit *>()) {
        const bool inSpinBox = qobject_cast<QAbstractSpinBox *>(box->parentWidget()) != nullptr;
        if (inSpinBox || (box->alignment() & Qt::AlignRight)) install(box);
    }
}

bool NumberBoxClick::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box) return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // The press that follows a click's focus places the cursor; the release selects.
        m_selectOnRelease = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
        break;
    case QEvent::FocusOut:
        m_selectOnRelease = false;
        break;
    case QEvent::MouseButtonRelease:
        if (m_selectOnRelease) {
            m_selectOnRelease = false;
            if (!box->hasSelectedText()) box->selectAll();
        }
        break;
    default:
        break;
    }
    return false;
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto *ke = static_cast<QKeyEvent *>(event);
    const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
    if (!enter || mods != Qt::NoModifier) return QObject::eventFilter(watched, event);
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w) return false;
    // An open combo popup takes Enter as its own choice.
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->view() && combo->view()->isVisible()) return false;
    if (QWidget *next = nextTabStop(w)) next->setFocus(Qt::TabFocusReason);
    return true;
}

// ------------------------------------------------------------- FormActivation

FormActivation::FormActivation(QMdiArea *area) : QObject(area)
{
    setObjectName(QStringLiteral("_tav_form_activation"));
    m_current = area->activeSubWindow();
    connect(area, &QMdiArea::subWindowActivated, this, &FormActivation::onSubWindowActivated);
}

FormActivation *FormActivation::of(QMdiArea *area)
{
    if (!area) return nullptr;
    for (QObject *child : area->children())
        if (auto *f = qobject_cast<FormActivation *>(child)) return f;
    return new FormActivation(area);
}

void FormActivation::onSubWindowActivated(QMdiSubWindow *window)
{
    // Null: the main window lost activation (a message box, another program);
    // the same window again: it only regained it. Neither is a Form_Activate.
    if (!window || window == m_current.data()) return;
    m_current = window;
    emit activated(window);
}

QMetaObject::Connection onFormActivate(QMdiArea *area, QWidget *form, std::function<void()> fn)
{
    FormActivation *f = FormActivation::of(area);
    if (!f || !form) return {};
    QPointer<QWidget> guard(form);
    return QObject::connect(f, &FormActivation::activated, form, [guard, fn = std::move(fn)](QMdiSubWindow *w) {
        if (guard && w && w->widget() == guard.data()) fn();
    });
}
