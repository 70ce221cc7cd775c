#include "diary/forms/CalendarApptView.h"

#include "diary/core/Appointments.h"
#include "diary/forms/Appointment.h"
#include "diary/forms/Contact.h"
#include "diary/keys.h"
#include "diary/messages.h"
#include "diary/reports/DiarySchedules.h"

#include "accounts/forms/AccountMasterFile.h"
#include "jobs/forms/JobCard.h"
#include "serials/forms/SerialNumbers.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/MainMenuCommands.h"

#include "ui/Controls.h"
#include "ui/WaitCursor.h"
#include "ui/ControlEvents.h"
#include "ui/DragRun.h"
#include "ui/FormRegistry.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/locale.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

const QString kFormName = QStringLiteral("CalendarApptView");

// The diary's grid. Its heading row and its time column are fixed: they stay
// in view while the slots scroll under them (FixedCells below draws them), so
// a cell brought into view is brought clear of them too.
class DiaryTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    // The options the grid paints its cells with: its font, word wrap and the
    // end of a text cut short.
    QStyleOptionViewItem cellOption() const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override
    {
        QTableWidget::scrollTo(index, hint);
        if (!index.isValid()) return;
        QScrollBar *down = verticalScrollBar();
        while (index.row() > 0 && down->value() > down->minimum() &&
               rowViewportPosition(index.row()) < rowHeight(0))
            down->setValue(down->value() - 1);
        QScrollBar *across = horizontalScrollBar();
        while (index.column() > 0 && across->value() > across->minimum() &&
               columnViewportPosition(index.column()) < columnWidth(0))
            across->setValue(across->value() - 1);
    }
};

// The grid's fixed cells, drawn over its scrolling ones: the heading row along
// the top, the time column down the left, or the corner cell where they meet.
// Each cell is painted as the grid paints it, at the grid's own offsets (the
// heading row follows the grid sideways, the time column up and down). A click
// on a fixed cell does nothing, as on a heading.
class FixedCells : public QWidget {
public:
    enum class Edge { Top, Left, Corner };

    FixedCells(DiaryTable *grid, Edge edge) : QWidget(grid), m_grid(grid), m_edge(edge)
    {
        setObjectName(edge == Edge::Top ? QStringLiteral("Grid1FixedRow")
                      : edge == Edge::Left ? QStringLiteral("Grid1FixedColumn")
                                           : QStringLiteral("Grid1FixedCorner"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide(); // until the grid has cells
    }

    // Over the grid's cell area, as far as the fixed cells reach.
    void place()
    {
        const QRect area = m_grid->viewport()->geometry();
        const bool cells = m_grid->rowCount() > 0 && m_grid->columnCount() > 0;
        const int high = cells ? std::min(m_grid->rowHeight(0), area.height()) : 0;
        const int wide = cells && !m_grid->isColumnHidden(0) ? std::min(m_grid->columnWidth(0), area.width()) : 0;
        const int w = m_edge == Edge::Top ? area.width() : wide;
        const int h = m_edge == Edge::Left ? area.height() : high;
        setVisible(w > 0 && h > 0);
        setGeometry(area.x(), area.y(), w, h);
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_grid->palette().base());
        switch (m_edge) {
        case Edge::Top:
            for (int c = 0; c < m_grid->columnCount(); ++c)
                if (!m_grid->isColumnHidden(c))
                    paintCell(p, 0, c,
                              QRect(m_grid->columnViewportPosition(c), 0, m_grid->columnWidth(c), height()));
            break;
        case Edge::Left:
            for (int r = 0; r < m_grid->rowCount(); ++r)
                if (!m_grid->isRowHidden(r))
                    paintCell(p, r, 0, QRect(0, m_grid->rowViewportPosition(r), width(), m_grid->rowHeight(r)));
            break;
        case Edge::Corner:
            paintCell(p, 0, 0, rect());
            break;
        }
    }

    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }

private:
    void paintCell(QPainter &p, int row, int column, const QRect &cell)
    {
        if (!cell.intersects(rect())) return;
        const QModelIndex index = m_grid->model()->index(row, column);
        // The grid's own options, so a heading too long for its column wraps
        // and is cut at its end as the grid's cells are; its text stands left
        // of and above the cell's grid lines, as in the grid.
        QStyleOptionViewItem option = m_grid->cellOption();
        const int gridLine = m_grid->showGrid() ? 1 : 0;
        option.rect = cell.adjusted(0, 0, -gridLine, -gridLine);
        option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        if (m_grid->selectionModel() && m_grid->selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        m_grid->itemDelegate()->paint(&p, option, index);
        if (m_grid->showGrid()) {
            const QColor line = QColor::fromRgba(
                    QRgb(m_grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, m_grid)));
            p.setPen(QPen(line, 0, m_grid->gridStyle()));
            p.drawLine(cell.topRight(), cell.bottomRight());
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
        }
    }

