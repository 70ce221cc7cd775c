// Posting periods: dates to periods over the current and history calendars,
// the end date of a period, the calendar test, the period column names, and
// the first calendar's end dates.

#include "tav_test.h"

#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "shell/forms/FirstRun.h"
#include "shell/core/PostingPeriods.h"
#include "shell/forms/GetPostingPeriod.h"

#include "db/database.h"
#include "errors/program_end.h"
#include "base/tav_error.h"
#include "schema/schema_builder.h"
#include "value/format.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QDate>

namespace {

vb::Date d(int y, int m, int day) { return vb::Date(y, m, day); }

// A calendar of twelve month-end periods of one calendar year.
void fillYear(Database &db, int year)
{
    for (int m = 1; m <= 12; ++m) {
        const QDate first(year, m, 1);
        db.execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate) VALUES (?, ?)"),
                   {m, Variant(vb::Date(QDate(year, m, first.daysInMonth())))});
    }
}

class PostingPeriodsTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        createCompanyDatabase(tempPath("company.db"));
        createHistoryDatabase(tempPath("hist1.db"));
        createHistoryDatabase(tempPath("hist2.db"));
        db = Database::open(tempPath("company.db"));
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, EndOfFinPeriod) "
                                   "VALUES ('00', '000', 'Main Branch', ?)"),
                    {Variant(d(2024, 12, 31))});
        fillYear(*db, 2024);
        {
            auto h1 = Database::open(tempPath("hist1.db"));
            fillYear(*h1, 2023);
            auto h2 = Database::open(tempPath("hist2.db"));
            fillYear(*h2, 2022);
        }
        calendar = std::make_unique<CalendarService>(db);
        settings = std::make_unique<CompanySettings>(db, QStringLiteral("00"));
    }
    void TearDown() override
    {
        settings.reset();
        calendar.reset();
        db.reset();
        TavTest::TearDown();
    }

    void attachHistory(int n)
    {
        db->attach(tempPath(n == 1 ? "hist1.db" : "hist2.db"), CalendarService::historySchema(n), AttachMode::ReadOnly);
        calendar->setHistoryAttached(n, true);
    }
    void attachBothHistories()
    {
        attachHistory(1);
        attachHistory(2);
    }
    void setFlag(Database &target, int period, const char *module, bool open)
    {
        target.execute(
                QStringLiteral("UPDATE FinancialCalendar SET [%1] = ? WHERE Period = ?").arg(QLatin1String(module)),
                {open, period});
    }
    int period(const vb::Date &date, const QString &module = QStringLiteral("Debtors"), bool allowClosed = false)
    {
        return GetPostingPeriod(date, module, allowClosed, *calendar, *settings);
    }

    std::shared_ptr<Database> db;
    std::unique_ptr<CalendarService> calendar;
    std::unique_ptr<CompanySettings> settings;
};

struct DateCase {
    vb::Date date;
    bool allowClosed;
    int expected;
    const char *message; // title of the expected box, nullptr for none
};

TEST_F(PostingPeriodsTest, ClassifiesDatesByEndDatesOverThreeYears)
{
    attachBothHistories();
    const DateCase cases[] = {
            {d(2024, 3, 31), false, 3, nullptr},         // on a period's end: that period
            {d(2024, 4, 1), false, 4, nullptr},          // the day after: the next
            {d(2024, 1, 1), false, 1, nullptr},          // first day of the first period
            {d(2024, 12, 31), false, 12, nullptr},       // the year end
            {d(2025, 1, 1), false, 100, "Invalid Date"}, // the day after the last end
            {d(2025, 1, 1), true, 100, "Invalid Date"},  // also when only classifying
            {d(2023, 12, 31), false, 0, nullptr},        // last period of the previous year
            {d(2023, 5, 15), false, -7, nullptr},        // first history year, period 5
            {d(2023, 5, 31), true, -7, nullptr},
            {d(2023, 1, 1), false, -11, nullptr},
            {d(2022, 12, 31), false, -12, nullptr}, // second history year
            {d(2022, 5, 1), false, -19, nullptr},
            {d(2021, 12, 31), false, 100, "Invalid Date"}, // before all three years
            {d(2021, 12, 31), true, 100, "Invalid Date"},
    };
    for (const DateCase &c : cases) {
        SCOPED_TRACE(c.date.toIso().toStdString() + (c.allowClosed ? " allow" : ""));
        ScriptedMsg msg(gtestMsgFailure());
        if (c.message) msg.expect(QString::fromLatin1(c.message), vbOK);
        EXPECT_EQ(period(c.date, QStringLiteral("Debtors"), c.allowClosed), c.expected);
        EXPECT_TRUE(msg.done());
    }
}

