// The full ageing run (clear, rebuild, netting, copy in one transaction), the
// netting rule, the conversion into a customer's currency, and the year-end
// close of income and expense.

#include "accounts/accounts_fixture.h"

#include "period_end/core/AgeAccounts.h"
#include "period_end/core/ProgressSink.h"
#include "period_end/core/Recalculation.h"
#include "period_end/core/YearEndClose.h"

#include "base/tav_error.h"
#include "db/statement.h"

namespace {

class AgeingRunTest : public AccountsFixture {
protected:
    void row(const char *table, const QString &company, const QString &code, int period, std::array<int, 5> split)
    {
        int amount = 0;
        for (int v : split) amount += v;
        db->execute(QStringLiteral("INSERT INTO [%1] (CompanyCode, BranchCode, Code, Amount, Period, AgeCurr, "
                                   "Age30Days, Age60Days, Age90Days, Age120Days) VALUES (?, '000', ?, ?, ?, ?, ?, ?, ?, "
                                   "?)")
                            .arg(QString::fromLatin1(table)),
                    {Variant(company), Variant(code), Variant(amount), Variant(period), Variant(split[0]),
                     Variant(split[1]), Variant(split[2]), Variant(split[3]), Variant(split[4])});
    }
    QString columns(const char *table, const char *prefix, const QString &code,
                    const QString &company = QStringLiteral("00"))
    {
        const QString p = QString::fromLatin1(prefix);
        Statement st(*db, QStringLiteral("SELECT ") + p + QStringLiteral("Curr, ") + p + QStringLiteral("30Days, ") + p +
                                  QStringLiteral("60Days, ") + p + QStringLiteral("90Days, ") + p +
                                  QStringLiteral("120Days FROM ") + QString::fromLatin1(table) +
                                  QStringLiteral(" WHERE CompanyCode = ? AND BranchCode = '000' AND Code = ?"));
        st.bindAll({Variant(company), Variant(code)});
        if (!st.step()) return QStringLiteral("none");
        QStringList out;
        for (int i = 0; i < 5; ++i) out << st.value(i).toCurrency().toString();
        return out.join(u' ');
    }
    // Today in period 5 (July 2024).
    FullAgeingResult fullRun(AgeingLedger ledger, const vb::Date &today = vb::DateSerial(2024, 7, 15))
    {
        return RunFullAgeing(*db, calendarService(), companySettings(QStringLiteral("00")), ledger, today, {},
                             nullProgress());
    }
};

TEST_F(AgeingRunTest, FullRunAgesAsAtTodaysPeriodAndCopiesToTheBalances)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    row("DrsTrans", QStringLiteral("00"), QStringLiteral("C1"), 3, {10, 20, 30, 40, 50});
    const FullAgeingResult r = fullRun(AgeingLedger::Debtors);
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.period, 5);
    EXPECT_EQ(columns("Debtors", "Age", QStringLiteral("C1")), QStringLiteral("0 0 10 20 120"));
    EXPECT_EQ(columns("Debtors", "Bal", QStringLiteral("C1")), QStringLiteral("0 0 10 20 120"));
}

TEST_F(AgeingRunTest, NettingFollowsTheCompanySettingAndNeverTouchesSuppliers)
{
    struct Case {
        const char *name;
        AgeingLedger ledger;
        bool netting;
        const char *after;
    };
    const Case cases[] = {
            {"customers, netting on", AgeingLedger::Debtors, true, "40 0 0 0 0"},
            {"customers, netting off", AgeingLedger::Debtors, false, "100 -30 50 0 -80"},
            {"suppliers, netting on", AgeingLedger::Creditors, true, "100 -30 50 0 -80"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool customers = c.ledger == AgeingLedger::Debtors;
        const char *master = customers ? "Debtors" : "Creditors";
        const char *trans = customers ? "DrsTrans" : "CrsTrans";
        db->execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(master)));
        db->execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(trans)));
        addAccount(master, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("A1"), QStringLiteral("A"));
        row(trans, QStringLiteral("00"), QStringLiteral("A1"), 5, {100, -30, 50, 0, -80});
        sql("UPDATE [Company Setup] SET NettOffDebtorsAging = ? WHERE CompanyCode = '00'", {Variant(c.netting)});
        ASSERT_TRUE(fullRun(c.ledger).completed);
        EXPECT_EQ(columns(master, "Age", QStringLiteral("A1")), QString::fromLatin1(c.after));
        EXPECT_EQ(columns(master, "Bal", QStringLiteral("A1")), QString::fromLatin1(c.after));
    }
}

