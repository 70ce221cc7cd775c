#include "ui/GridRowCommit.h"

#include "ui/ClerkActions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

#include <algorithm>


namespace {

const char *const kRuleName = "tavGridRowCommit";
const char *const kLeftToWindow = "tavLeavesTypedRow";

bool leftToWindow(const QObject *w) { return w && w->property(kLeftToWindow).toBool(); }

bool within(const QWidget *w, const QWidget *grid) { return w && (w == grid || grid->isAncestorOf(w)); }

class GridRowCommit : public QObject {
public:
    GridRowCommit(QAbstractItemView *grid, std::function<bool()> write)
            : QObject(grid), m_grid(grid), m_form(ClerkActions::formOf(grid)), m_write(std::move(write))
    {
        setObjectName(QString::fromLatin1(kRuleName));
        connect(qApp, &QApplication::focusChanged, this, &GridRowCommit::focusMoved);
        m_form->installEventFilter(this);
        hookButtons();
        ClerkActions::instance();
    }

    // False when the row's write was refused.
    bool flush()
    {
        if (m_busy || !m_grid) return true;
        m_busy = true;
        // A cell editor still open hands its text to the grid first.
        if (QWidget *editor = m_grid->indexWidget(m_grid->currentIndex()))
            QMetaObject::invokeMethod(m_grid, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
        const bool written = m_write();
        m_busy = false;
        return written;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_form && event->type() == QEvent::Show) hookButtons();
        // A form goes out of sight when its close was accepted (after its own
        // close handling saved or dropped the row as it does) or when it is
        // minimised: a row still typed is written then.
        if (watched == m_form && event->type() == QEvent::Hide && !leftToWindow(m_form)) flush();
        return QObject::eventFilter(watched, event);
    }

private:
    // The grid is left when the focus goes from it to another control of the
    // grid's own form: directly, or by way of windows that came up over the
    // form (a box, a pick list opened from the grid: another MDI child, though
    // every MDI child has the main window for its window()) from which the
    // clerk goes on to the form rather than back to the grid. A window the
    // focus goes to by the clerk's click into it or by the keys that switch
    // windows (Ctrl+Tab), other than one that came up over the form, was open
    // already: the clerk left the grid for it, and it may read the table. A button that leaves the row to its window is no
    // place the row is left for: a click gives it the focus before its press,
    // and its own handling decides (Exit asks first).
    void focusMoved(QWidget *old, QWidget *now)
    {
        if (!m_grid) return;
        if (now && within(now, m_grid)) {
            m_left = false;
            m_over.clear();
            return;
        }
        if (within(old, m_grid)) m_left = true;
        if (!now || !m_left || leftToWindow(now)) return;
        QWidget *form = ClerkActions::formOf(now);
        if (form != m_form) {
            const bool cameUpOver = std::any_of(m_over.cbegin(), m_over.cend(), [form](const QPointer<QWidget> &w) {
                return w == form;
            });
            if (cameUpOver || !ClerkActions::instance().clerkMovedInto(form, now)) {
                if (!cameUpOver) m_over.append(form);
                return;
            }
        }
        m_left = false;
        m_over.clear();
        flush();
    }

    // Buttons made after the grid are found when the form shows.
    void hookButtons()
    {
        for (QAbstractButton *b : m_form->findChildren<QAbstractButton *>()) {
            if (!qobject_cast<QPushButton *>(b) && !qobject_cast<QToolButton *>(b)) continue;
            if (within(b, m_grid)) continue;
            connect(b, &QAbstractButton::pressed, this, &GridRowCommit::buttonPressed, Qt::UniqueConnection);
        }
    }

    void buttonPressed()
    {
        if (!leftToWindow(sender())) flush();
    }

    QPointer<QAbstractItemView> m_grid;
    QWidget *m_form;
    std::function<bool()> m_write;
    bool m_busy = false;
    bool m_left = false; // the focus left the grid and has not come back to it or gone on in the form
    QList<QPointer<QWidget>> m_over; // the windows that came up over the form since the grid was left
};

} // namespace

void writeTypedRowOnLeave(QAbstractItemView *grid, std::function<bool()> writeRow)
{
    if (!grid || grid->findChild<QObject *>(QString::fromLatin1(kRuleName), Qt::FindDirectChildrenOnly)) return;
    new GridRowCommit(grid, std::move(writeRow));
}

bool writeTypedRowNow(QAbstractItemView *grid)
{
    // The rule is the grid's child of that name (made only by writeTypedRowOnLeave).
    QObject *rule = grid ? grid->findChild<QObject *>(QString::fromLatin1(kRuleName), Qt::FindDirectChildrenOnly)
                         : nullptr;
    return !rule || static_cast<GridRowCommit *>(rule)->flush();
}

void dropTypedRowRule(QAbstractItemView *grid)
{
    if (grid) delete grid->findChild<QObject *>(QString::fromLatin1(kRuleName), Qt::FindDirectChildrenOnly);
}

void leaveTypedRowToWindow(QWidget *buttonOrWindow)
{
    if (buttonOrWindow) buttonOrWindow->setProperty(kLeftToWindow, true);
}

void commitOpenCellEditor(QAbstractItemView *grid)
{
    QWidget *focus = QApplication::focusWidget();
    if (!grid || !focus || !grid->viewport()->isAncestorOf(focus)) return;
    QMetaObject::invokeMethod(grid, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, focus));
    QMetaObject::invokeMethod(grid, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, focus),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}
