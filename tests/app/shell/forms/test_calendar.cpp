#include "tav_test.h"

#include "shell/forms/Calendar.h"

#include "base/tav_error.h"
#include "ui/FormRegistry.h"
#include "value/format.h"
#include "value/locale.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QToolButton>

namespace {

class CalendarTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        Locale::reset();
    }
    void TearDown() override
    {
        if (Calendar *c = Calendar::openPicker()) c->close();
        FormRegistry::global().setMdiArea(nullptr);
        CalendarTargetControl = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qputenv("TAV_LOCALE", "en_US");
        Locale::reset();
        TavTest::TearDown();
    }

    // A form with a date box at (left, top) in pixels.
    struct DateForm {
        QWidget form;
        QLineEdit *box;
        DateForm(int left = 40, int top = 200, int width = 100)
        {
            form.setObjectName(QStringLiteral("Invoice"));
            form.resize(600, 400);
            box = new QLineEdit(&form);
            box->setObjectName(QStringLiteral("InvDate"));
            box->setGeometry(left, top, width, 20);
        }
    };

    static QTableWidget *grid(Calendar *c) { return c->findChild<QTableWidget *>(QStringLiteral("Grid1")); }
    static QString label(Calendar *c, const char *name)
    {
        return c->findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    // The cell showing a day (row, column), or (-1, -1).
    static std::pair<int, int> cellOf(Calendar *c, int day)
    {
        QTableWidget *g = grid(c);
        for (int r = 1; r < g->rowCount(); ++r)
            for (int col = 0; col < 7; ++col)
                if (g->item(r, col) && g->item(r, col)->text() == u' ' + QString::number(day)) return {r, col};
        return {-1, -1};
    }

    // A main window's area (the registry's) holding a form with a date box
    // at 900, 3750 twips, 1350 wide.
    static QMdiSubWindow *cashBookIn(QMdiArea &area, QLineEdit *&box)
    {
        area.resize(1000, 800);
        area.show();
        FormRegistry::global().setMdiArea(&area);
        auto *form = new QWidget;
        form->setObjectName(QStringLiteral("CashBook"));
        form->resize(500, 400);
        box = new QLineEdit(form);
        box->setGeometry(60, 250, 90, 20);
        QMdiSubWindow *sub = area.addSubWindow(form);
        sub->show();
        return sub;
    }

    Calendar *openFor(QLineEdit *box)
    {
        CalendarTargetControl = box;
        Calendar::CalendarSelfLoad();
        Calendar *c = Calendar::openPicker();
        EXPECT_NE(c, nullptr);
        return c;
    }
};

} // namespace

TEST_F(CalendarTest, GridRowsFollowTheWeeksOfTheMonth)
{
    Calendar c;
    struct Case {
        int year, month, rows, firstWeekday, days;
    };
    const Case cases[] = {
            {2010, 2, 5, 1, 28}, // starts on a Monday, 28 days
            {2009, 3, 7, 7, 31}, // starts on a Sunday, 31 days
            {2002, 6, 6, 6, 30}, // starts on a Saturday, 30 days
            {2024, 2, 6, 4, 29}, // leap year, starts on a Thursday
    };
    for (const Case &k : cases) {
        c.setShownDate(QDate(k.year, k.month, 15));
        SCOPED_TRACE(k.year * 100 + k.month);
        EXPECT_EQ(c.gridRows(), k.rows);
        EXPECT_EQ(grid(&c)->rowCount(), k.rows);
        EXPECT_EQ(c.firstWeekday(), k.firstWeekday);
        EXPECT_EQ(c.daysInShownMonth(), k.days);
        EXPECT_EQ(cellOf(&c, k.days).first > 0, true);
        EXPECT_EQ(cellOf(&c, k.days + 1).first, -1);
    }
}

