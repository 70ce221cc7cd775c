// The module recalculations: ageing splits repaired, periods derived again
// from dates, period totals rebuilt exactly as the books check states them,
// and each kept to the current company.

#include "accounts/accounts_fixture.h"

#include "period_end/core/Recalculation.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace {

class RecalculationTest : public AccountsFixture {
protected:
    QString cols(const QString &sql, const Binds &binds = {})
    {
        Statement st(*db, sql);
        st.bindAll(binds);
        QStringList out;
        while (st.step()) {
            QStringList row;
            for (int i = 0; i < st.columnCount(); ++i) row << (st.value(i).isNull() ? QStringLiteral("-") : st.value(i).toString());
            out << row.join(u' ');
        }
        return out.join(u'|');
    }
    void ledger(const char *company, const char *branch, const char *code)
    {
        sql("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code) VALUES (?, ?, ?)",
            {Variant(QString::fromLatin1(company)), Variant(QString::fromLatin1(branch)),
             Variant(QString::fromLatin1(code))});
    }
    void entry(const char *company, const char *branch, const char *code, int amount, int period,
               const char *type = "JN", const char *ref = "J1")
    {
        addTrans("LedTrans", QString::fromLatin1(company), QString::fromLatin1(branch), QString::fromLatin1(code),
                 vb::DateSerial(2024, 5, 1), QString::fromLatin1(ref), QString::fromLatin1(type), Variant(Currency(amount)),
                 period);
    }
    std::optional<MsgRequest> run(RecalcModule module, int first = 0, int last = 12, bool yes = true,
                                  bool dontUpdateIssueCosts = true)
    {
        ModuleRecalcOptions o;
        o.module = module;
        o.dontUpdateIssueCosts = dontUpdateIssueCosts;
        o.range.first = first;
        o.range.last = last;
        asked.clear();
        return RunModuleRecalculation(*db, calendarService(), companySettings(QStringLiteral("00")), o, nullProgress(),
                                      [&](const MsgRequest &m) {
                                          asked << m.text;
                                          return yes;
                                      });
    }
    QStringList asked;
};

TEST_F(RecalculationTest, RepairPutsTheDifferenceIntoTheCurrentBucket)
{
    struct Case {
        const char *buckets; // AgeCurr, 30, 60, 90, 120
        double amount;
        const char *after;
    };
    const Case cases[] = {
            {"100, 0, 0, 0, 0.005", 100, "100"},  // within 0.01: unchanged
            {"100, 0, 0, 0, 0.02", 100, "99.98"}, // off by 0.02
            {"0, 0, 0, 0, 0", 250, "250"},        // nothing split
            {"0, 80, 0, 0, 40", 100, "-20"},      // older buckets exceed the amount
            {"100.01, 0, 0, 0, 0", 100, "100.01"}, // off by exactly 0.01: unchanged
            {"0, 0, 0, 0, 100.0101", 100, "-0.0101"}, // just over 0.01
    };
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    for (const Case &c : cases) {
        for (const char *company : {"00", "01"})
            db->execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount, Period, AgeCurr, "
                                       "Age30Days, Age60Days, Age90Days, Age120Days) VALUES ('%1', '000', 'C1', ?, 1, %2)")
                                .arg(QString::fromLatin1(company), QString::fromLatin1(c.buckets)),
                        {Variant(Currency::fromDouble(c.amount))});
    }
    RepairTransactionAgeing(*db, AgeingLedger::Debtors, QStringLiteral("00"));
    EXPECT_EQ(cols("SELECT AgeCurr FROM DrsTrans WHERE CompanyCode = '00' ORDER BY ID"),
              QStringLiteral("100|99.98|250|-20|100.01|-0.0101"));
    EXPECT_EQ(cols("SELECT AgeCurr FROM DrsTrans WHERE CompanyCode = '01' ORDER BY ID"),
              QStringLiteral("100|100|0|0|100.01|0"));
}

// The supplier ledger's rows are repaired the same way; the customers' rows
// are left to their own run.
TEST_F(RecalculationTest, RepairKeepsToItsLedger)
{
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"));
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"));
    for (const char *table : {"CrsTrans", "DrsTrans"})
        db->execute(QStringLiteral("INSERT INTO %1 (CompanyCode, BranchCode, Code, Amount, Period, AgeCurr, Age30Days, "
                                   "Age60Days, Age90Days, Age120Days) VALUES "
                                   "('00', '000', 'S1', -100, 1, 0, -30, 0, 0, 0), "
                                   "('00', '000', 'S1', -100, 1, -70.005, -30, 0, 0, 0)")
                            .arg(QString::fromLatin1(table)));
    RepairTransactionAgeing(*db, AgeingLedger::Creditors, QStringLiteral("00"));
    EXPECT_EQ(cols("SELECT AgeCurr FROM CrsTrans ORDER BY ID"), QStringLiteral("-70|-70.005"));
    EXPECT_EQ(cols("SELECT AgeCurr FROM DrsTrans ORDER BY ID"), QStringLiteral("0|-70.005"));
}

TEST_F(RecalculationTest, PeriodsAreDerivedAgainFromTheDates)
{
    sql("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, Date, Period) VALUES "
        "('00', '000', 'L1', '2024-05-10', 7), "  // stale: period 3
        "('00', '000', 'L1', NULL, 7), "          // no date: left alone
        "('00', '000', 'L1', '', 7), "            // blank: likewise
        "('01', '000', 'L1', '2024-05-10', 7)");  // another company
    sql("UPDATE FinancialCalendar SET GeneralLedger = 0 WHERE Period = 3"); // closed: still derived
    calendarService().invalidate();
    EXPECT_FALSE(run(RecalcModule::GeneralLedger).has_value());
    EXPECT_EQ(cols("SELECT Period FROM LedTrans ORDER BY ID"), QStringLiteral("3|7|7|7"));
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
}

TEST_F(RecalculationTest, ARefusedDateAsksAndNoStopsTheRun)
{
    ledger("00", "000", "L1");
    entry("00", "000", "L1", 50, 3);
    sql("UPDATE GeneralLedger SET Actual3 = 999");
    sql("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, Date, Period, Amount) VALUES "
        "('00', '000', 'L1', '2026-01-10', 4, 0)");
    const auto stopped = run(RecalcModule::GeneralLedger, 0, 12, false);
    ASSERT_TRUE(stopped.has_value());
    EXPECT_EQ(stopped->text, QStringLiteral("Recalculation Of Periods Aborted"));
    // The date's own message (after the last period) comes before the question.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("is outside the financial year of this set of accounts")));
    EXPECT_TRUE(asked[1].startsWith(QStringLiteral("An entry in the LedTrans transaction file")));
    // The row's date as the program shows dates (the regional short date).
    EXPECT_TRUE(asked[1].contains(QStringLiteral("closed to postings : 1/10/2026\n\n"))) << asked[1].toStdString();
    EXPECT_EQ(cols("SELECT Actual3 FROM GeneralLedger"), QStringLiteral("999")); // the totals did not run

    // Yes leaves that row alone and runs on.
    EXPECT_FALSE(run(RecalcModule::GeneralLedger).has_value());
    EXPECT_EQ(cols("SELECT Actual3 FROM GeneralLedger"), QStringLiteral("50"));
    EXPECT_EQ(cols("SELECT Period FROM LedTrans ORDER BY ID"), QStringLiteral("3|4"));
}

