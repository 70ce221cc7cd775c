// The account transactions enquiry as values: the account's own rows only,
// the balance brought forward and its 0.009 threshold, the running balance in
// date / reference / ID order, pages that carry the balance on, and the
// refill's decisions (no data, the 1998-line limit and its fallback).

#include "accounts/accounts_fixture.h"

#include "accounts/core/AccountTransactions.h"

#include <algorithm>
#include <optional>

namespace {

class AccountTransactionsTest : public AccountsFixture {
protected:
    std::int64_t trans(const QString &code, const vb::Date &date, const QString &ref, const char *amount, int period,
                       const QString &branch = QStringLiteral("000"), const QString &company = QStringLiteral("00"))
    {
        Currency c;
        Currency::tryParse(QString::fromLatin1(amount), c);
        return addTrans("DrsTrans", company, branch, code, date, ref, QStringLiteral("IN"), Variant(c), period);
    }
    QString money(const Currency &c) const { return c.toFixed(2); }
};

TEST_F(AccountTransactionsTest, OnlyTheAccountsRowsWithBroughtForwardAndRunningBalance)
{
    trans("C1", vb::Date(2024, 3, 5), "A1", "100", 1);
    trans("C1", vb::Date(2024, 4, 5), "A2", "-30", 2);
    // The same code at another branch and in another company.
    trans("C1", vb::Date(2024, 4, 6), "B1", "999", 2, QStringLiteral("001"));
    trans("C1", vb::Date(2024, 4, 7), "X1", "555", 2, QStringLiteral("000"), QStringLiteral("01"));
    AccountTransactions t(*db, AccountKind::Customer, key("C1"));

    const TransactionSummary s = t.summarise(2, 12);
    EXPECT_EQ(s.rows, 2);
    EXPECT_EQ(s.inRange, 1);
    EXPECT_EQ(money(s.broughtForward), QStringLiteral("100.00"));
    EXPECT_TRUE(s.hasBroughtForwardLine());

    const std::vector<TransactionLine> lines = t.firstPage(2, 12, 100);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].reference, QStringLiteral("A2"));
    EXPECT_EQ(money(lines[0].amount), QStringLiteral("-30.00"));
    EXPECT_EQ(money(lines[0].balance), QStringLiteral("70.00"));
}

TEST_F(AccountTransactionsTest, BroughtForwardLineOnlyBeyondNinePointNineThousandths)
{
    struct Case {
        const char *amount;
        bool line;
    };
    const Case cases[] = {{"0.0091", true}, {"0.009", false}, {"-0.009", false}, {"-0.0091", true}, {"0", false}};
    for (const Case &c : cases) {
        sql("DELETE FROM DrsTrans");
        trans("C1", vb::Date(2024, 3, 1), "P", c.amount, 1);
        AccountTransactions t(*db, AccountKind::Customer, key("C1"));
        const ListingPlan plan = planListing(t, QStringLiteral("2"), QStringLiteral("12"), [] { return 1; });
        EXPECT_EQ(plan.summary.hasBroughtForwardLine(), c.line) << c.amount;
        // Nothing in the range: the BFWD line alone, or "No Data To Display".
        EXPECT_EQ(plan.show, c.line ? ListingPlan::Show::Lines : ListingPlan::Show::NoData) << c.amount;
        if (!c.line) { EXPECT_EQ(plan.label, QStringLiteral("No Data To Display")); }
    }
}

TEST_F(AccountTransactionsTest, FromAfterToShowsTheBroughtForwardLineOrNothing)
{
    trans("C1", vb::Date(2024, 3, 5), "A1", "100", 1);
    trans("C1", vb::Date(2024, 6, 5), "A2", "20", 4);
    AccountTransactions t(*db, AccountKind::Customer, key("C1"));
    ListingPlan plan = planListing(t, QStringLiteral("5"), QStringLiteral("2"), {});
    EXPECT_EQ(plan.show, ListingPlan::Show::Lines);
    EXPECT_EQ(plan.summary.inRange, 0);
    EXPECT_EQ(money(plan.summary.broughtForward), QStringLiteral("120.00"));
    EXPECT_TRUE(t.firstPage(5, 2, 10).empty());

    plan = planListing(t, QStringLiteral("1"), QStringLiteral("0"), {});
    EXPECT_EQ(plan.show, ListingPlan::Show::NoData);
}