// The progress label names every step of the run in turn: the customers'
// netting step whether or not the company nets, the suppliers' run none. The
// customers' rebuild moves the gauge, the suppliers' leaves it alone.
TEST_F(AgeingRunTest, TheFullRunShowsEachStepTextInTurn)
{
    struct Steps : ProgressSink {
        QStringList texts;
        int gaugeMoves = 0;
        void setStep(const QString &text) override { texts << text; }
        void setRange(int, int) override { ++gaugeMoves; }
        void setValue(int) override { ++gaugeMoves; }
    };
    const QStringList customers{QStringLiteral("Zeroing debtors ages"), QStringLiteral("Updating debtors ages"),
                                QStringLiteral("Netting off debtors balances"),
                                QStringLiteral("Updating debtors balances"), QString()};
    const QStringList suppliers{QStringLiteral("Zeroing creditors ages"), QStringLiteral("Updating creditors ages"),
                                QStringLiteral("Updating creditors balances"), QString()};
    const struct {
        AgeingLedger ledger;
        bool netting;
        QStringList texts;
    } cases[] = {
            {AgeingLedger::Debtors, true, customers},
            {AgeingLedger::Debtors, false, customers},
            {AgeingLedger::Creditors, true, suppliers},
            {AgeingLedger::Creditors, false, suppliers},
    };
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    row("DrsTrans", QStringLiteral("00"), QStringLiteral("C1"), 5, {100, -30, 0, 0, 0});
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"));
    row("CrsTrans", QStringLiteral("00"), QStringLiteral("S1"), 5, {60, 0, 0, 0, 0});
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ledger == AgeingLedger::Debtors ? "customers" : "suppliers")
                                        << (c.netting ? ", netting" : ", no netting"));
        sql("UPDATE [Company Setup] SET NettOffDebtorsAging = ? WHERE CompanyCode = '00'", {Variant(c.netting)});
        Steps progress;
        const FullAgeingResult r = RunFullAgeing(*db, calendarService(), companySettings(QStringLiteral("00")),
                                                 c.ledger, vb::DateSerial(2024, 7, 15), {}, progress);
        ASSERT_TRUE(r.completed);
        EXPECT_EQ(progress.texts, c.texts);
        EXPECT_EQ(progress.gaugeMoves > 0, c.ledger == AgeingLedger::Debtors);
        if (c.ledger == AgeingLedger::Debtors) {
            EXPECT_EQ(columns("Debtors", "Age", QStringLiteral("C1")),
                      c.netting ? QStringLiteral("70 0 0 0 0") : QStringLiteral("100 -30 0 0 0"));
        }
    }
}

TEST_F(AgeingRunTest, NettingSetsOffOldestFirstAndKeepsTheSum)
{
    struct Case {
        std::array<int, 5> before;
        std::array<int, 5> after;
    };
    const Case cases[] = {
            {{100, -30, 50, 0, -80}, {40, 0, 0, 0, 0}},      // the worked example
            {{10, 20, 0, 0, 0}, {10, 20, 0, 0, 0}},          // nothing negative
            {{-10, -20, 0, 0, 0}, {-10, -20, 0, 0, 0}},      // nothing positive
            {{-500, 100, 0, 0, 50}, {-350, 0, 0, 0, 0}},     // credit larger than every debit
            {{-100, 0, 0, 0, 100}, {0, 0, 0, 0, 0}},         // equal: both nil
            {{-60, 50, 0, 0, 40}, {0, 30, 0, 0, 0}},         // 120 days reduced first
            {{70, 0, 0, -20, -30}, {20, 0, 0, 0, 0}},        // the older credit first
    };
    for (const Case &c : cases) {
        std::array<Currency, 5> b;
        for (size_t i = 0; i < 5; ++i) b[i] = Currency(c.before[i]);
        netAgeingBuckets(b);
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(b[i], Currency(c.after[i])) << "bucket " << i;
    }
}

TEST_F(AgeingRunTest, AFailureAtTheThirdAccountLeavesEveryBucketAsItWas)
{
    for (const char *code : {"C1", "C2", "C3", "C4"}) {
        addDebtor(QStringLiteral("00"), QStringLiteral("000"), QString::fromLatin1(code));
        row("DrsTrans", QStringLiteral("00"), QString::fromLatin1(code), 5, {25, 0, 0, 0, 0});
    }
    sql("UPDATE Debtors SET AgeCurr = 7, BalCurr = 8, Bal90Days = 9");
    sql("CREATE TRIGGER third BEFORE UPDATE OF AgeCurr ON Debtors WHEN NEW.Code = 'C3' AND NEW.AgeCurr = 25 "
        "BEGIN SELECT RAISE(ABORT, 'row locked'); END");
    const FullAgeingResult r = fullRun(AgeingLedger::Debtors);
    EXPECT_FALSE(r.completed);
    ASSERT_TRUE(r.failure.has_value());
    EXPECT_EQ(r.failure->text, QStringLiteral("Problem updating debtors ages"));
    // The error itself comes first, in a box of its own.
    ASSERT_TRUE(r.error.has_value());
    EXPECT_FALSE(r.error->text.isEmpty());
    EXPECT_EQ(r.error->buttons, MsgButtons::OK);
    for (const char *code : {"C1", "C2", "C3", "C4"}) {
        EXPECT_EQ(columns("Debtors", "Age", QString::fromLatin1(code)), QStringLiteral("7 0 0 0 0"));
        EXPECT_EQ(columns("Debtors", "Bal", QString::fromLatin1(code)), QStringLiteral("8 0 0 9 0"));
    }
    EXPECT_EQ(db->transactionDepth(), 0);
}

