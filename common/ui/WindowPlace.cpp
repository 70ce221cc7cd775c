#include "ui/WindowPlace.h"

#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QTextEdit>
#include <QVariant>
#include <algorithm>
#include <optional>

QMdiSubWindow *formSubWindow(QWidget *form)
{
    if (!form) return nullptr;
    return qobject_cast<QMdiSubWindow *>(form->parentWidget());
}

QWidget *formWindow(QWidget *form)
{
    if (QMdiSubWindow *sub = formSubWindow(form)) return sub;
    return form;
}

int formLeftTwips(QWidget *form)
{
    QWidget *w = formWindow(form);
    if (!w) return 0;
    return int(pixelsToTwips(w->isWindow() ? w->frameGeometry().x() : w->x()));
}

int formTopTwips(QWidget *form)
{
    QWidget *w = formWindow(form);
    if (!w) return 0;
    return int(pixelsToTwips(w->isWindow() ? w->frameGeometry().y() : w->y()));
}

void moveFormTwips(QWidget *form, double left, double top)
{
    QWidget *w = formWindow(form);
    if (!w) return;
    w->move(twipsToPixels(left), twipsToPixels(top));
    // A place past the main window's edge is taken as near it as the window fits.
    keepInsideArea(form);
}

namespace {

QMdiArea *areaOf(QMdiSubWindow *sub) { return sub ? sub->mdiArea() : nullptr; }

// The window kept beneath the others: activated only when no other is open.
const char *const kActivatedLast = "tavActivatedLast";

// The frame a form asked for, kept on the form until its frame is made.
const char *const kFormBorder = "tavFormBorder";
const char *const kFrameButtons = "tavFrameButtons";

// The title bar draws its close box only with the system menu hint.
Qt::WindowFlags frameFlags(FrameButtons buttons)
{
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (buttons == FrameButtons::Minimise || buttons == FrameButtons::MinimiseAndMaximise)
        flags |= Qt::WindowMinimizeButtonHint;
    if (buttons == FrameButtons::Maximise || buttons == FrameButtons::MinimiseAndMaximise)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// The frame's own part of a sub-window's size (its title bar and borders),
// read from its margins, never from its size less the form's: a frame shown
// inside a visible area starts at its own small size and squeezes the form, so
// that difference would leave it narrower than the form.
QSize frameExtra(const QMdiSubWindow *sub)
{
    const QMargins m = sub->contentsMargins() + (sub->layout() ? sub->layout()->contentsMargins() : QMargins());
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Sizes a frame to its form's size plus its own; a fixed frame is held there.
void fitFrame(QWidget *form, QMdiSubWindow *sub)
{
    const QSize whole = form->size() + frameExtra(sub);
    if (formBorder(form) == FormBorder::Sizable) {
        if (sub->minimumSize() == sub->maximumSize()) {
            sub->setMinimumSize(0, 0);
            sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        sub->resize(whole);
    } else {
        sub->setFixedSize(whole);
    }
}

// A sub-window that is resized while shown paints its title bar from a copy
// of its title-bar options taken at the first resize, until 200 ms pass with
// no further resize; it then repaints its edges and caption, not its buttons.
// So a frame changed on a shown window (the flags set after the first show
// and the window held at its new size) kept the buttons it was shown with.
// Once the sub-window's own timer has fired, the whole window is painted
// again from its options as they are.
class TitleBarRepaint : public QObject {
public:
    explicit TitleBarRepaint(QMdiSubWindow *sub) : QObject(sub) { setObjectName(QStringLiteral("tavTitleBarRepaint")); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            QPointer<QWidget> sub(qobject_cast<QWidget *>(watched));
            QTimer::singleShot(0, this, [sub] {
                if (sub) sub->update();
            });
        }
        return false;
    }
};

void repaintTitleBarWhenSettled(QMdiSubWindow *sub)
{
    if (sub->findChild<QObject *>(QStringLiteral("tavTitleBarRepaint"), Qt::FindDirectChildrenOnly)) return;
    sub->installEventFilter(new TitleBarRepaint(sub));
}

// Gives a sub-window the frame its form asked for, at the same place.
void applyFrame(QWidget *form, QMdiSubWindow *sub)
{
    const Qt::WindowFlags flags = frameFlags(formFrameButtons(form));
    const bool shown = sub->isVisible();
    const QRect place = sub->geometry();
    if (sub->windowFlags() != flags) {
        // Setting the flags hides a shown sub-window: shown again at its place.
        sub->setWindowFlags(flags);
        sub->setGeometry(place);
        if (shown) {
            sub->show();
            repaintTitleBarWhenSettled(sub);
        }
    }
    if (formBorder(form) == FormBorder::Sizable) {
        if (sub->minimumSize() == sub->maximumSize()) {
            sub->setMinimumSize(0, 0);
            sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    } else {
        // The frame holds the form at its size: its designed size, which
        // showForm has already grown to what a layout needs.
        fitFrame(form, sub);
    }
    // The title bar is drawn afresh: showing again does not repaint it.
    sub->update();
}

} // namespace

void setFormFrame(QWidget *form, FormBorder border, FrameButtons buttons)
{
    if (!form) return;
    form->setProperty(kFormBorder, int(border));
    form->setProperty(kFrameButtons, int(buttons));
    if (QMdiSubWindow *sub = formSubWindow(form)) {
        applyFrame(form, sub);
        keepInsideArea(form);
    }
}

FormBorder formBorder(const QWidget *form)
{
    const QVariant v = form ? form->property(kFormBorder) : QVariant();
    return v.isValid() ? FormBorder(v.toInt()) : FormBorder::Sizable;
}

FrameButtons formFrameButtons(const QWidget *form)
{
    const QVariant v = form ? form->property(kFrameButtons) : QVariant();
    return v.isValid() ? FrameButtons(v.toInt()) : FrameButtons::MinimiseAndMaximise;
}

void resizeForm(QWidget *form, const QSize &size)
{
    if (!form) return;
    // A form held at its size is held at the new one.
    if (form->minimumSize() == form->maximumSize())
        form->setFixedSize(size);
    else
        form->resize(size);
    if (QMdiSubWindow *sub = formSubWindow(form)) {
        fitFrame(form, sub);
        keepInsideArea(form);
    }
}

void showForm(QWidget *form, QMdiArea *area)
{
    if (!form) return;
    // Every number box of a form shown selects its text when clicked into.
    NumberBoxClick::installOnForm(form);
    // A form laid out by a layout opens at least as large as the layout needs:
    // a designed size smaller than that would squeeze its controls and cut them.
    if (!formSubWindow(form) && form->layout() && form->layout()->isEnabled()) {
        const QSize need = form->minimumSizeHint();
        if (need.isValid()) form->resize(form->size().expandedTo(need));
    }
    QWidget *win = form;
    if (area) {
        QMdiSubWindow *sub = formSubWindow(form);
        if (!sub) {
            sub = area->addSubWindow(form, frameFlags(formFrameButtons(form)));
            // Ctrl+F4 closes the window as its close box does. The frame's own
            // Close key is the platform's (Ctrl+W under X11), so the key a clerk
            // knows is added where the platform lacks it.
            const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
            if (!QKeySequence::keyBindings(QKeySequence::Close).contains(ctrlF4))
                new QShortcut(ctrlF4, sub, sub, &QWidget::close, Qt::WidgetWithChildrenShortcut);
            // The sub-window takes the form's designed client size plus its own
            // frame (its title bar and borders).
            const QSize size = form->size();
            sub->show();
            form->resize(size);
            fitFrame(form, sub);
        }
        win = sub;
    }
    win->setWindowState(win->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    win->show();
    form->show();
    win->raise();
    if (area) {
        keepInsideArea(form);
        if (QMdiSubWindow *sub = formSubWindow(form)) area->setActiveSubWindow(sub);
    } else {
        win->activateWindow();
    }
}

void growFrameToLayout(QWidget *form)
{
    if (!form || !form->layout() || !form->layout()->isEnabled()) return;
    QMdiSubWindow *sub = formSubWindow(form);
    if (!sub || sub->isMinimized() || sub->isMaximized()) return;
    const QSize need = form->minimumSizeHint();
    if (!need.isValid() || (form->width() >= need.width() && form->height() >= need.height())) return;
    const QSize grown = sub->size() + (form->size().expandedTo(need) - form->size());
    // A frame held at its size is held at the grown size.
    if (sub->minimumSize() == sub->maximumSize())
        sub->setFixedSize(grown);
    else
        sub->resize(grown);
    // Grown past the area's edge, it comes back inside.
    keepInsideArea(form);
}

static QFont titleFont() { return QApplication::font("QMdiSubWindowTitleBar"); }

int titleTextWidth(const QMdiSubWindow *sub)
{
    // The title bar's font is the platform's: measured in the widest of the
    // fonts it may be (the platform theme's title font, the window's own, bold
    // or not), with the 14 pixels the style keeps free when it draws the caption.
    int width = 0;
    for (QFont f : {titleFont(), sub->font(), QApplication::font()}) {
        width = std::max(width, QFontMetrics(f).horizontalAdvance(sub->windowTitle()));
        f.setBold(true);
        width = std::max(width, QFontMetrics(f).horizontalAdvance(sub->windowTitle()));
    }
    return width + 16;
}

int titleLabelWidth(const QMdiSubWindow *sub)
{
    // As the sub-window lays out its title bar: inside its border, beside its
    // icon and buttons.
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.text = sub->windowTitle();
    opt.icon = sub->windowIcon();
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = int(sub->windowState()) | int(QStyle::State_Active);
    opt.subControls = QStyle::SC_All;
    opt.fontMetrics = QFontMetrics(titleFont());
    const int border = 4;
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    opt.rect = QRect(border, border, sub->width() - 2 * border, height - border);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, sub).width();
}

namespace {

// The margins the window manager's frame adds round a window: read from the
// opener's window, else from any shown top-level window, else none.
QMargins frameMarginsNear(const QWidget *opener)
{
    auto margins = [](const QWidget *w) {
        const QRect inner = w->geometry(), outer = w->frameGeometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    if (opener && opener->isVisible() && !margins(opener).isNull()) return margins(opener);
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !margins(w).isNull()) return margins(w);
    return {};
}

class OnScreenKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show) return false;
        auto *dialog = qobject_cast<QWidget *>(watched);
        if (!dialog || !dialog->isWindow()) return false;
        const QWidget *opener = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        const QScreen *screen = opener ? opener->screen() : dialog->screen();
        if (!screen) return false;
        const QRect area = screen->availableGeometry();
        const QMargins m = frameMarginsNear(opener);
        QRect frame = dialog->geometry().marginsAdded(m);
        if (area.contains(frame)) return false;
        if (frame.right() > area.right()) frame.moveRight(area.right());
        if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
        if (frame.left() < area.left()) frame.moveLeft(area.left());
        if (frame.top() < area.top()) frame.moveTop(area.top());
        dialog->move(frame.topLeft());
        return false;
    }
};

} // namespace

