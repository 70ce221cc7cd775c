// The diary's views as values: the days a view shows, the selection, where
// each appointment stands (its start day and slot, the latest of a slot on
// top, nothing held back by another), the headings and cell texts.

#include "diary/diary_fixture.h"

#include "diary/core/DiaryGrid.h"

#include "value/locale.h"

#include <gtest/gtest.h>

namespace {

vb::Date at(int d, int m, int h, int n = 0, int y = 2001) { return vb::Date(y, m, d, h, n); }

DiaryGrid view(Database &db, DiaryKind kind, const vb::Date &date)
{
    return DiaryGrid(kind, date, readDiaryAppointments(db, kind, date));
}

// The row listing the appointment, or -1.
int rowOf(const DiaryGrid &g, std::int64_t id)
{
    int row = -1, column = -1;
    return g.find(id, row, column) ? row : -1;
}

} // namespace

TEST_F(DiaryTest, WeekRunsMondayToSundayAndASundayShowsTheNextWeek)
{
    const struct {
        vb::Date date;
        const char *first;
        const char *last;
        const char *heading;
    } cases[] = {
            {vb::Date(2001, 3, 7), "Monday 05/03/2001", "Sunday 11/03/2001", "Week 10 05/03/2001 - 11/03/2001"},
            {vb::Date(2001, 3, 4), "Monday 05/03/2001", "Sunday 11/03/2001", "Week 10 05/03/2001 - 11/03/2001"},
            {vb::Date(2001, 3, 11), "Monday 12/03/2001", "Sunday 18/03/2001", "Week 11 12/03/2001 - 18/03/2001"},
            // The week number is the Sunday's own, the last of its year.
            {vb::Date(2000, 12, 31), "Monday 01/01/2001", "Sunday 07/01/2001", "Week 54 01/01/2001 - 07/01/2001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.heading);
        const DiaryGrid g = view(*db, DiaryKind::Week, c.date);
        EXPECT_EQ(g.columnCount(), 15);
        EXPECT_EQ(g.rowCount(), 48);
        EXPECT_EQ(g.cell(0, 0), QStringLiteral("Time"));
        EXPECT_EQ(g.cell(0, 2), QString::fromLatin1(c.first));
        EXPECT_EQ(g.cell(0, 14), QString::fromLatin1(c.last));
        EXPECT_EQ(g.description(), QString::fromLatin1(c.heading));
    }
}

// The days' names are the diary's own words, whatever the regional settings;
// only their dates follow the regional short date.
TEST_F(DiaryTest, WeekHeadingsNameTheDaysInTheDiarysOwnWords)
{
    const QByteArray before = qgetenv("TAV_LOCALE");
    qputenv("TAV_LOCALE", "de_DE");
    Locale::reset();
    const DiaryGrid g = view(*db, DiaryKind::Week, vb::Date(2001, 3, 7));
    const QStringList headings = {g.cell(0, 2), g.cell(0, 8), g.cell(0, 14)};
    qputenv("TAV_LOCALE", before);
    Locale::reset();
    EXPECT_EQ(headings, QStringList({QStringLiteral("Monday 05.03.2001"), QStringLiteral("Thursday 08.03.2001"),
                                     QStringLiteral("Sunday 11.03.2001")}));
}

TEST_F(DiaryTest, MonthHasAPairOfColumnsPerDay)
{
    const struct {
        vb::Date date;
        int columns;
        const char *heading;
    } cases[] = {{vb::Date(2001, 2, 15), 57, "February 2001"},
                 {vb::Date(2004, 2, 10), 59, "February 2004"},
                 {vb::Date(2001, 3, 1), 63, "March 2001"},
                 {vb::Date(2001, 3, 31), 63, "March 2001"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.heading);
        const DiaryGrid g = view(*db, DiaryKind::Month, c.date);
        EXPECT_EQ(g.columnCount(), c.columns);
        EXPECT_EQ(g.cell(0, 2), QStringLiteral("1"));
        EXPECT_EQ(g.cell(0, c.columns - 1), QString::number((c.columns - 1) / 2));
        EXPECT_EQ(g.cell(0, 1), QString());
        EXPECT_EQ(g.description(), QString::fromLatin1(c.heading));
    }
}

TEST_F(DiaryTest, EmptyDayShowsTheSlotsFromHalfPastMidnight)
{
    const DiaryGrid g = view(*db, DiaryKind::Day, vb::Date(2001, 3, 7));
    ASSERT_EQ(g.rowCount(), 48);
    ASSERT_EQ(g.columnCount(), 3);
    EXPECT_EQ(g.cell(0, 2), QStringLiteral("Appointment Details"));
    EXPECT_EQ(g.cell(1, 0), QStringLiteral("00:30:00"));
    EXPECT_EQ(g.cell(2, 0), QStringLiteral("01:00:00"));
    EXPECT_EQ(g.cell(47, 0), QStringLiteral("23:30:00"));
    EXPECT_EQ(g.description(), QStringLiteral("Wednesday, 7 March 2001"));
    for (int r = 1; r < 48; ++r) EXPECT_TRUE(g.cell(r, 1).isEmpty() && g.cell(r, 2).isEmpty());
}

// The time column holds each slot's time of day as a time value, shown as the
// regional settings show a time: with its seconds, and on the 12-hour clock
// where the region keeps one.
TEST_F(DiaryTest, TheTimeColumnShowsEachSlotInTheRegionalTimeFormat)
{
    const struct {
        const char *locale;
        const char *first;
        const char *second;
        const char *last;
    } cases[] = {
            {"en_GB", "00:30:00", "01:00:00", "23:30:00"},
            {"en_US", "12:30:00 AM", "1:00:00 AM", "11:30:00 PM"},
    };
    for (const auto &c : cases) {
        tavtest::pointEnvironmentAt(tempDir(), QString::fromLatin1(c.locale));
        Locale::reset();
        for (const DiaryKind kind : {DiaryKind::Day, DiaryKind::Week, DiaryKind::Month}) {
            const DiaryGrid g = view(*db, kind, vb::Date(2001, 3, 7));
            EXPECT_EQ(g.cell(1, 0), QString::fromLatin1(c.first)) << c.locale;
            EXPECT_EQ(g.cell(2, 0), QString::fromLatin1(c.second)) << c.locale;
            EXPECT_EQ(g.cell(47, 0), QString::fromLatin1(c.last)) << c.locale;
        }
    }
}

TEST_F(DiaryTest, DayViewPlacesEachAppointmentInTheFirstSlotNotBeforeItsStart)
{
    const auto first = add(at(7, 3, 9), at(7, 3, 9, 30));
    const auto second = add(at(7, 3, 9), at(7, 3, 10));
    const auto quarter = add(at(7, 3, 9, 15), at(7, 3, 9, 45));
    const auto early = add(at(7, 3, 0, 5), at(7, 3, 1));
    const auto late = add(at(7, 3, 23, 45), at(8, 3, 0, 30));
    const auto earlier = add(at(6, 3, 22), at(7, 3, 1)); // began the day before
    const DiaryGrid g = view(*db, DiaryKind::Day, vb::Date(2001, 3, 7));

    // 48 rows plus the second 09:00 row, plus a second 00:30 row.
    ASSERT_EQ(g.rowCount(), 50);
    const int top = rowOf(g, second);
    EXPECT_EQ(g.cell(top, 0), QStringLiteral("09:00:00"));
    EXPECT_EQ(rowOf(g, first), top + 1); // the later-read one on top
    EXPECT_EQ(g.cell(top + 1, 0), QStringLiteral("09:00:00"));
    EXPECT_EQ(g.cell(rowOf(g, quarter), 0), QStringLiteral("09:30:00"));
    EXPECT_EQ(g.cell(rowOf(g, early), 0), QStringLiteral("00:30:00"));
    EXPECT_EQ(g.cell(rowOf(g, earlier), 0), QStringLiteral("00:30:00"));
    EXPECT_EQ(rowOf(g, late), g.rowCount() - 1);
    EXPECT_EQ(g.cell(rowOf(g, late), 0), QStringLiteral("23:30:00"));
    EXPECT_EQ(g.cell(top, 1), QString::number(second));
    EXPECT_EQ(g.cell(top, 2), QStringLiteral("07/03/2001 09:00 AM - 07/03/2001 10:00 AM C1 Visit"));
}

TEST_F(DiaryTest, ALongAppointmentStandsOnlyInItsStartRowAndNothingIsHeldBack)
{
    const auto longOne = add(at(7, 3, 9), at(7, 3, 11));
    const auto late = add(at(7, 3, 23, 45), at(7, 3, 23, 50));
    const auto after = add(at(7, 3, 23, 50), at(7, 3, 23, 55)); // after the 23:45 one, still shown
    const DiaryGrid g = view(*db, DiaryKind::Day, vb::Date(2001, 3, 7));
    EXPECT_EQ(g.cell(rowOf(g, longOne), 0), QStringLiteral("09:00:00"));
    for (int r = 1; r < g.rowCount(); ++r)
        if (g.cell(r, 0) == QStringLiteral("10:00:00") || g.cell(r, 0) == QStringLiteral("09:30:00")) {
            EXPECT_TRUE(g.cell(r, 1).isEmpty());
        }
    EXPECT_NE(rowOf(g, late), -1);
    EXPECT_NE(rowOf(g, after), -1);
}

TEST_F(DiaryTest, AnAppointmentEndingAtTheDaysStartIsNotShownHoweverItsMidnightIsStored)
{
    // Begun before the period and ending at the very start of its last day: not
    // shown, whether the end's midnight is stored bare (as the editor writes
    // it) or spelled out (as rows brought in from other files hold it). One
    // running half an hour into that day is shown.
    exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details) VALUES "
                        "('2001-03-06 22:00:00', '2001-03-07', 'C1', 'day bare'), "
                        "('2001-03-06 22:00:00', '2001-03-07 00:00:00', 'C1', 'day spelled'), "
                        "('2001-03-06 22:00:00', '2001-03-07 00:30:00', 'C1', 'day into'), "
                        "('2001-03-10 22:00:00', '2001-03-18', 'C1', 'week bare'), "
                        "('2001-03-10 22:00:00', '2001-03-18 00:00:00', 'C1', 'week spelled'), "
                        "('2001-03-10 22:00:00', '2001-03-18 00:30:00', 'C1', 'week into')"));
    const struct {
        DiaryKind kind;
        vb::Date shown;
        QString only;
    } cases[] = {{DiaryKind::Day, vb::Date(2001, 3, 7), QStringLiteral("day into")},
                 {DiaryKind::Week, vb::Date(2001, 3, 14), QStringLiteral("week into")}};
    for (const auto &c : cases) {
        const std::vector<DiaryAppointment> read = readDiaryAppointments(*db, c.kind, c.shown);
        std::vector<QString> details;
        for (const DiaryAppointment &a : read) details.push_back(a.details.toText());
        EXPECT_EQ(details, std::vector<QString>{c.only}) << c.only.toStdString();
        ASSERT_EQ(read.size(), 1u);
        const DiaryGrid g(c.kind, c.shown, read);
        EXPECT_EQ(g.cell(rowOf(g, read[0].id), 0), QStringLiteral("00:30:00"));
    }
}

