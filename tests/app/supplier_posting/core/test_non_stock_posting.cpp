// The creditors non-stock purchase and return: the supplier, its transaction
// and the ledger entries of the entry's lines, in one transaction; the
// posted entry's lines go; header refusals and failed updates write nothing.

#include "supplier_posting/supplier_fixture.h"

#include "supplier_posting/core/NonStockLines.h"
#include "supplier_posting/core/NonStockPosting.h"
#include "shell/core/CostLedgerWork.h"
#include "shell/messages.h"

#include <array>

using posting::cur;

namespace {

class NonStockTest : public SupplierPostingTest {
protected:
    // An entry of V1 in 000 for `total`, its lines stored in the table as the window stores them.
    NonStockEntry entry(const char *total, const std::vector<std::pair<const char *, const char *>> &lines,
                        const QString &reference = QStringLiteral("NS-1"), bool credit = false)
    {
        for (const auto &[code, amount] : lines)
            exec("INSERT INTO DrsCrsNonStock (CompanyCode, BranchCode, AccountCode, Reference, LedgerCode, Amount) "
                 "VALUES ('00', '000', 'V1', ?, ?, ?)",
                 {reference, QString::fromLatin1(code), Variant(cur(amount))});
        NonStockEntry e;
        e.creditNote = credit;
        e.company = QStringLiteral("00");
        e.user = QStringLiteral("CLERK");
        e.supplier = QStringLiteral("V1");
        e.branch = QStringLiteral("000");
        e.reference = reference;
        e.description = QStringLiteral("Stationery");
        e.date = posting::period4Date();
        e.total = cur(total);
        e.lines = loadNonStockLines(*db, e.company, e.supplier, e.reference);
        e.vat = nonStockVat(e.total, e.lines);
        return e;
    }
};

} // namespace

TEST_F(NonStockTest, APurchaseOwesTheSupplierAndSpreadsOverTheLinesAccounts)
{
    const NonStockEntry e = entry("1150", {{"4000", "1000"}});
    EXPECT_EQ(e.vat, cur("150"));
    ASSERT_TRUE(postNonStock(*db, e).posted);
    EXPECT_EQ(rowsOf(QStringLiteral("NS-1")),
              (QStringList{"2100 000 -1150.00", "1500 000 150.00", "4000 000 1000.00"}));
    EXPECT_EQ(row("SELECT BalCurr, Actual4 FROM Creditors WHERE Code = 'V1'"), QStringLiteral("-1150|-1150"));
    EXPECT_EQ(row("SELECT Type, Amount, AgeCurr, Paid, PeriodCleared, [Desc] FROM CrsTrans WHERE [Transaction] = "
                  "'NS-1'"),
              QStringLiteral("CI|-1150|-1150|0|100|Stationery"));
    // The entry's lines have gone: the reference brings back an empty grid.
    EXPECT_TRUE(loadNonStockLines(*db, QStringLiteral("00"), QStringLiteral("V1"), QStringLiteral("NS-1")).empty());
    expectBooks();
}

TEST_F(NonStockTest, AReturnReversesTheSignsAndCountsItsAllocationPaid)
{
    struct Case {
        bool markAllCleared;
        std::array<const char *, 2> buckets; // current, 30 days
        const char *expected;                // Amount|AgeCurr|Age30Days|Paid|PeriodCleared
    };
    const Case cases[] = {{true, {"15", "100"}, "115|15|100|-115|4"},
                          {false, {"15", "100"}, "115|15|100|-115|100"},
                          // A remainder the window left unspread, under a tenth of a cent, still
                          // moves the supplier: its balance moves by the whole return.
                          {false, {"15", "99.9993"}, "115|15|100|-115|100"}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        const QString ref = QStringLiteral("RT-%1").arg(++n);
        const NonStockEntry e = entry("115", {{"4000", "100"}}, ref, true);
        AllocationResult a;
        a.buckets = {cur(c.buckets[0]), cur(c.buckets[1]), {}, {}, {}};
        a.markAllCleared = c.markAllCleared;
        ASSERT_TRUE(postNonStock(*db, e, a).posted);
        EXPECT_EQ(rowsOf(ref), (QStringList{"2100 000 115.00", "1500 000 -15.00", "4000 000 -100.00"}));
        EXPECT_EQ(row("SELECT Amount, AgeCurr, Age30Days, Paid, PeriodCleared FROM CrsTrans WHERE [Transaction] = ?",
                      {ref}),
                  QString::fromLatin1(c.expected));
        expectBooks();
    }
}

