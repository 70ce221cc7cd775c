// The posting of cash book, journal and purchase journal entries: the rows,
// the relative updates, the journal reference, the allocations and the
// rollback of a refused entry.

#include "cashbook/cashbook_fixture.h"

#include "cashbook/core/AgingAllocation.h"
#include "cashbook/core/CashBookVatAnalysis.h"

#include "db/statement.h"

#include <QDate>
#include <QDir>

#include <algorithm>
#include <array>

using cashbook::cur;
using cashbook::line;

namespace {

QString lineSum(Database &db, const char *type)
{
    return db
            .scalar(QStringLiteral("SELECT money_sum(Amount) FROM LedTrans WHERE [Type] = ?"),
                    {QString::fromLatin1(type)})
            .toText();
}

} // namespace

// A customer at VAT 14 pays 98.00 to settle an invoice of 100.00: the
// analysed receipt posts four "CB" rows and settles the invoice once.
TEST_F(CashBookTest, SettlementDiscountReceiptPostsTheAnalysedLinesAndSettlesTheInvoice)
{
    CashBookEntry entry(CashBookMode::CashBook);
    CashBookLine receipt = line(QStringLiteral("1100"), "-100", QStringLiteral("C1"));
    receipt.takeAllocation(cashbook::wholeAllocation(invoiceId(), cur("-100")));
    VatAnalysis analysis = VatAnalysis::open(receipt.amount, receipt.bucketTotal(), 14);
    EXPECT_EQ(analysis.bank, cur("100"));
    EXPECT_EQ(analysis.discount, cur("0"));
    analysis.bankChanged(cur("98"));
    EXPECT_EQ(analysis.discount, cur("2"));
    EXPECT_EQ(analysis.vat(), cur("0.25"));
    storeAnalysedLine(entry, receipt, 0, analysis,
                      {QStringLiteral("8400"), QStringLiteral("Bank"), QStringLiteral("4600"),
                       QStringLiteral("Discount Allowed"), QStringLiteral("2200")});

    ASSERT_EQ(entry.lineCount(), 4);
    QStringList lines;
    for (const CashBookLine &l : entry.lines())
        lines << l.ledgerCode + QLatin1Char(' ') + l.debit().toFixed(2) + QLatin1Char(' ') + l.credit().toFixed(2);
    EXPECT_EQ(lines.join(u','), QStringLiteral("1100 0.00 100.00,4600 1.75 0.00,2200 0.25 0.00,8400 98.00 0.00"));
    EXPECT_TRUE(entry.balances());

    const CashBookPostResult r = post(entry);
    ASSERT_TRUE(r.posted) << (r.refusal ? r.refusal->text.toStdString() : std::string());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LedTrans WHERE [Type] = 'CB'")).toLongLong(), 4);
    EXPECT_EQ(lineSum(*db, "CB"), QStringLiteral("0"));
    for (const auto &[code, actual] : {std::pair{"1100", "-100"}, {"4600", "1.75"}, {"2200", "0.25"}, {"8400", "98"}})
        EXPECT_EQ(money(QStringLiteral("SELECT Actual3 FROM GeneralLedger WHERE BranchCode = '000' AND Code = ?"),
                        {QString::fromLatin1(code)}),
                  cur(actual))
                << code;
    EXPECT_EQ(row(QStringLiteral("SELECT Code, TransType, Amount, Cleared, PeriodCleared, BankAmount, Difference, "
                                 "Period FROM CashBookTrans")),
              QStringLiteral("8400|CB|98|False|100|0|98|3"));
    EXPECT_EQ(row(QStringLiteral("SELECT [Type], Amount, Paid, AgeCurr, PeriodCleared FROM DrsTrans WHERE ID > ?"),
                  {invoiceId()}),
              QStringLiteral("CB|-100|100|-100|3"));
    EXPECT_EQ(row(QStringLiteral("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?"), {invoiceId()}),
              QStringLiteral("-100|3"));
    EXPECT_EQ(money(QStringLiteral("SELECT BalCurr FROM Debtors WHERE Code = 'C1'")), cur("0"));
    expectBooks();
}

// A line picked back, allocated again and stored again replaces its
// allocation: the invoice is settled once.
TEST_F(CashBookTest, ReStoredLineSettlesItsInvoiceOnce)
{
    CashBookEntry entry(CashBookMode::Journal);
    CashBookLine receipt = line(QStringLiteral("1100"), "-100", QStringLiteral("C1"));
    receipt.takeAllocation(cashbook::wholeAllocation(invoiceId(), cur("-100")));
    const int n = entry.store(receipt);
    CashBookLine again = entry.line(n);
    again.description = QStringLiteral("Edited");
    again.takeAllocation(cashbook::wholeAllocation(invoiceId(), cur("-100")));
    EXPECT_EQ(entry.store(again, n), n);
    entry.store(line(QStringLiteral("5000"), "100"));
    ASSERT_EQ(entry.lineCount(), 2);

    ASSERT_TRUE(post(entry).posted);
    EXPECT_EQ(row(QStringLiteral("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?"), {invoiceId()}),
              QStringLiteral("-100|3"));
    EXPECT_EQ(text(QStringLiteral("SELECT [Desc] FROM DrsTrans WHERE [Type] = 'JN'")), QStringLiteral("Edited"));
    expectBooks();
}

