// The diary's windows: the views in the grid, a double click in Job mode and
// in the ordinary diary, drops (the move, the conflict question, what is
// ignored, a vanished appointment), the editor's checks and save, the contact
// log's stamps and status, the openers wired into the login and the master
// file, and the three schedules through pdftotext.

#include "diary/diary_fixture.h"

#include "diary/core/Appointments.h"
#include "diary/core/DiaryGrid.h"
#include "diary/forms/Appointment.h"
#include "diary/forms/CalendarApptView.h"
#include "jobs/forms/JobCard.h"
#include "serials/forms/SerialNumbers.h"
#include "diary/forms/Contact.h"
#include "picklists/forms/SalesAgents.h"
#include "diary/reports/DiarySchedules.h"

#include "accounts/forms/AccountMasterFile.h"
#include "shell/core/OpenDatabases.h"
#include "db/statement.h"
#include "shell/core/program_state.h"
#include "shell/forms/MainMenuCommands.h"

#include "common/report/report_test_support.h"
#include "report/report_job.h"
#include "errors/error_log.h"
#include "errors/message_sink.h"
#include "ui/DragRun.h"
#include "ui/FormRegistry.h"
#include "ui/Twips.h"
#include "value/format.h"
#include "ui/RecordsetModel.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/grid_typing.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QDrag>
#include <QFontMetrics>
#include <QFile>
#include <QTimer>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <optional>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

vb::Date at(int d, int m, int h, int n = 0) { return vb::Date(2001, m, d, h, n); }

class DiaryWindowTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        db.reset();
        OpenDatabases::openPrimary(tempPath(QStringLiteral("company.db")));
        db = PrimaryDBPtr();
        programState().CurrentCompanyCode = QStringLiteral("00");
        programState().CurrentUserName = QStringLiteral("CLERK");
        OpenDatabases::attachReportWork();
        ReportEngine::setReportsFolder(sourceDir() + QStringLiteral("/Reports"));
        ReportEngine::open();
    }
    void TearDown() override
    {
        FormRegistry::global().beginQuit();
        for (QWidget *w : FormRegistry::global().loadedForms()) delete w;
        FormRegistry::global().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportEngine::close();
        ReportEngine::setReportsFolder(QString());
        programSteps().ShowAppointmentView = {};
        masterFileHooks().showContactLog = {};
        serialRegisterDiaryHook() = {};
        DiaryTest::TearDown();
    }

    // Another clerk's 08:00 appointment of Monday 5 March, written and shown
    // by a rebuild of the diary once the next box is up (it makes the diary
    // active again when it closes).
    void addAnotherClerksAppointmentWhileAsked(CalendarApptView *f)
    {
        QMetaObject::invokeMethod(
                f,
                [this, f] {
                    add(at(5, 3, 8), at(5, 3, 8, 30));
                    f->DateToView_Change();
                },
                Qt::QueuedConnection);
    }
    CalendarApptView *diary(const QString &view, const vb::Date &date)
    {
        CalendarApptView *f = CalendarApptView::form(db);
        f->setViewText(view);
        f->setDate(date);
        f->DateToView_Change();
        return f;
    }
    static int slotRow(const QString &time) { return QTime::fromString(time, QStringLiteral("HH:mm")).msecsSinceStartOfDay() / 1800000; }
    static std::unique_ptr<QMimeData> mime(std::int64_t id)
    {
        return std::unique_ptr<QMimeData>(CalendarApptView::appointmentMime(id));
    }
    vb::Date fromOf(std::int64_t id)
    {
        return date(QStringLiteral("SELECT FromDateTime FROM Appointments WHERE AppointmentID = ?"), {Variant(id)});
    }
    // The log's appointment list opened by its Apptments button; the details
    // of its rows, top to bottom.
    static SalesAgents *openAppointmentList(Contact *c)
    {
        c->CustomerAppointments_Click();
        return qobject_cast<SalesAgents *>(FormRegistry::global().find(QStringLiteral("AppointmentsList")));
    }
    static QStringList listedDetails(SalesAgents *list)
    {
        RecordsetModel *m = list->model();
        QStringList details;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->bookmarkAt(r)) details << m->value(r, QStringLiteral("Details")).toString();
        return details;
    }
};

} // namespace

TEST_F(DiaryWindowTest, TheGridShowsTheViewWithItsIdColumnsHidden)
{
    const auto a = add(at(7, 3, 9), at(7, 3, 10));
    add(at(7, 3, 9), at(7, 3, 11));
    CalendarApptView *f = diary(QStringLiteral("Day"), vb::Date(2001, 3, 7));
    QTableWidget *g = f->grid();
    EXPECT_EQ(g->rowCount(), 49);
    EXPECT_EQ(g->columnCount(), 3);
    EXPECT_TRUE(g->isColumnHidden(1));
    EXPECT_EQ(g->item(slotRow(QStringLiteral("09:00")) + 1, 1)->text(), QString::number(a));
    f->setViewText(QStringLiteral("Month"));
    EXPECT_EQ(g->columnCount(), 63);
    f->setViewText(QStringLiteral("Year")); // no kind: the grid stays as it was
    EXPECT_EQ(g->columnCount(), 63);
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("ViewDescription"))->text(), QStringLiteral("March 2001"));
}

TEST_F(DiaryWindowTest, TheWeekViewCentresTheMondayHeadingAloneAndSizesItsDayColumns)
{
    CalendarApptView *f = diary(QStringLiteral("Week"), vb::Date(2001, 3, 7));
    QTableWidget *g = f->grid();
    ASSERT_EQ(g->columnCount(), 15);
    const auto centred = [g](int column) {
        return (Qt::Alignment(g->item(0, column)->textAlignment()) & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter;
    };
    EXPECT_TRUE(centred(2));
    for (int c : {0, 4, 6, 14}) EXPECT_FALSE(centred(c)) << c;
    EXPECT_EQ(g->rowHeight(0), twipsToPixels(400));
    const int day = twipsToPixels(int((pixelsToTwips(g->width()) - 1407) / 7));
    for (int c = 2; c < 15; c += 2) EXPECT_EQ(g->columnWidth(c), day) << c;
    // The day view centres its headings and time labels.
    f->setViewText(QStringLiteral("Day"));
    EXPECT_TRUE(centred(0) && centred(2));
}

// The month's day numbers are all centred, and its 28 to 31 days share one
// width whatever the month's length: a 33rd of the grid less its times, so a
// wide diary shows the whole month side by side. A narrow one keeps its day
// columns wide enough for their numbers (this platform's bold "31" is wider
// than the 33rd) and scrolls across.
TEST_F(DiaryWindowTest, TheMonthViewCentresEveryDayNumberAndSizesItsDaysByThirtyThree)
{
    for (const bool wide : {false, true})
        for (const vb::Date &date : {vb::Date(2001, 2, 15), vb::Date(2001, 3, 7)}) {
            SCOPED_TRACE(date.toIso().toStdString() + (wide ? " wide" : " as opened"));
            CalendarApptView *f = diary(QStringLiteral("Month"), date);
            f->present();
            if (wide) {
                formWindow(f)->resize(twipsToPixels(20000), formWindow(f)->height());
                QCoreApplication::processEvents();
            }
            QTableWidget *g = f->grid();
            const int days = date.toQDate().daysInMonth();
            ASSERT_EQ(g->columnCount(), 2 * days + 1);
            QFont bold = g->font();
            bold.setBold(true);
            const int number = QFontMetrics(bold).horizontalAdvance(QStringLiteral("31"));
            const int day = twipsToPixels(int((pixelsToTwips(g->width()) - 1407) / 33));
            for (int c = 2; c <= 2 * days; c += 2) {
                EXPECT_EQ(Qt::Alignment(g->item(0, c)->textAlignment()) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter)
                        << c;
                EXPECT_TRUE(g->isColumnHidden(c - 1)) << c - 1;
                if (wide) {
                    EXPECT_EQ(g->columnWidth(c), day) << c;
                } else {
                    EXPECT_GT(g->columnWidth(c), std::max(day, number)) << c;
                }
            }
            // The corner's "Time" keeps the grid's default alignment, as in the week view.
            EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("Time"));
            EXPECT_NE(Qt::Alignment(g->item(0, 0)->textAlignment()) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            EXPECT_EQ(g->columnWidth(0), twipsToPixels(900));
            EXPECT_EQ(g->rowHeight(0), twipsToPixels(400)); // as the day view left it
            if (wide) { EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0) << "the month does not fit"; }
        }
}

// The heading row (the days' names and dates) and the time column are fixed:
// scrolled down to the evening and across, the top of the cell area still
// shows the headings as they stood, and the left edge the times of the rows
// in view; a cell brought into view stands clear of them.
TEST_F(DiaryWindowTest, TheHeadingRowAndTimeColumnStayInViewWhileTheSlotsScroll)
{
    add(at(7, 3, 22), at(7, 3, 23), QStringLiteral("C1"), QStringLiteral("Late"));
    for (const char *view : {"Week", "Month"}) {
        SCOPED_TRACE(view);
        CalendarApptView *f = diary(QString::fromLatin1(view), vb::Date(2001, 3, 7));
        f->present();
        QTableWidget *g = f->grid();
        const QRect area = g->viewport()->geometry();
        const QRect headings(area.x(), area.y(), area.width(), g->rowHeight(0));
        const QImage before = g->grab(headings).toImage();
        g->scrollToBottom();
        ASSERT_GT(g->verticalScrollBar()->value(), 0);
        EXPECT_EQ(g->grab(headings).toImage(), before) << "the headings scrolled away";
        // The time column beside an evening row shows that row's time.
        const int row = slotRow(QStringLiteral("23:00"));
        const QRect rowRect = g->visualRect(g->model()->index(row, 0)).translated(area.topLeft());
        const QImage times = g->grab(rowRect).toImage();
        // The month's 31 days are wider than the grid: it scrolls across.
        if (QByteArray(view) == "Month") {
            ASSERT_GT(g->horizontalScrollBar()->maximum(), 0);
        }
        g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
        EXPECT_EQ(g->grab(rowRect).toImage(), times) << "the times scrolled away";
        // A cell brought into view from below stands under the heading row.
        g->scrollToBottom();
        g->scrollTo(g->model()->index(5, 2));
        EXPECT_GE(g->visualRect(g->model()->index(5, 2)).top(), g->rowHeight(0));
    }
}

// The fixed heading row is drawn as the grid draws its own heading cells: a
// week's day heading too long for its column at the diary's opening width
// wraps under "Monday" and is cut at its end, as the grid cuts it, rather
// than shortened in its middle to the day's first letters and the year's last.
TEST_F(DiaryWindowTest, TheFixedHeadingsAreDrawnAsTheGridDrawsItsHeadingRow)
{
    CalendarApptView *f = diary(QStringLiteral("Week"), vb::Date(2026, 12, 16));
    f->present();
    QCoreApplication::processEvents();
    QTableWidget *g = f->grid();
    const QRect area = g->viewport()->geometry();
    QWidget *fixedRow = g->findChild<QWidget *>(QStringLiteral("Grid1FixedRow"));
    ASSERT_NE(fixedRow, nullptr);
    ASSERT_TRUE(fixedRow->isVisible());
    QFont bold = g->font();
    bold.setBold(true);
    ASSERT_GT(QFontMetrics(bold).horizontalAdvance(g->item(0, 2)->text()), g->columnWidth(2))
            << "the heading fits its column: the case shows nothing";
    for (int c = 2; c < 15; c += 2) {
        SCOPED_TRACE(c);
        // Inside the cell, clear of the grid lines each draws.
        const QRect cell = QRect(g->columnViewportPosition(c), 0, g->columnWidth(c), g->rowHeight(0))
                                   .adjusted(2, 2, -2, -2)
                                   .translated(area.topLeft());
        const QImage drawnFixed = g->grab(cell).toImage();
        fixedRow->hide();
        const QImage drawnByGrid = g->grab(cell).toImage();
        fixedRow->show();
        EXPECT_EQ(drawnFixed, drawnByGrid);
    }
}