TEST_F(AgeingRunTest, FailureMessagesNameTheStepThatFailed)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    row("DrsTrans", QStringLiteral("00"), QStringLiteral("C1"), 5, {25, 0, 0, 0, 0});
    struct Case {
        const char *trigger;
        const char *message;
        bool error; // the error's own box before it; none for the clearing
    };
    const Case cases[] = {
            {"BEFORE UPDATE OF AgeCurr ON Debtors WHEN NEW.AgeCurr = 0", "Problem zeroing aging", false},
            {"BEFORE UPDATE OF BalCurr ON Debtors", "Problem updating debtors balances to ages", true},
    };
    for (const Case &c : cases) {
        db->execute(QStringLiteral("CREATE TRIGGER failing %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                            .arg(QString::fromLatin1(c.trigger)));
        const FullAgeingResult r = fullRun(AgeingLedger::Debtors);
        ASSERT_TRUE(r.failure.has_value());
        EXPECT_EQ(r.failure->text, QString::fromLatin1(c.message));
        EXPECT_EQ(r.error.has_value(), c.error);
        if (r.error) {
            EXPECT_FALSE(r.error->text.isEmpty());
        }
        EXPECT_EQ(columns("Debtors", "Age", QStringLiteral("C1")), QStringLiteral("0 0 0 0 0"));
        sql("DROP TRIGGER failing");
    }
}

// The netting fails half-way (a customer's row cannot be written): the error's
// own box, then the rebuild's message; the run is undone whole, the step text
// left on the netting, and no balance is copied.
TEST_F(AgeingRunTest, AFailedNettingUndoesTheWholeRun)
{
    for (const char *code : {"C1", "C2"}) {
        addDebtor(QStringLiteral("00"), QStringLiteral("000"), QString::fromLatin1(code));
        row("DrsTrans", QStringLiteral("00"), QString::fromLatin1(code), 5, {100, 0, 0, 0, -80});
    }
    sql("UPDATE Debtors SET AgeCurr = 7, BalCurr = 8");
    sql("UPDATE [Company Setup] SET NettOffDebtorsAging = 1 WHERE CompanyCode = '00'");
    sql("CREATE TRIGGER failing BEFORE UPDATE OF Age120Days ON Debtors WHEN NEW.Code = 'C2' AND OLD.Age120Days < 0 "
        "AND NEW.Age120Days = 0 BEGIN SELECT RAISE(ABORT, 'row locked'); END");
    struct Steps : ProgressSink {
        QString last;
        void setStep(const QString &text) override { last = text; }
    } progress;
    const FullAgeingResult r = RunFullAgeing(*db, calendarService(), companySettings(QStringLiteral("00")),
                                             AgeingLedger::Debtors, vb::DateSerial(2024, 7, 15), {}, progress);
    EXPECT_FALSE(r.completed);
    ASSERT_TRUE(r.failure.has_value());
    EXPECT_EQ(r.failure->text, QStringLiteral("Problem updating debtors ages"));
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->buttons, MsgButtons::OK);
    EXPECT_EQ(progress.last, QStringLiteral("Netting off debtors balances"));
    for (const char *code : {"C1", "C2"}) {
        EXPECT_EQ(columns("Debtors", "Age", QString::fromLatin1(code)), QStringLiteral("7 0 0 0 0"));
        EXPECT_EQ(columns("Debtors", "Bal", QString::fromLatin1(code)), QStringLiteral("8 0 0 0 0"));
    }
    EXPECT_EQ(db->transactionDepth(), 0);
    // Once the row can be written the same run nets both customers.
    sql("DROP TRIGGER failing");
    ASSERT_TRUE(RunFullAgeing(*db, calendarService(), companySettings(QStringLiteral("00")), AgeingLedger::Debtors,
                              vb::DateSerial(2024, 7, 15), {}, progress)
                        .completed);
    for (const char *code : {"C1", "C2"})
        EXPECT_EQ(columns("Debtors", "Bal", QString::fromLatin1(code)), QStringLiteral("20 0 0 0 0"));
}