// The classification alone: no message service is installed, so any box would
// fail; each refusal carries the title of the message the window shows.
TEST_F(PostingPeriodsTest, ClassificationReturnsPeriodOrRefusalWithoutBoxes)
{
    attachHistory(1);
    setFlag(*db, 5, "Debtors", false);
    struct Case {
        vb::Date date;
        bool allowClosed;
        int expected;
        const char *refusalTitle; // nullptr: no message
    };
    const Case cases[] = {
            {d(2024, 3, 31), false, 3, nullptr},
            {d(2024, 5, 10), false, 100, "Period Closed To Further Postings"},
            {d(2024, 5, 10), true, 5, nullptr},
            {d(2025, 1, 1), true, 100, "Invalid Date"},
            {d(2023, 6, 30), false, -6, nullptr},
            {d(2021, 6, 30), false, 100, "Invalid Date"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toIso().toStdString() + (c.allowClosed ? " allow" : ""));
        const PeriodLookup r = ClassifyPostingPeriod(c.date, QStringLiteral("Debtors"), c.allowClosed, *calendar, *settings);
        EXPECT_EQ(r.period, c.expected);
        EXPECT_FALSE(r.calendarEmpty);
        if (c.refusalTitle) {
            ASSERT_TRUE(r.refusal.has_value());
            EXPECT_EQ(r.refusal->title, QString::fromLatin1(c.refusalTitle));
        } else {
            EXPECT_FALSE(r.refusal.has_value());
        }
    }
}

// A look-up (reports, enquiries) on an empty calendar refuses and writes
// nothing; only a posting puts the company into set-up mode.
TEST_F(PostingPeriodsTest, LookupOnEmptyCalendarNeverEntersSetupMode)
{
    db->execute(QStringLiteral("DELETE FROM FinancialCalendar"));
    const PeriodLookup r = ClassifyPostingPeriod(d(2024, 6, 1), QStringLiteral("Debtors"), true, *calendar, *settings);
    EXPECT_TRUE(r.refused());
    EXPECT_FALSE(r.calendarEmpty);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Tavora Not Configured Correctly"), vbOK);
    EXPECT_EQ(period(d(2024, 6, 1), QStringLiteral("Debtors"), true), 100);
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(db->scalar(QStringLiteral("SELECT InSetupMode FROM [Company Setup]")).toBool());
}

// A first period ending on a short month's end starts on the first of that month,
// not on the same day one month back (30 April less a month is 30 March, which
// would pull 31 March into period 1).
TEST_F(PostingPeriodsTest, FirstPeriodEndingOnAShortMonthStartsOnTheFirstOfItsMonth)
{
    struct Case {
        QDate firstEnd;     // period 1 ends here; eleven month ends follow
        vb::Date dayBefore; // the last day before period 1
        vb::Date firstDay;  // the first day of period 1
    };
    const Case cases[] = {
            {QDate(2024, 4, 30), d(2024, 3, 31), d(2024, 4, 1)},
            {QDate(2024, 2, 29), d(2024, 1, 31), d(2024, 2, 1)},
            {QDate(2024, 9, 30), d(2024, 8, 31), d(2024, 9, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firstEnd.toString(Qt::ISODate).toStdString());
        db->execute(QStringLiteral("DELETE FROM FinancialCalendar"));
        for (int i = 0; i < 12; ++i) {
            const QDate month = QDate(c.firstEnd.year(), c.firstEnd.month(), 1).addMonths(i);
            db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate) VALUES (?, ?)"),
                        {i + 1, Variant(vb::Date(QDate(month.year(), month.month(), month.daysInMonth())))});
        }
        {
            ScriptedMsg none(gtestMsgFailure());
            EXPECT_EQ(period(c.firstDay), 1);
            EXPECT_EQ(period(c.dayBefore, QStringLiteral("Debtors"), true), 100); // no history: silent
        }
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Invalid Date"), vbOK);
        EXPECT_EQ(period(c.dayBefore), 100);
        EXPECT_TRUE(msg.done());
    }
}