// A No to a refused date keeps what the walk wrote before it: the stale row
// ahead of the refused one has its new period, the refused row and the rows
// after it stay as they were, and running again (Yes) completes the table.
TEST_F(RecalculationTest, ANoKeepsTheRowsDerivedBeforeItAndLeavesTheRest)
{
    sql("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, Date, Period) VALUES "
        "('00', '000', 'L1', '2024-05-10', 7), "  // stale: period 3
        "('00', '000', 'L1', '2026-01-10', 4), "  // after the calendar: refused
        "('00', '000', 'L1', '2024-05-10', 9)");  // stale, after the refused row
    const PeriodColumns ledTrans{QStringLiteral("LedTrans"), QStringLiteral("Date"), QStringLiteral("Period"), {}, {}};
    QStringList titles;
    EXPECT_FALSE(RecalcTransactionPeriods(*db, calendarService(), companySettings(QStringLiteral("00")), ledTrans,
                                          nullProgress(), [&](const MsgRequest &m) {
                                              titles << m.title;
                                              return false;
                                          }));
    EXPECT_EQ(titles, QStringList({QStringLiteral("Invalid Date"), QStringLiteral("Period Closed To Postings")}));
    EXPECT_EQ(cols("SELECT Period FROM LedTrans ORDER BY ID"), QStringLiteral("3|4|9"));

    EXPECT_TRUE(RecalcTransactionPeriods(*db, calendarService(), companySettings(QStringLiteral("00")), ledTrans,
                                         nullProgress(), [](const MsgRequest &) { return true; }));
    EXPECT_EQ(cols("SELECT Period FROM LedTrans ORDER BY ID"), QStringLiteral("3|4|3"));
}

// The window's ledger run rebuilds the accounts of every branch, each from its
// own branch's entries: a company's branch 001 is brought up to date as its
// branch 000 is (what the year-end close asks the clerk to run next).
TEST_F(RecalculationTest, TheWindowsLedgerRunRebuildsEveryBranch)
{
    ledger("00", "000", "L1");
    ledger("00", "001", "L1");
    ledger("00", "002", "L2");
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    entry("00", "000", "L1", 100, 3, "JN", "A");
    entry("00", "001", "L1", 40, 3, "JN", "A");
    entry("00", "002", "L2", -140, 3, "JN", "A");
    EXPECT_FALSE(run(RecalcModule::GeneralLedger).has_value());
    EXPECT_EQ(cols("SELECT BranchCode, Actual3 FROM GeneralLedger WHERE CompanyCode = '00' ORDER BY BranchCode"),
              QStringLiteral("000 100|001 40|002 -140"));
    EXPECT_TRUE(booksHold(*db, before));
}

// The window's customers' and suppliers' runs rebuild the accounts of every
// branch, each from its own branch's entries: after a new financial year the
// clerk runs them to move every customer's and supplier's sales and purchases
// back a year, a branch 001 account as much as a branch 000 one. Each invoice
// here is settled in its period, so the balances and control accounts stay put.
TEST_F(RecalculationTest, TheWindowsCustomerAndSupplierRunsRebuildEveryBranch)
{
    for (const char *branch : {"000", "001", "002"}) {
        addDebtor(QStringLiteral("00"), QString::fromLatin1(branch), QStringLiteral("C1"));
        addCreditor(QStringLiteral("00"), QString::fromLatin1(branch), QStringLiteral("S1"));
    }
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    struct Row {
        const char *table, *branch, *code, *type;
        int amount, period;
    };
    const Row rows[] = {
            {"DrsTrans", "000", "C1", "IN", 300, 3},  {"DrsTrans", "000", "C1", "CB", -300, 3},
            {"DrsTrans", "001", "C1", "IN", 40, 3},   {"DrsTrans", "001", "C1", "CB", -40, 3},
            {"DrsTrans", "002", "C1", "IN", 70, -2},  {"DrsTrans", "002", "C1", "CB", -70, -2},
            {"CrsTrans", "000", "S1", "CI", -200, 3}, {"CrsTrans", "000", "S1", "CB", 200, 3},
            {"CrsTrans", "001", "S1", "CI", -25, 3},  {"CrsTrans", "001", "S1", "CB", 25, 3},
            {"CrsTrans", "002", "S1", "CI", -60, -2}, {"CrsTrans", "002", "S1", "CB", 60, -2},
    };
    // The previous year's rows are undated: the calendar holds this year only,
    // and a row without a date keeps the period it was filed in.
    for (const Row &r : rows)
        db->execute(QStringLiteral("INSERT INTO %1 (CompanyCode, BranchCode, Code, Date, Type, [Transaction], Amount, "
                                   "AgeCurr, Period) VALUES ('00', ?, ?, ?, ?, 'X', ?, ?, ?)")
                            .arg(QString::fromLatin1(r.table)),
                    {Variant(QString::fromLatin1(r.branch)), Variant(QString::fromLatin1(r.code)),
                     r.period == 3 ? Variant(QStringLiteral("2024-05-10")) : Variant::null(),
                     Variant(QString::fromLatin1(r.type)), Variant(Currency(r.amount)), Variant(Currency(r.amount)),
                     Variant(r.period)});
    EXPECT_FALSE(run(RecalcModule::Debtors).has_value());
    EXPECT_FALSE(run(RecalcModule::Creditors).has_value());
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_EQ(cols("SELECT BranchCode, Actual3, Year1Actual10 FROM Debtors ORDER BY BranchCode"),
              QStringLiteral("000 300 0|001 40 0|002 0 70"));
    EXPECT_EQ(cols("SELECT BranchCode, Actual3, Year1Actual10 FROM Creditors ORDER BY BranchCode"),
              QStringLiteral("000 -200 0|001 -25 0|002 0 -60"));
    EXPECT_TRUE(booksHold(*db, before));
}

