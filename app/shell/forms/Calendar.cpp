#include "shell/forms/Calendar.h"

#include "base/tav_error.h"
#include "errors/error_texts.h"
#include "ui/FormRegistry.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/vbdate.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStringList>
#include <QStyleHints>
#include <QTableWidget>
#include <QToolButton>
#include <QVariant>
#include <cmath>

QPointer<QWidget> CalendarTargetControl;

namespace {

const QString kFormName = QStringLiteral("Calendar");
const QString kCaption = QStringLiteral("Calendar");

// The left edges remembered by the last CalendarSelfLoad (twips). Kept as full
// integers: a window further right than 32767 twips must not fail.
int g_activeFormLeft = 0;
int g_targetLeft = 0;

// The form a control sits on: the widget inside an MDI sub-window, or the
// control's top-level window.
QWidget *formOf(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow *>(w->parentWidget())) return w;
        if (w->isWindow()) return w;
    }
    return nullptr;
}

// Screen.ActiveForm: the active child of the main window; without a main
// window, the target's own form (the form that opened the picker).
QWidget *activeForm(QWidget *target)
{
    if (QMdiArea *area = FormRegistry::global().mdiArea()) {
        if (QMdiSubWindow *sub = area->activeSubWindow())
            if (sub->widget() && sub->widget()->objectName() != kFormName) return sub->widget();
    }
    return formOf(target);
}

int twipsOf(int pixels) { return int(pixelsToTwips(pixels)); }

// Keeps the picker in front against the rest of the mouse gesture that opened
// it. A double click opens the picker on its second press; a clerk's third
// click in a row (a click into the box just before the double click, or one
// click too many) lands on the box beneath at once, and as a press it would
// give the box the focus and bring the box's window back over the picker. A
// press of the window system within the double-click time of the opening, at
// the place of the opening press and not on the picker, is part of that
// gesture and is dropped; any other click goes where it lands (the picker is
// not modal). The guard ends at the first press after that time.
class OpeningGestureGuard : public QObject {
public:
    OpeningGestureGuard(QWidget *picker, const QPoint &at) : QObject(picker), m_picker(picker), m_at(at)
    {
        m_since.start();
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || !event->spontaneous() ||
            !watched->isWindowType())
            return false;
        const QStyleHints *hints = QGuiApplication::styleHints();
        if (m_since.elapsed() > hints->mouseDoubleClickInterval()) {
            qApp->removeEventFilter(this);
            deleteLater();
            return false;
        }
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if ((at - m_at).manhattanLength() > hints->mouseDoubleClickDistance()) return false;
        QWidget *hit = QApplication::widgetAt(at);
        QWidget *pickerWindow = formWindow(m_picker);
        if (hit && (hit == pickerWindow || pickerWindow->isAncestorOf(hit))) return false;
        return true;
    }

private:
    QWidget *m_picker;
    QPoint m_at;
    QElapsedTimer m_since;
};

void writeTargetText(QWidget *target, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(target)) {
        edit->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(target); combo && combo->isEditable()) {
        combo->setEditText(text);
    } else {
        target->setProperty("text", text);
    }
}

int monthFromName(const QString &name)
{
    const QString n = name.trimmed();
    bool isNumber = false;
    const int number = n.toInt(&isNumber);
    if (isNumber) return number >= 1 && number <= 12 ? number : 0;
    for (int m = 1; m <= 12; ++m) {
        if (n.compare(Locale::monthName(m, false), Qt::CaseInsensitive) == 0 ||
            n.compare(Locale::monthName(m, true), Qt::CaseInsensitive) == 0)
            return m;
    }
    return 0;
}

// The day cells are narrower than a day number with the view's usual cell
// margins: the number is drawn in the middle of the whole cell, never shortened
// to "...".
class DayCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text.trimmed();
        opt.text.clear();
        const QWidget *view = option.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(
                opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(opt.rect, Qt::AlignCenter, text);
        painter->restore();
    }

    // The room a day number needs as drawn: its digits, with a pixel either side.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        return {QFontMetrics(opt.font).horizontalAdvance(opt.text.trimmed()) + 2, base.height()};
    }
};

} // namespace

QPoint calendarPlacement(const CalendarPlacementInput &in)
{
    // Above the text box when there is room, else near the top.
    const int t = in.parentFormTop + in.targetTop;
    const int top = t - Calendar::kHeightTwips > 300 ? t - Calendar::kHeightTwips : 500;
    // Centred on the middle of the text box, else near the left edge.
    const double c = double(in.activeFormLeft) + in.targetLeft + in.targetWidth / 2.0 + in.containerLeft;
    const double centred = c - Calendar::kWidthTwips / 2.0;
    const int left = centred > 200 ? int(std::lround(centred)) : 200;
    return QPoint(left, top);
}