// The journal reference: a ticked box reserves the company-wide counter
// inside the transaction; a purchase journal never touches it.
TEST_F(CashBookTest, JournalReferenceByModeAndBox)
{
    const struct {
        const char *name;
        CashBookMode mode;
        bool box;
        bool autoIncrement;
        const char *reference;
        long long counter;
        bool number;
    } cases[] = {
            {"journal, box ticked", CashBookMode::Journal, true, true, "J13", 13, true},
            {"journal, box ticked, auto-increment off", CashBookMode::Journal, true, false, "J13", 13, true},
            {"journal, box clear", CashBookMode::Journal, false, true, "OWN", 12, false},
            {"purchase journal, box ticked", CashBookMode::PurchaseOrder, true, true, "OWN", 12, false},
            {"cash book, box ticked", CashBookMode::CashBook, true, true, "OWN", 12, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM LedTrans"));
        exec(QStringLiteral("UPDATE GeneralLedger SET Actual3 = 0"));
        setOption("LastJournalNo", 12);
        setOption("AutoIncrJournalRef", c.autoIncrement);
        books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, QStringLiteral("00")));
        CashBookEntry entry(c.mode);
        entry.store(line(QStringLiteral("5000"), "40", QString(), QStringLiteral("OWN")));
        entry.store(line(QStringLiteral("8400"), "-40", QString(), QStringLiteral("OWN"), QStringLiteral("001")));
        const CashBookPostResult r = post(entry, 3, c.box);
        ASSERT_TRUE(r.posted);
        EXPECT_EQ(r.journalNumber.has_value(), c.number);
        if (c.number) { EXPECT_EQ(*r.journalNumber, c.counter); }
        EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT [Transaction]) FROM LedTrans")),
                  QString::fromLatin1(c.reference));
        EXPECT_EQ(text(QStringLiteral("SELECT [Transaction] FROM CashBookTrans ORDER BY ID DESC LIMIT 1")),
                  QString::fromLatin1(c.reference));
        EXPECT_EQ(scalar(QStringLiteral("SELECT LastJournalNo FROM [Company Setup] WHERE BranchCode = '000'"))
                          .toLongLong(),
                  c.counter);
        EXPECT_EQ(scalar(QStringLiteral("SELECT LastJournalNo FROM [Company Setup] WHERE BranchCode = '001'"))
                          .toLongLong(),
                  12);
        expectBooks();
    }
}

// The journal counter is read as a number the way the program reads every
// counter: one that holds the text "1,234" goes on at J1235, not back at J2
// (a reference already used); one that holds no number starts again at J1.
// At the most its Long column holds, the journal is refused and leaves no trace.
TEST_F(CashBookTest, TheJournalCounterIsReadAsANumberAndNeverSetBack)
{
    const std::pair<const char *, const char *> cases[] = {{"1,234", "J1235"}, {"no number", "J1"}};
    for (const auto &[stored, reference] : cases) {
        SCOPED_TRACE(stored);
        exec(QStringLiteral("DELETE FROM LedTrans"));
        exec(QStringLiteral("UPDATE GeneralLedger SET Actual3 = 0"));
        setOption("LastJournalNo", QString::fromLatin1(stored));
        books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, QStringLiteral("00")));
        CashBookEntry entry(CashBookMode::Journal);
        entry.store(line(QStringLiteral("5000"), "40"));
        entry.store(line(QStringLiteral("8400"), "-40"));
        const CashBookPostResult r = post(entry, 3, true);
        ASSERT_TRUE(r.posted);
        EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT [Transaction]) FROM LedTrans")),
                  QString::fromLatin1(reference));
        EXPECT_EQ(text(QStringLiteral("SELECT LastJournalNo FROM [Company Setup] WHERE BranchCode = '000'")),
                  QString::fromLatin1(reference).mid(1));
        expectBooks();
    }
    setOption("LastJournalNo", 2147483647);
    const QString before = cashbook::dumpAll(*db);
    CashBookEntry entry(CashBookMode::Journal);
    entry.store(line(QStringLiteral("5000"), "40"));
    entry.store(line(QStringLiteral("8400"), "-40"));
    const CashBookPostResult r = post(entry, 3, true);
    EXPECT_FALSE(r.posted);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(cashbook::dumpAll(*db), before);
}

