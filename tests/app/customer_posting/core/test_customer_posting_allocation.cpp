// A credit note's allocation: the customer's buckets, its own transaction and
// the open items it settles, Paid moved relatively and never past what is owed.

#include "customer_posting/posting_fixture.h"

#include "customer_posting/core/CustomerDocumentPoster.h"
#include "customer_posting/messages.h"
#include "errors/error_texts.h"

#include <array>

using namespace posting;

namespace {

// A credit note of 100.00 (net 100, no VAT).
DocumentModel credit100()
{
    return document(DocumentKind::CustomerCreditNote, {line(QStringLiteral("A1"), 1, 100, 0, 0)});
}

AllocationResult allocate(std::int64_t id, const char *amount, bool markAllCleared = true)
{
    AllocationResult a;
    a.buckets[0] = cur("-100");
    a.rows.push_back({id, cur(amount)});
    a.markAllCleared = markAllCleared;
    return a;
}

} // namespace

class AllocationTest : public PostingTest {
protected:
    // An invoice of 100.00 to C1 (net 100, no VAT); returns its DrsTrans ID.
    std::int64_t invoice100()
    {
        const QString doc = postOk(document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 1, 100, 0, 0)}));
        return scalar("SELECT ID FROM DrsTrans WHERE [Transaction] = ?", {doc}).toLongLong();
    }
    QString item(std::int64_t id) { return row("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?", {id}); }
};

TEST_F(AllocationTest, FullAllocationSettlesTheInvoiceAndPartOfItLeavesItOpen)
{
    const std::int64_t a = invoice100();
    const std::int64_t b = invoice100();
    postOk(credit100(), allocate(a, "-100"));
    EXPECT_EQ(item(a), QStringLiteral("-100|4"));
    DocumentModel partial = document(DocumentKind::CustomerCreditNote, {line(QStringLiteral("A1"), 1, 40, 0, 0)});
    AllocationResult forty = allocate(b, "-40");
    forty.buckets[0] = cur("-40");
    postOk(partial, forty);
    EXPECT_EQ(item(b), QStringLiteral("-40|100"));
    // Each credit note's own row is closed at once.
    EXPECT_EQ(row("SELECT COUNT(*) FROM DrsTrans WHERE Type = 'CN' AND money_add(Amount, Paid) = 0 AND "
                  "PeriodCleared = 4"),
              QStringLiteral("2"));
    expectBooks();
}

TEST_F(AllocationTest, AnotherClerksPaymentCountsAndAnOverAllocationIsAnAgingError)
{
    const std::int64_t a = invoice100();
    // Another clerk paid 40 meanwhile.
    exec("UPDATE DrsTrans SET Paid = -40 WHERE ID = ?", {a});

    const QString before = dumpAll(*db);
    const PostResult over = post(credit100(), {}, allocate(a, "-100"));
    ASSERT_EQ(over.refusal.size(), 1u);
    EXPECT_EQ(over.refusal.front().title, QStringLiteral("Aging Error"));
    EXPECT_EQ(over.refusal.front().text,
              QStringLiteral("An error has occurred in the aging / clearing procedure relating to C1. Correct the "
                             "above and try again!"));
    EXPECT_EQ(over.refusal.front().icon, MsgIcon::Critical);
    EXPECT_EQ(dumpAll(*db), before);

    DocumentModel sixty = document(DocumentKind::CustomerCreditNote, {line(QStringLiteral("A1"), 1, 60, 0, 0)});
    AllocationResult rest = allocate(a, "-60");
    rest.buckets[0] = cur("-60");
    postOk(sixty, rest);
    EXPECT_EQ(item(a), QStringLiteral("-100|4"));
    expectBooks();
}

TEST_F(AllocationTest, AllocatedItemDeletedMeanwhileIsAnAgingError)
{
    const std::int64_t a = invoice100();
    exec("DELETE FROM DrsTrans WHERE ID = ?", {a});
    const QString before = dumpAll(*db);
    const PostResult r = post(credit100(), {}, allocate(a, "-100"));
    ASSERT_EQ(r.refusal.size(), 1u);
    EXPECT_EQ(r.refusal.front().title, QStringLiteral("Aging Error"));
    EXPECT_EQ(dumpAll(*db), before);
}

TEST_F(AllocationTest, AllocationsOfAtMostAHalfCentAreNotWritten)
{
    const std::int64_t a = invoice100();
    const std::int64_t b = invoice100();
    AllocationResult small;
    small.buckets[0] = cur("-100");
    small.rows = {{a, cur("-0.009")}, {b, cur("-0.0091")}};
    small.markAllCleared = false;
    postOk(credit100(), small);
    EXPECT_EQ(item(a), QStringLiteral("0|100"));
    EXPECT_EQ(item(b), QStringLiteral("-0.0091|100"));
}