    DiaryTable *m_grid;
    Edge m_edge;
};

QPushButton *button(QWidget *parent, const char *name, const QString &caption, double left)
{
    QPushButton *b = makeButton(parent, QString::fromLatin1(name), caption, left, 0, 1452, 852);
    fitTextWidth(b);
    return b;
}

QLabel *blueLabel(QWidget *parent, const char *name, const QString &text, double top)
{
    QLabel *l = makeLabel(parent, QString::fromLatin1(name), text, 2400, top, 1332, 252);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFont(formFont(7.8));
    l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    fitTextWidth(l);
    return l;
}

} // namespace

CalendarApptView::CalendarApptView(std::shared_ptr<Database> db, QWidget *parent)
    : MdiChild(kFormName, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("View Of Appointments"));
    build();
    resizeTwips(this, 8196, 7368);
    DateToView_Change();
    // The view is rebuilt whenever the diary becomes the active window again
    // (another clerk's changes, or the editor's, show up).
    if (QMdiArea *area = FormRegistry::global().mdiArea())
        onFormActivate(area, this, [this] {
            if (!formWindow(this)->isMinimized()) DateToView_Change();
        });
}

CalendarApptView::~CalendarApptView() = default;

void CalendarApptView::build()
{
    m_exit = button(this, "Exit", QStringLiteral("E&xit"), 120);
    connect(m_exit, &QPushButton::clicked, this, &CalendarApptView::Exit_Click);
    m_print = button(this, "PrintB", QStringLiteral("&Print"), 5160);
    connect(m_print, &QPushButton::clicked, this, &CalendarApptView::PrintB_Click);
    m_new = button(this, "NewAppointmentButton", QStringLiteral("New Appointment"), 6600);
    connect(m_new, &QPushButton::clicked, this, &CalendarApptView::NewAppointmentButton_Click);

    m_dateLabel = blueLabel(this, "Label2", QStringLiteral("Date To View"), 0);
    m_dateToView = new QDateEdit(QDate::currentDate(), this);
    m_dateToView->setObjectName(QStringLiteral("DateToView"));
    m_dateToView->setCalendarPopup(true);
    m_dateToView->setDisplayFormat(Locale::shortDateFormat());
    typeDatesWhole(m_dateToView);
    placeTwips(m_dateToView, 3840, 0, 1572, 300);
    m_dateLabel->setBuddy(m_dateToView);
    connect(m_dateToView, &QDateEdit::dateChanged, this, &CalendarApptView::DateToView_Change);

    m_periodLabel = blueLabel(this, "Label1", QStringLiteral("Appointment View"), 360);
    m_periodToView = new QComboBox(this);
    m_periodToView->setObjectName(QStringLiteral("PeriodToView"));
    makeEditable(m_periodToView);
    m_periodToView->addItems({keys::diary::Day.toString(), keys::diary::Week.toString(), keys::diary::Month.toString()});
    m_periodToView->setCurrentIndex(0);
    placeTwips(m_periodToView, 3840, 330, 1572, 300);
    m_periodLabel->setBuddy(m_periodToView);
    connect(m_periodToView, &QComboBox::currentTextChanged, this, &CalendarApptView::DateToView_Change);
    // A click on the date or the view kind rebuilds the view too (another
    // clerk's changes show up).
    for (QWidget *w : {static_cast<QWidget *>(m_dateToView), static_cast<QWidget *>(m_periodToView),
                       static_cast<QWidget *>(m_periodToView->lineEdit())})
        w->installEventFilter(this);
    if (QLineEdit *dateText = m_dateToView->findChild<QLineEdit *>()) dateText->installEventFilter(this);

    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("ViewDescription"));
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setFont(formFont(13.8, true));
    m_description->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    placeTwips(m_description, 120, 840, 7932, 372);

    auto *table = new DiaryTable(this);
    m_grid = table;
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->viewport()->installEventFilter(this);
    placeTwips(m_grid, 120, 1200, 7932, 6132);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &CalendarApptView::openCell);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (const QTableWidgetItem *item = m_grid->item(row, column)) m_grid->setToolTip(item->text());
        else m_grid->setToolTip(QString());
    });
    // The heading row and the time column stay in view, over the slots.
    for (const auto edge : {FixedCells::Edge::Top, FixedCells::Edge::Left, FixedCells::Edge::Corner})
        m_fixedCells.push_back(new FixedCells(table, edge));
    const auto redraw = [this] {
        for (QWidget *w : m_fixedCells) w->update();
    };
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, redraw);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, redraw);
    connect(m_grid->model(), &QAbstractItemModel::dataChanged, this, redraw);
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, redraw);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, &CalendarApptView::placeFixedCells);
    connect(m_grid->verticalHeader(), &QHeaderView::sectionResized, this, &CalendarApptView::placeFixedCells);
    // Appointments are dragged between the grid's cells; no box takes one.
    takeDropsOn(this, {m_grid});
}