// The suppliers' run: each failing step has its own message, the rebuild's and
// the copy's after the error's own box; every bucket stays as it was.
TEST_F(AgeingRunTest, ASuppliersRunNamesTheStepThatFailedAndChangesNothing)
{
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"));
    sql("UPDATE Creditors SET AgeCurr = 7, BalCurr = 8");
    row("CrsTrans", QStringLiteral("00"), QStringLiteral("S1"), 4, {25, 0, 0, 0, 0});
    struct Case {
        const char *trigger;
        const char *message;
        bool error;
    };
    const Case cases[] = {
            {"BEFORE UPDATE OF AgeCurr ON Creditors WHEN NEW.AgeCurr = 0", "Problem zeroing aging", false},
            {"BEFORE UPDATE OF Age30Days ON Creditors WHEN NEW.Age30Days <> 0", "Problem updating creditors ages", true},
            {"BEFORE UPDATE OF BalCurr ON Creditors", "Problem updating creditors balances to ages", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        db->execute(QStringLiteral("CREATE TRIGGER failing %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                            .arg(QString::fromLatin1(c.trigger)));
        const FullAgeingResult r = fullRun(AgeingLedger::Creditors);
        EXPECT_FALSE(r.completed);
        ASSERT_TRUE(r.failure.has_value());
        EXPECT_EQ(r.failure->text, QString::fromLatin1(c.message));
        EXPECT_EQ(r.error.has_value(), c.error);
        EXPECT_EQ(columns("Creditors", "Age", QStringLiteral("S1")), QStringLiteral("7 0 0 0 0"));
        EXPECT_EQ(columns("Creditors", "Bal", QStringLiteral("S1")), QStringLiteral("8 0 0 0 0"));
        sql("DROP TRIGGER failing");
    }
    // Without a failure the row of period 4 lands a bucket older as at period 5.
    ASSERT_TRUE(fullRun(AgeingLedger::Creditors).completed);
    EXPECT_EQ(columns("Creditors", "Bal", QStringLiteral("S1")), QStringLiteral("0 25 0 0 0"));
}

// A day the calendar refuses stops the run before anything is written, with
// the look-up's own reason: a day after the calendar's last period, and any
// day while the company is in set-up mode.
TEST_F(AgeingRunTest, ARefusedDayStopsTheRunAndSaysWhy)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    sql("UPDATE Debtors SET AgeCurr = 7, BalCurr = 8");
    row("DrsTrans", QStringLiteral("00"), QStringLiteral("C1"), 5, {25, 0, 0, 0, 0});
    const struct {
        const char *name;
        vb::Date today;
        bool setUpMode;
        const char *title;
    } cases[] = {
            {"after the calendar", vb::DateSerial(2026, 1, 1), false, "Invalid Date"},
            {"in set-up mode", vb::DateSerial(2024, 7, 15), true, "Tavora Not Configured Correctly"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sql("UPDATE [Company Setup] SET InSetupMode = ? WHERE CompanyCode = '00'", {Variant(c.setUpMode)});
        for (AgeingLedger ledger : {AgeingLedger::Debtors, AgeingLedger::Creditors}) {
            const FullAgeingResult r = fullRun(ledger, c.today);
            EXPECT_FALSE(r.completed);
            ASSERT_TRUE(r.failure.has_value());
            EXPECT_EQ(r.failure->title, QString::fromLatin1(c.title));
            EXPECT_FALSE(r.failure->text.isEmpty());
            EXPECT_FALSE(r.error.has_value());
        }
        EXPECT_EQ(columns("Debtors", "Age", QStringLiteral("C1")), QStringLiteral("7 0 0 0 0"));
        EXPECT_EQ(columns("Debtors", "Bal", QStringLiteral("C1")), QStringLiteral("8 0 0 0 0"));
    }
}

// One code in two branches is two accounts: each is aged from its own rows.
TEST_F(AgeingRunTest, OneCodeInTwoBranchesAgesAsTwoAccounts)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    addDebtor(QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C1"));
    row("DrsTrans", QStringLiteral("00"), QStringLiteral("C1"), 4, {25, 0, 0, 0, 0});
    sql("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount, Period, AgeCurr) VALUES "
        "('00', '001', 'C1', 40, 5, 40)");
    ASSERT_TRUE(fullRun(AgeingLedger::Debtors).completed);
    EXPECT_EQ(columns("Debtors", "Bal", QStringLiteral("C1")), QStringLiteral("0 25 0 0 0"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT BalCurr FROM Debtors WHERE BranchCode = '001'")).toCurrency(),
              Currency(40));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Bal30Days FROM Debtors WHERE BranchCode = '001'")).toCurrency(),
              Currency());
}

// Today's period closed to every module's postings: the run still ages as at
// that period, without a message.
TEST_F(AgeingRunTest, ADayInAClosedPeriodStillRunsForThatPeriod)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    row("DrsTrans", QStringLiteral("00"), QStringLiteral("C1"), 4, {25, 0, 0, 0, 0});
    sql("UPDATE FinancialCalendar SET GeneralLedger = 0, Debtors = 0, Creditors = 0, Stock = 0 WHERE Period = 5");
    calendarService().invalidate();
    const FullAgeingResult r = fullRun(AgeingLedger::Debtors);
    ASSERT_TRUE(r.completed);
    EXPECT_FALSE(r.failure.has_value());
    EXPECT_EQ(r.period, 5);
    EXPECT_EQ(columns("Debtors", "Bal", QStringLiteral("C1")), QStringLiteral("0 25 0 0 0"));
}

TEST_F(AgeingRunTest, AnotherCompanysAccountsAreNeverTouched)
{
    for (const char *company : {"00", "01"}) {
        addDebtor(QString::fromLatin1(company), QStringLiteral("000"), QStringLiteral("C1"));
        addCreditor(QString::fromLatin1(company), QStringLiteral("000"), QStringLiteral("S1"));
        row("DrsTrans", QString::fromLatin1(company), QStringLiteral("C1"), 5, {100, 0, 0, 0, -80});
        row("CrsTrans", QString::fromLatin1(company), QStringLiteral("S1"), 4, {-60, 0, 0, 0, 0});
    }
    sql("UPDATE Debtors SET AgeCurr = 1, BalCurr = 2 WHERE CompanyCode = '01'");
    sql("UPDATE Creditors SET AgeCurr = 3, BalCurr = 4 WHERE CompanyCode = '01'");
    sql("UPDATE [Company Setup] SET NettOffDebtorsAging = 1");
    ASSERT_TRUE(fullRun(AgeingLedger::Debtors).completed);
    ASSERT_TRUE(fullRun(AgeingLedger::Creditors).completed);
    EXPECT_EQ(columns("Debtors", "Bal", QStringLiteral("C1")), QStringLiteral("20 0 0 0 0"));
    EXPECT_EQ(columns("Creditors", "Bal", QStringLiteral("S1")), QStringLiteral("0 -60 0 0 0"));
    EXPECT_EQ(columns("Debtors", "Age", QStringLiteral("C1"), QStringLiteral("01")), QStringLiteral("1 0 0 0 0"));
    EXPECT_EQ(columns("Debtors", "Bal", QStringLiteral("C1"), QStringLiteral("01")), QStringLiteral("2 0 0 0 0"));
    EXPECT_EQ(columns("Creditors", "Age", QStringLiteral("S1"), QStringLiteral("01")), QStringLiteral("3 0 0 0 0"));
    EXPECT_EQ(columns("Creditors", "Bal", QStringLiteral("S1"), QStringLiteral("01")), QStringLiteral("4 0 0 0 0"));
}

// The report window's filters narrow the full run: a supplier named alone is
// the only one aged; an area keeps the customers' run to its accounts.
TEST_F(AgeingRunTest, TheFullRunKeepsToTheReportWindowsFilters)
{
    for (const char *code : {"A1", "A2"}) {
        addDebtor(QStringLiteral("00"), QStringLiteral("000"), QString::fromLatin1(code));
        addCreditor(QStringLiteral("00"), QStringLiteral("000"), QString::fromLatin1(code));
        row("DrsTrans", QStringLiteral("00"), QString::fromLatin1(code), 5, {30, 0, 0, 0, 0});
        row("CrsTrans", QStringLiteral("00"), QString::fromLatin1(code), 5, {40, 0, 0, 0, 0});
    }
    sql("UPDATE Debtors SET Area = 'North' WHERE Code = 'A1'");
    sql("UPDATE Debtors SET AgeCurr = 7, BalCurr = 7");
    sql("UPDATE Creditors SET AgeCurr = 9, BalCurr = 9");
    AgeingReportFilters filters;
    filters.area = QStringLiteral("North");
    ASSERT_TRUE(RunFullAgeing(*db, calendarService(), companySettings(QStringLiteral("00")), AgeingLedger::Debtors,
                              vb::DateSerial(2024, 7, 15), filters, nullProgress())
                        .completed);
    filters = {};
    filters.supplierCode = QStringLiteral(" A2 ");
    ASSERT_TRUE(RunFullAgeing(*db, calendarService(), companySettings(QStringLiteral("00")), AgeingLedger::Creditors,
                              vb::DateSerial(2024, 7, 15), filters, nullProgress())
                        .completed);
    EXPECT_EQ(columns("Debtors", "Bal", QStringLiteral("A1")), QStringLiteral("30 0 0 0 0"));
    EXPECT_EQ(columns("Debtors", "Bal", QStringLiteral("A2")), QStringLiteral("7 0 0 0 0"));
    EXPECT_EQ(columns("Creditors", "Bal", QStringLiteral("A1")), QStringLiteral("9 0 0 0 0"));
    EXPECT_EQ(columns("Creditors", "Bal", QStringLiteral("A2")), QStringLiteral("40 0 0 0 0"));
}

// The netting takes every customer of the company, also one the report
// window's filters left out of the rebuild (its buckets as they stand).
TEST_F(AgeingRunTest, NettingTakesTheCustomersTheFiltersLeftOut)
{
    for (const char *code : {"A1", "A2"})
        addDebtor(QStringLiteral("00"), QStringLiteral("000"), QString::fromLatin1(code));
    row("DrsTrans", QStringLiteral("00"), QStringLiteral("A1"), 5, {100, 0, 0, 0, -80});
    sql("UPDATE Debtors SET Area = 'North' WHERE Code = 'A1'");
    sql("UPDATE Debtors SET AgeCurr = 100, Age60Days = -30, Age120Days = -50 WHERE Code = 'A2'");
    struct Case {
        const char *name;
        const char *netting;
        const char *a1;
        const char *a2;
    };
    const Case cases[] = {
            {"netting on", "1", "20 0 0 0 0", "20 0 0 0 0"},
            {"netting off", "0", "100 0 0 0 -80", "100 0 -30 0 -50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sql("UPDATE Debtors SET AgeCurr = 100, Age30Days = 0, Age60Days = -30, Age90Days = 0, Age120Days = -50 "
            "WHERE Code = 'A2'");
        db->execute(QStringLiteral("UPDATE [Company Setup] SET NettOffDebtorsAging = %1 WHERE CompanyCode = '00'")
                            .arg(QLatin1String(c.netting)));
        AgeingReportFilters filters;
        filters.area = QStringLiteral("North");
        ASSERT_TRUE(RunFullAgeing(*db, calendarService(), companySettings(QStringLiteral("00")), AgeingLedger::Debtors,
                                  vb::DateSerial(2024, 7, 15), filters, nullProgress())
                            .completed);
        EXPECT_EQ(columns("Debtors", "Age", QStringLiteral("A1")), QString::fromLatin1(c.a1));
        EXPECT_EQ(columns("Debtors", "Age", QStringLiteral("A2")), QString::fromLatin1(c.a2));
    }
}

TEST_F(AgeingRunTest, ForeignCustomersAgeInTheirOwnCurrency)
{
    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 20)");
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("F1"));
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("H1"));
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"));
    sql("UPDATE Debtors SET ExchangeRate = 'USD' WHERE Code = 'F1'");
    // 200.00 at 16 per dollar (12.50), and a nil-amount adjustment of +40/-40 divided by the rate.
    // To the cent, the 150/50 split gives 9.38 and the 3.12 left of 12.50:
    // the buckets print 12.50 in all, as the invoice does.
    sql("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount, ForexAmount, Period, AgeCurr, Age30Days) "
        "VALUES ('00', '000', 'F1', 200, 12.5, 5, 150, 50), ('00', '000', 'F1', 0, 0, 5, 40, -40), "
        "('00', '000', 'H1', 200, 12.5, 5, 200, 0)");
    sql("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, Amount, ForexAmount, Period, AgeCurr) VALUES "
        "('00', '000', 'S1', 300, 10, 5, 300)");
    for (AgeingLedger ledger : {AgeingLedger::Debtors, AgeingLedger::Creditors}) {
        AgeingFilter f;
        f.ledger = ledger;
        f.company = QStringLiteral("00");
        f.period = 5;
        f.foreignCurrency = true;
        AgeAccounts(*db, f);
    }
    EXPECT_EQ(columns("Debtors", "Age", QStringLiteral("F1")), QStringLiteral("11.38 1.12 0 0 0"));
    EXPECT_EQ(columns("Debtors", "Age", QStringLiteral("H1")), QStringLiteral("200 0 0 0 0"));
    EXPECT_EQ(columns("Creditors", "Age", QStringLiteral("S1")), QStringLiteral("300 0 0 0 0"));
}