// A refused or failed entry leaves no trace: every table as it was, the
// journal counter included; the message names what was missing.
TEST_F(CashBookTest, RefusedEntryLeavesNoTrace)
{
    setOption("LastJournalNo", 12);
    const struct {
        const char *name;
        CashBookMode mode;
        CashBookLine third;
        const char *title;
        const char *text;
    } cases[] = {
            {"missing supplier", CashBookMode::Journal, line(QStringLiteral("2100"), "-10", QStringLiteral("NOPE")),
             "Invalid Ledger Code",
             "The Journal entry is attempting to post to a Creditors Ledger Account that does not exist - 000 NOPE "
             "Correct this and try again!"},
            {"missing customer", CashBookMode::CashBook, line(QStringLiteral("1100"), "-10", QStringLiteral("C9")),
             "Invalid Ledger Code",
             "The Cashbook entry is attempting to post to a Debtors Ledger Account that does not exist - 000 C9 "
             "Correct this and try again!"},
            {"missing ledger account at the branch", CashBookMode::CashBook,
             line(QStringLiteral("7777"), "-10", QString(), QStringLiteral("R1"), QStringLiteral("001")),
             "Invalid Ledger Code",
             "The Cashbook entry is attempting to post to a General Ledger Account that does not exist - 001 7777 "
             "Correct this and try again!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = cashbook::dumpAll(*db);
        CashBookEntry entry(c.mode);
        CashBookLine first = line(QStringLiteral("1100"), "-100", QStringLiteral("C1"));
        first.takeAllocation(cashbook::wholeAllocation(invoiceId(), cur("-100")));
        entry.store(first);
        entry.store(line(QStringLiteral("8400"), "110"));
        entry.store(c.third);
        const CashBookPostResult r = post(entry, 3, true);
        EXPECT_FALSE(r.posted);
        ASSERT_TRUE(r.refusal.has_value());
        EXPECT_EQ(r.refusal->title, QString::fromLatin1(c.title));
        EXPECT_EQ(r.refusal->text, QString::fromLatin1(c.text));
        EXPECT_EQ(r.refusal->icon, MsgIcon::Critical);
        EXPECT_EQ(cashbook::dumpAll(*db), before);
    }
}

// A company without a ledger account refuses the entry before anything is
// written: the cash book with its information box, the journal with its own.
TEST_F(CashBookTest, ACompanyWithoutLedgerAccountsRefusesTheEntry)
{
    db->execute(QStringLiteral("DELETE FROM GeneralLedger"));
    const struct {
        CashBookMode mode;
        const char *title;
        const char *text;
        MsgIcon icon;
    } cases[] = {
            {CashBookMode::CashBook, "No General Ledger Accounts",
             "There are no General Ledger Accounts open.\n\nCreate General Ledger Accounts before attempting any "
             "postings!",
             MsgIcon::Information},
            {CashBookMode::Journal, "No Master File Accounts Found",
             "You must create the necessary Master File accounts before you can post into the accounts!",
             MsgIcon::Exclamation},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString before = cashbook::dumpAll(*db);
        CashBookEntry entry(c.mode);
        entry.store(line(QStringLiteral("5000"), "10"));
        entry.store(line(QStringLiteral("8400"), "-10"));
        const CashBookPostResult r = post(entry, 3, true);
        EXPECT_FALSE(r.posted);
        ASSERT_TRUE(r.refusal.has_value());
        EXPECT_EQ(r.refusal->title, QString::fromLatin1(c.title));
        EXPECT_EQ(r.refusal->text, QString::fromLatin1(c.text));
        EXPECT_EQ(r.refusal->icon, c.icon);
        EXPECT_EQ(cashbook::dumpAll(*db), before);
    }
}

// An entry without a line writes no row, so it takes no journal number: it is
// refused with "No Entries" and leaves every table (the counter included) as
// it was, whatever the mode and the system-reference box.
TEST_F(CashBookTest, EntryWithoutALineTakesNoNumber)
{
    setOption("LastJournalNo", 12);
    setOption("AutoIncrJournalRef", true);
    for (const CashBookMode mode : {CashBookMode::Journal, CashBookMode::CashBook}) {
        for (const bool systemReference : {true, false}) {
            SCOPED_TRACE(testing::Message() << int(mode) << " system reference " << systemReference);
            const QString before = cashbook::dumpAll(*db);
            const CashBookPostResult r = post(CashBookEntry(mode), 3, systemReference);
            EXPECT_FALSE(r.posted);
            EXPECT_FALSE(r.journalNumber.has_value());
            ASSERT_TRUE(r.refusal.has_value());
            EXPECT_EQ(r.refusal->title, QStringLiteral("No Entries"));
            EXPECT_EQ(r.refusal->text, QStringLiteral("There are no entries to Accept!"));
            EXPECT_EQ(cashbook::dumpAll(*db), before);
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastJournalNo FROM [Company Setup] WHERE BranchCode = '000'")).toLongLong(),
              12);
}

// An allocation the open item no longer takes (gone, or settled meanwhile by
// another clerk) refuses the whole entry with "Aging Error".
TEST_F(CashBookTest, AllocationPastTheOutstandingAmountRefusesTheEntry)
{
    for (const char *meanwhile : {"UPDATE DrsTrans SET Paid = -60 WHERE [Transaction] = 'INV100'",
                                  "DELETE FROM DrsTrans WHERE [Transaction] = 'INV100'"}) {
        SCOPED_TRACE(meanwhile);
        CashBookEntry entry(CashBookMode::Journal);
        CashBookLine receipt = line(QStringLiteral("1100"), "-100", QStringLiteral("C1"));
        receipt.takeAllocation(cashbook::wholeAllocation(invoiceId(), cur("-100")));
        entry.store(receipt);
        entry.store(line(QStringLiteral("8400"), "100"));
        exec(QString::fromLatin1(meanwhile));
        const QString before = cashbook::dumpAll(*db);
        const CashBookPostResult r = post(entry);
        ASSERT_TRUE(r.refusal.has_value());
        EXPECT_EQ(r.refusal->title, QStringLiteral("Aging Error"));
        EXPECT_EQ(r.refusal->text, QStringLiteral("An error has occurred in the aging / clearing procedure relating "
                                                  "to C1. Correct the above and try again!"));
        EXPECT_EQ(cashbook::dumpAll(*db), before);
    }
}

// Supplier lines: a journal or purchase journal moves the supplier's period
// column by the row's signed amount, the sign a supplier invoice gives it (a
// credit of 100 as an invoice of 100: minus 100); a purchase journal leaves
// its row open.
TEST_F(CashBookTest, SupplierLinesByMode)
{
    const struct {
        const char *name;
        CashBookMode mode;
        const char *amount;
        const char *actual3;
        const char *type;
        const char *paid;
        int periodCleared;
    } cases[] = {
            {"journal debit", CashBookMode::Journal, "100", "100", "JN", "-100", 3},
            {"journal credit", CashBookMode::Journal, "-100", "-100", "JN", "100", 3},
            {"purchase journal credit", CashBookMode::PurchaseOrder, "-100", "-100", "PO", "0", 100},
            {"cash book payment", CashBookMode::CashBook, "100", "0", "CB", "-100", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("UPDATE Creditors SET Actual3 = 0"));
        books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, QStringLiteral("00")));
        const std::int64_t last = scalar(QStringLiteral("SELECT MAX(ID) FROM CrsTrans")).toLongLong();
        CashBookEntry entry(c.mode);
        entry.store(line(QStringLiteral("2100"), c.amount, QStringLiteral("S1")));
        entry.store(line(QStringLiteral("5000"), c.amount[0] == '-' ? "100" : "-100"));
        ASSERT_TRUE(post(entry).posted);
        EXPECT_EQ(money(QStringLiteral("SELECT Actual3 FROM Creditors WHERE Code = 'S1'")), cur(c.actual3));
        EXPECT_EQ(row(QStringLiteral("SELECT [Type], Amount, Paid, PeriodCleared, Clear, PeriodReconciled FROM "
                                     "CrsTrans WHERE ID > ?"),
                      {last}),
                  QStringLiteral("%1|%2|%3|%4|False|100")
                          .arg(QString::fromLatin1(c.type), cur(c.amount).toString(), cur(c.paid).toString())
                          .arg(c.periodCleared));
        expectBooks();
    }
}