void CalendarApptView::placeFixedCells()
{
    for (QWidget *w : m_fixedCells) static_cast<FixedCells *>(w)->place();
}

CalendarApptView *CalendarApptView::form(const std::shared_ptr<Database> &db)
{
    return FormRegistry::global().instance<CalendarApptView>(kFormName, db);
}

CalendarApptView *CalendarApptView::openForm() { return FormRegistry::global().find<CalendarApptView>(kFormName); }

CalendarApptView *CalendarApptView::show(const std::shared_ptr<Database> &db, const QString &caption)
{
    CalendarApptView *f = form(db);
    f->setCaption(caption);
    f->resize(twipsToPixels(kShownWidthTwips), f->height());
    f->present();
    return f;
}

CalendarApptView *CalendarApptView::openForJob(const std::shared_ptr<Database> &db, const std::optional<vb::Date> &day,
                                               Picked picked, std::function<bool()> formOpen)
{
    CalendarApptView *f = form(db);
    f->setTag(keys::diary::JobTag.toString());
    f->m_picked = std::move(picked);
    f->m_pickOpen = std::move(formOpen);
    if (day) f->setDate(*day);
    f->present();
    return f;
}

CalendarApptView *CalendarApptView::openAt(const std::shared_ptr<Database> &db, const std::optional<vb::Date> &day)
{
    CalendarApptView *f = form(db);
    f->setTag(QString());
    f->m_picked = nullptr;
    f->m_pickOpen = nullptr;
    if (day) f->setDate(*day);
    f->present();
    return f;
}

void CalendarApptView::present()
{
    // Every opener shows a new diary as wide as the login's: at its designed
    // width the Print button lies under the date boxes.
    const bool first = !subWindow();
    if (first && width() < twipsToPixels(kShownWidthTwips)) resize(twipsToPixels(kShownWidthTwips), height());
    showForm();
    // A new diary starts at its designed place; one the clerk has moved keeps its place.
    if (first) moveFormTwips(this, 48, 336);
    setFormFrame(this, FormBorder::Sizable, FrameButtons::MinimiseAndMaximise);
    widenToContents(this);
    raise();
}

vb::Date CalendarApptView::date() const { return vb::Date(m_dateToView->date()); }
void CalendarApptView::setDate(const vb::Date &date) { m_dateToView->setDate(date.toQDate()); }
QString CalendarApptView::viewText() const { return m_periodToView->currentText(); }
void CalendarApptView::setViewText(const QString &text)
{
    const int i = m_periodToView->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) m_periodToView->setCurrentIndex(i);
    else m_periodToView->setEditText(text);
}

void CalendarApptView::DateToView_Change()
{
    if (m_building) return;
    const std::optional<DiaryKind> kind = diaryKindOf(viewText());
    if (!kind) return; // any other text leaves the grid as it was
    WaitCursor hourglass;
    m_view = std::make_unique<DiaryGrid>(*kind, date(), readDiaryAppointments(*m_db, *kind, date()));
    fillGrid();
}