TEST_F(CalendarTest, DaysInMonthByRegionalMonthName)
{
    EXPECT_EQ(Calendar::DaysInMonth(QStringLiteral("February"), QStringLiteral("2100")), 28);
    EXPECT_EQ(Calendar::DaysInMonth(QStringLiteral("February"), QStringLiteral("2000")), 29);
    EXPECT_EQ(Calendar::DaysInMonth(QStringLiteral("February"), QStringLiteral("2024")), 29);
    EXPECT_EQ(Calendar::DaysInMonth(QStringLiteral("April"), QStringLiteral("2023")), 30);
    EXPECT_EQ(Calendar::DaysInMonth(QStringLiteral("December"), QStringLiteral("1999")), 31);
    // No month of that name: already day 28 is no date.
    EXPECT_EQ(Calendar::DaysInMonth(QStringLiteral("Smarch"), QStringLiteral("2023")), 27);
}

TEST_F(CalendarTest, FirstRowLeavesTheDaysBeforeTheFirstEmpty)
{
    Calendar c;
    c.setShownDate(QDate(2023, 3, 20)); // 1 March 2023 is a Wednesday
    QTableWidget *g = grid(&c);
    const QStringList header = {"M", "T", "W", "T", "F", "S", "S"};
    for (int col = 0; col < 7; ++col) EXPECT_EQ(g->item(0, col)->text(), header[col]);
    EXPECT_EQ(g->item(1, 0)->text(), QString());
    EXPECT_EQ(g->item(1, 1)->text(), QString());
    EXPECT_EQ(g->item(1, 2)->text(), QStringLiteral(" 1"));
    EXPECT_EQ(g->item(1, 6)->text(), QStringLiteral(" 5"));
    EXPECT_EQ(g->item(2, 0)->text(), QStringLiteral(" 6"));
    EXPECT_EQ(label(&c, "MonthLabel"), QStringLiteral("March"));
    EXPECT_EQ(label(&c, "YearLabel"), QStringLiteral("2023"));
}

TEST_F(CalendarTest, DoubleClickOnADayWritesTheShortDateAndCloses)
{
    DateForm f;
    f.form.show();
    Calendar *c = openFor(f.box);
    ASSERT_TRUE(c);
    c->setShownDate(QDate(2004, 3, 1));
    const auto [row, col] = cellOf(c, 5);
    ASSERT_GT(row, 0);
    c->Grid1_DblClick(row, col);
    EXPECT_EQ(f.box->text(), QStringLiteral("3/5/2004"));
    EXPECT_EQ(f.box->text(), vb::Format(Variant(vb::Date(2004, 3, 5)), QStringLiteral("Short Date")));
    EXPECT_EQ(f.form.focusWidget(), f.box);
    EXPECT_EQ(Calendar::openPicker(), nullptr);
    EXPECT_FALSE(FormRegistry::global().isFormLoaded(QStringLiteral("Calendar")));
}

TEST_F(CalendarTest, EmptyCellOrHeaderWritesNothingButCloses)
{
    DateForm f;
    f.form.show();
    f.box->setText(QStringLiteral("keep"));
    for (const auto &cell : {std::pair{1, 0}, std::pair{0, 3}}) {
        Calendar *c = openFor(f.box);
        ASSERT_TRUE(c);
        c->setShownDate(QDate(2023, 3, 1)); // row 1, column 0 is empty
        c->Grid1_DblClick(cell.first, cell.second);
        EXPECT_EQ(f.box->text(), QStringLiteral("keep"));
        EXPECT_EQ(Calendar::openPicker(), nullptr);
        EXPECT_EQ(f.form.focusWidget(), f.box);
    }
}