TEST_F(NonStockTest, AReturnAppliesItsAllocationAndAVanishedRowRefuses)
{
    ASSERT_TRUE(postNonStock(*db, entry("200", {{"4000", "200"}}, QStringLiteral("NS-1"))).posted);
    const qint64 id = scalar("SELECT ID FROM CrsTrans WHERE [Transaction] = 'NS-1'").toLongLong();
    AllocationResult a;
    a.buckets[0] = cur("200");
    a.rows = {{id, cur("200")}};
    a.markAllCleared = true;
    ASSERT_TRUE(postNonStock(*db, entry("200", {{"4000", "200"}}, QStringLiteral("RT-1"), true), a).posted);
    EXPECT_EQ(row("SELECT Paid, PeriodCleared FROM CrsTrans WHERE ID = ?", {id}), QStringLiteral("200|4"));
    expectBooks();

    exec("DELETE FROM CrsTrans WHERE ID = ?", {id});
    const NonStockEntry again = entry("200", {{"4000", "200"}}, QStringLiteral("RT-2"), true);
    const QString before = posting::dumpAll(*db);
    const NonStockResult r = postNonStock(*db, again, a);
    EXPECT_FALSE(r.posted);
    ASSERT_EQ(r.refusal.size(), 1u);
    EXPECT_EQ(r.refusal[0].title, QStringLiteral("Aging Error"));
    EXPECT_EQ(posting::dumpAll(*db), before);
}

TEST_F(NonStockTest, PeriodZeroGoesToTheBalanceBroughtForward)
{
    NonStockEntry e = entry("115", {{"4000", "100"}});
    e.date = vb::Date(2023, 12, 15);
    ASSERT_TRUE(postNonStock(*db, e).posted);
    EXPECT_EQ(row("SELECT Actual0, Year1Actual12 FROM GeneralLedger WHERE BranchCode = '000' AND Code = '4000'"),
              QStringLiteral("100|100"));
    EXPECT_EQ(row("SELECT BalCurr, Year1Actual12 FROM Creditors WHERE Code = 'V1'"), QStringLiteral("-115|-115"));
    EXPECT_EQ(text("SELECT Period FROM CrsTrans WHERE [Transaction] = 'NS-1'"), QStringLiteral("0"));
    expectBooks();
}

TEST_F(NonStockTest, SmallAmountsWriteNothingAndLaterLinesKeepTheirCostLedgerRows)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code = '5100'");
    // No VAT (|V| <= 0.005) needs no VAT account.
    exec("UPDATE [Company Setup] SET DefaultVatInPut = NULL");
    NonStockEntry e = entry("100.004", {{"4000", "0.004"}, {"5100", "60"}, {"5100", "40"}});
    const QString tmp = QStringLiteral("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, "
                                       "CostCentre, CostLedgCategoryCode, Amount, [User], LineItem, DocKey) VALUES "
                                       "('000', '5100', 'CL1', 'JOB1', 'LAB', ?, 'CLERK', ?, ?)");
    const QString key = nonStockEntryKey(e.company, e.supplier, e.reference);
    const QString other = nonStockEntryKey(e.company, e.supplier, QStringLiteral("NS-2"));
    exec(tmp, {Variant(cur("60")), 1, key});
    exec(tmp, {Variant(cur("40")), 2, key});
    exec(tmp, {Variant(cur("99")), 1, other}); // another entry's
    ASSERT_TRUE(postNonStock(*db, e).posted);
    EXPECT_EQ(rowsOf(QStringLiteral("NS-1")),
              (QStringList{"2100 000 -100.00", "5100 000 60.00", "5100 000 40.00"}));
    EXPECT_EQ(row("SELECT group_concat(Amount || ':' || Type) FROM CostLedgerTrans"), QStringLiteral("60:CI,40:CI"));
    EXPECT_EQ(row("SELECT group_concat(DocKey) FROM CostLedgerTransTmp"), other);
    expectBooks();
}