TEST_F(DiaryTest, WeekAndMonthDoNotLetAnEarlierStartHoldBackLaterDays)
{
    // Began before the week, runs into its last day: Monday's 00:30 row.
    const auto across = add(at(3, 3, 9), at(11, 3, 17));
    const auto mondayEarly = add(at(5, 3, 8), at(5, 3, 9));
    const auto sundayLate = add(at(11, 3, 23, 45), at(11, 3, 23, 59));
    const auto tuesday = add(at(6, 3, 10), at(6, 3, 11));
    add(at(3, 3, 9), at(7, 3, 17)); // ends before the week's last day: not selected
    const DiaryGrid g = view(*db, DiaryKind::Week, vb::Date(2001, 3, 7));
    int row = 0, column = 0;
    ASSERT_TRUE(g.find(across, row, column));
    EXPECT_EQ(column, 2);
    EXPECT_EQ(g.cell(row, 0), QStringLiteral("00:30:00"));
    ASSERT_TRUE(g.find(mondayEarly, row, column));
    EXPECT_EQ(g.cell(row, 0), QStringLiteral("08:00:00"));
    ASSERT_TRUE(g.find(sundayLate, row, column));
    EXPECT_EQ(column, 14);
    EXPECT_EQ(g.cell(row, 0), QStringLiteral("23:30:00"));
    ASSERT_TRUE(g.find(tuesday, row, column));
    EXPECT_EQ(column, 4);
    EXPECT_EQ(g.cell(row, 3), QString::number(tuesday));
    EXPECT_EQ(g.cell(row, 4), QStringLiteral("C1 Visit 06/03/2001 10:00 AM - 06/03/2001 11:00 AM"));
    EXPECT_EQ(g.appointmentAt(row, 3), tuesday);
    EXPECT_EQ(g.appointmentAt(row, 4), tuesday);
    EXPECT_EQ(g.dayOfColumn(4), vb::Date(2001, 3, 6));
    EXPECT_EQ(g.rowCount(), 48); // one appointment per slot and day: no inserted row

    // Month of March: the 11th's late one and the 1st's column.
    const DiaryGrid m = view(*db, DiaryKind::Month, vb::Date(2001, 3, 20));
    ASSERT_TRUE(m.find(sundayLate, row, column));
    EXPECT_EQ(column, 22);
    EXPECT_EQ(m.dayOfColumn(22), vb::Date(2001, 3, 11));
}