bool calendarTextToDate(const QString &text, QDate &out)
{
    const QStringList parts = text.split(u'-');
    if (parts.size() != 3) return false;
    bool okDay = false, okYear = false;
    const int day = parts[0].trimmed().toInt(&okDay);
    const int year = parts[2].trimmed().toInt(&okYear);
    const int month = monthFromName(parts[1]);
    if (!okDay || !okYear || month == 0 || year < 100 || year > 9999) return false;
    const QDate d(year, month, day);
    if (!d.isValid()) return false;
    out = d;
    return true;
}

Calendar::Calendar(QWidget *parent) : MdiChild(kFormName, parent)
{
    setCaption(kCaption);
    setFormFont(this, 8.4);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));

    m_yearDecr = new QToolButton(this);
    m_yearDecr->setObjectName(QStringLiteral("YearDecr"));
    m_yearDecr->setText(QStringLiteral("<<"));
    placeTwips(m_yearDecr, 0, 0, 372, 372);

    m_yearLabel = new QLabel(this);
    m_yearLabel->setObjectName(QStringLiteral("YearLabel"));
    m_yearLabel->setAlignment(Qt::AlignCenter);
    m_yearLabel->setFont(formFont(13.8, true));
    placeTwips(m_yearLabel, 360, 0, 1572, 372);

    m_yearIncr = new QToolButton(this);
    m_yearIncr->setObjectName(QStringLiteral("YearIncr"));
    m_yearIncr->setText(QStringLiteral(">>"));
    placeTwips(m_yearIncr, 1920, 0, 372, 372);

    m_monthDecr = new QToolButton(this);
    m_monthDecr->setObjectName(QStringLiteral("MonthDecr"));
    m_monthDecr->setArrowType(Qt::LeftArrow);
    placeTwips(m_monthDecr, 0, 360, 372, 372);

    m_monthLabel = new QLabel(this);
    m_monthLabel->setObjectName(QStringLiteral("MonthLabel"));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    m_monthLabel->setFont(formFont(10.8));
    placeTwips(m_monthLabel, 360, 360, 1572, 252);

    m_monthIncr = new QToolButton(this);
    m_monthIncr->setObjectName(QStringLiteral("MonthIncr"));
    m_monthIncr->setArrowType(Qt::RightArrow);
    placeTwips(m_monthIncr, 1920, 360, 372, 372);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setColumnCount(7);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setMinimumSectionSize(1);
    m_grid->verticalHeader()->setMinimumSectionSize(1);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setItemDelegate(new DayCellDelegate(m_grid));
    placeTwips(m_grid, 0, 720, kGridWidthTwips, kGridHeightTwips);

    connect(m_yearDecr, &QToolButton::clicked, this, &Calendar::YearDecr_Click);
    connect(m_yearIncr, &QToolButton::clicked, this, &Calendar::YearIncr_Click);
    connect(m_monthDecr, &QToolButton::clicked, this, &Calendar::MonthDecr_Click);
    connect(m_monthIncr, &QToolButton::clicked, this, &Calendar::MonthIncr_Click);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &Calendar::Grid1_DblClick);

    // Until the load places it on a month, show the current one.
    m_shownDate = QDate::currentDate();
    DrawCalendarMonth();
}

Calendar *Calendar::openPicker() { return FormRegistry::global().find<Calendar>(kFormName); }

void Calendar::CalendarSelfLoad()
{
    QWidget *target = CalendarTargetControl.data();
    if (!target) throw TavError(91, errorDescription(91), QStringLiteral("Calendar.CalendarSelfLoad"));

    // 1. The left edges of the active form and of the target.
    g_activeFormLeft = formLeftTwips(activeForm(target));
    g_targetLeft = twipsOf(target->x());

    // 2. Show the picker, loading (placing) it when it is not loaded.
    FormRegistry &registry = FormRegistry::global();
    const bool loaded = registry.isOpen(kFormName);
    Calendar *picker = registry.instance<Calendar>(kFormName);
    if (!loaded) picker->Form_Load();

    // 3. Normal window state, in front; opened by a press (a double click),
    // kept there for the rest of the click.
    ::showForm(picker, registry.mdiArea());
    if (QGuiApplication::mouseButtons() != Qt::NoButton) new OpeningGestureGuard(picker, QCursor::pos());
}