// The calendar flag that dates a table's rows, by the table's exact name.
TEST_F(RecalculationTest, EachTableIsDatedByItsModulesCalendar)
{
    const std::pair<const char *, const char *> cases[] = {
            {"DrsTrans", "Debtors"},        {"CrsTrans", "Creditors"},      {"LedTrans", "GeneralLedger"},
            {"CashBookTrans", "GeneralLedger"}, {"CostLedgerTrans", "GeneralLedger"}, {"Issues", "Stock"},
            {"Receipts", "Stock"},          {"SalesOrders", "Stock"},       {"PurchaseOrders", "Stock"},
            {"WorkInProgress", "Stock"},    {"WorkInProgressControl", "Stock"}, {"drstrans", ""},
    };
    for (const auto &[table, module] : cases)
        EXPECT_EQ(moduleOfTable(QString::fromLatin1(table)), QString::fromLatin1(module)) << table;
}

// A date column holding something that is no date ends the walk with the
// error's description in an OK box of no title of its own, as a No does: the
// rows re-derived before it stay written; the ledger run stops as aborted, the
// stock run goes on with its next tables.
TEST_F(RecalculationTest, AnErrorMidWalkKeepsTheRowsDerivedBeforeIt)
{
    sql("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, Date, Period) VALUES "
        "('00', '000', 'L1', '2024-05-10', 7), " // stale: period 3
        "('00', '000', 'L1', 'soon', 7)");        // not a date
    const auto stopped = run(RecalcModule::GeneralLedger);
    ASSERT_TRUE(stopped.has_value());
    EXPECT_EQ(stopped->text, QStringLiteral("Recalculation Of Periods Aborted"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("Type mismatch"));
    EXPECT_EQ(cols("SELECT Period FROM LedTrans ORDER BY ID"), QStringLiteral("3|7"));

    sql("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Date, Period) VALUES "
        "('00', '000', 'S1', '2024-05-10', 7), ('00', '000', 'S1', 'soon', 7)");
    sql("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Date, Period) VALUES "
        "('00', '000', 'S1', '2024-05-10', 7)");
    EXPECT_FALSE(run(RecalcModule::Stock, 1, 12).has_value());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(cols("SELECT Period FROM Issues ORDER BY ID"), QStringLiteral("3|7"));
    EXPECT_EQ(cols("SELECT Period FROM Receipts"), QStringLiteral("3"));
}

// Another user who changes a row's date while the walk waits on a question
// keeps the period his own posting gave it: the walk does not write a period
// derived from the date it read before the change. The second date of an
// order likewise.
TEST_F(RecalculationTest, ARowRedatedMeanwhileKeepsItsNewPeriod)
{
    struct Case {
        const char *table;
        RecalcModule module;
        const char *rows;   // a refused row first, then a stale one (period 7, 3 by its dates)
        const char *redate; // the other user's change to the second row
        const char *after;  // the second row's periods
    };
    const Case cases[] = {
            {"LedTrans", RecalcModule::GeneralLedger,
             "INSERT INTO LedTrans (CompanyCode, BranchCode, Code, Date, Period) VALUES "
             "('00', '000', 'L1', '2026-01-10', 4), ('00', '000', 'L1', '2024-05-10', 7)",
             "UPDATE LedTrans SET Date = '2024-06-03', Period = 4 WHERE rowid = 2", "4"},
            {"SalesOrders", RecalcModule::Debtors,
             "INSERT INTO SalesOrders (CompanyCode, BranchCode, OrderDate, OrderPeriod, DueDate, DeliveryPeriod) "
             "VALUES ('00', '000', '2026-01-10', 4, '2026-01-10', 4), "
             "('00', '000', '2024-05-10', 3, '2024-05-10', 7)",
             "UPDATE SalesOrders SET DueDate = '2024-06-03', DeliveryPeriod = 4 WHERE rowid = 2", "3 4"},
    };
    for (const Case &c : cases) {
        sql(c.rows);
        ModuleRecalcOptions o;
        o.module = c.module;
        bool redated = false;
        RunModuleRecalculation(*db, calendarService(), companySettings(QStringLiteral("00")), o, nullProgress(),
                               [&](const MsgRequest &m) {
                                   if (!redated && m.text.startsWith(QStringLiteral("An entry in the"))) {
                                       sql(c.redate);
                                       redated = true;
                                   }
                                   return true;
                               });
        EXPECT_TRUE(redated) << c.table;
        const QString periods = c.module == RecalcModule::Debtors ? QStringLiteral("OrderPeriod, DeliveryPeriod")
                                                                   : QStringLiteral("Period");
        EXPECT_EQ(cols(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = 2").arg(periods, QString::fromLatin1(c.table))),
                  QString::fromLatin1(c.after))
                << c.table;
    }
}

// The stock run does not stop at a No: the table asked about keeps its later
// rows as they were, the next tables are derived and the run ends as done.
TEST_F(RecalculationTest, AStockRunGoesOnAfterANo)
{
    sql("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Date, Period) VALUES "
        "('00', '000', 'S1', '2026-01-10', 4)");
    sql("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Date, Period) VALUES "
        "('00', '000', 'S1', '2024-05-10', 7)");
    EXPECT_FALSE(run(RecalcModule::Stock, 1, 12, false).has_value());
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.last().startsWith(QStringLiteral("An entry in the Issues transaction file")));
    EXPECT_EQ(cols("SELECT Period FROM Issues"), QStringLiteral("4"));
    EXPECT_EQ(cols("SELECT Period FROM Receipts"), QStringLiteral("3"));
}

// "Dont Update Issue Costs", ticked when the window loads, leaves the stock
// items' quantities and average costs and the issues' costs as they are;
// cleared, the stock run replays them from the movements.
TEST_F(RecalculationTest, TheStockRunReplaysCostsOnlyWhenAsked)
{
    sql("INSERT INTO StockMast (CompanyCode, BranchCode, Code, OpeningBalance, OpeningCost, QtyInStock, AvgCost) "
        "VALUES ('00', '000', 'S1', 0, 0, 99, 1)");
    sql("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Date, QtyReceived, Cost, TotalCost, Period) VALUES "
        "('00', '000', 'S1', '2024-05-10', 10, 7, 70, 3)");
    sql("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Date, QtyIssued, UnitCost, Cost, Period) VALUES "
        "('00', '000', 'S1', '2024-05-11', 4, 0, 0, 3)");
    const QString item = QStringLiteral("SELECT QtyInStock, AvgCost FROM StockMast");
    const QString issue = QStringLiteral("SELECT UnitCost, Cost FROM Issues");
    const QString itemBefore = cols(item);
    const QString issueBefore = cols(issue);
    EXPECT_FALSE(run(RecalcModule::Stock, 1, 12, true, true).has_value());
    EXPECT_EQ(cols(item), itemBefore);
    EXPECT_EQ(cols(issue), issueBefore);
    EXPECT_FALSE(run(RecalcModule::Stock, 1, 12, true, false).has_value());
    EXPECT_EQ(cols(item), QStringLiteral("6 7"));
    EXPECT_EQ(cols(issue), QStringLiteral("7 28"));
}

TEST_F(RecalculationTest, AnOrderWithoutADueDateTakesItsOrderDate)
{
    sql("INSERT INTO SalesOrders (CompanyCode, BranchCode, OrderDate, OrderPeriod, DueDate, DeliveryPeriod) VALUES "
        "('00', '000', '2024-06-03', 1, NULL, 0)");
    EXPECT_FALSE(run(RecalcModule::Debtors).has_value());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Do you want to continue attempting to update this transaction file?")));
    EXPECT_EQ(cols("SELECT OrderPeriod, date(DueDate), DeliveryPeriod FROM SalesOrders"),
              QStringLiteral("4 2024-06-03 4"));
}

// A due date that does not read as a date asks as a missing one does, and Yes
// puts the order date in; a due date outside the calendar asks, and No keeps
// the row as it was, its stale order period included.
TEST_F(RecalculationTest, ABadOrRefusedDueDateAsksAboutTheSecondDate)
{
    struct Case {
        const char *dueDate;
        bool yes;
        const char *after; // OrderPeriod, DueDate, DeliveryPeriod
    };
    const Case cases[] = {
            {"''", true, "4 2024-06-03 4"},
            {"'soon'", true, "4 2024-06-03 4"},
            // No to the missing due date: the row stays as it was, its stale
            // order period included.
            {"NULL", false, "1 - 0"},
            {"'2026-01-10'", false, "1 2026-01-10 0"},
            {"'2026-01-10'", true, "4 2026-01-10 0"},
    };
    for (const Case &c : cases) {
        sql("DELETE FROM SalesOrders");
        sql(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, OrderDate, OrderPeriod, DueDate, "
                           "DeliveryPeriod) VALUES ('00', '000', '2024-06-03', 1, %1, 0)")
                    .arg(QString::fromLatin1(c.dueDate))
                    .toUtf8()
                    .constData());
        const auto stopped = run(RecalcModule::Debtors, 0, 12, c.yes);
        EXPECT_EQ(stopped.has_value(), !c.yes) << c.dueDate;
        ASSERT_FALSE(asked.isEmpty()) << c.dueDate;
        EXPECT_TRUE(asked.last().contains(QStringLiteral("Do you want to continue attempting to update this "
                                                         "transaction file?")))
                << c.dueDate;
        EXPECT_EQ(cols(QStringLiteral("SELECT OrderPeriod, coalesce(date(DueDate), DueDate), DeliveryPeriod FROM "
                                      "SalesOrders")),
                  QString::fromLatin1(c.after))
                << c.dueDate;
    }
}