// A week's day with three calls at 09:00 and two in the late evening: the rows
// inserted for the morning push the evening's rows down, and the evening's
// calls still stand in their own 23:00 and 23:30 rows; a call at 00:05 on the
// next day stands in that day's 00:30 row; the other days' cells of the
// inserted 09:00 rows are empty.
TEST_F(DiaryTest, AWeekDaysLateCallsStandInTheRowsPushedDownByItsMorning)
{
    const auto a = add(at(8, 3, 9), at(8, 3, 10));
    const auto b = add(at(8, 3, 9), at(8, 3, 10));
    const auto c = add(at(8, 3, 9), at(8, 3, 10));
    const auto eleven = add(at(8, 3, 23), at(8, 3, 23, 15));
    const auto halfPast = add(at(8, 3, 23, 30), at(8, 3, 23, 45));
    const auto early = add(at(9, 3, 0, 5), at(9, 3, 1));
    const DiaryGrid g = view(*db, DiaryKind::Week, vb::Date(2001, 3, 7));
    ASSERT_EQ(g.rowCount(), 50);
    int row = 0, column = 0;
    const struct {
        std::int64_t id;
        const char *time;
        int column;
    } cases[] = {{c, "09:00:00", 8},      {b, "09:00:00", 8},        {a, "09:00:00", 8},
                 {eleven, "23:00:00", 8}, {halfPast, "23:30:00", 8}, {early, "00:30:00", 10}};
    for (const auto &w : cases) {
        SCOPED_TRACE(w.time);
        ASSERT_TRUE(g.find(w.id, row, column));
        EXPECT_EQ(g.cell(row, 0), QString::fromLatin1(w.time));
        EXPECT_EQ(column, w.column);
    }
    // The last placed of the slot on top.
    EXPECT_EQ(rowOf(g, b), rowOf(g, c) + 1);
    EXPECT_EQ(rowOf(g, a), rowOf(g, c) + 2);
    for (int col = 1; col < 15; ++col)
        if (col != 7 && col != 8) { EXPECT_TRUE(g.cell(rowOf(g, c), col).isEmpty()) << col; }
}

