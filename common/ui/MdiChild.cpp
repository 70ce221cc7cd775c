#include "ui/MdiChild.h"

#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"

#include "errors/handle_error.h"
#include "errors/trap.h"

#include <QFontDatabase>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QApplication>
#include <QLabel>
#include <QFontMetrics>
#include <QLayout>
#include <QMdiArea>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QStyleOption>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <cmath>

int twipsToPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }

double pixelsToTwips(int pixels) { return double(pixels) * kTwipsPerPixel; }

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void placeTwips(QWidget *w, double left, double top, double width, double height)
{
    if (w) w->setGeometry(twipsRect(left, top, width, height));
}

QFont formFont(double pointSize, bool bold)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QString formTag(const QObject *form)
{
    if (!form) return QString();
    return form->property("Tag").toString();
}

void setFormTag(QObject *form, const QString &tag)
{
    if (form) form->setProperty("Tag", tag);
}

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

// The title bar draws its close box only with the system menu hint.
Qt::WindowFlags frameFlags(bool minimise, bool maximise)
{
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimise) flags |= Qt::WindowMinimizeButtonHint;
    if (maximise) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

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
            const QSize size = form->size();
            sub = area->addSubWindow(form, frameFlags(true, true));
            // Ctrl+F4 closes the window as its close box does. The frame's own
            // Close key is the platform's (Ctrl+W under X11), so the key a clerk
            // knows is added where the platform lacks it.
            const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
            if (!QKeySequence::keyBindings(QKeySequence::Close).contains(ctrlF4))
                new QShortcut(ctrlF4, sub, sub, &QWidget::close, Qt::WidgetWithChildrenShortcut);
            // The sub-window takes the form's designed client size plus its own
            // frame (its title bar and borders). The frame is read from its
            // margins, never from its size less the form's: a frame shown
            // inside a visible area starts at its own small size and squeezes
            // the form, so that difference would leave it narrower than the form.
            sub->show();
            const QMargins m = sub->contentsMargins() + (sub->layout() ? sub->layout()->contentsMargins() : QMargins());
            sub->resize(size + QSize(m.left() + m.right(), m.top() + m.bottom()));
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

namespace {

QMdiArea *areaOf(QMdiSubWindow *sub) { return sub ? sub->mdiArea() : nullptr; }

// The window kept beneath the others: activated only when no other is open.
const char *const kActivatedLast = "tavActivatedLast";

} // namespace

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

void keepInsideArea(QWidget *form)
{
    QMdiSubWindow *sub = formSubWindow(form);
    QMdiArea *area = areaOf(sub);
    // A window not yet on screen, minimised or maximised has no place of its own to keep.
    if (!area || !area->isVisible() || !sub->isVisible() || sub->isMinimized() || sub->isMaximized()) return;
    QSize client = area->viewport()->size();
    // Above the icon bars of the minimised windows (the pick lists put away)
    // at the foot of the area, where it fits there.
    int iconsTop = client.height();
    for (const QMdiSubWindow *other : area->subWindowList())
        if (other != sub && other->isVisible() && other->isMinimized()) iconsTop = std::min(iconsTop, other->y());
    if (sub->height() <= iconsTop) client.setHeight(iconsTop);
    const QPoint at(std::max(0, std::min(sub->x(), client.width() - sub->width())),
                    std::max(0, std::min(sub->y(), client.height() - sub->height())));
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

QWidget *callerOf(QWidget *form)
{
    QMdiArea *area = FormRegistry::global().mdiArea();
    QMdiSubWindow *active = area ? area->activeSubWindow() : nullptr;
    if (!active || active->widget() == form) return nullptr;
    return active->widget();
}

void fitTextWidth(QWidget *control)
{
    QString text;
    if (auto *label = qobject_cast<QLabel *>(control))
        text = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        text = button->text();
    else
        return;
    const int margin = qobject_cast<QLabel *>(control) ? 2 * static_cast<QLabel *>(control)->margin() + 2 : 16;
    const int needed = control->fontMetrics().horizontalAdvance(QString(text).remove(u'&')) + margin;
    if (needed > control->width()) control->resize(needed, control->height());
}

int textBoxWidthFor(const QWidget *box, const QString &sample)
{
    // A line edit keeps 2 px either side of its text and 1 px for the cursor
    // inside its frame; the frame's width comes from the style.
    constexpr int kProbe = 400;
    const int text = box->fontMetrics().horizontalAdvance(sample) + 2 * 2 + 1;
    if (auto *date = qobject_cast<const QDateTimeEdit *>(box); date && date->calendarPopup()) {
        // A date edit with its calendar button is drawn as an editable combo box.
        QStyleOptionComboBox opt;
        opt.initFrom(date);
        opt.rect = QRect(0, 0, kProbe, date->height());
        opt.editable = true;
        opt.frame = date->hasFrame();
        opt.subControls = QStyle::SC_ComboBoxFrame | QStyle::SC_ComboBoxEditField | QStyle::SC_ComboBoxArrow;
        const QRect field = date->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, date);
        return text + kProbe - field.width();
    }
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(box)) {
        QStyleOptionSpinBox opt;
        opt.initFrom(spin);
        opt.rect = QRect(0, 0, kProbe, spin->height());
        opt.buttonSymbols = spin->buttonSymbols();
        opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        opt.frame = spin->hasFrame();
        const QRect field = spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, spin);
        return text + kProbe - field.width();
    }
    if (auto *edit = qobject_cast<const QLineEdit *>(box)) {
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.rect = QRect(0, 0, kProbe, edit->height());
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        const QMargins m = edit->textMargins();
        return text + kProbe - contents.width() + m.left() + m.right();
    }
    return box->width();
}