// The customers' totals name their openings and their pass on the window, the
// last text standing while the rows are written; an empty range stops after
// the first.
TEST_F(RecalculationTest, CustomerTotalsNameEachStepOnTheWindow)
{
    struct Texts : ProgressSink {
        QStringList shown;
        void setStep(const QString &text) override { shown << text; }
    };
    Texts none;
    RecalcDebtorPeriodSales(*db, QStringLiteral("00"), RecalcRange{}, none);
    EXPECT_EQ(none.shown, QStringList{QStringLiteral("Opening debtors")});

    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    Texts run;
    RecalcDebtorPeriodSales(*db, QStringLiteral("00"), RecalcRange{}, run);
    EXPECT_EQ(run.shown, (QStringList{QStringLiteral("Opening debtors"), QStringLiteral("Opening summary of period sales"),
                                      QStringLiteral("Opening summary of period sales"),
                                      QStringLiteral("Updating Debtors to Trans - year 1"),
                                      QStringLiteral("Updating debtors to period sales")}));
}

// The ledger's, the suppliers' and the stock members' texts on the window:
// each names its pass once the range holds an account or item (the ledger's
// and the suppliers' previous year, the issues' and the receipts' own run);
// an empty range names nothing.
TEST_F(RecalculationTest, EachMemberNamesItsPassOnTheWindow)
{
    struct Texts : ProgressSink {
        QStringList shown;
        void setStep(const QString &text) override { shown << text; }
    };
    using Member = void (*)(Database &, const QString &, const RecalcRange &, ProgressSink &);
    const struct {
        const char *name;
        Member member;
        const char *text;
    } cases[] = {
            {"ledger", RecalcLedgerPeriodActuals, "Updating GL to Trans - Year 1"},
            {"suppliers", RecalcCreditorPeriodPurchases, "Updating Creditors to Trans - year 1"},
            {"stock issues", RecalcStockIssuePeriods, "Updating Stock to Issues - Year 1"},
            {"stock receipts", RecalcStockReceiptPeriods, "Updating Stock to Receipts - Year 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Texts none;
        c.member(*db, QStringLiteral("00"), RecalcRange{}, none);
        EXPECT_TRUE(none.shown.isEmpty()) << none.shown.join(u'|').toStdString();
    }
    ledger("00", "000", "L1");
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"));
    sql("INSERT INTO StockMast (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'A1')");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Texts run;
        c.member(*db, QStringLiteral("00"), RecalcRange{}, run);
        EXPECT_EQ(run.shown, QStringList{QString::fromLatin1(c.text)});
    }
}