TEST_F(DiaryTest, InsertedRowsRunAcrossTheWholeWeek)
{
    const auto a = add(at(6, 3, 10), at(6, 3, 11));
    const auto b = add(at(6, 3, 10), at(6, 3, 12));
    const DiaryGrid g = view(*db, DiaryKind::Week, vb::Date(2001, 3, 7));
    ASSERT_EQ(g.rowCount(), 49);
    const int top = rowOf(g, b);
    EXPECT_EQ(rowOf(g, a), top + 1);
    EXPECT_EQ(g.cell(top, 0), QStringLiteral("10:00:00"));
    for (int c = 1; c < 15; ++c)
        if (c != 3 && c != 4) {
            EXPECT_TRUE(g.cell(top, c).isEmpty()) << c;
        }
}

TEST_F(DiaryTest, ADaysFirstAppointmentOfASlotTakesTheTopRowTheEarlierDaysLeft)
{
    // Monday and Tuesday two at 10:00 each, Wednesday one: Tuesday's first
    // goes into the row inserted for Monday's second, its second gets a row of
    // its own on top, and Wednesday's takes that top row.
    const auto mon1 = add(at(5, 3, 10), at(5, 3, 11));
    const auto mon2 = add(at(5, 3, 10), at(5, 3, 11));
    const auto tue1 = add(at(6, 3, 10), at(6, 3, 11));
    const auto tue2 = add(at(6, 3, 10), at(6, 3, 11));
    const auto wed1 = add(at(7, 3, 10), at(7, 3, 11));
    const DiaryGrid g = view(*db, DiaryKind::Week, vb::Date(2001, 3, 7));
    ASSERT_EQ(g.rowCount(), 50);
    const int top = rowOf(g, tue2);
    EXPECT_EQ(rowOf(g, wed1), top);
    EXPECT_EQ(rowOf(g, mon2), top + 1);
    EXPECT_EQ(rowOf(g, tue1), top + 1);
    EXPECT_EQ(rowOf(g, mon1), top + 2);
    for (int r = top; r <= top + 2; ++r) EXPECT_EQ(g.cell(r, 0), QStringLiteral("10:00:00")) << r;
    EXPECT_TRUE(g.cell(top, 1).isEmpty() && g.cell(top, 2).isEmpty()); // Monday's cells in Tuesday's row
    EXPECT_TRUE(g.cell(top + 2, 3).isEmpty() && g.cell(top + 2, 6).isEmpty());
    EXPECT_EQ(g.cell(top + 1, 3), QString::number(tue1));
}

