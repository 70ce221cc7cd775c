// The work tables of the customer and supplier ledger reports: the accounts
// re-aged for the period and printed are the same selection, the statement
// and remittance lines and brought-forward amounts follow the settings, a
// group prints under its own account, every branch's letterhead serves "*",
// bad input changes nothing, and each session stages into its own rpt.

#include "ledger_reports/ledger_reports_fixture.h"

#include "ledger_reports/core/AccountListStaging.h"
#include "ledger_reports/core/LedgerReportStaging.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/financial_year.h"

#include <sqlite3.h>

using namespace ledger_reports;

namespace {

class LedgerReportStagingTest : public LedgerReportsFixture {
protected:
    QString buckets(const char *table, const QString &code, const QString &branch = QStringLiteral("000"))
    {
        return rows(QStringLiteral("SELECT AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days FROM [%1] WHERE "
                                   "CompanyCode = '00' AND BranchCode = '%2' AND Code = '%3'")
                            .arg(QString::fromLatin1(table), branch, code))
                .join(u';');
    }
};

} // namespace

// Period 3: each customer's buckets as the ageing stands at 3 (later rows
// left out); a nil customer only with Include Nil; texts with quotes select
// as typed; the department narrows both the ageing and the table.
TEST_F(LedgerReportStagingTest, AgeAnalysisHoldsTheBucketsOfThePeriod)
{
    customer(QStringLiteral("A1"), QStringLiteral("Alpha"));
    customer(QStringLiteral("B1"), QStringLiteral("Beta"));
    customer(QStringLiteral("N1"), QStringLiteral("Nil"));
    customer(QStringLiteral("X1"), QStringLiteral("Other branch"), QStringLiteral("001"));
    drs({.code = QStringLiteral("A1"), .period = 1, .amount = 100});
    drs({.code = QStringLiteral("A1"), .period = 3, .amount = 7});
    drs({.code = QStringLiteral("A1"), .period = 4, .amount = 1000}); // after the period
    drs({.code = QStringLiteral("B1"), .period = 2, .amount = 50});
    drs({.code = QStringLiteral("X1"), .period = 2, .amount = 9, .branch = QStringLiteral("001")});
    sql("UPDATE Debtors SET Age120Days = 99 WHERE Code = 'N1'"); // stale: the run clears it

    ReportCriteria c = criteria(ReportMode::Customers, 3);
    ASSERT_TRUE(stageAgeAnalysis(*db, c, false).staged());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, LedgName, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days FROM "
                                  "rpt.DrsAgeAnalysis ORDER BY Code")),
              (QStringList{QStringLiteral("A1|Alpha|7|0|100|0|0"), QStringLiteral("B1|Beta|0|50|0|0|0")}));

    c.includeNil = true;
    stageAgeAnalysis(*db, c, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, AgeCurr, Age120Days FROM rpt.DrsAgeAnalysis ORDER BY Code")).size(), 3);
    EXPECT_EQ(buckets("Debtors", QStringLiteral("N1")), QStringLiteral("0|0|0|0|0"));

    // A department narrows the ageing and the table alike; quotes are plain text.
    sql("UPDATE Debtors SET Department = 'O''Brien \"East\"' WHERE Code = 'B1'");
    sql("UPDATE Debtors SET AgeCurr = 5 WHERE Code = 'A1'");
    c.department = QStringLiteral("O'Brien \"East\"");
    c.period = QStringLiteral("2");
    stageAgeAnalysis(*db, c, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, AgeCurr FROM rpt.DrsAgeAnalysis")),
              QStringList{QStringLiteral("B1|50")});
    EXPECT_EQ(buckets("Debtors", QStringLiteral("A1")), QStringLiteral("5|0|100|0|0")); // not re-aged

    // Every branch.
    c.department = QStringLiteral("*");
    c.branch = QStringLiteral("*");
    stageAgeAnalysis(*db, c, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM rpt.DrsAgeAnalysis ORDER BY Code")).last(), QStringLiteral("X1"));
}

// With the branch's netting the customers' negative buckets are set off
// against the positive ones before the table is built.
TEST_F(LedgerReportStagingTest, NettingSetsOffTheBucketsFirst)
{
    customer(QStringLiteral("A1"), QStringLiteral("Alpha"));
    drs({.code = QStringLiteral("A1"), .period = 1, .amount = 100});
    drs({.code = QStringLiteral("A1"), .period = 3, .amount = -30});
    const ReportCriteria c = criteria(ReportMode::Customers, 3);
    stageAgeAnalysis(*db, c, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT AgeCurr, Age60Days FROM rpt.DrsAgeAnalysis")),
              QStringList{QStringLiteral("-30|100")});
    stageAgeAnalysis(*db, c, true);
    EXPECT_EQ(rows(QStringLiteral("SELECT AgeCurr, Age60Days FROM rpt.DrsAgeAnalysis")),
              QStringList{QStringLiteral("0|70")});
    // The statements take the same netted buckets.
    const ReportCriteria s = statements(ReportMode::Customers, 3);
    ASSERT_TRUE(stageStatements(*db, s, false).staged());
    EXPECT_EQ(rows(QStringLiteral("SELECT AgeCurr, Age60Days FROM rpt.DrsMastFilt")),
              QStringList{QStringLiteral("-30|100")});
    ASSERT_TRUE(stageStatements(*db, s, true).staged());
    EXPECT_EQ(rows(QStringLiteral("SELECT AgeCurr, Age60Days FROM rpt.DrsMastFilt")),
              QStringList{QStringLiteral("0|70")});
}

TEST_F(LedgerReportStagingTest, SupplierAgeAnalysisCanNarrowToOneSupplier)
{
    supplier(QStringLiteral("S1"), QStringLiteral("Supplier One"));
    supplier(QStringLiteral("S2"), QStringLiteral("Supplier Two"));
    crs({.code = QStringLiteral("S1"), .period = 2, .amount = -40});
    crs({.code = QStringLiteral("S2"), .period = 3, .amount = -60});
    ReportCriteria c = criteria(ReportMode::Suppliers, 3);
    stageAgeAnalysis(*db, c, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, AgeCurr, Age30Days FROM rpt.CrsAgeAnalysis ORDER BY Code")),
              (QStringList{QStringLiteral("S1|0|-40"), QStringLiteral("S2|-60|0")}));
    c.singleCustomer = true;
    c.accountCode = QStringLiteral(" S2 ");
    stageAgeAnalysis(*db, c, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM rpt.CrsAgeAnalysis")), QStringList{QStringLiteral("S2")});
}

// Open item: the lines not settled, and with "Include Settled Current Period"
// those settled in the period or later; the buckets those of the age analysis.
TEST_F(LedgerReportStagingTest, OpenItemStatementLinesAndBuckets)
{
    customer(QStringLiteral("A1"), QStringLiteral("Alpha"));
    drs({.code = QStringLiteral("A1"), .period = 1, .amount = 100, .ref = QStringLiteral("OPEN")});
    drs({.code = QStringLiteral("A1"),
         .period = 1,
         .amount = 30,
         .paid = -30,
         .periodCleared = 2,
         .ref = QStringLiteral("OLDPAID")});
    drs({.code = QStringLiteral("A1"),
         .period = 2,
         .amount = 20,
         .paid = -20,
         .periodCleared = 3,
         .ref = QStringLiteral("PAIDNOW")});
    ReportCriteria c = statements(ReportMode::Customers, 3);
    ASSERT_TRUE(stageStatements(*db, c, false).staged());
    EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction] FROM rpt.Statements ORDER BY [Transaction]")),
              (QStringList{QStringLiteral("OPEN"), QStringLiteral("PAIDNOW")}));
    c.settledCurrentPeriod = false;
    stageStatements(*db, c, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction] FROM rpt.Statements")), QStringList{QStringLiteral("OPEN")});
    const QStringList statementBuckets = rows(
            QStringLiteral("SELECT DISTINCT AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days FROM rpt.Statements"));
    ReportCriteria age = criteria(ReportMode::Customers, 3);
    stageAgeAnalysis(*db, age, false);
    EXPECT_EQ(statementBuckets,
              rows(QStringLiteral(
                      "SELECT AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days FROM rpt.DrsAgeAnalysis")));
}