void CalendarApptView::fillGrid()
{
    m_building = true;
    const DiaryGrid &v = *m_view;
    // The grid stays where the clerk scrolled it: the rebuild that the first
    // press of a double click sets off (the diary active again) must not
    // scroll another slot under the mouse before the second press.
    const int top = m_grid->verticalScrollBar()->value();
    const int left = m_grid->horizontalScrollBar()->value();
    m_grid->clear();
    m_grid->setRowCount(v.rowCount());
    m_grid->setColumnCount(v.columnCount());
    QFont heading = m_grid->font();
    heading.setBold(true);
    const QBrush fixed = palette().brush(QPalette::Button);
    for (int r = 0; r < v.rowCount(); ++r)
        for (int c = 0; c < v.columnCount(); ++c) {
            auto *item = new QTableWidgetItem(v.cell(r, c));
            if (r == 0 || c == 0) {
                item->setBackground(fixed);
                // The week view centres the headings of its first pair of
                // columns alone, the month view every day's; there the other
                // days' and "Time" keep the grid's default alignment.
                const bool centredHeading =
                        v.kind() == DiaryKind::Day || (v.kind() == DiaryKind::Week ? c == 1 || c == 2 : c >= 1);
                if (r > 0 || centredHeading) item->setTextAlignment(Qt::AlignCenter);
                if (r == 0) item->setFont(heading);
                item->setFlags(Qt::ItemIsEnabled);
            }
            m_grid->setItem(r, c, item);
        }
    const double width = pixelsToTwips(m_grid->width());
    const double textWidth = v.kind() == DiaryKind::Day    ? width - 1200
                             : v.kind() == DiaryKind::Week ? int((width - 1407) / 7)
                                                           : int((width - 1407) / 33);
    m_grid->setColumnWidth(0, twipsToPixels(900));
    for (int c = 1; c < v.columnCount(); ++c) {
        // The ID columns hold each row's AppointmentID and are never seen.
        m_grid->setColumnHidden(c, c % 2 == 1);
        if (c % 2 == 0) m_grid->setColumnWidth(c, std::max(twipsToPixels(textWidth), 8));
    }
    m_grid->setRowHeight(0, twipsToPixels(400));
    m_description->setText(v.description());
    // The grid is emptied down to its corner cell, which is left current.
    m_grid->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    m_grid->verticalScrollBar()->setValue(top);
    m_grid->horizontalScrollBar()->setValue(left);
    placeFixedCells();
    m_building = false;
}

void CalendarApptView::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    if (isMinimized()) return;
    layOut();
    DateToView_Change();
}

void CalendarApptView::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // Restored from its icon, the diary is laid out and read afresh as after any
    // resize: its frame shows it again at the size it had, so no resize tells
    // it, and a diary restored while it stays the active window is not
    // activated either.
    if (formWindow(this)->isMinimized()) return;
    layOut();
    DateToView_Change();
}

void CalendarApptView::changeEvent(QEvent *event)
{
    MdiChild::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isMinimized()) DateToView_Change();
}

void CalendarApptView::layOut()
{
    // The least size the window keeps: 8196 x 2000 twips.
    const double w = std::max(pixelsToTwips(width()), 8196.0);
    const double h = std::max(pixelsToTwips(height()), 2000.0);
    setMinimumSize(twipsToPixels(8196), twipsToPixels(2000));
    placeTwips(m_grid, 120, 1200, w - 264, h - 1660 + 300);
    placeTwips(m_description, 120, 840, w - 300, 372);
    const double newWidth = pixelsToTwips(m_new->width());
    const double printWidth = pixelsToTwips(m_print->width());
    placeTwips(m_new, w - newWidth - 150, 0, newWidth, 852);
    placeTwips(m_print, w - newWidth - 150 - printWidth, 0, printWidth, 852);
    const double labelWidth = pixelsToTwips(std::max(m_periodLabel->width(), m_dateLabel->width()));
    // The date boxes in the middle, but clear of Exit on their left and of
    // Print on their right, which a narrow window would otherwise put under them.
    const double group = labelWidth + 110 + 1572;
    const double printLeft = w - newWidth - 150 - printWidth;
    const double exitRight = pixelsToTwips(m_exit->geometry().right() + 1);
    const double left = std::max(std::min(w / 2 - group / 2, printLeft - 60 - group), exitRight + 60);
    placeTwips(m_periodLabel, left, 360, labelWidth, 252);
    placeTwips(m_dateLabel, left, 0, labelWidth, 252);
    placeTwips(m_periodToView, left + labelWidth + 110, 330, 1572, 300);
    placeTwips(m_dateToView, left + labelWidth + 110, 0, 1572, 300);
}