// A line on an account without a cost-ledger code copies nothing to the cost
// ledger, even when allocation rows stand under its line number (left from an
// account the line had before).
TEST_F(NonStockTest, ALineOnAnAccountWithoutACostLedgerCodeCopiesNoAllocation)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = NULL WHERE Code = '4000'");
    const NonStockEntry e = entry("100", {{"4000", "100"}});
    exec("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, CostLedgCategoryCode, "
         "Amount, [User], LineItem, DocKey) VALUES ('000', '5100', 'CL1', 'JOB1', 'LAB', 100, 'CLERK', 0, ?)",
         {nonStockEntryKey(e.company, e.supplier, e.reference)});
    ASSERT_TRUE(postNonStock(*db, e).posted);
    EXPECT_EQ(rowsOf(QStringLiteral("NS-1")), (QStringList{"2100 000 -100.00", "4000 000 100.00"}));
    EXPECT_EQ(row("SELECT count(*) FROM CostLedgerTrans"), QStringLiteral("0"));
    expectBooks();
}

// The window shows the total and the lines in whole cents, so an amount typed
// with more decimals posts as shown: the supplier, the VAT and the lines in
// cents, and the entry's ledger rows sum to 0 (a line or VAT of a fraction of
// a cent, skipped, cannot leave the rest out of balance).
TEST_F(NonStockTest, AmountsPostInWholeCentsAndTheEntryBalances)
{
    struct Case {
        const char *name;
        const char *total;
        std::vector<std::pair<const char *, const char *>> lines;
        bool credit;
        QStringList rows;      // the entry's ledger rows
        const char *supplier; // BalCurr, Actual4
    } cases[] = {
            {"a line shown as 100.00", "100", {{"4000", "99.996"}}, false, {"2100 000 -100.00", "4000 000 100.00"},
             "-100|-100"},
            {"a total shown as 100.00", "100.004", {{"4000", "100"}}, false, {"2100 000 -100.00", "4000 000 100.00"},
             "-100|-100"},
            {"lines rounding to the total",
             "100",
             {{"4000", "33.334"}, {"5100", "33.333"}, {"5100", "33.333"}},
             false,
             {"2100 000 -100.00", "1500 000 0.01", "4000 000 33.33", "5100 000 33.33", "5100 000 33.33"},
             "-100|-100"},
            {"a return",
             "115",
             {{"4000", "99.996"}, {"5100", "15.001"}},
             true,
             {"2100 000 115.00", "4000 000 -100.00", "5100 000 -15.00"},
             "115|115"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE Creditors SET BalCurr = 0, Actual4 = 0 WHERE Code = 'V1'");
        takeBooks();
        const QString ref = QStringLiteral("NS-C%1").arg(++n);
        const NonStockEntry e = entry(c.total, c.lines, ref, c.credit);
        AllocationResult a;
        a.buckets[0] = cur(c.total);
        ASSERT_TRUE((c.credit ? postNonStock(*db, e, a) : postNonStock(*db, e)).posted);
        EXPECT_EQ(rowsOf(ref), c.rows);
        EXPECT_EQ(row("SELECT money_sum(Amount) FROM LedTrans WHERE [Transaction] = ?", {ref}), QStringLiteral("0"));
        EXPECT_EQ(row("SELECT BalCurr, Actual4 FROM Creditors WHERE Code = 'V1'"), QString::fromLatin1(c.supplier));
        expectBooks();
    }
}

// The entry's key names its company, supplier and reference, each whole: no
// two entries share one, whatever their texts hold.
TEST_F(NonStockTest, EachEntryHasAKeyOfItsOwn)
{
    const char *entries[][3] = {{"00", "V1", "NS-1"},    {"00", "V2", "NS-1"},   {"00", "V1", "NS-2"},
                                {"01", "V1", "NS-1"},    {"00", "V1:NS", "1"},   {"00", "V1", "NS:1"},
                                {"00", "V1\\", ":NS-1"}, {"00", "V1\\:", "NS-1"}};
    QStringList keys;
    for (const auto &e : entries)
        keys << nonStockEntryKey(QString::fromLatin1(e[0]), QString::fromLatin1(e[1]), QString::fromLatin1(e[2]));
    for (qsizetype i = 0; i < keys.size(); ++i)
        for (qsizetype j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i], keys[j]) << keys[i].toStdString();
}

