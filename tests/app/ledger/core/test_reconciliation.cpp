// The reconciliation's procedures: the checks, the retrieval and its four
// figures, the marks, matching and the supplier payment batch, each limited
// to the current company.

#include "ledger/ledger_fixture.h"

#include "ledger/core/Reconciliation.h"
#include "cashbook/core/CostLedgerCheck.h"
#include "cashbook/core/PreparedBatch.h"

namespace {

class Reconciliation : public LedgerFixture {
protected:
    // Period 4 of the fixture's year: June 2024.
    ReconSelection june(ReconMode mode, const QString &code) const
    {
        ReconSelection s;
        s.mode = mode;
        s.company = QStringLiteral("00");
        s.branch = QStringLiteral("000");
        s.code = code;
        s.from = vb::Date(2024, 6, 1);
        s.to = vb::Date(2024, 6, 30);
        s.period = 4;
        return s;
    }

    std::vector<std::int64_t> ids(const std::vector<ReconRow> &rows) const
    {
        std::vector<std::int64_t> out;
        for (const ReconRow &r : rows) out.push_back(r.id);
        return out;
    }
};

struct CheckCase {
    ReconMode mode;
    bool printing;
    const char *branch;
    const char *code;
    const char *from;
    const char *to;
    const char *period;
    const char *title; // "" when accepted
};

TEST_F(Reconciliation, ChecksComeInOrderAndRefuseWhatIsNoWholePeriod)
{
    const CheckCase cases[] = {
            {ReconMode::Bank, false, "  ", "", "bad", "bad", "abc", "No Branch Code Specified"},
            {ReconMode::Bank, false, "000", "", "2024-02-31", "2024-06-30", "4", "Invalid From Date Specified"},
            {ReconMode::Bank, false, "000", "", "2024-06-01", "June", "4", "Invalid To Date Specified"},
            {ReconMode::Bank, false, "000", " ", "2024-06-01", "2024-06-30", "4", "Invalid Bank Code Specified"},
            {ReconMode::Creditors, false, "000", "", "2024-06-01", "2024-06-30", "4",
             "Invalid Creditors Code Specified"},
            {ReconMode::Creditors, true, "000", "", "2024-06-01", "2024-06-30", "4", "Invalid Creditor Code Specified"},
            {ReconMode::Bank, false, "000", "B1", "2024-06-01", "2024-06-30", "-12",
             "Invalid Financial Period Specified"},
            {ReconMode::Bank, false, "000", "B1", "2024-06-01", "2024-06-30", "abc",
             "Invalid Financial Period Specified"},
            {ReconMode::Bank, false, "000", "B1", "2024-06-01", "2024-06-30", "4.5",
             "Invalid Financial Period Specified"},
            {ReconMode::Bank, false, "000", "B1", "2024-06-01", "2024-06-30", "13",
             "Invalid Financial Period Specified"},
            {ReconMode::Bank, false, "000", "B1", "2024-06-01", "2024-06-30", "", "Invalid Financial Period Specified"},
            {ReconMode::Bank, false, "000", "B1", "2024-06-01", "2024-06-30", "-11", ""},
            {ReconMode::Creditors, false, "000", "S1", "2024-06-01", "2024-06-30", "-11", ""},
            {ReconMode::Creditors, false, "000", "S1", "2024-06-01", "2024-06-30", "12", ""},
            {ReconMode::Bank, true, "000", "B1", "2024-06-01", "2024-06-30", "0", "Invalid Financial Period Specified"},
            {ReconMode::Bank, true, "000", "B1", "2024-06-01", "2024-06-30", "1", ""},
            {ReconMode::Creditors, true, "000", "S1", "2024-06-01", "2024-06-30", "0", ""},
            {ReconMode::Creditors, true, "000", "S1", "2024-06-01", "2024-06-30", "-11",
             "Invalid Financial Period Specified"},
            {ReconMode::Creditors, true, "000", "S1", "2024-06-01", "2024-06-30", "-10", ""},
            {ReconMode::Bank, true, "000", "B1", "2024-06-01", "2024-06-30", "12", ""},
            {ReconMode::Bank, true, "000", "B1", "2024-06-01", "2024-06-30", "13",
             "Invalid Financial Period Specified"},
            {ReconMode::Creditors, true, "000", "S1", "2024-06-01", "2024-06-30", "13",
             "Invalid Financial Period Specified"},
            {ReconMode::Bank, true, "  ", "", "2024-06-01", "2024-06-30", "4", "No Branch Code Specified"},
    };
    for (const CheckCase &c : cases) {
        const ReconInput in{c.mode, QString::fromLatin1(c.branch), QString::fromLatin1(c.code),
                            QString::fromLatin1(c.from), QString::fromLatin1(c.to), QString::fromLatin1(c.period)};
        const ReconCheck r = c.printing ? checkReconStatement(in, QStringLiteral("00"))
                                        : checkReconRetrieval(in, QStringLiteral("00"));
        SCOPED_TRACE(std::string(c.branch) + "/" + c.code + "/" + c.period);
        if (*c.title == 0) {
            ASSERT_FALSE(r.refusal) << r.refusal->title.toStdString();
            EXPECT_EQ(r.selection.period, QString::fromLatin1(c.period).toInt());
            EXPECT_EQ(r.selection.to, vb::Date(2024, 6, 30));
        } else {
            ASSERT_TRUE(r.refusal);
            EXPECT_EQ(r.refusal->title, QString::fromLatin1(c.title));
        }
    }
    const ReconCheck period = checkReconRetrieval({ReconMode::Bank, "000", "B1", "2024-06-01", "2024-06-30", "abc"},
                                                  QStringLiteral("00"));
    EXPECT_EQ(period.refusal->text, QStringLiteral("You must specify a valid period to reconcile for as per your "
                                                   "Financial Calendar!\n\nDouble click in the For Period field to "
                                                   "select a valid Financial Period"));
}

TEST_F(Reconciliation, RetrievalListsTheRangeAndWhatWasUnclearedBeforeThePeriod)
{
    // Period 3 (May) cleared in period 5: still open at period 4, so listed, but not in its statement balance.
    const auto mayClearedLater = addBankLine("00", "B1", vb::Date(2024, 5, 10), "R3", "100", 3);
    sql("UPDATE CashBookTrans SET Cleared = 1, BankAmount = Amount, Difference = 0, PeriodCleared = 5 WHERE ID = ?",
        {Variant(static_cast<long long>(mayClearedLater))});
    const auto aprilCleared = addBankLine("00", "B1", vb::Date(2024, 4, 2), "R2", "30", 2);
    sql("UPDATE CashBookTrans SET Cleared = 1, BankAmount = Amount, Difference = 0, PeriodCleared = 2 WHERE ID = ?",
        {Variant(static_cast<long long>(aprilCleared))});
    const auto aprilOpen = addBankLine("00", "B1", vb::Date(2024, 4, 20), "R1", "-7.50", 2);
    const auto juneA = addBankLine("00", "B1", vb::Date(2024, 6, 3), "B", "200", 4);
    const auto juneB = addBankLine("00", "B1", vb::Date(2024, 6, 3), "A", "-50", 4);
    addBankLine("00", "B1", vb::Date(2024, 7, 1), "J", "999", 5);             // after the range, later period
    addBankLine("00", "B2", vb::Date(2024, 6, 5), "OTHER", "1", 4);           // another account
    addBankLine("01", "B1", vb::Date(2024, 6, 5), "OTHER COMPANY", "1000", 4); // another company, same code

    const ReconSelection s = june(ReconMode::Bank, QStringLiteral("B1"));
    const std::vector<ReconRow> rows = retrieveReconRows(*db, s);
    EXPECT_EQ(ids(rows), (std::vector<std::int64_t>{aprilOpen, mayClearedLater, juneB, juneA}));
    EXPECT_TRUE(rows[1].cleared);
    EXPECT_EQ(rows[1].periodCleared, 5);

    const ReconFigures f = reconFigures(*db, s);
    EXPECT_EQ(f.openingBooks, money("122.50"));    // 30 - 7.50 + 100 (dated before June)
    EXPECT_EQ(f.openingStatement, money("30"));    // cleared before period 4
    EXPECT_EQ(f.books, money("272.50"));           // + 200 - 50
    EXPECT_EQ(f.statement, money("30"));           // the May row is cleared in period 5: left out
    EXPECT_EQ(reconFigures(*db, [&] {
                  ReconSelection later = s;
                  later.period = 5;
                  return later;
              }()).statement,
              money("130"));
}

TEST_F(Reconciliation, MarksMoveTheStatementBalanceAndWriteTheRowAtOnce)
{
    const auto row = addBankLine("00", "B1", vb::Date(2024, 6, 10), "DEP", "100", 4);

    // A typed statement amount of 40: 60 still unseen, cleared in the period, the balance up by 40.
    MarkResult typed = setStatementAmount(*db, june(ReconMode::Bank, "B1"), row, money("40"));
    ASSERT_TRUE(typed.written);
    EXPECT_EQ(typed.statementChange, money("40"));
    EXPECT_EQ(scalar("SELECT BankAmount || '/' || Difference || '/' || Cleared || '/' || PeriodCleared "
                     "FROM CashBookTrans WHERE ID = ?",
                     {Variant(static_cast<long long>(row))})
                      .toText(),
              QStringLiteral("40/60/1/4"));
    EXPECT_EQ(reconFigures(*db, june(ReconMode::Bank, "B1")).statement, money("40"));

    // Typing 0: nothing seen, so the row is uncleared again (not shown cleared
    // while counted in no period) and a match can still find it.
    typed = setStatementAmount(*db, june(ReconMode::Bank, "B1"), row, Currency());
    EXPECT_EQ(typed.statementChange, money("-40"));
    EXPECT_EQ(typed.row.periodCleared, 100);
    EXPECT_FALSE(typed.row.cleared);
    EXPECT_EQ(scalar("SELECT BankAmount || '/' || Difference || '/' || Cleared || '/' || PeriodCleared "
                     "FROM CashBookTrans WHERE ID = ?",
                     {Variant(static_cast<long long>(row))})
                      .toText(),
              QStringLiteral("0/100/0/100"));
    EXPECT_EQ(reconFigures(*db, june(ReconMode::Bank, "B1")).statement, Currency());
    const MatchResult again =
            matchReconItem(*db, june(ReconMode::Bank, "B1"), retrieveReconRows(*db, june(ReconMode::Bank, "B1")),
                           QStringLiteral("DEP"), money("100"));
    EXPECT_EQ(again.outcome, MatchResult::Outcome::Marked);

    // Back to a fresh row; a double click raises the balance by 100, a second restores row and figure.
    sql("UPDATE CashBookTrans SET Cleared = 0, BankAmount = 0, Difference = Amount, PeriodCleared = 100");
    const MarkResult on = markReconRow(*db, june(ReconMode::Bank, "B1"), row, MarkKind::Clear);
    EXPECT_EQ(on.statementChange, money("100"));
    EXPECT_TRUE(on.row.cleared);
    EXPECT_EQ(on.row.statementAmount, money("100"));
    EXPECT_EQ(on.row.difference, Currency());
    EXPECT_EQ(on.row.periodCleared, 4);
    const MarkResult off = markReconRow(*db, june(ReconMode::Bank, "B1"), row, MarkKind::Unclear);
    EXPECT_EQ(off.statementChange, money("-100"));
    EXPECT_EQ(scalar("SELECT BankAmount || '/' || Difference || '/' || Cleared || '/' || PeriodCleared "
                     "FROM CashBookTrans WHERE ID = ?",
                     {Variant(static_cast<long long>(row))})
                      .toText(),
              QStringLiteral("0/100/0/100"));

    // A row of another company is never marked, even by its ID.
    const auto foreign = addBankLine("01", "B1", vb::Date(2024, 6, 10), "DEP", "100", 4);
    EXPECT_FALSE(markReconRow(*db, june(ReconMode::Bank, "B1"), foreign, MarkKind::Clear).written);
    EXPECT_EQ(scalar("SELECT Cleared FROM CashBookTrans WHERE ID = ?", {Variant(static_cast<long long>(foreign))})
                      .toLongLong(),
              0);
}

// A mark moves the balance per statement by what the row adds to that figure,
// so the balance kept by the marks is always the one reconFigures gives: a
// listed row cleared in a later period, or posted in the period but dated
// after To, is in no balance of the period until a mark brings it in.
TEST_F(Reconciliation, MarksMoveTheStatementBalanceAsTheFigureCountsTheRow)
{
    const ReconSelection s = june(ReconMode::Bank, "B1");
    const auto may = addBankLine("00", "B1", vb::Date(2024, 5, 10), "MAY", "30", 3);
    const auto july = addBankLine("00", "B1", vb::Date(2024, 7, 2), "JULY", "7", 4);
    const auto clearedInPeriod5 = [&] {
        sql("UPDATE CashBookTrans SET Cleared = 1, PeriodCleared = 5, BankAmount = 30, Difference = 0 WHERE ID = ?",
            {Variant(static_cast<long long>(may))});
    };
    clearedInPeriod5();
    ASSERT_EQ(ids(retrieveReconRows(*db, s)), (std::vector<std::int64_t>{may, july}));
    Currency shown = reconFigures(*db, s).statement;
    ASSERT_EQ(shown, Currency());
    // Each step: the change it reports, then the balance kept equals the figure.
    const auto follows = [&](const MarkResult &m, const char *change) {
        ASSERT_TRUE(m.written);
        EXPECT_EQ(m.statementChange, money(change));
        shown += m.statementChange;
        EXPECT_EQ(shown, reconFigures(*db, s).statement);
    };
    follows(markReconRow(*db, s, may, MarkKind::Unclear), "0");
    follows(markReconRow(*db, s, may, MarkKind::Clear), "30");
    follows(markReconRow(*db, s, july, MarkKind::Clear), "0");
    follows(markReconRow(*db, s, july, MarkKind::Unclear), "0");
    clearedInPeriod5();
    shown = reconFigures(*db, s).statement;
    follows(setStatementAmount(*db, s, may, money("25")), "25");
    follows(setStatementAmount(*db, s, may, money("20")), "-5");
    follows(setStatementAmount(*db, s, may, Currency()), "-20");
}

// Match marks a row as a double click does, and the balance per statement
// moves by the same rule: by what the row adds to that figure. A row dated
// after To (listed for its period, or found outside the list) is in no
// balance up to To, so matching it leaves the balance as a new retrieval
// gives it; a row the list left out but dated before To counts in full.
TEST_F(Reconciliation, MatchMovesTheStatementBalanceAsADoubleClickDoes)
{
    for (const ReconMode mode : {ReconMode::Bank, ReconMode::Creditors}) {
        const bool bank = mode == ReconMode::Bank;
        SCOPED_TRACE(bank ? "bank" : "creditors");
        const QString code = bank ? QStringLiteral("B1") : QStringLiteral("S1");
        const auto add = [&](const vb::Date &date, const char *reference, const char *amount, int period) {
            return bank ? addBankLine("00", code, date, QString::fromLatin1(reference), amount, period)
                        : addSupplierTrans("00", code, date, QString::fromLatin1(reference), amount, period);
        };
        add(vb::Date(2024, 6, 10), "DEP", "100", 4);
        add(vb::Date(2024, 7, 2), "LATE", "7", 4);
        add(vb::Date(2024, 8, 1), "AUG", "12", 6);
        add(vb::Date(2024, 5, 20), "MAYLATE", "30", 5);
        const ReconSelection s = june(mode, code);
        const std::vector<ReconRow> rows = retrieveReconRows(*db, s);
        ASSERT_EQ(rows.size(), 2u);
        Currency shown = reconFigures(*db, s).statement;
        const struct {
            const char *reference;
            const char *amount;
            bool listed;
            const char *change;
        } cases[] = {{"DEP", "100", true, "100"},
                     {"LATE", "7", true, "0"},
                     {"AUG", "12", false, "0"},
                     {"MAYLATE", "30", false, "30"}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.reference);
            const MatchResult m = matchReconItem(*db, s, rows, QString::fromLatin1(c.reference), money(c.amount));
            // Supplier rows are matched among the listed rows only.
            if (!bank && !c.listed) {
                EXPECT_EQ(m.outcome, MatchResult::Outcome::NotFound);
                continue;
            }
            ASSERT_EQ(m.outcome, MatchResult::Outcome::Marked);
            EXPECT_EQ(m.rowIndex >= 0, c.listed);
            EXPECT_EQ(m.mark.statementChange, money(c.change));
            shown += m.mark.statementChange;
            EXPECT_EQ(shown, reconFigures(*db, s).statement);
        }
    }
}