// The gauge counts the stock items and the customers as their totals are
// written; the ledger's and the suppliers' totals leave it where it stands.
TEST_F(RecalculationTest, OnlyTheStockAndCustomerTotalsMoveTheGauge)
{
    ledger("00", "000", "L1");
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"));
    sql("INSERT INTO StockMast (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'A1')");
    struct Gauge : ProgressSink {
        int moves = 0;
        void setRange(int, int) override { ++moves; }
        void setValue(int) override { ++moves; }
    };
    using Member = void (*)(Database &, const QString &, const RecalcRange &, ProgressSink &);
    const struct {
        const char *name;
        Member member;
        bool moves;
    } cases[] = {
            {"ledger", RecalcLedgerPeriodActuals, false},
            {"suppliers", RecalcCreditorPeriodPurchases, false},
            {"customers", RecalcDebtorPeriodSales, true},
            {"stock issues", RecalcStockIssuePeriods, true},
            {"stock receipts", RecalcStockReceiptPeriods, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Gauge gauge;
        RecalcRange range;
        range.first = 1;
        c.member(*db, QStringLiteral("00"), range, gauge);
        EXPECT_EQ(gauge.moves > 0, c.moves) << gauge.moves;
    }
}

// The window's own step texts, in order among the routines' texts, and how
// each module leaves the window (after naming each table whose periods it
// derives again, in the order they are walked): customers end on "Done" with the gauge at 0,
// the others on "Done..."; stock names the cost step even when it leaves the
// costs alone.
TEST_F(RecalculationTest, EachModuleNamesItsStepsAndEndsItsOwnWay)
{
    struct Window : ProgressSink {
        QStringList shown;
        int value = -1;
        void setStep(const QString &text) override { shown << text; }
        void setValue(int v) override { value = v; }
    };
    const struct {
        RecalcModule module;
        QStringList steps; // the window's own texts, the last one last
        int gauge;         // the gauge's last value (-1: not set after the last step)
    } cases[] = {
            {RecalcModule::GeneralLedger,
             {QStringLiteral("Recalculating periods - CashBookTrans"), QStringLiteral("Recalculating periods - LedTrans"),
              QStringLiteral("Recalculating periods - CostLedgerTrans"), QStringLiteral("Updating GL to Trans"),
              QStringLiteral("Done...")},
             -1},
            {RecalcModule::Creditors,
             {QStringLiteral("Recalculating periods - CrsTrans"), QStringLiteral("Recalculating periods - PurchaseOrders"),
              QStringLiteral("Updating Creditors to Trans"), QStringLiteral("Done...")},
             -1},
            {RecalcModule::Debtors,
             {QStringLiteral("Recalculating periods - DrsTrans"), QStringLiteral("Recalculating periods - SalesOrders"),
              QStringLiteral("Updating Debtors to Trans"), QStringLiteral("Done")},
             0},
            {RecalcModule::Stock,
             {QStringLiteral("Recalculating periods - Issues"), QStringLiteral("Recalculating periods - PurchaseOrders"),
              QStringLiteral("Recalculating periods - Receipts"), QStringLiteral("Recalculating periods - SalesOrders"),
              QStringLiteral("Updating Stock to Issues"), QStringLiteral("Updating Stock to Receipts"),
              QStringLiteral("Updating Stock costs into Issues"), QStringLiteral("Done...")},
             -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.module));
        Window w;
        ModuleRecalcOptions o;
        o.module = c.module;
        o.range.first = 1;
        EXPECT_FALSE(RunModuleRecalculation(*db, calendarService(), companySettings(QStringLiteral("00")), o, w,
                                            [](const MsgRequest &) { return true; }));
        ASSERT_FALSE(w.shown.isEmpty());
        EXPECT_EQ(w.shown.last(), c.steps.last());
        qsizetype at = 0;
        for (const QString &step : c.steps) {
            at = w.shown.indexOf(step, at);
            EXPECT_GE(at, 0) << step.toStdString();
        }
        if (c.gauge >= 0) {
            EXPECT_EQ(w.value, c.gauge);
        }
    }
}

TEST_F(RecalculationTest, PeriodRangeChecks)
{
    const QString first = QStringLiteral("Invalid Begin or End Period Specified");
    const QString firstText =
            QStringLiteral("The Beginning Period and Ending Periods must be between 1 and 12!\n\nCorrect the above and "
                           "try again");
    struct Case {
        RecalcModule module;
        int first, last;
        QString title; // empty: accepted
        QString text;
        MsgIcon icon;
    };
    const Case cases[] = {
            {RecalcModule::GeneralLedger, 0, 12, {}, {}, MsgIcon::None},
            {RecalcModule::GeneralLedger, 0, 0, first, firstText, MsgIcon::Information},
            {RecalcModule::Debtors, 13, 12, first, firstText, MsgIcon::Information},
            {RecalcModule::Stock, 0, 12, QStringLiteral("Invalid Period Specified"),
             QStringLiteral("Beginning and End Periods must be between 1 and 12!"), MsgIcon::Exclamation},
            {RecalcModule::Stock, 1, 12, {}, {}, MsgIcon::None},
            {RecalcModule::Creditors, 5, 3, {}, {}, MsgIcon::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.module) << " " << c.first << ".." << c.last);
        const auto r = run(c.module, c.first, c.last);
        EXPECT_EQ(r ? r->title : QString(), c.title);
        EXPECT_EQ(r ? r->text : QString(), c.text);
        if (r) {
            EXPECT_EQ(r->icon, c.icon);
            EXPECT_EQ(r->buttons, MsgButtons::OK);
        }
    }
}

TEST_F(RecalculationTest, LedgerTotalsAreWhatTheBooksCheckExpects)
{
    ledger("00", "000", "L1");
    ledger("00", "001", "L1");
    ledger("00", "000", "YE1");
    ledger("01", "000", "L1");
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    entry("00", "000", "L1", 100, 3, "JN", "A");
    entry("00", "000", "L1", -100, -2, "JN", "B");
    entry("00", "001", "L1", 40, 3, "JN", "A");   // another branch, same code
    entry("00", "001", "L1", -40, -2, "JN", "B");
    entry("00", "000", "YE1", 70, -3, "YE", "C"); // year-end entries only
    entry("00", "000", "YE1", -70, 0, "YE", "C");
    entry("00", "000", "YE1", 30, -11, "YE", "D");
    entry("00", "000", "L1", -30, -11, "YE", "D");
    entry("01", "000", "L1", 55, 3, "JN", "E");   // another company
    entry("01", "000", "L1", -55, 3, "JN", "E");
    sql("UPDATE GeneralLedger SET Actual5 = 9 WHERE CompanyCode = '01'");
    RecalcLedgerPeriodActuals(*db, QStringLiteral("00"), RecalcRange{}, nullProgress());
    // The main branch only; branch 001's account by a run of its own.
    EXPECT_EQ(cols("SELECT Actual0, Actual3 FROM GeneralLedger WHERE BranchCode = '001'"), QStringLiteral("0 0"));
    RecalcRange branch1;
    branch1.branch = QStringLiteral("001");
    RecalcLedgerPeriodActuals(*db, QStringLiteral("00"), branch1, nullProgress());
    EXPECT_EQ(cols("SELECT Actual0, Actual3, Year1Actual10, Year1Actual1 FROM GeneralLedger WHERE CompanyCode = '00' "
                   "ORDER BY BranchCode, Code"),
              QStringLiteral("-130 100 -100 0|30 0 0 0|-40 40 -40 0"));
    EXPECT_EQ(cols("SELECT Actual3, Actual5 FROM GeneralLedger WHERE CompanyCode = '01'"), QStringLiteral("0 9"));
    EXPECT_TRUE(booksHold(*db, before));

    // Columns outside the range are left alone; a second run changes nothing.
    sql("UPDATE GeneralLedger SET Actual9 = 5 WHERE Code = 'YE1'");
    RecalcRange part;
    part.first = 1;
    part.last = 8;
    RecalcLedgerPeriodActuals(*db, QStringLiteral("00"), part, nullProgress());
    EXPECT_EQ(cols("SELECT Actual9 FROM GeneralLedger WHERE Code = 'YE1'"), QStringLiteral("5"));
}