// A customer line in a journal or purchase journal always carries "JN".
TEST_F(CashBookTest, CustomerRowsOfJournalsCarryJN)
{
    for (CashBookMode mode : {CashBookMode::Journal, CashBookMode::PurchaseOrder}) {
        CashBookEntry entry(mode);
        entry.store(line(QStringLiteral("1100"), "50", QStringLiteral("C1")));
        entry.store(line(QStringLiteral("4000"), "-50"));
        ASSERT_TRUE(post(entry).posted);
    }
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT([Type]) FROM DrsTrans WHERE ID > ?"), {invoiceId()}),
              QStringLiteral("JN,JN"));
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT([Type]) FROM LedTrans WHERE Code = '4000'")),
              QStringLiteral("JN,PO"));
    expectBooks();
}

// An entry of the previous year moves the brought-forward balance and the
// previous-year column of the period, never a current-year column.
TEST_F(CashBookTest, PreviousYearPeriodMovesThePreviousYearColumns)
{
    CashBookEntry entry(CashBookMode::Journal);
    CashBookLine a = line(QStringLiteral("5000"), "75");
    a.date = cashbook::periodM2Date();
    CashBookLine b = line(QStringLiteral("2100"), "-75", QStringLiteral("S1"));
    b.date = cashbook::periodM2Date();
    entry.store(a);
    entry.store(b);
    ASSERT_TRUE(post(entry, -2).posted);
    EXPECT_EQ(row(QStringLiteral("SELECT Actual0, Year1Actual10, Actual10, Actual3 FROM GeneralLedger WHERE "
                                 "BranchCode = '000' AND Code = '5000'")),
              QStringLiteral("75|75|0|0"));
    EXPECT_EQ(row(QStringLiteral("SELECT Year1Actual10, Actual10 FROM Creditors WHERE Code = 'S1'")),
              QStringLiteral("-75|0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LedTrans WHERE Period = -2")).toLongLong(), 2);
    expectBooks();
}

