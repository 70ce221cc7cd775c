#include "ui/WindowDrops.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QWidget>
#include <algorithm>

void bringWindowForward(QWidget *form)
{
    if (!form) return;
    // The MDI sub-window holding the form (or the control of a form given).
    for (QWidget *w = form; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            if (QMdiArea *area = sub->mdiArea()) {
                if (area->activeSubWindow() != sub) area->setActiveSubWindow(sub);
                return;
            }
            break;
        }
    }
    QWidget *window = form->window();
    window->raise();
    window->activateWindow();
}

namespace {

// The property marking a control that refuses drops.
constexpr char kRefusesDrops[] = "tavRefusesDrops";

bool fromTheProgram(const QMimeData *mime)
{
    if (!mime) return false;
    const QStringList formats = mime->formats();
    return std::any_of(formats.begin(), formats.end(),
                       [](const QString &f) { return f.startsWith(kProgramDragTypePrefix); });
}

// Eats every drag event of the controls it watches, taking none: the drag is
// refused over them. The event is answered (accepted with no action, which the
// drag shows as refused), so that it does not go on to the control's parents
// (a frame or the window behind, which may take drops of their own). A drag
// from the program's own windows entering one brings its window forward first.
class DropRefusal : public QObject {
public:
    static DropRefusal &instance()
    {
        static DropRefusal *refusal = new DropRefusal;
        return *refusal;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
        auto *e = static_cast<QDropEvent *>(event);
        if (type == QEvent::DragEnter && fromTheProgram(e->mimeData()))
            bringWindowForward(qobject_cast<QWidget *>(watched));
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        return true;
    }
};

void refuseDrops(QWidget *control)
{
    // The control keeps accepting drops so that none falls through to the
    // window behind it; the filter refuses each one.
    control->setAcceptDrops(true);
    control->setProperty(kRefusesDrops, true);
    control->installEventFilter(&DropRefusal::instance());
}

} // namespace

void takeDropsOn(QWidget *form, const QList<QWidget *> &targets, const QList<QWidget *> &refused)
{
    if (!form) return;
    // A target named is one control: the window or a frame takes drops on its
    // background, not on the boxes it holds; a grid's or a combo box's own
    // parts (its viewport, its text box) are the grid's or the combo box's.
    const auto inTarget = [&targets](const QWidget *w) {
        for (QWidget *t : targets) {
            if (!t) continue;
            if (t == w) return true;
            const bool whole = qobject_cast<QAbstractScrollArea *>(t) || qobject_cast<QComboBox *>(t) ||
                               qobject_cast<QAbstractSpinBox *>(t);
            if (whole && t->isAncestorOf(w)) return true;
        }
        return false;
    };
    for (QWidget *t : targets) {
        if (!t) continue;
        t->setAcceptDrops(true);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(t)) area->viewport()->setAcceptDrops(true);
    }
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (inTarget(w) || w->isWindow() || !w->acceptDrops()) continue;
        refuseDrops(w);
    }
    for (QWidget *w : refused)
        if (w && !inTarget(w)) refuseDrops(w);
}

bool refusesDrops(const QWidget *control)
{
    return control && control->property(kRefusesDrops).toBool();
}