// An item is settled when what it still owes is under half a cent, not only
// when Paid is exactly the amount turned round.
TEST_F(AllocationTest, AnItemLeftOwingLessThanHalfACentIsSettled)
{
    const struct {
        const char *allocate;
        const char *item; // Paid|PeriodCleared after
    } cases[] = {
            {"-99.996", "-99.996|4"},
            {"-100.004", "-100.004|4"},
            {"-99.995", "-99.995|100"},
            {"-99.99", "-99.99|100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.allocate);
        const std::int64_t a = invoice100();
        postOk(credit100(), allocate(a, c.allocate));
        EXPECT_EQ(item(a), QString::fromLatin1(c.item));
    }
    expectBooks();
}

TEST_F(AllocationTest, SettledItemStaysOpenWhenTheWindowDidNotMarkAllCleared)
{
    const std::int64_t a = invoice100();
    postOk(credit100(), allocate(a, "-100", false));
    EXPECT_EQ(item(a), QStringLiteral("-100|100"));
    EXPECT_EQ(row("SELECT Paid, PeriodCleared FROM DrsTrans WHERE Type = 'CN'"), QStringLiteral("100|100"));
}

// An open item that cannot be written as the allocation is applied (another
// clerk's lock, a value its column refuses) ends the credit note at that
// step: the message names it, and the file is left as it was, the invoice
// open and the credit unposted.
TEST_F(AllocationTest, AFailureWhileApplyingTheAllocationNamesThatStepAndWritesNothing)
{
    const std::int64_t a = invoice100();
    exec("CREATE TRIGGER fail_allocation BEFORE UPDATE ON DrsTrans BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    const QString before = dumpAll(*db);
    const PostResult r = post(credit100(), {}, allocate(a, "-100"));
    EXPECT_FALSE(r.posted());
    ASSERT_TRUE(r.error);
    ASSERT_EQ(r.refusal.size(), 1u);
    EXPECT_EQ(r.refusal.front().title, QStringLiteral(" Aborting Credit Note Update"));
    EXPECT_EQ(r.refusal.front().text,
              QStringLiteral("Updating aging and allocations \n\n  ") + errorDescription(r.error->number));
    EXPECT_EQ(dumpAll(*db), before);
    exec("DROP TRIGGER fail_allocation");
    EXPECT_EQ(item(a), QStringLiteral("0|100"));
    expectBooks();
}

TEST_F(AllocationTest, BucketsAreRoundedToTheCentAndTheRestClosesTheCreditNote)
{
    // A credit of 99.99 dollars at 1.5 is 149.99 at home, the amount the
    // window spreads. 49.9967 in each of three buckets (a typed allocation
    // with its four decimals) rounds to 50.00 each: 150.00 against the credit's
    // 149.99. The rest of -0.01 goes to the newest bucket allocated: the
    // current one when it holds something, else the newest older one (current
    // stays 0).
    exec("UPDATE ForeignExchange SET ExchangeRate = 1.5 WHERE ForeignCurrency = 'USD'");
    const Currency c = cur("-49.9967");
    struct Case {
        const char *name;
        std::array<Currency, 5> buckets;
        const char *item;     // Amount, AgeCurr ... Age120Days, Paid, ForexAmount of the credit note
        const char *customer; // BalCurr ... Bal120Days of F1
    } cases[] = {
            {"current, 30 and 60 days", {c, c, c, Currency(), Currency()}, "-149.99|-49.99|-50|-50|0|0|149.99|-99.99",
             "-49.99|-50|-50|0|0"},
            {"older buckets only", {Currency(), c, c, c, Currency()}, "-149.99|0|-49.99|-50|-50|0|149.99|-99.99",
             "0|-49.99|-50|-50|0"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        exec("UPDATE Debtors SET BalCurr = 0, Bal30Days = 0, Bal60Days = 0, Bal90Days = 0, Bal120Days = 0, "
             "Actual4 = 0 WHERE Code = 'F1'");
        takeBooks();
        const QString before = row("SELECT COALESCE(MAX(ID), 0) FROM DrsTrans");
        DocumentModel m = document(DocumentKind::CustomerCreditNote, {line(QStringLiteral("A1"), 1, 99.99, 0, 0)},
                                   QStringLiteral("F1"));
        AllocationResult a;
        a.buckets = k.buckets;
        a.markAllCleared = true;
        postOk(m, a);
        EXPECT_EQ(row("SELECT Amount, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, Paid, ForexAmount FROM "
                      "DrsTrans WHERE ID > ?",
                      {before.toLongLong()}),
                  QString::fromLatin1(k.item));
        EXPECT_EQ(row("SELECT BalCurr, Bal30Days, Bal60Days, Bal90Days, Bal120Days, Actual4 FROM Debtors WHERE "
                      "Code = 'F1'"),
                  QString::fromLatin1(k.customer) + QStringLiteral("|-149.99"));
        expectBooks();
    }
}

// A customer billed in US dollars at 2: an invoice of 114.00 dollars is an open
// item of 228.00 at home. The allocation window lists it so and spreads the
// credit note's 228.00 at home; the posting applies the buckets and the rows as
// allocated, and the open items, the ageing and the balance agree.
TEST_F(AllocationTest, AForeignCustomersCreditNoteAppliesTheAllocationAsTheWindowMadeItInHomeCurrency)
{
    const std::vector<DocumentLine> lines = {line(QStringLiteral("A1"), 1, 100, 0, 14)};
    const QString inv = postOk(document(DocumentKind::CustomerInvoice, lines, QStringLiteral("F1")));
    const std::int64_t id = scalar("SELECT ID FROM DrsTrans WHERE [Transaction] = ?", {inv}).toLongLong();
    const DocumentModel credit = document(DocumentKind::CustomerCreditNote, lines, QStringLiteral("F1"));
    AllocationResult a;
    a.buckets[0] = cur("-228");
    a.rows.push_back({id, cur("-228")});
    a.markAllCleared = true;
    postOk(credit, a);

    EXPECT_EQ(item(id), QStringLiteral("-228|4"));
    EXPECT_EQ(row("SELECT Amount, ForexAmount, AgeCurr, Paid, PeriodCleared FROM DrsTrans WHERE Type = 'CN'"),
              QStringLiteral("-228|-114|-228|228|4"));
    // The ageing, the balance and the open items agree: nothing is left open.
    EXPECT_EQ(account(QStringLiteral("F1")), QStringLiteral("0|0|0|0|0|0 open: 0"));
    expectBooks();

    // An allocation of the credit in dollars does not add up to it at home.
    AllocationResult dollars;
    dollars.buckets[0] = cur("-114");
    const QString before = dumpAll(*db);
    const PostResult r = post(credit, {}, dollars);
    ASSERT_EQ(r.refusal.size(), 1u);
    EXPECT_EQ(r.refusal.front().text,
              CustomerPostingMessages::allocationIncomplete(QStringLiteral("114.00"), QStringLiteral("228.00")).text);
    EXPECT_EQ(dumpAll(*db), before);
}

// What the allocation window is handed for a foreign customer's credit note:
// the credit at home exactly as the posting writes it, the sum of its rows'
// rounded home amounts (10.03 and VAT 1.50 at 1.25 are 12.54 and 1.88, 14.42
// where 11.53 x 1.25 rounds to 14.41). None for a customer in home currency
// (the document's total is the amount) or one whose rate is not set (the
// posting refuses).
TEST_F(AllocationTest, AForeignCreditIsHandedToTheWindowAtHomeAsThePostingWritesIt)
{
    const struct {
        const char *name;
        const char *customer;
        const char *rate;
        double price;
        std::optional<Currency> home;
    } cases[] = {
            {"home currency", "C1", "2", 100, std::nullopt},
            {"at 2", "F1", "2", 100, cur("230")},
            {"rounded by rows", "F1", "1.25", 10.03, cur("14.42")},
            {"no rate", "F1", "0", 100, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE ForeignExchange SET ExchangeRate = ? WHERE ForeignCurrency = 'USD'",
             {QString::fromLatin1(c.rate)});
        const DocumentModel m =
                document(DocumentKind::CustomerCreditNote, {line(QStringLiteral("A1"), 1, c.price, 0, 15)},
                         QString::fromLatin1(c.customer));
        EXPECT_EQ(CustomerDocumentPoster(db).foreignHomeTotal(m), c.home);
    }
}

TEST_F(AllocationTest, AnAllocationThatDoesNotCoverTheCreditNoteIsRefused)
{
    AllocationResult a;
    a.buckets[0] = cur("-90");
    const QString before = dumpAll(*db);
    const PostResult r = post(credit100(), {}, a);
    ASSERT_EQ(r.refusal.size(), 1u);
    EXPECT_EQ(r.refusal.front().text,
              CustomerPostingMessages::allocationIncomplete(QStringLiteral("90.00"), QStringLiteral("100.00")).text);
    EXPECT_EQ(dumpAll(*db), before);

    // Without any allocation the whole credit lies in the current bucket.
    postOk(credit100());
    EXPECT_EQ(row("SELECT BalCurr, Bal30Days FROM Debtors WHERE Code = 'C1'"), QStringLiteral("-100|0"));
    expectBooks();
}
