// The general ledger reports: the period checks, the work tables of the
// statements, the trial balances and the ledger transactions (exact sums,
// columns, company scope, per-session tables), and what each report prints.
#include "printing/gl_reports_fixture.h"

#include "printing/reports/gl_report_criteria.h"
#include "printing/reports/gl_reports.h"
#include "printing/reports/gl_work_tables.h"

#include "db/recordset.h"
#include "db/statement.h"
#include "errors/error_log.h"
#include "errors/program_end.h"
#include "ui/testing/hourglass_probe.h"

#include <QFile>

namespace {

class GLReportsTest : public GLReportsFixture {
protected:
    ::Currency money(const QString &select, const Binds &binds = {}) { return scalar(select, binds).toCurrency(); }
    // Closes the error log the test opened and gives what it holds.
    QString closedErrorLog()
    {
        ErrorLog::close();
        QFile log(tempPath(QStringLiteral("errors.txt")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
};

const char *const kFromMessage = "You must select a period to print from that is between 1 and 12.";
const char *const kToMessage = "You must select a period to print to that is between 1 and 12.";

} // namespace

// Every period pair the trial balances and statements are asked for: accepted,
// or refused with the one message that names what is wrong; and which of the
// two trial balances the accepted texts start.
TEST_F(GLReportsTest, PeriodChecksAndTheTwelveMonthDispatch)
{
    const struct {
        const char *from, *to;
        const char *refusal; // nullptr: accepted
        bool twelveMonth;
    } cases[] = {
            {"1", "12", nullptr, true},
            {" 1 ", "12  ", nullptr, true},
            {"01", "12", nullptr, false},
            {"1", "12.0", nullptr, false},
            {"4", "4", nullptr, false},
            {"-11", "0", nullptr, false},
            {" ", "12", kFromMessage, false},
            {"", "3", kFromMessage, false},
            {"abc", "3", kFromMessage, false},
            {"13", "12", kFromMessage, false},
            {"-12", "0", kFromMessage, false},
            {"1.5", "3", kFromMessage, false},
            {"1", "13", kToMessage, false},
            {"1", "x", kToMessage, false},
            {"5", "3", "The From period must not be after the To period.", false},
            {"-2", "3", "A report cannot span two financial years: choose periods -11 to 0 or 1 to 12.", false},
            {"0", "1", "A report cannot span two financial years: choose periods -11 to 0 or 1 to 12.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " .. " + c.to);
        const std::optional<MsgRequest> refusal =
                checkReportPeriods(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        if (c.refusal) {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(refusal->title, QStringLiteral("Invalid Period Selection"));
            EXPECT_EQ(refusal->text, QString::fromLatin1(c.refusal));
            EXPECT_EQ(refusal->icon, MsgIcon::Information);
        } else {
            EXPECT_FALSE(refusal.has_value()) << refusal->text.toStdString();
            GLReportCriteria crit = criteria(GLReport::TrialBalance, QString::fromLatin1(c.from),
                                             QString::fromLatin1(c.to));
            EXPECT_EQ(isTwelveMonthRequest(crit), c.twelveMonth);
        }
    }
}

// A refused trial balance builds nothing: the work table of an earlier run
// stays as it was, and no printer form or preview shows.
TEST_F(GLReportsTest, RefusedPeriodsBuildAndPrintNothing)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("10")}});
    ASSERT_TRUE(buildMonthData(*db, calendarService(), criteria(GLReport::TrialBalance, "1", "1")).built());
    for (const auto &[from, to, title] :
         {std::tuple{"5", "3", "Invalid Period Selection"}, std::tuple{"-2", "3", "Invalid Period Selection"},
          std::tuple{"abc", "3", "Invalid Period Selection"}}) {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QString::fromLatin1(title), vbOK);
        PrintTrialBalance(db, calendarService(), criteria(GLReport::TrialBalance, from, to));
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(printerForms, 0);
    EXPECT_TRUE(previews().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM rpt.LedgerMasterData")).toDouble(), 1.0);
}

// One month, From 4 To 4: the opening balance and period 4 to date, period 4
// alone for the month, the budget of period 4; every account of the company,
// whether its type has a category row or not (a trial balance that left one
// out would not balance); a department gives the department heading and filter.
TEST_F(GLReportsTest, OneMonthTrialBalanceColumnsAndHeadings)
{
    account("00", "000", "1000", "Bank", "ASSET",
            {{"Actual0", cur("1000.00")}, {"Actual3", cur("7")}, {"Actual4", cur("250.00")}, {"Budget4", cur("300.00")},
             {"Budget3", cur("5")}},
            "SALES");
    account("00", "000", "1100", "Petty cash", "ASSET", {{"Actual4", cur("1.00")}}, "ADMIN");
    account("00", "000", "1200", "No category", "NOTYPE", {{"Actual4", cur("9.00")}});
    account("01", "000", "1000", "Other company", "ASSET", {{"Actual4", cur("99.00")}});

    GLReportCriteria c = criteria(GLReport::TrialBalance, "4", "4");
    LedgerBuild built = buildMonthData(*db, calendarService(), c);
    ASSERT_TRUE(built.built());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, ActualMonthToDate, BudgetMonthToDate, ActualYearToDate, "
                                  "BudgetYearToDate, Department FROM rpt.LedgerMasterData ORDER BY Code")),
              QStringLiteral("1000|250|300|1250|300|SALES;1100|1|0|1|0|ADMIN;1200|9|0|9|0|"));
    const QString year = QStringLiteral(" For The Year Ended ") + reportDate(vb::DateSerial(2024, 12, 31));
    EXPECT_EQ(built.heading, QStringLiteral("Trial Balance To Period 4") + year);
    EXPECT_EQ(built.forPeriodEnded, QStringLiteral("4    ") + reportDate(vb::DateSerial(2024, 4, 30)));

    c.department = QStringLiteral("SALES");
    built = buildMonthData(*db, calendarService(), c);
    EXPECT_EQ(built.heading, QStringLiteral("Department Balances To Period 4") + year);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, ActualYearToDate FROM rpt.LedgerMasterData")),
              QStringLiteral("1000|1250"));

    // Budgets, archives: refused with the archive message, nothing built.
    c.dataSource = GLDataSource::Budget;
    built = buildMonthData(*db, calendarService(), c);
    ASSERT_FALSE(built.built());
    EXPECT_EQ(built.refusal->title, QStringLiteral("Feature Not Supported In This Release"));
    EXPECT_EQ(built.refusal->text, QStringLiteral("Archive reporting not supported in this release.\n\nSelect Actual "
                                                  "Figures in the Data Source section of the menu."));
}

// The To period is printed as the clerk typed it, in the heading and beside
// the period's end date, while the figures take the number it holds: " 4"
// reads period 4 and prints " 4"; " 12" is the twelve-month report.
TEST_F(GLReportsTest, TheToPeriodIsPrintedAsTyped)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual0", cur("1000")}, {"Actual4", cur("250")}});
    const QString yearEnd = reportDate(vb::DateSerial(2024, 12, 31));
    const LedgerBuild month = buildMonthData(*db, calendarService(), criteria(GLReport::TrialBalance, "4", " 4"));
    ASSERT_TRUE(month.built());
    EXPECT_EQ(rows(QStringLiteral("SELECT ActualMonthToDate, ActualYearToDate FROM rpt.LedgerMasterData")),
              QStringLiteral("250|1250"));
    EXPECT_EQ(month.heading, QStringLiteral("Trial Balance To Period  4 For The Year Ended ") + yearEnd);
    EXPECT_EQ(month.forPeriodEnded, QStringLiteral(" 4    ") + reportDate(vb::DateSerial(2024, 4, 30)));

    const GLReportCriteria c = criteria(GLReport::TrialBalance, "1", " 12");
    ASSERT_TRUE(isTwelveMonthRequest(c));
    const LedgerBuild twelve = buildTwelveMonthData(*db, calendarService(), c, vb::DateSerial(2024, 12, 31));
    ASSERT_TRUE(twelve.built());
    EXPECT_EQ(twelve.forPeriodEnded, QStringLiteral(" 12    ") + yearEnd);
}