TEST_F(PostingPeriodsTest, TimeOfDayDoesNotMoveADateIntoTheNextPeriod)
{
    EXPECT_EQ(period(vb::Date(2024, 3, 31, 23, 59, 0)), 3);
}

TEST_F(PostingPeriodsTest, InvalidDateMessageNamesTheDateAndTheYearEnd)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Invalid Date"), vbOK,
                QStringLiteral("1/15/2025 is outside the financial year of this set of accounts 12/31/2024. Re enter a "
                               "valid date or use the set of accounts created for the financial year that you want "
                               "to post into."),
                MsgIcon::Critical, MsgButtons::OK});
    EXPECT_EQ(period(d(2025, 1, 15)), 100);
    EXPECT_TRUE(msg.done());
}

// A posting's period past the previous year (the second history year) has no
// period column to move: refused with the outside-the-years message naming the
// document's date; this year's and last year's periods, its edges included,
// are not.
TEST_F(PostingPeriodsTest, PeriodsBeyondThePreviousYearAreRefusedForPosting)
{
    const struct {
        int period;
        vb::Date date;
        bool refused;
    } cases[] = {
            {12, d(2024, 12, 31), false}, {1, d(2024, 1, 1), false},    {0, d(2023, 12, 31), false},
            {-11, d(2023, 1, 1), false},  {-12, d(2022, 12, 31), true}, {-19, d(2022, 5, 1), true},
            {-23, d(2022, 1, 1), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.period);
        const std::optional<MsgRequest> r = refusalBeyondPostingColumns(c.period, c.date, *settings);
        ASSERT_EQ(r.has_value(), c.refused);
        if (!r) continue;
        EXPECT_EQ(r->title, QStringLiteral("Invalid Date"));
        EXPECT_EQ(r->icon, MsgIcon::Critical);
        EXPECT_EQ(r->text, vb::Format(Variant(c.date), QStringLiteral("Short Date")) +
                                   QStringLiteral(" is outside the financial year of this set of accounts 12/31/2024. "
                                                  "Re enter a valid date or use the set of accounts created for the "
                                                  "financial year that you want to post into."));
    }
}

TEST_F(PostingPeriodsTest, ClosedModuleFlagRefusesPostingsButNotClassification)
{
    setFlag(*db, 3, "Debtors", false);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Period Closed To Further Postings"), vbOK, std::nullopt, MsgIcon::Exclamation});
        EXPECT_EQ(period(d(2024, 3, 10), QStringLiteral("Debtors"), false), 100);
        EXPECT_TRUE(msg.done());
    }
    ScriptedMsg none(gtestMsgFailure());
    EXPECT_EQ(period(d(2024, 3, 10), QStringLiteral("Creditors"), false), 3); // other modules stay open
    EXPECT_EQ(period(d(2024, 3, 10), QStringLiteral("Debtors"), true), 3);    // classification only
}

TEST_F(PostingPeriodsTest, FirstPeriodClosedIsRefusedWhateverTheDayOfTheMonth)
{
    setFlag(*db, 1, "Stock", false);
    for (const vb::Date &date : {d(2024, 1, 1), d(2024, 1, 20), d(2024, 1, 31)}) {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Period Closed To Further Postings"), vbOK);
        EXPECT_EQ(period(date, QStringLiteral("Stock")), 100);
    }
}

TEST_F(PostingPeriodsTest, HistoryDatesTestTheFlagOfTheirOwnCalendarRow)
{
    attachBothHistories();
    // The current calendar's first period is closed: history dates are not affected.
    setFlag(*db, 1, "GeneralLedger", false);
    {
        ScriptedMsg none(gtestMsgFailure());
        EXPECT_EQ(period(d(2023, 5, 10), QStringLiteral("GeneralLedger")), -7);
    }
    // The history row's own flag decides.
    {
        auto h1 = Database::open(tempPath("hist1.db"));
        setFlag(*h1, 5, "GeneralLedger", false);
    }
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Period Closed To Further Postings"), vbOK);
    EXPECT_EQ(period(d(2023, 5, 10), QStringLiteral("GeneralLedger")), 100);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(period(d(2023, 5, 10), QStringLiteral("GeneralLedger"), true), -7);
}