// The year-end closing entries stay out of the previous year's columns however
// their type is cased (the type compares without regard to case everywhere
// else), and still count in the balance brought forward.
TEST_F(RecalculationTest, YearEndEntriesStayOutOfThePreviousYearInAnyCase)
{
    for (const char *type : {"YE", "ye", "Ye"}) {
        SCOPED_TRACE(type);
        sql("DELETE FROM LedTrans");
        sql("DELETE FROM GeneralLedger");
        ledger("00", "000", "R1");
        ledger("00", "000", "R2");
        const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
        entry("00", "000", "R1", 70, -3, type, "C");
        entry("00", "000", "R2", -70, -3, type, "C");
        entry("00", "000", "R1", 20, -3, "JN", "D");
        entry("00", "000", "R2", -20, -3, "JN", "D");
        RecalcLedgerPeriodActuals(*db, QStringLiteral("00"), RecalcRange{}, nullProgress());
        EXPECT_EQ(cols("SELECT Year1Actual9, Actual0 FROM GeneralLedger ORDER BY Code"), QStringLiteral("20 90|-20 -90"));
        EXPECT_TRUE(booksHold(*db, before));
    }
}

// Only the year-end closing entries stay out of the previous year: an entry
// without a type (as rows brought in from other files may stand) is counted.
TEST_F(RecalculationTest, AnEntryWithoutATypeCountsInThePreviousYear)
{
    ledger("00", "000", "R1");
    ledger("00", "000", "R2");
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    entry("00", "000", "R1", 25, -3, "JN", "N");
    entry("00", "000", "R2", -25, -3, "JN", "N");
    sql("UPDATE LedTrans SET Type = NULL WHERE [Transaction] = 'N'");
    RecalcLedgerPeriodActuals(*db, QStringLiteral("00"), RecalcRange{}, nullProgress());
    EXPECT_EQ(cols("SELECT Year1Actual9, Actual0 FROM GeneralLedger ORDER BY Code"), QStringLiteral("25 25|-25 -25"));
    EXPECT_TRUE(booksHold(*db, before));
}

TEST_F(RecalculationTest, CustomerAndSupplierTotalsCountTheirDocumentTypes)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    addDebtor(QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C1"));
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"));
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    struct Row {
        const char *table, *branch, *code, *type;
        int amount, period;
    };
    const Row rows[] = {
            {"DrsTrans", "000", "C1", "IN", 300, 3},  {"DrsTrans", "000", "C1", "CN", -50, 3},
            {"DrsTrans", "000", "C1", "CB", -100, 3}, {"DrsTrans", "000", "C1", "IN", 80, -2},
            {"DrsTrans", "001", "C1", "IN", 999, 3},  {"CrsTrans", "000", "S1", "CI", -200, 3},
            {"CrsTrans", "000", "S1", "PO", -20, 3},  {"CrsTrans", "000", "S1", "CB", 150, 3},
            {"CrsTrans", "000", "S1", "CC", 30, -2},  {"CrsTrans", "000", "S1", "JN", -15, 3},
            {"CrsTrans", "000", "S1", "JN", 5, -2},   {"DrsTrans", "000", "C1", "JN", 40, 3},
    };
    // As the postings leave them: the rows and the balance buckets, not yet the period columns.
    for (const Row &r : rows) {
        const QString table = QString::fromLatin1(r.table);
        const QString master = table == u"DrsTrans" ? QStringLiteral("Debtors") : QStringLiteral("Creditors");
        db->execute(QStringLiteral("INSERT INTO %1 (CompanyCode, BranchCode, Code, Date, Type, [Transaction], Amount, "
                                   "AgeCurr, Period) VALUES ('00', ?, ?, '2024-05-05', ?, 'X', ?, ?, ?)")
                            .arg(table),
                    {Variant(QString::fromLatin1(r.branch)), Variant(QString::fromLatin1(r.code)),
                     Variant(QString::fromLatin1(r.type)), Variant(Currency(r.amount)), Variant(Currency(r.amount)),
                     Variant(r.period)});
        db->execute(QStringLiteral("UPDATE %1 SET BalCurr = money_add(BalCurr, ?) WHERE CompanyCode = '00' AND "
                                   "BranchCode = ? AND Code = ?")
                            .arg(master),
                    {Variant(Currency(r.amount)), Variant(QString::fromLatin1(r.branch)),
                     Variant(QString::fromLatin1(r.code))});
    }
    RecalcRange range;
    RecalcDebtorPeriodSales(*db, QStringLiteral("00"), range, nullProgress());
    RecalcCreditorPeriodPurchases(*db, QStringLiteral("00"), range, nullProgress());
    EXPECT_EQ(cols("SELECT Actual3, Year1Actual10 FROM Debtors ORDER BY BranchCode"), QStringLiteral("250 80|0 0"));
    // A supplier's journal rows count, as the journal's posting moves the
    // purchases column by them; a customer's journal rows move no sales.
    EXPECT_EQ(cols("SELECT Actual3, Year1Actual10 FROM Creditors"), QStringLiteral("-235 35"));
    range.branch = QStringLiteral("001");
    RecalcDebtorPeriodSales(*db, QStringLiteral("00"), range, nullProgress());
    // The rows stand alone here, without their ledger side: every rule but the control accounts' holds.
    const BooksCheck check = checkBooks(*db, before);
    for (const BooksFault &f : check.faults)
        EXPECT_EQ(f.rule, QStringLiteral("control")) << f.toString().toStdString();
}