// The previous year, -11 to 0: its twelve columns without an opening term,
// the twelfth for the month, no budgets; the heading names the end of the To
// period and of period 0 (from the history calendar, or a year before the
// current calendar's period when there is none).
TEST_F(GLReportsTest, PreviousYearTrialBalance)
{
    std::vector<std::pair<QString, ::Currency>> figures{{"Actual0", cur("5000")}, {"Budget12", cur("44")}};
    ::Currency total;
    for (int n = 1; n <= 12; ++n) {
        figures.push_back({QStringLiteral("Year1Actual%1").arg(n), ::Currency::fromRaw(n * 1000100)});
        total += ::Currency::fromRaw(n * 1000100);
    }
    account("00", "000", "1000", "Bank", "ASSET", figures);
    const LedgerBuild built = buildMonthData(*db, calendarService(), criteria(GLReport::TrialBalance, "-11", "0"));
    ASSERT_TRUE(built.built());
    EXPECT_EQ(money(QStringLiteral("SELECT ActualYearToDate FROM rpt.LedgerMasterData")), total);
    EXPECT_EQ(money(QStringLiteral("SELECT ActualMonthToDate FROM rpt.LedgerMasterData")), ::Currency::fromRaw(12001200));
    EXPECT_EQ(money(QStringLiteral("SELECT BudgetMonthToDate FROM rpt.LedgerMasterData")), ::Currency());
    EXPECT_EQ(money(QStringLiteral("SELECT BudgetYearToDate FROM rpt.LedgerMasterData")), ::Currency());
    const QString end0 = reportDate(vb::DateSerial(2023, 12, 31));
    EXPECT_EQ(built.heading, QStringLiteral("Trial Balance To Period 0 (") + end0 +
                                     QStringLiteral(") For The Year Ended ") + end0);

    // With a first history database its calendar gives the dates.
    const QString hist = tempPath(QStringLiteral("hist1.db"));
    createCompanyDatabase(hist);
    {
        auto h = Database::open(hist);
        h->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (12, "
                                  "'2023-12-30', '00'), (1, '2023-01-31', '00')"));
    }
    OpenDatabases::attachHistory(1, hist);
    calendarService().invalidate();
    const LedgerBuild again = buildMonthData(*db, calendarService(), criteria(GLReport::TrialBalance, "-11", "-11"));
    const QString histEnd = reportDate(vb::DateSerial(2023, 12, 30));
    EXPECT_EQ(again.heading, QStringLiteral("Trial Balance To Period -11 (") +
                                     reportDate(vb::DateSerial(2023, 1, 31)) +
                                     QStringLiteral(") For The Year Ended ") + histEnd);
}

// A calendar rolled into a new year holds last year's periods itself: the
// previous-year heading names their own end dates, not the new year's dates a
// year back. Last year's periods ended on the 25th, the new year's on month
// ends (as a roll-over builds them).
TEST_F(GLReportsTest, PreviousYearHeadingOfARolledCalendarNamesItsOwnEndDates)
{
    for (int p = -11; p <= 0; ++p)
        db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, "
                                   "'00')"),
                    {Variant(p), Variant(vb::DateSerial(2023, p + 12, 25))});
    calendarService().invalidate();
    account("00", "000", "1000", "Bank", "ASSET", {{"Year1Actual6", cur("10")}});
    const LedgerBuild built = buildMonthData(*db, calendarService(), criteria(GLReport::TrialBalance, "-11", "-6"));
    ASSERT_TRUE(built.built());
    EXPECT_EQ(built.heading, QStringLiteral("Trial Balance To Period -6 (") + reportDate(vb::DateSerial(2023, 6, 25)) +
                                     QStringLiteral(") For The Year Ended ") +
                                     reportDate(vb::DateSerial(2023, 12, 25)));
}

// The statements' amounts are summed exactly and multiplied by ReportMult once:
// 1,234,567.89 + 0.01 times -1 is -1,234,567.90 (single precision gave
// -1,234,567.88); an account whose type has no category row, or whose category
// has no factor (0, the column's default), keeps the ledger's figures.
TEST_F(GLReportsTest, StatementAmountsAreExactAndSignedOnce)
{
    sql("INSERT INTO [Account Categories] (AccountType, ISBS) VALUES ('CAPITAL', 'B'), ('RENT', 'I')");
    account("00", "000", "4000", "Sales", "INCOME",
            {{"Actual0", cur("0")}, {"Actual1", cur("1234567.89")}, {"Actual2", cur("0.01")}, {"Actual3", cur("0")},
             {"Budget3", cur("100.10")}, {"Budget1", cur("0.20")}});
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual0", cur("10.05")}, {"Actual3", cur("0.10")}});
    account("00", "000", "9000", "Suspense", "UNKNOWN", {{"Actual1", cur("3")}});
    account("00", "000", "3000", "Capital", "CAPITAL", {{"Actual1", cur("-7")}});
    account("00", "000", "6000", "Rent", "RENT", {{"Actual3", cur("2")}});
    account("00", "001", "4000", "Sales North", "INCOME", {{"Actual1", cur("77")}});
    account("01", "000", "4000", "Other", "INCOME", {{"Actual1", cur("55")}});

    const LedgerBuild built = buildStatementData(*db, calendarService(), criteria(GLReport::FinancialStatements, "1", "3"),
                                                 vb::DateSerial(2024, 12, 31));
    ASSERT_TRUE(built.built());
    EXPECT_EQ(money(QStringLiteral("SELECT ActualYearToDate FROM rpt.LedgerMasterData WHERE Code = '4000'")),
              cur("-1234567.90"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, ISBS, ActualMonthToDate, BudgetMonthToDate, ActualYearToDate, "
                                  "BudgetYearToDate FROM rpt.LedgerMasterData ORDER BY Code")),
              QStringLiteral("1000|B|0.1|0|10.15|0;3000|B|0|0|-7|0;4000|I|0|-100.1|-1234567.9|-100.3;6000|I|2|0|2|0;"
                             "9000||0|0|3|0"));
    const QString year = reportDate(vb::DateSerial(2024, 12, 31));
    EXPECT_EQ(built.heading, QStringLiteral("Income Statement To The End Of Financial Period 3 For The Year Ended ") + year);
    EXPECT_EQ(built.secondHeading,
              QStringLiteral("Balance Sheet As At End Of Financial Period 3 For The Year Ended ") + year);
    // The income statement's year ends with the calendar's period 12, the
    // balance sheet's with the company's end of financial period: a settings row
    // that says otherwise shows in the balance sheet's heading alone.
    const LedgerBuild other = buildStatementData(
            *db, calendarService(), criteria(GLReport::FinancialStatements, "1", "3"), vb::DateSerial(2025, 2, 28));
    EXPECT_EQ(other.heading, built.heading);
    EXPECT_EQ(other.secondHeading, QStringLiteral("Balance Sheet As At End Of Financial Period 3 For The Year Ended ") +
                                           reportDate(vb::DateSerial(2025, 2, 28)));

    // Both statements print: the income statement, then the balance sheet with
    // the net income and the account without a category.
    PrintFinancialStatements(db, calendarService(), criteria(GLReport::FinancialStatements, "1", "3"));
    ASSERT_EQ(previews().size(), 2);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("Income Statement Preview"));
    EXPECT_EQ(previews()[1]->windowTitle(), QStringLiteral("Balance Sheet Preview"));
    const QString income = printedText(previews()[0]);
    EXPECT_TRUE(income.contains(built.heading)) << income.toStdString();
    EXPECT_TRUE(income.contains(QStringLiteral("Acme Trading"))) << income.toStdString();
    EXPECT_TRUE(income.contains(QRegularExpression(QStringLiteral("6000 +Rent +2\\.00 +0\\.00 +2\\.00 +0\\.00"))))
            << income.toStdString();
    // The rent (a debit, printed as the ledger holds it) is an expense: the net income is the sales less it.
    EXPECT_TRUE(income.contains(QRegularExpression(QStringLiteral("Net income for the period +-2\\.00 +-100\\.10 "
                                                                  "+-1,234,569\\.90 +-100\\.30"))))
            << income.toStdString();
    const QString balance = printedText(previews()[1]);
    EXPECT_TRUE(balance.contains(built.secondHeading)) << balance.toStdString();
    EXPECT_TRUE(balance.contains(QRegularExpression(QStringLiteral("1000 +Bank +10\\.15")))) << balance.toStdString();
    EXPECT_TRUE(balance.contains(QStringLiteral("Accounts without a category"))) << balance.toStdString();
    EXPECT_TRUE(balance.contains(QRegularExpression(QStringLiteral("9000 +Suspense +3\\.00"))))
            << balance.toStdString();
    EXPECT_TRUE(balance.contains(QRegularExpression(QStringLiteral("3000 +Capital +-7\\.00")))) << balance.toStdString();
    EXPECT_TRUE(balance.contains(QRegularExpression(QStringLiteral("Total of the balance sheet accounts +6\\.15"))))
            << balance.toStdString();
    EXPECT_TRUE(balance.contains(QRegularExpression(QStringLiteral("Net income for the period +-1,234,569\\.90"))))
            << balance.toStdString();
    EXPECT_FALSE(balance.contains(QStringLiteral("Sales"))) << balance.toStdString();
}