TEST_F(PostingPeriodsTest, WithoutHistoryEarlierDatesAreRefused)
{
    {
        ScriptedMsg none(gtestMsgFailure());
        EXPECT_EQ(period(d(2023, 6, 1), QStringLiteral("Debtors"), true), 100); // silently when classifying
    }
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Invalid Date"), vbOK);
    EXPECT_EQ(period(d(2023, 6, 1), QStringLiteral("Debtors"), false), 100);
    EXPECT_TRUE(msg.done());

    // Only the first history database: dates before it are refused.
    attachHistory(1);
    ScriptedMsg msg2(gtestMsgFailure());
    msg2.expect(QStringLiteral("Invalid Date"), vbOK);
    EXPECT_EQ(period(d(2022, 6, 1), QStringLiteral("Debtors"), true), 100);
    EXPECT_TRUE(msg2.done());
}

TEST_F(PostingPeriodsTest, RowAddedWithoutFlagValuesIsOpen)
{
    db->execute(QStringLiteral("DELETE FROM FinancialCalendar"));
    db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate) VALUES (1, '2024-01-31')"));
    ScriptedMsg none(gtestMsgFailure());
    for (const char *module : {"Debtors", "Creditors", "GeneralLedger", "Stock"})
        EXPECT_EQ(period(d(2024, 1, 15), QString::fromLatin1(module), false), 1) << module;
}

TEST_F(PostingPeriodsTest, SetupModeRefusesEveryDate)
{
    db->execute(QStringLiteral("UPDATE [Company Setup] SET InSetupMode = 1"));
    attachBothHistories();
    for (const vb::Date &date : {d(2024, 6, 1), d(2023, 6, 1), d(2025, 6, 1)}) {
        for (bool allow : {false, true}) {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect({QStringLiteral("Tavora Not Configured Correctly"), vbOK,
                        QStringLiteral("Tavora has not been correctly configured!\n\nRectify this situation before "
                                       "continuing!")});
            EXPECT_EQ(period(date, QStringLiteral("Debtors"), allow), 100);
        }
    }
}

TEST_F(PostingPeriodsTest, EmptyCalendarEntersSetupModeWithoutWritingACalendarRow)
{
    db->execute(QStringLiteral("DELETE FROM FinancialCalendar"));
    // Setup mode holds for the whole company: every branch row gets it, another company none.
    db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, InSetupMode) VALUES "
                               "('00', '001', 0), ('01', '000', 0)"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Tavora Not Configured Correctly"), vbOK,
                    QStringLiteral("Tavora has been set to Setup mode.\n\nThe setup procedures will need to be "
                                   "completed before being able to continue processing!")});
        EXPECT_EQ(period(d(2024, 6, 1), QStringLiteral("Debtors"), false), 100);
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM FinancialCalendar")).toLongLong(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM [Company Setup] WHERE CompanyCode = '00' AND InSetupMode"))
                      .toLongLong(),
              2);
    EXPECT_FALSE(db->scalar(QStringLiteral("SELECT InSetupMode FROM [Company Setup] WHERE CompanyCode = '01'")).toBool());
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(
            {QStringLiteral("Tavora Not Configured Correctly"), vbOK,
             QStringLiteral("Tavora has not been correctly configured!\n\nRectify this situation before continuing!")});
    EXPECT_EQ(period(d(2024, 6, 1)), 100);
    EXPECT_TRUE(msg.done());
}

TEST_F(PostingPeriodsTest, SeesPeriodsClosedThroughAnotherConnection)
{
    ScriptedMsg none(gtestMsgFailure());
    EXPECT_EQ(period(d(2024, 7, 4)), 7); // the calendar is now held
    {
        auto other = Database::open(tempPath("company.db"));
        setFlag(*other, 7, "Debtors", false);
    }
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Period Closed To Further Postings"), vbOK);
    EXPECT_EQ(period(d(2024, 7, 4)), 100);
    EXPECT_TRUE(msg.done());
}

TEST_F(PostingPeriodsTest, UnknownModuleNameIsAnError)
{
    try {
        period(d(2024, 7, 4), QStringLiteral("debtors"));
        FAIL() << "no error";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3265);
    }
}