// An invoice another clerk posts while the customers' totals are being
// rebuilt either waits for the rebuild or is counted in it: the period column
// written always holds every invoice of the period, never a sum read before
// the other clerk's posting and written over its own addition.
TEST_F(RecalculationTest, APostingDuringTheRebuildIsNotWrittenOver)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    sql("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Date, Type, [Transaction], Amount, Period) VALUES "
        "('00', '000', 'C1', '2024-05-05', 'IN', 'I1', 100, 3)");
    sql("UPDATE Debtors SET Actual3 = 100");
    auto other = Database::open(dbPath);
    other->setBusyTimeout(100);
    // The other clerk posts an invoice of period 3 once the rebuild has read
    // the current year's sums: the row and the addition to the period column.
    struct Clerk : ProgressSink {
        Database *db = nullptr;
        int summaries = 0;
        bool tried = false, posted = false;
        void setStep(const QString &text) override
        {
            if (text != QStringLiteral("Opening summary of period sales") || ++summaries != 2) return;
            tried = true;
            try {
                Transaction t(*db);
                db->execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Date, Type, "
                                           "[Transaction], Amount, Period) VALUES ('00', '000', 'C1', '2024-05-06', "
                                           "'IN', 'I2', 50, 3)"));
                db->execute(QStringLiteral("UPDATE Debtors SET Actual3 = money_add(Actual3, 50) WHERE Code = 'C1'"));
                t.commit();
                posted = true;
            } catch (const TavError &) {
                // Held off by the rebuild: the clerk's posting is refused whole.
            }
        }
    } clerk;
    clerk.db = other.get();
    RecalcDebtorPeriodSales(*db, QStringLiteral("00"), RecalcRange{}, clerk);
    EXPECT_TRUE(clerk.tried);
    EXPECT_EQ(cols("SELECT Actual3 FROM Debtors"),
              cols("SELECT money_sum(Amount) FROM DrsTrans WHERE Period = 3 AND Type IN ('IN', 'CN')"))
            << (clerk.posted ? "posted meanwhile" : "held off");
}

// Customers, suppliers and stock take the asked-for current-year periods only
// (periods 2 to 4 here: period 1 and 5 keep what they held, even with entries
// of their own) and the whole previous year every run.
TEST_F(RecalculationTest, EachMemberRewritesTheAskedPeriodsAndTheWholePreviousYear)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"));
    sql("INSERT INTO StockMast (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'A1')");
    using Member = void (*)(Database &, const QString &, const RecalcRange &, ProgressSink &);
    const struct {
        const char *table, *master, *current, *previous, *insert;
        Member member;
    } cases[] = {
            {"DrsTrans", "Debtors", "Actual", "Year1Actual",
             "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Type, Amount, Period) VALUES ('00', '000', 'C1', "
             "'IN', 10, 1), ('00', '000', 'C1', 'IN', 20, 3), ('00', '000', 'C1', 'IN', 40, 5), "
             "('00', '000', 'C1', 'IN', 30, -3)",
             RecalcDebtorPeriodSales},
            {"CrsTrans", "Creditors", "Actual", "Year1Actual",
             "INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, Type, Amount, Period) VALUES ('00', '000', 'S1', "
             "'CI', 10, 1), ('00', '000', 'S1', 'CI', 20, 3), ('00', '000', 'S1', 'CI', 40, 5), "
             "('00', '000', 'S1', 'CI', 30, -3)",
             RecalcCreditorPeriodPurchases},
            {"Issues", "StockMast", "Sales", "Year1Sales",
             "INSERT INTO Issues (CompanyCode, BranchCode, StockCode, QtyIssued, Period) VALUES ('00', '000', 'A1', "
             "10, 1), ('00', '000', 'A1', 20, 3), ('00', '000', 'A1', 40, 5), ('00', '000', 'A1', 30, -3)",
             RecalcStockIssuePeriods},
            {"Receipts", "StockMast", "Purch", "Year1Purch",
             "INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, QtyReceived, Period) VALUES ('00', '000', "
             "'A1', 10, 1), ('00', '000', 'A1', 20, 3), ('00', '000', 'A1', 40, 5), ('00', '000', 'A1', 30, -3)",
             RecalcStockReceiptPeriods},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const QString cur = QString::fromLatin1(c.current);
        const QString prev = QString::fromLatin1(c.previous);
        sql(c.insert);
        sql(QStringLiteral("UPDATE %1 SET %2 = 9, %3 = 9, %4 = 9, %5 = 9, %6 = 9, %7 = 9")
                    .arg(QString::fromLatin1(c.master), cur + u'1', cur + u'2', cur + u'3', cur + u'5', prev + u'9',
                         prev + u'1')
                    .toUtf8()
                    .constData());
        RecalcRange range;
        range.first = 2;
        range.last = 4;
        c.member(*db, QStringLiteral("00"), range, nullProgress());
        EXPECT_EQ(cols(QStringLiteral("SELECT %2, %3, %4, %5, %6, %7 FROM %1")
                               .arg(QString::fromLatin1(c.master), cur + u'1', cur + u'2', cur + u'3', cur + u'5',
                                    prev + u'9', prev + u'1')),
                  QStringLiteral("9 0 20 9 30 0"));
    }
}

// Every refused date asks anew, after the date's own message: Yes leaves that
// row as it was (an order's missing due date is then not asked about) and the
// walk goes on to the next refused row and to the rows after it.
TEST_F(RecalculationTest, EachRefusedDateAsksAndYesLeavesItsRowAlone)
{
    sql("INSERT INTO SalesOrders (CompanyCode, BranchCode, OrderDate, OrderPeriod, DueDate, DeliveryPeriod) VALUES "
        "('00', '000', '2026-01-10', 4, NULL, 5), ('00', '000', '2026-02-10', 6, '2024-06-03', 7), "
        "('00', '000', '2024-05-10', 7, '2024-06-03', 7)");
    EXPECT_FALSE(run(RecalcModule::Debtors).has_value());
    ASSERT_EQ(asked.size(), 4) << asked.join(u'|').toStdString();
    for (int i : {0, 2})
        EXPECT_TRUE(asked[i].contains(QStringLiteral("is outside the financial year of this set of accounts")));
    EXPECT_TRUE(asked[1].contains(QStringLiteral("closed to postings : 1/10/2026\n\n"))) << asked[1].toStdString();
    EXPECT_TRUE(asked[3].contains(QStringLiteral("closed to postings : 2/10/2026\n\n"))) << asked[3].toStdString();
    EXPECT_EQ(cols("SELECT OrderPeriod, coalesce(DueDate, '-'), DeliveryPeriod FROM SalesOrders ORDER BY rowid"),
              QStringLiteral("4 - 5|6 2024-06-03 7|3 2024-06-03 4"));
}

// An order without an order date is left alone: its missing due date is not
// asked about and its periods stay as they were.
TEST_F(RecalculationTest, AnUndatedOrderIsLeftAlone)
{
    sql("INSERT INTO SalesOrders (CompanyCode, BranchCode, OrderDate, OrderPeriod, DueDate, DeliveryPeriod) VALUES "
        "('00', '000', NULL, 1, NULL, 0), ('00', '000', NULL, 5, 'soon', 7)");
    EXPECT_FALSE(run(RecalcModule::Debtors).has_value());
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_EQ(cols("SELECT OrderPeriod, coalesce(DueDate, '-'), DeliveryPeriod FROM SalesOrders ORDER BY rowid"),
              QStringLiteral("1 - 0|5 soon 7"));
}