void Calendar::Form_Load()
{
    QMdiArea *area = FormRegistry::global().mdiArea();
    if (area) {
        if (!formSubWindow(this)) {
            area->addSubWindow(this);
            setFormFrame(this, FormBorder::FixedSingle, FrameButtons::None);
            formSubWindow(this)->setWindowTitle(kCaption);
        }
    } else {
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
    }

    QWidget *target = CalendarTargetControl.data();
    if (target) {
        QWidget *container = target->parentWidget();
        QWidget *form = formOf(target);
        CalendarPlacementInput in;
        in.parentFormTop = formTopTwips(form);
        in.targetTop = twipsOf(target->y());
        in.activeFormLeft = g_activeFormLeft;
        in.targetLeft = g_targetLeft;
        in.targetWidth = twipsOf(target->width());
        in.containerLeft = container && container != form ? twipsOf(container->x()) : 0;
        const QPoint place = calendarPlacement(in);
        moveFormTwips(this, place.x(), place.y());
    }

    // The picker always opens at today's month; the box's own date is not read.
    m_shownDate = QDate::currentDate();
    DrawCalendarMonth();
}

int Calendar::DaysInMonth(const QString &monthName, const QString &year)
{
    for (int day = 28; day <= 32; ++day) {
        QDate d;
        if (!calendarTextToDate(QString::number(day) + u'-' + monthName + u'-' + year, d)) return day - 1;
    }
    return 31;
}

int Calendar::CountCalendarWeeks()
{
    const vb::Date shown(m_shownDate);
    m_monthName = vb::Format(Variant(shown), QStringLiteral("mmmm"));
    m_yearText = vb::Format(Variant(shown), QStringLiteral("yyyy"));
    QDate first;
    if (calendarTextToDate(QStringLiteral("01-") + m_monthName + u'-' + m_yearText, first))
        m_firstWeekday = first.dayOfWeek(); // Monday 1 .. Sunday 7
    else
        m_firstWeekday = QDate(m_shownDate.year(), m_shownDate.month(), 1).dayOfWeek();
    m_days = DaysInMonth(m_monthName, m_yearText);
    // The header row and every Monday-to-Sunday week holding a day of the month.
    const int cells = m_firstWeekday - 1 + m_days;
    return 1 + (cells + 6) / 7;
}

void Calendar::DrawCalendarMonth()
{
    m_rows = CountCalendarWeeks();
    m_yearLabel->setText(m_yearText);
    m_monthLabel->setText(m_monthName);

    m_grid->clearContents();
    m_grid->setColumnCount(7);
    m_grid->setRowCount(m_rows);
    m_grid->setRowHeight(0, twipsToPixels(250));
    const int rowTwips = int(std::lround(double(kGridHeightTwips - 300) / m_rows));
    for (int r = 1; r < m_rows; ++r) m_grid->setRowHeight(r, twipsToPixels(rowTwips));
    const int columnTwips = int(std::lround(double(kGridWidthTwips) / 7 - 30));
    for (int c = 0; c < 7; ++c) m_grid->setColumnWidth(c, twipsToPixels(columnTwips));

    static const char *const letters[7] = {"M", "T", "W", "T", "F", "S", "S"};
    QFont headerFont = m_grid->font();
    headerFont.setBold(true);
    for (int c = 0; c < 7; ++c) {
        auto *item = new QTableWidgetItem(QString::fromLatin1(letters[c]));
        item->setTextAlignment(Qt::AlignCenter);
        item->setFont(headerFont);
        item->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(0, c, item);
    }

    int day = 0;
    for (int r = 1; r < m_rows; ++r) {
        for (int c = 0; c < 7; ++c) {
            if (!(r == 1 && c < m_firstWeekday - 1)) ++day;
            const QString text = day == 0 || day > m_days ? QString() : u' ' + QString::number(day);
            auto *item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_grid->setItem(r, c, item);
        }
    }
}

void Calendar::setShownDate(const QDate &date)
{
    if (!date.isValid()) return;
    m_shownDate = date;
    DrawCalendarMonth();
}

void Calendar::moveShownDate(const QString &interval, int number)
{
    // Calendar arithmetic: a day the new month lacks becomes its last day.
    m_shownDate = vb::DateAdd(interval, number, vb::Date(m_shownDate)).toQDate();
    DrawCalendarMonth();
}

void Calendar::YearDecr_Click() { moveShownDate(QStringLiteral("yyyy"), -1); }
void Calendar::YearIncr_Click() { moveShownDate(QStringLiteral("yyyy"), 1); }
void Calendar::MonthDecr_Click() { moveShownDate(QStringLiteral("m"), -1); }
void Calendar::MonthIncr_Click() { moveShownDate(QStringLiteral("m"), 1); }

void Calendar::Grid1_DblClick(int row, int column)
{
    QTableWidgetItem *item = m_grid->item(row, column);
    const QString cell = item ? item->text() : QString();
    const QString text = cell + u'-' + m_monthLabel->text() + u'-' + m_yearLabel->text();
    QWidget *target = CalendarTargetControl.data();
    QDate picked;
    if (target && calendarTextToDate(text, picked))
        writeTargetText(target, vb::Format(Variant(vb::Date(picked)), QStringLiteral("Short Date")));
    if (target) target->setFocus(Qt::OtherFocusReason);
    close();
}
