// The money of a customer document: sales entries, the overall discount's
// shares, the rows under each option, home amounts and the control row.

#include "customer_posting/core/CustomerPostingAmounts.h"
#include "customer_posting/posting_fixture.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

using posting::cur;

namespace {

const LedgerAccountRef kControl{QStringLiteral("1100"), QStringLiteral("000")};
const LedgerAccountRef kTradeDisc{QStringLiteral("4900"), QStringLiteral("000")};
const LedgerAccountRef kCarriage{QStringLiteral("4500"), QStringLiteral("000")};
const LedgerAccountRef kVat{QStringLiteral("2200"), QStringLiteral("000")};
const LedgerAccountRef kSales{QStringLiteral("4000"), QStringLiteral("000")};
const LedgerAccountRef kSales2{QStringLiteral("4100"), QStringLiteral("000")};

DocumentLedgerInput input(std::vector<LedgerLine> lines, double overallPerc, const char *discount, const char *carriage,
                          const char *vat, SalesLedgerOptions options)
{
    DocumentLedgerInput in;
    in.lines = std::move(lines);
    in.overallDiscPerc = overallPerc;
    in.overallDiscount = cur(discount);
    in.carriage = cur(carriage);
    in.vat = cur(vat);
    in.options = options;
    in.debtorsControl = kControl;
    in.tradeDiscount = kTradeDisc;
    in.carriageAccount = kCarriage;
    in.vatOutput = kVat;
    return in;
}

// "code amount" per row, home currency.
QStringList rows(const DocumentLedger &l)
{
    QStringList out;
    for (const LedgerRowAmount &r : l.rows) out << r.account.code + QLatin1Char(' ') + r.home.toFixed(2);
    return out;
}

// 3 at 20 less 10 %, 1 at 40, overall 5 %, VAT 14 %: nets 54 and 40, discount 4.70, VAT 12.50.
std::vector<LedgerLine> firstExample()
{
    return {{kSales, 3, cur("20"), cur("54")}, {kSales, 1, cur("40"), cur("40")}};
}

} // namespace

TEST(CustomerPostingAmounts, FirstWorkedExampleUnderEachOption)
{
    struct Case {
        const char *name;
        SalesLedgerOptions options;
        QStringList rows;
    } cases[] = {
            {"DebitTradeDisc",
             {true, false},
             {"1100 101.80", "4900 10.70", "4500 0.00", "2200 -12.50", "4000 -100.00"}},
            {"both set: as DebitTradeDisc",
             {true, true},
             {"1100 101.80", "4900 10.70", "4500 0.00", "2200 -12.50", "4000 -100.00"}},
            {"ShowTradeDisc", {false, true}, {"1100 101.80", "4500 0.00", "2200 -12.50", "4000 -100.00", "4000 10.70"}},
            {"neither", {false, false}, {"1100 101.80", "4500 0.00", "2200 -12.50", "4000 -89.30"}},
    };
    for (const Case &k : cases) {
        const DocumentLedger l = buildDocumentLedger(input(firstExample(), 5, "4.70", "0", "12.50", k.options));
        EXPECT_EQ(rows(l), k.rows) << k.name;
        EXPECT_EQ(l.total, cur("101.80")) << k.name;
        EXPECT_EQ(l.goods, cur("94")) << k.name;
        EXPECT_EQ(l.lineDiscounts, cur("6")) << k.name;
        ASSERT_EQ(l.entries.size(), 1u) << k.name;
        EXPECT_EQ(l.entries[0].firstLine, 1);
    }
}

TEST(CustomerPostingAmounts, SecondWorkedExampleAndItsDoubleAtRateTwo)
{
    // 1 x 50 less 10 %, 1 x 55, overall 10 %, carriage 20, VAT 15 %, DebitTradeDisc.
    const std::vector<LedgerLine> lines = {{kSales, 1, cur("50"), cur("45")}, {kSales, 1, cur("55"), cur("55")}};
    DocumentLedgerInput in = input(lines, 10, "10", "20", "16.50", {true, false});
    EXPECT_EQ(rows(buildDocumentLedger(in)),
              QStringList({"1100 126.50", "4900 15.00", "4500 -20.00", "2200 -16.50", "4000 -105.00"}));
    in.exchangeRate = 2;
    const DocumentLedger doubled = buildDocumentLedger(in);
    EXPECT_EQ(rows(doubled), QStringList({"1100 253.00", "4900 30.00", "4500 -40.00", "2200 -33.00", "4000 -210.00"}));
    EXPECT_EQ(doubled.controlHome(), cur("253"));
    EXPECT_EQ(doubled.rows[0].document, cur("126.50")); // the document currency stays
}