// Month-end statements run after the next period has begun: the lines of an
// open-item statement (and of the detailed age analysis) for period 3 are
// those of period 3 and before, as its ageing and balance due are; the
// invoice and receipt posted in period 4 stay off it, whichever boxes are
// ticked. The period-4 statement lists them.
TEST_F(LedgerReportStagingTest, OpenItemLinesStopAtTheReportingPeriod)
{
    customer(QStringLiteral("A1"), QStringLiteral("Alpha"));
    drs({.code = QStringLiteral("A1"), .period = 3, .amount = 100, .paid = -100, .periodCleared = 4,
         .ref = QStringLiteral("INV3")});
    drs({.code = QStringLiteral("A1"), .period = 3, .amount = 50, .ref = QStringLiteral("INV3B")});
    drs({.code = QStringLiteral("A1"), .period = 4, .amount = -100, .paid = 100, .periodCleared = 4,
         .ref = QStringLiteral("REC4")});
    drs({.code = QStringLiteral("A1"), .period = 4, .amount = 70, .ref = QStringLiteral("INV4")});
    struct Case {
        const char *name;
        bool unsettled, settledInPeriod, detailed;
        int period;
        QStringList lines;
    } cases[] = {
            {"open and settled in the period or later", true, true, false, 3, {"INV3", "INV3B"}},
            {"open only", true, false, false, 3, {"INV3B"}},
            {"every transaction", false, false, false, 3, {"INV3", "INV3B"}},
            {"detailed age analysis", true, true, true, 3, {"INV3", "INV3B"}},
            {"the next period's statement", true, true, false, 4, {"INV3", "INV3B", "INV4", "REC4"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ReportCriteria c = statements(ReportMode::Customers, k.period);
        c.unsettledOnly = k.unsettled;
        c.settledCurrentPeriod = k.settledInPeriod;
        if (k.detailed) {
            c.option = 0;
            c.detailed = true;
        }
        ASSERT_TRUE(stageStatements(*db, c, false).staged());
        EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction] FROM rpt.Statements ORDER BY [Transaction]")), k.lines);
    }
    // The balance due of the period-3 statement: what its lines still owe.
    ReportCriteria c = statements(ReportMode::Customers, 3);
    stageStatements(*db, c, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT money_add(AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days) "
                                  "FROM rpt.Statements")),
              QStringList{QStringLiteral("150")});
}

// Balance forward: the brought-forward amount is the sum before the period,
// the lines those of the period; a customer with only current-period
// transactions prints with 0 brought forward.
TEST_F(LedgerReportStagingTest, BalanceForwardStatements)
{
    customer(QStringLiteral("A1"), QStringLiteral("Alpha"));
    customer(QStringLiteral("C1"), QStringLiteral("Current only"));
    drs({.code = QStringLiteral("A1"), .period = 1, .amount = 100});
    drs({.code = QStringLiteral("A1"), .period = 2, .amount = -40, .ref = QStringLiteral("RC")});
    drs({.code = QStringLiteral("A1"), .period = 3, .amount = 25, .ref = QStringLiteral("IN3")});
    drs({.code = QStringLiteral("C1"), .period = 3, .amount = 70, .ref = QStringLiteral("C3")});
    ReportCriteria c = statements(ReportMode::Customers, 3);
    c.balanceForward = true;
    c.unsettledOnly = false;
    c.settledCurrentPeriod = false;
    ASSERT_TRUE(stageStatements(*db, c, false).staged());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, SumOfAmount, [Transaction], Amount FROM rpt.Statements ORDER BY Code")),
              (QStringList{QStringLiteral("A1|60|IN3|25"), QStringLiteral("C1|0|C3|70")}));
}

// A balance-forward statement lists the period's lines whatever the two
// settlement boxes say: its brought-forward amount sums every earlier line,
// settled or not, so a receipt of the period that settles an earlier invoice
// must print, or the balance (amount plus lines) overstates the debt; and an
// open item of an earlier period must not print again beside the amount.
TEST_F(LedgerReportStagingTest, ABalanceForwardStatementKeepsToThePeriodWhateverTheSettlementBoxes)
{
    customer(QStringLiteral("A1"), QStringLiteral("Alpha"));
    drs({.code = QStringLiteral("A1"),
         .period = 1,
         .amount = 100,
         .paid = -100,
         .periodCleared = 3,
         .ref = QStringLiteral("INV1")});
    drs({.code = QStringLiteral("A1"), .period = 2, .amount = 40, .ref = QStringLiteral("INV2OPEN")});
    drs({.code = QStringLiteral("A1"),
         .period = 3,
         .amount = -100,
         .paid = 100,
         .periodCleared = 3,
         .ref = QStringLiteral("REC3")});
    drs({.code = QStringLiteral("A1"), .period = 3, .amount = 25, .ref = QStringLiteral("INV3OPEN")});
    struct Case {
        const char *name;
        bool unsettled, settledInPeriod;
    } cases[] = {{"both boxes cleared", false, false},
                 {"only unsettled left ticked", true, false},
                 {"both boxes left ticked", true, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ReportCriteria c = statements(ReportMode::Customers, 3);
        c.balanceForward = true;
        c.unsettledOnly = k.unsettled;
        c.settledCurrentPeriod = k.settledInPeriod;
        ASSERT_TRUE(stageStatements(*db, c, false).staged());
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT SumOfAmount FROM rpt.Statements")),
                  QStringList{QStringLiteral("140")});
        EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction] FROM rpt.Statements ORDER BY [Transaction]")),
                  (QStringList{QStringLiteral("INV3OPEN"), QStringLiteral("REC3")}));
    }
}

// A statement in the customer's own currency: a row that carries no amount in
// that currency (a cash-book receipt writes none) prints its amount at the
// currency's rate, in the lines and in the brought-forward sum, as the ageing
// in that currency converts it; rows with their own figure keep theirs. A
// customer of no currency is in the local currency: its receipt prints its
// Amount, not nothing.
TEST_F(LedgerReportStagingTest, AForeignStatementConvertsARowWithoutItsOwnForeignAmount)
{
    customer(QStringLiteral("F1"), QStringLiteral("Foreign Traders"));
    customer(QStringLiteral("H1"), QStringLiteral("Home Traders"));
    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 2)");
    sql("UPDATE Debtors SET ExchangeRate = 'USD' WHERE Code = 'F1'");
    drs({.code = QStringLiteral("F1"), .period = 1, .amount = 300, .ref = QStringLiteral("INV1")});
    drs({.code = QStringLiteral("F1"), .period = 2, .amount = -101, .ref = QStringLiteral("REC2")});
    drs({.code = QStringLiteral("F1"), .period = 3, .amount = -40, .ref = QStringLiteral("REC3")});
    drs({.code = QStringLiteral("H1"), .period = 1, .amount = 100, .ref = QStringLiteral("HINV1")});
    drs({.code = QStringLiteral("H1"), .period = 2, .amount = -30, .ref = QStringLiteral("HREC2")});
    drs({.code = QStringLiteral("H1"), .period = 3, .amount = -40, .ref = QStringLiteral("HREC3")});
    sql("UPDATE DrsTrans SET ForexAmount = Amount WHERE Code = 'H1'");
    sql("UPDATE DrsTrans SET ForexAmount = 0 WHERE [Transaction] LIKE '%REC%'");
    ReportCriteria c = statements(ReportMode::Customers, 3);
    c.balanceForward = true;
    c.unsettledOnly = false;
    c.settledCurrentPeriod = false;
    c.foreignCurrency = true;
    c.singleCustomer = true;
    c.accountCode = QStringLiteral("F1");
    ASSERT_TRUE(stageStatements(*db, c, false).staged());
    // Brought forward: INV1's own 600 and REC2's -101 at 2 = -50.50.
    EXPECT_EQ(rows(QStringLiteral("SELECT SumOfAmount, SumOfForexAmount, [Transaction], Amount, ForexAmount FROM "
                                  "rpt.Statements")),
              QStringList{QStringLiteral("199|549.5|REC3|-40|-20")});
    c.accountCode = QStringLiteral("H1");
    ASSERT_TRUE(stageStatements(*db, c, false).staged());
    EXPECT_EQ(rows(QStringLiteral("SELECT SumOfAmount, SumOfForexAmount, [Transaction], ForexAmount FROM "
                                  "rpt.Statements")),
              QStringList{QStringLiteral("70|70|HREC3|-40")});
    // A customer of a currency that has no rate has no figure in that
    // currency for such a row: its statement in that currency is refused
    // rather than print the local figure among foreign ones.
    sql("UPDATE Debtors SET ExchangeRate = 'XXX' WHERE Code = 'H1'");
    const StagedRun refused = stageStatements(*db, c, false);
    ASSERT_FALSE(refused.staged());
    EXPECT_EQ(refused.refusal->title, QStringLiteral("Exchange Rate Not Set"));
}