// The statements of the previous year read its own columns (period n in
// Year1Actual<n + 12>, no opening balance), the month the To period's; and the
// work table holds the accounts of the branch and the department asked for: a
// blank branch is every branch, "* All *" or a blank department every
// department; never another company's.
TEST_F(GLReportsTest, StatementFiguresOfThePreviousYearAndTheirFilters)
{
    account("00", "000", "4000", "Sales", "INCOME",
            {{"Actual0", cur("1000")}, {"Actual12", cur("999")}, {"Year1Actual1", cur("10")},
             {"Year1Actual11", cur("0.5")}, {"Year1Actual12", cur("3.25")}, {"Budget1", cur("2")},
             {"Budget12", cur("7")}},
            QStringLiteral("SALES"));
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual0", cur("40")}, {"Year1Actual12", cur("-6")}},
            QStringLiteral("ADMIN"));
    account("00", "001", "4000", "Sales North", "INCOME", {{"Year1Actual12", cur("1")}}, QStringLiteral("SALES"));
    account("01", "000", "4000", "Other", "INCOME", {{"Year1Actual12", cur("1")}}, QStringLiteral("SALES"));

    const LedgerBuild built = buildStatementData(*db, calendarService(), criteria(GLReport::FinancialStatements, "-11", "0"),
                                                 vb::DateSerial(2024, 12, 31));
    ASSERT_TRUE(built.built());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, ActualMonthToDate, BudgetMonthToDate, ActualYearToDate, BudgetYearToDate "
                                  "FROM rpt.LedgerMasterData ORDER BY Code")),
              QStringLiteral("1000|-6|0|-6|0;4000|-3.25|-7|-13.75|-9"));
    const QString previousYear = reportDate(vb::DateSerial(2023, 12, 31));
    EXPECT_TRUE(built.heading.endsWith(QStringLiteral(" (") + previousYear + QStringLiteral(") For The Year Ended ") +
                                       previousYear))
            << built.heading.toStdString();
    EXPECT_EQ(built.secondHeading, QStringLiteral("Balance Sheet As At End Of Financial Period 0 For The Year Ended ") +
                                           previousYear);

    const struct {
        const char *branch, *department, *accounts;
    } cases[] = {
            {"", "* All *", "000 1000;000 4000;001 4000"},
            {"", "SALES", "000 4000;001 4000"},
            {"000", "SALES", "000 4000"},
            // Departments compare as every text of the books does, without regard to case.
            {"000", "sales", "000 4000"},
            {"000", "", "000 1000;000 4000"},
            {"001", "ADMIN", ""},
    };
    for (const auto &k : cases) {
        GLReportCriteria c = criteria(GLReport::FinancialStatements, "1", "12");
        c.branchCode = QString::fromLatin1(k.branch);
        c.department = QString::fromLatin1(k.department);
        ASSERT_TRUE(buildStatementData(*db, calendarService(), c, vb::DateSerial(2024, 12, 31)).built());
        EXPECT_EQ(rows(QStringLiteral("SELECT BranchCode || ' ' || Code FROM rpt.LedgerMasterData ORDER BY 1")),
                  QString::fromLatin1(k.accounts))
                << k.branch << "/" << k.department;
    }
}

// The statements' own totals do not depend on the signs the account types
// print with: income shown positive (factor -1) and expenses shown positive
// (factor 1), a liability shown positive (-1): the net income is still the
// income less the expenses, and the balance sheet accounts total what the
// ledger holds for them, the same figure.
TEST_F(GLReportsTest, NetIncomeIsIncomeLessExpensesWhateverTheTypesPrintSignsAs)
{
    account("00", "000", "4000", "Sales", "INCOME", {{"Actual1", cur("-500")}, {"Budget1", cur("-600")}});
    account("00", "000", "5000", "Purchases", "EXPENSE", {{"Actual1", cur("300")}, {"Budget1", cur("350")}});
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual0", cur("1000")}, {"Actual1", cur("200")}});
    account("00", "000", "2000", "Loan", "LIABILITY", {{"Actual0", cur("-1000")}});

    PrintFinancialStatements(db, calendarService(), criteria(GLReport::FinancialStatements, "1", "1"));
    ASSERT_EQ(previews().size(), 2);
    const QString income = printedText(previews()[0]);
    for (const char *line : {"4000 +Sales +500\\.00 +600\\.00 +500\\.00 +600\\.00",
                             "5000 +Purchases +300\\.00 +350\\.00 +300\\.00 +350\\.00",
                             "Net income for the period +200\\.00 +250\\.00 +200\\.00 +250\\.00"})
        EXPECT_TRUE(income.contains(QRegularExpression(QString::fromLatin1(line)))) << line << "\n" << income.toStdString();
    const QString balance = printedText(previews()[1]);
    for (const char *line : {"1000 +Bank +1,200\\.00", "2000 +Loan +1,000\\.00",
                             "Total of the balance sheet accounts +200\\.00", "Net income for the period +200\\.00"})
        EXPECT_TRUE(balance.contains(QRegularExpression(QString::fromLatin1(line)))) << line << "\n" << balance.toStdString();
}

// The twelve-month trial balance: every account (a type without a category
// included), the opening balance and twelve periods from the actuals, the
// budgets (no opening balance) or an archive year's own ledger; an archive
// year without its history database is refused with the archive message.
TEST_F(GLReportsTest, TwelveMonthTrialBalanceSources)
{
    std::vector<std::pair<QString, ::Currency>> figures{{"Actual0", cur("100")}};
    for (int n = 1; n <= 12; ++n) {
        figures.push_back({QStringLiteral("Actual%1").arg(n), ::Currency::fromRaw(n * 10000)});
        figures.push_back({QStringLiteral("Budget%1").arg(n), ::Currency::fromRaw(n * 20000)});
    }
    account("00", "000", "1000", "Bank", "ASSET", figures);
    account("00", "000", "9000", "Suspense", "UNKNOWN", {{"Actual5", cur("-1")}});
    account("01", "000", "1000", "Other", "ASSET", {{"Actual5", cur("5")}});
    GLReportCriteria c = criteria(GLReport::TrialBalance, "1", "12");
    const vb::Date yearEnd = vb::DateSerial(2024, 12, 31);

    LedgerBuild built = buildTwelveMonthData(*db, calendarService(), c, yearEnd);
    ASSERT_TRUE(built.built());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, ISBS, OpeningBalance, Actual1, Actual5, Actual12 FROM "
                                  "rpt.LedgerMasterData ORDER BY Code")),
              QStringLiteral("1000|B|100|1|5|12;9000||0|0|-1|0"));
    EXPECT_EQ(built.heading, QStringLiteral("12 Month Trial Balance Actual For The Year Ended ") + reportDate(yearEnd));
    EXPECT_EQ(built.forPeriodEnded, QStringLiteral("12    ") + reportDate(yearEnd));

    c.dataSource = GLDataSource::Budget;
    built = buildTwelveMonthData(*db, calendarService(), c, yearEnd);
    EXPECT_EQ(rows(QStringLiteral("SELECT OpeningBalance, Actual1, Actual12 FROM rpt.LedgerMasterData WHERE Code = "
                                  "'1000'")),
              QStringLiteral("0|2|24"));
    EXPECT_TRUE(built.heading.startsWith(QStringLiteral("12 Month Trial Balance Budgeted Figures For The Year Ended")));

    // Archive Year 2 with no second history database: refused, nothing printed.
    c.dataSource = GLDataSource::Archive2;
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("No Archive Database"), vbOK,
                               QStringLiteral("No Second Year Archive database has been specified.\n\nYou must specify "
                                              "a database to be used as an archive in order to report from it."),
                               MsgIcon::Information, std::nullopt});
        PrintTrialBalance(db, calendarService(), c);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(printerForms, 0);
        EXPECT_TRUE(previews().isEmpty());
    }

    // Archive Year 1 reads the first history database's own ledger.
    const QString hist = tempPath(QStringLiteral("hist1.db"));
    createCompanyDatabase(hist);
    {
        auto h = Database::open(hist);
        h->execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName, Type, Actual0, "
                                  "Actual7) VALUES ('00', '000', '1000', 'Bank last year', 'ASSET', 40, 7.25), ('01', "
                                  "'000', '1000', 'Other', 'ASSET', 1, 1)"));
        h->execute(QStringLiteral("INSERT INTO [Account Categories] (AccountType, ISBS, ReportMult) VALUES ('ASSET', "
                                  "'B', 1)"));
    }
    OpenDatabases::attachHistory(1, hist);
    c.dataSource = GLDataSource::Archive1;
    built = buildTwelveMonthData(*db, calendarService(), c, yearEnd);
    ASSERT_TRUE(built.built());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, LedgName, OpeningBalance, Actual7 FROM rpt.LedgerMasterData")),
              QStringLiteral("1000|Bank last year|40|7.25"));
    EXPECT_EQ(built.heading, QStringLiteral("12 Month Trial Balance Previous Year For The Year Ended ") +
                                     reportDate(vb::DateSerial(2023, 12, 31)));
    // The page's "Period ended" names the archive year's period 12 too, not the current year's.
    EXPECT_EQ(built.forPeriodEnded, QStringLiteral("12    ") + reportDate(vb::DateSerial(2023, 12, 31)));

    // With a calendar of its own the archive year ends where that calendar's
    // last period ends: a year to the end of a leap February.
    {
        auto h = Database::open(hist);
        for (int p = 0; p <= 12; ++p)
            h->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate) VALUES (?, ?)"),
                       {Variant(p), Variant(vb::DateAdd(QStringLiteral("m"), p - 12, vb::DateSerial(2024, 2, 29)))});
    }
    calendarService().invalidate();
    built = buildTwelveMonthData(*db, calendarService(), c, vb::DateSerial(2025, 2, 28));
    ASSERT_TRUE(built.built());
    EXPECT_EQ(built.heading, QStringLiteral("12 Month Trial Balance Previous Year For The Year Ended ") +
                                     reportDate(vb::DateSerial(2024, 2, 29)));
    EXPECT_EQ(built.forPeriodEnded, QStringLiteral("12    ") + reportDate(vb::DateSerial(2024, 2, 29)));

    // The print: the twelve-month layout with the closing balance and totals,
    // wide, printed in Landscape.
    c.dataSource = GLDataSource::Actual;
    printerLandscape = true;
    PrintTrialBalance(db, calendarService(), c);
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("12 Month Trial Balance Preview"));
    const QString text = printedText(previews()[0]);
    // 100 + 1 + 2 + ... + 12 = 178.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("1000 +Bank +100\\.00 +1\\.00 .* 12\\.00 +178\\.00"))))
            << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Totals +100\\.00 +1\\.00 .* 12\\.00 +177\\.00"))))
            << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Branch = 000 Main Branch"))) << text.toStdString();

    // "01" to "12": the one-month report over periods 1 to 12 (the opening
    // balance and all twelve periods to date, period 12 for the month).
    PrintTrialBalance(db, calendarService(), criteria(GLReport::TrialBalance, "01", "12"));
    ASSERT_EQ(previews().size(), 2);
    EXPECT_EQ(previews()[1]->windowTitle(), QStringLiteral("1 Month Trial Balance Preview"));
    // The account whose type has no category stands in it too.
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, ActualMonthToDate, ActualYearToDate FROM rpt.LedgerMasterData")),
              QStringLiteral("1000|12|178;9000|0|-1"));
}