TEST_F(DiaryWindowTest, JobModeHandsTheSlotBackThenTheNextDoubleClickOpensTheEditor)
{
    vb::Date pickedDay;
    QString pickedTime;
    int calls = 0;
    CalendarApptView *f = CalendarApptView::openForJob(db, vb::Date(2001, 3, 7), [&](const vb::Date &d, const QString &t) {
        pickedDay = d;
        pickedTime = t;
        ++calls;
    });
    f->setViewText(QStringLiteral("Week"));
    const auto existing = add(at(7, 3, 10, 30), at(7, 3, 11));
    f->DateToView_Change();
    f->openCell(0, 6); // the heading row is no slot
    f->openCell(slotRow(QStringLiteral("10:30")), 0); // nor the time column
    EXPECT_EQ(calls, 0);
    f->openCell(slotRow(QStringLiteral("10:30")), 6); // Wednesday, holding an appointment: handed back all the same
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pickedDay, vb::Date(2001, 3, 7));
    EXPECT_EQ(pickedTime, QStringLiteral("10:30"));
    EXPECT_EQ(f->tag(), QString());
    EXPECT_TRUE(f->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(Appointment::openForm(), nullptr);

    f->openCell(slotRow(QStringLiteral("10:30")), 6);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(Appointment::openForm(), nullptr);
    EXPECT_EQ(Appointment::openForm()->tag(), QString::number(existing));
    EXPECT_EQ(Appointment::openForm()->customer()->currentText(), QStringLiteral("C1"));
}

// Job mode in the month view of March 2001: the column headed 7 on the 14:00
// row hands back 7 March at 14:00; no editor is filled or shown, and the
// cursor goes to the time column of the row.
TEST_F(DiaryWindowTest, JobModeInTheMonthViewHandsBackTheDayOfTheColumn)
{
    vb::Date pickedDay;
    QString pickedTime;
    const auto picked = [&](const vb::Date &d, const QString &t) {
        pickedDay = d;
        pickedTime = t;
    };
    CalendarApptView *f = CalendarApptView::openForJob(db, vb::Date(2001, 3, 20), picked);
    f->setViewText(QStringLiteral("Month"));
    f->DateToView_Change();
    const int row = slotRow(QStringLiteral("14:00"));
    f->grid()->setCurrentCell(row, 14);
    f->openCell(row, 14);
    EXPECT_EQ(pickedDay, vb::Date(2001, 3, 7));
    EXPECT_EQ(pickedTime, QStringLiteral("14:00"));
    EXPECT_EQ(f->tag(), QString());
    EXPECT_EQ(Appointment::openForm(), nullptr);
    EXPECT_EQ(f->grid()->currentRow(), row);
    EXPECT_EQ(f->grid()->currentColumn(), 0);
}

TEST_F(DiaryWindowTest, JobModeWithTheJobCardClosedOnlyClearsTheTag)
{
    int calls = 0;
    CalendarApptView *f = CalendarApptView::openForJob(
            db, vb::Date(2001, 3, 7), [&](const vb::Date &, const QString &) { ++calls; }, [] { return false; });
    f->openCell(slotRow(QStringLiteral("14:00")), 2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(f->tag(), QString());
    EXPECT_FALSE(f->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(Appointment::openForm(), nullptr);
}

TEST_F(DiaryWindowTest, AnEmptySlotStartsANewAppointmentThere)
{
    CalendarApptView *f = diary(QStringLiteral("Month"), vb::Date(2001, 3, 20));
    f->openCell(slotRow(QStringLiteral("14:00")), 14); // the 7th
    Appointment *e = Appointment::openForm();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tag(), QString());
    EXPECT_EQ(e->findChild<QDateEdit *>(QStringLiteral("FromDate"))->date(), QDate(2001, 3, 7));
    EXPECT_EQ(e->findChild<QTimeEdit *>(QStringLiteral("ToTime"))->time(), QTime(14, 0));
}

// A row inserted for a second appointment of a slot repeats the slot's time:
// an empty cell of that row starts a new appointment at that time on the
// column's day, not at the half hour the row's place would suggest.
TEST_F(DiaryWindowTest, AnEmptyCellOfAnInsertedRowStartsAtItsSlotsTime)
{
    add(at(6, 3, 10), at(6, 3, 11));
    add(at(6, 3, 10), at(6, 3, 12));
    CalendarApptView *f = diary(QStringLiteral("Week"), vb::Date(2001, 3, 7));
    const int inserted = slotRow(QStringLiteral("10:00")) + 1;
    ASSERT_EQ(f->grid()->item(inserted, 0)->text(), QStringLiteral("10:00:00"));
    f->openCell(inserted, 10); // Friday, empty
    Appointment *e = Appointment::openForm();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tag(), QString());
    for (const char *d : {"FromDate", "ToDate"})
        EXPECT_EQ(e->findChild<QDateEdit *>(QString::fromLatin1(d))->date(), QDate(2001, 3, 9)) << d;
    for (const char *t : {"FromTime", "ToTime"})
        EXPECT_EQ(e->findChild<QTimeEdit *>(QString::fromLatin1(t))->time(), QTime(10, 0)) << t;
}

// An appointment opened from its cell fills all six fields of the editor
// (an end on another day, a start stored with seconds, shown to the minute)
// and tags it with its number; an empty slot opened while the editor is still
// up keeps the customer and details there, but starts and ends at the slot and
// leaves the editor untagged, so that its save inserts.
TEST_F(DiaryWindowTest, AnOpenedAppointmentFillsTheEditorAndAnEmptySlotAfterItKeepsOnlyItsTexts)
{
    const auto id =
            add(vb::Date(2001, 3, 6, 9, 15, 40), at(8, 3, 16, 45), QStringLiteral("C7"), QStringLiteral("Install"));
    CalendarApptView *f = diary(QStringLiteral("Week"), vb::Date(2001, 3, 7));
    f->openCell(slotRow(QStringLiteral("09:30")), 4); // Tuesday
    Appointment *e = Appointment::openForm();
    ASSERT_NE(e, nullptr);
    const auto dateOf = [e](const char *name) { return e->findChild<QDateEdit *>(QString::fromLatin1(name))->date(); };
    const auto timeOf = [e](const char *name) { return e->findChild<QTimeEdit *>(QString::fromLatin1(name))->time(); };
    EXPECT_EQ(e->tag(), QString::number(id));
    EXPECT_EQ(e->customer()->currentText(), QStringLiteral("C7"));
    EXPECT_EQ(e->details()->toPlainText(), QStringLiteral("Install"));
    EXPECT_EQ(dateOf("FromDate"), QDate(2001, 3, 6));
    EXPECT_EQ(timeOf("FromTime"), QTime(9, 15));
    EXPECT_EQ(dateOf("ToDate"), QDate(2001, 3, 8));
    EXPECT_EQ(timeOf("ToTime"), QTime(16, 45));

    f->openCell(slotRow(QStringLiteral("13:30")), 10); // Friday, empty
    EXPECT_EQ(Appointment::openForm(), e);
    EXPECT_EQ(e->tag(), QString());
    EXPECT_EQ(e->customer()->currentText(), QStringLiteral("C7"));
    EXPECT_EQ(e->details()->toPlainText(), QStringLiteral("Install"));
    for (const char *d : {"FromDate", "ToDate"}) EXPECT_EQ(dateOf(d), QDate(2001, 3, 9)) << d;
    for (const char *t : {"FromTime", "ToTime"}) EXPECT_EQ(timeOf(t), QTime(13, 30)) << t;
}

// With a text in the view list that is none of "Day", "Week" and "Month"
// (the letter case counts), a double click opens nothing and hands nothing
// back: Job mode stays on for the next double click under a kind of view.
TEST_F(DiaryWindowTest, ADoubleClickUnderAnotherViewTextDoesNothing)
{
    add(at(7, 3, 10, 30), at(7, 3, 11));
    int calls = 0;
    for (const char *typed : {"Year", "week", "", "Month "}) {
        SCOPED_TRACE(typed);
        CalendarApptView *f = diary(QStringLiteral("Week"), vb::Date(2001, 3, 7));
        f->setViewText(QString::fromLatin1(typed));
        f->openCell(slotRow(QStringLiteral("10:30")), 6); // the appointment
        f->openCell(slotRow(QStringLiteral("14:00")), 6); // an empty slot
        EXPECT_EQ(Appointment::openForm(), nullptr);
        CalendarApptView::openForJob(db, vb::Date(2001, 3, 7), [&](const vb::Date &, const QString &) { ++calls; });
        f->setViewText(QString::fromLatin1(typed));
        f->openCell(slotRow(QStringLiteral("14:00")), 6);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(f->tag(), QStringLiteral("Job"));
        f->setTag(QString());
    }
}

// Where the cell cursor stands after a double click: in the day view the
// appointment's ID column after opening it, the time column after a new one;
// in the week and month views the clicked cell.
TEST_F(DiaryWindowTest, TheCellCursorAfterOpeningACellFollowsTheView)
{
    add(at(7, 3, 10, 30), at(7, 3, 11), QStringLiteral("C1"), QStringLiteral("Service"));
    const struct {
        const char *view;
        const char *time;
        int column;
        int after;
    } cases[] = {{"Day", "10:30", 2, 1}, {"Day", "14:00", 2, 0}, {"Week", "10:30", 6, 6}, {"Week", "14:00", 6, 6},
                 {"Month", "10:30", 14, 14}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.view) + " " + c.time);
        CalendarApptView *f = diary(QString::fromLatin1(c.view), vb::Date(2001, 3, 7));
        const int row = slotRow(QString::fromLatin1(c.time));
        f->grid()->setCurrentCell(row, c.column);
        f->openCell(row, c.column);
        ASSERT_NE(Appointment::openForm(), nullptr);
        EXPECT_EQ(f->grid()->currentRow(), row);
        EXPECT_EQ(f->grid()->currentColumn(), c.after);
    }
}

// A rebuild (the diary active again, a save, a drop) keeps the part of the
// grid the clerk had scrolled to, whatever cell is current: the double click
// whose first press made the diary active again lands on the slot the clerk
// aimed at, not on the one that scrolled under the mouse.
TEST_F(DiaryWindowTest, ARebuildKeepsTheGridWhereTheClerkScrolledIt)
{
    add(at(7, 3, 16), at(7, 3, 17), QStringLiteral("C1"), QStringLiteral("Late"));
    const struct {
        const char *view;
        int column; // the current column before the rebuild
    } cases[] = {{"Day", 0}, {"Day", 2}, {"Week", 6}, {"Month", 40}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.view);
        CalendarApptView *f = diary(QString::fromLatin1(c.view), vb::Date(2001, 3, 20));
        f->present();
        QTableWidget *g = f->grid();
        const int row = slotRow(QStringLiteral("16:00"));
        g->setCurrentCell(row, c.column);
        g->scrollToBottom();
        g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
        QScrollBar *down = g->verticalScrollBar();
        QScrollBar *across = g->horizontalScrollBar();
        ASSERT_GT(down->value(), 0);
        const int top = down->value();
        const int left = across->value();
        // The cell under a point of the grid before the rebuild.
        const QPoint mouse(g->viewport()->width() / 2, g->viewport()->height() / 2);
        const int rowThere = g->rowAt(mouse.y());
        const int columnThere = g->columnAt(mouse.x());
        f->DateToView_Change();
        EXPECT_EQ(down->value(), top);
        EXPECT_EQ(across->value(), left);
        EXPECT_EQ(g->rowAt(mouse.y()), rowThere);
        EXPECT_EQ(g->columnAt(mouse.x()), columnThere);
    }
}