// The ledger and the accounts have period columns for this year and the last
// only: an entry the calendar places two years back (or further) is refused as
// a date outside the financial years, before anything is written; the
// earliest and latest periods that have columns still post.
TEST_F(CashBookTest, AnEntryTwoYearsBackIsRefusedAsOutsideTheYears)
{
    const struct {
        int period;
        QDate date;
        bool posts;
    } cases[] = {
            {12, QDate(2024, 12, 31), true}, {1, QDate(2024, 1, 1), true},      {0, QDate(2023, 12, 31), true},
            {-11, QDate(2023, 1, 1), true},  {-12, QDate(2022, 12, 31), false}, {-14, QDate(2022, 10, 15), false},
            {-23, QDate(2022, 1, 1), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.period);
        const QString before = cashbook::dumpAll(*db);
        CashBookEntry entry(CashBookMode::CashBook);
        CashBookLine a = line(QStringLiteral("8400"), "40");
        a.date = vb::Date(c.date);
        CashBookLine b = line(QStringLiteral("2100"), "-40", QStringLiteral("S1"));
        b.date = vb::Date(c.date);
        entry.store(a);
        entry.store(b);
        const CashBookPostResult r = post(entry, c.period);
        EXPECT_EQ(r.posted, c.posts);
        if (c.posts) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LedTrans WHERE Period = ?"), {Variant(c.period)})
                              .toLongLong(),
                      2);
            continue;
        }
        ASSERT_TRUE(r.refusal.has_value());
        EXPECT_EQ(r.refusal->title, QStringLiteral("Invalid Date"));
        EXPECT_TRUE(r.refusal->text.contains(QStringLiteral(" is outside the financial year of this set of accounts ")))
                << r.refusal->text.toStdString();
        EXPECT_EQ(r.refusal->icon, MsgIcon::Critical);
        EXPECT_EQ(cashbook::dumpAll(*db), before);
    }
    expectBooks();
}

// A purchase journal marks the received order's lines in the same transaction.
TEST_F(CashBookTest, PurchaseJournalMarksTheOrderLines)
{
    for (const char *order : {"PO1", "PO1", "PO2"})
        exec(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo, Supplier) VALUES ('00', "
                            "'000', ?, 'S1')"),
             {QString::fromLatin1(order)});
    CashBookEntry entry(CashBookMode::PurchaseOrder);
    entry.addOrder({QStringLiteral("000"), QStringLiteral("PO1")});
    entry.store(line(QStringLiteral("5000"), "114"));
    entry.store(line(QStringLiteral("2100"), "-114", QStringLiteral("S1")));
    ASSERT_TRUE(post(entry).posted);
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(OrderNo || '=' || SupplierUpdated) FROM PurchaseOrders")),
              QStringLiteral("PO1=1,PO1=1,PO2=0"));

    // A refused one marks nothing.
    exec(QStringLiteral("UPDATE PurchaseOrders SET SupplierUpdated = 0"));
    CashBookEntry refused(CashBookMode::PurchaseOrder);
    refused.addOrder({QStringLiteral("000"), QStringLiteral("PO2")});
    refused.store(line(QStringLiteral("5000"), "114"));
    refused.store(line(QStringLiteral("2100"), "-114", QStringLiteral("S9")));
    EXPECT_FALSE(post(refused).posted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(SupplierUpdated) FROM PurchaseOrders")).toLongLong(), 0);
}

// The journal of an indent names its lines: exactly those are marked, not the
// rest of their orders.
TEST_F(CashBookTest, PurchaseJournalMarksTheNamedLinesOnly)
{
    for (const char *order : {"PO1", "PO1", "PO2"})
        exec(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo, Supplier) VALUES ('00', "
                            "'000', ?, 'S1')"),
             {QString::fromLatin1(order)});
    CashBookEntry entry(CashBookMode::PurchaseOrder);
    entry.addOrder({QString(), QString(), {2, 3}});
    entry.store(line(QStringLiteral("5000"), "114"));
    entry.store(line(QStringLiteral("2100"), "-114", QStringLiteral("S1")));
    ASSERT_TRUE(post(entry).posted);
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(OrderNo || '=' || SupplierUpdated) FROM PurchaseOrders")),
              QStringLiteral("PO1=0,PO1=1,PO2=1"));
}

// Two clerks built the journal of one indent: the second to post finds its
// lines updated by the first and is refused, writing nothing, unless its clerk
// agreed to update the supplier again when the journal was built.
TEST_F(CashBookTest, APurchaseJournalOfLinesUpdatedMeanwhileIsRefused)
{
    exec(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo, Supplier) VALUES ('00', '000', "
                        "'PO1', 'S1'), ('00', '000', 'PO1', 'S1')"));
    const auto journal = [&](bool updateAgain) {
        CashBookEntry entry(CashBookMode::PurchaseOrder);
        // Built with the Yes after the first posting: both lines stood updated then.
        entry.addOrder({QString(),
                        QString(),
                        {1, 2},
                        updateAgain,
                        updateAgain ? std::vector<std::int64_t>{1, 2} : std::vector<std::int64_t>{}});
        entry.store(line(QStringLiteral("5000"), "114"));
        entry.store(line(QStringLiteral("2100"), "-114", QStringLiteral("S1")));
        return entry;
    };
    const CashBookEntry first = journal(false);
    const CashBookEntry second = journal(false);
    ASSERT_TRUE(post(first).posted);
    const Variant ledgerRows = scalar(QStringLiteral("SELECT COUNT(*) FROM LedTrans"));
    const Variant supplierRows = scalar(QStringLiteral("SELECT COUNT(*) FROM CrsTrans"));

    const CashBookPostResult refused = post(second);
    EXPECT_FALSE(refused.posted);
    ASSERT_TRUE(refused.refusal.has_value());
    EXPECT_EQ(refused.refusal->title, QStringLiteral("Accounts Already Updated"));
    EXPECT_EQ(refused.refusal->text,
              QStringLiteral("This supplier has already been updated for this order.\n\nS1   Order # PO1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LedTrans")), ledgerRows);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CrsTrans")), supplierRows);
    expectBooks();

    // Built with the clerk's Yes to "Accounts Already Updated", it posts.
    EXPECT_TRUE(post(journal(true)).posted);
    expectBooks();
}