void reserveTextWidth(QWidget *box, const QString &sample)
{
    const int need = textBoxWidthFor(box, sample);
    if (need > box->minimumWidth()) box->setMinimumWidth(need);
    if (box->width() < need) box->resize(need, box->height());
}

void setFrameButtons(QWidget *form, bool minimise, bool maximise)
{
    QMdiSubWindow *sub = formSubWindow(form);
    if (!sub) return;
    const Qt::WindowFlags flags = frameFlags(minimise, maximise);
    const bool shown = sub->isVisible();
    const QRect place = sub->geometry();
    sub->setWindowFlags(flags);
    sub->setGeometry(place);
    if (shown) sub->show();
    // The title bar is drawn afresh: showing again does not repaint it.
    sub->update();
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

namespace {

class AccessKeyGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods =
                key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        if (mods != Qt::AltModifier || key->text().isEmpty() || !key->text().at(0).isPrint()) return false;
        // Only the controls that would take the letter as typing.
        if (!qobject_cast<QLineEdit *>(watched) && !qobject_cast<QTextEdit *>(watched) &&
            !qobject_cast<QPlainTextEdit *>(watched) && !qobject_cast<QAbstractSpinBox *>(watched) &&
            !qobject_cast<QComboBox *>(watched) && !qobject_cast<QAbstractItemView *>(watched))
            return false;
        event->accept();
        return true;
    }
};

} // namespace

void installAccessKeyGuard()
{
    static QPointer<AccessKeyGuard> guard;
    if (guard || !QCoreApplication::instance()) return;
    guard = new AccessKeyGuard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
}

MdiChild::MdiChild(const QString &formName, QWidget *parent) : QWidget(parent)
{
    installAccessKeyGuard();
    setObjectName(formName);
    setFont(formFont(8.25));
}

bool MdiChild::event(QEvent *event)
{
    if (event->type() != QEvent::Close) {
        const bool handled = QWidget::event(event);
        // A form laid out by a layout whose contents grew (a name shown, a line
        // wrapped) grows its frame with it, as it opened at least as large as
        // the layout needed.
        if (event->type() == QEvent::LayoutRequest && layout() && layout()->isEnabled())
            if (QMdiSubWindow *sub = subWindow(); sub && !sub->isMinimized() && !sub->isMaximized()) {
                const QSize need = minimumSizeHint();
                if (need.isValid() && (width() < need.width() || height() < need.height())) {
                    const QSize grown = sub->size() + (size().expandedTo(need) - size());
                    // A frame held at its size is held at the grown size.
                    if (sub->minimumSize() == sub->maximumSize())
                        sub->setFixedSize(grown);
                    else
                        sub->resize(grown);
                }
            }
        return handled;
    }
    // A close is the window's teardown, and may come inside a message box's own
    // event loop: an error its close handlers let out is reported (the error
    // handler's box and log line) and the window closes all the same, so no
    // exception leaves the close into an event loop.
    bool handled = true;
    TrapPolicy policy;
    policy.action = [](int code) { return code == ErrorCode::End ? TrapAction::End : TrapAction::Leave; };
    if (trap(objectName() + QStringLiteral(" Form_Unload"), [&] { handled = QWidget::event(event); }, policy) !=
        TrapResult::Done)
        event->accept();
    if (event->isAccepted()) {
        // Closing the frame while the frame's own close (its close box) asked
        // the form does nothing more: a window being closed is not closed twice.
        QPointer<QMdiSubWindow> sub = subWindow();
        QMdiArea *area = areaOf(sub);
        if (sub) {
            const bool wasActive = area && area->activeSubWindow() == sub;
            sub->close();
            if (wasActive && area) activateTopWindow(area, sub);
        }
    }
    return handled;
}

void MdiChild::setTag(const QString &tag)
{
    if (tag == m_tag) return;
    m_tag = tag;
    emit tagChanged(m_tag);
}

void MdiChild::setTwipsSize(double width, double height) { resize(twipsToPixels(width), twipsToPixels(height)); }

void MdiChild::showForm() { ::showForm(this, FormRegistry::global().mdiArea()); }

QMdiSubWindow *MdiChild::subWindow() const { return qobject_cast<QMdiSubWindow *>(parentWidget()); }