TEST_F(DiaryTest, MonthTextStartsWithTheTrimmedCodeOrTheDetails)
{
    DiaryAppointment a;
    a.from = at(3, 3, 10);
    a.to = at(3, 3, 11);
    a.details = QStringLiteral("Service");
    const struct {
        Variant code;
        const char *text;
    } cases[] = {
            {QStringLiteral("C1   "), "C1 Service 03/03/2001 10:00 AM - 03/03/2001 11:00 AM"},
            {QStringLiteral("  "), "Service 03/03/2001 10:00 AM - 03/03/2001 11:00 AM"},
            {Variant::null(), "  Service 03/03/2001 10:00 AM - 03/03/2001 11:00 AM"},
    };
    for (const auto &c : cases) {
        a.customer = c.code;
        EXPECT_EQ(DiaryGrid::monthText(a), QString::fromLatin1(c.text));
    }
    a.customer = QStringLiteral("C1   ");
    EXPECT_EQ(DiaryGrid::weekText(a), QStringLiteral("C1    Service 03/03/2001 10:00 AM - 03/03/2001 11:00 AM"));
}

// The day view's text: start, end, customer and details, a Null code or
// details leaving only its separating blank.
TEST_F(DiaryTest, DayTextLeavesOnlyTheBlankOfANullCodeOrDetails)
{
    DiaryAppointment a;
    a.from = at(7, 3, 9);
    a.to = at(8, 3, 14, 30);
    const struct {
        Variant code;
        Variant details;
        const char *text;
    } cases[] = {
            {QStringLiteral("C1"), QStringLiteral("Visit"), "07/03/2001 09:00 AM - 08/03/2001 02:30 PM C1 Visit"},
            {Variant::null(), QStringLiteral("Visit"), "07/03/2001 09:00 AM - 08/03/2001 02:30 PM  Visit"},
            {QStringLiteral("C1"), Variant::null(), "07/03/2001 09:00 AM - 08/03/2001 02:30 PM C1 "},
            {Variant::null(), Variant::null(), "07/03/2001 09:00 AM - 08/03/2001 02:30 PM  "},
    };
    for (const auto &c : cases) {
        a.customer = c.code;
        a.details = c.details;
        EXPECT_EQ(DiaryGrid::dayText(a), QString::fromLatin1(c.text));
    }
}