// The clerk's Yes to "Accounts Already Updated" covers the lines that were
// updated when the journal was built, not a line another clerk's journal
// updates afterwards: that one is refused as any line updated meanwhile, so
// the supplier is not credited twice for it without a question.
TEST_F(CashBookTest, AYesToUpdateAgainCoversOnlyTheLinesUpdatedWhenTheJournalWasBuilt)
{
    exec(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo, Supplier, SupplierUpdated) "
                        "VALUES ('00', '000', 'PO1', 'S1', 1), ('00', '000', 'PO1', 'S1', 0)"));
    // Built while line 1 stood updated: the clerk agreed to update it again.
    const auto journal = [&](std::vector<std::int64_t> lines) {
        CashBookEntry entry(CashBookMode::PurchaseOrder);
        entry.addOrder({QString(), QString(), std::move(lines), true, {1}});
        entry.store(line(QStringLiteral("5000"), "114"));
        entry.store(line(QStringLiteral("2100"), "-114", QStringLiteral("S1")));
        return entry;
    };
    const CashBookEntry mine = journal({1, 2});
    {
        // Another clerk, on a connection of its own, posts the journal of line 2 first.
        auto other = Database::open(QDir(tempDir()).filePath(QStringLiteral("company.db")));
        CashBookEntry theirs(CashBookMode::PurchaseOrder);
        theirs.addOrder({QString(), QString(), {2}});
        theirs.store(line(QStringLiteral("5000"), "114"));
        theirs.store(line(QStringLiteral("2100"), "-114", QStringLiteral("S1")));
        CashBookPostRequest r;
        r.company = QStringLiteral("00");
        r.user = QStringLiteral("OTHER");
        r.period = 3;
        ASSERT_TRUE(postCashBookEntry(*other, theirs, r).posted);
    }
    const Variant supplierRows = scalar(QStringLiteral("SELECT COUNT(*) FROM CrsTrans"));
    const CashBookPostResult refused = post(mine);
    EXPECT_FALSE(refused.posted);
    ASSERT_TRUE(refused.refusal.has_value());
    EXPECT_EQ(refused.refusal->text,
              QStringLiteral("This supplier has already been updated for this order.\n\nS1   Order # PO1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CrsTrans")), supplierRows);
    expectBooks();

    // Without another clerk's journal in between, the Yes lets the journal post.
    exec(QStringLiteral("UPDATE PurchaseOrders SET SupplierUpdated = 0 WHERE rowid = 2"));
    EXPECT_TRUE(post(mine).posted);
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(SupplierUpdated) FROM PurchaseOrders")), QStringLiteral("1,1"));
    expectBooks();
}

// A partly allocated payment leaves its own transaction open whatever the
// cleared flag says; the settled invoice takes the period only when cleared.
TEST_F(CashBookTest, OwnTransactionClearedOnlyWhenSettled)
{
    const struct {
        const char *name;
        const char *allocated;
        bool cleared;
        int ownPeriodCleared;
        int invoicePeriodCleared;
    } cases[] = {
            {"whole, cleared", "-100", true, 3, 3},
            {"whole, not cleared", "-100", false, 100, 100},
            {"part, cleared", "-60", true, 100, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("UPDATE DrsTrans SET Paid = 0, PeriodCleared = 100 WHERE [Transaction] = 'INV100'"));
        CashBookEntry entry(CashBookMode::Journal);
        CashBookLine receipt = line(QStringLiteral("1100"), "-100", QStringLiteral("C1"));
        receipt.takeAllocation(cashbook::wholeAllocation(invoiceId(), cur(c.allocated), c.cleared));
        entry.store(receipt);
        entry.store(line(QStringLiteral("8400"), "100"));
        ASSERT_TRUE(post(entry).posted);
        EXPECT_EQ(scalar(QStringLiteral("SELECT PeriodCleared FROM DrsTrans ORDER BY ID DESC LIMIT 1")).toLongLong(),
                  c.ownPeriodCleared);
        EXPECT_EQ(scalar(QStringLiteral("SELECT PeriodCleared FROM DrsTrans WHERE ID = ?"), {invoiceId()}).toLongLong(),
                  c.invoicePeriodCleared);
    }
}