// Each archive year of the twelve-month trial balance: refused with its own
// words while no history database stands for it, and headed by its own name
// and year end (one year back for the first, two for the second, when the
// archive has no calendar of its own) once one does.
TEST_F(GLReportsTest, EachArchiveYearIsRefusedOrHeadedByItsOwnName)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("1")}});
    const vb::Date yearEnd = vb::DateSerial(2024, 12, 31);
    const struct {
        GLDataSource source;
        int history;
        const char *missing, *heading;
        vb::Date end;
    } cases[] = {
            {GLDataSource::Archive1, 1, "No First Year Archive database has been specified.",
             "12 Month Trial Balance Previous Year For The Year Ended ", vb::DateSerial(2023, 12, 31)},
            {GLDataSource::Archive2, 2, "No Second Year Archive database has been specified.",
             "12 Month Trial Balance Previous Year 2 For The Year Ended ", vb::DateSerial(2022, 12, 31)},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.history);
        GLReportCriteria c = criteria(GLReport::TrialBalance, "1", "12");
        c.dataSource = k.source;
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect(ExpectedBox{QStringLiteral("No Archive Database"), vbOK,
                                   QString::fromLatin1(k.missing) +
                                           QStringLiteral("\n\nYou must specify a database to be used as an archive "
                                                          "in order to report from it."),
                                   MsgIcon::Information, std::nullopt});
            PrintTrialBalance(db, calendarService(), c);
            EXPECT_TRUE(msg.done());
            EXPECT_EQ(printerForms, 0);
            EXPECT_TRUE(previews().isEmpty());
        }
        const QString hist = tempPath(QStringLiteral("hist%1.db").arg(k.history));
        createCompanyDatabase(hist);
        Database::open(hist)->execute(
                QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName, Type, Actual3) "
                               "VALUES ('00', '000', '1000', 'Bank then', 'ASSET', ?)"),
                {Variant(k.history * 10)});
        OpenDatabases::attachHistory(k.history, hist);
        const LedgerBuild built = buildTwelveMonthData(*db, calendarService(), c, yearEnd);
        ASSERT_TRUE(built.built());
        EXPECT_EQ(built.heading, QString::fromLatin1(k.heading) + reportDate(k.end));
        EXPECT_EQ(rows(QStringLiteral("SELECT LedgName, Actual3 FROM rpt.LedgerMasterData")),
                  QStringLiteral("Bank then|%1").arg(k.history * 10));
    }
}

// Both trial balances keep to what the window asked for, the same way: the
// branch (blank: every branch), the department ("* All *": every one; a blank
// department the accounts without one; compared without regard to case) and an
// account range when both ends hold text; never another company's accounts.
TEST_F(GLReportsTest, TrialBalancesKeepToTheBranchDepartmentAndAccountsAsked)
{
    for (const char *branch : {"000", "001"}) {
        account("00", QLatin1String(branch), "1000", "Bank", "ASSET", {{"Actual5", cur("1")}}, "SALES");
        account("00", QLatin1String(branch), "2000", "Creditors", "LIABILITY", {{"Actual5", cur("2")}});
        account("00", QLatin1String(branch), "3000", "Capital", "EQUITY", {{"Actual5", cur("3")}}, "ADMIN");
    }
    account("01", "001", "1000", "Other company", "ASSET", {{"Actual5", cur("9")}}, "SALES");
    const struct {
        const char *what, *branch, *department, *fromAccount, *toAccount, *expected;
    } cases[] = {
            {"branch 001, every department", "001", "* All *", "", "", "001|1000;001|2000;001|3000"},
            {"every branch", "", "* All *", "", "", "000|1000;000|2000;000|3000;001|1000;001|2000;001|3000"},
            {"a department, whatever its case", " 001 ", "sales", "", "", "001|1000"},
            {"a blank department: the accounts without one", "001", "", "", "", "001|2000"},
            {"an account range", "001", "* All *", "1500", "3000", "001|2000;001|3000"},
            {"one end of the range blank: every account", "001", "* All *", "1500", " ", "001|1000;001|2000;001|3000"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        for (const bool twelve : {false, true}) {
            SCOPED_TRACE(twelve ? "twelve-month" : "one-month");
            GLReportCriteria c = criteria(GLReport::TrialBalance, twelve ? "1" : "5", twelve ? "12" : "5");
            c.branchCode = QLatin1String(k.branch);
            c.department = QLatin1String(k.department);
            c.fromAccount = QLatin1String(k.fromAccount);
            c.toAccount = QLatin1String(k.toAccount);
            const LedgerBuild built =
                    twelve ? buildTwelveMonthData(*db, calendarService(), c, vb::DateSerial(2024, 12, 31))
                           : buildMonthData(*db, calendarService(), c);
            ASSERT_TRUE(built.built());
            EXPECT_EQ(
                    rows(QStringLiteral("SELECT BranchCode, Code FROM rpt.LedgerMasterData ORDER BY BranchCode, Code")),
                    QString::fromLatin1(k.expected));
        }
    }
}

// The trial balances print every account of the work table, a nil balance
// too, whether or not the window's "Include Nil Balances" is ticked: neither
// trial balance reads that box.
TEST_F(GLReportsTest, TrialBalancesListNilBalancesWhateverTheNilBox)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual2", cur("12.5")}});
    account("00", "000", "1100", "Dormant", "ASSET");
    account("00", "000", "1200", "Cleared", "ASSET", {{"Actual1", cur("3")}, {"Actual2", cur("-3")}});
    const struct {
        const char *from, *to, *title;
    } reports[] = {{"2", "2", "1 Month Trial Balance Preview"}, {"1", "12", "12 Month Trial Balance Preview"}};
    for (const auto &r : reports) {
        for (const bool nil : {false, true}) {
            SCOPED_TRACE(std::string(r.title) + (nil ? ", nil box ticked" : ", nil box clear"));
            GLReportCriteria c = criteria(GLReport::TrialBalance, r.from, r.to);
            c.includeNil = nil;
            PrintTrialBalance(db, calendarService(), c);
            ASSERT_FALSE(previews().isEmpty());
            ReportPreview *preview = previews().last();
            EXPECT_EQ(preview->windowTitle(), QString::fromLatin1(r.title));
            EXPECT_EQ(preview->document()->rowCount(), 3);
            const QString text = printedText(preview);
            EXPECT_TRUE(text.contains(QStringLiteral("Dormant"))) << text.toStdString();
        }
    }
    // From 2 to 2: the opening balance and period 2, so 1200 is a credit of 3.00.
    PrintTrialBalance(db, calendarService(), criteria(GLReport::TrialBalance, "2", "2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM rpt.LedgerMasterData")).toDouble(), 3.0);
    EXPECT_TRUE(printedText(previews().last())
                        .contains(QRegularExpression(QStringLiteral("Totals +12\\.50 +3\\.00 +12\\.50 +3\\.00"))));
}

// The statements list every account of their kind, a nil balance too, whether
// or not the window's "Include Nil Balances" is ticked: the statements never
// read that box.
TEST_F(GLReportsTest, StatementsListNilBalancesWhateverTheNilBox)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("12.50")}});
    account("00", "000", "1100", "Dormant Asset", "ASSET");
    account("00", "000", "5000", "Rent", "EXPENSE", {{"Actual1", cur("4")}});
    account("00", "000", "5100", "Idle Expense", "EXPENSE");
    for (const bool nil : {false, true}) {
        SCOPED_TRACE(nil ? "nil box ticked" : "nil box clear");
        GLReportCriteria c = criteria(GLReport::FinancialStatements, "1", "1");
        c.includeNil = nil;
        const qsizetype before = previews().size();
        PrintFinancialStatements(db, calendarService(), c);
        ASSERT_EQ(previews().size(), before + 2);
        const QString income = printedText(previews()[before]);
        const QString balance = printedText(previews()[before + 1]);
        EXPECT_TRUE(income.contains(QRegularExpression(QStringLiteral("5100 +Idle Expense +0\\.00"))))
                << income.toStdString();
        EXPECT_TRUE(balance.contains(QRegularExpression(QStringLiteral("1100 +Dormant Asset +0\\.00"))))
                << balance.toStdString();
    }
}