TEST_F(Reconciliation, SupplierMarksLandInTheSupplierFields)
{
    const auto inv = addSupplierTrans("00", "S1", vb::Date(2024, 6, 4), "INV1", "-500", 4);
    const ReconSelection s = june(ReconMode::Creditors, "S1");
    const std::vector<ReconRow> rows = retrieveReconRows(*db, s);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].difference, money("-500")); // Allocate = Amount - SuppAmount
    EXPECT_EQ(rows[0].accType, QStringLiteral("Cr"));
    const MarkResult m = setStatementAmount(*db, s, inv, money("-300"));
    EXPECT_EQ(m.statementChange, money("-300"));
    EXPECT_EQ(scalar("SELECT SuppAmount || '/' || Allocate || '/' || [Clear] || '/' || PeriodReconciled "
                     "FROM CrsTrans WHERE ID = ?",
                     {Variant(static_cast<long long>(inv))})
                      .toText(),
              QStringLiteral("-300/-200/1/4"));
}

TEST_F(Reconciliation, SupplierRetrievalRefreshesTheDifferenceOfEveryListedRowOfTheCompanyOnly)
{
    // An uncleared row of an earlier period (outside the dates) with a stale difference, and a foreign company's.
    const auto early = addSupplierTrans("00", "S1", vb::Date(2024, 3, 5), "OLD", "-80", 1);
    sql("UPDATE CrsTrans SET SuppAmount = -30, Allocate = 999 WHERE ID = ?", {Variant(static_cast<long long>(early))});
    const auto foreign = addSupplierTrans("01", "S1", vb::Date(2024, 6, 5), "X", "-10", 4);
    sql("UPDATE CrsTrans SET Allocate = 777 WHERE ID = ?", {Variant(static_cast<long long>(foreign))});

    const std::vector<ReconRow> rows = retrieveReconRows(*db, june(ReconMode::Creditors, "S1"));
    ASSERT_EQ(ids(rows), (std::vector<std::int64_t>{early}));
    EXPECT_EQ(rows[0].difference, money("-50"));
    EXPECT_EQ(scalar("SELECT Allocate FROM CrsTrans WHERE ID = ?", {Variant(static_cast<long long>(foreign))})
                      .toCurrency(),
              money("777"));
}