TEST_F(PostingPeriodsTest, PeriodEndDateOfAPeriodNumber)
{
    EXPECT_EQ(GetPeriodEndDate(Variant(3), *calendar), d(2024, 3, 31));
    EXPECT_EQ(GetPeriodEndDate(Variant(3.7), *calendar), d(2024, 3, 31));
    EXPECT_EQ(GetPeriodEndDate(Variant(QStringLiteral("12")), *calendar), d(2024, 12, 31));
    EXPECT_TRUE(GetPeriodEndDate(Variant(0), *calendar).isZero()); // only periods 1..12
    EXPECT_TRUE(GetPeriodEndDate(Variant(13), *calendar).isZero());
    db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate) VALUES (0, '2023-12-31')"));
    EXPECT_EQ(GetPeriodEndDate(Variant(0), *calendar), d(2023, 12, 31));
    try {
        GetPeriodEndDate(Variant(QStringLiteral("abc")), *calendar);
        FAIL() << "no error";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 13);
    }
}

TEST_F(PostingPeriodsTest, CheckFinancialCalendarExists)
{
    {
        ScriptedMsg none(gtestMsgFailure());
        EXPECT_TRUE(CheckFinancialCalendarExists(QStringLiteral("AccProcedures"), *calendar));
    }
    db->execute(QStringLiteral("DELETE FROM FinancialCalendar"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Tavora Not Setup Correctly"), vbOK,
                QStringLiteral("The financial calendar must be setup before transactions can be processed.\n\nSelect "
                               "the Financial Calendar button on the accounts procedures form under setup."),
                MsgIcon::Exclamation});
    EXPECT_FALSE(CheckFinancialCalendarExists(QString(), *calendar));
    EXPECT_TRUE(msg.done());
}

using PeriodHelperTest = TavTest;

TEST_F(PeriodHelperTest, PeriodColumnsComeOnlyFromTheWhitelist)
{
    struct Case {
        const char *prefix;
        int period;
        const char *expected; // nullptr: refused
    } cases[] = {
            {"Actual", 0, "Actual0"},
            {"Actual", 12, "Actual12"},
            {"Actual", 13, nullptr},
            {"Actual", -1, nullptr},
            {"Budget", 1, "Budget1"},
            {"Budget", 0, nullptr},
            {"Year1Actual", 12, "Year1Actual12"},
            {"Sales", 5, "Sales5"},
            {"Purch", 100, nullptr},
            {"Year1Sales", 1, "Year1Sales1"},
            {"Year1Purch", 0, nullptr},
            {"actual", 3, nullptr},
            {"Actual; DROP TABLE x", 1, nullptr},
    };
    for (const Case &c : cases) {
        const auto got = Periods::periodColumn(QString::fromLatin1(c.prefix), c.period);
        if (c.expected)
            EXPECT_EQ(got.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.expected)) << c.prefix << c.period;
        else
            EXPECT_FALSE(got.has_value()) << c.prefix << c.period;
    }
    EXPECT_EQ(Periods::previousYearColumn(QStringLiteral("Actual"), 0).value_or(QString()),
              QStringLiteral("Year1Actual12"));
    EXPECT_EQ(Periods::previousYearColumn(QStringLiteral("Sales"), -11).value_or(QString()),
              QStringLiteral("Year1Sales1"));
    EXPECT_FALSE(Periods::previousYearColumn(QStringLiteral("Actual"), 1).has_value());
    EXPECT_FALSE(Periods::previousYearColumn(QStringLiteral("Budget"), 0).has_value());
}

TEST_F(PeriodHelperTest, FirstCalendarPeriodsEndOnMonthEnds)
{
    struct Case {
        QDate today;
        QDate first;
        QDate twelfth;
    } cases[] = {
            {QDate(2024, 3, 15), QDate(2024, 3, 31), QDate(2025, 2, 28)},
            {QDate(2023, 2, 10), QDate(2023, 2, 28), QDate(2024, 1, 31)},
            {QDate(2023, 3, 10), QDate(2023, 3, 31), QDate(2024, 2, 29)},
            {QDate(2024, 1, 5), QDate(2024, 1, 31), QDate(2024, 12, 31)},
            {QDate(2024, 12, 31), QDate(2024, 12, 31), QDate(2025, 11, 30)},
    };
    for (const Case &c : cases) {
        const vb::Date base = FirstRun::initialCalendarBaseDate(vb::Date(c.today));
        EXPECT_EQ(base.toQDate(), c.today.addDays(1 - c.today.day()).addDays(-1));
        EXPECT_EQ(FirstRun::initialPeriodEndDate(base, 1).toQDate(), c.first);
        EXPECT_EQ(FirstRun::initialPeriodEndDate(base, 12).toQDate(), c.twelfth);
        for (int i = 1; i <= 12; ++i) {
            const QDate end = FirstRun::initialPeriodEndDate(base, i).toQDate();
            EXPECT_EQ(end.day(), end.daysInMonth()) << c.today.toString().toStdString() << " period " << i;
        }
    }
}