void keepDialogOnScreen(QWidget *dialog)
{
    if (!dialog) return;
    dialog->installEventFilter(new OnScreenKeeper(dialog));
}

void prepareFileNameDialog(QFileDialog *dialog, bool save, bool mustExist)
{
    keepDialogOnScreen(dialog);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save || !mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
}

std::optional<QString> execFileNameDialog(QFileDialog *dialog)
{
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList picked = dialog->selectedFiles();
    if (picked.isEmpty() || picked.front().isEmpty()) return std::nullopt;
    return picked.front();
}

void keepInsideArea(QWidget *form)
{
    QMdiSubWindow *sub = formSubWindow(form);
    QMdiArea *area = areaOf(sub);
    // A window not yet on screen, minimised or maximised has no place of its own to keep.
    if (!area || !area->isVisible() || !sub->isVisible() || sub->isMinimized() || sub->isMaximized()) return;
    const QSize client = area->viewport()->size();
    const int x = std::max(0, std::min(sub->x(), client.width() - sub->width()));
    // The icon bar: the minimised windows (the pick lists put away) lying at
    // the foot of the area, row over row; an icon dragged up out of it is no
    // part of it.
    QList<QRect> icons;
    for (const QMdiSubWindow *other : area->subWindowList())
        if (other != sub && other->isVisible() && other->isMinimized()) icons << other->geometry();
    int barTop = client.height();
    for (bool grew = true; grew;) {
        grew = false;
        for (const QRect &icon : icons)
            if (icon.top() < barTop && icon.bottom() + 1 >= barTop) {
                barTop = icon.top();
                grew = true;
            }
    }
    // The window stays above the icons of the bar that lie under it, where it fits there.
    int bottom = client.height();
    for (const QRect &icon : icons)
        if (icon.top() >= barTop && icon.left() < x + sub->width() && icon.right() >= x)
            bottom = std::min(bottom, icon.top());
    if (sub->height() > bottom) bottom = client.height();
    const QPoint at(x, std::max(0, std::min(sub->y(), bottom - sub->height())));
    if (at != sub->pos()) sub->move(at);
}