TEST_F(CalendarTest, PickUsesTheRegionalShortDateAndMonthNames)
{
    qputenv("TAV_LOCALE", "de_DE");
    Locale::reset();
    DateForm f;
    f.form.show();
    Calendar *c = openFor(f.box);
    ASSERT_TRUE(c);
    c->setShownDate(QDate(2004, 3, 1));
    EXPECT_EQ(label(c, "MonthLabel"), QStringLiteral("März"));
    EXPECT_EQ(Calendar::DaysInMonth(QStringLiteral("Februar"), QStringLiteral("2100")), 28);
    const auto [row, col] = cellOf(c, 5);
    c->Grid1_DblClick(row, col);
    EXPECT_EQ(f.box->text(), QStringLiteral("05.03.2004"));
}

TEST_F(CalendarTest, OpensAtTodaysMonthAndASecondCallOnlyChangesTheTarget)
{
    DateForm first;
    first.box->setText(QStringLiteral("1/1/1999"));
    first.form.show();
    Calendar *c = openFor(first.box);
    ASSERT_TRUE(c);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(c->shownDate().year(), today.year());
    EXPECT_EQ(c->shownDate().month(), today.month());

    c->setShownDate(QDate(2004, 3, 1));
    const QPoint placed = c->pos();
    DateForm second(300, 300);
    second.form.show();
    EXPECT_EQ(openFor(second.box), c);
    EXPECT_EQ(c->shownDate(), QDate(2004, 3, 1));
    EXPECT_EQ(c->pos(), placed);
    const auto [row, col] = cellOf(c, 5);
    c->Grid1_DblClick(row, col);
    EXPECT_EQ(second.box->text(), QStringLiteral("3/5/2004"));
    EXPECT_EQ(first.box->text(), QStringLiteral("1/1/1999"));
}

TEST_F(CalendarTest, MonthAndYearButtonsUseCalendarArithmetic)
{
    Calendar c;
    c.setShownDate(QDate(2023, 1, 31));
    c.findChild<QToolButton *>(QStringLiteral("MonthIncr"))->click();
    EXPECT_EQ(c.shownDate(), QDate(2023, 2, 28));
    c.findChild<QToolButton *>(QStringLiteral("MonthDecr"))->click();
    EXPECT_EQ(c.shownDate(), QDate(2023, 1, 28));
    c.setShownDate(QDate(2024, 2, 29));
    c.findChild<QToolButton *>(QStringLiteral("YearIncr"))->click();
    EXPECT_EQ(c.shownDate(), QDate(2025, 2, 28));
    EXPECT_EQ(label(&c, "YearLabel"), QStringLiteral("2025"));
    c.findChild<QToolButton *>(QStringLiteral("YearDecr"))->click();
    c.findChild<QToolButton *>(QStringLiteral("YearDecr"))->click();
    EXPECT_EQ(c.shownDate(), QDate(2023, 2, 28));
    EXPECT_EQ(c.gridRows(), 6);
}

TEST_F(CalendarTest, PlacementAboveTheBoxOrAtTheMargins)
{
    struct Case {
        CalendarPlacementInput in;
        int left, top;
    };
    const Case cases[] = {
            // Room above and to the left: above the box, centred on its middle.
            {{3000, 1500, 1000, 2000, 1500, 0}, 1000 + 2000 + 750 - 1164, 3000 + 1500 - 2448},
            // T - height = 300 exactly: no room above.
            {{300, 2448, 0, 5000, 0, 0}, 5000 - 1164, 500},
            {{301, 2448, 0, 5000, 0, 0}, 5000 - 1164, 301},
            // Middle no more than half the width + 200 from the left: 200.
            {{3000, 1500, 0, 1364, 0, 0}, 200, 2052},
            {{3000, 1500, 0, 1365, 0, 0}, 201, 2052},
            // A box in a frame: the frame's left counts.
            {{3000, 1500, 1000, 500, 1000, 2000}, 1000 + 500 + 500 + 2000 - 1164, 2052},
    };
    for (const Case &k : cases) {
        const QPoint p = calendarPlacement(k.in);
        EXPECT_EQ(p.x(), k.left);
        EXPECT_EQ(p.y(), k.top);
    }
}