// A line on a job-costed account posts only when its allocations, under the
// line's own account, add up to what the ledger gets for it: otherwise the
// entry is refused naming the line's account and both amounts, and nothing is
// written. Allocated in full, a purchase and a return each post their split.
TEST_F(NonStockTest, AJobCostedLineWhoseAllocationsDoNotAddUpIsRefused)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code = '5100'");
    const QString tmp = QStringLiteral("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, "
                                       "CostCentre, CostLedgCategoryCode, Amount, [User], LineItem, DocKey) VALUES "
                                       "(?, ?, ?, 'JOB1', 'LAB', ?, ?, 1, ?)");
    struct Row {
        const char *branch, *ledger, *costLedger, *amount, *user;
    };
    struct Case {
        const char *name;
        std::vector<Row> rows; // of line 1 (5100, 120)
        bool credit;
        const char *allocated;  // the refusal's allocated amount; empty: posts
        const char *costLedger; // the posted rows
    } cases[] = {
            {"100 allocated, then 120 typed", {{"000", "5100", "CL1", "100", "CLERK"}}, false, "100", ""},
            {"allocated under the line's earlier account", {{"000", "4000", "CL1", "120", "CLERK"}}, false, "0", ""},
            {"allocated at another branch", {{"001", "5100", "CL1", "120", "CLERK"}}, false, "0", ""},
            {"allocated by another clerk", {{"000", "5100", "CL1", "120", "OTHER"}}, false, "0", ""},
            {"not allocated", {}, false, "0", ""},
            {"allocated in full",
             {{"000", "5100", "CL1", "70", "CLERK"}, {"000", "5100", "CL1", "50", "CLERK"}},
             false,
             "",
             "70:CI,50:CI"},
            {"a return allocated in full", {{"000", "5100", "CL1", "120", "CLERK"}}, true, "", "-120:CC"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM DrsCrsNonStock");
        exec("DELETE FROM CostLedgerTransTmp");
        exec("DELETE FROM CostLedgerTrans");
        takeBooks();
        const QString ref = QStringLiteral("NS-%1").arg(++n);
        const NonStockEntry e = entry("258", {{"4000", "100"}, {"5100", "120"}}, ref, c.credit);
        for (const Row &r : c.rows)
            exec(tmp, {QString::fromLatin1(r.branch), QString::fromLatin1(r.ledger), QString::fromLatin1(r.costLedger),
                       Variant(cur(r.amount)), QString::fromLatin1(r.user),
                       nonStockEntryKey(e.company, e.supplier, e.reference)});
        const QString before = posting::dumpAll(*db);
        AllocationResult a;
        a.buckets[0] = e.total;
        const NonStockResult r = c.credit ? postNonStock(*db, e, a) : postNonStock(*db, e);
        if (*c.allocated) {
            EXPECT_FALSE(r.posted);
            ASSERT_EQ(r.refusal.size(), 1u);
            // The one imbalance message, naming the line's account and both amounts.
            const MsgRequest box = costLedgerImbalanceMessage(QStringLiteral("5100"), cur("120"), QStringLiteral("CL1"),
                                                              cur(c.allocated));
            EXPECT_EQ(r.refusal[0].title, box.title);
            EXPECT_EQ(r.refusal[0].text, box.text);
            EXPECT_EQ(posting::dumpAll(*db), before);
            continue;
        }
        ASSERT_TRUE(r.posted);
        EXPECT_EQ(row("SELECT group_concat(Amount || ':' || Type) FROM CostLedgerTrans"),
                  QString::fromLatin1(c.costLedger));
        // Every clerk's work rows of the posted entry go with it.
        EXPECT_EQ(row("SELECT COUNT(*) FROM CostLedgerTransTmp"), QStringLiteral("0"));
        expectBooks();
    }
}

