#include "value_test.h"
#include "value/vbdate.h"
#include "base/tav_error.h"

using vb::Date;
using DatesTest = ValueTest;

TEST_F(DatesTest, DateAddClampsMonthsToTheMonthEnd)
{
    struct Case {
        const char *interval;
        double n;
        Date from;
        Date to;
    } cases[] = {
            {"m", 1, Date(2024, 1, 31), Date(2024, 2, 29)},
            {"m", 1, Date(2023, 1, 31), Date(2023, 2, 28)},
            {"M", -1, Date(2024, 3, 31), Date(2024, 2, 29)},
            {"m", 12, Date(2024, 1, 15), Date(2025, 1, 15)},
            {"m", 1, Date(2024, 1, 31, 10, 30), Date(2024, 2, 29, 10, 30)},
            {"yyyy", 1, Date(2024, 2, 29), Date(2025, 2, 28)},
            {"q", 1, Date(2024, 11, 30), Date(2025, 2, 28)},
            {"d", -1, Date(2024, 3, 1), Date(2024, 2, 29)},
            {"y", 1, Date(2024, 12, 31), Date(2025, 1, 1)},
            {"w", 1, Date(2024, 1, 1), Date(2024, 1, 2)},
            {"ww", 2, Date(2024, 1, 1), Date(2024, 1, 15)},
            {"h", 25, Date(2024, 1, 1), Date(2024, 1, 2, 1, 0)},
            {"n", -1, Date(2024, 1, 1), Date(2023, 12, 31, 23, 59)},
            {"s", 61, Date(2024, 1, 1), Date(2024, 1, 1, 0, 1, 1)},
            {"d", 2.5, Date(2024, 1, 1), Date(2024, 1, 3)}, // rounded half to even
            {"d", -1, Date(), Date(1899, 12, 29)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vb::DateAdd(QString::fromLatin1(c.interval), c.n, c.from), c.to)
                << c.interval << " " << c.n << " " << c.from.toIso().toStdString();
    EXPECT_EQ(errorOf([] { vb::DateAdd("x", 1, Date(2024, 1, 1)); }), 5);
    EXPECT_EQ(errorOf([] { vb::DateAdd("m", 1, Date(9999, 12, 1)); }), 5);
}

TEST_F(DatesTest, DateDiffCountsBoundaries)
{
    struct Case {
        const char *interval;
        Date a;
        Date b;
        std::int64_t n;
    } cases[] = {
            {"m", Date(2024, 1, 31), Date(2024, 2, 1), 1},
            {"m", Date(2024, 2, 1), Date(2024, 1, 31), -1},
            {"m", Date(2024, 1, 1), Date(2024, 1, 31), 0},
            {"m", Date(2023, 3, 15), Date(2024, 3, 14), 12},
            {"yyyy", Date(2023, 12, 31), Date(2024, 1, 1), 1},
            {"q", Date(2024, 3, 31), Date(2024, 4, 1), 1},
            {"d", Date(2024, 1, 1, 23, 0), Date(2024, 1, 2, 1, 0), 1},
            {"d", Date(2024, 1, 1), Date(2024, 3, 1), 60},
            {"d", Date(), Date(1899, 12, 29), -1},
            {"y", Date(2024, 1, 1), Date(2024, 1, 11), 10},
            {"ww", Date(2024, 1, 6), Date(2024, 1, 7), 1},  // Saturday to Sunday
            {"ww", Date(2024, 1, 7), Date(2024, 1, 13), 0}, // Sunday to Saturday
            {"ww", Date(2024, 1, 7), Date(2024, 1, 14), 1},
            {"ww", Date(2024, 1, 14), Date(2024, 1, 6), -2},
            {"w", Date(2024, 1, 6), Date(2024, 1, 13), 1},
            {"w", Date(2024, 1, 6), Date(2024, 1, 12), 0},
            {"w", Date(2024, 1, 13), Date(2024, 1, 6), -1},
            {"h", Date(2024, 1, 1, 10, 59), Date(2024, 1, 1, 11, 0), 1},
            {"n", Date(2024, 1, 1, 10, 59, 59), Date(2024, 1, 1, 11, 0, 0), 1},
            {"s", Date(2024, 1, 1), Date(2024, 1, 2), 86400},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vb::DateDiff(QString::fromLatin1(c.interval), c.a, c.b), c.n)
                << c.interval << " " << c.a.toIso().toStdString() << " " << c.b.toIso().toStdString();
    // Weeks starting on Monday.
    EXPECT_EQ(vb::DateDiff("ww", Date(2024, 1, 7), Date(2024, 1, 8), 2), 1);
    EXPECT_EQ(errorOf([] { vb::DateDiff("mm", Date(), Date()); }), 5);
}

TEST_F(DatesTest, DatePartAndWeekday)
{
    const Date d(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(vb::DatePart("yyyy", d), 2024);
    EXPECT_EQ(vb::DatePart("q", d), 1);
    EXPECT_EQ(vb::DatePart("m", d), 3);
    EXPECT_EQ(vb::DatePart("y", d), 65);
    EXPECT_EQ(vb::DatePart("d", d), 5);
    EXPECT_EQ(vb::DatePart("w", d), 3);
    EXPECT_EQ(vb::DatePart("ww", d), 10);
    EXPECT_EQ(vb::DatePart("h", d), 14);
    EXPECT_EQ(vb::DatePart("n", d), 7);
    EXPECT_EQ(vb::DatePart("s", d), 9);

    // Weeks start on Sunday and week 1 holds 1 January.
    struct Case {
        Date d;
        int week;
    } weeks[] = {
            {Date(2024, 1, 1), 1}, {Date(2024, 1, 6), 1}, {Date(2024, 1, 7), 2}, {Date(2024, 12, 31), 53},
            {Date(2023, 1, 1), 1}, {Date(2023, 1, 7), 1}, {Date(2023, 1, 8), 2}, {Date(2022, 12, 31), 53},
            {Date(2022, 1, 1), 1}, {Date(2022, 1, 2), 2},
    };
    for (const auto &c : weeks) EXPECT_EQ(vb::DatePart("ww", c.d), c.week) << c.d.toIso().toStdString();
    EXPECT_EQ(vb::DatePart("ww", Date(2024, 1, 7), 2), 1); // Monday-based weeks

    EXPECT_EQ(vb::Weekday(Date(2024, 1, 7)), 1); // Sunday
    EXPECT_EQ(vb::Weekday(Date(2024, 1, 6)), 7); // Saturday
    EXPECT_EQ(vb::Weekday(Date()), 7);           // 30 Dec 1899 was a Saturday
    EXPECT_EQ(vb::Weekday(Date(1899, 12, 24)), 1);
    EXPECT_EQ(vb::Weekday(Date(2024, 1, 7), 2), 7);
    EXPECT_EQ(errorOf([] { vb::Weekday(Date(), 8); }), 5);
}

TEST_F(DatesTest, DateSerialCarriesOver)
{
    struct Case {
        int y, m, d;
        Date out;
    } cases[] = {
            {2024, 2, 30, Date(2024, 3, 1)}, {2024, 13, 1, Date(2025, 1, 1)},    {2024, 3, 0, Date(2024, 2, 29)},
            {2024, 0, 1, Date(2023, 12, 1)}, {2024, -1, 1, Date(2023, 11, 1)},   {24, 1, 1, Date(2024, 1, 1)},
            {95, 1, 1, Date(1995, 1, 1)},    {2024, 1, 366, Date(2024, 12, 31)}, {1899, 12, 30, Date()},
    };
    for (const auto &c : cases) EXPECT_EQ(vb::DateSerial(c.y, c.m, c.d), c.out) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(errorOf([] { vb::DateSerial(10000, 1, 1); }), 5);
}

TEST_F(DatesTest, MonthNameIsRegional)
{
    EXPECT_EQ(vb::MonthName(1), QStringLiteral("January"));
    EXPECT_EQ(vb::MonthName(12, true), QStringLiteral("Dec"));
    EXPECT_EQ(errorOf([] { vb::MonthName(13); }), 5);
    useLocale("de_DE");
    EXPECT_EQ(vb::MonthName(1), QStringLiteral("Januar"));
}

TEST_F(DatesTest, SerialAndIsoRoundTrip)
{
    EXPECT_DOUBLE_EQ(Date(2024, 3, 5).serial(), 45356.0);
    EXPECT_DOUBLE_EQ(Date(2024, 3, 5, 12, 0).serial(), 45356.5);
    EXPECT_EQ(Date::fromSerial(45356.5), Date(2024, 3, 5, 12, 0));
    EXPECT_EQ(Date::fromSerial(-1.25), Date(1899, 12, 29, 6, 0)); // the fraction is the time after midnight
    Date d;
    ASSERT_TRUE(Date::fromIso("2024-03-05 14:07:09", d));
    EXPECT_EQ(d, Date(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(d.toIso(), QStringLiteral("2024-03-05 14:07:09"));
    EXPECT_EQ(Date(1899, 12, 30).toIso(), QStringLiteral("1899-12-30"));
    EXPECT_FALSE(Date::fromIso("2024-02-30", d));
}