// A settled invoice reopened by typing its whole amount in the allocation
// window (a dishonoured receipt journalled back), then posted: the invoice is
// open again by its whole amount, the journal line's own transaction is
// cleared by it, the receipt stays settled, and the customer's balance and
// ageing move by the line, so the open items add up to the balance.
TEST_F(CashBookTest, ASettledInvoiceReopenedByTypingItsAmountPostsOpenAgain)
{
    exec(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Transaction], [Date], [Type], Amount, "
                        "Paid, AgeCurr, Period, PeriodCleared) VALUES ('00', '000', 'C1', 'REC1', '2024-02-20', 'CB', "
                        "-100, 100, -100, 2, 2)"));
    exec(QStringLiteral("UPDATE DrsTrans SET Paid = -100, PeriodCleared = 2 WHERE [Transaction] = 'INV100'"));
    exec(QStringLiteral("UPDATE Debtors SET BalCurr = 0 WHERE Code = 'C1'"));
    books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, QStringLiteral("00")));

    AllocationRow invoice;
    invoice.transactionId = invoiceId();
    invoice.reference = QStringLiteral("INV100");
    invoice.type = QStringLiteral("IN");
    invoice.amount = cur("100");
    invoice.paid = cur("-100");
    invoice.period = 2;
    AgingAllocation window(cur("100"), 3, {}, {invoice}, false);
    ASSERT_FALSE(window.typeAllocation(0, cur("100")).has_value());
    EXPECT_EQ(window.balPaid(), Currency());
    EXPECT_TRUE(window.markAllCleared());

    CashBookEntry entry(CashBookMode::Journal);
    CashBookLine back = line(QStringLiteral("1100"), "100", QStringLiteral("C1"));
    back.takeAllocation(window.result());
    entry.store(back);
    entry.store(line(QStringLiteral("8400"), "-100"));
    const CashBookPostResult r = post(entry);
    ASSERT_TRUE(r.posted) << (r.refusal ? r.refusal->text.toStdString() : std::string());

    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT([Transaction] || ':' || Amount || ':' || Paid || ':' || "
                                  "PeriodCleared, ',') FROM (SELECT * FROM DrsTrans WHERE Code = 'C1' ORDER BY ID)")),
              QStringLiteral("INV100:100:0:100,REC1:-100:100:2,R1:100:-100:3"));
    EXPECT_EQ(row(QStringLiteral("SELECT BalCurr, Bal30Days, Bal60Days, Bal90Days, Bal120Days FROM Debtors WHERE "
                                 "Code = 'C1'")),
              QStringLiteral("0|100|0|0|0"));
    EXPECT_EQ(money(QStringLiteral("SELECT money_sum(money_add(Amount, Paid)) FROM DrsTrans WHERE Code = 'C1'")),
              cur("100"));
    expectBooks();
}