// Every rebuild empties the grid down to its corner cell and leaves that cell
// current, whichever cell the clerk stood on before (the grid stays scrolled
// where it was, as above).
TEST_F(DiaryWindowTest, ARebuildLeavesTheCornerCellCurrent)
{
    add(at(20, 3, 16), at(20, 3, 17), QStringLiteral("C1"), QStringLiteral("Late"));
    const struct {
        const char *view;
        int column;
    } cases[] = {{"Day", 2}, {"Week", 6}, {"Month", 40}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.view);
        CalendarApptView *f = diary(QString::fromLatin1(c.view), vb::Date(2001, 3, 20));
        f->present();
        QTableWidget *g = f->grid();
        g->setCurrentCell(slotRow(QStringLiteral("16:00")), c.column);
        f->DateToView_Change();
        EXPECT_EQ(g->currentRow(), 0);
        EXPECT_EQ(g->currentColumn(), 0);
        EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("Time"));
    }
}

TEST_F(DiaryWindowTest, ADropMovesTheAppointmentWithItsJobCard)
{
    const auto id = add(at(3, 3, 9), at(3, 3, 10, 30), QStringLiteral("C1"), QStringLiteral("Job"), QStringLiteral("123"));
    CalendarApptView *f = diary(QStringLiteral("Week"), vb::Date(2001, 3, 7));
    f->dropOn(slotRow(QStringLiteral("14:00")), 2, mime(id).get());
    EXPECT_EQ(fromOf(id), at(5, 3, 14));
    EXPECT_EQ(date(QStringLiteral("SELECT ToDateTime FROM Appointments")), at(5, 3, 15, 30));
    EXPECT_EQ(date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '00'")), vb::Date(2001, 3, 5));
    int row = 0, column = 0;
    ASSERT_TRUE(f->view()->find(id, row, column)); // rebuilt after the drop
    EXPECT_EQ(column, 2);

    // Day view: 22:00 to 01:00 dropped on the 23:30 row keeps its three hours.
    const auto late = add(at(3, 3, 22), at(4, 3, 1));
    diary(QStringLiteral("Day"), vb::Date(2001, 3, 3));
    f->dropOn(slotRow(QStringLiteral("23:30")), 2, mime(late).get());
    EXPECT_EQ(fromOf(late), at(3, 3, 23, 30));
    EXPECT_EQ(date(QStringLiteral("SELECT ToDateTime FROM Appointments WHERE AppointmentID = ?"), {Variant(late)}),
              at(4, 3, 2, 30));
}

// The month view's day comes from its column; the last row and the last
// column take a drop like any other cell.
TEST_F(DiaryWindowTest, AMonthViewDropOntoItsLastRowAndColumn)
{
    const auto id = add(at(3, 3, 9), at(3, 3, 10, 30));
    CalendarApptView *f = diary(QStringLiteral("Month"), vb::Date(2001, 3, 7));
    const int last = f->grid()->columnCount() - 1;
    ASSERT_EQ(last, 62);
    f->dropOn(slotRow(QStringLiteral("23:30")), last, mime(id).get());
    EXPECT_EQ(fromOf(id), at(31, 3, 23, 30));
    EXPECT_EQ(date(QStringLiteral("SELECT ToDateTime FROM Appointments")), vb::Date(2001, 4, 1, 1, 0));
    f->dropOn(slotRow(QStringLiteral("14:00")), 10, mime(id).get()); // day 5
    EXPECT_EQ(fromOf(id), at(5, 3, 14));
}

TEST_F(DiaryWindowTest, ADropOnATakenRowAsksFirst)
{
    const auto there = add(at(5, 3, 14), at(5, 3, 15));
    const auto moving = add(at(6, 3, 9), at(6, 3, 10));
    CalendarApptView *f = diary(QStringLiteral("Week"), vb::Date(2001, 3, 7));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Conflicting Appointments"), vbNo);
        f->dropOn(slotRow(QStringLiteral("14:00")), 2, mime(moving).get());
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(fromOf(moving), at(6, 3, 9));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Conflicting Appointments"), vbYes);
        f->dropOn(slotRow(QStringLiteral("14:00")), 2, mime(moving).get());
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(fromOf(moving), at(5, 3, 14));
    EXPECT_EQ(fromOf(there), at(5, 3, 14));
    EXPECT_EQ(f->grid()->rowCount(), 49); // the rebuilt slot lists both
}

// The question looks at the target row only: a row inside the hours of an
// appointment listed at an earlier row takes the drop without asking, and the
// two then overlap.
TEST_F(DiaryWindowTest, ADropWithinAnotherAppointmentsHoursDoesNotAsk)
{
    const auto earlier = add(at(5, 3, 9), at(5, 3, 11));
    const auto moving = add(at(6, 3, 14), at(6, 3, 15));
    CalendarApptView *f = diary(QStringLiteral("Week"), vb::Date(2001, 3, 7));
    {
        ScriptedMsg msg(gtestMsgFailure()); // any box fails the test
        f->dropOn(slotRow(QStringLiteral("10:00")), 2, mime(moving).get());
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(fromOf(moving), at(5, 3, 10));
    EXPECT_EQ(fromOf(earlier), at(5, 3, 9));
}

TEST_F(DiaryWindowTest, DropsThatAreNoMoveOfAnAppointmentChangeNothing)
{
    const auto id = add(at(6, 3, 9), at(6, 3, 10));
    CalendarApptView *f = diary(QStringLiteral("Week"), vb::Date(2001, 3, 7));
    QMimeData foreign;
    foreign.setText(QString::number(id));
    f->dropOn(slotRow(QStringLiteral("14:00")), 2, &foreign);      // not the diary's drag
    f->dropOn(0, 2, mime(id).get());                                 // the heading row
    f->dropOn(slotRow(QStringLiteral("14:00")), 0, mime(id).get());  // the time column
    f->dropOn(slotRow(QStringLiteral("14:00")), 3, mime(id).get());  // an ID column
    f->setViewText(QStringLiteral("Year"));
    f->dropOn(slotRow(QStringLiteral("14:00")), 2, mime(id).get()); // no known view
    EXPECT_EQ(fromOf(id), at(6, 3, 9));

    // The diary's own kind of drag, started in another copy of the program
    // (another company's diary on the same desktop): the number it carries is
    // an appointment of that copy's database, not of this one.
    f->setViewText(QStringLiteral("Week"));
    const QString type = QStringLiteral("application/x-tavora-appointment");
    for (const QByteArray &payload :
         {QByteArray::number(qlonglong(id)), QByteArray("1 ") + QByteArray::number(qlonglong(id))}) {
        SCOPED_TRACE(payload.toStdString());
        QMimeData otherCopy;
        otherCopy.setData(type, payload);
        EXPECT_EQ(CalendarApptView::appointmentOf(&otherCopy), 0);
        f->dropOn(slotRow(QStringLiteral("14:00")), 2, &otherCopy);
        EXPECT_EQ(fromOf(id), at(6, 3, 9));
    }
    // This copy's own drag still moves it.
    f->dropOn(slotRow(QStringLiteral("14:00")), 2, mime(id).get());
    EXPECT_EQ(fromOf(id), at(5, 3, 14));
}

TEST_F(DiaryWindowTest, AnAppointmentDeletedMeanwhileIsReportedAndTheViewRebuilt)
{
    const auto id = add(at(6, 3, 9), at(6, 3, 10));
    CalendarApptView *f = diary(QStringLiteral("Week"), vb::Date(2001, 3, 7));
    exec(QStringLiteral("DELETE FROM Appointments"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Appointment Not Found"), vbOK, QStringLiteral("This appointment no longer exists.")});
    msg.expect(QStringLiteral("Appointment Not Found"), vbOK);
    f->openCell(slotRow(QStringLiteral("09:00")), 4);
    f->dropOn(slotRow(QStringLiteral("14:00")), 2, mime(id).get());
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(Appointment::openForm(), nullptr);
    int row = 0, column = 0;
    EXPECT_FALSE(f->view()->find(id, row, column));
}

TEST_F(DiaryWindowTest, TheEditorChecksThenSavesThePickedCodeAlone)
{
    CalendarApptView *f = diary(QStringLiteral("Day"), vb::Date(2001, 3, 7));
    f->openCell(slotRow(QStringLiteral("10:00")), 2);
    Appointment *e = Appointment::openForm();
    ASSERT_NE(e, nullptr);
    // Every customer row of the company, by name: C1 of both branches and C7.
    ASSERT_EQ(e->customer()->count(), 3);
    EXPECT_EQ(e->customer()->itemText(0), QStringLiteral("C1\tFirst Customer"));
    EXPECT_EQ(e->customer()->itemText(1), QStringLiteral("C1\tFirst Customer North"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("No Appointment Details"), vbOK, QStringLiteral("No appointment details captured!")});
    e->details()->setPlainText(QStringLiteral("   "));
    e->AcceptSave_Click();
    e->details()->setPlainText(QStringLiteral("Service"));
    e->customer()->setCurrentIndex(2);
    e->setEnd(at(7, 3, 9));
    msg.expect(ExpectedBox{QStringLiteral("Appointment Ends Before It Starts"), vbOK, QStringLiteral("End Date / Time cannot be earlier than Start Date / Time")});
    e->AcceptSave_Click();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Appointments")).toLongLong(), 0);
    e->setEnd(at(8, 3, 2));
    e->AcceptSave_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(text(QStringLiteral("SELECT CustomerCode FROM Appointments")), QStringLiteral("C7"));
    EXPECT_EQ(date(QStringLiteral("SELECT FromDateTime FROM Appointments")), at(7, 3, 10));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Appointment::openForm(), nullptr);
    EXPECT_EQ(f->grid()->rowCount(), 48);
    EXPECT_FALSE(f->grid()->item(slotRow(QStringLiteral("10:00")), 1)->text().isEmpty());
}

TEST_F(DiaryWindowTest, TheOpenersAreWired)
{
    installDiarySteps();
    ASSERT_TRUE(programSteps().ShowAppointmentView);
    programSteps().ShowAppointmentView(QStringLiteral("View Of Appointments - Tavora Trading"));
    CalendarApptView *f = CalendarApptView::openForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->caption(), QStringLiteral("View Of Appointments - Tavora Trading"));
    EXPECT_EQ(f->width(), twipsToPixels(9120));
    for (const PendingStep &s : pendingSteps()) EXPECT_NE(s.name, QStringLiteral("CalendarApptView"));

    ASSERT_TRUE(masterFileHooks().showContactLog);
    masterFileHooks().showContactLog({QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C7"), 0},
                                     QStringLiteral("North Customer"));
    ASSERT_NE(Contact::openForm(), nullptr);
    EXPECT_EQ(Contact::openForm()->customer().code, QStringLiteral("C7"));

    // The job card window's date button opens the diary on the card's day.
    ASSERT_TRUE(jobCardDiaryHooks().openForJob);
    jobCardDiaryHooks().openForJob(vb::Date(2024, 3, 5), [](const vb::Date &, const QString &) {});
    ASSERT_NE(CalendarApptView::openForm(), nullptr);
    EXPECT_EQ(CalendarApptView::openForm()->date(), vb::Date(2024, 3, 5));
}

// A double click on the serial register's "Next Service Date" opens the plain
// diary (out of Job mode) at that date; "N / A" opens it on its own date.
TEST_F(DiaryWindowTest, TheSerialRegistersNextServiceDateOpensThePlainDiaryThere)
{
    installDiarySteps();
    exec(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, [Desc], SerialNo, [Date]) "
                        "VALUES ('00', '000', 'S1', 'Pump', 'A1', '2000-06-01'), ('00', '000', 'S1', 'Pump', 'B2', "
                        "'2000-06-01')"));
    exec(QStringLiteral("UPDATE JobCards SET Details1 = 'A1', Complete = 0 WHERE CompanyCode = '00' AND JobCardNo = "
                        "'123'"));
    // The diary was left in Job mode on another day, minimised.
    jobCardDiaryHooks().openForJob(vb::Date(2024, 3, 5), [](const vb::Date &, const QString &) {});
    CalendarApptView *diaryForm = CalendarApptView::openForm();
    ASSERT_NE(diaryForm, nullptr);
    formWindow(diaryForm)->showMinimized();

    SerialNumbers *f = SerialNumbers::open(db, {QStringLiteral("A1"), QStringLiteral("B2")});
    ASSERT_NE(f, nullptr);
    f->setSerialNumber(QStringLiteral("A1"));
    ASSERT_TRUE(f->GetSerialNumbers());
    auto *next = f->findChild<QLineEdit *>(QStringLiteral("NextServiceDate"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), QStringLiteral("01/03/2001"));
    EXPECT_TRUE(next->toolTip().isEmpty()); // no longer marked as waiting for the diary
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), next->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(next, &dbl);
    EXPECT_EQ(CalendarApptView::openForm(), diaryForm);
    EXPECT_EQ(diaryForm->tag(), QString());
    EXPECT_EQ(diaryForm->date(), vb::Date(2001, 3, 1));
    EXPECT_FALSE(formWindow(diaryForm)->isMinimized());

    // A unit without an open job card: "N / A", the diary keeps its day.
    f->setSerialNumber(QStringLiteral("B2"));
    ASSERT_TRUE(f->GetSerialNumbers());
    EXPECT_EQ(next->text(), QStringLiteral("N / A"));
    diaryForm->setDate(vb::Date(2001, 4, 2));
    f->NextServiceDate_DblClick();
    EXPECT_EQ(diaryForm->date(), vb::Date(2001, 4, 2));
    EXPECT_EQ(diaryForm->tag(), QString());
}