// Ledger transactions by period, 1 to 3: each account's brought-forward sum of
// its period 0 and earlier rows stands above its rows; rows of another
// company, branch, account range or period appear nowhere.
TEST_F(GLReportsTest, LedgerTransactionsBringBalancesForward)
{
    account("00", "000", "1000", "Bank", "ASSET");
    account("00", "000", "1500", "Debtors", "ASSET");
    account("00", "000", "2000", "Creditors", "LIABILITY");
    account("00", "001", "1000", "Bank North", "ASSET");
    account("01", "000", "1000", "Other Bank", "ASSET");
    trans("00", "000", "1000", 0, vb::DateSerial(2023, 12, 31), "OB1", cur("1000.00"));
    trans("00", "000", "1000", -3, vb::DateSerial(2023, 9, 30), "OLD", cur("0.25"));
    trans("00", "000", "1000", 1, vb::DateSerial(2024, 1, 5), "R100", cur("250.10"));
    trans("00", "000", "1000", 3, vb::DateSerial(2024, 3, 9), "P200", cur("-50.05"));
    trans("00", "000", "1000", 4, vb::DateSerial(2024, 4, 1), "LATER", cur("9"));
    trans("00", "000", "1500", 2, vb::DateSerial(2024, 2, 2), "INV9", cur("75"));
    trans("00", "000", "2000", 2, vb::DateSerial(2024, 2, 2), "OUTSIDE", cur("5"));
    trans("00", "001", "1000", 0, vb::DateSerial(2023, 12, 31), "NORTHOB", cur("777"));
    trans("00", "001", "1000", 2, vb::DateSerial(2024, 2, 2), "NORTH", cur("8"));
    trans("01", "000", "1000", 0, vb::DateSerial(2023, 12, 31), "OTHEROB", cur("555"));
    trans("01", "000", "1000", 2, vb::DateSerial(2024, 2, 2), "OTHER", cur("6"));

    GLReportCriteria c = criteria(GLReport::GeneralLedger, "1", "3");
    c.fromAccount = QStringLiteral("1000");
    c.toAccount = QStringLiteral("1999");
    ASSERT_TRUE(buildLedgerTransactionData(*db, c).built());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, [Transaction], Amount, LedgBFWD_CompanyCode, LedgBFWD_BranchCode, "
                                  "LedgBFWD_CODE, SumOfAmount FROM rpt.AccTrans ORDER BY rowid")),
              QStringLiteral("1000|R100|250.1|00|000|1000|1000.25;1000|P200|-50.05|00|000|1000|1000.25;1500|INV9|75||||"));

    PrintLedgerTransactions(db, c);
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("Ledger Transactions Preview"));
    const QString text = printedText(previews()[0]);
    EXPECT_TRUE(text.contains(
            QRegularExpression(QStringLiteral("Ledger Account 1000 - 1999 +Transactions From Period 1 +To Period 3"))))
            << text.toStdString();
    const qsizetype bf = text.indexOf(QRegularExpression(QStringLiteral("Balance brought forward +1,000\\.25")));
    const qsizetype first = text.indexOf(QStringLiteral("R100"));
    ASSERT_GE(bf, 0) << text.toStdString();
    EXPECT_LT(bf, first);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Closing balance +1,200\\.30")))) << text.toStdString();
    for (const char *absent : {"OTHER", "NORTH", "LATER", "OUTSIDE", "OB1", "555", "777"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(absent))) << absent;

    // By date: the brought-forward stops the day before the first date; both dates are in.
    c.byPeriod = false;
    c.fromPeriod = reportDate(vb::DateSerial(2024, 1, 5));
    c.toPeriod = reportDate(vb::DateSerial(2024, 2, 2));
    const LedgerBuild byDate = buildLedgerTransactionData(*db, c);
    ASSERT_TRUE(byDate.built());
    EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction], SumOfAmount FROM rpt.AccTrans ORDER BY rowid")),
              QStringLiteral("R100|1000.25;INV9|"));
    // The heading names dates, not periods.
    EXPECT_EQ(byDate.heading, QStringLiteral(" Ledger Account 1000 - 1999  Transactions From ") + c.fromPeriod +
                                      QStringLiteral("  To ") + c.toPeriod);
}

// Ledger transactions by period take any whole period numbers: the year
// before last (-23 to -12) lists its rows under what came before them, as the
// ledger keeps them; text that is no whole number is refused with the period
// message and builds nothing.
TEST_F(GLReportsTest, LedgerTransactionsOfAnyPeriodRange)
{
    account("00", "000", "1000", "Bank", "ASSET");
    trans("00", "000", "1000", -20, vb::DateSerial(2022, 4, 30), "OLDEST", cur("7"));
    trans("00", "000", "1000", -15, vb::DateSerial(2022, 9, 30), "EARLY", cur("11.5"));
    trans("00", "000", "1000", -3, vb::DateSerial(2023, 9, 30), "LASTYEAR", cur("2"));
    const struct {
        const char *from, *to, *rows;
    } cases[] = {
            {"-23", "-12", "OLDEST|;EARLY|"},
            {"-19", "-3", "EARLY|7;LASTYEAR|7"},
            {"-11", "12", "LASTYEAR|18.5"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.from);
        GLReportCriteria c = criteria(GLReport::GeneralLedger, QString::fromLatin1(k.from), QString::fromLatin1(k.to));
        c.fromAccount = QStringLiteral("1000");
        c.toAccount = QStringLiteral("1999");
        EXPECT_FALSE(checkLedgerTransactionsCriteria(c).has_value());
        ASSERT_TRUE(buildLedgerTransactionData(*db, c).built());
        EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction], SumOfAmount FROM rpt.AccTrans ORDER BY rowid")),
                  QString::fromLatin1(k.rows));
    }
    for (const char *from : {"one", "1.5", ""}) {
        SCOPED_TRACE(from);
        GLReportCriteria c = criteria(GLReport::GeneralLedger, QString::fromLatin1(from), QStringLiteral("3"));
        c.fromAccount = QStringLiteral("1000");
        c.toAccount = QStringLiteral("1999");
        EXPECT_TRUE(checkLedgerTransactionsCriteria(c).has_value());
        EXPECT_FALSE(buildLedgerTransactionData(*db, c).built());
    }
}

// Ledger transactions of one department: the accounts whose department is
// that text, whatever its case (the account's department is typed freely), a
// blank department the accounts without one, "* All *" every account.
TEST_F(GLReportsTest, LedgerTransactionsOfOneDepartment)
{
    account("00", "000", "1000", "Bank", "ASSET", {}, QStringLiteral("Sales"));
    account("00", "000", "1100", "Petty cash", "ASSET", {}, QStringLiteral("ADMIN"));
    account("00", "000", "1200", "Float", "ASSET");
    for (const char *code : {"1000", "1100", "1200"})
        trans("00", "000", code, 1, vb::DateSerial(2024, 1, 5), "R1", cur("1"));
    const struct {
        const char *department, *accounts;
    } cases[] = {
            {"* All *", "1000;1100;1200"},
            {"SALES", "1000"},
            {" sales ", "1000"},
            {"Admin", "1100"},
            {"", "1200"},
            {"OTHER", ""},
    };
    for (const auto &k : cases) {
        GLReportCriteria c = criteria(GLReport::GeneralLedger, "1", "3");
        c.fromAccount = QStringLiteral("1000");
        c.toAccount = QStringLiteral("1999");
        c.department = QString::fromLatin1(k.department);
        ASSERT_TRUE(buildLedgerTransactionData(*db, c).built());
        EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM rpt.AccTrans ORDER BY rowid")), QString::fromLatin1(k.accounts))
                << k.department;
    }
}

// The account range compares codes as texts, character by character, both
// ends included: from 1000 to 2 takes 15000 and 2 but not 300 or 0999.
TEST_F(GLReportsTest, LedgerTransactionsTakeTheAccountsBetweenTheEndsAsTexts)
{
    for (const char *code : {"0999", "1000", "15000", "2", "300"}) {
        account("00", "000", QString::fromLatin1(code), QStringLiteral("Account"), "ASSET");
        trans("00", "000", code, 1, vb::DateSerial(2024, 1, 5), "R1", cur("1"));
    }
    GLReportCriteria c = criteria(GLReport::GeneralLedger, "1", "3");
    c.fromAccount = QStringLiteral("1000");
    c.toAccount = QStringLiteral("2");
    ASSERT_TRUE(buildLedgerTransactionData(*db, c).built());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM rpt.AccTrans ORDER BY rowid")), QStringLiteral("1000;15000;2"));
}