// A receipt or payment whose rest the allocation window apportioned over the
// oldest amounts: the account's ageing takes the whole amount by bucket, the
// open items only what was allocated to them, and the line's own transaction
// is closed by its bucket total. Nothing is marked cleared, so every row the
// allocation touched stays on an open-item statement, whose amounts then add
// up to the account's balance.
TEST_F(CashBookTest, ARestApportionedOverTheOldestAmountsStaysInTheAgeingAndOnTheStatement)
{
    const struct {
        const char *name;
        CashBookMode mode;
        const char *table;
        const char *master;
        const char *ledger;
        const char *code;
        const char *firstOpen; // the fixture's open item, period 2
        int olderAmount;       // a second open item, period 1
        const char *amount;    // the line, signed
        const char *typed;     // typed against the older item
        int sign;              // +1 customer, -1 supplier
    } cases[] = {
            {"cash book receipt", CashBookMode::CashBook, "DrsTrans", "Debtors", "1100", "C1", "INV100", 80, "-150",
             "-30", 1},
            {"journal supplier payment", CashBookMode::Journal, "CrsTrans", "Creditors", "2100", "S1", "SI200", -80,
             "250", "30", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = QString::fromLatin1(c.table);
        const QString master = QString::fromLatin1(c.master);
        const QString code = QString::fromLatin1(c.code);
        // The older item, with the account's balance; the books are checked from here.
        exec(QStringLiteral("INSERT INTO %1 (CompanyCode, BranchCode, Code, [Transaction], [Date], [Type], Amount, "
                            "AgeCurr, Period, PeriodCleared) VALUES ('00', '000', ?, 'OLD1', '2024-01-10', 'OB', ?, "
                            "?, 1, 100)")
                     .arg(table),
             {code, c.olderAmount, c.olderAmount});
        exec(QStringLiteral("UPDATE %1 SET BalCurr = money_add(BalCurr, ?) WHERE Code = ?").arg(master),
             {c.olderAmount, code});
        books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, QStringLiteral("00")));
        const std::int64_t first = scalar(QStringLiteral("SELECT ID FROM %1 WHERE [Transaction] = ?").arg(table),
                                          {QString::fromLatin1(c.firstOpen)})
                                           .toLongLong();
        const std::int64_t older =
                scalar(QStringLiteral("SELECT ID FROM %1 WHERE [Transaction] = 'OLD1'").arg(table)).toLongLong();
        const Currency firstAmount = money(QStringLiteral("SELECT Amount FROM %1 WHERE ID = ?").arg(table), {first});

        // As at period 3 the first item is 30 days old, the older one 60.
        std::vector<AllocationRow> rows(2);
        rows[0].transactionId = first;
        rows[0].amount = firstAmount;
        rows[0].period = 2;
        rows[1].transactionId = older;
        rows[1].amount = Currency(c.olderAmount);
        rows[1].period = 1;
        AgingAllocation window(cur(c.amount), 3,
                               {Currency(), firstAmount, Currency(c.olderAmount), Currency(), Currency()}, rows, false);
        window.toggle(0);
        ASSERT_FALSE(window.typeAllocation(1, cur(c.typed)).has_value());
        ASSERT_TRUE(window.hasRemainder());
        window.spreadRemainder();
        const AllocationResult accepted = window.result();
        // The rest (20) went to the 60-day bucket; the rows carry only what was typed or taken.
        EXPECT_EQ(accepted.buckets,
                  (std::array<Currency, 5>{Currency(), -firstAmount, Currency(c.sign * -50), Currency(), Currency()}));
        Currency rowTotal;
        for (const AllocatedRow &r : accepted.rows) rowTotal += r.allocate;
        EXPECT_EQ(rowTotal, -firstAmount + cur(c.typed));
        EXPECT_FALSE(accepted.markAllCleared);

        CashBookEntry entry(c.mode);
        CashBookLine payment = line(QString::fromLatin1(c.ledger), c.amount, code, QStringLiteral("PAY1"));
        payment.takeAllocation(accepted);
        entry.store(payment);
        entry.store(line(QStringLiteral("8400"), (Currency() - cur(c.amount)).toFixed(2).toLatin1().constData()));
        const CashBookPostResult r = post(entry);
        ASSERT_TRUE(r.posted) << (r.refusal ? r.refusal->text.toStdString() : std::string());

        // The line's own transaction: its ageing is the window's buckets, closed by their total, not cleared.
        EXPECT_EQ(row(QStringLiteral(
                              "SELECT Amount, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, money_add(Amount, "
                              "Paid), PeriodCleared FROM %1 WHERE [Transaction] = 'PAY1'")
                              .arg(table)),
                  QStringLiteral("%1|0|%2|%3|0|0|0|100")
                          .arg(QString::fromLatin1(c.amount), Variant(-firstAmount).toText(),
                               QString::number(c.sign * -50)));
        // Each open item is paid by exactly its allocation and stays uncleared.
        EXPECT_EQ(money(QStringLiteral("SELECT Paid FROM %1 WHERE ID = ?").arg(table), {first}), -firstAmount);
        EXPECT_EQ(money(QStringLiteral("SELECT Paid FROM %1 WHERE ID = ?").arg(table), {older}), cur(c.typed));
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(PeriodCleared) FROM %1 WHERE Code = ?").arg(table), {code}),
                  QStringLiteral("100,100,100"));

        // The account's ageing moved by the buckets: it adds up to its balance,
        // and it is what a rebuild from the rows' own buckets gives.
        const Currency balance =
                money(QStringLiteral("SELECT money_sum(Amount) FROM %1 WHERE Code = ?").arg(table), {code});
        EXPECT_EQ(balance, Currency(c.olderAmount) + firstAmount + cur(c.amount));
        EXPECT_EQ(row(QStringLiteral("SELECT BalCurr, Bal30Days, Bal60Days, Bal90Days, Bal120Days FROM %1 WHERE Code "
                                     "= ?")
                              .arg(master),
                      {code}),
                  QStringLiteral("%1|%2|%3|0|0")
                          .arg(Variant(firstAmount + Currency(c.olderAmount)).toText(), Variant(-firstAmount).toText(),
                               QString::number(c.sign * -50)));
        EXPECT_EQ(money(QStringLiteral("SELECT money_add(money_add(money_add(BalCurr, Bal30Days), money_add(Bal60Days, "
                                       "Bal90Days)), Bal120Days) FROM %1 WHERE Code = ?")
                                .arg(master),
                        {code}),
                  balance);
        // Rebuilt as at period 3: a row of period p adds its buckets 3 - p older.
        std::array<Currency, 5> rebuilt{};
        Statement s(*db, QStringLiteral("SELECT Period, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days FROM %1 "
                                        "WHERE Code = ?")
                                 .arg(table));
        s.bindAll({code});
        while (s.step()) {
            const int shift = 3 - int(s.value(0).toLongLong());
            for (int i = 0; i < 5; ++i) rebuilt[size_t(std::min(i + shift, 4))] += s.value(i + 1).toCurrency();
        }
        EXPECT_EQ(rebuilt,
                  (std::array<Currency, 5>{Currency(), Currency(), Currency(c.sign * 30), Currency(), Currency()}));
        Currency rebuiltTotal;
        for (const Currency &b : rebuilt) rebuiltTotal += b;
        EXPECT_EQ(rebuiltTotal, balance);
        // The open-item statement for period 3 (unsettled, or settled in period 3
        // or later) lists every row the allocation touched: its amounts add up
        // to the balance, the apportioned rest included.
        EXPECT_EQ(money(QStringLiteral("SELECT money_sum(Amount) FROM %1 WHERE Code = ? AND (money_add(Amount, Paid) "
                                       "<> 0 OR PeriodCleared >= 3)")
                                .arg(table),
                        {code}),
                  balance);
        expectBooks();
    }
}