TEST_F(PeriodHelperTest, BuildInitialFinancialCalendarWritesTwelvePeriods)
{
    createCompanyDatabase(tempPath("c.db"));
    auto db = Database::open(tempPath("c.db"));
    db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode) VALUES ('00', '000')"));
    ASSERT_TRUE(FirstRun::BuildInitialFinancialCalendar(*db, vb::Date(2024, 3, 15)));
    CalendarService cal(db);
    const auto rows = cal.current();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows.front().period, 1);
    EXPECT_EQ(*rows.front().endDate, vb::Date(2024, 3, 31));
    EXPECT_EQ(*rows.back().endDate, vb::Date(2025, 2, 28));
    for (const auto &r : rows) EXPECT_TRUE(r.debtors && r.creditors && r.generalLedger && r.stock);
    // 30 and 31 March belong to period 1 (the month of the first period).
    CompanySettings settings(db, QStringLiteral("00"));
    ScriptedMsg none(gtestMsgFailure());
    EXPECT_EQ(GetPostingPeriod(vb::Date(2024, 3, 30), QStringLiteral("Debtors"), false, cal, settings), 1);
    EXPECT_EQ(GetPostingPeriod(vb::Date(2024, 4, 1), QStringLiteral("Debtors"), false, cal, settings), 2);
}

TEST_F(PeriodHelperTest, FailedCalendarBuildLeavesNoPeriodBehind)
{
    createCompanyDatabase(tempPath("c.db"));
    auto db = Database::open(tempPath("c.db"));
    // A trigger makes the seventh insert fail half-way through the build.
    db->execute(QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON FinancialCalendar WHEN NEW.Period = 7 "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Tavora"), vbOK);
    ScopedExitFunction noExit;
    bool built = true;
    try {
        built = FirstRun::BuildInitialFinancialCalendar(*db, vb::Date(2024, 3, 15));
    } catch (const ProgramEnded &) {}
    EXPECT_FALSE(built);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM FinancialCalendar")).toLongLong(), 0);
}

TEST_F(PeriodHelperTest, BranchAndCompanyCodesAreNormalised)
{
    EXPECT_EQ(NormaliseBranchCode(QStringLiteral("1")), QStringLiteral("001"));
    EXPECT_EQ(NormaliseBranchCode(QStringLiteral(" 12 ")), QStringLiteral("012"));
    EXPECT_EQ(NormaliseBranchCode(QStringLiteral("")), QStringLiteral("000"));
    EXPECT_EQ(NormaliseBranchCode(Variant::null()), QStringLiteral("000"));
    EXPECT_EQ(NormaliseBranchCode(QStringLiteral("123")), QStringLiteral("123"));
    EXPECT_EQ(NormaliseBranchCode(QStringLiteral("All")), QStringLiteral("All"));
    EXPECT_EQ(NormaliseBranchCode(QStringLiteral("ALL"), true), QStringLiteral("000"));
    EXPECT_EQ(NormaliseCompanyCode(QStringLiteral("7")), QStringLiteral("07"));
    EXPECT_EQ(NormaliseCompanyCode(QString()), QStringLiteral("00"));
}

TEST_F(PeriodHelperTest, CompanySettingsReadTheNamedBranchAndFollowChanges)
{
    createCompanyDatabase(tempPath("c.db"));
    auto db = Database::open(tempPath("c.db"));
    db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName) VALUES "
                               "('00', '000', 'Main Branch', 'Acme'), ('00', '001', 'North', 'Acme North')"));
    CompanySettings main(db, QStringLiteral("00"));
    CompanySettings north(db, QStringLiteral("00"), QStringLiteral("1"));
    EXPECT_EQ(main.Branchname(), QStringLiteral("Main Branch"));
    EXPECT_EQ(north.Branchname(), QStringLiteral("North"));
    EXPECT_FALSE(CompanySettings(db, QStringLiteral("01")).exists());
    // A change by another connection is seen at the next read.
    {
        auto other = Database::open(tempPath("c.db"));
        other->execute(QStringLiteral("UPDATE [Company Setup] SET CompanyName = 'Renamed' WHERE BranchCode = '001'"));
    }
    EXPECT_EQ(north.CompanyName(), QStringLiteral("Renamed"));
    EXPECT_TRUE(main.setValue(QStringLiteral("insetupmode"), true));
    EXPECT_TRUE(main.InSetupMode());
    EXPECT_FALSE(north.InSetupMode());
    try {
        main.value(QStringLiteral("NoSuchField"));
        FAIL() << "no error";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3265);
    }
}