// Each refusal shows its own box (title, text, an exclamation and OK) and
// writes nothing.
TEST_F(NonStockTest, RefusalsWriteNothing)
{
    struct Case {
        const char *name;
        std::function<void(NonStockEntry &)> change;
        const char *title;
        const char *text;
    };
    const char *missingAccount = "An error occurred updating the transaction!\n\nEither no account code has been "
                                 "specified or the account code specified for the Default %1 account does not exist!";
    const std::vector<Case> cases{
            {"total 0", [](NonStockEntry &e) { e.total = Currency(); }, "Transaction Amount Not Entered",
             "You must enter the total amount of the transaction!"},
            {"no date", [](NonStockEntry &e) { e.date.reset(); }, "Invalid Date Specified",
             "You must enter a valid date!\n\n(in the format specified in your Regional Settings)"},
            {"earlier year", [](NonStockEntry &e) { e.date = posting::periodM2Date(); }, "Invalid Date Selected",
             "The date selected falls outside of the financial period for this set of accounts!\n\nSelect a valid "
             "date!"},
            {"no supplier", [](NonStockEntry &e) { e.supplier = QStringLiteral(" "); },
             "No Suppliers Account Code Entered", "You must enter a valid suppliers account code!"},
            {"no branch", [](NonStockEntry &e) { e.branch.clear(); }, "No Branch Code Entered",
             "you must enter a valid branch code!"},
            {"no reference", [](NonStockEntry &e) { e.reference.clear(); }, "No Reference Entered",
             "you must enter a valid reference!"},
            {"supplier in another branch", [](NonStockEntry &e) { e.supplier = QStringLiteral("V2"); },
             "Invalid Suppliers Account Code Entered", "You must enter a valid Suppliers account / Branch code!"},
            {"creditors control missing",
             [this](NonStockEntry &) {
                 exec("UPDATE [Company Setup] SET DefaultCrsControl = NULL WHERE BranchCode = '000'");
             },
             "Problem Updating Transaction", "Creditors Control"},
            {"line account missing",
             [](NonStockEntry &e) {
                 e.lines.push_back({QStringLiteral("9999"), cur("1"), 1});
             },
             "Problem Updating Transaction", "An error occurred updating the transaction!"},
            {"VAT account missing",
             [this](NonStockEntry &) { exec("UPDATE [Company Setup] SET DefaultVatInPut = '9999'"); },
             "Problem Updating Transaction", "VAT Input"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM DrsCrsNonStock");
        exec("UPDATE [Company Setup] SET DefaultCrsControl = '2100', DefaultVatInPut = '1500' WHERE BranchCode = "
             "'000'");
        NonStockEntry e = entry("115", {{"4000", "100"}});
        c.change(e);
        const QString before = posting::dumpAll(*db);
        const NonStockResult r = postNonStock(*db, e);
        EXPECT_FALSE(r.posted);
        // One box each: a date in an earlier period of the previous year brings the posting's own warning alone.
        ASSERT_EQ(r.refusal.size(), 1u);
        const MsgRequest &box = r.refusal.back();
        EXPECT_EQ(box.title, QString::fromLatin1(c.title));
        const QString text = QString::fromLatin1(c.text);
        // The two ledger defaults' boxes name their account in the one text.
        EXPECT_EQ(box.text, text.contains(QLatin1Char('!')) ? text : QString::fromLatin1(missingAccount).arg(text));
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.buttons, MsgButtons::OK);
        EXPECT_EQ(posting::dumpAll(*db), before);
    }
}