TEST_F(DiaryWindowTest, ContactLogRowsAndStatusBelongToTheLogsCustomer)
{
    exec(QStringLiteral("INSERT INTO ContactsContact (CompanyCode, BranchCode, Code, ContactDateTime, ContactNotes, "
                        "[User]) VALUES ('00', '001', 'C7', ?, 'Old note', 'ANN')"),
         {Variant(vb::Date(2000, 1, 1))});
    Contact *c = Contact::open(db, {QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C7"), 0},
                               QStringLiteral("North Customer"));
    RecordsetModel *m = c->log();
    ASSERT_GE(m->rowCount(), 1);
    // The master window moving on to another customer hands nothing to the open log: it keeps its own.
    ASSERT_TRUE(m->setData(m->index(0, 5), QStringLiteral("Changed note")));
    ASSERT_TRUE(m->submitRow());
    EXPECT_EQ(text(QStringLiteral("SELECT [User] || '|' || Code || '|' || BranchCode FROM ContactsContact")),
              QStringLiteral("CLERK|C7|001"));
    EXPECT_GT(date(QStringLiteral("SELECT ContactDateTime FROM ContactsContact")), vb::Date(2020, 1, 1));

    c->status()->setText(QStringLiteral("Hot"));
    c->SaveB_Click();
    c->status()->setText(QString());
    c->comments()->setPlainText(QString());
    c->SaveB_Click();
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) || '[' || Status || '][' || Comments || ']' || Code FROM "
                                  "ContactsStatus")),
              QStringLiteral("1[ ][ ]C7"));

    c->CustomerAppointments_Click();
    const QWidget *list = FormRegistry::global().find(QStringLiteral("AppointmentsList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Appointments List For North Customer"));
}

// The log's appointment list: the customer's appointments only, the latest
// first, with the start, the details and the last two columns shown at their
// widths; the list 9000 twips wide.
TEST_F(DiaryWindowTest, TheContactLogsAppointmentListShowsTheCustomersAppointmentsLatestFirst)
{
    for (const auto &[from, customer, details] : {std::tuple{vb::Date(2024, 3, 1, 9, 0, 0), "C7", "Older"},
                                                  std::tuple{vb::Date(2024, 5, 1, 9, 0, 0), "C7", "Newer"},
                                                  std::tuple{vb::Date(2024, 4, 1, 9, 0, 0), "C8", "Other customer"}})
        exec(QStringLiteral(
                     "INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details) VALUES (?, ?, ?, ?)"),
             {Variant(from), Variant(from), Variant(QString::fromLatin1(customer)),
              Variant(QString::fromLatin1(details))});
    Contact *c = Contact::open(db, {QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C7"), 0},
                               QStringLiteral("North Customer"));
    SalesAgents *list = openAppointmentList(c);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(listedDetails(list), (QStringList{QStringLiteral("Newer"), QStringLiteral("Older")}));
    QTableView *g = list->grid();
    const struct {
        int column;
        int twips; // 0: hidden
    } widths[] = {{0, 0}, {1, 2500}, {2, 0}, {3, 0}, {4, 4000}, {5, 0}, {6, 1000}, {7, 1000}};
    for (const auto &w : widths) {
        SCOPED_TRACE(w.column);
        EXPECT_EQ(g->isColumnHidden(w.column), w.twips == 0);
        if (w.twips) { EXPECT_GE(g->columnWidth(w.column), twipsToPixels(w.twips)); }
    }
    EXPECT_EQ(list->width(), twipsToPixels(9000));
}

// A customer whose code has blanks about it (a row brought in from another
// file): the appointments the diary books for it (under the code as its
// customer list shows it, trimmed) and one brought in with the code as the
// customer row holds it are both in the log's appointment list.
TEST_F(DiaryWindowTest, TheContactLogListsTheAppointmentsOfACustomerWithBlanksAboutItsCode)
{
    exec(QStringLiteral("UPDATE Debtors SET Code = ' C7 ' WHERE CompanyCode = '00' AND Code = 'C7'"));
    const QStringList customers = appointmentCustomerList(*db, QStringLiteral("00"));
    const auto picked = std::find_if(customers.begin(), customers.end(),
                                     [](const QString &c) { return c.endsWith(QStringLiteral("\tNorth Customer")); });
    ASSERT_NE(picked, customers.end());
    AppointmentInput booked;
    booked.customerText = *picked;
    booked.details = QStringLiteral("Booked");
    booked.from = booked.to = vb::Date(2024, 5, 1, 9, 0, 0);
    saveAppointment(*db, QStringLiteral("00"), booked);
    exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details) VALUES (?, ?, "
                        "' C7 ', 'Imported')"),
         {Variant(vb::Date(2024, 3, 1, 9, 0, 0)), Variant(vb::Date(2024, 3, 1, 9, 0, 0))});
    add(vb::Date(2024, 4, 1, 9, 0, 0), vb::Date(2024, 4, 1, 9, 0, 0), QStringLiteral("C8"), QStringLiteral("Other"));

    Contact *c = Contact::open(db, {QStringLiteral("00"), QStringLiteral("001"), QStringLiteral(" C7 "), 0},
                               QStringLiteral("North Customer"));
    SalesAgents *list = openAppointmentList(c);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(listedDetails(list), (QStringList{QStringLiteral("Booked"), QStringLiteral("Imported")}));
}

// Opened again for another customer, the log's status boxes show that
// customer's status, or nothing when it has none: the status of the customer
// shown before does not stay there to be saved for the next one. Opened again
// for the same customer without a status row, the boxes keep what was typed.
TEST_F(DiaryWindowTest, TheContactLogsStatusBoxesBelongToTheCustomerItIsOpenedFor)
{
    exec(QStringLiteral("INSERT INTO ContactsStatus (CompanyCode, BranchCode, Code, Status, Comments) VALUES "
                        "('00', '001', 'C7', 'Hot', 'Wants a quote')"));
    const AccountKey c7{QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C7"), 7};
    const AccountKey c8{QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C8"), 8};
    Contact *c = Contact::open(db, c7, QStringLiteral("North Customer"));
    EXPECT_EQ(c->status()->text(), QStringLiteral("Hot"));
    EXPECT_EQ(c->comments()->toPlainText(), QStringLiteral("Wants a quote"));

    c = Contact::open(db, c8, QStringLiteral("South Customer"));
    EXPECT_EQ(c->status()->text(), QString());
    EXPECT_EQ(c->comments()->toPlainText(), QString());
    c->SaveB_Click();
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Code || ':' || Status || ':' || Comments, ',') FROM (SELECT * "
                                  "FROM ContactsStatus ORDER BY Code)")),
              QStringLiteral("C7:Hot:Wants a quote,C8: : "));

    // The same customer again: a row, so its texts; then one without a row keeps the typed texts.
    const AccountKey c9{QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C9"), 9};
    c = Contact::open(db, c9, QStringLiteral("West Customer"));
    c->status()->setText(QStringLiteral("Warm"));
    c = Contact::open(db, c9, QStringLiteral("West Customer"));
    EXPECT_EQ(c->status()->text(), QStringLiteral("Warm"));
    c = Contact::open(db, c7, QStringLiteral("North Customer"));
    EXPECT_EQ(c->status()->text(), QStringLiteral("Hot"));
}

// The first note typed into an empty contact log is written for the log's
// customer when the clerk leaves the grid, presses Save or Exit, the note's
// editor still open.
TEST_F(DiaryWindowTest, TheFirstNoteTypedIntoAnEmptyContactLogIsWrittenForItsCustomer)
{
    const struct {
        const char *name;
        const char *customer;
        std::function<void(Contact *)> done;
    } cases[] = {
            {"leaving the grid", "C1", [](Contact *c) { c->status()->setFocus(); }},
            {"Save", "C2", [](Contact *c) { c->findChild<QPushButton *>(QStringLiteral("SaveB"))->click(); }},
            {"Exit", "C3", [](Contact *c) { c->findChild<QPushButton *>(QStringLiteral("ExitB"))->click(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        const QString code = QString::fromLatin1(c.customer);
        Contact *f = Contact::open(db, {QStringLiteral("00"), QStringLiteral("001"), code, 0}, code);
        QApplication::setActiveWindow(f->window());
        ASSERT_EQ(f->log()->newRowLine(), 0); // an empty log: the new-row line only
        f->grid()->setFocus();
        ASSERT_TRUE(typeGridRow(f->grid(), 0, {{5, QStringLiteral("Rang about the quote")}}));
        c.done(f);
        QApplication::processEvents();
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(CompanyCode || '|' || BranchCode || '|' || Code || '|' || "
                                      "ContactNotes || '|' || [User]) FROM ContactsContact WHERE Code = ?"),
                       {Variant(code)}),
                  QStringLiteral("00|001|%1|Rang about the quote|CLERK").arg(code));
        EXPECT_TRUE(msg.done());
        tavtest::deleteLoadedForms();
    }
}

TEST_F(DiaryWindowTest, MonthScheduleHeadsEveryDayAndCountsACustomerOnce)
{
    for (int h : {9, 11, 15}) add(at(5, 2, h), at(5, 2, h + 1), QStringLiteral("C1"));
    add(at(6, 2, 9), at(6, 2, 10), QStringLiteral("Nobody")); // no such customer: not in the month table
    const QString pdf = tempPath(QStringLiteral("month.pdf"));
    ASSERT_TRUE(printDiarySchedule(*db, QStringLiteral("Month"), vb::Date(2001, 2, 15), pdf));
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("February 2001")));
    EXPECT_TRUE(printed.contains(QStringLiteral("01 Thursday")));
    EXPECT_TRUE(printed.contains(QStringLiteral("28 Wednesday")));
    EXPECT_FALSE(printed.contains(QStringLiteral("29 ")));
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("C1\\s+First Customer\\s+09:00\\s+3"))));
    EXPECT_FALSE(printed.contains(QStringLiteral("Nobody")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.MonthsAppointments WHERE CustomerCode IS NULL"))
                      .toLongLong(),
              28);
}