// An account whose rows were posted under its code in another case (a code
// typed in lower case finds its account all the same) is one account: every
// row under the account's own code, each with the whole brought-forward sum,
// printed as one account with one closing balance.
TEST_F(GLReportsTest, LedgerTransactionsOfACodePostedInAnotherCase)
{
    account("00", "000", "CASH", "Cash", "ASSET");
    trans("00", "000", "cash", 0, vb::DateSerial(2023, 12, 31), "OB1", cur("100"));
    trans("00", "000", "CASH", 0, vb::DateSerial(2023, 12, 31), "OB2", cur("20"));
    trans("00", "000", "Cash", 1, vb::DateSerial(2024, 1, 5), "R1", cur("3"));
    trans("00", "000", "cash", 2, vb::DateSerial(2024, 2, 5), "R2", cur("4"));
    GLReportCriteria c = criteria(GLReport::GeneralLedger, "1", "3");
    c.fromAccount = QStringLiteral("A");
    c.toAccount = QStringLiteral("Z");
    ASSERT_TRUE(buildLedgerTransactionData(*db, c).built());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, [Transaction], SumOfAmount FROM rpt.AccTrans ORDER BY rowid")),
              QStringLiteral("CASH|R1|120;CASH|R2|120"));
    PrintLedgerTransactions(db, c);
    ASSERT_EQ(previews().size(), 1);
    const QString text = printedText(previews()[0]);
    EXPECT_EQ(text.count(QStringLiteral("Closing balance")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Closing balance +127\\.00")))) << text.toStdString();
}

// A printer choice cancelled: each ledger report shows its own warning and
// prints nothing.
TEST_F(GLReportsTest, ACancelledPrinterShowsTheReportsOwnWarning)
{
    account("00", "000", "1000", "Bank", "ASSET");
    trans("00", "000", "1000", 1, vb::DateSerial(2024, 1, 5), "R100", cur("250.10"));
    printerAnswer = QStringLiteral("btnCancel");
    const QString advice = QStringLiteral("\n\nChoose a valid printer in the printer settings.");
    const struct {
        const char *name;
        std::function<void()> print;
        QString text;
    } cases[] = {
            {"ledger transactions",
             [&] {
                 GLReportCriteria c = criteria(GLReport::GeneralLedger, "1", "3");
                 c.fromAccount = QStringLiteral("1000");
                 c.toAccount = QStringLiteral("1999");
                 PrintLedgerTransactions(db, c);
             },
             QStringLiteral("Unable to select the specified printer or print job cancelled by user.\n\nReselect the "
                            "printer to be used for Invoices in Setup - Printers.")},
            {"audit trail",
             [&] {
                 GLReportCriteria c = criteria(GLReport::AuditTrail, "1", "3");
                 PrintLedgerAuditTrail(db, c);
             },
             QStringLiteral("Unable to select the specified printer!")},
            {"trial balance",
             [&] { PrintTrialBalance(db, calendarService(), criteria(GLReport::TrialBalance, "1", "3")); },
             QStringLiteral("Unable to select the specified printer!") + advice},
            // The income statement's warning sends the clerk to the printer
            // settings, as the standard one does; neither statement is produced.
            {"financial statements",
             [&] {
                 PrintFinancialStatements(db, calendarService(), criteria(GLReport::FinancialStatements, "1", "3"));
             },
             QStringLiteral("Unable to select the specified printer!") + advice},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Printer Selection Error"), vbOK, c.text, MsgIcon::Exclamation,
                               std::nullopt});
        c.print();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_TRUE(previews().isEmpty());
}

// The audit trail: from the last printed ID, a period range or a date range,
// each fitting the mode; anything else is refused and prints nothing.
TEST_F(GLReportsTest, AuditTrailRangesAndRefusals)
{
    for (int id = 1; id <= 152; ++id)
        trans(id % 2 ? "00" : "01", "000", "1000", id <= 150 ? 1 : 2, vb::DateSerial(2024, id <= 150 ? 1 : 2, 10),
              QStringLiteral("REF%1").arg(id), cur("1"));
    trans("00", "000", "1000", 3, vb::DateSerial(2024, 3, 3), "REF153", cur("2.5"));

    GLReportCriteria c = criteria(GLReport::AuditTrail, " ", " ");
    c.printFromLastPrinted = true;
    c.lastPrintedId = QStringLiteral("150");
    PrintLedgerAuditTrail(db, c);
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("General Ledger Audit Trail Preview"));
    EXPECT_EQ(previews()[0]->document()->rowCount(), 2); // 151 and 153 (152 is another company's)
    QString text = printedText(previews()[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("From ID 150"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("REF151")) && text.contains(QStringLiteral("REF153")));
    EXPECT_FALSE(text.contains(QStringLiteral("REF149")) || text.contains(QStringLiteral("REF152")));

    // With a period range as well, in period mode.
    c.fromPeriod = QStringLiteral("1");
    c.toPeriod = QStringLiteral("2");
    PrintLedgerAuditTrail(db, c);
    EXPECT_EQ(previews().last()->document()->rowCount(), 1);
    text = printedText(previews().last());
    EXPECT_TRUE(text.contains(
            QRegularExpression(QStringLiteral("General Ledger Transaction Audit Trail +From Period1 To Period 2"))))
            << text.toStdString();

    // A date range alone, in date mode.
    c.printFromLastPrinted = false;
    c.byPeriod = false;
    c.fromPeriod = reportDate(vb::DateSerial(2024, 2, 1));
    c.toPeriod = reportDate(vb::DateSerial(2024, 3, 3));
    PrintLedgerAuditTrail(db, c);
    EXPECT_EQ(previews().last()->document()->rowCount(), 2);
    text = printedText(previews().last());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("General Ledger Transaction Audit Trail +From ") +
                                                 QRegularExpression::escape(c.fromPeriod + QStringLiteral(" To ") +
                                                                            c.toPeriod))))
            << text.toStdString();

    // Ranges that do not fit the mode: refused, nothing printed.
    const int before = int(previews().size());
    const struct {
        bool fromLast, byPeriod;
        QString from, to;
    } refused[] = {
            {false, true, reportDate(vb::DateSerial(2024, 1, 1)), reportDate(vb::DateSerial(2024, 2, 1))},
            {true, true, reportDate(vb::DateSerial(2024, 1, 1)), reportDate(vb::DateSerial(2024, 2, 1))},
            {false, true, QStringLiteral(" "), QStringLiteral(" ")},
            {false, false, QStringLiteral("1"), QStringLiteral("2")},
            {true, true, QStringLiteral("1"), QStringLiteral(" ")},
            {false, true, QStringLiteral("1.5"), QStringLiteral("2")},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE((r.from + QStringLiteral(" .. ") + r.to).toStdString());
        c.printFromLastPrinted = r.fromLast;
        c.byPeriod = r.byPeriod;
        c.fromPeriod = r.from;
        c.toPeriod = r.to;
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Invalid Report Range Specified"), vbOK,
                               QStringLiteral("Please select either to print from a point (record ID) OR for a "
                                              "Financial Period / Date!"),
                               MsgIcon::Exclamation, std::nullopt});
        PrintLedgerAuditTrail(db, c);
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(int(previews().size()), before);
}

// A last printed ID that is no number counts as 0: every row of the company
// prints, and the heading says so.
TEST_F(GLReportsTest, AuditTrailFromALastPrintedIdThatIsNoNumberPrintsEveryRow)
{
    trans("00", "000", "1000", 1, vb::DateSerial(2024, 1, 10), "REF1", cur("1"));
    trans("00", "000", "1000", 2, vb::DateSerial(2024, 2, 10), "REF2", cur("2"));
    trans("01", "000", "1000", 2, vb::DateSerial(2024, 2, 10), "REF3", cur("3"));
    GLReportCriteria c = criteria(GLReport::AuditTrail, " ", " ");
    c.printFromLastPrinted = true;
    c.lastPrintedId = QStringLiteral("abc");
    PrintLedgerAuditTrail(db, c);
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->document()->rowCount(), 2);
    const QString text = printedText(previews()[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("From ID 0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("REF1")) && text.contains(QStringLiteral("REF2")));
}

// Two programs printing different trial balances at once: each session's
// work tables are its own, so each prints its own figures.
TEST_F(GLReportsTest, TwoSessionsPrintTheirOwnTrialBalances)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("11")}, {"Actual2", cur("22")}});
    auto other = Database::open(db->path());
    other->attach(tempPath(QStringLiteral("other_rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
    CalendarService otherCalendar(other);
    ASSERT_TRUE(buildMonthData(*db, calendarService(), criteria(GLReport::TrialBalance, "1", "1")).built());
    ASSERT_TRUE(buildMonthData(*other, otherCalendar, criteria(GLReport::TrialBalance, "2", "2")).built());
    PrintMonthTrialBalance(db, calendarService(), criteria(GLReport::TrialBalance, "1", "1"));
    EXPECT_EQ(money(QStringLiteral("SELECT ActualMonthToDate FROM rpt.LedgerMasterData")), cur("11"));
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT ActualMonthToDate FROM rpt.LedgerMasterData")).toCurrency(),
              cur("22"));
    ASSERT_EQ(previews().size(), 1);
    EXPECT_TRUE(printedText(previews()[0]).contains(QRegularExpression(QStringLiteral("1000 +Bank +11\\.00"))));
}

// Grouped by branch and department: each department's and each branch's
// debits and credits, then the report's, all equal to the rows above them.
TEST_F(GLReportsTest, TrialBalanceByBranchAndDepartment)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("100.01")}}, "ADMIN");
    account("00", "000", "4000", "Sales", "INCOME", {{"Actual1", cur("-60.00")}}, "SALES");
    account("00", "000", "5000", "Wages", "EXPENSE", {{"Actual1", cur("40.02")}}, "SALES");
    account("00", "001", "1000", "Bank North", "ASSET", {{"Actual1", cur("-0.03")}}, "ADMIN");
    GLReportCriteria c = criteria(GLReport::TrialBalance, "1", "1");
    c.branchCode = QString();
    c.groupByBranchDepartment = true;
    PrintTrialBalance(db, calendarService(), c);
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->document()->layout().name, QStringLiteral("1MNTHTBByDepartment"));
    const QString text = printedText(previews()[0]);
    for (const char *line : {"Total +ADMIN +100\\.01 +0\\.00 +100\\.01 +0\\.00",
                             "Total +SALES +40\\.02 +60\\.00 +40\\.02 +60\\.00",
                             "Total branch +000 +140\\.03 +60\\.00 +140\\.03 +60\\.00",
                             "Total branch +001 +0\\.00 +0\\.03 +0\\.00 +0\\.03",
                             "Totals +140\\.03 +60\\.03 +140\\.03 +60\\.03"})
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromLatin1(line)))) << line << "\n" << text.toStdString();
}