void CalendarApptView::Exit_Click() { close(); }

void CalendarApptView::NewAppointmentButton_Click()
{
    Appointment *editor = Appointment::form(m_db);
    // Opened by the job card (which is still open): the new appointment is
    // the card's, at the slot chosen (else the day's first), and the card
    // shows it once saved. The diary leaves Job mode as a picked slot does.
    JobCard *card = tag() == keys::diary::JobTag && m_picked && (!m_pickOpen || m_pickOpen()) ? JobCard::openForm()
                                                                                             : nullptr;
    if (card && m_view && diaryKindOf(viewText())) {
        int row = m_grid->currentRow();
        int column = m_grid->currentColumn();
        if (!m_view->isSlot(row, column)) {
            column = 1;
            for (row = 0; row < m_view->rowCount() && !m_view->isSlot(row, column); ++row) {}
        }
        if (m_view->isSlot(row, column)) {
            const vb::Date day = m_view->dayOfColumn(column);
            const vb::Date slot = vb::Date::fromSeconds(day.seconds() + std::int64_t(m_view->slotMinutes(row)) * 60);
            const JobCardContext c = card->context();
            setTag(QString());
            m_picked = {};
            m_pickOpen = {};
            // Once saved, the card shows the appointment and the diary is put
            // away as a picked slot puts it away: the card is in front again,
            // with the focus where the clerk left it.
            const QPointer<JobCard> target(card);
            const QPointer<CalendarApptView> diary(this);
            editor->startForJobCard(slot, {c.number, c.branch, c.customer, [target, diary](const vb::Date &start) {
                                               if (target) target->appointmentMade(start);
                                               if (target && diary) minimiseForm(diary);
                                           }});
            return;
        }
    }
    editor->startNew();
}

void CalendarApptView::PrintB_Click() { printDiarySchedule(*m_db, viewText(), date()); }

void CalendarApptView::openCell(int row, int column)
{
    if (!m_view || !diaryKindOf(viewText()) || !m_view->isSlot(row, column)) return;
    const vb::Date day = m_view->dayOfColumn(column);
    const int minutes = m_view->slotMinutes(row);
    const vb::Date slot = vb::Date::fromSeconds(day.seconds() + std::int64_t(minutes) * 60);
    if (tag() == keys::diary::JobTag) {
        // The slot goes back to the job card only while that form is open.
        const bool open = m_picked && (!m_pickOpen || m_pickOpen());
        const Picked picked = m_picked;
        setTag(QString());
        m_picked = {};
        m_pickOpen = {};
        if (!open) return;
        picked(day, vb::Format(Variant(slot), QStringLiteral("hh:mm")));
        m_grid->setCurrentCell(row, 0);
        minimiseForm(this);
        return;
    }
    const std::int64_t id = m_view->appointmentAt(row, column);
    // The day view leaves its cursor in the ID column of an appointment
    // opened, in the time column for a new one; the week and month views keep
    // the clicked cell.
    const bool dayView = diaryKindOf(viewText()) == DiaryKind::Day;
    if (id != 0) {
        const std::optional<DiaryAppointment> a = readAppointment(*m_db, id);
        if (!a) {
            Msg::show(DiaryMessages::appointmentNotFound());
            DateToView_Change();
            return;
        }
        if (dayView) m_grid->setCurrentCell(row, 1);
        Appointment::form(m_db)->edit(*a);
        return;
    }
    if (dayView) m_grid->setCurrentCell(row, 0);
    Appointment::form(m_db)->startAt(slot);
}

namespace {

// This copy of the program's mark on its appointment drags. The window system
// carries a drag to any program on the desktop: another copy of Tavora (another
// company's diary) would otherwise take the number as one of its own
// appointments and move that one.
const QByteArray &diaryDragMark()
{
    static const QByteArray mark = QByteArray::number(QRandomGenerator::system()->generate64());
    return mark;
}

} // namespace

QMimeData *CalendarApptView::appointmentMime(std::int64_t id)
{
    auto *mime = new QMimeData;
    mime->setData(keys::diary::AppointmentMimeType.toString(),
                  diaryDragMark() + ' ' + QByteArray::number(qlonglong(id)));
    return mime;
}