// In the customer's currency each row is converted on its own and then moves
// on like any other: a row one period back goes to 30 days, a take-on row to
// 120 days, two equal rows both count, a later row adds nothing, and without
// nil balances a row whose own buckets net to nil is not read at all.
TEST_F(AgeingRunTest, ConvertedRowsShiftCountAndLeaveOutLikeHomeCurrencyRows)
{
    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 20)");
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("F1"));
    sql("UPDATE Debtors SET ExchangeRate = 'USD' WHERE Code = 'F1'");
    sql("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount, ForexAmount, Period, AgeCurr, Age30Days, "
        "Age60Days) VALUES ('00', '000', 'F1', 200, 10, 4, 200, 0, 0), ('00', '000', 'F1', 100, 5, 5, 100, 0, 0), "
        "('00', '000', 'F1', 100, 5, 5, 100, 0, 0), ('00', '000', 'F1', 400, 20, 6, 400, 0, 0), "
        "('00', '000', 'F1', 60, 3, 0, 0, 0, 60), ('00', '000', 'F1', 0, 0, 5, 50, -50, 0)");
    AgeingFilter f;
    f.company = QStringLiteral("00");
    f.period = 5;
    f.foreignCurrency = true;
    f.includeNil = false;
    AgeAccounts(*db, f);
    EXPECT_EQ(columns("Debtors", "Age", QStringLiteral("F1")), QStringLiteral("10 10 0 0 3"));
    // With nil balances the +50/-50 row is read, at the currency's rate.
    f.includeNil = true;
    AgeAccounts(*db, f);
    EXPECT_EQ(columns("Debtors", "Age", QStringLiteral("F1")), QStringLiteral("12.5 7.5 0 0 3"));
}