// The previous year's income statement by period carries its longest heading,
// both dates in it: the heading prints whole ("... For The Year Ended" and its date).
TEST_F(GLReportsTest, APreviousYearIncomeStatementPrintsItsWholeHeading)
{
    sql("INSERT INTO [Account Categories] (AccountType, ISBS) VALUES ('RENT', 'I')");
    account("00", "000", "6000", "Rent", "RENT", {{"Year1Actual12", cur("2")}});
    GLReportCriteria c = criteria(GLReport::FinancialStatements, "-11", "-11");
    c.byPeriod = true;
    const QString heading = buildStatementData(*db, calendarService(), c, vb::DateSerial(2024, 12, 31)).heading;
    EXPECT_TRUE(heading.startsWith(QStringLiteral("Income Statement To The End Of Financial Period -11 ("))) << heading.toStdString();
    EXPECT_TRUE(heading.endsWith(QStringLiteral(") For The Year Ended ") + reportDate(vb::DateSerial(2023, 12, 31))))
            << heading.toStdString();
    PrintFinancialStatements(db, calendarService(), c);
    ASSERT_EQ(previews().size(), 2);
    const QString income = printedText(previews()[0]);
    EXPECT_TRUE(income.contains(heading)) << income.toStdString();
}

// The statements are prepared under the hourglass (every statement that
// builds their work table), and the pointer is back to normal afterwards.
TEST_F(GLReportsTest, TheStatementsArePreparedUnderTheHourglass)
{
    sql("INSERT INTO [Account Categories] (AccountType, ISBS) VALUES ('RENT', 'I')");
    account("00", "000", "6000", "Rent", "RENT", {{"Actual1", cur("2")}});
    {
        HourglassProbe probe(db->handle(), {"LedgerMasterData"});
        PrintFinancialStatements(db, calendarService(), criteria(GLReport::FinancialStatements, "1", "1"));
        EXPECT_GT(probe.underHourglass, 0);
        EXPECT_EQ(probe.withoutHourglass, 0);
    }
    EXPECT_EQ(previews().size(), 2);
    EXPECT_FALSE(HourglassProbe::hourglassShown());
}

// A new company's ledger: accounts made without a type (blank or never set) and one whose type has no category
// stand in every ledger report with their figures, beside a typed account; the trial balance balances and the
// balance sheet puts the untyped accounts under a heading of their own.
TEST_F(GLReportsTest, AccountsWithoutATypeAreReportedWithTheirFigures)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("115.00")}});
    account("00", "000", "4000", "Sales", "", {{"Actual1", cur("-100.00")}});
    account("00", "000", "2200", "VAT Output", "NOSUCHTYPE", {{"Actual1", cur("-15.00")}});
    db->execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName, Actual1) VALUES "
                               "('00', '000', '1500', 'Debtors', 0)"));

    GLReportCriteria c = criteria(GLReport::TrialBalance, "1", "1");
    c.includeNil = false;
    PrintTrialBalance(db, calendarService(), c);
    ASSERT_EQ(previews().size(), 1);
    const QString tb = printedText(previews()[0]);
    for (const char *line : {"1000 +Bank +115\\.00 +115\\.00", "4000 +Sales +100\\.00 +100\\.00",
                             "2200 +VAT Output +15\\.00 +15\\.00",
                             "Totals +115\\.00 +115\\.00 +115\\.00 +115\\.00"})
        EXPECT_TRUE(tb.contains(QRegularExpression(QString::fromLatin1(line)))) << line << "\n" << tb.toStdString();

    PrintFinancialStatements(db, calendarService(), criteria(GLReport::FinancialStatements, "1", "1"));
    ASSERT_EQ(previews().size(), 3);
    const QString balance = printedText(previews()[2]);
    for (const char *line : {"ASSET", "1000 +Bank +115\\.00", "Accounts without a category",
                             "2200 +VAT Output +-15\\.00", "No Account Type", "4000 +Sales +-100\\.00",
                             "1500 +Debtors +0\\.00", "Total +No Account Type +-100\\.00",
                             "Total of the balance sheet accounts +0\\.00"})
        EXPECT_TRUE(balance.contains(QRegularExpression(QString::fromLatin1(line))))
                << line << "\n" << balance.toStdString();
    // The untyped accounts stand last, after the classified ones.
    EXPECT_LT(balance.indexOf(QStringLiteral("Accounts without a category")),
              balance.indexOf(QStringLiteral("No Account Type")));

    // The twelve-month trial balance lists them too.
    PrintTwelveMonthTrialBalance(db, calendarService(), criteria(GLReport::TrialBalance, "1", "12"));
    const QString twelve = printedText(previews().last());
    for (const char *name : {"Bank", "Sales", "VAT Output", "Debtors"})
        EXPECT_TRUE(twelve.contains(QString::fromLatin1(name))) << name << "\n" << twelve.toStdString();
}

// Trust Accounts is the one-month trust layout over the age analyses for any
// period range: From 1 To 12 too, which for the trial balance option is the
// twelve-month report.
TEST_F(GLReportsTest, TrustAccountsFromOneToTwelvePrintTheTrustAccounts)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("10")}});
    const TrustAccountAgeAnalyses saved = trustAccountAgeAnalyses();
    int debtors = 0, creditors = 0;
    trustAccountAgeAnalyses().buildDebtorsAgeAnalysis = [&](const GLReportCriteria &) { return ++debtors > 0; };
    trustAccountAgeAnalyses().buildCreditorsAgeAnalysis = [&](const GLReportCriteria &) { return ++creditors > 0; };
    PrintTrialBalance(db, calendarService(), criteria(GLReport::TrustAccounts, "1", "12"));
    trustAccountAgeAnalyses() = saved;
    EXPECT_EQ(debtors, 1);
    EXPECT_EQ(creditors, 1);
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("1 Month Trial Balance Preview"));

    // The trial balance option over the same range stays the twelve-month report.
    PrintTrialBalance(db, calendarService(), criteria(GLReport::TrialBalance, "1", "12"));
    ASSERT_EQ(previews().size(), 2);
    EXPECT_EQ(previews()[1]->windowTitle(), QStringLiteral("12 Month Trial Balance Preview"));
}

// The twelve-month trial balance is prepared under the hourglass, the pointer
// normal while the printer is chosen and after the report.
TEST_F(GLReportsTest, TheTwelveMonthTrialBalanceIsPreparedUnderTheHourglass)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("10")}});
    // The printer form is answered here, the pointer noted first.
    printerTimer.stop();
    int forms = 0;
    bool busyAtPrinter = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("PrinterSetup") && w->isVisible()) {
                ++forms;
                busyAtPrinter = busyAtPrinter || HourglassProbe::hourglassShown();
                w->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
            }
    });
    watch.start();
    {
        HourglassProbe probe(db->handle(), {"LedgerMasterData"});
        PrintTrialBalance(db, calendarService(), criteria(GLReport::TrialBalance, "1", "12"));
        EXPECT_GT(probe.underHourglass, 0);
        EXPECT_EQ(probe.withoutHourglass, 0);
    }
    watch.stop();
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(previews().size(), 1);
    EXPECT_FALSE(busyAtPrinter);
    EXPECT_FALSE(HourglassProbe::hourglassShown());
}

// A run-time error while a trial balance is prepared (here the account
// categories are missing): the one-month report shows the problem with the
// engine's description and ends; the twelve-month report ends without a
// message, with the normal pointer. Neither goes through the error handler:
// nothing is logged, nothing printed, and the program goes on.
TEST_F(GLReportsTest, AFailureWhileATrialBalanceIsPreparedEndsThatReportAlone)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("10")}});
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    sql("ALTER TABLE [Account Categories] RENAME TO [Old Categories]");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Problem Generating Trial Balance"), vbOK, std::nullopt,
                               MsgIcon::Information, MsgButtons::OK});
        PrintTrialBalance(db, calendarService(), criteria(GLReport::TrialBalance, "4", "4"));
        ASSERT_TRUE(msg.done());
        const QString text = msg.shown()[0].text;
        const QString head =
                QStringLiteral("An problem occurred generating the Trial Balance - the message follows \n\n");
        const QString tail = QStringLiteral("\n\nCorrect this problem and retry the report!");
        ASSERT_TRUE(text.startsWith(head) && text.endsWith(tail)) << text.toStdString();
        EXPECT_FALSE(text.mid(head.size(), text.size() - head.size() - tail.size()).trimmed().isEmpty());
    }
    {
        ScriptedMsg msg(gtestMsgFailure());
        PrintTrialBalance(db, calendarService(), criteria(GLReport::TrialBalance, "1", "12"));
        EXPECT_TRUE(msg.shown().isEmpty());
        EXPECT_FALSE(HourglassProbe::hourglassShown());
    }
    EXPECT_EQ(printerForms, 0);
    EXPECT_TRUE(previews().isEmpty());
    const QString logged = closedErrorLog();
    EXPECT_TRUE(logged.isEmpty()) << logged.toStdString();
}