// A week prints from its Monday 00:00 up to and including the next Monday
// 00:00; a Sunday prints the week that starts the next day, as the week view
// shows it.
TEST_F(DiaryWindowTest, WeekAndDaySchedulesListTheirRows)
{
    const struct {
        vb::Date from;
        const char *details;
        bool onWednesday7, onSunday11;
    } calls[] = {
            {at(4, 3, 9), "Sunday before", false, false},
            {at(5, 3, 9), "Monday visit", true, false},
            {at(11, 3, 9), "Sunday itself", true, false},
            {at(12, 3, 0), "Next Monday midnight", true, true},
            {at(12, 3, 9), "Next week", false, true},
            {at(19, 3, 0), "Following Monday midnight", false, true},
            {at(19, 3, 9), "Following Monday later", false, false},
    };
    for (const auto &c : calls) add(c.from, c.from, QStringLiteral("C1"), QString::fromLatin1(c.details));
    for (const int day : {7, 11}) {
        SCOPED_TRACE(day);
        const QString week = tempPath(QStringLiteral("week%1.pdf").arg(day));
        ASSERT_TRUE(printDiarySchedule(*db, QStringLiteral("Week"), vb::Date(2001, 3, day), week));
        const QString w = pdfText(week);
        for (const auto &c : calls)
            EXPECT_EQ(w.contains(QString::fromLatin1(c.details)), day == 7 ? c.onWednesday7 : c.onSunday11)
                    << c.details;
    }

    exec(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, [Date], Details1) VALUES "
                        "('00', '000', '124', 'C1', ?, 'Fix pump'), ('00', '000', '125', 'C1', ?, 'Other day')"),
         {Variant(vb::Date(2001, 3, 5)), Variant(vb::Date(2001, 3, 6))});
    const QString day = tempPath(QStringLiteral("day.pdf"));
    ASSERT_TRUE(printDiarySchedule(*db, QStringLiteral("Day"), vb::Date(2001, 3, 5), day));
    const QString d = pdfText(day);
    EXPECT_TRUE(d.contains(QStringLiteral("Fix pump")));
    EXPECT_FALSE(d.contains(QStringLiteral("Other day")));
}

// A view text that is none of the three ("Year" typed into the box) prints the
// week layout over the month of the date shown, from its first day 00:00 up to
// its last day 00:00 only.
TEST_F(DiaryWindowTest, AnotherViewTextPrintsTheWeekLayoutOverTheMonth)
{
    const struct {
        vb::Date from;
        const char *details;
        bool listed;
    } calls[] = {
            {at(28, 2, 9), "End of February", false},
            {at(1, 3, 0), "First of March midnight", true},
            {at(20, 3, 9), "Mid March", true},
            {at(31, 3, 0), "Last day midnight", true},
            {at(31, 3, 9), "Last day morning", false},
    };
    for (const auto &c : calls) add(c.from, c.from, QStringLiteral("C1"), QString::fromLatin1(c.details));
    const QString pdf = tempPath(QStringLiteral("other.pdf"));
    ASSERT_TRUE(printDiarySchedule(*db, QStringLiteral("Year"), vb::Date(2001, 3, 15), pdf));
    const QString printed = pdfText(pdf);
    for (const auto &c : calls) EXPECT_EQ(printed.contains(QString::fromLatin1(c.details)), c.listed) << c.details;
}

// Rows brought in from another file may hold a midnight written out
// ("2001-03-12 00:00:00"): the week still runs from its Monday 00:00 up to and
// including the next Monday 00:00, and the day keeps its last second.
TEST_F(DiaryWindowTest, SchedulesKeepTheirBoundsWhateverFormAStoredTimeHas)
{
    const struct {
        const char *from;
        const char *details;
        bool listed;
    } week[] = {
            {"2001-03-04 23:59:59", "Sunday before", false},
            {"2001-03-05 00:00:00", "Monday at its start", true},
            {"2001-03-11 23:59:59", "Sunday last second", true},
            {"2001-03-12 00:00:00", "Next Monday midnight", true},
            {"2001-03-12 00:00:01", "Next Monday later", false},
    };
    for (const auto &a : week)
        exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details) VALUES (?, ?, "
                            "'C1', ?)"),
             {Variant(QString::fromLatin1(a.from)), Variant(QString::fromLatin1(a.from)),
              Variant(QString::fromLatin1(a.details))});
    const QString weekPdf = tempPath(QStringLiteral("week.pdf"));
    ASSERT_TRUE(printDiarySchedule(*db, QStringLiteral("Week"), vb::Date(2001, 3, 7), weekPdf));
    const QString w = pdfText(weekPdf);
    for (const auto &a : week) EXPECT_EQ(w.contains(QString::fromLatin1(a.details)), a.listed) << a.details;

    const struct {
        const char *date;
        const char *details;
        bool listed;
    } day[] = {
            {"2001-03-04 23:59:59", "Eve job", false},
            {"2001-03-05 00:00:00", "Midnight job", true},
            {"2001-03-05 23:59:59", "Late job", true},
            {"2001-03-06 00:00:00", "Morrow job", false},
    };
    int number = 200;
    for (const auto &j : day)
        exec(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, [Date], Details1) "
                            "VALUES ('00', '000', ?, 'C1', ?, ?)"),
             {Variant(QString::number(number++)), Variant(QString::fromLatin1(j.date)),
              Variant(QString::fromLatin1(j.details))});
    const QString dayPdf = tempPath(QStringLiteral("day.pdf"));
    ASSERT_TRUE(printDiarySchedule(*db, QStringLiteral("Day"), vb::Date(2001, 3, 5), dayPdf));
    const QString d = pdfText(dayPdf);
    for (const auto &j : day) EXPECT_EQ(d.contains(QString::fromLatin1(j.details)), j.listed) << j.details;
}

// The diary the job card's date button opens lies wholly inside the main
// window's area in a frame at least as large as its form, whether it was
// closed, left open behind the card, minimised or hidden.
TEST_F(DiaryWindowTest, TheJobModeDiaryOpensWholeInsideTheMainWindow)
{
    enum class Before { Closed, Open, Minimised, Hidden };
    for (const Before before : {Before::Closed, Before::Open, Before::Minimised, Before::Hidden}) {
        SCOPED_TRACE(int(before));
        QMdiArea area;
        area.resize(1270, 900);
        FormRegistry::global().setMdiArea(&area);
        area.show();
        if (before != Before::Closed) {
            CalendarApptView::show(db, QStringLiteral("View Of Appointments - Acme Trading"));
            QWidget *frame = formWindow(CalendarApptView::openForm());
            if (before == Before::Minimised) minimiseForm(CalendarApptView::openForm());
            if (before == Before::Hidden) frame->hide();
        }
        // The job card stands at the left of the area, active.
        auto *card = new QWidget;
        card->resize(900, 700);
        QMdiSubWindow *cardFrame = area.addSubWindow(card);
        cardFrame->show();
        cardFrame->move(0, 0);
        area.setActiveSubWindow(cardFrame);

        CalendarApptView *f = CalendarApptView::openForJob(db, vb::Date(2024, 3, 5), [](const vb::Date &, const QString &) {});
        QCoreApplication::processEvents();
        QMdiSubWindow *sub = formSubWindow(f);
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->isVisible());
        EXPECT_FALSE(sub->isMinimized());
        EXPECT_TRUE(area.viewport()->rect().contains(sub->geometry()));
        EXPECT_GE(sub->width(), f->width());
        EXPECT_GE(sub->height(), f->height());
        EXPECT_TRUE(sub->rect().contains(f->geometry()));
        EXPECT_GE(f->width(), twipsToPixels(CalendarApptView::kShownWidthTwips));
        // The Print button clear of the date boxes beside it.
        const QRect print = f->findChild<QWidget *>(QStringLiteral("PrintB"))->geometry();
        EXPECT_FALSE(print.intersects(f->findChild<QWidget *>(QStringLiteral("DateToView"))->geometry()));
        EXPECT_FALSE(print.intersects(f->findChild<QWidget *>(QStringLiteral("PeriodToView"))->geometry()));
        QWidget *grid = f->findChild<QTableWidget *>(QStringLiteral("Grid1"));
        EXPECT_TRUE(area.viewport()->rect().contains(QRect(grid->mapTo(area.viewport(), QPoint(0, 0)), grid->size())));
        EXPECT_EQ(area.activeSubWindow(), sub);

        tavtest::deleteLoadedForms();
        FormRegistry::global().setMdiArea(nullptr);
    }
}

// The editor and the contact log open at their own places in the main window
// with their own frames: the editor fixed without minimise or maximise, the
// contact log sizable. A window moved by the clerk keeps its place when it is
// shown again.
TEST_F(DiaryWindowTest, TheEditorAndTheContactLogOpenAtTheirOwnPlacesInTheirFrames)
{
    struct Case {
        const char *name;
        std::function<QWidget *()> open;
        double left, top;
        FormBorder border;
        FrameButtons buttons;
    };
    const std::vector<Case> cases = {
            {"editor",
             [&]() -> QWidget * {
                 CalendarApptView::form(db)->NewAppointmentButton_Click();
                 return Appointment::openForm();
             },
             36, 324, FormBorder::FixedSingle, FrameButtons::None},
            {"contact log",
             [&]() -> QWidget * {
                 return Contact::open(db, {QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), 0},
                                      QStringLiteral("First Customer"));
             },
             48, 348, FormBorder::Sizable, FrameButtons::MinimiseAndMaximise},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMdiArea area;
        area.resize(1270, 900);
        FormRegistry::global().setMdiArea(&area);
        area.show();
        QWidget *f = c.open();
        ASSERT_NE(f, nullptr);
        QMdiSubWindow *sub = formSubWindow(f);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->pos(), QPoint(twipsToPixels(c.left), twipsToPixels(c.top)));
        EXPECT_EQ(formBorder(f), c.border);
        EXPECT_EQ(formFrameButtons(f), c.buttons);
        if (c.border != FormBorder::Sizable) {
            EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
        }

        sub->move(200, 150);
        c.open();
        EXPECT_EQ(sub->pos(), QPoint(200, 150));

        tavtest::deleteLoadedForms();
        FormRegistry::global().setMdiArea(nullptr);
    }
}