// A cash-book receipt carries no amount in the customer's currency: it is
// converted at the currency's rate, so an invoice it pays in full ages to nil
// in the customer's currency, and one it pays in part leaves the rest owed.
TEST_F(AgeingRunTest, AReceiptWithoutAForeignAmountIsConvertedAtTheRate)
{
    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 20)");
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("F1"));
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("F2"));
    sql("UPDATE Debtors SET ExchangeRate = 'USD' WHERE Code IN ('F1', 'F2')");
    // Invoices of 10 and 20 dollars taken at 20 and 16; receipts as the cash
    // book writes them (no ForexAmount), the first paying in full.
    sql("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount, ForexAmount, Period, AgeCurr) VALUES "
        "('00', '000', 'F1', 200, 10, 5, 200), ('00', '000', 'F2', 320, 20, 5, 320)");
    sql("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount, Period, AgeCurr) VALUES "
        "('00', '000', 'F1', -200, 5, -200), ('00', '000', 'F2', -200, 5, -200)");
    AgeingFilter f;
    f.company = QStringLiteral("00");
    f.period = 5;
    f.foreignCurrency = true;
    AgeAccounts(*db, f);
    EXPECT_EQ(columns("Debtors", "Age", QStringLiteral("F1")), QStringLiteral("0 0 0 0 0"));
    EXPECT_EQ(columns("Debtors", "Age", QStringLiteral("F2")), QStringLiteral("10 0 0 0 0"));
}