// A statement in the customer's own currency adds up: its ageing holds, to
// the cent, what its lines print. A cash-book receipt of 10.00 at home, at a
// rate of 3, prints as 3.33; three of them against an invoice of 30.00 leave
// 20.01 owing in the lines, and the ageing beside them must say 20.01 too,
// not the 20.00 that converting without rounding (20.0001) would print.
TEST_F(LedgerReportStagingTest, AForeignStatementAgesToTheCentsItsLinesPrint)
{
    customer(QStringLiteral("F1"), QStringLiteral("Foreign Traders"));
    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 3)");
    sql("UPDATE Debtors SET ExchangeRate = 'USD' WHERE Code = 'F1'");
    drs({.code = QStringLiteral("F1"), .period = 2, .amount = 90, .ref = QStringLiteral("INV1")});
    for (const char *ref : {"REC1", "REC2", "REC3"})
        drs({.code = QStringLiteral("F1"), .period = 3, .amount = -10, .ref = QString::fromLatin1(ref)});
    sql("UPDATE DrsTrans SET ForexAmount = 30 WHERE [Transaction] = 'INV1'");
    sql("UPDATE DrsTrans SET ForexAmount = 0 WHERE [Transaction] LIKE 'REC%'");
    ReportCriteria c = statements(ReportMode::Customers, 3);
    c.foreignCurrency = true;
    c.singleCustomer = true;
    c.accountCode = QStringLiteral("F1");
    ASSERT_TRUE(stageStatements(*db, c, false).staged());
    EXPECT_EQ(rows(QStringLiteral("SELECT money_sum(ForexAmount) FROM rpt.Statements")),
              QStringList{QStringLiteral("20.01")});
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT AgeCurr, Age30Days, money_add(AgeCurr, Age30Days) FROM "
                                  "rpt.Statements")),
              QStringList{QStringLiteral("-9.99|30|20.01")});
    // Afterwards the stored ageing is back at home.
    EXPECT_EQ(buckets("Debtors", QStringLiteral("F1")), QStringLiteral("-30|90|0|0|0"));
}

// The customer's currency is its code with the blanks around it trimmed, as a
// posting takes it: a customer kept under "USD " has its receipts converted at
// the dollar's rate too (30.00 at 3 is 10.00), in the lines and the ageing.
// With that rate gone (or 0) such a receipt has no figure in dollars: the
// statement in dollars is refused, naming the currency, rather than printing
// the receipt's home amount among dollars.
TEST_F(LedgerReportStagingTest, AForeignStatementTakesTheTrimmedCurrencyAndRefusesWithoutItsRate)
{
    customer(QStringLiteral("F1"), QStringLiteral("Foreign Traders"));
    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 3)");
    sql("UPDATE Debtors SET ExchangeRate = ' USD ' WHERE Code = 'F1'");
    drs({.code = QStringLiteral("F1"), .period = 2, .amount = 90, .ref = QStringLiteral("INV1")});
    drs({.code = QStringLiteral("F1"), .period = 3, .amount = -30, .ref = QStringLiteral("REC1")});
    sql("UPDATE DrsTrans SET ForexAmount = 30 WHERE [Transaction] = 'INV1'");
    sql("UPDATE DrsTrans SET ForexAmount = 0 WHERE [Transaction] = 'REC1'");
    ReportCriteria c = statements(ReportMode::Customers, 3);
    c.foreignCurrency = true;
    c.singleCustomer = true;
    c.accountCode = QStringLiteral("F1");
    ASSERT_TRUE(stageStatements(*db, c, false).staged());
    EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction], ForexAmount, AgeCurr, Age30Days FROM rpt.Statements ORDER "
                                  "BY [Transaction]")),
              (QStringList{QStringLiteral("INV1|30|-10|30"), QStringLiteral("REC1|-10|-10|30")}));

    for (const char *rate : {"UPDATE ForeignExchange SET ExchangeRate = 0", "DELETE FROM ForeignExchange"}) {
        sql(rate);
        sql("UPDATE Debtors SET AgeCurr = 7, Age30Days = 0 WHERE Code = 'F1'");
        const StagedRun run = stageStatements(*db, c, false);
        ASSERT_FALSE(run.staged()) << rate;
        EXPECT_EQ(run.refusal->text, QStringLiteral("Exchange Rate for USD is not set!\n\nPlease set the "
                                                    "appropriate exchange rate before continuing."))
                << rate;
        EXPECT_EQ(buckets("Debtors", QStringLiteral("F1")), QStringLiteral("7|0|0|0|0")) << rate; // untouched
    }
    // Printed at home the statement needs no rate.
    c.foreignCurrency = false;
    EXPECT_TRUE(stageStatements(*db, c, false).staged());
}

// One customer's statement in its own currency re-ages that customer alone:
// another customer of the same currency keeps its stored buckets in the local
// currency (the customer details list prints them as they stand).
TEST_F(LedgerReportStagingTest, AForeignStatementForOneCustomerLeavesTheOthersAgeing)
{
    customer(QStringLiteral("F1"), QStringLiteral("Foreign One"));
    customer(QStringLiteral("F2"), QStringLiteral("Foreign Two"));
    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 2)");
    sql("UPDATE Debtors SET ExchangeRate = 'USD'");
    drs({.code = QStringLiteral("F1"), .period = 3, .amount = 100, .ref = QStringLiteral("INV1")});
    drs({.code = QStringLiteral("F2"), .period = 3, .amount = 300, .ref = QStringLiteral("INV2")});
    sql("UPDATE Debtors SET AgeCurr = 300 WHERE Code = 'F2'");
    ReportCriteria c = statements(ReportMode::Customers, 3);
    c.foreignCurrency = true;
    c.singleCustomer = true;
    c.activeOrBalance = false;
    c.accountCode = QStringLiteral("F1");
    ASSERT_TRUE(stageStatements(*db, c, false).staged());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, AgeCurr, [Transaction] FROM rpt.Statements")),
              QStringList{QStringLiteral("F1|200|INV1")});
    EXPECT_EQ(buckets("Debtors", QStringLiteral("F2")), QStringLiteral("300|0|0|0|0"));
}