TEST_F(DiaryTest, AnAppointmentWithoutAnEndShowsNoEndTime)
{
    exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details) VALUES "
                         "(?, NULL, 'C1', 'Open end')"),
         {Variant(at(7, 3, 9))});
    const auto id = db->scalar(QStringLiteral("SELECT max(AppointmentID) FROM Appointments")).toLongLong();
    const DiaryGrid g = view(*db, DiaryKind::Week, vb::Date(2001, 3, 7));
    int row = 0, column = 0;
    ASSERT_TRUE(g.find(id, row, column));
    EXPECT_EQ(g.cell(row, column), QStringLiteral("C1 Open end 07/03/2001 09:00 AM -  "));
}

TEST_F(DiaryTest, ViewKindIsExactText)
{
    EXPECT_EQ(diaryKindOf(QStringLiteral("Week")), DiaryKind::Week);
    EXPECT_FALSE(diaryKindOf(QStringLiteral("week")));
    EXPECT_FALSE(diaryKindOf(QStringLiteral("Year")));
}

TEST_F(DiaryTest, AppointmentIdsBeyondSixteenBitsAreKept)
{
    exec(QStringLiteral("INSERT INTO Appointments (AppointmentID, FromDateTime, ToDateTime, Details) VALUES "
                         "(5000000000, ?, ?, 'Big')"),
         {Variant(at(7, 3, 9)), Variant(at(7, 3, 10))});
    const DiaryGrid g = view(*db, DiaryKind::Day, vb::Date(2001, 3, 7));
    int row = 0, column = 0;
    ASSERT_TRUE(g.find(5000000000LL, row, column));
    EXPECT_EQ(g.cell(row, 1), QStringLiteral("5000000000"));
}

// The month of March 2001 takes an appointment begun in February that runs on
// into its last day (in day 1's columns), an appointment of its last day up
// to 23:59, and not one begun in February that ends mid-March or one of the
// first of April. Two on the 3rd at 10:00 give one inserted 10:00 row, the
// second on top; every other day's cells in it are empty.
TEST_F(DiaryTest, MonthSelectsItsOwnDaysAndWhatRunsIntoItsLastDay)
{
    const auto across = add(at(28, 2, 9), at(2, 4, 9));
    add(at(28, 2, 9), at(15, 3, 9));
    const auto lastDay = add(at(31, 3, 23, 59), at(31, 3, 23, 59));
    add(at(1, 4, 0), at(1, 4, 1));
    const auto first = add(at(3, 3, 10), at(3, 3, 11));
    const auto second = add(at(3, 3, 10), at(3, 3, 12));
    const DiaryGrid g = view(*db, DiaryKind::Month, vb::Date(2001, 3, 20));
    int row = -1, column = -1;
    ASSERT_TRUE(g.find(across, row, column));
    EXPECT_EQ(column, 2);
    ASSERT_TRUE(g.find(lastDay, row, column));
    EXPECT_EQ(column, 62);
    ASSERT_EQ(g.rowCount(), 49);
    const int top = rowOf(g, second);
    ASSERT_NE(top, -1);
    EXPECT_EQ(rowOf(g, first), top + 1);
    EXPECT_EQ(g.cell(top, 0), QStringLiteral("10:00:00"));
    EXPECT_EQ(g.cell(top + 1, 0), QStringLiteral("10:00:00"));
    for (int c = 1; c < g.columnCount(); ++c)
        if (c != 5 && c != 6) { EXPECT_TRUE(g.cell(top, c).isEmpty()) << c; }
}