// --- Year-end close

class YearEndCloseTest : public AccountsFixture {
protected:
    void SetUp() override
    {
        AccountsFixture::SetUp();
        sql("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (0, '2024-02-29', '00')");
        sql("INSERT INTO [Account Categories] (AccountType, ISBS) VALUES ('Income', 'I'), ('Expense', 'I'), "
            "('Asset', 'B')");
        sql("UPDATE [Company Setup] SET RetainedIncome = ' 5000 ' WHERE BranchCode = '000'");
        ledger("00", "000", "1000", "Income");
        ledger("00", "001", "1000", "Income");
        ledger("00", "000", "2000", "Expense");
        ledger("00", "000", "5000", "Asset");
        ledger("00", "000", "8000", "Asset");
        ledger("01", "000", "1000", "Income");
        ledger("01", "000", "5000", "Asset");
        calendarService().invalidate();
    }
    void ledger(const char *company, const char *branch, const char *code, const char *type)
    {
        sql("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, Type) VALUES (?, ?, ?, ?)",
            {Variant(QString::fromLatin1(company)), Variant(QString::fromLatin1(branch)),
             Variant(QString::fromLatin1(code)), Variant(QString::fromLatin1(type))});
    }
    void entry(const char *company, const char *branch, const char *code, double amount, int period)
    {
        addTrans("LedTrans", QString::fromLatin1(company), QString::fromLatin1(branch), QString::fromLatin1(code),
                 vb::DateSerial(2024, 1, 31), QStringLiteral("OB"), QStringLiteral("OB"),
                 Variant(Currency::fromDouble(amount)), period);
    }
    QString entries()
    {
        Statement st(*db, QStringLiteral("SELECT CompanyCode, BranchCode, Code, Amount, [Desc], Type, Period, Date, "
                                         "User FROM LedTrans WHERE Type = 'YE' ORDER BY ID"));
        QStringList out;
        while (st.step())
            out << QStringLiteral("%1/%2/%3 %4 %5 %6 %7 %8 %9")
                           .arg(st.readText(0), st.readText(1), st.readText(2),
                                st.value(3).toCurrency().toString(), st.readText(4), st.readText(5),
                                st.readText(6), st.value(7).toDate().toQDate().toString(QStringLiteral("yyyy-MM-dd")),
                                st.readText(8));
        return out.join(u'\n');
    }
    // The ledger columns the close's entries fall in (the balance brought
    // forward, the previous year's last period), account by account.
    QString ledgerColumns()
    {
        return db
                ->scalar(QStringLiteral("SELECT group_concat(CompanyCode || '/' || BranchCode || '/' || Code || ' ' || "
                                        "Actual0 || ' ' || Year1Actual12, '|') FROM (SELECT * FROM GeneralLedger "
                                        "ORDER BY CompanyCode, BranchCode, Code)"))
                .toString();
    }
    YearEndCloseResult close()
    {
        return CloseOffIncomeExpense(*db, calendarService(), QStringLiteral("00"), QStringLiteral("ANNA"));
    }
};