// A group H with members A and B: one statement under H, its buckets the sums
// of A's and B's, the lines of both, the brought-forward the members' sum.
TEST_F(LedgerReportStagingTest, GroupOfCompaniesPrintsUnderTheGroupAccount)
{
    customer(QStringLiteral("H"), QStringLiteral("Holding"));
    customer(QStringLiteral("A"), QStringLiteral("Member A"), QStringLiteral("000"), QStringLiteral("H"));
    customer(QStringLiteral("B"), QStringLiteral("Member B"), QStringLiteral("000"), QStringLiteral("H"));
    customer(QStringLiteral("Z"), QStringLiteral("Not in the group"));
    drs({.code = QStringLiteral("A"), .period = 2, .amount = 10, .ref = QStringLiteral("A2")});
    drs({.code = QStringLiteral("B"), .period = 3, .amount = 5, .ref = QStringLiteral("B3")});
    drs({.code = QStringLiteral("B"), .period = 1, .amount = 1, .ref = QStringLiteral("B1")});
    drs({.code = QStringLiteral("Z"), .period = 3, .amount = 99, .ref = QStringLiteral("Z3")});
    ReportCriteria c = statements(ReportMode::Customers, 3);
    c.balancesOnly = true;
    c.activeOrBalance = false;
    c.accountCode = QStringLiteral("H");
    ASSERT_TRUE(stageStatements(*db, c, false).staged());
    EXPECT_EQ(
            rows(QStringLiteral("SELECT Code, AgeCurr, Age30Days, Age60Days, [Transaction] FROM rpt.Statements ORDER "
                                "BY [Transaction]")),
            (QStringList{QStringLiteral("H|5|10|1|A2"), QStringLiteral("H|5|10|1|B1"), QStringLiteral("H|5|10|1|B3")}));

    c.balanceForward = true;
    c.unsettledOnly = false;
    c.settledCurrentPeriod = false;
    stageStatements(*db, c, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, SumOfAmount, [Transaction] FROM rpt.Statements")),
              QStringList{QStringLiteral("H|11|B3")});
}

// A group's statement printed for one branch takes in its members of every
// branch: their lines, their buckets (re-aged for the period, a stale bucket
// of another branch's member cleared) and their brought-forward amounts.
TEST_F(LedgerReportStagingTest, AGroupPrintedForOneBranchTakesInItsMembersOfEveryBranch)
{
    customer(QStringLiteral("H"), QStringLiteral("Holding"));
    customer(QStringLiteral("A"), QStringLiteral("Member A"), QStringLiteral("000"), QStringLiteral("H"));
    customer(QStringLiteral("N"), QStringLiteral("Member North"), QStringLiteral("001"), QStringLiteral("H"));
    drs({.code = QStringLiteral("A"), .period = 3, .amount = 10, .ref = QStringLiteral("A3")});
    drs({.code = QStringLiteral("N"), .period = 3, .amount = 4, .ref = QStringLiteral("N3"), .branch = QStringLiteral("001")});
    drs({.code = QStringLiteral("N"), .period = 1, .amount = 2, .ref = QStringLiteral("N1"), .branch = QStringLiteral("001")});
    sql("UPDATE Debtors SET Age120Days = 500 WHERE Code = 'N'"); // stale: the run re-ages it
    ReportCriteria c = statements(ReportMode::Customers, 3);
    c.balancesOnly = true;
    c.activeOrBalance = false;
    c.accountCode = QStringLiteral("H");
    ASSERT_TRUE(stageStatements(*db, c, false).staged());
    EXPECT_EQ(rows(QStringLiteral("SELECT BranchCode, Code, AgeCurr, Age30Days, Age60Days, Age120Days, [Transaction] "
                                  "FROM rpt.Statements ORDER BY [Transaction]")),
              (QStringList{QStringLiteral("000|H|14|0|2|0|A3"), QStringLiteral("000|H|14|0|2|0|N1"),
                           QStringLiteral("000|H|14|0|2|0|N3")}));
    EXPECT_EQ(buckets("Debtors", QStringLiteral("N"), QStringLiteral("001")), QStringLiteral("4|0|2|0|0"));

    c.balanceForward = true;
    c.unsettledOnly = false;
    c.settledCurrentPeriod = false;
    stageStatements(*db, c, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, SumOfAmount, [Transaction] FROM rpt.Statements ORDER BY "
                                  "[Transaction]")),
              (QStringList{QStringLiteral("H|2|A3"), QStringLiteral("H|2|N3")}));
}

// The group's account code kept in two branches, printed for every branch:
// one statement for the group, its members' sums once, not a second
// statement repeating what the group owes without its lines.
TEST_F(LedgerReportStagingTest, AGroupAccountInTwoBranchesPrintsOneStatement)
{
    customer(QStringLiteral("H"), QStringLiteral("Holding"));
    customer(QStringLiteral("H"), QStringLiteral("Holding North"), QStringLiteral("001"));
    customer(QStringLiteral("A"), QStringLiteral("Member A"), QStringLiteral("000"), QStringLiteral("H"));
    drs({.code = QStringLiteral("A"), .period = 3, .amount = 10, .ref = QStringLiteral("A3")});
    drs({.code = QStringLiteral("A"), .period = 1, .amount = 6, .ref = QStringLiteral("A1")});
    ReportCriteria c = statements(ReportMode::Customers, 3);
    c.branch = QStringLiteral("*");
    c.balancesOnly = true;
    c.activeOrBalance = false;
    c.accountCode = QStringLiteral("H");
    for (const bool balanceForward : {false, true}) {
        SCOPED_TRACE(balanceForward ? "balance forward" : "open item");
        c.balanceForward = balanceForward;
        ASSERT_TRUE(stageStatements(*db, c, false).staged());
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT BranchCode, Code, AgeCurr, Age60Days FROM rpt.Statements")),
                  QStringList{QStringLiteral("000|H|10|6")});
    }
}

// The department keeps to the age analyses (and their ageing): statements and
// remittance advices go to the accounts of the other filters whatever their
// department, each re-aged for the period first.
TEST_F(LedgerReportStagingTest, TheDepartmentKeepsToTheAgeAnalyses)
{
    customer(QStringLiteral("A1"), QStringLiteral("Alpha"));
    customer(QStringLiteral("B1"), QStringLiteral("Beta"));
    supplier(QStringLiteral("S1"), QStringLiteral("Supplier One"));
    supplier(QStringLiteral("S2"), QStringLiteral("Supplier Two"));
    drs({.code = QStringLiteral("A1"), .period = 3, .amount = 7, .ref = QStringLiteral("A3")});
    drs({.code = QStringLiteral("B1"), .period = 3, .amount = 5, .ref = QStringLiteral("B3")});
    crs({.code = QStringLiteral("S1"), .period = 3, .amount = -7, .ref = QStringLiteral("S13")});
    crs({.code = QStringLiteral("S2"), .period = 3, .amount = -5, .ref = QStringLiteral("S23")});
    sql("UPDATE Debtors SET Department = 'Sales' WHERE Code = 'B1'");
    sql("UPDATE Creditors SET Department = 'Sales' WHERE Code = 'S2'");
    sql("UPDATE Debtors SET AgeCurr = 99");
    sql("UPDATE Creditors SET AgeCurr = 99");
    const struct {
        const char *run;
        ReportMode mode;
        const char *table;
        QStringList printed; // Code|AgeCurr
    } cases[] = {
            {"customer age analysis", ReportMode::Customers, "DrsAgeAnalysis", {QStringLiteral("B1|5")}},
            {"supplier age analysis", ReportMode::Suppliers, "CrsAgeAnalysis", {QStringLiteral("S2|-5")}},
            {"statements", ReportMode::Customers, "Statements", {QStringLiteral("A1|7"), QStringLiteral("B1|5")}},
            {"remittance advices", ReportMode::Suppliers, "Remittance", {QStringLiteral("S1|-7"), QStringLiteral("S2|-5")}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.run);
        const bool analysis = QLatin1String(k.table).endsWith(QLatin1String("AgeAnalysis"));
        ReportCriteria c = analysis ? criteria(k.mode, 3) : statements(k.mode, 3);
        c.department = QStringLiteral("Sales");
        if (!analysis) ASSERT_TRUE((k.mode == ReportMode::Customers ? stageStatements(*db, c, false) : stageRemittance(*db, c)).staged());
        else ASSERT_TRUE(stageAgeAnalysis(*db, c, false).staged());
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Code, AgeCurr FROM rpt.%1 ORDER BY Code").arg(QLatin1String(k.table))),
                  k.printed);
    }
}