TEST_F(Reconciliation, MatchClearsTheEarlierOfTwoAndSearchesTheBankOnlyInBankMode)
{
    const auto later = addBankLine("00", "B1", vb::Date(2024, 6, 20), "CHQ7", "-250", 4);
    const auto earlier = addBankLine("00", "B1", vb::Date(2024, 6, 2), "CHQ7", "-250", 4);
    const ReconSelection s = june(ReconMode::Bank, QStringLiteral("B1"));
    std::vector<ReconRow> rows = retrieveReconRows(*db, s);

    MatchResult m = matchReconItem(*db, s, rows, QStringLiteral("chq7"), money("-250.00"));
    ASSERT_EQ(m.outcome, MatchResult::Outcome::Marked);
    EXPECT_EQ(rows[m.rowIndex].id, earlier);
    EXPECT_EQ(m.mark.statementChange, money("-250"));
    rows[m.rowIndex] = m.mark.row;
    // The other sign does not match; the second Match clears the other row.
    EXPECT_EQ(matchReconItem(*db, s, rows, "CHQ7", money("250")).outcome, MatchResult::Outcome::NotFound);
    m = matchReconItem(*db, s, rows, "CHQ7", money("-250"));
    ASSERT_EQ(m.outcome, MatchResult::Outcome::Marked);
    EXPECT_EQ(rows[m.rowIndex].id, later);
    rows[m.rowIndex] = m.mark.row;

    // Not among the rows: the bank's own rows of the account and company; two alike change nothing.
    const auto august1 = addBankLine("00", "B1", vb::Date(2024, 8, 1), "DD", "-12.34", 6);
    addBankLine("01", "B1", vb::Date(2024, 8, 1), "DD", "-12.34", 6); // another company's: never seen
    m = matchReconItem(*db, s, rows, "DD", money("-12.34"));
    ASSERT_EQ(m.outcome, MatchResult::Outcome::Marked);
    EXPECT_EQ(m.rowIndex, -1);
    EXPECT_EQ(m.mark.row.id, august1);
    EXPECT_EQ(m.mark.row.periodCleared, 4);
    addBankLine("00", "B1", vb::Date(2024, 8, 2), "SO", "-5", 6);
    addBankLine("00", "B1", vb::Date(2024, 8, 3), "SO", "-5", 6);
    EXPECT_EQ(matchReconItem(*db, s, rows, "SO", money("-5")).outcome, MatchResult::Outcome::Several);
    EXPECT_EQ(scalar("SELECT count(*) FROM CashBookTrans WHERE [Transaction] = 'SO' AND Cleared <> 0").toLongLong(), 0);

    // Creditors mode searches its retrieved rows only, never the bank lines of a like code.
    addBankLine("00", "S1", vb::Date(2024, 6, 9), "INV9", "-40", 4);
    const ReconSelection cs = june(ReconMode::Creditors, QStringLiteral("S1"));
    EXPECT_EQ(matchReconItem(*db, cs, retrieveReconRows(*db, cs), "INV9", money("-40")).outcome,
              MatchResult::Outcome::NotFound);
    EXPECT_EQ(scalar("SELECT Cleared FROM CashBookTrans WHERE [Transaction] = 'INV9'").toLongLong(), 0);
}