TEST_F(AccountTransactionsTest, PeriodTextsAreWholeNumbersWithinSixteenBits)
{
    EXPECT_EQ(enquiryPeriod(QStringLiteral("3.7")), 3);
    EXPECT_EQ(enquiryPeriod(QStringLiteral("-0.5")), -1);
    EXPECT_EQ(enquiryPeriod(QStringLiteral("abc")), 0);
    EXPECT_EQ(enquiryPeriod(QString()), 0);
    EXPECT_EQ(enquiryPeriod(QStringLiteral("32767")), 32767);
    EXPECT_EQ(enquiryPeriod(QStringLiteral("32768")), std::nullopt);
    EXPECT_EQ(enquiryPeriod(QStringLiteral("-32769")), std::nullopt);

    trans("C1", vb::Date(2024, 3, 5), "A1", "100", 1);
    AccountTransactions t(*db, AccountKind::Customer, key("C1"));
    const ListingPlan plan = planListing(t, QStringLiteral("1"), QStringLiteral("99999"), {});
    EXPECT_EQ(plan.show, ListingPlan::Show::NoData);
    EXPECT_EQ(plan.label, QStringLiteral("No Data To Display"));
}

TEST_F(AccountTransactionsTest, RowsOutsideTheRangeMoveTheBalanceAtTheirPlace)
{
    // Period 3 dated between two period-1 rows; the range is period 1 only.
    trans("C1", vb::Date(2024, 3, 1), "R1", "10", 1);
    trans("C1", vb::Date(2024, 3, 2), "R2", "5", 3);
    trans("C1", vb::Date(2024, 3, 3), "R3", "1", 1);
    AccountTransactions t(*db, AccountKind::Customer, key("C1"));
    const auto lines = t.firstPage(1, 1, 10);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(money(lines[0].balance), QStringLiteral("10.00"));
    EXPECT_EQ(money(lines[1].balance), QStringLiteral("16.00"));
}

TEST_F(AccountTransactionsTest, OrderIsDateReferenceIdAndPagesCarryTheBalanceOn)
{
    // A previous-year row, then one day with several references (one missing, two equal).
    trans("C1", vb::Date(2024, 1, 10), "OLD", "1000", -1);
    const vb::Date day(2024, 5, 1);
    const std::int64_t b1 = trans("C1", day, "B", "1", 3);
    db->execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], Amount, Period) VALUES "
                               "('00', '000', 'C1', ?, 2, 3)"),
                {Variant(day)});
    const std::int64_t noRef = db->lastInsertRowId();
    const std::int64_t a1 = trans("C1", day, "a", "4", 3);
    const std::int64_t b2 = trans("C1", day, "b", "8", 3);
    trans("C1", vb::Date(2024, 6, 1), "Z", "16", 4);
    AccountTransactions t(*db, AccountKind::Customer, key("C1"));

    const auto all = t.firstPage(1, 12, 100);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].id, noRef); // no reference comes first
    EXPECT_EQ(all[1].id, a1);
    EXPECT_EQ(all[2].id, b1); // "B" and "b" are equal: by ID
    EXPECT_EQ(all[3].id, b2);
    EXPECT_EQ(money(all[0].balance), QStringLiteral("1002.00"));
    EXPECT_EQ(money(all[4].balance), QStringLiteral("1031.00"));

    // Two lines a page gives the same lines and balances.
    std::vector<TransactionLine> paged = t.firstPage(1, 12, 2);
    while (true) {
        const auto next = t.nextPage(1, 12, paged.back(), 2);
        if (next.empty()) break;
        paged.insert(paged.end(), next.begin(), next.end());
    }
    ASSERT_EQ(paged.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(paged[i].id, all[i].id) << i;
        EXPECT_EQ(paged[i].balance, all[i].balance) << i;
    }
    EXPECT_EQ(money(t.balanceBefore(all[2].orderKey())), QStringLiteral("1006.00"));
}