// A row is written only where a period (or a due date) really changes: run
// again against the same calendar, the walk writes no row at all.
TEST_F(RecalculationTest, ASecondRunAgainstTheSameCalendarWritesNothing)
{
    sql("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, Date, Period) VALUES "
        "('00', '000', 'L1', '2024-05-10', 3), ('00', '000', 'L1', '2024-05-10', 7)");
    sql("INSERT INTO SalesOrders (CompanyCode, BranchCode, OrderDate, OrderPeriod, DueDate, DeliveryPeriod) VALUES "
        "('00', '000', '2024-06-03', 1, '2024-06-03', 0), ('00', '000', '2024-06-03', 1, NULL, 0)");
    EXPECT_FALSE(run(RecalcModule::GeneralLedger).has_value());
    EXPECT_FALSE(run(RecalcModule::Debtors).has_value());
    EXPECT_EQ(cols("SELECT Period FROM LedTrans ORDER BY ID"), QStringLiteral("3|3"));
    EXPECT_EQ(cols("SELECT OrderPeriod, DeliveryPeriod FROM SalesOrders ORDER BY rowid"), QStringLiteral("4 4|4 4"));
    sql("CREATE TABLE rows_written (n INTEGER)");
    sql("CREATE TRIGGER count_ledger AFTER UPDATE ON LedTrans BEGIN INSERT INTO rows_written VALUES (1); END");
    sql("CREATE TRIGGER count_orders AFTER UPDATE ON SalesOrders BEGIN INSERT INTO rows_written VALUES (1); END");
    EXPECT_FALSE(run(RecalcModule::GeneralLedger).has_value());
    EXPECT_FALSE(run(RecalcModule::Debtors).has_value());
    EXPECT_EQ(cols("SELECT COUNT(*) FROM rows_written"), QStringLiteral("0"));
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
}

// Every table of each module's run takes the periods of its dates: a stale
// row of each (period 7, the date's period 3) is derived again, the orders'
// delivery period from their expected or due date (period 4) too; a cost
// ledger entry belongs to the company through its ledger account.
TEST_F(RecalculationTest, EveryTableOfEachModuleIsDerivedAgain)
{
    ledger("00", "000", "L1");
    struct Case {
        RecalcModule module;
        const char *insert;
        const char *periods;
        const char *after;
    };
    const Case cases[] = {
            {RecalcModule::GeneralLedger,
             "INSERT INTO CashBookTrans (CompanyCode, BranchCode, Code, Date, Period) VALUES "
             "('00', '000', 'B1', '2024-05-10', 7)",
             "SELECT Period FROM CashBookTrans", "3"},
            {RecalcModule::GeneralLedger,
             "INSERT INTO CostLedgerTrans (BranchCode, LedgCode, TransactionDate, Period) VALUES "
             "('000', 'L1', '2024-05-10', 7)",
             "SELECT Period FROM CostLedgerTrans", "3"},
            {RecalcModule::Creditors,
             "INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, Date, Period) VALUES "
             "('00', '000', 'S1', '2024-05-10', 7)",
             "SELECT Period FROM CrsTrans", "3"},
            {RecalcModule::Creditors,
             "INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderDate, OrderPeriod, ExpectedDt, "
             "DeliveryPeriod) VALUES ('00', '000', '2024-05-10', 7, '2024-06-03', 7)",
             "SELECT OrderPeriod, DeliveryPeriod FROM PurchaseOrders", "3 4"},
            {RecalcModule::Stock,
             "INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Date, Period) VALUES "
             "('00', '000', 'S1', '2024-05-10', 7)",
             "SELECT Period FROM Issues", "3"},
            {RecalcModule::Stock,
             "INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Date, Period) VALUES "
             "('00', '000', 'S1', '2024-05-10', 7)",
             "SELECT Period FROM Receipts", "3"},
            {RecalcModule::Stock,
             "INSERT INTO SalesOrders (CompanyCode, BranchCode, OrderDate, OrderPeriod, DueDate, DeliveryPeriod) "
             "VALUES ('00', '000', '2024-05-10', 7, '2024-06-03', 7)",
             "SELECT OrderPeriod, DeliveryPeriod FROM SalesOrders", "3 4"},
    };
    for (const Case &c : cases) {
        sql(c.insert);
        EXPECT_FALSE(run(c.module, 1, 12).has_value()) << c.insert;
        EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
        EXPECT_EQ(cols(QString::fromLatin1(c.periods)), QString::fromLatin1(c.after)) << c.periods;
    }
}

// The balance brought forward and the edges of the period range: from period
// 1 on, an account without entries before period 1 keeps its Actual0 while one
// with such entries takes their sum; from period 0, an account without them
// gets the (empty) period-0 total. The asked-for current-year columns of an
// account without entries become 0, the others stay; the previous year is
// always rewritten whole. The customers' totals never count period 0 in the
// current year: those entries are the previous year's last period.
TEST_F(RecalculationTest, BroughtForwardAndRangeEdges)
{
    ledger("00", "000", "B1"); // entries before period 1
    ledger("00", "000", "B2"); // no entries at all
    entry("00", "000", "B1", 60, 0, "JN", "A");
    entry("00", "000", "B1", 15, -11, "JN", "B");
    entry("00", "000", "B1", 25, 4, "JN", "C");
    sql("UPDATE GeneralLedger SET Actual0 = 7, Actual4 = 8, Actual6 = 9, Year1Actual5 = 3");
    RecalcRange range;
    range.first = 1;
    range.last = 4;
    RecalcLedgerPeriodActuals(*db, QStringLiteral("00"), range, nullProgress());
    EXPECT_EQ(cols("SELECT Code, Actual0, Actual4, Actual6, Year1Actual1, Year1Actual5, Year1Actual12 FROM "
                   "GeneralLedger ORDER BY Code"),
              QStringLiteral("B1 75 25 9 15 0 60|B2 7 0 9 0 0 0"));
    range.first = 0;
    RecalcLedgerPeriodActuals(*db, QStringLiteral("00"), range, nullProgress());
    EXPECT_EQ(cols("SELECT Code, Actual0 FROM GeneralLedger ORDER BY Code"), QStringLiteral("B1 75|B2 0"));

    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    sql("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Date, Type, [Transaction], Amount, Period) VALUES "
        "('00', '000', 'C1', '2024-05-05', 'IN', 'I1', 40, 0), ('00', '000', 'C1', '2024-05-05', 'IN', 'I2', 5, 1)");
    RecalcRange customers;
    customers.first = 0;
    RecalcDebtorPeriodSales(*db, QStringLiteral("00"), customers, nullProgress());
    EXPECT_EQ(cols("SELECT Actual1, Year1Actual12 FROM Debtors"), QStringLiteral("5 40"));
}

} // namespace