// A reference posted with a blank at its end shows as the clerk reads it, and
// is matched as typed without the blank, in the list and outside it.
TEST_F(Reconciliation, MatchFindsAReferenceStoredWithATrailingBlank)
{
    const auto listed = addBankLine("00", "B1", vb::Date(2024, 6, 4), "CHQ8 ", "-70", 4);
    const auto outside = addBankLine("00", "B1", vb::Date(2024, 8, 4), "DEP2 ", "90", 6);
    const ReconSelection s = june(ReconMode::Bank, QStringLiteral("B1"));
    const std::vector<ReconRow> rows = retrieveReconRows(*db, s);

    MatchResult m = matchReconItem(*db, s, rows, QStringLiteral("CHQ8"), money("-70"));
    ASSERT_EQ(m.outcome, MatchResult::Outcome::Marked);
    EXPECT_EQ(rows[std::size_t(m.rowIndex)].id, listed);
    m = matchReconItem(*db, s, rows, QStringLiteral("DEP2"), money("90"));
    ASSERT_EQ(m.outcome, MatchResult::Outcome::Marked);
    EXPECT_EQ(m.mark.row.id, outside);
}

// A listed row shown marked that another clerk unmarked since the retrieval
// is matched in the list, in either mode, as the stored rows now stand: the
// bank is not searched for it as a row outside the list, and a supplier's
// row is not reported missing.
TEST_F(Reconciliation, AListedRowUnmarkedMeanwhileIsMatchedInTheList)
{
    for (const ReconMode mode : {ReconMode::Bank, ReconMode::Creditors}) {
        const bool bank = mode == ReconMode::Bank;
        SCOPED_TRACE(bank ? "bank" : "creditors");
        const QString code = bank ? QStringLiteral("B1") : QStringLiteral("S1");
        const auto id = bank ? addBankLine("00", code, vb::Date(2024, 6, 3), "DEP1", "-100", 4)
                             : addSupplierTrans("00", code, vb::Date(2024, 6, 3), "DEP1", "-100", 4);
        const ReconSelection s = june(mode, code);
        ASSERT_TRUE(markReconRow(*db, s, id, MarkKind::Clear).written);
        const std::vector<ReconRow> rows = retrieveReconRows(*db, s);
        ASSERT_EQ(ids(rows), (std::vector<std::int64_t>{id}));
        ASSERT_TRUE(rows[0].cleared);
        // A cleared row is not matched again.
        EXPECT_EQ(matchReconItem(*db, s, rows, "DEP1", money("-100")).outcome, MatchResult::Outcome::NotFound);

        // The other clerk takes the mark off.
        ASSERT_TRUE(markReconRow(*db, s, id, MarkKind::Unclear).written);
        const MatchResult m = matchReconItem(*db, s, rows, "DEP1", money("-100"));
        EXPECT_EQ(m.outcome, MatchResult::Outcome::Marked);
        EXPECT_EQ(m.rowIndex, 0);
        EXPECT_TRUE(m.listedRowChanged);
        EXPECT_TRUE(readReconRow(*db, mode, "00", id)->cleared);
        EXPECT_EQ(reconFigures(*db, s).statement, money("-100"));
    }
}