std::int64_t CalendarApptView::appointmentOf(const QMimeData *mime)
{
    if (!mime || !mime->hasFormat(keys::diary::AppointmentMimeType.toString())) return 0;
    const QList<QByteArray> parts = mime->data(keys::diary::AppointmentMimeType.toString()).split(' ');
    if (parts.size() != 2 || parts.at(0) != diaryDragMark()) return 0;
    bool ok = false;
    const qlonglong id = parts.at(1).toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

void CalendarApptView::startDrag()
{
    // Only under a kind of view: with any other text in the view list the
    // cell read is no appointment's number, and no drag begins.
    if (!m_view || !diaryKindOf(viewText())) return;
    const std::int64_t id = m_view->appointmentAt(m_grid->currentRow(), m_grid->currentColumn());
    if (id == 0 || m_grid->currentColumn() < 1) return;
    auto *drag = new QDrag(m_grid);
    drag->setMimeData(appointmentMime(id));
    runDrag(drag, Qt::MoveAction);
}

void CalendarApptView::dropOn(int row, int column, const QMimeData *mime)
{
    const std::int64_t id = appointmentOf(mime);
    // Only the diary's own drag, onto a day's text column of a slot row of a known view.
    if (id == 0 || !m_view || !diaryKindOf(viewText()) || !m_view->isSlot(row, column) || column % 2 == 1) return;
    // The day and time are those of the cell let go over, read before the
    // question: the view is rebuilt when the diary is active again after the
    // box, and another clerk's appointment may then have put rows in above it.
    const vb::Date day = m_view->dayOfColumn(column);
    const vb::Date start = vb::Date::fromSeconds(day.seconds() + std::int64_t(m_view->slotMinutes(row)) * 60);
    if (m_view->appointmentAt(row, column) != 0 && Msg::show(DiaryMessages::conflictingAppointments()) != vbYes) return;
    if (moveAppointment(*m_db, programState().CurrentCompanyCode, id, start) == MoveResult::NotFound)
        Msg::show(DiaryMessages::appointmentNotFound());
    else
        JobCard::appointmentChangedInDiary(id);
    DateToView_Change();
}

bool CalendarApptView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched != m_grid->viewport() &&
        (watched == m_dateToView || watched == m_periodToView || watched->parent() == m_dateToView ||
         watched->parent() == m_periodToView)) {
        DateToView_Change();
        return false;
    }
    if (watched != m_grid->viewport()) return MdiChild::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        // Scroll bars come and go with the rows: the fixed cells follow the cell area.
        placeFixedCells();
        return false;
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton) {
            const QModelIndex at = m_grid->indexAt(me->position().toPoint());
            if (at.isValid()) m_grid->setCurrentCell(at.row(), at.column());
        }
        m_drag.handle(event);
        return false;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return m_drag.handle(event);
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *de = static_cast<QDropEvent *>(event);
        if (appointmentOf(de->mimeData()) != 0) de->acceptProposedAction();
        else de->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *de = static_cast<QDropEvent *>(event);
        const QPoint p = de->position().toPoint();
        int row = m_grid->rowAt(p.y());
        int column = m_grid->columnAt(p.x());
        if (row < 0 && p.y() >= 0) row = m_grid->rowCount() - 1;
        if (column < 0 && p.x() >= 0) column = m_grid->columnCount() - 1;
        if (appointmentOf(de->mimeData()) != 0) de->acceptProposedAction();
        dropOn(row, column, de->mimeData());
        return true;
    }
    default:
        return false;
    }
}

void installDiarySteps()
{
    programSteps().ShowAppointmentView = [](const QString &caption) { CalendarApptView::show(PrimaryDBPtr(), caption); };
    masterFileHooks().showContactLog = [](const AccountKey &customer, const QString &name) {
        Contact::open(PrimaryDBPtr(), customer, name);
    };
    // The job card window's date button and its new appointment: the diary in
    // job mode hands the picked slot back while the job card window is open.
    jobCardDiaryHooks().openForJob = [](const std::optional<vb::Date> &day, JobCardDiaryHooks::Picked picked) {
        CalendarApptView::openForJob(PrimaryDBPtr(), day, std::move(picked),
                                     [] { return JobCard::openForm() != nullptr; });
    };
    serialRegisterDiaryHook() = [](const std::optional<vb::Date> &day) { CalendarApptView::openAt(PrimaryDBPtr(), day); };
}