// A click on the date or on the view kind rebuilds the view from the table,
// so an appointment written meanwhile shows up.
TEST_F(DiaryWindowTest, AClickOnTheDateOrTheViewKindRebuildsTheView)
{
    for (const char *control : {"DateToView", "PeriodToView"}) {
        SCOPED_TRACE(control);
        CalendarApptView *f = diary(QStringLiteral("Day"), vb::Date(2001, 3, 7));
        f->present();
        const int row = slotRow(QStringLiteral("09:00"));
        ASSERT_EQ(f->grid()->item(row, 1)->text(), QString());
        const auto id = add(at(7, 3, 9), at(7, 3, 10));
        QWidget *box = f->findChild<QWidget *>(QString::fromLatin1(control));
        QLineEdit *text = box->findChild<QLineEdit *>();
        ASSERT_NE(text, nullptr);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), text->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(text, &press);
        EXPECT_EQ(f->grid()->item(row, 1)->text(), QString::number(id));
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        exec(QStringLiteral("DELETE FROM Appointments"));
    }
}

// A date typed over the diary's date box, after a click into it or Ctrl+A and
// Backspace, is the date the box takes and the view shows, every part of it.
TEST_F(DiaryWindowTest, ADateTypedOverTheDateBoxIsTheDayShown)
{
    const auto id = add(vb::Date(2002, 1, 31, 9, 0), vb::Date(2002, 1, 31, 10, 0));
    const struct {
        const char *typed;
        vb::Date day;
    } cases[] = {{"31/1/2002", vb::Date(2002, 1, 31)}, {"5/3/2001", vb::Date(2001, 3, 5)},
                 {"1/2/2003", vb::Date(2003, 2, 1)}, {"15/03/2001", vb::Date(2001, 3, 15)}};
    for (const bool click : {false, true})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (click ? " after a click" : " after Ctrl+A, Backspace"));
            CalendarApptView *f = diary(QStringLiteral("Day"), vb::Date(2001, 12, 15));
            f->present();
            QDateEdit *box = f->findChild<QDateEdit *>(QStringLiteral("DateToView"));
            QLineEdit *text = box->findChild<QLineEdit *>();
            box->setFocus();
            const auto keyTo = [box](int key, Qt::KeyboardModifiers modifiers, const QString &typed) {
                QKeyEvent press(QEvent::KeyPress, key, modifiers, typed);
                QCoreApplication::sendEvent(box, &press);
                QKeyEvent release(QEvent::KeyRelease, key, modifiers, typed);
                QCoreApplication::sendEvent(box, &release);
            };
            if (click) {
                const QPointF at(4, text->height() / 2);
                for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent e(type, at, text->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                    QCoreApplication::sendEvent(text, &e);
                }
            } else {
                keyTo(Qt::Key_A, Qt::ControlModifier, QString());
                keyTo(Qt::Key_Backspace, Qt::NoModifier, QString());
            }
            for (const QChar ch : QString::fromLatin1(c.typed))
                keyTo(ch.isDigit() ? Qt::Key_0 + ch.digitValue() : Qt::Key_Slash, Qt::NoModifier, QString(ch));
            EXPECT_EQ(vb::Date(box->date()), c.day);
            EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("ViewDescription"))->text(),
                      vb::Format(Variant(c.day), QStringLiteral("Long Date")));
            EXPECT_EQ(f->grid()->item(slotRow(QStringLiteral("09:00")), 1)->text(),
                      c.day == vb::Date(2002, 1, 31) ? QString::number(id) : QString());
            f->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// The editor's date boxes take a date typed over them as the diary's does:
// the appointment is saved on the day typed.
TEST_F(DiaryWindowTest, TheEditorSavesTheDatesTypedOverItsDateBoxes)
{
    CalendarApptView *f = diary(QStringLiteral("Day"), vb::Date(2001, 12, 15));
    f->openCell(slotRow(QStringLiteral("11:00")), 2);
    Appointment *e = Appointment::openForm();
    ASSERT_NE(e, nullptr);
    e->customer()->setEditText(QStringLiteral("C1"));
    e->details()->setPlainText(QStringLiteral("Typed dates"));
    const auto typeOver = [e](const char *name, const QString &typed) {
        QDateEdit *box = e->findChild<QDateEdit *>(QString::fromLatin1(name));
        box->setFocus();
        const auto keyTo = [box](int key, Qt::KeyboardModifiers modifiers, const QString &t) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers, t);
            QCoreApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, key, modifiers, t);
            QCoreApplication::sendEvent(box, &release);
        };
        keyTo(Qt::Key_A, Qt::ControlModifier, QString());
        keyTo(Qt::Key_Backspace, Qt::NoModifier, QString());
        for (const QChar ch : typed)
            keyTo(ch.isDigit() ? Qt::Key_0 + ch.digitValue() : Qt::Key_Slash, Qt::NoModifier, QString(ch));
        return vb::Date(box->date());
    };
    EXPECT_EQ(typeOver("FromDate", QStringLiteral("31/1/2002")), vb::Date(2002, 1, 31));
    EXPECT_EQ(typeOver("ToDate", QStringLiteral("1/2/2002")), vb::Date(2002, 2, 1));
    e->AcceptSave_Click();
    EXPECT_EQ(text(QStringLiteral("SELECT substr(FromDateTime, 1, 10) || ' ' || substr(ToDateTime, 1, 10) FROM "
                                  "Appointments")),
              QStringLiteral("2002-01-31 2002-02-01"));
}

// A new appointment without a customer is saved only after OK (Cancel leaves
// the editor open and writes nothing), with an empty code. Delete asks: No
// keeps the row and the editor; Yes deletes and closes; a new appointment
// never saved is simply dropped.
TEST_F(DiaryWindowTest, TheEditorAsksBeforeAnEmptyCustomerAndBeforeADelete)
{
    CalendarApptView *f = diary(QStringLiteral("Day"), vb::Date(2001, 3, 7));
    f->openCell(slotRow(QStringLiteral("11:00")), 2);
    Appointment *e = Appointment::openForm();
    ASSERT_NE(e, nullptr);
    e->customer()->setEditText(QStringLiteral("  "));
    e->details()->setPlainText(QStringLiteral(" Call back "));
    ScriptedMsg msg(gtestMsgFailure());
    const ExpectedBox noCustomer{QStringLiteral("No Appointment Details"), vbCancel,
                                 QStringLiteral("No customer captured!\n\nThis is OK but it will not link back to a "
                                                "customer - if this is acceptable select OK else select Cancel"),
                                 MsgIcon::Information, MsgButtons::OKCancel};
    msg.expect(noCustomer);
    e->AcceptSave_Click();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Appointments")).toLongLong(), 0);
    EXPECT_EQ(Appointment::openForm(), e);
    ExpectedBox accept = noCustomer;
    accept.answer = vbOK;
    msg.expect(accept);
    e->AcceptSave_Click();
    EXPECT_EQ(text(QStringLiteral("SELECT '[' || CustomerCode || '][' || Details || ']' FROM Appointments")),
              QStringLiteral("[][Call back]"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Appointment::openForm(), nullptr);

    const ExpectedBox confirm{QStringLiteral("Confirm Appointment Deletion"), vbNo,
                              QStringLiteral("Are You sure that you want to delete this appointment?"),
                              MsgIcon::Question, MsgButtons::YesNo};
    f->openCell(slotRow(QStringLiteral("11:00")), 2);
    e = Appointment::openForm();
    ASSERT_NE(e, nullptr);
    msg.expect(confirm);
    e->DeleteAppointment_Click();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Appointments")).toLongLong(), 1);
    EXPECT_EQ(Appointment::openForm(), e);
    ExpectedBox yes = confirm;
    yes.answer = vbYes;
    msg.expect(yes);
    e->DeleteAppointment_Click();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Appointments")).toLongLong(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Appointment::openForm(), nullptr);
    EXPECT_TRUE(f->grid()->item(slotRow(QStringLiteral("11:00")), 1)->text().isEmpty());

    f->NewAppointmentButton_Click();
    e = Appointment::openForm();
    ASSERT_NE(e, nullptr);
    e->details()->setPlainText(QStringLiteral("Never saved"));
    msg.expect(yes);
    e->DeleteAppointment_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Appointment::openForm(), nullptr);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Appointments")).toLongLong(), 0);
    EXPECT_TRUE(msg.done());
}

// A click on a cell puts its whole text into the grid's tool tip (the month's
// narrow columns cut it).
TEST_F(DiaryWindowTest, AClickOnACellShowsItsTextAsTheToolTip)
{
    add(at(7, 3, 9), at(7, 3, 10), QStringLiteral("C1"), QStringLiteral("Service visit"));
    CalendarApptView *f = diary(QStringLiteral("Month"), vb::Date(2001, 3, 7));
    f->present();
    QTableWidget *g = f->grid();
    const int row = slotRow(QStringLiteral("09:00"));
    g->scrollToItem(g->item(row, 14));
    const QRect cell = g->visualItemRect(g->item(row, 14));
    const QPointF point = cell.center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, point, g->viewport()->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(g->viewport(), &click);
    }
    EXPECT_EQ(g->toolTip(), g->item(row, 14)->text());
    EXPECT_TRUE(g->toolTip().contains(QStringLiteral("Service visit")));
}

