// The allocation window's arithmetic: a row allocated or released by a double
// click, a typed allocation and its bound, the age buckets, and the remainder
// spread over the oldest buckets on Accept.

#include "tav_test.h"

#include "cashbook/core/AgingAllocation.h"
#include "cashbook/core/AgingMessages.h"

#include "test_values.h"
#include "value/format.h"

#include <gtest/gtest.h>

namespace {

using tavtest::cur;

AllocationRow row(const char *amount, const char *paid, int period, std::int64_t id = 1)
{
    AllocationRow r;
    r.rowId = id;
    r.transactionId = id;
    r.amount = cur(amount);
    r.paid = cur(paid);
    r.period = period;
    return r;
}

std::array<Currency, 5> buckets(const char *c, const char *d30, const char *d60, const char *d90, const char *d120)
{
    return {cur(c), cur(d30), cur(d60), cur(d90), cur(d120)};
}

QString text(const std::array<Currency, 5> &b)
{
    QStringList parts;
    for (const Currency &c : b) parts << c.toString();
    return parts.join(QLatin1Char(' '));
}

} // namespace

TEST(AgingAllocation, AgingCalcBalTakesNoMoreThanTheRemainderOrTheOpenBucket)
{
    struct Case {
        const char *remainder, *account, *payment, *expected;
    } cases[] = {
            {"-100", "60", "-20", "-40"}, // the bucket is cleared
            {"-30", "60", "-20", "-30"},  // the bucket takes the whole remainder
            {"-100", "0", "0", "0"},      // nothing open
            {"-100", "-10", "0", "0"},    // open the other way
            {"100", "-60", "20", "40"},   // a supplier payment clears the bucket
            {"30", "-60", "0", "30"},     // ... or goes wholly into it
            {"100", "10", "0", "0"},      // a customer-sided bucket takes nothing of a supplier payment
            {"0", "60", "0", "0"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.remainder) + " " + k.account + " " + k.payment);
        EXPECT_EQ(AgingAllocation::AgingCalcBal(cur(k.remainder), cur(k.account), cur(k.payment)), cur(k.expected));
    }
}

TEST(AgingAllocation, RowsAgeByFinancialPeriods)
{
    struct Case {
        int rowPeriod, bucket;
    } cases[] = {{5, 0}, {7, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4}, {-3, 4}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.rowPeriod);
        EXPECT_EQ(AgingAllocation::bucketOf(5, k.rowPeriod), k.bucket);
    }
}