namespace {

// The places (in the area) of the controls a clerk types into or clicks on a
// form: its boxes, lists, grids and buttons, shown.
QList<QRect> inputPlacesIn(const QWidget *form, const QWidget *area)
{
    QList<QRect> places;
    for (const QWidget *w : form->findChildren<QWidget *>()) {
        if (!w->isVisible()) continue;
        const bool input = qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
                           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractButton *>(w) ||
                           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
                           qobject_cast<const QTextEdit *>(w);
        if (input) places << QRect(w->mapTo(area, QPoint(0, 0)), w->size());
    }
    return places;
}

} // namespace

void placeBeside(QWidget *form, QWidget *caller)
{
    QMdiSubWindow *sub = formSubWindow(form);
    QMdiSubWindow *by = formSubWindow(caller);
    QMdiArea *area = areaOf(sub);
    if (!area || !by || by == sub || areaOf(by) != area) return;
    const QRect c = by->geometry();
    const QSize inside = area->viewport()->size();
    const QSize own = sub->size();
    // To its right, else to its left, else below it, else above it.
    std::optional<QPoint> at;
    if (inside.width() - (c.right() + 1) >= own.width())
        at = QPoint(c.right() + 1, c.top());
    else if (c.left() >= own.width())
        at = QPoint(c.left() - own.width(), c.top());
    else if (inside.height() - (c.bottom() + 1) >= own.height())
        at = QPoint(c.left(), c.bottom() + 1);
    else if (c.top() >= own.height())
        at = QPoint(c.left(), c.top() - own.height());
    if (!at) {
        // No room around it: where it covers none of the caller's boxes and
        // buttons, the nearest such place to the edge with more room beside
        // the caller (a free place, if there is one, has its edges on the
        // area's or on a control's edges); else against that edge, over as
        // little of the caller as the area allows (its left part holds its
        // code boxes).
        const QList<QRect> places = inputPlacesIn(caller, area->viewport());
        const int roomRight = inside.width() - (c.right() + 1);
        const QPoint preferred(roomRight >= c.left() ? std::max(0, inside.width() - own.width()) : 0, c.top());
        QList<int> xs{0, inside.width() - own.width()};
        QList<int> ys{0, inside.height() - own.height()};
        for (const QRect &p : places) {
            xs << p.right() + 1 << p.left() - own.width();
            ys << p.bottom() + 1 << p.top() - own.height();
        }
        qint64 nearest = -1;
        for (int x : xs)
            for (int y : ys) {
                if (x < 0 || y < 0 || x + own.width() > inside.width() || y + own.height() > inside.height()) continue;
                const QRect r(QPoint(x, y), own);
                if (std::any_of(places.cbegin(), places.cend(), [&r](const QRect &p) { return r.intersects(p); }))
                    continue;
                const qint64 distance = qint64(x - preferred.x()) * (x - preferred.x()) +
                                        qint64(y - preferred.y()) * (y - preferred.y());
                if (nearest < 0 || distance < nearest) {
                    nearest = distance;
                    at = QPoint(x, y);
                }
            }
        // Still none, but the two fit side by side in the area: the caller
        // moves over just as far as the list needs to stand wholly beside it.
        if (!at && c.width() + own.width() <= inside.width()) {
            const int callerX = inside.width() - own.width() - c.width();
            by->move(callerX, c.top());
            at = QPoint(callerX + c.width(), c.top());
        }
        if (!at) at = preferred;
    }
    sub->move(*at);
    keepInsideArea(form);
    // Which window it was placed beside (the property "tavPlacedBeside", a
    // QObject pointer), for whoever checks the screen's layout.
    form->setProperty("tavPlacedBeside", QVariant::fromValue(static_cast<QObject *>(caller)));
}