// The window's filters pick the accounts of every run alike: area, category
// (CustomerType), agent (Rep) and branch, each unless "*", compared without
// regard to letter case; the department only in the age analyses and the
// customer details list. One account per filter, so a filter that reads the
// wrong column, or is dropped, selects the wrong one.
TEST_F(LedgerReportStagingTest, EachFilterSelectsItsOwnColumnInEveryRun)
{
    const struct {
        const char *code, *column, *value, *branch;
    } accounts[] = {
            {"K0", nullptr, nullptr, "000"},         {"KA", "Area", "North", "000"},
            {"KC", "CustomerType", "Retail", "000"}, {"KR", "Rep", "Bob", "000"},
            {"KD", "Department", "Sales", "000"},    {"KB", nullptr, nullptr, "001"},
    };
    for (const char *table : {"Debtors", "Creditors"})
        for (const auto &a : accounts) {
            const QString code = QString::fromLatin1(a.code);
            account(table, code, code, QString::fromLatin1(a.branch));
            if (a.column)
                db->execute(QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE Code = ?")
                                    .arg(QString::fromLatin1(table), QString::fromLatin1(a.column)),
                            {Variant(QString::fromLatin1(a.value)), Variant(code)});
            const Row r{.code = code, .period = 1, .amount = 10, .branch = QString::fromLatin1(a.branch)};
            if (QLatin1String(table) == QLatin1String("Debtors"))
                drs(r);
            else
                crs(r);
        }
    const QStringList every{QStringLiteral("K0"), QStringLiteral("KA"), QStringLiteral("KB"),
                            QStringLiteral("KC"), QStringLiteral("KD"), QStringLiteral("KR")};
    const struct {
        const char *filter;
        void (*set)(ReportCriteria &);
        QStringList selected;     // the age analyses and the details list
        QStringList statementRun; // statements and remittance advices
    } filters[] = {
            {"none", [](ReportCriteria &) {}, every, every},
            {"area",
             [](ReportCriteria &c) { c.area = QStringLiteral("NORTH"); },
             {QStringLiteral("KA")},
             {QStringLiteral("KA")}},
            {"category",
             [](ReportCriteria &c) { c.category = QStringLiteral("retail"); },
             {QStringLiteral("KC")},
             {QStringLiteral("KC")}},
            {"agent",
             [](ReportCriteria &c) { c.agent = QStringLiteral("Bob"); },
             {QStringLiteral("KR")},
             {QStringLiteral("KR")}},
            {"branch",
             [](ReportCriteria &c) { c.branch = QStringLiteral("001"); },
             {QStringLiteral("KB")},
             {QStringLiteral("KB")}},
            {"department",
             [](ReportCriteria &c) { c.department = QStringLiteral("Sales"); },
             {QStringLiteral("KD")},
             every},
            // Only "*" itself means any: " *" is an area no account has, in
            // every run alike (the details list included).
            {"area of blank and star", [](ReportCriteria &c) { c.area = QStringLiteral(" *"); }, {}, {}},
    };
    const struct {
        const char *run;
        ReportMode mode;
        const char *table;
        bool statementRun;
    } runs[] = {
            {"customer age analysis", ReportMode::Customers, "DrsAgeAnalysis", false},
            {"supplier age analysis", ReportMode::Suppliers, "CrsAgeAnalysis", false},
            {"customer details list", ReportMode::Customers, nullptr, false},
            {"statements", ReportMode::Customers, "Statements", true},
            {"remittance advices", ReportMode::Suppliers, "Remittance", true},
    };
    for (const auto &f : filters)
        for (const auto &r : runs) {
            SCOPED_TRACE(std::string(f.filter) + " / " + r.run);
            ReportCriteria c = r.statementRun ? statements(r.mode, 1) : criteria(r.mode, 1);
            c.branch = QStringLiteral("*");
            f.set(c);
            if (!r.table) {
                stageDebtorsDetail(*db, c);
            } else if (!r.statementRun) {
                ASSERT_TRUE(stageAgeAnalysis(*db, c, false).staged());
            } else {
                ASSERT_TRUE((r.mode == ReportMode::Suppliers ? stageRemittance(*db, c) : stageStatements(*db, c, false))
                                    .staged());
            }
            const QString table = QString::fromLatin1(r.table ? r.table : "DrsAgeAnalysis");
            EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Code FROM rpt.[%1] ORDER BY Code").arg(table)),
                      r.statementRun ? f.statementRun : f.selected);
        }
}

// Branch "*": every branch's letterhead, each statement under its own.
TEST_F(LedgerReportStagingTest, EveryBranchPrintsUnderItsOwnLetterhead)
{
    customer(QStringLiteral("A1"), QStringLiteral("Main customer"));
    customer(QStringLiteral("N1"), QStringLiteral("North customer"), QStringLiteral("001"));
    drs({.code = QStringLiteral("A1"), .period = 1, .amount = 10});
    drs({.code = QStringLiteral("N1"), .period = 1, .amount = 20, .branch = QStringLiteral("001")});
    ReportCriteria c = statements(ReportMode::Customers, 2);
    c.branch = QStringLiteral("*");
    stageStatements(*db, c, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, CompanyName, Address1 FROM rpt.Statements ORDER BY Code")),
              (QStringList{QStringLiteral("A1|  Acme Trading  |1 Main Road"),
                           QStringLiteral("N1|Acme North|9 North Street")}));
    ReportCriteria r = statements(ReportMode::Suppliers, 2);
    supplier(QStringLiteral("S9"), QStringLiteral("North supplier"), QStringLiteral("001"));
    crs({.code = QStringLiteral("S9"), .period = 1, .amount = -5, .branch = QStringLiteral("001")});
    r.branch = QStringLiteral("*");
    stageRemittance(*db, r);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, CompanyName FROM rpt.Remittance")),
              QStringList{QStringLiteral("S9|Acme North")});
}

// Codes holding quotes select as typed (trimmed), one customer alone.
TEST_F(LedgerReportStagingTest, QuotedCodesSelectAsTyped)
{
    customer(QStringLiteral("O'N\"1"), QStringLiteral("O'Neil \"Stores\""));
    customer(QStringLiteral("B1"), QStringLiteral("Beta"));
    drs({.code = QStringLiteral("O'N\"1"), .period = 1, .amount = 10, .ref = QStringLiteral("Q1")});
    drs({.code = QStringLiteral("B1"), .period = 1, .amount = 20, .ref = QStringLiteral("B1")});
    ReportCriteria c = statements(ReportMode::Customers, 2);
    c.singleCustomer = true;
    c.accountCode = QStringLiteral(" O'N\"1 ");
    ASSERT_TRUE(stageStatements(*db, c, false).staged());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, LedgName, [Transaction] FROM rpt.Statements")),
              QStringList{QStringLiteral("O'N\"1|O'Neil \"Stores\"|Q1")});
}

// Without "Include Nil Balances" a statement or remittance run leaves out
// only the accounts whose five buckets add up to exactly nil (the age
// analyses leave out those within half a cent): an account that still owes a
// fraction of a cent gets its statement or remittance advice, one whose
// buckets cancel out does not.
TEST_F(LedgerReportStagingTest, StatementsAndRemittancesLeaveOutOnlyAccountsAtExactlyNil)
{
    struct Case {
        const char *code;
        double earlier; // period 2, one bucket older as at period 3
        double current; // period 3
        bool printed;
    };
    const Case cases[] = {
            {"OWES", 10.003, -10, true},  // buckets add up to 0.003
            {"OWED", -10.004, 10, true},  // -0.004
            {"NIL", 10, -10, false},      // the buckets cancel out
            {"PLAIN", 0, 5, true},
    };
    for (const char *table : {"Debtors", "Creditors"}) {
        const bool suppliers = QLatin1String(table) == QLatin1String("Creditors");
        for (const Case &k : cases) {
            const QString code = QString::fromLatin1(k.code);
            account(table, code, code);
            const QString trans = suppliers ? QStringLiteral("CrsTrans") : QStringLiteral("DrsTrans");
            for (const auto &[period, amount] : {std::pair{2, k.earlier}, std::pair{3, k.current}}) {
                if (amount == 0) continue;
                db->execute(QStringLiteral("INSERT INTO %1 (CompanyCode, BranchCode, Code, [Date], [Transaction], "
                                           "[Type], Amount, Period, AgeCurr) VALUES ('00', '000', ?, ?, 'T', 'IN', ?, "
                                           "?, ?)")
                                    .arg(trans),
                            {Variant(code), Variant(monthEnd(2024, period)), Variant(Currency::fromDouble(amount)),
                             Variant(period), Variant(Currency::fromDouble(amount))});
            }
        }
        const ReportCriteria c = statements(suppliers ? ReportMode::Suppliers : ReportMode::Customers, 3);
        ASSERT_FALSE(c.includeNil);
        ASSERT_TRUE((suppliers ? stageRemittance(*db, c) : stageStatements(*db, c, false)).staged());
        QStringList expected;
        for (const Case &k : cases)
            if (k.printed) expected << QString::fromLatin1(k.code);
        expected.sort();
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Code FROM rpt.%1 ORDER BY Code")
                               .arg(suppliers ? QStringLiteral("Remittance") : QStringLiteral("Statements"))),
                  expected)
                << table;
    }
}