// A statement the database refuses part way (here the creditors control's
// ledger row, after the supplier and its transaction were written) takes the
// posting's own run-time message with the error's text, and rolls back all.
TEST_F(NonStockTest, AStatementRefusedPartWayRollsBackUnderItsOwnMessage)
{
    for (const bool credit : {false, true}) {
        SCOPED_TRACE(credit ? "return" : "purchase");
        exec("DELETE FROM DrsCrsNonStock");
        const NonStockEntry e = entry("115", {{"4000", "100"}}, QStringLiteral("NS-1"), credit);
        exec("CREATE TRIGGER fail_ledger BEFORE INSERT ON LedTrans BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        const QString before = posting::dumpAll(*db);
        AllocationResult a;
        a.buckets[0] = e.total;
        const NonStockResult r = credit ? postNonStock(*db, e, a) : postNonStock(*db, e);
        exec("DROP TRIGGER fail_ledger");
        EXPECT_FALSE(r.posted);
        ASSERT_EQ(r.refusal.size(), 1u);
        EXPECT_EQ(r.refusal[0].title, QStringLiteral("Transaction Not Updated"));
        // The error's own description follows the two paragraphs.
        const QString lead =
                QStringLiteral("An error occurred updating your transaction!\n\nCorrect the error and try again!\n\n");
        EXPECT_TRUE(r.refusal[0].text.startsWith(lead)) << r.refusal[0].text.toStdString();
        EXPECT_GT(r.refusal[0].text.size(), lead.size());
        EXPECT_EQ(r.refusal[0].icon, MsgIcon::Critical);
        EXPECT_EQ(r.refusal[0].buttons, MsgButtons::OK);
        EXPECT_EQ(posting::dumpAll(*db), before);
    }
}

// With no financial calendar the posting's period look-up puts the company into
// set-up mode, as its first box says, and refuses; the next posting then meets
// the set-up mode. Nothing of the entry is written either time.
TEST_F(NonStockTest, AnEmptyCalendarPutsTheCompanyIntoSetUpMode)
{
    exec("DELETE FROM FinancialCalendar");
    const NonStockEntry e = entry("115", {{"4000", "100"}});
    const QString before = posting::dumpAll(*db);
    NonStockResult r = postNonStock(*db, e);
    EXPECT_FALSE(r.posted);
    ASSERT_EQ(r.refusal.size(), 2u);
    EXPECT_EQ(r.refusal[0].text, StartupMessages::setToSetupMode().text);
    EXPECT_EQ(r.refusal[1].title, QStringLiteral("Invalid Date Selected"));
    EXPECT_TRUE(
            scalar("SELECT InSetupMode FROM [Company Setup] WHERE CompanyCode = '00' AND BranchCode = '000'").toBool());

    const QString inSetUp = posting::dumpAll(*db);
    r = postNonStock(*db, e);
    EXPECT_FALSE(r.posted);
    ASSERT_EQ(r.refusal.size(), 2u);
    EXPECT_EQ(r.refusal[0].text, StartupMessages::notConfiguredCorrectly().text);
    EXPECT_EQ(posting::dumpAll(*db), inSetUp);

    // The set-up mode is the one change.
    exec("UPDATE [Company Setup] SET InSetupMode = 0");
    EXPECT_EQ(posting::dumpAll(*db), before);
}