// A run-time error while the statements are prepared (the account categories
// are missing): a plain box with the engine's description alone (OK, no icon,
// the program's own title), the normal pointer, no line in the error log and
// no statement.
TEST_F(GLReportsTest, AFailureWhileTheStatementsArePreparedShowsTheEnginesText)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("10")}});
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    sql("ALTER TABLE [Account Categories] RENAME TO [Old Categories]");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
    PrintFinancialStatements(db, calendarService(), criteria(GLReport::FinancialStatements, "1", "3"));
    ASSERT_TRUE(msg.done());
    EXPECT_EQ(msg.shown()[0].text,
              QStringLiteral("The database engine cannot find the input table or query. Make sure it exists and "
                             "that its name is spelled correctly."));
    EXPECT_FALSE(HourglassProbe::hourglassShown());
    EXPECT_EQ(printerForms, 0);
    EXPECT_TRUE(previews().isEmpty());
    const QString logged = closedErrorLog();
    EXPECT_TRUE(logged.isEmpty()) << logged.toStdString();
}

// A run-time error while the ledger transactions are staged (here the ledger's
// transaction file is missing) goes to the error handler under "Ledger Account
// Transactions": its box, a line in the error log naming that place, and the
// handler's answer acted on (this error's answer ends the program). Nothing is
// offered for printing and no preview opens.
TEST_F(GLReportsTest, AFailureWhileTheLedgerTransactionsAreStagedGoesToTheErrorHandler)
{
    account("00", "000", "1000", "Bank", "ASSET");
    trans("00", "000", "1000", 1, vb::DateSerial(2024, 1, 5), "R100", cur("250.10"));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    sql("ALTER TABLE LedTrans RENAME TO OldLedTrans");
    GLReportCriteria c = criteria(GLReport::GeneralLedger, "1", "3");
    c.fromAccount = QStringLiteral("1000");
    c.toAccount = QStringLiteral("1999");
    int exitCode = -1;
    {
        ScopedExitFunction noExit([&](int code) { exitCode = code; });
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::Exclamation, MsgButtons::OK});
        PrintLedgerTransactions(db, c);
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(exitCode, kExitAfterError);
    EXPECT_EQ(printerForms, 0);
    EXPECT_TRUE(previews().isEmpty());
    const QString logged = closedErrorLog();
    EXPECT_TRUE(logged.contains(QStringLiteral(" - Called From - Ledger Account Transactions - ")))
            << logged.toStdString();
}

// The statements' headings print the To period as the clerk typed it, as the
// trial balances do, while the figures take the period number it holds.
TEST_F(GLReportsTest, TheStatementsPrintTheToPeriodAsTyped)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual0", cur("100")}, {"Actual3", cur("5")}});
    const QString year = reportDate(vb::DateSerial(2024, 12, 31));
    for (const bool byPeriod : {true, false}) {
        SCOPED_TRACE(byPeriod ? "by period" : "period ended");
        GLReportCriteria c = criteria(GLReport::FinancialStatements, "1", " 3");
        c.byPeriod = byPeriod;
        const LedgerBuild built = buildStatementData(*db, calendarService(), c, vb::DateSerial(2024, 12, 31));
        ASSERT_TRUE(built.built());
        EXPECT_EQ(rows(QStringLiteral("SELECT ActualMonthToDate, ActualYearToDate FROM rpt.LedgerMasterData")),
                  QStringLiteral("5|105"));
        EXPECT_EQ(built.heading, (byPeriod ? QStringLiteral("Income Statement To The End Of Financial Period  3")
                                           : QStringLiteral("Income Statement For The Period Ended  3")) +
                                         QStringLiteral(" For The Year Ended ") + year);
        EXPECT_EQ(built.secondHeading,
                  QStringLiteral("Balance Sheet As At End Of Financial Period  3 For The Year Ended ") + year);
    }
}

// The statements are built from the actual figures alone: asked for any other
// data source they end at once, building, asking and showing nothing; the
// work table of an earlier run stays as it was.
TEST_F(GLReportsTest, TheStatementsOfAnotherDataSourceEndWithoutOutput)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("10")}, {"Budget1", cur("20")}});
    ASSERT_TRUE(buildMonthData(*db, calendarService(), criteria(GLReport::TrialBalance, "1", "1")).built());
    for (const GLDataSource source : {GLDataSource::Budget, GLDataSource::Archive1, GLDataSource::Archive2}) {
        GLReportCriteria c = criteria(GLReport::FinancialStatements, "1", "1");
        c.dataSource = source;
        ScriptedMsg msg(gtestMsgFailure());
        PrintFinancialStatements(db, calendarService(), c);
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(printerForms, 0);
    EXPECT_TRUE(previews().isEmpty());
    // Still the one-month trial balance's table (it has a Department column).
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, Department FROM rpt.LedgerMasterData")), QStringLiteral("1000|"));
    EXPECT_FALSE(HourglassProbe::hourglassShown());
}

// The balance sheet's printer choice cancelled: its standard warning, and the
// income statement already shown stays open; nothing more is printed.
TEST_F(GLReportsTest, ACancelledBalanceSheetPrinterLeavesTheIncomeStatement)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("10")}});
    account("00", "000", "4000", "Sales", "INCOME", {{"Actual1", cur("-10")}});
    printerAnswers = {QStringLiteral("btnOK"), QStringLiteral("btnCancel")};
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Printer Selection Error"), vbOK,
                           QStringLiteral("Unable to select the specified printer!\n\nChoose a valid printer in the "
                                          "printer settings."),
                           MsgIcon::Exclamation, std::nullopt});
    PrintFinancialStatements(db, calendarService(), criteria(GLReport::FinancialStatements, "1", "1"));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(printerForms, 2);
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("Income Statement Preview"));
    EXPECT_FALSE(HourglassProbe::hourglassShown());
}

// A work table that cannot be cleared (here it is still being read) is
// reported by the clearing under its own name. Answered so that the clearing
// neither retries nor ends the program, the report ends there: no box of its
// own after the clearing's, no printer form, no preview.
TEST_F(GLReportsTest, AWorkTableThatCannotBeClearedEndsTheReportWithoutABoxOfItsOwn)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("10")}});
    trans("00", "000", "1000", 1, vb::DateSerial(2024, 1, 5), "R100", cur("250.10"));
    GLReportCriteria ledger = criteria(GLReport::GeneralLedger, "1", "3");
    ledger.fromAccount = QStringLiteral("1000");
    ledger.toAccount = QStringLiteral("1999");
    const struct {
        const char *name;
        const char *table;
        std::function<void()> print;
    } cases[] = {
            {"one month", "LedgerMasterData",
             [&] { PrintTrialBalance(db, calendarService(), criteria(GLReport::TrialBalance, "4", "4")); }},
            {"twelve months", "LedgerMasterData",
             [&] { PrintTrialBalance(db, calendarService(), criteria(GLReport::TrialBalance, "1", "12")); }},
            {"statements", "LedgerMasterData",
             [&] {
                 PrintFinancialStatements(db, calendarService(), criteria(GLReport::FinancialStatements, "1", "3"));
             }},
            {"brought forward", "LedgBFWD", [&] { PrintLedgerTransactions(db, ledger); }},
            {"transactions", "LedgTrans", [&] { PrintLedgerTransactions(db, ledger); }},
            {"joined", "AccTrans", [&] { PrintLedgerTransactions(db, ledger); }},
    };
    struct NeitherRetryNorEnd : MessageSink {
        QStringList titles;
        int show(const MsgRequest &box) override
        {
            titles << box.title;
            return vbCancel;
        }
        std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    };
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = QStringLiteral("rpt.") + QString::fromLatin1(c.table);
        db->execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
        db->execute(QStringLiteral("CREATE TABLE %1 (x)").arg(table));
        db->execute(QStringLiteral("INSERT INTO %1 VALUES (1)").arg(table));
        std::optional<Statement> reading(std::in_place, *db, QStringLiteral("SELECT x FROM %1").arg(table));
        ASSERT_TRUE(reading->step());
        NeitherRetryNorEnd sink;
        MessageSink *before = setMessageSink(&sink);
        c.print();
        setMessageSink(before);
        reading.reset();
        EXPECT_EQ(sink.titles, QStringList{QStringLiteral("Data Contention")});
        EXPECT_EQ(printerForms, 0);
        EXPECT_TRUE(previews().isEmpty());
    }
    const QString logged = closedErrorLog();
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Clearing Reports Table")), 6) << logged.toStdString();
}