// "Single customer only" in each run: the customer age analysis has no single
// condition (every customer of the filters); the supplier one narrows to the
// supplier only when a code is typed; a statement or remittance for one
// account prints it even when its balance is nil.
TEST_F(LedgerReportStagingTest, OneAccountAsEachRunTakesIt)
{
    customer(QStringLiteral("A1"), QStringLiteral("Alpha"));
    customer(QStringLiteral("N1"), QStringLiteral("Nil customer"));
    supplier(QStringLiteral("S1"), QStringLiteral("Supplier One"));
    supplier(QStringLiteral("S0"), QStringLiteral("Nil supplier"));
    drs({.code = QStringLiteral("A1"), .period = 1, .amount = 100});
    crs({.code = QStringLiteral("S1"), .period = 1, .amount = -40});
    const struct {
        const char *name;
        ReportMode mode;
        bool statement;
        const char *code;
        const char *table;
        QStringList codes;
    } cases[] = {
            {"customer age analysis", ReportMode::Customers, false, "N1", "DrsAgeAnalysis", {"A1"}},
            {"supplier age analysis, blank code", ReportMode::Suppliers, false, "   ", "CrsAgeAnalysis", {"S1"}},
            {"supplier age analysis, a code", ReportMode::Suppliers, false, " S0 ", "CrsAgeAnalysis", {}},
            {"statement of a nil customer", ReportMode::Customers, true, "N1", "Statements", {"N1"}},
            {"remittance of a nil supplier", ReportMode::Suppliers, true, "S0", "Remittance", {"S0"}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ReportCriteria c = k.statement ? statements(k.mode, 2) : criteria(k.mode, 2);
        c.singleCustomer = true;
        c.accountCode = QString::fromLatin1(k.code);
        const StagedRun run = !k.statement ? stageAgeAnalysis(*db, c, false)
                              : k.mode == ReportMode::Suppliers ? stageRemittance(*db, c)
                                                                : stageStatements(*db, c, false);
        ASSERT_TRUE(run.staged());
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Code FROM rpt.[%1] ORDER BY Code").arg(QString::fromLatin1(k.table))),
                  k.codes);
    }
}

// A period that is no number, or a balance-forward statement or any remittance
// for one account without its code: the refusal, nothing aged, no table.
TEST_F(LedgerReportStagingTest, ABlankCodeOrPeriodIsRefusedBeforeAnythingChanges)
{
    customer(QStringLiteral("A1"), QStringLiteral("Alpha"));
    supplier(QStringLiteral("S1"), QStringLiteral("Supplier"));
    sql("UPDATE Debtors SET AgeCurr = 12");
    sql("UPDATE Creditors SET AgeCurr = 13");
    struct Case {
        ReportMode mode;
        bool single, group, balanceForward;
        const char *title;
    } cases[] = {{ReportMode::Customers, true, false, true, "No Customer Code Specified"},
                 {ReportMode::Customers, true, true, true, "No Customer Code Specified"},
                 {ReportMode::Suppliers, true, false, false, "No Supplier Code Specified"},
                 {ReportMode::Suppliers, true, false, true, "No Supplier Code Specified"}};
    for (const Case &k : cases) {
        ReportCriteria c = statements(k.mode, 3);
        c.singleCustomer = k.single;
        c.balancesOnly = k.group;
        c.balanceForward = k.balanceForward;
        c.accountCode = QStringLiteral("   ");
        const StagedRun run =
                k.mode == ReportMode::Suppliers ? stageRemittance(*db, c) : stageStatements(*db, c, false);
        ASSERT_TRUE(run.refusal.has_value());
        EXPECT_EQ(run.refusal->title, QString::fromLatin1(k.title));
        EXPECT_TRUE(run.refusal->text.startsWith(k.mode == ReportMode::Suppliers ? QStringLiteral("No Supplier Code")
                                                                                 : QStringLiteral("No Customer Code")));
    }
    // A period box that holds no number: every run that re-ages refuses it.
    for (const char *period : {"", "  ", "abc"}) {
        SCOPED_TRACE(period);
        for (ReportMode mode : {ReportMode::Customers, ReportMode::Suppliers}) {
            ReportCriteria c = statements(mode, 3);
            c.period = QString::fromLatin1(period);
            for (const StagedRun &run :
                 {stageAgeAnalysis(*db, c, false),
                  mode == ReportMode::Suppliers ? stageRemittance(*db, c) : stageStatements(*db, c, false)}) {
                ASSERT_TRUE(run.refusal.has_value());
                EXPECT_EQ(run.refusal->title, QStringLiteral("Invalid Period Specified"));
                EXPECT_EQ(run.refusal->text, QStringLiteral("You must specify a valid period to print for!"));
            }
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT AgeCurr FROM Debtors")).toText(), QStringLiteral("12"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AgeCurr FROM Creditors")).toText(), QStringLiteral("13"));
    EXPECT_FALSE(db->tableExists(StatementsTable, QStringLiteral("rpt")));
    EXPECT_FALSE(db->tableExists(RemittanceTable, QStringLiteral("rpt")));
    EXPECT_FALSE(db->tableExists(DrsAgeAnalysisTable, QStringLiteral("rpt")));
    EXPECT_FALSE(db->tableExists(CrsAgeAnalysisTable, QStringLiteral("rpt")));
    // " 3 " and "3.5" are periods (the whole part counts).
    for (const char *period : {" 3 ", "3.5"}) {
        ReportCriteria c = statements(ReportMode::Customers, 3);
        c.period = QString::fromLatin1(period);
        EXPECT_TRUE(stageAgeAnalysis(*db, c, false).staged()) << period;
    }
}