TEST_F(AccountTransactionsTest, EachListingReadsItsOwnRangesLastLine)
{
    trans("C1", vb::Date(2024, 3, 1), "R1", "1", 1);
    trans("C1", vb::Date(2024, 3, 2), "R2", "2", 1);
    trans("C1", vb::Date(2024, 3, 3), "R3", "4", 2);
    AccountTransactions t(*db, AccountKind::Customer, key("C1"));
    // A line a page: every page of the listing, by reference, with the last balance.
    const auto listing = [&](int from, int to) {
        std::vector<TransactionLine> page = t.firstPage(from, to, 1);
        QStringList refs;
        Currency balance;
        while (!page.empty()) {
            refs << page.back().reference;
            balance = page.back().balance;
            page = t.nextPage(from, to, page.back(), 1);
        }
        return refs.join(',') + ':' + money(balance);
    };
    EXPECT_EQ(listing(1, 1), "R1,R2:3.00");
    // A row posted later in the range: the next listing goes on to it.
    trans("C1", vb::Date(2024, 3, 4), "R4", "8", 1);
    EXPECT_EQ(listing(1, 1), "R1,R2,R4:15.00");
    EXPECT_EQ(listing(1, 2), "R1,R2,R3,R4:15.00");
    // A page of another range than the last listing's goes to that range's own end.
    const std::vector<TransactionLine> first = t.firstPage(1, 1, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(t.firstPage(2, 2, 1).back().reference, "R3"); // its range ends at R3
    QStringList refs;
    for (const TransactionLine &l : t.nextPage(1, 1, first.back(), 10)) refs << l.reference;
    EXPECT_EQ(refs.join(','), "R2,R4");
}

TEST_F(AccountTransactionsTest, FirstPageFromEitherEndMatchesTheWholeListing)
{
    // Rows out of period order, without dates or references, equal references
    // in other letter cases: every range's first page (read from the nearer end
    // of the account) against the whole account listed in order by hand.
    struct Row {
        std::optional<vb::Date> date;
        const char *ref; // nullptr: no reference
        const char *amount;
        int period;
    };
    const Row rows[] = {
            {vb::Date(2023, 1, 5), "H1", "500", -2},
            {vb::Date(2023, 6, 5), "H2", "-20.5", -1},
            {std::nullopt, "N1", "7", -1},
            {vb::Date(2023, 9, 1), nullptr, "3.25", 0},
            {vb::Date(2024, 3, 1), "r1", "100", 1},
            {vb::Date(2024, 3, 1), "R1", "-40", 2},
            {vb::Date(2024, 3, 2), "A", "12", 4},
            {vb::Date(2024, 4, 1), "B", "-0.01", 2},
            {vb::Date(2024, 5, 1), nullptr, "60", 4},
            {vb::Date(2024, 5, 1), "C", "-60", 4},
            {vb::Date(2024, 6, 1), "D", "1", 5},
            {std::nullopt, nullptr, "2", 1},
    };
    struct Expected {
        std::optional<vb::Date> date;
        QString ref;
        bool hasRef;
        std::int64_t id;
        Currency amount;
        int period;
    };
    std::vector<Expected> all;
    for (const Row &r : rows) {
        Currency c;
        Currency::tryParse(QString::fromLatin1(r.amount), c);
        db->execute(
                QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Amount, "
                               "Period) VALUES ('00', '000', 'C1', ?, ?, ?, ?)"),
                {r.date ? Variant(*r.date) : Variant(), r.ref ? Variant(QString::fromLatin1(r.ref)) : Variant(),
                 Variant(c), Variant(r.period)});
        all.push_back({r.date, QString::fromLatin1(r.ref ? r.ref : "").toLower(), r.ref != nullptr,
                       db->lastInsertRowId(), c, r.period});
    }
    // Nulls first, references without regard to case, then ID.
    std::sort(all.begin(), all.end(), [](const Expected &a, const Expected &b) {
        if (a.date.has_value() != b.date.has_value()) return !a.date.has_value();
        if (a.date && *a.date != *b.date) return *a.date < *b.date;
        if (a.hasRef != b.hasRef) return !a.hasRef;
        if (a.ref != b.ref) return a.ref < b.ref;
        return a.id < b.id;
    });
    AccountTransactions t(*db, AccountKind::Customer, key("C1"));
    for (const auto &[from, to] : std::vector<std::pair<int, int>>{{4, 5}, {5, 5}, {2, 4}, {1, 12}, {-2, -1}, {0, 1}}) {
        SCOPED_TRACE(testing::Message() << "range " << from << ".." << to);
        QStringList expected;
        Currency balance;
        for (const Expected &e : all) {
            balance += e.amount;
            if (e.period >= from && e.period <= to) expected << QStringLiteral("%1 %2").arg(e.id).arg(money(balance));
        }
        QStringList got;
        for (const TransactionLine &l : t.firstPage(from, to, 100))
            got << QStringLiteral("%1 %2").arg(l.id).arg(money(l.balance));
        EXPECT_EQ(got, expected);
    }
}