// A drag starts only from the view the grid shows: with the right button
// held over an appointment's cell it picks the appointment up, in the day,
// week and month views; once a text that is no kind of view stands in the
// view list, no drag begins (the drop would have no day or time to use).
TEST_F(DiaryWindowTest, ARightButtonDragStartsOnlyUnderAKnownView)
{
    const auto id = add(at(7, 3, 9), at(7, 3, 10), QStringLiteral("C1"), QStringLiteral("Service visit"));
    std::vector<std::int64_t> dragged;
    dragDriver() = [&](QDrag *drag, Qt::DropActions) {
        dragged.push_back(CalendarApptView::appointmentOf(drag->mimeData()));
        return Qt::IgnoreAction;
    };
    struct Restore {
        ~Restore() { dragDriver() = {}; }
    } restore;
    const struct {
        const char *view;  // the grid's view
        const char *typed; // then typed into the view list
        int column;        // the appointment's text column
        bool drags;
    } cases[] = {{"Day", "Day", 2, true},   {"Week", "Week", 6, true},  {"Month", "Month", 14, true},
                 {"Day", "Year", 2, false}, {"Week", "week", 6, false}, {"Month", "", 14, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.view) + " then " + c.typed);
        dragged.clear();
        CalendarApptView *f = diary(QString::fromLatin1(c.view), vb::Date(2001, 3, 7));
        f->present();
        f->setViewText(QString::fromLatin1(c.typed));
        QTableWidget *g = f->grid();
        const int row = slotRow(QStringLiteral("09:00"));
        ASSERT_EQ(f->view()->appointmentAt(row, c.column), id);
        g->scrollToItem(g->item(row, c.column));
        const QPoint from = g->visualItemRect(g->item(row, c.column)).center();
        const QPoint to = from + QPoint(QApplication::startDragDistance() + 5, 0);
        QMouseEvent press(QEvent::MouseButtonPress, from, g->viewport()->mapToGlobal(from), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(g->viewport(), &press);
        QMouseEvent move(QEvent::MouseMove, to, g->viewport()->mapToGlobal(to), Qt::NoButton, Qt::RightButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(g->viewport(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, g->viewport()->mapToGlobal(to), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(g->viewport(), &release);
        EXPECT_EQ(dragged, c.drags ? std::vector<std::int64_t>{id} : std::vector<std::int64_t>{});
    }
}

// The contact log's grid follows the window: as wide as the window less 150
// twips, its note column the grid's width less 4400 and the comments the
// grid's less 150; as high as the window less 2050.
// The contact log's buttons and labels carry their captions as designed,
// access keys only where the design has one (Exit).
TEST_F(DiaryWindowTest, TheContactLogsCaptionsAreAsDesigned)
{
    Contact *c = Contact::open(db, {QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), 0},
                               QStringLiteral("First Customer"));
    const struct {
        const char *control;
        const char *caption;
    } cases[] = {{"ExitB", "E&xit"},        {"SaveB", "Save"},
                 {"CalendarB", "Calendar"}, {"CustomerAppointments", "Apptments"},
                 {"Label1_0", "Status"},    {"Label1_1", "Comments"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.control);
        const QString name = QString::fromLatin1(k.control);
        if (auto *b = c->findChild<QPushButton *>(name))
            EXPECT_EQ(b->text(), QString::fromLatin1(k.caption));
        else if (auto *l = c->findChild<QLabel *>(name))
            EXPECT_EQ(l->text(), QString::fromLatin1(k.caption));
        else
            ADD_FAILURE() << "no such control";
    }
}

// The contact log's two labels stand clear of the buttons, also when the
// buttons are wider than designed to hold their captions in the screen's
// font: "Comments" starts where "Status" does, not over the Apptments button.
TEST_F(DiaryWindowTest, TheContactLogsLabelsStandClearOfItsButtons)
{
    // As wide as a large screen font makes them.
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.5);
    QApplication::setFont(large);
    Contact *c = Contact::open(db, {QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), 0},
                               QStringLiteral("First Customer"));
    QApplication::setFont(normal);
    auto *status = c->findChild<QLabel *>(QStringLiteral("Label1_0"));
    auto *comments = c->findChild<QLabel *>(QStringLiteral("Label1_1"));
    ASSERT_NE(status, nullptr);
    ASSERT_NE(comments, nullptr);
    EXPECT_EQ(comments->x(), status->x());
    for (const QPushButton *b : c->findChildren<QPushButton *>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(status->geometry().intersects(b->geometry()));
        EXPECT_FALSE(comments->geometry().intersects(b->geometry()));
    }
}

// The appointment editor's captions as designed: only Exit has an access
// key; the six labels, in their order on the window, have none.
TEST_F(DiaryWindowTest, TheAppointmentEditorsCaptionsAreAsDesigned)
{
    Appointment *e = Appointment::form(db);
    const struct {
        const char *control;
        const char *caption;
    } buttons[] = {{"Exit", "E&xit"}, {"AcceptSave", "Accept / Save"}, {"DeleteAppointment", "Delete Appt"}};
    for (const auto &k : buttons) {
        SCOPED_TRACE(k.control);
        auto *b = e->findChild<QPushButton *>(QString::fromLatin1(k.control));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromLatin1(k.caption));
    }
    QStringList labels;
    for (const QLabel *l : e->findChildren<QLabel *>()) labels << l->text();
    EXPECT_EQ(labels, QStringList({"From Date", "From Time", "Customer", "To Date", "To Time", "Details"}));
}

TEST_F(DiaryWindowTest, TheContactLogsGridFollowsTheWindow)
{
    Contact *c = Contact::open(db, {QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), 0},
                               QStringLiteral("First Customer"));
    c->resize(twipsToPixels(9000), twipsToPixels(6000));
    auto *grid = c->findChild<QWidget *>(QStringLiteral("TDBGridS1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->width(), twipsToPixels(8850));
    EXPECT_EQ(grid->height(), twipsToPixels(3950));
    EXPECT_EQ(c->findChild<QWidget *>(QStringLiteral("ContactComments"))->width(), twipsToPixels(8700));
    EXPECT_EQ(static_cast<QTableView *>(grid)->columnWidth(5), twipsToPixels(8850 - 4400));
}

// Print with the printer choice cancelled: the printer warning, and no
// schedule is shown, for every kind of view. The printer is chosen with the
// ordinary pointer (the hourglass of the preparation is off) and no hourglass
// is left behind.
TEST_F(DiaryWindowTest, ACancelledPrinterChoicePrintsNoSchedule)
{
    add(at(7, 3, 9), at(7, 3, 10));
    auto previewCount = [] {
        int n = 0;
        for (QWidget *w : QApplication::allWidgets()) n += w->inherits("ReportPreview") ? 1 : 0;
        return n;
    };
    for (const char *view : {"Day", "Week", "Month"}) {
        SCOPED_TRACE(view);
        CalendarApptView *f = diary(QString::fromLatin1(view), vb::Date(2001, 3, 7));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Printer Selection Error"), vbOK,
                    QStringLiteral("Unable to select the specified printer!\n\nChoose a valid printer in the printer "
                                   "settings."),
                    MsgIcon::Exclamation});
        // Read while the printer form is up, before it is answered.
        std::optional<bool> hourglassWhileChoosing;
        answerPrinterForm("btnCancel", false,
                          [&] { hourglassWhileChoosing = QApplication::overrideCursor() != nullptr; });
        f->PrintB_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(hourglassWhileChoosing, std::optional<bool>(false));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(previewCount(), 0);
    }
}

// A failing schedule print (here its layout missing) goes to the error handler
// under "Weekly Schedule", whatever the kind, and prints nothing.
TEST_F(DiaryWindowTest, AFailingScheduleIsReportedUnderWeeklyScheduleAndPrintsNothing)
{
    add(at(7, 3, 9), at(7, 3, 10));
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    for (const char *view : {"Day", "Week", "Month"}) {
        SCOPED_TRACE(view);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Report File Not Found"), vbOK);
        const QString pdf = tempPath(QStringLiteral("%1.pdf").arg(QLatin1String(view)));
        EXPECT_FALSE(printDiarySchedule(*db, QString::fromLatin1(view), vb::Date(2001, 3, 7), pdf));
        EXPECT_TRUE(msg.done());
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("Called From - Weekly Schedule")), 3);
}

// The month's work table is cleared first, as every report's work table is:
// a table that cannot be dropped (here still being read) is reported by the
// clearing under its own name, and a retry clears it and prints the month.
TEST_F(DiaryWindowTest, TheMonthsWorkTableIsClearedUnderItsOwnName)
{
    add(at(5, 2, 9), at(5, 2, 10), QStringLiteral("C1"));
    ASSERT_TRUE(printDiarySchedule(*db, QStringLiteral("Month"), vb::Date(2001, 2, 15),
                                   tempPath(QStringLiteral("first.pdf"))));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    std::optional<Statement> reading(std::in_place, *db,
                                     QStringLiteral("SELECT DayOfMonth FROM rpt.MonthsAppointments"));
    ASSERT_TRUE(reading->step());
    // The error's question answered Yes once the reading is over.
    struct RetryOnceRead : MessageSink {
        std::optional<Statement> *reading;
        QStringList titles;
        int show(const MsgRequest &box) override
        {
            titles << box.title;
            reading->reset();
            return vbYes;
        }
        std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    } sink;
    sink.reading = &reading;
    MessageSink *before = setMessageSink(&sink);
    const QString pdf = tempPath(QStringLiteral("second.pdf"));
    const bool printed = printDiarySchedule(*db, QStringLiteral("Month"), vb::Date(2001, 2, 15), pdf);
    setMessageSink(before);
    EXPECT_TRUE(printed);
    EXPECT_EQ(sink.titles, QStringList{QStringLiteral("Data Contention")});
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("05 Monday")));
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(log.readAll());
    EXPECT_EQ(written.count(QStringLiteral("Called From - Clearing Reports Table")), 1) << written.toStdString();
    EXPECT_EQ(written.count(QStringLiteral("Called From - Weekly Schedule")), 0) << written.toStdString();
}

// The diary is never smaller than 8196 x 2000 twips; its grid fills the rest.
TEST_F(DiaryWindowTest, TheDiaryKeepsItsLeastSize)
{
    CalendarApptView *f = diary(QStringLiteral("Day"), vb::Date(2001, 3, 7));
    f->present();
    f->resize(100, 100);
    EXPECT_EQ(f->size(), QSize(twipsToPixels(8196), twipsToPixels(2000)));
    EXPECT_EQ(f->grid()->width(), twipsToPixels(8196 - 264));
}

// Made larger, the diary lays itself out by its resize rule and then rebuilds
// the view: New Appointment 150 twips from the right edge with Print directly
// left of it, the view's heading and the grid across the window, the two
// labels and their boxes centred as one group (label, 110 twips, box), and
// the day's text column as wide as the grid less 1200 twips. An appointment
// written meanwhile shows once the window has been resized.
TEST_F(DiaryWindowTest, AResizedDiaryLaysItselfOutAndRebuildsTheView)
{
    CalendarApptView *f = diary(QStringLiteral("Day"), vb::Date(2001, 3, 7));
    f->present();
    const std::int64_t id = add(at(7, 3, 9), at(7, 3, 10));
    const int w = twipsToPixels(12000), h = twipsToPixels(9000);
    f->resize(w, h);
    ASSERT_EQ(f->size(), QSize(w, h));
    const auto geometryOf = [f](const char *name) {
        return f->findChild<QWidget *>(QString::fromLatin1(name))->geometry();
    };
    const QRect newButton = geometryOf("NewAppointmentButton"), print = geometryOf("PrintB");
    EXPECT_NEAR(newButton.right() + 1, w - twipsToPixels(150), 1);
    EXPECT_NEAR(print.right() + 1, newButton.left(), 1);
    EXPECT_NEAR(geometryOf("ViewDescription").width(), twipsToPixels(12000 - 300), 1);
    EXPECT_NEAR(f->grid()->width(), twipsToPixels(12000 - 264), 1);
    EXPECT_GT(f->grid()->height(), twipsToPixels(9000 - 1660));

    const QRect label1 = geometryOf("Label1"), label2 = geometryOf("Label2");
    const QRect period = geometryOf("PeriodToView"), date = geometryOf("DateToView");
    EXPECT_EQ(label2.left(), label1.left());
    EXPECT_EQ(date.left(), period.left());
    EXPECT_NEAR(period.left(), label1.left() + label1.width() + twipsToPixels(110), 1);
    EXPECT_NEAR(label1.left() + (period.right() + 1 - label1.left()) / 2.0, w / 2.0, 1.5);

    EXPECT_NEAR(f->grid()->columnWidth(2), f->grid()->width() - twipsToPixels(1200), 1);
    int row = 0, column = 0;
    ASSERT_TRUE(f->view()->find(id, row, column));
    EXPECT_EQ(f->grid()->item(row, 1)->text(), QString::number(id));
}