// A customer statement for one customer on open items, or for a group of
// companies (open items or balance forward), whose code is left blank selects
// no customer: no refusal, an empty statement table, whatever the balances.
TEST_F(LedgerReportStagingTest, AStatementWithoutItsCodeSelectsNoCustomer)
{
    customer(QStringLiteral("A1"), QStringLiteral("Alpha"));
    drs({QStringLiteral("A1"), 3, 50});
    struct Case {
        const char *what;
        bool single, group, balanceForward;
    } cases[] = {{"one customer, open items", true, false, false},
                 {"a group, open items", false, true, false},
                 {"a group, balance forward", false, true, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        ReportCriteria c = statements(ReportMode::Customers, 3);
        c.singleCustomer = k.single;
        c.balancesOnly = k.group;
        c.balanceForward = k.balanceForward;
        c.accountCode = QStringLiteral("  ");
        const StagedRun run = stageStatements(*db, c, false);
        EXPECT_FALSE(run.refusal.has_value());
        EXPECT_TRUE(run.staged());
        ASSERT_TRUE(db->tableExists(StatementsTable, QStringLiteral("rpt")));
        EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM rpt.Statements")), QStringList());
    }
}

// Remittance, balance forward: brought forward the rows reconciled before the
// period, the lines those reconciled in it, every selected supplier printed.
// Open item: the unsettled lines up to the period, 0 brought forward.
TEST_F(LedgerReportStagingTest, RemittanceAdvices)
{
    supplier(QStringLiteral("S1"), QStringLiteral("Supplier One"));
    supplier(QStringLiteral("S2"), QStringLiteral("Supplier Two"));
    crs({.code = QStringLiteral("S1"),
         .period = 1,
         .amount = -100,
         .periodReconciled = 1,
         .ref = QStringLiteral("R1")});
    crs({.code = QStringLiteral("S1"), .period = 2, .amount = -30, .periodReconciled = 3, .ref = QStringLiteral("R3")});
    crs({.code = QStringLiteral("S1"), .period = 3, .amount = -7, .ref = QStringLiteral("OPEN3")});
    crs({.code = QStringLiteral("S1"), .period = 4, .amount = -9, .ref = QStringLiteral("LATER")});
    crs({.code = QStringLiteral("S2"), .period = 3, .amount = -5, .ref = QStringLiteral("S2OPEN")});
    ReportCriteria c = statements(ReportMode::Suppliers, 3);
    c.balanceForward = true;
    c.unsettledOnly = false;
    c.settledCurrentPeriod = false;
    ASSERT_TRUE(stageRemittance(*db, c).staged());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, SumOfAmount, [Transaction] FROM rpt.Remittance ORDER BY Code")),
              (QStringList{QStringLiteral("S1|-100|R3"), QStringLiteral("S2|0|-")}));

    ReportCriteria open = statements(ReportMode::Suppliers, 3);
    stageRemittance(*db, open);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, SumOfAmount, [Transaction] FROM rpt.Remittance ORDER BY Code, "
                                  "[Transaction]")),
              (QStringList{QStringLiteral("S1|0|OPEN3"), QStringLiteral("S1|0|R1"), QStringLiteral("S1|0|R3"),
                           QStringLiteral("S2|0|S2OPEN")}));
}

// The remittance run's lines and brought-forward amount for each way the
// panel's boxes can stand, period 3: the detailed age analysis on balance
// forward brings forward the earlier periods' rows and lists the period's
// rows reconciled in it or later; open items stop at the period.
TEST_F(LedgerReportStagingTest, RemittanceLinesFollowTheBoxes)
{
    supplier(QStringLiteral("S1"), QStringLiteral("Supplier One"));
    crs({.code = QStringLiteral("S1"), .period = 1, .amount = -100, .periodReconciled = 2, .ref = QStringLiteral("P1")});
    crs({.code = QStringLiteral("S1"), .period = 2, .amount = -30, .periodReconciled = 3, .ref = QStringLiteral("P2")});
    crs({.code = QStringLiteral("S1"), .period = 3, .amount = -7, .ref = QStringLiteral("P3OPEN")});
    crs({.code = QStringLiteral("S1"), .period = 3, .amount = -5, .paid = 5, .periodCleared = 3,
         .periodReconciled = 2, .ref = QStringLiteral("P3EARLY")});
    crs({.code = QStringLiteral("S1"), .period = 3, .amount = -4, .paid = 4, .periodCleared = 2,
         .periodReconciled = 3, .ref = QStringLiteral("P3PAID")});
    crs({.code = QStringLiteral("S1"), .period = 4, .amount = -9, .ref = QStringLiteral("P4")});
    struct Case {
        const char *name;
        bool unsettled, settledInPeriod, balanceForward, detailed;
        QString broughtForward;
        QStringList lines;
    } cases[] = {
            {"open and settled in the period or later", true, true, false, false, "0",
             {"P1", "P2", "P3EARLY", "P3OPEN"}},
            {"open only", true, false, false, false, "0", {"P1", "P2", "P3OPEN"}},
            {"every row up to the period", false, false, false, false, "0",
             {"P1", "P2", "P3EARLY", "P3OPEN", "P3PAID"}},
            {"balance-forward remittance", false, false, true, false, "-105", {"P2", "P3PAID"}},
            {"balance-forward detailed age analysis", false, false, true, true, "-130", {"P3OPEN", "P3PAID"}},
            // The statement options tick the unsettled boxes again while
            // "Balance Forward" stays ticked (the detailed analysis ticked
            // after a balance-forward run): the lines are still the balance
            // forward's, never the earlier rows its amount already sums.
            {"balance forward, the unsettled boxes left ticked", true, true, true, false, "-105", {"P2", "P3PAID"}},
            {"balance-forward detailed, the unsettled boxes left ticked", true, true, true, true, "-130",
             {"P3OPEN", "P3PAID"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ReportCriteria c = statements(ReportMode::Suppliers, 3);
        c.unsettledOnly = k.unsettled;
        c.settledCurrentPeriod = k.settledInPeriod;
        c.balanceForward = k.balanceForward;
        if (k.detailed) {
            c.option = 0;
            c.detailed = true;
            c.panel = ReportPanel::DetailedAgeAnalysis;
        }
        ASSERT_TRUE(stageRemittance(*db, c).staged());
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT SumOfAmount FROM rpt.Remittance")),
                  QStringList{k.broughtForward});
        EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction] FROM rpt.Remittance ORDER BY [Transaction]")), k.lines);
    }
}

// An item settled in last year's period 7 keeps to last year once the new
// year is created (and the period recalculation has filed the entries of last
// year anew, period 7 as -5): the new year's period-2 statement and remittance
// with "settled in the current period" list only what is open, not an item
// settled eight months before, on the customers' side and the suppliers' alike.
TEST_F(LedgerReportStagingTest, AnItemSettledLastYearIsNotSettledInTheNewYearsPeriods)
{
    customer(QStringLiteral("A1"), QStringLiteral("Alpha"));
    supplier(QStringLiteral("S1"), QStringLiteral("Supplier One"));
    drs({.code = QStringLiteral("A1"), .period = 7, .amount = 40, .paid = -40, .periodCleared = 7,
         .ref = QStringLiteral("OLDPAID")});
    drs({.code = QStringLiteral("A1"), .period = 7, .amount = 10, .ref = QStringLiteral("OLDOPEN")});
    crs({.code = QStringLiteral("S1"), .period = 7, .amount = -40, .paid = 40, .periodCleared = 7,
         .ref = QStringLiteral("OLDPAID")});
    crs({.code = QStringLiteral("S1"), .period = 7, .amount = -10, .ref = QStringLiteral("OLDOPEN")});

    ASSERT_TRUE(createNewFinancialYear(*db, QStringLiteral("00"), vb::Date(2024, 12, 15)).done);
    sql("UPDATE DrsTrans SET Period = Period - 12");
    sql("UPDATE CrsTrans SET Period = Period - 12");

    for (const ReportMode mode : {ReportMode::Customers, ReportMode::Suppliers}) {
        SCOPED_TRACE(mode == ReportMode::Customers ? "customers" : "suppliers");
        ReportCriteria c = statements(mode, 2);
        c.unsettledOnly = true;
        c.settledCurrentPeriod = true;
        c.balanceForward = false;
        ASSERT_TRUE((mode == ReportMode::Suppliers ? stageRemittance(*db, c) : stageStatements(*db, c, false))
                            .staged());
        EXPECT_EQ(rows(mode == ReportMode::Suppliers
                               ? QStringLiteral("SELECT [Transaction] FROM rpt.Remittance ORDER BY [Transaction]")
                               : QStringLiteral("SELECT [Transaction] FROM rpt.Statements ORDER BY [Transaction]")),
                  QStringList{QStringLiteral("OLDOPEN")});
    }
}

// Two sessions (two connections, each with its own rpt) staging statements
// for different periods never see each other's rows.
TEST_F(LedgerReportStagingTest, EachSessionStagesIntoItsOwnWorkTables)
{
    customer(QStringLiteral("A1"), QStringLiteral("Alpha"));
    drs({.code = QStringLiteral("A1"), .period = 2, .amount = 10, .ref = QStringLiteral("P2")});
    drs({.code = QStringLiteral("A1"), .period = 3, .amount = 20, .ref = QStringLiteral("P3")});
    std::shared_ptr<Database> other = Database::open(db->path());
    other->attach(tempPath(QStringLiteral("other_rpt.db")), QStringLiteral("rpt"), AttachMode::Create);

    ReportCriteria two = statements(ReportMode::Customers, 2);
    two.balanceForward = true;
    two.unsettledOnly = false;
    two.settledCurrentPeriod = false;
    ReportCriteria three = two;
    three.period = QStringLiteral("3");
    stageStatements(*db, two, false);
    stageStatements(*other, three, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction], SumOfAmount FROM rpt.Statements")),
              QStringList{QStringLiteral("P2|0")});
    Statement st(*other, QStringLiteral("SELECT [Transaction], SumOfAmount FROM rpt.Statements"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toText() + u'|' + st.value(1).toText(), QStringLiteral("P3|10"));
    EXPECT_FALSE(st.step());
}