TEST(AgingAllocation, DoubleClickAllocatesTheOutstandingAmountAndASecondReleasesIt)
{
    struct Case {
        const char *name, *amount, *paid;
        int period;
        const char *allocate, *balPaid, *pay;
    } cases[] = {
            {"never paid, current", "100", "0", 5, "-100", "0", "-100 0 0 0 0"},
            {"part paid, 90 days", "100", "-40", 2, "-60", "-40", "0 0 0 -60 0"},
            // A settled invoice reopens by its whole settlement.
            {"settled", "100", "-100", 1, "100", "-200", "0 0 0 0 100"},
            // A half-cent paid is still settled away whole, never past the amount.
            {"a trace paid", "100", "-0.005", 4, "-99.995", "-0.005", "0 -99.995 0 0 0"},
            {"supplier invoice, later period", "-80", "0", 7, "80", "-180", "80 0 0 0 0"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        AgingAllocation a(cur("-100"), 5, {}, {row(k.amount, k.paid, k.period)}, false);
        EXPECT_EQ(a.toggle(0), cur(k.allocate));
        EXPECT_EQ(a.row(0).allocate, cur(k.allocate));
        EXPECT_EQ(a.balPaid(), cur(k.balPaid));
        EXPECT_EQ(text(a.pay()), QString::fromLatin1(k.pay));
        EXPECT_TRUE(a.markAllCleared());

        EXPECT_EQ(a.toggle(0), Currency());
        EXPECT_EQ(a.balPaid(), cur("-100"));
        EXPECT_EQ(text(a.pay()), QStringLiteral("0 0 0 0 0"));
    }
}

TEST(AgingAllocation, DoubleClickAllocatesNoMoreThanIsLeftToAllocate)
{
    // Two open rows of the account; the first is double-clicked, then the second.
    struct Case {
        const char *name, *total, *first, *second;
        const char *allocateFirst, *allocateSecond, *balPaid;
        bool cleared;
    } cases[] = {
            {"credit note smaller than the invoice", "-14.38", "28.75", "5", "-14.38", "0", "0", false},
            {"receipt covering the first, part of the second", "-30", "28.75", "5", "-28.75", "-1.25", "0", false},
            {"receipt covering both", "-40", "28.75", "5", "-28.75", "-5", "-6.25", true},
            // Nothing left: the click allocates nothing and changes nothing, the
            // payment still counts as settled in full.
            {"receipt used up by the first", "-28.75", "28.75", "5", "-28.75", "0", "0", true},
            {"supplier payment used up by the first", "28.75", "-28.75", "-5", "28.75", "0", "0", true},
            {"supplier credit note smaller than the invoice", "10", "-28.75", "-5", "10", "0", "0", false},
            // Matching open items against each other: no amount, no limit.
            {"no amount to allocate", "0", "28.75", "-5", "-28.75", "5", "23.75", true},
            // A credit row adds to what is left to allocate and is never cut.
            {"a credit row", "-10", "-25", "28.75", "25", "-28.75", "-6.25", true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        AgingAllocation a(cur(k.total), 5, {}, {row(k.first, "0", 5, 1), row(k.second, "0", 4, 2)}, false);
        EXPECT_EQ(a.toggle(0), cur(k.allocateFirst));
        EXPECT_EQ(a.toggle(1), cur(k.allocateSecond));
        EXPECT_EQ(a.balPaid(), cur(k.balPaid));
        EXPECT_EQ(a.pay()[0] + a.pay()[1], cur(k.total) - cur(k.balPaid));
        EXPECT_EQ(a.markAllCleared(), k.cleared);
        EXPECT_EQ(a.hasRemainder(), !cur(k.balPaid).isZero());
    }
}

TEST(AgingAllocation, ARowCutToWhatIsLeftAndReleasedLeavesThePaymentCleared)
{
    // A receipt of 100; the invoice of 150 is double-clicked by mistake (cut
    // to the 100 left, so settled in part), released, and the invoice of 100
    // double-clicked instead: the receipt settles that invoice in full.
    AgingAllocation a(cur("-100"), 5, {}, {row("150", "0", 5, 1), row("100", "0", 4, 2)}, false);
    EXPECT_EQ(a.toggle(0), cur("-100"));
    EXPECT_FALSE(a.markAllCleared());
    EXPECT_FALSE(a.result().markAllCleared);
    EXPECT_EQ(a.toggle(0), Currency());
    EXPECT_EQ(a.toggle(1), cur("-100"));
    EXPECT_EQ(a.balPaid(), Currency());
    EXPECT_TRUE(a.markAllCleared());
    EXPECT_TRUE(a.result().markAllCleared);

    // A cut row given its whole outstanding amount by typing is no longer
    // settled in part; a typed part counts as a cut does, only while the row
    // stays allocated so (a part mistyped, then released, leaves a payment
    // that settles its rows in full cleared).
    AgingAllocation typed(cur("-150"), 5, {}, {row("120", "0", 5, 1), row("40", "0", 5, 2)}, false);
    EXPECT_EQ(typed.toggle(1), cur("-40"));
    EXPECT_EQ(typed.toggle(0), cur("-110"));
    EXPECT_FALSE(typed.markAllCleared());
    EXPECT_EQ(typed.toggle(1), Currency());
    EXPECT_FALSE(typed.typeAllocation(0, cur("-120")).has_value());
    EXPECT_TRUE(typed.markAllCleared());
    EXPECT_FALSE(typed.typeAllocation(0, cur("-100")).has_value());
    EXPECT_FALSE(typed.markAllCleared());
    EXPECT_EQ(typed.toggle(0), Currency());
    EXPECT_EQ(typed.toggle(1), cur("-40"));
    EXPECT_FALSE(typed.typeAllocation(0, cur("-60")).has_value());
    EXPECT_FALSE(typed.markAllCleared());
    EXPECT_FALSE(typed.typeAllocation(0, cur("-110")).has_value());
    EXPECT_EQ(typed.balPaid(), Currency());
    EXPECT_FALSE(typed.markAllCleared()); // 110 of 120: still settled in part
    EXPECT_FALSE(typed.typeAllocation(0, Currency()).has_value());
    EXPECT_TRUE(typed.markAllCleared());
    EXPECT_TRUE(typed.result().markAllCleared);
}

TEST(AgingAllocation, TypedAllocationStaysWithinTheAmountOutstanding)
{
    // An invoice of 100 with 40 paid, already allocated -60 by a double click.
    struct Case {
        const char *typed;
        bool accepted;
        const char *balPaid, *pay90;
        bool markAllCleared;
    } cases[] = {
            {"25", true, "-125", "25", false}, // BalPaid down by 85, the bucket up by 85
            {"-60", true, "-40", "-60", true}, // settles the row in full: still cleared
            {"-60.004", true, "-39.996", "-60.004", true},
            {"-30", true, "-70", "-30", false},
            {"40", true, "-140", "40", false},     // reopens the part paid: Paid back to 0
            {"-60.01", false, "-40", "-60", true}, // past the amount
            {"-100", false, "-40", "-60", true},
            {"40.01", false, "-40", "-60", true}, // past zero
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.typed);
        AgingAllocation a(cur("-100"), 5, {}, {row("100", "-40", 2)}, false);
        a.toggle(0);
        const std::optional<MsgRequest> refusal = a.typeAllocation(0, cur(k.typed));
        EXPECT_EQ(!refusal, k.accepted);
        if (refusal) {
            EXPECT_EQ(refusal->title, QStringLiteral("Invalid Allocation"));
            EXPECT_EQ(refusal->text, QStringLiteral("The allocation cannot settle more than the amount outstanding on "
                                                    "this transaction."));
            EXPECT_EQ(a.row(0).allocate, cur("-60")); // the cell keeps its value
        } else {
            EXPECT_EQ(a.row(0).allocate, cur(k.typed));
        }
        EXPECT_EQ(a.balPaid(), cur(k.balPaid));
        EXPECT_EQ(a.pay()[3], cur(k.pay90));
        EXPECT_EQ(a.markAllCleared(), k.markAllCleared);
    }
}

// Typing into a row what a double click allocates there leaves the payment
// counted as settled in full, as the double click does: the whole outstanding
// amount of an open row, or the whole amount of a row settled before (which
// reopens it by its earlier settlement). Anything else typed clears it.
TEST(AgingAllocation, TypedAllocationAsADoubleClickMakesItKeepsThePaymentCleared)
{
    struct Case {
        const char *name, *amount, *paid, *typed;
        bool markAllCleared;
    } cases[] = {
            {"open invoice settled", "100", "0", "-100", true},
            {"part-paid invoice settled", "100", "-40", "-60", true},
            {"settled invoice reopened whole", "100", "-100", "100", true},
            {"settled supplier invoice reopened whole", "-80", "80", "-80", true},
            {"settled invoice reopened in part", "100", "-100", "50", false},
            {"open invoice settled in part", "100", "0", "-30", false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        AgingAllocation typed(cur("-100"), 5, {}, {row(k.amount, k.paid, 5)}, false);
        ASSERT_FALSE(typed.typeAllocation(0, cur(k.typed)).has_value());
        EXPECT_EQ(typed.markAllCleared(), k.markAllCleared);
        if (!k.markAllCleared) continue;
        AgingAllocation clicked(cur("-100"), 5, {}, {row(k.amount, k.paid, 5)}, false);
        EXPECT_EQ(clicked.toggle(0), cur(k.typed));
        EXPECT_EQ(clicked.markAllCleared(), typed.markAllCleared());
    }
}

TEST(AgingAllocation, TypedAllocationOnASupplierInvoiceKeepsItsOwnSide)
{
    AgingAllocation a(cur("100"), 5, {}, {row("-100", "0", 5)}, false);
    EXPECT_TRUE(a.typeAllocation(0, cur("-1")).has_value());
    EXPECT_TRUE(a.typeAllocation(0, cur("100.01")).has_value());
    EXPECT_FALSE(a.typeAllocation(0, cur("100")).has_value());
    EXPECT_EQ(a.balPaid(), Currency());
    EXPECT_EQ(a.pay()[0], cur("100"));
    EXPECT_TRUE(a.markAllCleared());
}

TEST(AgingAllocation, TypedAllocationTakesNoMoreThanIsLeftToAllocate)
{
    // A receipt of -100 over an invoice of 100 (current) and one of 300 (30
    // days); a typed allocation that would use up more of the receipt than is
    // left is refused as a double click would cut it, and changes nothing.
    struct Case {
        const char *name;
        bool allocateFirst; // the first invoice double-clicked before the typing
        const char *typed;
        bool accepted;
        const char *balPaid, *pay30;
    } cases[] = {
            {"the whole receipt on the second", false, "-100", true, "0", "-100"},
            {"more than the receipt", false, "-150", false, "-100", "0"},
            {"nothing left after the first", true, "-50", false, "0", "0"},
            {"a cent beyond what is left", false, "-100.01", false, "-100", "0"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        AgingAllocation a(cur("-100"), 5, {}, {row("100", "0", 5, 1), row("300", "0", 4, 2)}, false);
        if (k.allocateFirst) a.toggle(0);
        const std::optional<MsgRequest> refusal = a.typeAllocation(1, cur(k.typed));
        EXPECT_EQ(!refusal, k.accepted);
        if (refusal) {
            EXPECT_EQ(refusal->title, QStringLiteral("Invalid Allocation"));
            EXPECT_EQ(refusal->text,
                      QStringLiteral("The allocation cannot be more than the amount still to allocate."));
            EXPECT_EQ(a.row(1).allocate, Currency());
        }
        EXPECT_EQ(a.balPaid(), cur(k.balPaid));
        EXPECT_EQ(a.pay()[1], cur(k.pay30));
    }
    // With the amount grown by a credit row, the invoice may take the credit too.
    AgingAllocation a(cur("-100"), 5, {}, {row("-25", "0", 5, 1), row("300", "0", 4, 2)}, false);
    EXPECT_EQ(a.toggle(0), cur("25"));
    EXPECT_FALSE(a.typeAllocation(1, cur("-125")).has_value());
    EXPECT_EQ(a.balPaid(), Currency());
    // Matching open items against each other (no amount) is not limited.
    AgingAllocation m(Currency(), 5, {}, {row("300", "0", 4, 2)}, false);
    EXPECT_FALSE(m.typeAllocation(0, cur("-300")).has_value());
}

TEST(AgingAllocation, RemainderSpreadsOverTheOldestOpenBucketsThenTheCurrentOne)
{
    struct Case {
        const char *name, *total;
        std::array<Currency, 5> account;
        const char *paid60; // a row of 60 days allocated first ("" for none)
        const char *pay;
    } cases[] = {
            // Remainder -150, 120 days 60, 90 days 0, 60 days 200 with -20 paid: -60 and -90.
            {"customer receipt", "-170", buckets("0", "0", "200", "0", "60"), "20", "0 0 -110 0 -60"},
            {"more than is open", "-500", buckets("0", "50", "0", "0", "100"), "", "-350 -50 0 0 -100"},
            {"supplier payment", "300", buckets("0", "0", "0", "-100", "-50"), "", "150 0 0 100 50"},
            // The 30-day bucket is open the other way: skipped.
            {"credit in a bucket", "-100", buckets("0", "-40", "30", "0", "0"), "", "-70 0 -30 0 0"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<AllocationRow> rows;
        if (*k.paid60) rows.push_back(row(k.paid60, "0", 3));
        AgingAllocation a(cur(k.total), 5, k.account, rows, false);
        if (*k.paid60) a.toggle(0);
        ASSERT_TRUE(a.hasRemainder());
        const MsgRequest q =
                AgingMessages::balanceToBeAged(vb::Format(Variant(a.balPaid()), QStringLiteral("Currency")));
        EXPECT_EQ(q.title, QStringLiteral("Balnce To Be Aged"));
        EXPECT_TRUE(q.text.startsWith(QStringLiteral("The balance of ")));
        EXPECT_TRUE(q.text.endsWith(QStringLiteral(" will be allocated/apportioned against the oldest amounts.\n\nTo "
                                                   "accept this select Yes, to return to the aging screen select No")));
        EXPECT_EQ(q.buttons, MsgButtons::YesNo);
        EXPECT_EQ(q.icon, MsgIcon::Question);
        a.spreadRemainder();
        EXPECT_EQ(a.balPaid(), Currency());
        EXPECT_EQ(text(a.pay()), QString::fromLatin1(k.pay));
        EXPECT_FALSE(a.markAllCleared());
        EXPECT_EQ(a.result().bucketTotal(), cur(k.total));
    }
}

TEST(AgingAllocation, ARemainderOfATenthOfACentIsNoRemainder)
{
    EXPECT_FALSE(AgingAllocation(cur("-0.001"), 5, {}, {}, false).hasRemainder());
    EXPECT_FALSE(AgingAllocation(cur("0.001"), 5, {}, {}, false).hasRemainder());
    EXPECT_TRUE(AgingAllocation(cur("-0.0011"), 5, {}, {}, false).hasRemainder());
}

TEST(AgingAllocation, PreparedAllocationsCountUnlessTheyAreCleared)
{
    std::vector<AllocationRow> rows{row("-200", "0", 2, 1), row("-80", "30", 7, 2), row("-10", "0", 5, 3)};
    rows[0].allocate = cur("50"); // part of an invoice, 90 days
    rows[1].allocate = cur("50"); // the rest of one, later than FinPeriod: current
    AgingAllocation kept(cur("200"), 5, {}, rows, true);
    EXPECT_EQ(kept.balPaid(), cur("100"));
    EXPECT_EQ(text(kept.pay()), QStringLiteral("50 0 0 50 0"));
    EXPECT_FALSE(kept.markAllCleared()); // the first row is not settled in full

    AgingAllocation fresh(cur("200"), 5, {}, rows, false);
    EXPECT_EQ(fresh.balPaid(), cur("200"));
    EXPECT_EQ(text(fresh.pay()), QStringLiteral("0 0 0 0 0"));
    EXPECT_TRUE(fresh.markAllCleared());
    EXPECT_EQ(fresh.row(0).allocate, Currency());
}

// A supplier payment of 200 put aside with the invoice of 500 double-clicked
// by mistake (cut to the 200) and taken up again: the row comes back settled
// in part, so the payment is not cleared while it stays so; released, and
// the invoice of 200 allocated in full instead, the payment is settled in
// full and counts as cleared, as it does without the entry put aside.
TEST(AgingAllocation, APreparedRowSettledInPartCountsOnlyWhileItStaysAllocated)
{
    std::vector<AllocationRow> rows{row("-500", "0", 4, 1), row("-200", "0", 5, 2)};
    rows[0].allocate = cur("200");
    AgingAllocation kept(cur("200"), 5, {}, rows, true);
    EXPECT_FALSE(kept.markAllCleared());
    EXPECT_EQ(kept.toggle(0), Currency());
    EXPECT_EQ(kept.toggle(1), cur("200"));
    EXPECT_EQ(kept.balPaid(), Currency());
    EXPECT_TRUE(kept.markAllCleared());
    EXPECT_TRUE(kept.result().markAllCleared);
    // Allocated again in part, it counts again.
    EXPECT_EQ(kept.toggle(1), Currency());
    EXPECT_EQ(kept.toggle(0), cur("200"));
    EXPECT_FALSE(kept.markAllCleared());
}

// Prepared allocations kept for an amount smaller than they are leave the
// rows holding more than the amount: that is no remainder to spread, and a
// row left to allocate, or the amount allocated exactly, is none either.
TEST(AgingAllocation, PreparedAllocationsBeyondTheAmountAreToldFromARemainder)
{
    const struct {
        const char *what, *amount, *allocated;
        bool remainder, beyond;
    } cases[] = {
            {"a payment smaller than the batch", "250", "300", true, true},
            {"a payment larger than the batch", "350", "300", true, false},
            {"a payment of the batch", "300", "300", false, false},
            {"nothing to allocate", "0", "300", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<AllocationRow> rows{row("-500", "0", 2, 1)};
        rows[0].allocate = cur(c.allocated);
        const AgingAllocation kept(cur(c.amount), 3, {}, rows, true);
        EXPECT_EQ(kept.hasRemainder(), c.remainder);
        EXPECT_EQ(kept.allocatedBeyondAmount(), c.beyond);
    }
    // A credit the rows hold more of than its amount (the other sign).
    AgingAllocation credit(cur("-100"), 4, {}, {row("100", "0", 4, 7)}, false);
    ASSERT_FALSE(credit.typeAllocation(0, cur("-100")));
    EXPECT_FALSE(credit.allocatedBeyondAmount());
    std::vector<AllocationRow> held{row("500", "0", 4, 7)};
    held[0].allocate = cur("-150");
    EXPECT_TRUE(AgingAllocation(cur("-100"), 4, {}, held, true).allocatedBeyondAmount());
}

TEST(AgingAllocation, ResultCarriesTheRowsAllocatedBeyondNineTenthsOfACent)
{
    AgingAllocation a(cur("-100"), 4, {}, {row("100", "0", 4, 7), row("100", "0", 4, 8), row("100", "0", 4, 9)}, false);
    ASSERT_FALSE(a.typeAllocation(0, cur("-0.009")));
    ASSERT_FALSE(a.typeAllocation(1, cur("-0.0091")));
    const AllocationResult r = a.result();
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].transactionId, 8);
    EXPECT_EQ(r.rows[0].allocate, cur("-0.0091"));
    EXPECT_EQ(r.period, 4);
    EXPECT_EQ(r.buckets[0], cur("-0.0181"));
    EXPECT_FALSE(r.markAllCleared);
}