// Each opener shows a new diary at its designed place in the main window,
// 48 x 336 twips; a diary the clerk has moved keeps its place when it is
// shown again, and after Exit the next one starts at the designed place.
TEST_F(DiaryWindowTest, ANewDiaryOpensAtItsDesignedPlace)
{
    const std::vector<std::pair<const char *, std::function<CalendarApptView *()>>> openers = {
            {"main menu", [&] { return CalendarApptView::show(db, QStringLiteral("View Of Appointments")); }},
            {"a date", [&] { return CalendarApptView::openAt(db, vb::Date(2024, 3, 5)); }},
            {"job card", [&] {
                 return CalendarApptView::openForJob(db, vb::Date(2024, 3, 5), [](const vb::Date &, const QString &) {});
             }},
    };
    for (const auto &[what, open] : openers) {
        SCOPED_TRACE(what);
        QMdiArea area;
        area.resize(1270, 900);
        FormRegistry::global().setMdiArea(&area);
        area.show();
        CalendarApptView *f = open();
        QMdiSubWindow *sub = formSubWindow(f);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->pos(), QPoint(twipsToPixels(48), twipsToPixels(336)));
        sub->move(200, 150);
        EXPECT_EQ(formSubWindow(open()), sub);
        EXPECT_EQ(sub->pos(), QPoint(200, 150));
        f->Exit_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(CalendarApptView::openForm(), nullptr);
        EXPECT_EQ(formSubWindow(open())->pos(), QPoint(twipsToPixels(48), twipsToPixels(336)));
        tavtest::deleteLoadedForms();
        FormRegistry::global().setMdiArea(nullptr);
    }
}

// Exit destroys the diary: the next reference makes a new one, out of Job
// mode, on today's day view.
TEST_F(DiaryWindowTest, ExitDestroysTheDiaryAndEndsJobMode)
{
    CalendarApptView *f = CalendarApptView::openForJob(db, vb::Date(2001, 3, 7), [](const vb::Date &, const QString &) {});
    f->setViewText(QStringLiteral("Week"));
    ASSERT_EQ(f->tag(), QStringLiteral("Job"));
    f->Exit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CalendarApptView::openForm(), nullptr);
    CalendarApptView *again = CalendarApptView::form(db);
    EXPECT_EQ(again->tag(), QString());
    EXPECT_EQ(again->viewText(), QStringLiteral("Day"));
    EXPECT_EQ(again->date(), vb::Date(QDate::currentDate().year(), QDate::currentDate().month(), QDate::currentDate().day()));
}

// The contact log's Calendar button shows the diary in the normal state and
// 9120 twips wide: newly made, and again after the clerk widened and
// minimised it.
TEST_F(DiaryWindowTest, TheContactLogsCalendarButtonShowsTheDiaryAtItsWidth)
{
    QMdiArea area;
    area.resize(1270, 900);
    FormRegistry::global().setMdiArea(&area);
    area.show();
    Contact *c = Contact::open(db, {QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), 0},
                               QStringLiteral("First Customer"));
    c->CalendarB_Click();
    CalendarApptView *d = CalendarApptView::openForm();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->width(), twipsToPixels(9120));
    QMdiSubWindow *frame = formSubWindow(d);
    ASSERT_NE(frame, nullptr);
    frame->resize(frame->width() + 300, frame->height());
    QApplication::processEvents();
    ASSERT_EQ(d->width(), twipsToPixels(9120) + 300);
    frame->showMinimized();
    c->CalendarB_Click();
    QApplication::processEvents();
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(d->width(), twipsToPixels(9120));
    tavtest::deleteLoadedForms();
    FormRegistry::global().setMdiArea(nullptr);
}

// The contact log opens with its note column 2500 twips wide, the date
// column 2000 and the user column at the grid's own width, the first time and when opened again for another customer;
// afterwards the note column follows the window.
TEST_F(DiaryWindowTest, TheContactLogOpensWithTheNoteColumnAtItsWidth)
{
    QMdiArea area;
    area.resize(1270, 900);
    FormRegistry::global().setMdiArea(&area);
    area.show();
    for (const char *code : {"C1", "C2"}) {
        SCOPED_TRACE(code);
        Contact *c = Contact::open(db, {QStringLiteral("00"), QStringLiteral("000"), QString::fromLatin1(code), 0},
                                   QStringLiteral("Customer"));
        QApplication::processEvents();
        EXPECT_EQ(c->grid()->columnWidth(4), twipsToPixels(2000));
        EXPECT_EQ(c->grid()->columnWidth(5), twipsToPixels(2500));
        // The user column is left at the grid's own width.
        EXPECT_EQ(c->grid()->columnWidth(6), c->grid()->horizontalHeader()->defaultSectionSize());
    }
    tavtest::deleteLoadedForms();
    FormRegistry::global().setMdiArea(nullptr);
}

// A leap February heads 29 days; a call with no customer code is left out of
// the month.
TEST_F(DiaryWindowTest, ALeapFebruaryMonthScheduleHas29Days)
{
    // February 2004: 29 fillers; an empty code absent.
    exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details) VALUES "
                        "('2004-02-29 10:30:00', '2004-02-29 11:00:00', '', 'Blank')"));
    exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details) VALUES "
                        "('2004-02-29 14:15:00', '2004-02-29 15:00:00', 'C1', 'Leap')"));
    const QString pdf = tempPath(QStringLiteral("feb.pdf"));
    ASSERT_TRUE(printDiarySchedule(*db, QStringLiteral("Month"), vb::Date(2004, 2, 1), pdf));
    const QString m = pdfText(pdf);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.MonthsAppointments WHERE CustomerCode IS NULL"))
                      .toLongLong(),
              29);
    EXPECT_EQ(db->scalar(QStringLiteral(
                                 "SELECT group_concat(DayOfMonth || '|' || Expr1 || '|' || CustomerCode || '|' || "
                                 "CountOfAppointmentID) FROM rpt.MonthsAppointments WHERE CustomerCode IS NOT NULL"))
                      .toText(),
              QStringLiteral("29|14:15|C1|1"));
    EXPECT_TRUE(m.contains(QStringLiteral("29 Sunday")));
}

// A drop is placed by the pointer: right of the last column it falls on the
// last column, below the last row on the last row, as on any other cell.
TEST_F(DiaryWindowTest, ADropPastTheLastColumnOrRowTakesTheLastOne)
{
    const auto id = add(at(7, 3, 9), at(7, 3, 10));
    CalendarApptView *f = diary(QStringLiteral("Week"), vb::Date(2001, 3, 7));
    f->present();
    f->resize(f->width(), 2400);
    QTableWidget *g = f->grid();
    const int last = g->columnCount() - 1;
    ASSERT_GT(g->viewport()->height(),
              g->rowViewportPosition(g->rowCount() - 1) + g->rowHeight(g->rowCount() - 1) + 10);
    ASSERT_LT(g->columnViewportPosition(last) + g->columnWidth(last), g->viewport()->width() - 4);
    const auto dropAt = [&](const QPoint &p) {
        const std::unique_ptr<QMimeData> m = mime(id);
        QDragEnterEvent enter(p, Qt::MoveAction, m.get(), Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(g->viewport(), &enter);
        QDropEvent drop(QPointF(p), Qt::MoveAction, m.get(), Qt::NoButton, Qt::NoModifier, QEvent::Drop);
        QCoreApplication::sendEvent(g->viewport(), &drop);
    };
    // On Tuesday's 14:00 cell, then right of Sunday's column on that row.
    const int row = slotRow(QStringLiteral("14:00"));
    dropAt(g->visualItemRect(g->item(row, 4)).center());
    EXPECT_EQ(fromOf(id), at(6, 3, 14));
    dropAt(QPoint(g->viewport()->width() - 2, g->rowViewportPosition(row) + 2));
    EXPECT_EQ(fromOf(id), at(11, 3, 14));
    // Below the last row, under Monday's column.
    dropAt(QPoint(g->columnViewportPosition(2) + 5, g->viewport()->height() - 3));
    EXPECT_EQ(fromOf(id), at(5, 3, 23, 30));
}

// The slot of a drop is the one the clerk let go over. While the conflict
// question is open the diary may be rebuilt (it is active again when the box
// closes) with another clerk's appointment that puts a row in above the slot;
// Yes still moves the appointment to the day and time dropped on.
TEST_F(DiaryWindowTest, ADropAnsweredAfterARebuildMovesToTheSlotDroppedOn)
{
    add(at(5, 3, 8), at(5, 3, 9));
    add(at(5, 3, 14), at(5, 3, 15));
    const auto moving = add(at(6, 3, 9), at(6, 3, 10));
    CalendarApptView *f = diary(QStringLiteral("Week"), vb::Date(2001, 3, 7));
    const int row = slotRow(QStringLiteral("14:00"));
    ASSERT_EQ(f->view()->slotMinutes(row), 14 * 60);
    // Another clerk's second 08:00 appointment of Monday, shown by the rebuild
    // that runs while the box is up.
    addAnotherClerksAppointmentWhileAsked(f);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Conflicting Appointments"), vbYes);
    f->dropOn(row, 2, mime(moving).get());
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(fromOf(moving), at(5, 3, 14));
}

// A drop onto a taken row of an appointment with a job card, the diary rebuilt
// with another clerk's appointment while the question is up: No moves neither
// the appointment nor its card; Yes moves both to the day dropped on.
TEST_F(DiaryWindowTest, AJobCardFollowsOnlyADropAnsweredYes)
{
    add(at(5, 3, 14), at(5, 3, 15));
    const auto moving =
            add(at(6, 3, 9), at(6, 3, 10), QStringLiteral("C1"), QStringLiteral("Job"), QStringLiteral("123"));
    CalendarApptView *f = diary(QStringLiteral("Week"), vb::Date(2001, 3, 7));
    const struct {
        int answer;
        vb::Date from, to, card;
    } cases[] = {
            {vbNo, at(6, 3, 9), at(6, 3, 10), vb::Date(2001, 3, 1)},
            {vbYes, at(5, 3, 14), at(5, 3, 15), vb::Date(2001, 3, 5)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        const int row = slotRow(QStringLiteral("14:00"));
        addAnotherClerksAppointmentWhileAsked(f);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Conflicting Appointments"), c.answer);
        f->dropOn(row, 2, mime(moving).get());
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(fromOf(moving), c.from);
        EXPECT_EQ(
                date(QStringLiteral("SELECT ToDateTime FROM Appointments WHERE AppointmentID = ?"), {Variant(moving)}),
                c.to);
        EXPECT_EQ(date(QStringLiteral("SELECT [Date] FROM JobCards WHERE CompanyCode = '00'")), c.card);
    }
}

// Minimised by its frame's button the diary stays the active window and reads
// nothing; restored from its icon it is read afresh, as after any resize: a
// call written meanwhile shows (no activation and no change of size tells it).
TEST_F(DiaryWindowTest, ADiaryRestoredFromItsIconRebuildsTheView)
{
    QMdiArea area;
    area.resize(1270, 900);
    FormRegistry::global().setMdiArea(&area);
    area.show();
    area.activateWindow();
    CalendarApptView *f = CalendarApptView::show(db, QStringLiteral("View Of Appointments - Acme Trading"));
    f->setDate(vb::Date(2001, 3, 7));
    QCoreApplication::processEvents();
    QMdiSubWindow *sub = formSubWindow(f);
    ASSERT_NE(sub, nullptr);
    const QSize size = f->size();
    const int nine = slotRow(QStringLiteral("09:00"));

    sub->showMinimized();
    QCoreApplication::processEvents();
    const std::int64_t id = add(at(7, 3, 9), at(7, 3, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(area.activeSubWindow(), sub);
    EXPECT_EQ(f->grid()->item(nine, 1)->text(), QString()); // nothing is read while minimised

    sub->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(area.activeSubWindow(), sub);
    EXPECT_EQ(f->size(), size);
    EXPECT_EQ(f->grid()->item(nine, 1)->text(), QString::number(id));

    for (QWidget *w : FormRegistry::global().loadedForms()) delete w;
    FormRegistry::global().clear();
    FormRegistry::global().setMdiArea(nullptr);
}