TEST_F(CalendarTest, OpensAsAChildOfTheMainWindowBesideTheBox)
{
    QMdiArea area;
    QLineEdit *box = nullptr;
    QMdiSubWindow *sub = cashBookIn(area, box);
    sub->move(100, 40); // 1500, 600 twips
    area.setActiveSubWindow(sub);

    Calendar *c = openFor(box);
    ASSERT_TRUE(c);
    ASSERT_NE(formSubWindow(c), nullptr);
    EXPECT_EQ(formSubWindow(c)->mdiArea(), &area);
    // Top: 600 + 3750 - 2448 = 1902; left: 1500 + 900 + 675 - 1164 = 1911.
    EXPECT_EQ(formSubWindow(c)->pos(), QPoint(twipsToPixels(1911), twipsToPixels(1902)));
    EXPECT_EQ(formSubWindow(c)->windowTitle(), QStringLiteral("Calendar"));
}

TEST_F(CalendarTest, WithoutMainWindowItIsATopLevelToolWindow)
{
    DateForm f;
    f.form.show();
    Calendar *c = openFor(f.box);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isWindow());
    EXPECT_EQ(c->windowType(), Qt::Tool);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Calendar"));
    EXPECT_EQ(c->size(), QSize(twipsToPixels(Calendar::kWidthTwips), twipsToPixels(Calendar::kHeightTwips)));
}

TEST_F(CalendarTest, WithoutTargetTheCallersHandlerGetsError91)
{
    CalendarTargetControl = nullptr;
    try {
        Calendar::CalendarSelfLoad();
        FAIL() << "no error";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 91);
    }
    EXPECT_EQ(Calendar::openPicker(), nullptr);
}

// A date picked in the picker inside the main window closes its frame too, and
// the frame it shows in has a close box.
TEST_F(CalendarTest, APickedDateLeavesNoFrameAndTheFrameHasACloseBox)
{
    QMdiArea area;
    QLineEdit *box = nullptr;
    QMdiSubWindow *caller = cashBookIn(area, box);
    area.setActiveSubWindow(caller);

    Calendar *c = openFor(box);
    ASSERT_TRUE(c);
    QMdiSubWindow *frame = formSubWindow(c);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowSystemMenuHint); // the title bar draws the close box only with it
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    const QPointer<QMdiSubWindow> guard(frame);
    c->Grid1_DblClick(2, 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    EXPECT_EQ(area.subWindowList(), QList<QMdiSubWindow *>{caller});
    EXPECT_EQ(area.activeSubWindow(), caller);
    FormRegistry::global().setMdiArea(nullptr);
}

// Every day number is shown whole: the number fits the cell it is drawn in the middle of.
TEST_F(CalendarTest, EveryDayNumberFitsItsCell)
{
    DateForm f;
    f.form.show();
    Calendar *c = openFor(f.box);
    ASSERT_TRUE(c);
    auto *grid = c->findChild<QTableWidget *>(QStringLiteral("Grid1"));
    ASSERT_NE(grid, nullptr);
    c->setShownDate(QDate(2026, 12, 1));
    QStringList days;
    for (int r = 1; r < grid->rowCount(); ++r)
        for (int col = 0; col < 7; ++col) {
            const QString text = grid->item(r, col)->text().trimmed();
            if (text.isEmpty()) continue;
            days << text;
            EXPECT_LE(QFontMetrics(grid->font()).horizontalAdvance(text), grid->columnWidth(col)) << text.toStdString();
            // The room the cell's delegate asks for (what a layout check measures) fits too.
            QStyleOptionViewItem opt;
            opt.initFrom(grid);
            const QModelIndex index = grid->model()->index(r, col);
            EXPECT_LE(grid->itemDelegateForIndex(index)->sizeHint(opt, index).width(), grid->columnWidth(col))
                    << text.toStdString();
        }
    EXPECT_EQ(days.size(), 31);
    EXPECT_EQ(days.last(), "31");
}