TEST_F(YearEndCloseTest, IncomeAndExpenseGoToRetainedIncomeAndTheCloseSumsToNil)
{
    entry("00", "000", "1000", -600, -3);
    entry("00", "000", "1000", -400, 0);
    entry("00", "001", "1000", -250, -1);
    entry("00", "000", "2000", 400, -5);
    entry("00", "000", "2000", 999, 1);     // this year: stays
    entry("00", "000", "8000", 123, -2);    // balance sheet: stays
    entry("01", "000", "1000", -77, -2);    // another company: stays
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    const QString ledgerBefore = ledgerColumns();
    const YearEndCloseResult r = close();
    ASSERT_FALSE(r.refusal.has_value());
    EXPECT_EQ(r.transferred, Currency::fromDouble(-850));
    EXPECT_TRUE(r.retainedWritten);
    EXPECT_EQ(entries(), QStringLiteral("00/000/1000 1000 Transfer To Retained Income YE 0 2024-02-29 ANNA\n"
                                        "00/000/2000 -400 Transfer To Retained Income YE 0 2024-02-29 ANNA\n"
                                        "00/001/1000 250 Transfer To Retained Income YE 0 2024-02-29 ANNA\n"
                                        "00/000/5000 -850 Transfer From Income/Expense YE 0 2024-02-29 ANNA"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT money_sum(Amount) FROM LedTrans WHERE Type = 'YE'")).toCurrency(),
              Currency());
    EXPECT_TRUE(balancesTransferred(r.transferred).text.startsWith(QStringLiteral("Nett amount transferred to retained income ")));
    EXPECT_TRUE(balancesTransferred(r.transferred).text.contains(QStringLiteral("850.00")));
    // The ledger accounts are left to the recalculation the clerk is sent to;
    // once it has run, every account's columns agree with its entries (the
    // close in the balance brought forward, not in the previous year).
    EXPECT_EQ(ledgerColumns(), ledgerBefore);
    for (const char *branch : {"000", "001"}) {
        RecalcRange range;
        range.branch = QString::fromLatin1(branch);
        RecalcLedgerPeriodActuals(*db, QStringLiteral("00"), range, nullProgress());
    }
    EXPECT_TRUE(booksHold(*db, before));

    // A second close finds nothing to close.
    const YearEndCloseResult again = close();
    EXPECT_EQ(again.accountsClosed, 0);
    EXPECT_FALSE(again.retainedWritten);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM LedTrans WHERE Type = 'YE'")).toLongLong(), 4);
}

TEST_F(YearEndCloseTest, SmallOrNettingBalances)
{
    entry("00", "000", "1000", -100, -1);
    entry("00", "000", "2000", 100, -1);
    entry("00", "001", "1000", 0.004, -1);
    const YearEndCloseResult r = close();
    EXPECT_EQ(r.accountsClosed, 2);
    EXPECT_FALSE(r.retainedWritten); // the balances net to exactly 0
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM LedTrans WHERE Type = 'YE'")).toLongLong(), 2);
}

// A balance of half a cent or less, either sign, stays in its account; one a
// hundredth of a cent more is closed off (and moved to retained income).
TEST_F(YearEndCloseTest, HalfACentIsTheLargestBalanceLeftInItsAccount)
{
    const struct {
        double balance;
        bool closed;
    } cases[] = {{0.005, false}, {-0.005, false}, {0.0051, true}, {-0.0051, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.balance);
        entry("00", "000", "1000", c.balance, -1);
        const YearEndCloseResult r = close();
        ASSERT_FALSE(r.refusal.has_value());
        EXPECT_EQ(r.accountsClosed, c.closed ? 1 : 0);
        EXPECT_EQ(r.retainedWritten, c.closed);
        EXPECT_EQ(r.transferred, c.closed ? Currency::fromDouble(c.balance) : Currency());
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM LedTrans WHERE Type = 'YE'")).toLongLong(),
                  c.closed ? 2 : 0);
        sql("DELETE FROM LedTrans");
    }
}

// A company whose branches are 001 and 002 (no main branch 000): the retained
// income account is that of its lowest branch, and the net goes there.
TEST_F(YearEndCloseTest, ACompanyWithoutAMainBranchClosesIntoItsLowestBranch)
{
    sql("DELETE FROM [Company Setup] WHERE CompanyCode = '00' AND BranchCode = '000'");
    sql("INSERT INTO [Company Setup] (CompanyCode, BranchCode, RetainedIncome) VALUES ('00', '002', '7000')");
    sql("UPDATE [Company Setup] SET RetainedIncome = '6000' WHERE CompanyCode = '00' AND BranchCode = '001'");
    ledger("00", "001", "6000", "Asset");
    ledger("00", "002", "7000", "Asset");
    entry("00", "001", "1000", -250, -1);
    const YearEndCloseResult r = close();
    ASSERT_FALSE(r.refusal.has_value()) << r.refusal->title.toStdString();
    EXPECT_EQ(entries(), QStringLiteral("00/001/1000 250 Transfer To Retained Income YE 0 2024-02-29 ANNA\n"
                                        "00/001/6000 -250 Transfer From Income/Expense YE 0 2024-02-29 ANNA"));
}

TEST_F(YearEndCloseTest, RefusalsWriteNothing)
{
    entry("00", "000", "1000", -100, -1);
    struct Case {
        const char *setup;
        const char *title;
        int helpContext; // the Help button's page, 0 without one
    };
    const Case cases[] = {
            {"DELETE FROM FinancialCalendar WHERE Period = 0", "No Previous Year Found", 0},
            {"UPDATE [Company Setup] SET RetainedIncome = '  '", "No Retained Income Account Specified", 160},
            {"UPDATE [Company Setup] SET RetainedIncome = '9999'", "Retained Income Account Not Found", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        sql("SAVEPOINT s");
        db->execute(QString::fromLatin1(c.setup));
        calendarService().invalidate();
        const YearEndCloseResult r = close();
        ASSERT_TRUE(r.refusal.has_value());
        EXPECT_EQ(r.refusal->title, QString::fromLatin1(c.title));
        EXPECT_EQ(r.refusal->helpContext, c.helpContext);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM LedTrans WHERE Type = 'YE'")).toLongLong(), 0);
        sql("ROLLBACK TO s");
        sql("RELEASE s");
    }
}

} // namespace