TEST_F(Reconciliation, PaymentBatchTakesReconciledUnpaidRowsOnce)
{
    const auto take = addSupplierTrans("00", "S1", vb::Date(2024, 6, 4), "INV1", "-500", 4);
    sql("UPDATE CrsTrans SET SuppAmount = -500, Paid = 200, [Clear] = 1, PeriodReconciled = 4 WHERE ID = ?",
        {Variant(static_cast<long long>(take))});
    // Not taken: reconciled in another period, fully paid, of a later period, another company's.
    const struct {
        const char *company;
        int period;
        int reconciled;
        const char *paid;
    } others[] = {{"00", 3, 3, "0"}, {"00", 4, 4, "500"}, {"00", 5, 4, "0"}, {"01", 4, 4, "0"}};
    for (const auto &o : others) {
        const auto id = addSupplierTrans(QString::fromLatin1(o.company), "S1", vb::Date(2024, 6, 5), "N", "-500",
                                         o.period);
        sql("UPDATE CrsTrans SET SuppAmount = -500, Paid = ?, [Clear] = 1, PeriodReconciled = ? WHERE ID = ?",
            {Variant(money(o.paid)), Variant(o.reconciled), Variant(static_cast<long long>(id))});
    }
    const ReconSelection s = june(ReconMode::Creditors, QStringLiteral("S1"));
    EXPECT_EQ(addReconciledToPaymentBatch(*db, s, QStringLiteral("ANNA")), 1);
    EXPECT_EQ(addReconciledToPaymentBatch(*db, s, QStringLiteral("BOB")), 0);
    EXPECT_EQ(scalar("SELECT CrsTransID || '/' || CompanyCode || '/' || Code || '/' || [User] || '/' || Allocate || "
                     "'/' || SuppAmount || '/' || Paid || '/' || BatchNo || '/' || ifnull(DocKey, 'NULL') "
                     "FROM [CrsTrans Tmp]")
                      .toText(),
              QStringLiteral("%1/00/S1/ANNA/300/-500/200/AutoPay/NULL").arg(take));
}