TEST_F(AccountTransactionsTest, MoreThan1998LinesFallBackToTheCurrentPeriod)
{
    // 1998 lines in period 2 and one more in period 3.
    db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1998) "
                               "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Amount, "
                               "Period) SELECT '00', '000', 'C1', '2024-04-10', 'R' || i, 1, 2 FROM n"));
    AccountTransactions t(*db, AccountKind::Customer, key("C1"));
    ListingPlan plan = planListing(t, QStringLiteral("1"), QStringLiteral("12"), [] { return 3; });
    EXPECT_EQ(plan.show, ListingPlan::Show::Lines);
    EXPECT_EQ(plan.summary.inRange, 1998);
    EXPECT_TRUE(plan.messages.empty());

    trans("C1", vb::Date(2024, 5, 10), "LAST", "1", 3);
    int asked = 0;
    plan = planListing(t, QStringLiteral("1"), QStringLiteral("12"), [&] {
        ++asked;
        return 3;
    });
    ASSERT_EQ(plan.messages.size(), 1u);
    EXPECT_EQ(plan.messages[0].title, QStringLiteral("Too Many Records To Display"));
    EXPECT_EQ(plan.messages[0].text, QStringLiteral("Transactions for this account will have to be displayed in more "
                                                    "than 1 screen -  1999. Displaying current period Only"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(plan.periodText, QStringLiteral("3"));
    EXPECT_EQ(plan.from, 3);
    EXPECT_EQ(plan.to, 3);
    EXPECT_EQ(plan.show, ListingPlan::Show::Lines);
    EXPECT_EQ(plan.summary.inRange, 1);
    EXPECT_EQ(money(plan.summary.broughtForward), QStringLiteral("1998.00"));
    // Today's period counted with the range gives the same fallback, whether
    // it is the period the fallback lists or another.
    for (const int likely : {3, 5}) {
        const ListingPlan p = planListing(
                t, QStringLiteral("1"), QStringLiteral("12"), [] { return 3; }, likely);
        EXPECT_EQ(p.from, 3) << likely;
        EXPECT_EQ(p.summary.inRange, 1) << likely;
        EXPECT_EQ(p.summary.rowsBefore, 1998) << likely;
        EXPECT_EQ(p.summary.rowsAfter, 0) << likely;
        EXPECT_EQ(money(p.summary.broughtForward), QStringLiteral("1998.00")) << likely;
        EXPECT_EQ(money(p.summary.total), QStringLiteral("1999.00")) << likely;
    }

    // Today outside the year: period 1; period 2 alone still too large.
    plan = planListing(t, QStringLiteral("1"), QStringLiteral("12"), [] { return 100; });
    EXPECT_EQ(plan.periodText, QStringLiteral("1"));
    EXPECT_EQ(plan.show, ListingPlan::Show::NoData); // nothing in period 1, nothing before it
    plan = planListing(t, QStringLiteral("1"), QStringLiteral("12"), [] { return 2; });
    EXPECT_EQ(plan.messages.size(), 1u); // period 2 holds 1998: shown
    EXPECT_EQ(plan.show, ListingPlan::Show::Lines);
    db->execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], Amount, Period) VALUES "
                               "('00', '000', 'C1', '2024-04-11', 1, 2)"));
    plan = planListing(t, QStringLiteral("1"), QStringLiteral("12"), [] { return 2; });
    ASSERT_EQ(plan.messages.size(), 2u);
    EXPECT_EQ(plan.messages[1].text, QStringLiteral("Transactions for this account will have to be displayed in more "
                                                    "than 1 screen -  1999. Displaying current period Only"));
    EXPECT_EQ(plan.show, ListingPlan::Show::TooMany);
    EXPECT_EQ(plan.label, QStringLiteral("Too Many Records To Display"));
}

TEST_F(AccountTransactionsTest, LedgerAccountsReadTheirBranch)
{
    addTrans("LedTrans", QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("8000"), vb::Date(2024, 3, 1),
             QStringLiteral("J1"), QStringLiteral("JN"), Variant(Currency(50)), 1);
    addTrans("LedTrans", QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("8000"), vb::Date(2024, 3, 1),
             QStringLiteral("J2"), QStringLiteral("JN"), Variant(Currency(7)), 1);
    AccountTransactions t(*db, AccountKind::Ledger, key(QStringLiteral("8000"), QStringLiteral("001")));
    const auto lines = t.firstPage(1, 12, 10);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].reference, QStringLiteral("J2"));
    EXPECT_EQ(money(lines[0].balance), QStringLiteral("7.00"));
}

} // namespace