TEST_F(PeriodHelperTest, AHeldCopyKeepsItsRowUntilItWritesAndTheMainRowIsSharedOnTheMainBranch)
{
    createCompanyDatabase(tempPath("c.db"));
    auto db = Database::open(tempPath("c.db"));
    db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName) VALUES "
                               "('00', '000', 'Main Branch', 'Acme'), ('00', '001', 'North', 'Acme North')"));
    CompanySettings north(db, QStringLiteral("00"), QStringLiteral("001"));
    std::unique_ptr<CompanySettings> own;
    CompanySettings &main = heldMainRow(north, own);
    ASSERT_NE(&main, &north);
    EXPECT_EQ(main.Branchname(), QStringLiteral("Main Branch"));
    EXPECT_EQ(north.CompanyName(), QStringLiteral("Acme North"));
    // Writes the posting does not make through the copies (this connection's
    // and another's) leave both held copies as they were read.
    db->execute(QStringLiteral("UPDATE [Company Setup] SET CompanyName = 'Changed', LastInvNo = 7"));
    {
        auto other = Database::open(tempPath("c.db"));
        other->execute(QStringLiteral("UPDATE [Company Setup] SET Branchname = 'Elsewhere'"));
    }
    EXPECT_EQ(north.CompanyName(), QStringLiteral("Acme North"));
    EXPECT_EQ(main.Branchname(), QStringLiteral("Main Branch"));
    // A write through a held copy reads its row again.
    EXPECT_TRUE(north.setValue(QStringLiteral("Advert1"), QStringLiteral("Sale")));
    EXPECT_EQ(north.CompanyName(), QStringLiteral("Changed"));
    EXPECT_EQ(north.Branchname(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(main.Branchname(), QStringLiteral("Main Branch"));
    // A copy not held follows the same changes.
    EXPECT_EQ(CompanySettings(db, QStringLiteral("00")).Branchname(), QStringLiteral("Elsewhere"));

    // On the main branch the main row is the document branch's own copy.
    CompanySettings onMain(db, QStringLiteral("00"));
    std::unique_ptr<CompanySettings> none;
    EXPECT_EQ(&heldMainRow(onMain, none), &onMain);
    EXPECT_EQ(none, nullptr);
}

TEST_F(PeriodHelperTest, CompanySettingsSeeTheColumnsAnUpgradeAdds)
{
    createCompanyDatabase(tempPath("c.db"));
    auto db = Database::open(tempPath("c.db"));
    db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, CompanyName) VALUES "
                               "('00', '000', 'Acme')"));
    EXPECT_EQ(CompanySettings(db, QStringLiteral("00")).CompanyName(), QStringLiteral("Acme"));
    // Columns added on this connection and on another, read with their declared types.
    db->execute(QStringLiteral("ALTER TABLE [Company Setup] ADD COLUMN [NewFlag] BOOLEAN NOT NULL DEFAULT 1"));
    {
        auto other = Database::open(tempPath("c.db"));
        other->execute(QStringLiteral("ALTER TABLE [Company Setup] ADD COLUMN [NewDate] DATETIME"));
        other->execute(QStringLiteral("UPDATE [Company Setup] SET NewDate = '2024-02-29'"));
    }
    CompanySettings after(db, QStringLiteral("00"));
    EXPECT_TRUE(after.flag(QStringLiteral("NewFlag")));
    EXPECT_EQ(after.date(QStringLiteral("newdate")), vb::Date(2024, 2, 29));
    EXPECT_EQ(after.CompanyName(), QStringLiteral("Acme"));
    // A missing row still knows the new columns.
    EXPECT_TRUE(CompanySettings(db, QStringLiteral("01")).value(QStringLiteral("NewFlag")).isNull());
}

} // namespace