// The batch the reconciliation prepares is what the cash book's "Retrieve A
// Prepared Batch" takes up: the payment is the amount to pay, the rows become
// the clerk's cash book rows under the entry's key, and the batch is gone.
TEST_F(Reconciliation, ThePreparedBatchIsTakenUpByTheCashBook)
{
    const auto take = addSupplierTrans("00", "S1", vb::Date(2024, 6, 4), "INV1", "-500", 4);
    sql("UPDATE CrsTrans SET SuppAmount = -500, Paid = 200, [Clear] = 1, PeriodReconciled = 4 WHERE ID = ?",
        {Variant(static_cast<long long>(take))});
    ASSERT_EQ(addReconciledToPaymentBatch(*db, june(ReconMode::Creditors, QStringLiteral("S1")), QStringLiteral("ANNA")),
              1);

    const PreparedBatch batch = takePreparedBatch(*db, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"),
                                                  QStringLiteral("BOB"), QStringLiteral("BOB-CashBook-1"));
    EXPECT_EQ(batch.rows, 1);
    EXPECT_EQ(batch.total, money("300"));
    EXPECT_EQ(scalar("SELECT CrsTransID || '/' || [User] || '/' || BatchNo || '/' || DocKey || '/' || Allocate "
                     "FROM [CrsTrans Tmp]")
                      .toText(),
              QStringLiteral("%1/BOB/CashBook/BOB-CashBook-1/300").arg(take));
    EXPECT_EQ(takePreparedBatch(*db, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"),
                                QStringLiteral("BOB"), QStringLiteral("BOB-CashBook-2"))
                      .rows,
              0);
}