TEST(CustomerPostingAmounts, HalfCentsRoundAwayFromZero)
{
    // 0.5 x 0.25 is 0.125 exactly: the gross (and so the trade discount row) and
    // every home amount at a rate of 0.5 round to the cent away from zero.
    struct Case {
        const char *name;
        bool creditNote;
        double rate;
        QStringList rows;
    } cases[] = {
            {"invoice", false, 1, {"1100 0.13", "4900 0.00", "4500 0.00", "2200 0.00", "4000 -0.13"}},
            {"invoice at 0.5", false, 0.5, {"1100 0.13", "4900 0.00", "4500 0.00", "2200 0.00", "4000 -0.13"}},
            {"credit note at 0.5", true, 0.5, {"1100 -0.13", "4900 0.00", "4500 0.00", "2200 0.00", "4000 0.13"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<LedgerLine> lines = {{kSales, 0.5, cur("0.25"), cur("0.13")}};
        const std::vector<LedgerLine> atRate = {{kSales, 1, cur("0.25"), cur("0.25")}};
        DocumentLedgerInput in = input(k.rate == 1 ? lines : atRate, 0, "0", "0", "0", {true, false});
        in.creditNote = k.creditNote;
        in.exchangeRate = k.rate;
        EXPECT_EQ(rows(buildDocumentLedger(in)), k.rows);
    }
}

TEST(CustomerPostingAmounts, CreditNoteMirrorsTheInvoice)
{
    DocumentLedgerInput in = input(firstExample(), 5, "4.70", "0", "12.50", {false, true});
    in.creditNote = true;
    EXPECT_EQ(rows(buildDocumentLedger(in)),
              QStringList({"1100 -101.80", "4500 0.00", "2200 12.50", "4000 100.00", "4000 -10.70"}));
}

TEST(CustomerPostingAmounts, EntriesByAccountAndBranchInFirstLineOrderAndTheDiscountRestOnTheLargest)
{
    const LedgerAccountRef salesNorth{QStringLiteral("4000"), QStringLiteral("001")};
    // Overall 10 % of the entries' nets 10.10, 20.05 and 0: shares 1.01, 2.01 and 0, which make O = 3.02.
    const std::vector<LedgerLine> lines = {{kSales2, 1, cur("10.05"), cur("10.05")},
                                           {salesNorth, 1, cur("20.05"), cur("20.05")},
                                           {kSales2, 1, cur("0.05"), cur("0.05")},
                                           {kSales, 1, cur("0"), cur("0")}};
    const DocumentLedger l = buildDocumentLedger(input(lines, 10, "3.02", "0", "0", {false, false}));
    ASSERT_EQ(l.entries.size(), 3u);
    EXPECT_EQ(l.entries[0].account, kSales2);
    EXPECT_EQ(l.entries[0].firstLine, 1);
    EXPECT_EQ(l.entries[0].net, cur("10.10"));
    EXPECT_EQ(l.entries[1].account, salesNorth);
    EXPECT_EQ(l.entries[1].firstLine, 2);
    EXPECT_EQ(l.entries[2].account, kSales);
    EXPECT_EQ(l.entries[2].firstLine, 4);
    EXPECT_EQ(l.entries[0].share, cur("1.01"));
    EXPECT_EQ(l.entries[1].share, cur("2.01"));
    EXPECT_EQ(l.entries[2].share, cur("0"));
    // Shares of 5 % of 0.05 and 0.15 round to 0.00 and 0.01; O of 0.02 leaves a
    // cent, which goes to the entry with the larger net (4100).
    const std::vector<LedgerLine> rest = {{kSales, 1, cur("0.05"), cur("0.05")},
                                          {kSales2, 1, cur("0.15"), cur("0.15")}};
    const DocumentLedger r = buildDocumentLedger(input(rest, 5, "0.02", "0", "0", {false, false}));
    EXPECT_EQ(r.entries[0].share, cur("0"));
    EXPECT_EQ(r.entries[1].share, cur("0.02"));
    EXPECT_EQ(rows(r), QStringList({"1100 0.18", "4500 0.00", "2200 0.00", "4000 -0.05", "4100 -0.13"}));
}

TEST(CustomerPostingAmounts, EveryDocumentBalancesAtAnyQuantityRateAndOption)
{
    QRandomGenerator rng(20240415);
    for (int i = 0; i < 2000; ++i) {
        std::vector<LedgerLine> lines;
        const int n = 1 + int(rng.bounded(6));
        Currency goods;
        for (int k = 0; k < n; ++k) {
            const double q = double(rng.bounded(1, 5000)) / 100.0;
            const Currency p = Currency::fromRaw(rng.bounded(1, 10'000'000));
            const double d = double(rng.bounded(0, 50));
            const Currency net = roundMoney((p.toDouble() - p.toDouble() * d / 100.0) * q);
            goods += net;
            lines.push_back({k % 2 ? kSales : kSales2, q, p, net});
        }
        const double overall = double(rng.bounded(0, 20));
        const Currency discount = roundMoney(goods.toDouble() * overall / 100.0);
        const Currency vat = roundMoney((goods - discount).toDouble() * 0.15);
        DocumentLedgerInput in = input(lines, overall, "0", "12.34", "0", {rng.bounded(2) == 1, rng.bounded(2) == 1});
        in.overallDiscount = discount;
        in.vat = vat;
        in.exchangeRate = double(rng.bounded(1, 300000)) / 10000.0;
        in.creditNote = rng.bounded(2) == 1;
        const DocumentLedger l = buildDocumentLedger(in);
        Currency home, document;
        for (const LedgerRowAmount &r : l.rows) {
            home += r.home;
            document += r.document;
            EXPECT_EQ(r.home, roundMoney(r.home)); // whole cents
        }
        ASSERT_EQ(home, Currency()) << "case " << i;
        ASSERT_EQ(document, Currency()) << "case " << i;
        EXPECT_EQ(l.rows[0].document, in.creditNote ? -l.total : l.total);
        EXPECT_EQ(l.total, goods - discount + cur("12.34") + vat);
    }
}