bool coversControlsOf(QWidget *form, QWidget *other)
{
    QMdiSubWindow *sub = formSubWindow(form);
    QMdiSubWindow *by = formSubWindow(other);
    QMdiArea *area = areaOf(sub);
    if (!area || !by || by == sub || areaOf(by) != area || !sub->isVisible() || sub->isMinimized()) return false;
    const QList<QRect> places = inputPlacesIn(other, area->viewport());
    return std::any_of(places.cbegin(), places.cend(), [sub](const QRect &p) { return sub->geometry().intersects(p); });
}

void centreOver(QWidget *form, QWidget *caller)
{
    QMdiSubWindow *sub = formSubWindow(form);
    QMdiSubWindow *by = formSubWindow(caller);
    if (!areaOf(sub) || !by || by == sub || areaOf(by) != areaOf(sub)) return;
    sub->move(by->geometry().center() - QPoint(sub->width() / 2, sub->height() / 2));
    keepInsideArea(form);
}

void centreInMainWindow(QWidget *form, int raiseTwips, int edgeTwips)
{
    QMdiArea *area = FormRegistry::global().mdiArea();
    QWidget *window = formWindow(form);
    if (!area || !window) return;
    if (!formSubWindow(form) && window->isWindow()) {
        // A dialog window of its own (shown modally over the main window):
        // the same place in the main window's client area on the screen, its
        // frame (as the window manager draws the main window's) included.
        const QSize frame = window->size().grownBy(frameMarginsNear(area->window()));
        const QRect client(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        const int top = client.height() > frame.height()
                                ? client.height() / 2 - frame.height() / 2 - twipsToPixels(raiseTwips)
                                : twipsToPixels(edgeTwips);
        const int left = client.width() > frame.width() ? client.width() / 2 - frame.width() / 2
                                                        : twipsToPixels(edgeTwips);
        window->move(client.topLeft() + QPoint(left, top));
        return;
    }
    const int mainHeight = int(pixelsToTwips(area->viewport()->height()));
    const int mainWidth = int(pixelsToTwips(area->viewport()->width()));
    const int height = int(pixelsToTwips(window->height()));
    const int width = int(pixelsToTwips(window->width()));
    const int top = mainHeight > height ? mainHeight / 2 - height / 2 - raiseTwips : edgeTwips;
    const int left = mainWidth > width ? mainWidth / 2 - width / 2 : edgeTwips;
    moveFormTwips(form, left, top);
    // In the middle now, no longer beside the window that opened it.
    form->setProperty("tavPlacedBeside", QVariant());
}

QWidget *callerOf(QWidget *form)
{
    QMdiArea *area = FormRegistry::global().mdiArea();
    QMdiSubWindow *active = area ? area->activeSubWindow() : nullptr;
    if (!active || active->widget() == form) return nullptr;
    return active->widget();
}

void minimiseForm(QWidget *form)
{
    QWidget *win = formWindow(form);
    if (!win) return;
    QMdiSubWindow *sub = formSubWindow(form);
    QMdiArea *area = areaOf(sub);
    QMdiSubWindow *const active = area ? area->activeSubWindow() : nullptr;
    const bool wasActive = active && active == sub;
    win->setWindowState((win->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
    if (win->isVisible()) win->showMinimized();
    if (wasActive)
        activateTopWindow(area, sub);
    else if (active && area->activeSubWindow() != active)
        // The frame activates itself as it minimises: a window put away in
        // the background leaves the clerk's window the active one.
        area->setActiveSubWindow(active);
}

void widenToContents(QWidget *form)
{
    if (!form) return;
    int needed = form->width();
    // Every shown control whole, with a margin on its right like the leftmost control's left one.
    int margin = twipsToPixels(120);
    int right = 0;
    for (QWidget *child : form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || child->isHidden()) continue;
        margin = std::min(margin, std::max(0, child->x()));
        right = std::max(right, child->geometry().right() + 1);
    }
    needed = std::max(needed, right + margin);
    QMdiSubWindow *sub = formSubWindow(form);
    if (sub) {
        // The caption whole beside the title bar's buttons: the label's room at
        // this width, plus what the caption lacks.
        const int lacking = titleTextWidth(sub) - titleLabelWidth(sub);
        const int frame = sub->width() - form->width();
        if (lacking > 0) needed = std::max(needed, sub->width() + lacking - frame);
    }
    if (needed <= form->width()) return;
    if (sub) {
        const int frame = sub->width() - form->width();
        if (sub->minimumWidth() == sub->maximumWidth()) sub->setFixedWidth(needed + frame);
        sub->resize(needed + frame, sub->height());
        keepInsideArea(form);
    } else {
        form->resize(needed, form->height());
    }
}

void setActivatedLast(QWidget *form) { form->setProperty(kActivatedLast, true); }

void activateTopWindow(QMdiArea *area, QWidget *except)
{
    if (!area) return;
    QMdiSubWindow *last = nullptr;
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        QMdiSubWindow *sub = *it;
        if (sub == except || (except && sub->widget() == except)) continue;
        if (!sub->isVisible() || sub->isMinimized()) continue;
        if (sub->widget() && sub->widget()->property(kActivatedLast).toBool()) {
            if (!last) last = sub;
            continue;
        }
        area->setActiveSubWindow(sub);
        return;
    }
    if (last) area->setActiveSubWindow(last);
}