// A transaction that a cash book entry is settling now (taken up from the
// batch, or allocated in an entry not yet posted) is not batched again: its
// Paid does not show the payment until the entry posts, so batching it again
// would pay it twice. A row merely loaded for allocation holds nothing back,
// and once the entry is given up its transactions can be batched again.
TEST_F(Reconciliation, TransactionsACashBookEntryIsSettlingAreNotBatchedAgain)
{
    const auto reconciled = [&](const char *reference) {
        const auto id = addSupplierTrans("00", "S1", vb::Date(2024, 6, 4), QString::fromLatin1(reference), "-500", 4);
        sql("UPDATE CrsTrans SET SuppAmount = -500, [Clear] = 1, PeriodReconciled = 4 WHERE ID = ?",
            {Variant(static_cast<long long>(id))});
        return id;
    };
    const ReconSelection s = june(ReconMode::Creditors, QStringLiteral("S1"));
    const auto taken = reconciled("INV1");
    ASSERT_EQ(addReconciledToPaymentBatch(*db, s, QStringLiteral("ANNA")), 1);
    ASSERT_EQ(takePreparedBatch(*db, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"),
                                QStringLiteral("BOB"), QStringLiteral("BOB-CashBook-1"))
                      .rows,
              1);
    const auto allocated = reconciled("INV2");
    const auto loaded = reconciled("INV3");
    sql("INSERT INTO [CrsTrans Tmp] (CrsTransID, CompanyCode, BranchCode, Code, [User], BatchNo, DocKey, Allocate) "
        "VALUES (?, '00', '000', 'S1', 'CARL', 'CashBook', 'CARL-CashBook-1', 120), "
        "(?, '00', '000', 'S1', 'CARL', 'CashBook', 'CARL-CashBook-1', 0)",
        {Variant(static_cast<long long>(allocated)), Variant(static_cast<long long>(loaded))});

    EXPECT_EQ(addReconciledToPaymentBatch(*db, s, QStringLiteral("ANNA")), 1);
    EXPECT_EQ(scalar("SELECT group_concat(CrsTransID) FROM [CrsTrans Tmp] WHERE BatchNo = 'AutoPay'").toLongLong(),
              loaded);

    // BOB gives his entry up: INV1 is still to pay and goes into the batch again.
    clearEntryWorkRows(*db, QStringLiteral("00"), QStringLiteral("BOB"), QStringLiteral("BOB-CashBook-1"));
    EXPECT_EQ(addReconciledToPaymentBatch(*db, s, QStringLiteral("ANNA")), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM [CrsTrans Tmp] WHERE BatchNo = 'AutoPay' AND CrsTransID = ?",
                     {Variant(static_cast<long long>(taken))})
                      .toLongLong(),
              1);
}

} // namespace