namespace {

// Watches one clerk's statements as they start: once its ageing transaction
// has committed, asks before each statement whether another clerk's
// connection could take the company file's write lock at once.
struct PostingProbe {
    Database *otherClerk = nullptr;
    bool agedCommitted = false;
    int probes = 0;
    int blocked = 0;
};

int probeOtherClerk(unsigned, void *context, void *, void *sqlText)
{
    auto *probe = static_cast<PostingProbe *>(context);
    const QByteArray sql = QByteArray(static_cast<const char *>(sqlText)).trimmed().toUpper();
    if (!probe->agedCommitted) {
        probe->agedCommitted = sql.startsWith("COMMIT");
        return 0;
    }
    ++probe->probes;
    if (sqlite3_exec(probe->otherClerk->handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        sqlite3_exec(probe->otherClerk->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    else
        ++probe->blocked;
    return 0;
}

} // namespace

// The statement tables are built after the ageing's transaction has committed:
// while they are built another clerk could post (take the company file's
// write lock at once), so a posting waits at most for the ageing.
TEST_F(LedgerReportStagingTest, APostingWaitsAtMostForTheAgeing)
{
    customer(QStringLiteral("A1"), QStringLiteral("Alpha"));
    drs({.code = QStringLiteral("A1"), .period = 2, .amount = 10, .ref = QStringLiteral("P2")});
    drs({.code = QStringLiteral("A1"), .period = 3, .amount = 20, .ref = QStringLiteral("P3")});
    std::shared_ptr<Database> other = Database::open(db->path());
    sqlite3_busy_timeout(other->handle(), 0);
    PostingProbe probe;
    probe.otherClerk = other.get();
    sqlite3_trace_v2(db->handle(), SQLITE_TRACE_STMT, probeOtherClerk, &probe);
    const StagedRun run = stageStatements(*db, statements(ReportMode::Customers, 3), false);
    sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
    ASSERT_TRUE(run.staged());
    EXPECT_TRUE(probe.agedCommitted);
    EXPECT_GT(probe.probes, 3) << "the statement tables are built after the ageing";
    EXPECT_EQ(probe.blocked, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction] FROM rpt.Statements ORDER BY [Transaction]")),
              (QStringList{QStringLiteral("P2"), QStringLiteral("P3")}));
}

// A customer or supplier of a branch without a set-up row of its own (002)
// gets its statement or remittance advice under the main branch's letterhead,
// the row the run already takes its options and heading from, whether that
// branch or every branch is printed; a branch with its own row (001) keeps it.
// Without it the run printed nothing for such a branch, and left its accounts
// out of a run for every branch.
TEST_F(LedgerReportStagingTest, ABranchWithoutItsOwnSetUpPrintsUnderTheMainBranchLetterhead)
{
    for (const char *branch : {"001", "002"}) {
        const QString b = QString::fromLatin1(branch), ref = QStringLiteral("R") + b;
        customer(QStringLiteral("C") + b, QStringLiteral("Customer ") + b, b);
        supplier(QStringLiteral("S") + b, QStringLiteral("Supplier ") + b, b);
        drs({.code = QStringLiteral("C") + b, .period = 3, .amount = 40, .ref = ref, .branch = b});
        crs({.code = QStringLiteral("S") + b, .period = 3, .amount = -40, .ref = ref, .branch = b});
    }
    const QString north = QStringLiteral("001|R001|Acme North|9 North Street");
    const QString main = QStringLiteral("002|R002|Acme Trading|1 Main Road");
    const struct {
        const char *branch;
        QStringList printed;
    } cases[] = {{"002", {main}}, {"*", {north, main}}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.branch);
        ReportCriteria s = statements(ReportMode::Customers, 3);
        s.branch = QString::fromLatin1(k.branch);
        ReportCriteria r = statements(ReportMode::Suppliers, 3);
        r.branch = s.branch;
        ASSERT_TRUE(stageStatements(*db, s, false).staged());
        ASSERT_TRUE(stageRemittance(*db, r).staged());
        for (const char *table : {"Statements", "Remittance"})
            EXPECT_EQ(rows(QStringLiteral("SELECT BranchCode, [Transaction], trim(CompanyName), Address1 FROM rpt.%1 "
                                          "ORDER BY BranchCode")
                                   .arg(QString::fromLatin1(table))),
                      k.printed)
                    << table;
    }
}

// Two balance-forward remittance runs of one branch, the unsettled boxes left
// ticked, with a payment posted to the branch's supplier between them: the
// payment, not yet reconciled, is neither brought forward nor listed; the
// first run's lines and amount come again. Each run re-ages that branch's
// supplier as at the period, the payment in its current bucket, and leaves
// the other branch's supplier and every balance as they were.
TEST_F(LedgerReportStagingTest, ABranchsRemittanceRunAgainAfterAPayment)
{
    supplier(QStringLiteral("S1"), QStringLiteral("Main Supplier"));
    supplier(QStringLiteral("N1"), QStringLiteral("North Supplier"), QStringLiteral("001"));
    sql("UPDATE Creditors SET BalCurr = -57, AgeCurr = -1, Age30Days = -2, Age60Days = -3");
    crs({.code = QStringLiteral("S1"), .period = 2, .amount = -40, .periodReconciled = 2, .ref = QStringLiteral("M2")});
    crs({.code = QStringLiteral("N1"),
         .period = 1,
         .amount = -20,
         .periodReconciled = 2,
         .ref = QStringLiteral("N1OLD"),
         .branch = QStringLiteral("001")});
    crs({.code = QStringLiteral("N1"),
         .period = 2,
         .amount = -30,
         .periodReconciled = 3,
         .ref = QStringLiteral("N2"),
         .branch = QStringLiteral("001")});
    crs({.code = QStringLiteral("N1"),
         .period = 3,
         .amount = -7,
         .ref = QStringLiteral("N3OPEN"),
         .branch = QStringLiteral("001")});
    ReportCriteria c = statements(ReportMode::Suppliers, 3);
    c.branch = QStringLiteral("001");
    c.branchName = QStringLiteral("North");
    c.balanceForward = true;
    const auto remittance = [&] {
        return rows(QStringLiteral("SELECT Code, SumOfAmount, [Transaction] FROM rpt.Remittance ORDER BY "
                                   "[Transaction]"));
    };
    ASSERT_TRUE(stageRemittance(*db, c).staged());
    const QStringList first = remittance();
    EXPECT_EQ(first, QStringList{QStringLiteral("N1|-20|N2")});
    EXPECT_EQ(buckets("Creditors", QStringLiteral("N1"), QStringLiteral("001")), QStringLiteral("-7|-30|-20|0|0"));

    crs({.code = QStringLiteral("N1"),
         .period = 3,
         .amount = 50,
         .ref = QStringLiteral("PAY3"),
         .branch = QStringLiteral("001")});
    ASSERT_TRUE(stageRemittance(*db, c).staged());
    EXPECT_EQ(remittance(), first);
    EXPECT_EQ(buckets("Creditors", QStringLiteral("N1"), QStringLiteral("001")), QStringLiteral("43|-30|-20|0|0"));
    EXPECT_EQ(buckets("Creditors", QStringLiteral("S1")), QStringLiteral("-1|-2|-3|0|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT BalCurr FROM Creditors ORDER BY Code")),
              (QStringList{QStringLiteral("-57"), QStringLiteral("-57")}));
}
