// The supplier stock invoice and credit note: receipt rows and unit costs,
// average cost, ledger rows and period columns, the supplier's account, the
// refusals (nothing written), serial units and cost-ledger rows.

#include "supplier_posting/supplier_fixture.h"

#include "customer_posting/core/CustomerDocumentPoster.h"
#include "supplier_posting/core/SupplierDocumentPoster.h"
#include "shell/core/CostLedgerWork.h"
#include "shell/messages.h"

#include "errors/error_texts.h"
#include "value/tolerances.h"

#include <QRegularExpression>

#include <array>
#include <set>

using posting::cur;
using posting::line;
using supplier::document;

namespace {
constexpr DocumentKind kInv = DocumentKind::SupplierInvoice;
constexpr DocumentKind kCrn = DocumentKind::SupplierCreditNote;

DocumentModel withCarriage(DocumentModel m, double overallPerc, const char *carriage)
{
    m.header.overallDiscPerc = overallPerc;
    m.header.carriage = cur(carriage);
    posting::recalc(m);
    return m;
}
} // namespace

TEST_F(SupplierPostingTest, ReceiptRowsCarryTheUnitCostAndTotals)
{
    struct Case {
        DocumentKind kind;
        const char *carriage;
        const char *expected; // QtyReceived|Cost|TotalCost|NewSellPrice|TotalSell|BranchCode|Destination|SalesAccount
    };
    const Case cases[] = {
            {kInv, "0", "10|85.5|855|100|1000|000|V1|5000"},
            {kInv, "50", "10|90.5|905|100|1000|000|V1|5000"},
            {kCrn, "0", "-10|85.5|-855|100|-1000|000|V1|5000"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        const QString ref = QStringLiteral("R%1").arg(++n);
        postOk(withCarriage(document(c.kind, {line(QStringLiteral("A1"), 10, 100, 10, 15)}, ref), 5, c.carriage));
        EXPECT_EQ(row("SELECT QtyReceived, Cost, TotalCost, NewSellPrice, TotalSell, BranchCode, Destination, "
                      "SalesAccount FROM Receipts WHERE Reference = ?",
                      {ref}),
                  QString::fromLatin1(c.expected));
    }
    // A supplier's receipt sets no type or description: the table's defaults (Null).
    EXPECT_EQ(row("SELECT count(*) FROM Receipts WHERE coalesce(DocType, ReceiptType, [Desc]) IS NOT NULL"),
              QStringLiteral("0"));
    // The credit note left the average alone; the invoices moved it.
    EXPECT_EQ(row("SELECT QtyInStock, Supplier, LastPaid FROM StockMast WHERE BranchCode = '000' AND Code = 'A1'"),
              QStringLiteral("110|V1|90.5"));
    expectBooks();
}

TEST_F(SupplierPostingTest, AverageCostFollowsTheReceiptsAndAReturnKeepsIt)
{
    struct Case {
        double qty, avg, received, price;
        DocumentKind kind;
        const char *expected; // QtyInStock|AvgCost
    };
    const Case cases[] = {
            {20, 10, 10, 13, kInv, "30|11"},
            {0, 0, 0, 13, kInv, "0|13"},    // nothing on hand, nothing received: no division, the unit cost
            {0, 7, 0, 13, kInv, "0|7"},     // an average above 0 is kept
            {-5, 10, 10, 13, kInv, "5|13"}, // below zero on hand: the unit cost
            {5, -2, 10, 13, kInv, "15|13"}, // a negative average: the unit cost
            {5, 8, 0, 13, kInv, "5|8"},     // nothing received onto stock on hand: the average stays
            {20, 10, 5, 99, kCrn, "15|10"}, // a return never moves the average
            {3, 10, 5, 99, kCrn, "-2|10"},  // returning more than is on hand leaves less than nothing
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        exec("UPDATE StockMast SET QtyInStock = ?, AvgCost = ? WHERE BranchCode = '000' AND Code = 'B1'",
             {c.qty, c.avg});
        takeBooks();
        postOk(document(c.kind, {line(QStringLiteral("B1"), c.received, c.price, 0, 0)},
                        QStringLiteral("AV%1").arg(++n)));
        EXPECT_EQ(row("SELECT QtyInStock, AvgCost FROM StockMast WHERE BranchCode = '000' AND Code = 'B1'"),
                  QString::fromLatin1(c.expected));
        expectBooks();
    }
}

// Receipts of 0.1 and 0.2 leave 0.30000000000000004 on hand; a line of -0.3
// cancels it. No average can be formed from the residue, so the average stays.
TEST_F(SupplierPostingTest, ALineCancellingTheStockOnHandKeepsTheAverage)
{
    exec("UPDATE StockMast SET QtyInStock = 0.1, AvgCost = 10 WHERE BranchCode = '000' AND Code = 'B1'");
    exec("UPDATE StockMast SET QtyInStock = QtyInStock + 0.2 WHERE BranchCode = '000' AND Code = 'B1'");
    takeBooks();
    postOk(document(kInv, {line(QStringLiteral("B1"), -0.3, 12, 0, 0)}));
    EXPECT_EQ(row("SELECT AvgCost, abs(QtyInStock) < 1e-9 FROM StockMast WHERE BranchCode = '000' AND Code = 'B1'"),
              QStringLiteral("10|1"));
    expectBooks();
}

TEST_F(SupplierPostingTest, OneItemOnTwoLinesAveragesFromTheFirstLinesResult)
{
    exec("UPDATE StockMast SET QtyInStock = 10, AvgCost = 10 WHERE BranchCode = '000' AND Code = 'B1'");
    takeBooks();
    postOk(document(kInv, {line(QStringLiteral("B1"), 10, 20, 0, 0), line(QStringLiteral("B1"), 20, 40, 0, 0)}));
    // (10 x 10 + 200) / 20 = 15, then (20 x 15 + 800) / 40 = 27.5.
    EXPECT_EQ(row("SELECT QtyInStock, AvgCost FROM StockMast WHERE BranchCode = '000' AND Code = 'B1'"),
              QStringLiteral("40|27.5"));
    expectBooks();
}

// Carriage spread over a goods value of 30 gives fractions of a cent: the
// receipt's totals are money at the currency's four decimals, not rounded to
// the cent, and the average of an item with nothing on hand is that total over
// the quantity received. On a return the same totals are negated.
TEST_F(SupplierPostingTest, ReceiptTotalsKeepTheFractionsOfACent)
{
    exec("UPDATE StockMast SET QtyInStock = 0, AvgCost = 0 WHERE BranchCode = '000' AND Code = 'B1'");
    const auto lines = [] {
        DocumentLine odd = line(QStringLiteral("B1"), 3, 0, 0, 0);
        odd.price = cur("0.3333");
        return std::vector<DocumentLine>{line(QStringLiteral("B1"), 1, 10, 0, 0),
                                         line(QStringLiteral("A1"), 2, 10, 0, 0), odd};
    };
    takeBooks();
    postOk(withCarriage(document(kInv, lines(), QStringLiteral("FR-1")), 0, "10"));
    // Goods 31 (the third line's net is 0.9999 to the cent): a unit's share of
    // the carriage is its net price / 31 x 10.
    EXPECT_EQ(row("SELECT group_concat(TotalCost || '/' || TotalSell, ' ') FROM (SELECT TotalCost, TotalSell "
                  "FROM Receipts WHERE Reference = 'FR-1' ORDER BY ID)"),
              QStringLiteral("13.2258/10 26.4516/20 1.3224/0.9999"));
    // (13.2258 + 1.3224) / 4, from the totals as stored.
    EXPECT_EQ(row("SELECT QtyInStock, round(AvgCost, 6) FROM StockMast WHERE BranchCode = '000' AND Code = 'B1'"),
              QStringLiteral("4|3.63705"));
    postOk(withCarriage(document(kCrn, lines(), QStringLiteral("FR-2")), 0, "10"));
    EXPECT_EQ(row("SELECT group_concat(TotalCost || '/' || TotalSell, ' ') FROM (SELECT TotalCost, TotalSell "
                  "FROM Receipts WHERE Reference = 'FR-2' ORDER BY ID)"),
              QStringLiteral("-13.2258/-10 -26.4516/-20 -1.3224/-0.9999"));
    expectBooks();
}

// The item's purchases of the period: an invoice adds the quantity, a credit
// note takes it back and leaves the last price paid; a date of the previous
// year books it in that year's column, not in this year's. One item on two
// lines ends with the later line's price and the document's supplier.
TEST_F(SupplierPostingTest, TheItemsPeriodPurchasesFollowTheDocument)
{
    const QString item = QStringLiteral("SELECT Purch3, Year1Purch10, Supplier, LastPaid FROM StockMast "
                                         "WHERE BranchCode = '000' AND Code = 'A1'");
    exec("UPDATE StockMast SET Purch3 = 5, Year1Purch10 = 1, Supplier = 'OLD', LastPaid = 7 "
         "WHERE BranchCode = '000' AND Code = 'A1'");
    takeBooks();
    const struct {
        DocumentKind kind;
        vb::Date date;
        const char *expected; // Purch3|Year1Purch10|Supplier|LastPaid
        int period;           // of the document's receipt row
    } cases[] = {
            {kInv, posting::period3Date(), "7|1|V1|90", 3},
            {kCrn, posting::period3Date(), "5|1|V1|90", 3},
            {kInv, posting::periodM2Date(), "5|3|V1|90", -2},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(n);
        // Each document records its own supplier, the credit note too.
        exec("UPDATE StockMast SET Supplier = 'OLD' WHERE BranchCode = '000' AND Code = 'A1'");
        const QString ref = QStringLiteral("PQ%1").arg(++n);
        postOk(document(c.kind, {line(QStringLiteral("A1"), 2, 100, 10, 0)}, ref, QStringLiteral("V1"),
                        QStringLiteral("000"), c.date));
        EXPECT_EQ(row(item), QString::fromLatin1(c.expected));
        // The receipt row carries the document's date and posting period.
        EXPECT_EQ(row("SELECT Period, [Date] FROM Receipts WHERE Reference = ?", {ref}),
                  QStringLiteral("%1|%2").arg(c.period).arg(c.date.toIso()));
        expectBooks();
    }
    postOk(document(kInv, {line(QStringLiteral("A1"), 1, 50, 0, 0), line(QStringLiteral("A1"), 1, 60, 0, 0)},
                    QStringLiteral("PQ9"), QStringLiteral("V1"), QStringLiteral("000"), posting::period3Date()));
    EXPECT_EQ(row(item), QStringLiteral("7|3|V1|60"));
    expectBooks();
}

// A document of the previous year's last period (period 0): the purchase
// account's balance brought forward and its previous year's twelfth column
// move by the line at the supplier's price, the item's purchases land in the
// previous year's twelfth column and none of this year's; the supplier and the
// last price paid are written as in any period.
TEST_F(SupplierPostingTest, APeriodZeroLineBooksThePreviousYearsLastPeriod)
{
    const QString account = QStringLiteral("SELECT Actual0, Actual12, Year1Actual12 FROM GeneralLedger "
                                           "WHERE BranchCode = '000' AND Code = '5000'");
    const QString item = QStringLiteral("SELECT Purch12, Year1Purch12, Supplier, LastPaid FROM StockMast "
                                        "WHERE BranchCode = '000' AND Code = 'A1'");
    exec("UPDATE StockMast SET Purch12 = 4, Year1Purch12 = 5 WHERE BranchCode = '000' AND Code = 'A1'");
    takeBooks();
    postOk(document(kInv, {line(QStringLiteral("A1"), 2, 100, 10, 0)}, QStringLiteral("PZ1"), QStringLiteral("V1"),
                    QStringLiteral("000"), vb::Date(2023, 12, 15)));
    EXPECT_EQ(row("SELECT Period FROM Receipts WHERE Reference = 'PZ1'"), QStringLiteral("0"));
    EXPECT_EQ(row(account), QStringLiteral("200|0|200"));
    EXPECT_EQ(row(item), QStringLiteral("4|7|V1|90"));
    expectBooks();
}

TEST_F(SupplierPostingTest, LedgerRowsBalanceAndMoveThePeriodColumns)
{
    struct Case {
        DocumentKind kind;
        double qty, price, disc, vat;
        QStringList rows;
    };
    const Case cases[] = {
            {kInv, 1, 100, 0, 15,
             {"2100 000 -115.00", "5900 000 0.00", "5500 000 0.00", "1500 000 15.00", "5000 000 100.00"}},
            {kCrn, 1, 100, 0, 15,
             {"2100 000 115.00", "5900 000 0.00", "5500 000 0.00", "1500 000 -15.00", "5000 000 -100.00"}},
            {kInv, 2, 10, 10, 0,
             {"2100 000 -18.00", "5900 000 -2.00", "5500 000 0.00", "1500 000 0.00", "5000 000 20.00"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        const QString ref = QStringLiteral("L%1").arg(++n);
        const Currency before = money("SELECT Actual3 FROM GeneralLedger WHERE BranchCode = '000' AND Code = '5000'");
        postOk(document(c.kind, {line(QStringLiteral("A1"), c.qty, c.price, c.disc, c.vat)}, ref, QStringLiteral("V1"),
                        QStringLiteral("000"), posting::period3Date()));
        EXPECT_EQ(rowsOf(ref), c.rows);
        const Currency purchases =
                money("SELECT Amount FROM LedTrans WHERE [Transaction] = ? AND Code = '5000'", {ref});
        EXPECT_EQ(money("SELECT Actual3 FROM GeneralLedger WHERE BranchCode = '000' AND Code = '5000'") - before,
                  purchases);
        EXPECT_EQ(text("SELECT [Desc] || '|' || Type || '|' || Period FROM LedTrans WHERE [Transaction] = ? LIMIT 1",
                       {ref}),
                  QStringLiteral("V1Goods bought|") + (c.kind == kInv ? "CI" : "CC") + "|3");
        // Every row carries the document's date and the clerk who posted it.
        EXPECT_EQ(text("SELECT group_concat(DISTINCT date([Date]) || '|' || [User]) FROM LedTrans WHERE "
                       "[Transaction] = ?",
                       {ref}),
                  QStringLiteral("2024-03-15|CLERK"));
        expectBooks();
    }
}

// Without strict branches the lines of one purchase account from two stock
// branches are charged in the document's branch, so they make one purchases row.
TEST_F(SupplierPostingTest, WithoutStrictBranchesOneAccountsLinesOfTwoBranchesMakeOneRow)
{
    postOk(document(
            kInv,
            {line(QStringLiteral("A1"), 1, 10, 0, 0), line(QStringLiteral("A1"), 1, 20, 0, 0, QStringLiteral("001"))},
            QStringLiteral("PM1"), QStringLiteral("V1"), QStringLiteral("000"), posting::period3Date()));
    EXPECT_EQ(rowsOf(QStringLiteral("PM1")),
              (QStringList{"2100 000 -30.00", "5900 000 0.00", "5500 000 0.00", "1500 000 0.00", "5000 000 30.00"}));
    expectBooks();
}

// The posting checks no line's figures: a line of no quantity and one of a
// negative quantity are booked as they stand, the item's purchases, stock and
// the purchase account moving by them.
TEST_F(SupplierPostingTest, ZeroAndNegativeQuantitiesAreBookedAsTheyStand)
{
    const QString item =
            QStringLiteral("SELECT QtyInStock, Purch3 FROM StockMast WHERE BranchCode = '000' AND Code = 'B1'");
    postOk(document(kInv, {line(QStringLiteral("A1"), 0, 100, 0, 0), line(QStringLiteral("B1"), -2, 10, 0, 0)},
                    QStringLiteral("ZN1"), QStringLiteral("V1"), QStringLiteral("000"), posting::period3Date()));
    EXPECT_EQ(rowsOf(QStringLiteral("ZN1")), (QStringList{"2100 000 20.00", "5900 000 0.00", "5500 000 0.00",
                                                          "1500 000 0.00", "5000 000 0.00", "5100 000 -20.00"}));
    EXPECT_EQ(row(item), QStringLiteral("48|-2"));
    expectBooks();
}

// Documents of every shape (discounts, carriage, VAT, strict branches, the
// previous year and the current one) balance to the cent and move every
// period column by exactly its rows.
TEST_F(SupplierPostingTest, EveryDocumentBalancesAndItsColumnsFollowItsRows)
{
    const vb::Date dates[] = {posting::period4Date(), vb::Date(2023, 12, 15), posting::periodM2Date()};
    unsigned seed = 7;
    auto next = [&seed](unsigned mod) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % mod;
    };
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const bool strict = i % 2 == 1;
        setOption("StrictBranchControl", strict);
        setOption("StrictBranchControl", strict, QStringLiteral("001"));
        std::vector<DocumentLine> lines;
        const int count = 1 + static_cast<int>(next(3));
        for (int l = 0; l < count; ++l) {
            const bool north = strict && next(2) == 1;
            lines.push_back(line(l % 2 ? QStringLiteral("B1") : QStringLiteral("A1"), 1 + next(7) + next(100) / 100.0,
                                 1 + next(5000) / 100.0, static_cast<double>(next(4) * 5), next(2) ? 15.0 : 0.0,
                                 north ? QStringLiteral("001") : QStringLiteral("000")));
            if (north) lines.back().code = QStringLiteral("A1");
        }
        DocumentModel m = document(i % 3 == 2 ? kCrn : kInv, lines, QStringLiteral("P%1").arg(i), QStringLiteral("V1"),
                                   QStringLiteral("000"), dates[i % 3]);
        m = withCarriage(m, static_cast<double>(next(3) * 2.5), next(2) ? "12.34" : "0");
        postOk(m);
        Currency sum;
        Statement s(*db, QStringLiteral("SELECT Amount FROM LedTrans WHERE [Transaction] = ?"));
        s.bindAll({m.header.supplierRef});
        while (s.step()) sum += s.value(0).toCurrency();
        EXPECT_TRUE(sum.isZero()) << sum.toFixed(4).toStdString();
        EXPECT_EQ(money("SELECT Amount FROM CrsTrans WHERE [Transaction] = ?", {m.header.supplierRef}),
                  (m.kind == kInv ? -m.totals.total : m.totals.total));
        expectBooks();
    }
}

TEST_F(SupplierPostingTest, AnInvoiceOwesTheSupplierItsTotal)
{
    DocumentModel m = document(kInv, {line(QStringLiteral("A1"), 1, 203.91, 0, 15)}, QStringLiteral("INV-7"),
                               QStringLiteral("V1"), QStringLiteral("000"), vb::Date(2024, 7, 10));
    ASSERT_EQ(m.totals.total, cur("234.50"));
    const vb::Date before = vb::Date::now();
    postOk(m);
    const vb::Date after = vb::Date::now();
    EXPECT_EQ(row("SELECT Actual7, BalCurr, Bal30Days FROM Creditors WHERE Code = 'V1'"),
              QStringLiteral("-234.5|-234.5|0"));
    EXPECT_EQ(row("SELECT Type, Amount, AgeCurr, Paid, PeriodCleared, Period, Rep, [Desc], [User] FROM CrsTrans "
                  "WHERE [Transaction] = 'INV-7'"),
              QStringLiteral("CI|-234.5|-234.5|0|100|7|R1|Goods bought|CLERK"));
    // The row is stamped with the moment of the posting, its date and its time.
    const vb::Date stamped = scalar("SELECT [Time] FROM CrsTrans WHERE [Transaction] = 'INV-7'").toDate();
    EXPECT_LE(before, stamped);
    EXPECT_LE(stamped, after);
    expectBooks();
}

// An invoice moves only the current bucket and the period column of its date
// (the previous year's column for a date in that year); its row leaves the
// older age columns, Paid and PeriodCleared at their defaults, and a blank
// representative is stored as an empty text.
TEST_F(SupplierPostingTest, AnInvoiceRowKeepsItsDefaultsAndMovesTheColumnOfItsYear)
{
    struct Case {
        vb::Date date;
        const char *rep;
        const char *ownRow; // Amount|AgeCurr..Age120Days|Paid|PeriodCleared|Period|Rep
        const char *moves;  // BalCurr..Bal120Days|Actual4|Year1Actual10 afterwards
    };
    const Case cases[] = {
            {posting::period4Date(), "   ", "-115|-115|0|0|0|0|0|100|4|", "-115|0|0|0|0|-115|0"},
            {posting::periodM2Date(), " R9 ", "-115|-115|0|0|0|0|0|100|-2|R9", "-230|0|0|0|0|-115|-115"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        const QString ref = QStringLiteral("IY%1").arg(++n);
        DocumentModel m = document(kInv, {line(QStringLiteral("A1"), 1, 100, 0, 15)}, ref, QStringLiteral("V1"),
                                   QStringLiteral("000"), c.date);
        m.header.rep = QString::fromLatin1(c.rep);
        postOk(m);
        EXPECT_EQ(row("SELECT Amount, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, Paid, PeriodCleared, "
                      "Period, Rep FROM CrsTrans WHERE [Transaction] = ? AND Rep IS NOT NULL",
                      {ref}),
                  QString::fromLatin1(c.ownRow));
        EXPECT_EQ(row("SELECT BalCurr, Bal30Days, Bal60Days, Bal90Days, Bal120Days, Actual4, Year1Actual10 "
                      "FROM Creditors WHERE Code = 'V1'"),
                  QString::fromLatin1(c.moves));
        expectBooks();
    }
}
class SupplierCreditTest : public SupplierPostingTest {
protected:
    // An invoice of `total` (no VAT) posted for V1; returns its CrsTrans ID.
    qint64 invoice(const QString &ref, double total)
    {
        postOk(document(kInv, {line(QStringLiteral("A1"), 1, total, 0, 0)}, ref));
        return scalar("SELECT ID FROM CrsTrans WHERE [Transaction] = ?", {ref}).toLongLong();
    }
    DocumentModel credit(const QString &ref, double total)
    {
        return document(kCrn, {line(QStringLiteral("A1"), 1, total, 0, 0)}, ref);
    }
    // V1's columns named, as they stand.
    std::vector<Currency> supplierColumns(const QString &columns)
    {
        std::vector<Currency> v;
        Statement s(*db, QStringLiteral("SELECT %1 FROM Creditors WHERE Code = 'V1'").arg(columns));
        if (s.step())
            for (int i = 0; i < s.columnCount(); ++i) v.push_back(s.value(i).toCurrency());
        return v;
    }
    // How far each column moved, "|"-separated, without trailing zeros.
    static QString moves(const std::vector<Currency> &before, const std::vector<Currency> &after)
    {
        QStringList moved;
        for (std::size_t i = 0; i < after.size() && i < before.size(); ++i)
            moved << (after[i] - before[i]).toFixed(4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
        return moved.join(QLatin1Char('|'));
    }
};

TEST_F(SupplierCreditTest, TheCreditMovesTheBucketsAndCountsItselfPaid)
{
    const Currency balCurr = money("SELECT BalCurr FROM Creditors WHERE Code = 'V1'");
    AllocationResult a;
    a.buckets = {cur("100"), {}, cur("200"), {}, {}};
    a.markAllCleared = true;
    postOk(credit(QStringLiteral("CR-1"), 300), a);
    EXPECT_EQ(row("SELECT BalCurr, Bal60Days, Actual4 FROM Creditors WHERE Code = 'V1'"),
              (balCurr + cur("100")).toFixed(2).remove(QStringLiteral(".00")) + QStringLiteral("|200|300"));
    EXPECT_EQ(row("SELECT Type, Amount, AgeCurr, Age60Days, Paid, PeriodCleared FROM CrsTrans "
                  "WHERE [Transaction] = 'CR-1'"),
              QStringLiteral("CC|300|100|200|-300|4"));
    expectBooks();
}

// The credit note's own row records how the credit was spread over the ageing
// buckets, counts itself paid by that spread and is cleared in the posting
// period only when the allocation window allocated whole transactions; the
// supplier's buckets move by the same amounts and the period column by the
// total, except for a date in the previous year, whose period column is the
// previous year's.
TEST_F(SupplierCreditTest, TheCreditsOwnRowRecordsItsSpreadAndClearsOnlyWhenAllocatedWhole)
{
    struct Case {
        std::array<const char *, 5> buckets;
        bool markAllCleared;
        vb::Date date;
        const char *rep;
        const char *ownRow;    // AgeCurr..Age120Days|Paid|PeriodCleared|Period|Rep
        const char *movements; // BalCurr..Bal120Days|Actual4|Year1Actual10 moves
    };
    const Case cases[] = {
            {{"100", "0", "200", "0", "0"}, true, posting::period4Date(), "R1",
             "100|0|200|0|0|-300|4|4|R1", "100|0|200|0|0|300|0"},
            {{"10", "20", "30", "40", "200"}, false, posting::period4Date(), "  R2  ",
             "10|20|30|40|200|-300|100|4|R2", "10|20|30|40|200|300|0"},
            {{"0", "0", "0", "300", "0"}, true, posting::periodM2Date(), "   ",
             "0|0|0|300|0|-300|-2|-2|", "0|0|0|300|0|0|300"},
            {{"300", "0", "0", "0", "0"}, false, posting::periodM2Date(), "",
             "300|0|0|0|0|-300|100|-2|", "300|0|0|0|0|0|300"},
    };
    const QString balances =
            QStringLiteral("BalCurr, Bal30Days, Bal60Days, Bal90Days, Bal120Days, Actual4, Year1Actual10");
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        const QString ref = QStringLiteral("CS%1").arg(++n);
        const std::vector<Currency> before = supplierColumns(balances);
        AllocationResult a;
        for (int i = 0; i < 5; ++i) a.buckets[i] = cur(c.buckets[i]);
        a.markAllCleared = c.markAllCleared;
        DocumentModel m = supplier::document(kCrn, {line(QStringLiteral("A1"), 1, 300, 0, 0)}, ref,
                                             QStringLiteral("V1"), QStringLiteral("000"), c.date);
        m.header.rep = QString::fromLatin1(c.rep);
        postOk(m, a);
        EXPECT_EQ(row("SELECT AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, Paid, PeriodCleared, Period, "
                      "Rep FROM CrsTrans WHERE [Transaction] = ? AND Rep IS NOT NULL",
                      {ref}),
                  QString::fromLatin1(c.ownRow));
        EXPECT_EQ(moves(before, supplierColumns(balances)), QString::fromLatin1(c.movements));
        expectBooks();
    }
}

// The allocation window leaves a remainder of up to a tenth of a cent
// unspread, and spreads open items that hold fractions of a cent as they
// stand. The supplier's balance still moves by the credit's total, as the
// creditors control account does: the buckets are taken to the cent and what
// they leave of the total goes into the newest bucket they use.
TEST_F(SupplierCreditTest, TheBucketsMoveTheBalanceByTheWholeCredit)
{
    struct Case {
        std::array<const char *, 5> buckets;
        const char *moves; // BalCurr..Bal120Days
    };
    const Case cases[] = {
            {{"0", "100", "199.9995", "0", "0"}, "0|100|200|0|0"},
            {{"0", "0", "0", "300.0004", "0"}, "0|0|0|300|0"},
            {{"33.3333", "33.3333", "33.3333", "200", "0"}, "33.34|33.33|33.33|200|0"},
            {{"100", "0", "200", "0", "0"}, "100|0|200|0|0"},
    };
    const QString balances = QStringLiteral("BalCurr, Bal30Days, Bal60Days, Bal90Days, Bal120Days");
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        const QString ref = QStringLiteral("CB%1").arg(++n);
        const std::vector<Currency> before = supplierColumns(balances);
        AllocationResult a;
        for (int i = 0; i < 5; ++i) a.buckets[i] = cur(c.buckets[i]);
        a.markAllCleared = true;
        postOk(credit(ref, 300), a);
        EXPECT_EQ(moves(before, supplierColumns(balances)), QString::fromLatin1(c.moves));
        // The credit's own row counts itself paid in full.
        EXPECT_EQ(row("SELECT money_add(Amount, Paid), money_add(money_add(money_add(AgeCurr, Age30Days), "
                      "money_add(Age60Days, Age90Days)), Age120Days) FROM CrsTrans "
                      "WHERE [Transaction] = ?",
                      {ref}),
                  QStringLiteral("0|300"));
        expectBooks();
    }
}

TEST_F(SupplierCreditTest, AllocationsAddToPaidAndClearWithinTolerance)
{
    struct Case {
        const char *invoiceTotal;
        const char *allocate;
        bool markAllCleared;
        const char *expected; // Paid|PeriodCleared of the invoice
    };
    const Case cases[] = {
            {"500", "500", true, "500|4"},
            {"500", "200", true, "200|100"},
            {"500", "500", false, "500|100"},
            {"500", "0.009", true, "0|100"},
            {"500", "0.0091", true, "0.0091|100"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        ++n;
        const qint64 id = invoice(QStringLiteral("I%1").arg(n), cur(c.invoiceTotal).toDouble());
        AllocationResult a;
        a.buckets[0] = cur("100");
        a.rows = {{id, cur(c.allocate)}};
        a.markAllCleared = c.markAllCleared;
        postOk(credit(QStringLiteral("C%1").arg(n), 100), a);
        EXPECT_EQ(row("SELECT Paid, PeriodCleared FROM CrsTrans WHERE ID = ?", {id}), QString::fromLatin1(c.expected));
        expectBooks();
    }
}

// Settled means less than half a cent left, not exactly nothing: an invoice
// that holds a fraction of a cent (brought over from elsewhere) is cleared by
// the allocation of its whole cents, while half a cent left keeps an invoice
// open.
TEST_F(SupplierCreditTest, AnAllocationLeavingLessThanHalfACentClearsTheInvoice)
{
    const qint64 fraction = invoice(QStringLiteral("I1"), 500);
    exec("UPDATE CrsTrans SET Amount = -499.9996, AgeCurr = -499.9996 WHERE ID = ?", {fraction});
    books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, QStringLiteral("00")));
    const qint64 half = invoice(QStringLiteral("I2"), 500);
    const struct {
        qint64 id;
        const char *allocate;
        const char *expected; // Paid|PeriodCleared of the invoice afterwards
    } cases[] = {{fraction, "500", "500|4"}, {half, "499.995", "499.995|100"}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.allocate);
        AllocationResult a;
        a.buckets[0] = cur("100");
        a.rows = {{c.id, cur(c.allocate)}};
        a.markAllCleared = true;
        postOk(credit(QStringLiteral("C%1").arg(++n), 100), a);
        EXPECT_EQ(row("SELECT Paid, PeriodCleared FROM CrsTrans WHERE ID = ?", {c.id}),
                  QString::fromLatin1(c.expected));
        expectBooks();
    }
}

// An invoice settled in stages: each credit adds its allocation to Paid, and
// the credit that brings the invoice to nothing clears it in that credit's own
// period (period 3 here, the first credit's being 4). A negative allocation
// above the threshold takes part of a settlement back: Paid falls by it and the
// invoice, open again, no longer counts as cleared.
TEST_F(SupplierCreditTest, AnInvoiceSettledInStagesClearsWithTheCreditThatSettlesIt)
{
    const qint64 id = invoice(QStringLiteral("I1"), 500);
    const struct {
        const char *ref;
        vb::Date date;
        const char *allocate;
        const char *expected; // Paid|PeriodCleared of the invoice afterwards
    } credits[] = {{"C1", posting::period4Date(), "200", "200|100"},
                   {"C2", posting::period3Date(), "300", "500|3"},
                   {"C3", posting::period4Date(), "-0.01", "499.99|100"}};
    for (const auto &c : credits) {
        SCOPED_TRACE(c.ref);
        AllocationResult a;
        a.buckets[0] = cur("100");
        a.rows = {{id, cur(c.allocate)}};
        a.markAllCleared = true;
        postOk(supplier::document(kCrn, {line(QStringLiteral("A1"), 1, 100, 0, 0)}, QString::fromLatin1(c.ref),
                                  QStringLiteral("V1"), QStringLiteral("000"), c.date),
               a);
        EXPECT_EQ(row("SELECT Paid, PeriodCleared FROM CrsTrans WHERE ID = ?", {id}), QString::fromLatin1(c.expected));
        expectBooks();
    }
}

// A supplier transaction that cannot be written as the allocation is applied
// (another clerk's lock, a value its column refuses) ends the credit note at
// that step: the message names it under the credit note's title and the file
// is left as it was, the allocated invoice open and the credit unposted.
TEST_F(SupplierCreditTest, AFailureWhileApplyingTheAllocationNamesThatStepAndWritesNothing)
{
    const qint64 id = invoice(QStringLiteral("I1"), 500);
    exec("CREATE TRIGGER fail_allocation BEFORE UPDATE ON CrsTrans BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    AllocationResult a;
    a.buckets[0] = cur("100");
    a.rows = {{id, cur("100")}};
    a.markAllCleared = true;
    const QString before = posting::dumpAll(*db);
    const PostResult r = postDoc(credit(QStringLiteral("C1"), 100), {}, a);
    EXPECT_FALSE(r.posted());
    ASSERT_TRUE(r.error);
    ASSERT_EQ(r.refusal.size(), 1u);
    EXPECT_EQ(r.refusal[0].title, QStringLiteral("Aborting Suppliers Credit Note"));
    EXPECT_EQ(r.refusal[0].text, QStringLiteral("Updating aging and allocations \n\n  ") +
                                         errorDescription(r.error->number));
    EXPECT_EQ(posting::dumpAll(*db), before);
    exec("DROP TRIGGER fail_allocation");
    EXPECT_EQ(row("SELECT Paid, PeriodCleared FROM CrsTrans WHERE ID = ?", {id}), QStringLiteral("0|100"));
    expectBooks();
}

TEST_F(SupplierCreditTest, AnotherClerksAllocationMeanwhileIsKept)
{
    const qint64 id = invoice(QStringLiteral("I1"), 500);
    AllocationResult a;
    a.buckets[0] = cur("100");
    a.rows = {{id, cur("100")}};
    // Another clerk's payment of 150 lands between the window and the posting.
    exec("UPDATE CrsTrans SET Paid = 150 WHERE ID = ?", {id});
    postOk(credit(QStringLiteral("C1"), 100), a);
    EXPECT_EQ(money("SELECT Paid FROM CrsTrans WHERE ID = ?", {id}), cur("250"));
}

// Every refusal leaves the file as it was and names its reason verbatim. The
// cases' arrangements add up, so the ones that remove an account come last.
TEST_F(SupplierCreditTest, RefusalsWriteNothing)
{
    const qint64 id = invoice(QStringLiteral("I1"), 500);
    struct Case {
        const char *name;
        std::function<void()> arrange;
        std::function<DocumentModel()> doc;
        std::optional<AllocationResult> allocation;
        const char *title;
        const char *text;
        int help;
        // The posting's own refusals (supplier, stock item, purchase accounts) carry no icon.
        MsgIcon icon = MsgIcon::None;
    };
    AllocationResult gone;
    gone.buckets[0] = cur("100");
    gone.rows = {{id, cur("100")}};
    const std::vector<Case> cases{
            {"supplier in another branch", [] {},
             [] { return document(kInv, {line(QStringLiteral("A1"), 1, 10)}, QStringLiteral("X"), QStringLiteral("V2")); },
             std::nullopt, "Error Detected", "Could not locate supplier V2 - Aborting invoice update", 0},
            {"third item missing", [] {},
             [] {
                 return document(kInv, {line(QStringLiteral("A1"), 1, 10), line(QStringLiteral("B1"), 1, 10),
                                        line(QStringLiteral("ZZ"), 1, 10)});
             },
             std::nullopt, "Error Detected", "Could not locate stock item ZZ - Aborting supplier invoice update", 0},
            // The item is looked up in the line's branch, even when the account is not.
            {"item only in another branch", [] {},
             [] { return document(kInv, {line(QStringLiteral("B1"), 1, 10, 0, 15, QStringLiteral("001"))}); },
             std::nullopt, "Error Detected", "Could not locate stock item B1 - Aborting supplier invoice update", 0},
            // An empty branch cell names no branch: the item is not taken from the main branch.
            {"line with an empty branch cell", [] {},
             [] { return document(kInv, {line(QStringLiteral("A1"), 1, 10, 0, 15, QString())}); }, std::nullopt,
             "Error Detected", "Could not locate stock item A1 - Aborting supplier invoice update", 0},
            // A document without a line: its one empty line names no stock item.
            {"invoice without lines", [] {}, [] { return document(kInv, {}); }, std::nullopt, "Error Detected",
             "Could not locate stock item  - Aborting supplier invoice update", 0},
            {"credit note without lines", [] {}, [] { return document(kCrn, {}); }, gone, "Error Detected",
             "Could not locate stock item  - Aborting supplier invoice update", 0},
            {"default purchase account missing",
             [this] { exec("UPDATE [Company Setup] SET DefaultPurchaseAccount = '9999'"); },
             [] { return document(kInv, {line(QStringLiteral("N1"), 1, 10)}); }, std::nullopt,
             "Aborting Invoice Update",
             "The default purchase account code specified in the system setup does not exist.Aborting invoice update.",
             160},
            {"no default purchase account", [this] { exec("UPDATE [Company Setup] SET DefaultPurchaseAccount = NULL"); },
             [] { return document(kInv, {line(QStringLiteral("N1"), 1, 10)}); }, std::nullopt,
             "Aborting Supplier invoice",
             "The default purchase account is not correctly specified in the company setup. Tavora cannot continue "
             "with this supplier invoice",
             0},
            {"allocated row gone", [this, id] { exec("DELETE FROM CrsTrans WHERE ID = ?", {id}); },
             [] { return document(kCrn, {line(QStringLiteral("A1"), 1, 100, 0, 0)}); }, gone, "Aging Error",
             "An error has occurred in the aging / clearing procedure relating to V1. Correct the above and try again!",
             0, MsgIcon::Critical},
            {"carriage over no goods", [] {},
             [] { return withCarriage(document(kInv, {line(QStringLiteral("A1"), 1, 0)}), 0, "5"); }, std::nullopt,
             "Carriage Not Apportioned", "The carriage cannot be spread over lines whose goods value is 0.", 0,
             MsgIcon::Exclamation},
            {"total out of balance", [] {},
             [] {
                 DocumentModel m = document(kInv, {line(QStringLiteral("A1"), 1, 10)});
                 m.totals.total += cur("0.01");
                 return m;
             },
             std::nullopt, "Document Out Of Balance",
             "The document total does not agree with its lines. Recalculate the document and try again.", 0,
             MsgIcon::Exclamation},
            {"carriage account missing", [this] { exec("DELETE FROM GeneralLedger WHERE Code = '5500'"); },
             [] { return document(kCrn, {line(QStringLiteral("A1"), 1, 10)}); }, std::nullopt,
             "Aborting Invoice Update",
             "The default carriage account code specified in the system setup does not exist.Aborting invoice update.",
             160},
            // Last: the period stays closed to the creditors (the other modules open) for both kinds.
            {"period closed to creditors", [this] { exec("UPDATE FinancialCalendar SET Creditors = 0"); },
             [] { return document(kInv, {line(QStringLiteral("A1"), 1, 10)}); }, std::nullopt,
             "Period Closed To Further Postings",
             "This period has been closed to further postings.\n\nEither select a valid period (date) to post into or "
             "contact your accounts administrator.",
             0, MsgIcon::Exclamation},
            {"credit note in a period closed to creditors", [] {},
             [] { return document(kCrn, {line(QStringLiteral("A1"), 1, 10)}); }, std::nullopt,
             "Period Closed To Further Postings",
             "This period has been closed to further postings.\n\nEither select a valid period (date) to post into or "
             "contact your accounts administrator.",
             0, MsgIcon::Exclamation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const QString before = posting::dumpAll(*db);
        const DocumentModel m = c.doc();
        PostAnswers yes;
        yes.set(SupplierDocumentPoster::purchaseCodeQuestionKey(QStringLiteral("000"), QStringLiteral("N1")), vbYes);
        yes.set(SupplierDocumentPoster::purchaseCodeAgainQuestionKey(QStringLiteral("000"), QStringLiteral("N1")),
                vbYes);
        const PostResult r = postDoc(m, yes, c.allocation);
        EXPECT_FALSE(r.posted());
        ASSERT_EQ(r.refusal.size(), 1u);
        EXPECT_EQ(r.refusal[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(r.refusal[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(r.refusal[0].helpContext, c.help);
        EXPECT_EQ(r.refusal[0].icon, c.icon);
        EXPECT_EQ(r.refusal[0].buttons, MsgButtons::OK);
        EXPECT_FALSE(r.error);
        EXPECT_EQ(posting::dumpAll(*db), before);
    }
}

// A default account of the setup that names no ledger account refuses the
// document with that account's own sentence, on a credit note as on an
// invoice, and writes nothing: the accounts are tried in the order creditors
// control, trade discount, carriage, VAT; the creditors control is looked up
// in the document's branch, the others (with strict branches) in the last
// line's branch.
TEST_F(SupplierPostingTest, AMissingDefaultAccountRefusesWithItsOwnSentence)
{
    const QString lb = QStringLiteral("001");
    struct Case {
        const char *name;
        DocumentKind kind;
        bool strict;
        std::vector<DocumentLine> lines;
        const char *arrange; // undone after the case
        const char *text;    // nullptr: posted
    };
    const std::vector<Case> cases{
            {"creditors control on a credit note",
             kCrn,
             false,
             {line(QStringLiteral("A1"), 1, 10, 0, 15)},
             "UPDATE [Company Setup] SET DefaultCrsControl = 'NOPE' WHERE BranchCode = '000'",
             "The default creditors control account code specified in the system setup does not exist."},
            {"trade discount not set",
             kInv,
             false,
             {line(QStringLiteral("A1"), 1, 10, 0, 15)},
             "UPDATE [Company Setup] SET DefaultTradeDiscRec = NULL WHERE BranchCode = '000'",
             "The default trade discount account code specified in the system setup does not exist."},
            {"carriage missing on a document without carriage",
             kInv,
             false,
             {line(QStringLiteral("A1"), 1, 10, 0, 15)},
             "UPDATE [Company Setup] SET DefaultCarriage = 'NOPE' WHERE BranchCode = '000'",
             "The default carriage account code specified in the system setup does not exist."},
            {"control and VAT both missing: the control first",
             kInv,
             false,
             {line(QStringLiteral("A1"), 1, 10, 0, 15)},
             "UPDATE [Company Setup] SET DefaultCrsControl = 'NOPE', DefaultVatInPut = 'NOPE' WHERE BranchCode = '000'",
             "The default creditors control account code specified in the system setup does not exist."},
            {"VAT input missing in the last line's branch",
             kInv,
             true,
             {line(QStringLiteral("A1"), 1, 10, 0, 15), line(QStringLiteral("A1"), 1, 10, 0, 15, lb)},
             "DELETE FROM GeneralLedger WHERE BranchCode = '001' AND Code = '1500'",
             "The default VAT input account code specified in the system setup does not exist."},
            {"VAT input missing only in a branch the last line is not on",
             kInv,
             true,
             {line(QStringLiteral("A1"), 1, 10, 0, 15, lb), line(QStringLiteral("A1"), 1, 10, 0, 15)},
             "DELETE FROM GeneralLedger WHERE BranchCode = '001' AND Code = '1500'",
             nullptr},
            {"creditors control missing only in the last line's branch",
             kCrn,
             true,
             {line(QStringLiteral("A1"), 1, 10, 0, 15), line(QStringLiteral("A1"), 1, 10, 0, 15, lb)},
             "DELETE FROM GeneralLedger WHERE BranchCode = '001' AND Code = '2100'",
             nullptr},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setOption("StrictBranchControl", c.strict);
        setOption("StrictBranchControl", c.strict, lb);
        exec(QString::fromLatin1(c.arrange));
        const DocumentModel m = document(c.kind, c.lines, QStringLiteral("MA-%1").arg(++n));
        if (!c.text) {
            postOk(m);
            expectBooks();
        } else {
            const QString before = posting::dumpAll(*db);
            const PostResult r = postDoc(m);
            EXPECT_FALSE(r.posted());
            EXPECT_FALSE(r.error);
            ASSERT_EQ(r.refusal.size(), 1u);
            EXPECT_EQ(r.refusal[0].title, QStringLiteral("Aborting Invoice Update"));
            EXPECT_EQ(r.refusal[0].text, QString::fromLatin1(c.text) + QStringLiteral("Aborting invoice update."));
            EXPECT_EQ(r.refusal[0].icon, MsgIcon::None);
            EXPECT_EQ(r.refusal[0].buttons, MsgButtons::OK);
            EXPECT_EQ(r.refusal[0].helpContext, 160);
            EXPECT_EQ(posting::dumpAll(*db), before);
        }
        exec("UPDATE [Company Setup] SET DefaultCrsControl = '2100', DefaultTradeDiscRec = '5900', DefaultCarriage = "
             "'5500', DefaultVatInPut = '1500'");
        exec("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) "
             "SELECT '00', '001', c.Code, c.LedgName FROM GeneralLedger AS c WHERE c.BranchCode = '000' "
             "AND c.Code IN ('1500', '2100') AND NOT EXISTS (SELECT 1 FROM GeneralLedger AS g "
             "WHERE g.BranchCode = '001' AND g.Code = c.Code)");
    }
}

TEST_F(SupplierPostingTest, ThePurchaseAccountQuestionIsAskedOncePerItemAndNoStopsQuietly)
{
    const DocumentModel m =
            document(kInv, {line(QStringLiteral("N1"), 1, 10), line(QStringLiteral("N1"), 2, 10),
                            line(QStringLiteral("A1"), 1, 10)});
    const PostCheck c = checkDoc(m);
    ASSERT_FALSE(c.refused());
    ASSERT_EQ(c.questions.size(), 1u);
    EXPECT_EQ(c.questions[0].box.title, QStringLiteral("Invalid account specified"));
    EXPECT_EQ(c.questions[0].box.text,
              QStringLiteral("The purchase code for stock item N1 is not set or is not valid. Tavora will use the "
                             "default purchase account code as specified in the setup and enter this code into the "
                             "stock item for future use.To abort the invoice select No, to continue as specified "
                             "select Yes."));
    EXPECT_EQ(c.questions[0].box.buttons, MsgButtons::YesNo);

    const QString before = posting::dumpAll(*db);
    PostAnswers no;
    no.set(c.questions[0].key, vbNo);
    const PostResult stopped = postDoc(m, no);
    EXPECT_FALSE(stopped.posted());
    EXPECT_TRUE(stopped.refusal.empty());
    EXPECT_EQ(posting::dumpAll(*db), before);
    // Unasked (the item lost its code after the check): refused, nothing written.
    EXPECT_FALSE(postDoc(m).posted());
    EXPECT_EQ(posting::dumpAll(*db), before);

    postOk(m);
    EXPECT_EQ(text("SELECT PurchaseCode FROM StockMast WHERE Code = 'N1'"), QStringLiteral("5000"));
    expectBooks();
}

// An item without a purchase code whose default account is not in the ledger
// is asked twice: once for the missing code, again when the default names no
// account. No to the second ends quietly; Yes meets the missing default.
TEST_F(SupplierPostingTest, AMissingCodeWhoseDefaultNamesNoAccountIsAskedAgain)
{
    exec("UPDATE [Company Setup] SET DefaultPurchaseAccount = '9998'");
    const DocumentModel m = document(kInv, {line(QStringLiteral("N1"), 1, 10)});
    const PostCheck c = checkDoc(m);
    ASSERT_FALSE(c.refused());
    ASSERT_EQ(c.questions.size(), 2u);
    EXPECT_EQ(c.questions[1].key,
              SupplierDocumentPoster::purchaseCodeAgainQuestionKey(QStringLiteral("000"), QStringLiteral("N1")));
    for (const PostQuestion &q : c.questions) {
        EXPECT_EQ(q.box.title, QStringLiteral("Invalid account specified"));
        EXPECT_EQ(q.box.text, c.questions[0].box.text);
    }
    const QString before = posting::dumpAll(*db);
    PostAnswers yesNo;
    yesNo.set(c.questions[0].key, vbYes);
    yesNo.set(c.questions[1].key, vbNo);
    const PostResult stopped = postDoc(m, yesNo);
    EXPECT_FALSE(stopped.posted());
    EXPECT_TRUE(stopped.refusal.empty());
    EXPECT_EQ(posting::dumpAll(*db), before);

    PostAnswers yesYes;
    yesYes.set(c.questions[0].key, vbYes);
    yesYes.set(c.questions[1].key, vbYes);
    const PostResult refused = postDoc(m, yesYes);
    EXPECT_FALSE(refused.posted());
    ASSERT_EQ(refused.refusal.size(), 1u);
    EXPECT_EQ(refused.refusal[0].text, QStringLiteral("The default purchase account code specified in the system "
                                                      "setup does not exist.Aborting invoice update."));
    EXPECT_EQ(posting::dumpAll(*db), before);
}

// A purchase code that names no account in the account's branch, or one that
// is an empty text, asks the same question; Yes charges the default account
// and writes it into the item, unless the default is not in the ledger either
// (or, for a code that is there but names nothing, there is no default).
TEST_F(SupplierPostingTest, APurchaseCodeNamingNoAccountIsAskedAndReplacedByTheDefault)
{
    const struct {
        const char *name;
        const char *purchaseCode;
        const char *defaultAccount;
        bool posts;
    } cases[] = {
            {"code not in the ledger", "9999", "5000", true},
            {"code an empty text", "", "5000", true},
            {"code and default not in the ledger", "9999", "9998", false},
            {"code an empty text, no default", "", nullptr, false},
            {"code of spaces, no default", "   ", nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE StockMast SET PurchaseCode = ? WHERE Code = 'A1'", {QString::fromLatin1(c.purchaseCode)});
        exec("UPDATE [Company Setup] SET DefaultPurchaseAccount = ?",
             {c.defaultAccount ? Variant(QString::fromLatin1(c.defaultAccount)) : Variant::null()});
        const QString ref = QStringLiteral("PC-") + QString::fromLatin1(c.name).left(12);
        const DocumentModel m = document(kInv, {line(QStringLiteral("A1"), 1, 10), line(QStringLiteral("A1"), 2, 10)}, ref);
        const PostCheck checked = checkDoc(m);
        ASSERT_FALSE(checked.refused());
        ASSERT_EQ(checked.questions.size(), 1u);
        EXPECT_EQ(checked.questions[0].box.title, QStringLiteral("Invalid account specified"));
        EXPECT_TRUE(checked.questions[0].box.text.startsWith(
                QStringLiteral("The purchase code for stock item A1 is not set or is not valid. ")));
        PostAnswers yes;
        yes.set(checked.questions[0].key, vbYes);
        const QString before = posting::dumpAll(*db);
        const PostResult r = postDoc(m, yes);
        if (c.posts) {
            ASSERT_TRUE(r.posted());
            EXPECT_EQ(text("SELECT PurchaseCode FROM StockMast WHERE Code = 'A1' AND BranchCode = '000'"),
                      QStringLiteral("5000"));
            EXPECT_TRUE(rowsOf(ref).contains(QStringLiteral("5000 000 30.00"))) << rowsOf(ref).join(u',').toStdString();
            expectBooks();
        } else {
            EXPECT_FALSE(r.posted());
            ASSERT_EQ(r.refusal.size(), 1u);
            EXPECT_EQ(r.refusal[0].title, QStringLiteral("Aborting Invoice Update"));
            EXPECT_EQ(r.refusal[0].text, QStringLiteral("The default purchase account code specified in the system "
                                                        "setup does not exist.Aborting invoice update."));
            EXPECT_EQ(r.refusal[0].helpContext, 160);
            EXPECT_EQ(posting::dumpAll(*db), before);
        }
    }
}

// A write that fails at each stretch of the posting names that stretch in
// the message under the document's own title; the file stays as it was.
TEST_F(SupplierPostingTest, EachStretchOfThePostingIsNamedByTheErrorMetThere)
{
    struct Case {
        const char *name;
        const char *trigger; // the failing write
        const char *step;
    } cases[] = {
            {"supplier", "BEFORE UPDATE ON Creditors", "Updating suppliers master \n\n"},
            {"supplier transaction", "BEFORE INSERT ON CrsTrans", "Appending suppliers transactions \n\n"},
            {"creditors control account", "BEFORE UPDATE ON GeneralLedger WHEN OLD.Code = '2100'",
             "Updating creditors control in general ledger \n\n"},
            {"creditors control row", "BEFORE INSERT ON LedTrans WHEN NEW.Code = '2100'",
             "Appending ledger transactions - creditors master \n\n"},
            {"VAT input row", "BEFORE INSERT ON LedTrans WHEN NEW.Code = '1500'",
             "Appending ledger transactions - VAT Input \n\n"},
            {"trade discount account", "BEFORE UPDATE ON GeneralLedger WHEN OLD.Code = '5900'",
             "Updating trade discount received in general ledger \n\n"},
            {"trade discount row", "BEFORE INSERT ON LedTrans WHEN NEW.Code = '5900'",
             "Appending ledger transactions - Trade discount \n\n"},
            {"carriage account", "BEFORE UPDATE ON GeneralLedger WHEN OLD.Code = '5500'",
             "Updating carriage in general ledger \n\n"},
            {"carriage row", "BEFORE INSERT ON LedTrans WHEN NEW.Code = '5500'",
             "Appending ledger transactions - Carriage in \n\n"},
            {"VAT input account", "BEFORE UPDATE ON GeneralLedger WHEN OLD.Code = '1500'",
             "Updating VAT input in general ledger \n\n"},
            {"purchases row", "BEFORE INSERT ON LedTrans WHEN NEW.Code = '5000'",
             "Appending ledger transactions - Purchases \n\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        exec(QStringLiteral("CREATE TRIGGER fail_step %1 BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                     .arg(QString::fromLatin1(k.trigger)));
        for (DocumentKind kind : {kInv, kCrn}) {
            const bool creditNote = kind == kCrn;
            const DocumentModel m = document(kind, {line(QStringLiteral("A1"), 2, 10, 0, 15)},
                                             QStringLiteral("ST-%1").arg(creditNote ? 2 : 1));
            const QString before = posting::dumpAll(*db);
            const PostResult r = postDoc(m);
            EXPECT_FALSE(r.posted());
            ASSERT_TRUE(r.error);
            ASSERT_EQ(r.refusal.size(), 1u);
            EXPECT_EQ(r.refusal[0].title, creditNote ? QStringLiteral("Aborting Suppliers Credit Note")
                                                     : QStringLiteral(" Aborting Supplier Invoice Update"));
            EXPECT_EQ(r.refusal[0].text,
                      QString::fromLatin1(k.step) + QStringLiteral("  ") + errorDescription(r.error->number))
                    << (creditNote ? "credit note" : "invoice");
            EXPECT_EQ(posting::dumpAll(*db), before);
        }
        exec("DROP TRIGGER fail_step");
    }
    expectBooks();
}

// The saves that end a line (its receipt row, the default purchase account
// taken into the item, the item's quantity, its purchase account's period
// column) come after the line has started its ledger step: an error there
// names that step, on the first line too.
TEST_F(SupplierPostingTest, TheSavesThatEndALineAreNamedByTheLinesLedgerStep)
{
    const QString lineStep = QStringLiteral("Updating General Ledger \n\n");
    struct Case {
        const char *name;
        const char *trigger; // the failing write
        const char *item;    // N1 has no purchase code: the default is taken into it
    } cases[] = {
            {"first line's receipt row", "BEFORE INSERT ON Receipts", "A1"},
            {"second line's receipt row",
             "BEFORE INSERT ON Receipts WHEN (SELECT COUNT(*) FROM Receipts WHERE Reference LIKE 'LS-%') > 0", "A1"},
            {"default purchase account taken into the item", "BEFORE UPDATE OF PurchaseCode ON StockMast", "N1"},
            {"first line's item quantity", "BEFORE UPDATE OF QtyInStock ON StockMast", "A1"},
            {"first line's purchase account", "BEFORE UPDATE ON GeneralLedger WHEN OLD.Code = '5000'", "A1"},
            {"second line's purchase account",
             "BEFORE UPDATE ON GeneralLedger WHEN OLD.Code = '5000' AND (SELECT COUNT(*) FROM Receipts WHERE "
             "Reference LIKE 'LS-%') > 1",
             "A1"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        exec(QStringLiteral("CREATE TRIGGER fail_save %1 BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                     .arg(QString::fromLatin1(k.trigger)));
        for (DocumentKind kind : {kInv, kCrn}) {
            const bool creditNote = kind == kCrn;
            const QString item = QString::fromLatin1(k.item);
            const DocumentModel m = document(kind, {line(item, 2, 10), line(item, 1, 10)},
                                             QStringLiteral("LS-%1").arg(creditNote ? 2 : 1));
            const PostCheck c = checkDoc(m);
            ASSERT_FALSE(c.refused());
            PostAnswers yes;
            for (const PostQuestion &q : c.questions) yes.set(q.key, vbYes);
            const QString before = posting::dumpAll(*db);
            const PostResult r = postDoc(m, yes);
            EXPECT_FALSE(r.posted());
            ASSERT_TRUE(r.error);
            ASSERT_EQ(r.refusal.size(), 1u);
            EXPECT_EQ(r.refusal[0].text, lineStep + QStringLiteral("  ") + errorDescription(r.error->number))
                    << (creditNote ? "credit note" : "invoice");
            EXPECT_EQ(r.refusal[0].icon, MsgIcon::Critical);
            EXPECT_EQ(posting::dumpAll(*db), before);
        }
        exec("DROP TRIGGER fail_save");
    }
    expectBooks();
}

// A file the posting works on that cannot be opened (gone, renamed) ends it
// through its own run-time path, named by the step that opens that file, in
// the check before any question as in the posting; nothing is written. The
// serial-number files, opened only when units are tracked, have no step of
// their own.
TEST_F(SupplierPostingTest, AFileThatCannotBeOpenedIsNamedByItsOpeningStep)
{
    struct Case {
        const char *table;
        const char *step;
        bool serialTracking;
    } cases[] = {
            {"Creditors", "Opening Creditors Master File", false},
            {"CrsTrans", "Opening Creditors Transaction File", false},
            {"StockMast", "Opening Stock Master File", false},
            {"Receipts", "Opening Stock Receipts File", false},
            {"GeneralLedger", "Opening General Ledger Master File", false},
            {"LedTrans", "Opening General Ledger Transaction File", false},
            {"SerialNumbers", "Opening General Ledger Transaction File", true},
            {"SerialNumberTransactions", "Opening General Ledger Transaction File", true},
            {"SerialNumberCapture", "Opening General Ledger Transaction File", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        setOption("SerialNumberTracking", c.serialTracking);
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(QString::fromLatin1(c.table)));
        for (DocumentKind kind : {kInv, kCrn}) {
            const bool creditNote = kind == kCrn;
            SCOPED_TRACE(creditNote ? "credit note" : "invoice");
            const DocumentModel m = document(kind, {line(QStringLiteral("A1"), 1, 10)}, QStringLiteral("OF-1"));
            const QString before = posting::dumpAll(*db);
            const PostCheck checked = checkDoc(m);
            const PostResult posted = postDoc(m);
            EXPECT_FALSE(posted.posted());
            for (const auto &[error, refusal] :
                 {std::pair{checked.error, checked.refusal}, std::pair{posted.error, posted.refusal}}) {
                ASSERT_TRUE(error.has_value());
                EXPECT_EQ(error->number, 3078);
                EXPECT_EQ(error->location, creditNote ? QStringLiteral("Supplier Credit Note Update")
                                                      : QStringLiteral("Suppliers Invoice Update"));
                ASSERT_EQ(refusal.size(), 1u);
                EXPECT_EQ(refusal[0].title, creditNote ? QStringLiteral("Aborting Suppliers Credit Note")
                                                       : QStringLiteral(" Aborting Supplier Invoice Update"));
                EXPECT_EQ(refusal[0].text, QString::fromLatin1(c.step) + QStringLiteral("  ") + errorDescription(3078));
            }
            EXPECT_EQ(posting::dumpAll(*db), before);
        }
        exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(QString::fromLatin1(c.table)));
    }
    setOption("SerialNumberTracking", false);
    postOk(document(kInv, {line(QStringLiteral("A1"), 1, 10)}, QStringLiteral("OF-1")));
    expectBooks();
}

TEST_F(SupplierPostingTest, APostedReferenceAsksBeforeItIsPostedAgain)
{
    const DocumentModel m = document(kInv, {line(QStringLiteral("A1"), 1, 10)}, QStringLiteral("DUP-1"));
    postOk(m);
    const PostCheck c = checkDoc(m);
    ASSERT_EQ(c.questions.size(), 1u);
    EXPECT_EQ(c.questions[0].box.title, QStringLiteral("Duplicate Supplier Reference"));
    EXPECT_EQ(c.questions[0].box.text, QStringLiteral("Supplier reference DUP-1 has already been posted for supplier "
                                                      "V1.\n\nDo you want to post it again?"));
    const QString before = posting::dumpAll(*db);
    PostAnswers no;
    no.set(c.questions[0].key, vbNo);
    const PostResult r = postDoc(m, no);
    EXPECT_FALSE(r.posted());
    EXPECT_TRUE(r.refusal.empty());
    EXPECT_EQ(posting::dumpAll(*db), before);
    // The same reference as a credit note, or for another supplier, asks nothing.
    EXPECT_TRUE(checkDoc(document(kCrn, {line(QStringLiteral("A1"), 1, 10)}, QStringLiteral("DUP-1"))).questions.empty());
    postOk(m);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CrsTrans WHERE [Transaction] = 'DUP-1'").toLongLong(), 2);
    expectBooks();
}

TEST_F(SupplierPostingTest, StrictBranchesChargeTheLineBranchAndTheLastLinesBranch)
{
    setOption("StrictBranchControl", true);
    postOk(document(kInv, {line(QStringLiteral("A1"), 1, 10, 0, 15), line(QStringLiteral("A1"), 2, 10, 0, 15,
                                                                           QStringLiteral("001"))},
                    QStringLiteral("ST-1")));
    EXPECT_EQ(rowsOf(QStringLiteral("ST-1")),
              (QStringList{"2100 000 -34.50", "5900 001 0.00", "5500 001 0.00", "1500 001 4.50", "5000 000 10.00",
                           "5000 001 20.00"}));
    EXPECT_EQ(row("SELECT QtyInStock FROM StockMast WHERE BranchCode = '001' AND Code = 'A1'"), QStringLiteral("42"));
    expectBooks();
}

// A return from an item of another branch, without strict branch control:
// the purchase account is charged in the document's branch, while the receipt
// row goes with the stock it moves, under the item's own branch, so a
// recalculation of the branch's stock from its movements agrees with it.
TEST_F(SupplierPostingTest, AReturnFromAnotherBranchKeepsItsReceiptWithTheItem)
{
    postOk(document(kCrn, {line(QStringLiteral("A1"), 2, 10, 0, 15, QStringLiteral("001"))},
                    QStringLiteral("RB-1")));
    EXPECT_EQ(row("SELECT BranchCode, QtyReceived, TotalCost FROM Receipts WHERE Reference = 'RB-1'"),
              QStringLiteral("001|-2|-20"));
    EXPECT_EQ(row("SELECT QtyInStock FROM StockMast WHERE BranchCode = '001' AND Code = 'A1'"), QStringLiteral("38"));
    EXPECT_EQ(rowsOf(QStringLiteral("RB-1")),
              (QStringList{"2100 000 23.00", "5900 000 0.00", "5500 000 0.00", "1500 000 -3.00", "5000 000 -20.00"}));
    expectBooks();
}

class SupplierSerialsTest : public SupplierPostingTest {
protected:
    void SetUp() override
    {
        SupplierPostingTest::SetUp();
        setOption("SerialNumberTracking", true);
    }
    void capture(const DocumentModel &m, const QString &serial)
    {
        exec("INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, SerialNumber, "
             "WarrantyDurationMonths, DocKey) VALUES ('00', '000', 'S1', ?, ?, 12, ?)",
             {lineWorkReference(m.lines[0].lineId), serial, m.docKey});
    }
};

TEST_F(SupplierSerialsTest, ReceivedUnitsAreInStockAndAReturnedOneLeaves)
{
    const DocumentModel inv = document(kInv, {line(QStringLiteral("S1"), 2, 50)}, QStringLiteral("SI-1"));
    capture(inv, QStringLiteral("SN-1"));
    capture(inv, QStringLiteral("SN-2"));
    postOk(inv);
    EXPECT_EQ(row("SELECT group_concat(SerialNo || ':' || InStock) FROM SerialNumbers"),
              QStringLiteral("SN-1:1,SN-2:1"));
    EXPECT_EQ(row("SELECT COUNT(*), MIN(DocType), MIN(Destination), MIN(Reference) FROM SerialNumberTransactions"),
              QStringLiteral("2|CI|V1|SI-1"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialNumberCapture").toLongLong(), 0);

    const DocumentModel cn = document(kCrn, {line(QStringLiteral("S1"), 1, 50)}, QStringLiteral("SC-1"));
    capture(cn, QStringLiteral("SN-2"));
    postOk(cn);
    EXPECT_EQ(row("SELECT group_concat(SerialNo || ':' || InStock) FROM SerialNumbers"),
              QStringLiteral("SN-1:1,SN-2:0"));
    EXPECT_EQ(row("SELECT DocType, DestinationType, Destination FROM SerialNumberTransactions ORDER BY ID DESC"),
              QStringLiteral("CC|IssueToCreditor|V1"));
    expectBooks();
}

// Units are recorded only when the company tracks serial numbers; a tracked
// item received without captured units records none and the line still posts.
TEST_F(SupplierSerialsTest, UnitsAreRecordedOnlyWhenTrackedAndNoneCapturedIsNoFault)
{
    setOption("SerialNumberTracking", false);
    const DocumentModel untracked = document(kInv, {line(QStringLiteral("S1"), 1, 50)}, QStringLiteral("SU-1"));
    capture(untracked, QStringLiteral("SN-9"));
    postOk(untracked);
    setOption("SerialNumberTracking", true);
    postOk(document(kInv, {line(QStringLiteral("S1"), 1, 50)}, QStringLiteral("SU-2")));
    EXPECT_EQ(row("SELECT (SELECT COUNT(*) FROM SerialNumbers) || ':' || (SELECT COUNT(*) FROM "
                  "SerialNumberTransactions)"),
              QStringLiteral("0:0"));
    EXPECT_EQ(row("SELECT group_concat([Transaction]) FROM CrsTrans WHERE Type = 'CI'"), QStringLiteral("SU-1,SU-2"));
    expectBooks();
}

TEST_F(SupplierSerialsTest, MovementsCarryTheSalesCodeAndABlankSerialIsWarnedAndLeftOut)
{
    for (DocumentKind kind : {kInv, kCrn}) {
        SCOPED_TRACE(kind == kInv ? "invoice" : "credit note");
        exec("DELETE FROM SerialNumberTransactions");
        const QString ref = kind == kInv ? QStringLiteral("SB-I") : QStringLiteral("SB-C");
        const DocumentModel m = document(kind, {line(QStringLiteral("S1"), 2, 50)}, ref);
        capture(m, QStringLiteral("SN-7"));
        capture(m, QStringLiteral("  "));
        const PostCheck c = checkDoc(m);
        ASSERT_FALSE(c.refused());
        ASSERT_EQ(c.questions.size(), 1u);
        EXPECT_EQ(c.questions[0].key, CustomerDocumentPoster::blankSerialWarningKey(m.lines[0].lineId));
        EXPECT_EQ(c.questions[0].box.title, QStringLiteral("Blank Serial Number"));
        EXPECT_EQ(c.questions[0].box.text,
                  QStringLiteral("The system cannot allow blank serial numbers - this Blank item has not been added "
                                 "to the Serial Numbers!\n\nA blank Serial Number has been entered for this item!"));
        EXPECT_EQ(c.questions[0].box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(c.questions[0].box.buttons, MsgButtons::OK);
        postOk(m);
        // S1 sells to 4000 and is bought on 5000: the movement names its sales account.
        EXPECT_EQ(row("SELECT group_concat(SerialNo || ':' || SalesAccount || ':' || DocType) FROM "
                      "SerialNumberTransactions"),
                  QStringLiteral("SN-7:4000:") + (kind == kInv ? "CI" : "CC"));
    }
    // A line whose units all carry their number is not warned about.
    const DocumentModel m = document(kInv, {line(QStringLiteral("S1"), 1, 50)}, QStringLiteral("SB-2"));
    capture(m, QStringLiteral("SN-8"));
    EXPECT_TRUE(checkDoc(m).questions.empty());
    expectBooks();
}

TEST_F(SupplierSerialsTest, AFailedSerialStepIs31004WithTheDocumentsOwnTextsAndWritesNothing)
{
    exec("CREATE TRIGGER fail_serial BEFORE INSERT ON SerialNumberTransactions BEGIN SELECT RAISE(ABORT, 'refused by "
         "test'); END");
    struct Case {
        DocumentKind kind;
        const char *description;
        const char *title;
    } cases[] = {
            {kInv, "Error updating Serial Numbers from Supplier Invoice", " Aborting Supplier Invoice Update"},
            {kCrn, "Error updating Serial Numbers from Supplier Credit Note", "Aborting Suppliers Credit Note"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.description);
        const DocumentModel m = document(k.kind, {line(QStringLiteral("S1"), 1, 50)}, QStringLiteral("SF-1"));
        capture(m, QStringLiteral("SN-9"));
        const QString before = posting::dumpAll(*db);
        const PostResult r = postDoc(m);
        EXPECT_FALSE(r.posted());
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->number, 31004);
        EXPECT_EQ(r.error->description, QString::fromLatin1(k.description));
        EXPECT_EQ(r.error->location, k.kind == kInv ? QStringLiteral("Suppliers Invoice Update")
                                                    : QStringLiteral("Supplier Credit Note Update"));
        ASSERT_EQ(r.refusal.size(), 1u);
        EXPECT_EQ(r.refusal[0].title, QString::fromLatin1(k.title));
        // The serial step sets no step text of its own: the first line still shows the cursors' last,
        // which, unlike the steps' texts, ends in no line breaks.
        EXPECT_EQ(r.refusal[0].text, QStringLiteral("Opening General Ledger Transaction File  ") +
                                             QString::fromLatin1(k.description));
        EXPECT_EQ(r.refusal[0].icon, MsgIcon::Critical);
        EXPECT_EQ(posting::dumpAll(*db), before);
    }
}

// Two clerks capture the same unit; the other clerk's document posts first,
// and this one then finds the unit already moved: nothing of it is written,
// and the message names the unit under the document's own serial-step text.
TEST_F(SupplierSerialsTest, AUnitMovedByAnotherDocumentSinceItWasCapturedRefusesTheWholeDocument)
{
    struct Case {
        DocumentKind kind;
        int inStock; // the unit when both clerks capture it
        const char *description;
    } cases[] = {
            {kInv, 0,
             "Error updating Serial Numbers from Supplier Invoice\nSerial Number SN-1 of item S1 is already in stock - "
             "it has been received since it was captured."},
            {kCrn, 1,
             "Error updating Serial Numbers from Supplier Credit Note\nSerial Number SN-1 of item S1 is no longer in "
             "stock - it has been issued since it was captured."},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.description);
        exec("DELETE FROM SerialNumbers");
        exec("DELETE FROM SerialNumberTransactions");
        exec("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, InStock) VALUES ('00', "
             "'000', 'S1', 'SN-1', ?)",
             {k.inStock});
        const DocumentModel mine = document(k.kind, {line(QStringLiteral("S1"), 1, 50)}, QStringLiteral("SF-1"));
        capture(mine, QStringLiteral("SN-1"));
        DocumentModel theirs = document(k.kind, {line(QStringLiteral("S1"), 1, 50)}, QStringLiteral("SF-2"));
        theirs.docKey = QStringLiteral("S2:Supplier:1");
        capture(theirs, QStringLiteral("SN-1"));
        postOk(theirs);

        const QString before = posting::dumpAll(*db);
        const PostResult r = postDoc(mine);
        EXPECT_FALSE(r.posted());
        EXPECT_EQ(r.error ? r.error->number : 0, 31004);
        EXPECT_EQ(r.error ? r.error->description : QString(), QString::fromLatin1(k.description));
        EXPECT_EQ(posting::dumpAll(*db), before);
        EXPECT_EQ(row("SELECT group_concat(Reference) FROM SerialNumberTransactions"), QStringLiteral("SF-2"));
        expectBooks();
    }
}

// A later line's serial step sets no step text either: it shows the one the
// line before it left, its ledger step with the line breaks.
TEST_F(SupplierSerialsTest, ALaterLinesSerialStepShowsTheLedgerStepOfTheLineBefore)
{
    exec("CREATE TRIGGER fail_serial BEFORE INSERT ON SerialNumberTransactions BEGIN SELECT RAISE(ABORT, 'refused by "
         "test'); END");
    for (DocumentKind kind : {kInv, kCrn}) {
        const bool creditNote = kind == kCrn;
        SCOPED_TRACE(creditNote ? "credit note" : "invoice");
        const DocumentModel m = document(kind, {line(QStringLiteral("A1"), 1, 10), line(QStringLiteral("S1"), 1, 50)},
                                         QStringLiteral("SL-%1").arg(creditNote ? 2 : 1));
        exec("INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, SerialNumber, "
             "WarrantyDurationMonths, DocKey) VALUES ('00', '000', 'S1', ?, 'SN-7', 12, ?)",
             {lineWorkReference(m.lines[1].lineId), m.docKey});
        const QString before = posting::dumpAll(*db);
        const PostResult r = postDoc(m);
        EXPECT_FALSE(r.posted());
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->number, 31004);
        ASSERT_EQ(r.refusal.size(), 1u);
        EXPECT_EQ(r.refusal[0].text, QStringLiteral("Updating General Ledger \n\n  ") + r.error->description);
        EXPECT_EQ(posting::dumpAll(*db), before);
    }
    expectBooks();
}

TEST_F(SupplierPostingTest, CostLedgerRowsOfTheDocumentAreCopiedAndTheWorkRowsGo)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code = '5000'");
    for (DocumentKind kind : {kInv, kCrn}) {
        SCOPED_TRACE(kind == kInv ? "invoice" : "credit note");
        exec("DELETE FROM CostLedgerTransTmp");
        const QString ref = kind == kInv ? QStringLiteral("CL-I") : QStringLiteral("CL-C");
        const DocumentModel m =
                document(kind, {line(QStringLiteral("B1"), 1, 10), line(QStringLiteral("A1"), 1, 40)}, ref);
        const qint64 lineId = m.lines[1].lineId;
        const QString tmp = QStringLiteral(
                "INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, CostLedgCategoryCode, "
                "Amount, [User], LineItem, DocKey) VALUES ('000', '5000', 'CL1', 'JOB1', 'LAB', ?, 'CLERK', ?, ?)");
        exec(tmp, {Variant(cur("30")), lineId, m.docKey});
        exec(tmp, {Variant(cur("10")), lineId, m.docKey});
        // Another document's row with the same line number is not this one's.
        exec(tmp, {Variant(cur("99")), lineId, QStringLiteral("S9:Other:1")});
        postOk(m);
        EXPECT_EQ(row("SELECT group_concat(Amount || ':' || Type || ':' || TransactionRef || ':' || Period || ':' || "
                      "CostCentre) FROM CostLedgerTrans WHERE TransactionRef = ?",
                      {ref}),
                  kind == kInv ? QStringLiteral("30:CI:CL-I:4:JOB1,10:CI:CL-I:4:JOB1")
                               : QStringLiteral("-30:CC:CL-C:4:JOB1,-10:CC:CL-C:4:JOB1"));
        EXPECT_EQ(row("SELECT group_concat(DocKey) FROM CostLedgerTransTmp"), QStringLiteral("S9:Other:1"));
        expectBooks();
    }
}

// A purchase account whose cost ledger code is missing, empty or spaces only
// carries no cost-ledger allocations: the line's work rows are not copied.
TEST_F(SupplierPostingTest, ABlankCostLedgerCodeCopiesNoAllocation)
{
    for (const char *code : {"NULL", "''", "'   '"}) {
        SCOPED_TRACE(code);
        exec(QStringLiteral("UPDATE GeneralLedger SET CostLedgerCode = %1 WHERE Code = '5000'")
                     .arg(QLatin1String(code)));
        exec("DELETE FROM CostLedgerTransTmp");
        const QString ref = QStringLiteral("BL-%1").arg(QString::fromLatin1(code).size());
        const DocumentModel m = document(kInv, {line(QStringLiteral("A1"), 1, 40)}, ref);
        exec("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, CostLedgCategoryCode, "
             "Amount, [User], LineItem, DocKey) VALUES ('000', '5000', 'CL1', 'JOB1', 'LAB', ?, 'CLERK', ?, ?)",
             {Variant(cur("40")), m.lines[0].lineId, m.docKey});
        postOk(m);
        EXPECT_EQ(row("SELECT count(*) FROM CostLedgerTrans"), QStringLiteral("0"));
        expectBooks();
    }
}

// A document without a description writes a single space as the description of
// its cost-ledger rows.
TEST_F(SupplierPostingTest, ABlankDescriptionIsASpaceInTheCostLedger)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code = '5000'");
    DocumentModel m = document(kInv, {line(QStringLiteral("A1"), 1, 40)}, QStringLiteral("BD-1"));
    m.header.description.clear();
    exec("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, CostLedgCategoryCode, "
         "Amount, [User], LineItem, DocKey) VALUES ('000', '5000', 'CL1', 'JOB1', 'LAB', ?, 'CLERK', ?, ?)",
         {Variant(cur("40")), m.lines[0].lineId, m.docKey});
    postOk(m);
    EXPECT_EQ(row("SELECT '[' || group_concat(Description) || ']' FROM CostLedgerTrans WHERE TransactionRef = 'BD-1'"),
              QStringLiteral("[ ]"));
    expectBooks();
}

// A line whose amount was split over the cost ledger posts that amount to its
// purchase account, the supplier and the cost ledger alike, though its unit
// price (four decimals) times its quantity does not come back to it: 100 over
// 300 units is 0.3333 a unit, 99.99 the line, and over 3000 units 99.90.
TEST_F(SupplierPostingTest, AnAmountAllocatedOverTheCostLedgerIsWhatThePurchaseAccountGets)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code = '5000'");
    for (DocumentKind kind : {kInv, kCrn})
        for (const double quantity : {300.0, 3000.0}) {
            SCOPED_TRACE(std::string(kind == kInv ? "invoice " : "credit note ") + std::to_string(int(quantity)));
            exec("DELETE FROM CostLedgerTransTmp");
            const QString ref = QStringLiteral("CL-%1-%2").arg(kind == kInv ? "I" : "C").arg(quantity);
            const Currency amount = kind == kInv ? cur("100") : cur("-100");
            DocumentLine allocated = line(QStringLiteral("A1"), quantity, 1);
            takeAllocatedAmount(allocated, cur("100"));
            const DocumentModel m = document(kind, {allocated}, ref);
            exec("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, "
                 "CostLedgCategoryCode, Amount, [User], LineItem, DocKey) VALUES ('000', '5000', 'CL1', 'JOB1', "
                 "'LAB', ?, 'CLERK', ?, ?)",
                 {Variant(cur("100")), m.lines[0].lineId, m.docKey});
            postOk(m);
            EXPECT_EQ(money("SELECT Amount FROM LedTrans WHERE [Transaction] = ? AND Code = '5000'", {ref}), amount);
            EXPECT_EQ(money("SELECT money_sum(Amount) FROM CostLedgerTrans WHERE TransactionRef = ?", {ref}), amount);
            // The stock received (or returned) is valued at the same 100.
            EXPECT_EQ(money("SELECT TotalCost FROM Receipts WHERE Reference = ?", {ref}), amount);
            expectBooks();
        }
}

// A discounted line split over the cost ledger: the amount allocated is the
// line's amount before its discount. The purchase account and the cost ledger
// both get it, so the allocations add up and the document posts; the discount
// goes to discount received and the supplier is owed the net with its VAT.
TEST_F(SupplierPostingTest, ADiscountedLineAllocatedOverTheCostLedgerPostsTheAmountAllocated)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code = '5000'");
    for (DocumentKind kind : {kInv, kCrn}) {
        SCOPED_TRACE(kind == kInv ? "invoice" : "credit note");
        exec("DELETE FROM CostLedgerTransTmp");
        const QString ref = kind == kInv ? QStringLiteral("CLD-I") : QStringLiteral("CLD-C");
        const int s = kind == kInv ? 1 : -1;
        DocumentLine allocated = line(QStringLiteral("A1"), 100, 1, 10);
        takeAllocatedAmount(allocated, cur("200"));
        ASSERT_EQ(allocated.net, cur("180"));
        const DocumentModel m = document(kind, {allocated}, ref);
        exec("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, "
             "CostLedgCategoryCode, Amount, [User], LineItem, DocKey) VALUES ('000', '5000', 'CL1', 'JOB1', "
             "'LAB', 200, 'CLERK', ?, ?)",
             {m.lines[0].lineId, m.docKey});
        postOk(m);
        EXPECT_EQ(money("SELECT Amount FROM LedTrans WHERE [Transaction] = ? AND Code = '5000'", {ref}),
                  cur("200") * s);
        EXPECT_EQ(money("SELECT money_sum(Amount) FROM CostLedgerTrans WHERE TransactionRef = ?", {ref}),
                  cur("200") * s);
        // The supplier: the net 180 and its VAT at 14 %.
        EXPECT_EQ(money("SELECT money_sum(Amount) FROM CrsTrans WHERE [Transaction] = ?", {ref}), cur("-205.20") * s);
        expectBooks();
    }
}

// A line on a job-costed purchase account posts only when its allocations add
// up to what the account gets for it (its quantity times its price): a
// quantity or price changed after the allocation, or a line never allocated,
// refuses the document naming the account and both amounts; nothing is written.
TEST_F(SupplierPostingTest, AJobCostedLineWhoseAllocationsDoNotAddUpIsRefused)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code = '5000'");
    const struct {
        const char *name;
        double quantity;
        const char *allocated;  // none: no rows
        const char *lineAmount; // what the purchase account gets
    } cases[] = {
            {"the quantity raised after the allocation", 2, "40", "80"},
            {"allocated 0.02 short", 1, "39.98", "40"},
            {"not allocated", 1, nullptr, "40"},
    };
    for (DocumentKind kind : {kInv, kCrn})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(kind == kInv ? "invoice: " : "credit note: ") + c.name);
            exec("DELETE FROM CostLedgerTransTmp");
            const DocumentModel m = document(kind, {line(QStringLiteral("A1"), c.quantity, 40)});
            if (c.allocated)
                exec("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, "
                     "CostLedgCategoryCode, Amount, [User], LineItem, DocKey) VALUES ('000', '5000', 'CL1', 'JOB1', "
                     "'LAB', ?, 'CLERK', ?, ?)",
                     {Variant(cur(c.allocated)), m.lines[0].lineId, m.docKey});
            const QString before = posting::dumpAll(*db);
            const PostResult r = postDoc(m);
            EXPECT_FALSE(r.posted());
            ASSERT_EQ(r.refusal.size(), 1u);
            // The one imbalance message, naming the line's account and both amounts.
            const MsgRequest box =
                    costLedgerImbalanceMessage(QStringLiteral("5000"), cur(c.lineAmount), QStringLiteral("CL1"),
                                               cur(c.allocated ? c.allocated : "0"));
            EXPECT_EQ(r.refusal[0].title, box.title);
            EXPECT_EQ(r.refusal[0].text, box.text);
            EXPECT_EQ(posting::dumpAll(*db), before);
        }
}

// Allocations are made on the account the form finds for the line when its
// price is left; another clerk may change what the posting charges before
// the document is posted (the item's purchase code, strict branch control),
// or the rows may stand on another account or branch than the line's. The
// posting charges its own account and branch: rows parked elsewhere are not
// the line's allocation there, so the document is refused with the imbalance
// on the account charged and nothing written; rows on the account charged
// post beside it, and the books hold.
TEST_F(SupplierPostingTest, AllocationsOnAnotherAccountOrBranchThanTheOneChargedAreNotTheLines)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code IN ('5000', '5100')");
    const struct {
        const char *name;
        const char *rowBranch; // where the clerk's allocation rows stand
        const char *rowAccount;
        const char *purchaseCode; // the item's purchase code at the posting
        bool strict;              // strict branch control at the posting
        const char *stockBranch;  // the line's stock branch
        const char *refusedOn;    // refused: the account charged; null: posted
        const char *posted;       // posted: the cost ledger's "branch account amount" rows
    } cases[] = {
            {"the purchase code changed to another job-costed account", "000", "5000", "5100", false, "000", "5100",
             nullptr},
            {"strict branch control switched on: the line's branch charged", "000", "5000", "5000", true, "001",
             "5000", nullptr},
            {"strict branch control switched off: the document's branch charged", "001", "5000", "5000", false, "001",
             "5000", nullptr},
            {"the purchase code changed to an account without a cost-ledger code", "000", "5000", "5500", false,
             "000", nullptr, ""},
            {"rows on the account and branch charged", "000", "5000", "5000", false, "001", nullptr, "000 5000 40"},
            {"rows on the line's branch under strict control", "001", "5000", "5000", true, "001", nullptr,
             "001 5000 40"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM CostLedgerTransTmp");
        exec("UPDATE StockMast SET PurchaseCode = ? WHERE Code = 'A1'", {QString::fromLatin1(c.purchaseCode)});
        setOption("StrictBranchControl", Variant(c.strict), QStringLiteral("000"));
        const DocumentModel m =
                document(kInv, {line(QStringLiteral("A1"), 1, 40, 0, 14, QString::fromLatin1(c.stockBranch))},
                         QStringLiteral("CLB-%1").arg(&c - cases));
        exec("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, CostLedgCategoryCode, "
             "Amount, [User], LineItem, DocKey) VALUES (?, ?, 'CL1', 'JOB1', 'LAB', 40, 'CLERK', ?, ?)",
             {QString::fromLatin1(c.rowBranch), QString::fromLatin1(c.rowAccount), m.lines[0].lineId, m.docKey});
        if (c.refusedOn) {
            const QString before = posting::dumpAll(*db);
            const PostResult r = postDoc(m);
            ASSERT_FALSE(r.posted()) << "posted with the allocation on another account or branch";
            ASSERT_EQ(r.refusal.size(), 1u);
            const MsgRequest box = costLedgerImbalanceMessage(QString::fromLatin1(c.refusedOn), cur("40"),
                                                              QStringLiteral("CL1"), cur("0"));
            EXPECT_EQ(r.refusal[0].title, box.title);
            EXPECT_EQ(r.refusal[0].text, box.text);
            EXPECT_EQ(posting::dumpAll(*db), before);
        } else {
            postOk(m);
            EXPECT_EQ(row("SELECT IFNULL(group_concat(BranchCode || ' ' || LedgCode || ' ' || Amount), '') FROM "
                          "CostLedgerTrans WHERE TransactionRef = ?",
                          {m.header.supplierRef}),
                      QString::fromLatin1(c.posted));
            EXPECT_EQ(row("SELECT COUNT(*) FROM CostLedgerTransTmp WHERE DocKey = ?", {m.docKey}), QStringLiteral("0"));
            expectBooks();
        }
    }
}

TEST_F(SupplierPostingTest, AHeldLockFailsThroughTheRunTimePathWithItsStep)
{
    auto other = posting::openCompany(tempDir());
    other->execute(QStringLiteral("BEGIN IMMEDIATE"));
    const QString before = posting::dumpAll(*other);
    const PostResult r = postDoc(document(kInv, {line(QStringLiteral("A1"), 1, 10)}));
    other->execute(QStringLiteral("ROLLBACK"));
    EXPECT_FALSE(r.posted());
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number, 3260);
    EXPECT_EQ(r.error->location, QStringLiteral("Suppliers Invoice Update"));
    ASSERT_EQ(r.refusal.size(), 1u);
    EXPECT_EQ(r.refusal[0].title, QStringLiteral(" Aborting Supplier Invoice Update"));
    EXPECT_TRUE(r.refusal[0].text.startsWith(QStringLiteral("Opening Creditors Master File  ")));
    EXPECT_EQ(posting::dumpAll(*db), before);
}

// Look-ups ignore the case of ASCII letters only: "CAFé" and "CAFÉ" are two
// items, and each line receives into its own (the second line used to go to
// the first one).
TEST_F(SupplierPostingTest, CodesTheEngineKeepsApartAreTwoItemsOnOneDocument)
{
    exec(QString::fromUtf8("INSERT INTO StockMast (CompanyCode, BranchCode, Code, AvgCost, PurchaseCode, QtyInStock) "
                           "VALUES ('00', '000', 'CAFé', 1, '5000', 10), ('00', '000', 'CAFÉ', 1, '5000', 10)"));
    takeBooks();
    postOk(document(kInv, {line(QString::fromUtf8("CAFé"), 1, 10, 0, 0), line(QString::fromUtf8("CAFÉ"), 2, 10, 0, 0)}));
    EXPECT_EQ(text(QString::fromUtf8("SELECT group_concat(Code || ':' || QtyInStock) FROM "
                                     "(SELECT * FROM StockMast WHERE Code LIKE 'CAF_' ORDER BY ID)")),
              QString::fromUtf8("CAFé:11.0,CAFÉ:12.0"));
    expectBooks();

    // Without a purchase code each item is asked about under its own key, so
    // the answer given for one is not taken for the other.
    exec(QString::fromUtf8("UPDATE StockMast SET PurchaseCode = NULL WHERE Code LIKE 'CAF_'"));
    const PostCheck checked =
            checkDoc(document(kInv, {line(QString::fromUtf8("CAFé"), 1, 10, 0, 0), line(QString::fromUtf8("CAFÉ"), 1, 10, 0, 0)}));
    std::set<QString> keys;
    for (const PostQuestion &q : checked.questions) keys.insert(q.key);
    const QString lower = SupplierDocumentPoster::purchaseCodeQuestionKey(QStringLiteral("000"), QString::fromUtf8("CAFé"));
    const QString upper = SupplierDocumentPoster::purchaseCodeQuestionKey(QStringLiteral("000"), QString::fromUtf8("CAFÉ"));
    EXPECT_NE(lower, upper);
    EXPECT_EQ(keys.count(lower) + keys.count(upper), 2u);
}

// Lines of one purchase account and branch make one purchases row at the
// place of their first line, at P x Q before the line discount, however far
// apart they stand; the account's period column moves by the row.
TEST_F(SupplierPostingTest, LinesOfOneAccountMakeOnePurchasesRowAtTheirFirstLine)
{
    const Currency before = money("SELECT Actual3 FROM GeneralLedger WHERE BranchCode = '000' AND Code = '5000'");
    postOk(document(kInv,
                    {line(QStringLiteral("A1"), 2, 100, 10, 0), line(QStringLiteral("B1"), 1, 30, 0, 0),
                     line(QStringLiteral("A1"), 1, 50, 0, 0)},
                    QStringLiteral("M1"), QStringLiteral("V1"), QStringLiteral("000"), posting::period3Date()));
    EXPECT_EQ(rowsOf(QStringLiteral("M1")),
              (QStringList{"2100 000 -260.00", "5900 000 -20.00", "5500 000 0.00", "1500 000 0.00",
                           "5000 000 250.00", "5100 000 30.00"}));
    EXPECT_EQ(money("SELECT Actual3 FROM GeneralLedger WHERE BranchCode = '000' AND Code = '5000'") - before,
              Currency(250));
    expectBooks();
}

// A purchase account's code is taken whole, whatever its length: a code of
// more than six characters is charged to its own account, never to another
// whose code is its first six characters, and a code stored with trailing
// blanks finds the account of its code.
TEST_F(SupplierPostingTest, APurchaseAccountCodeIsTakenWhole)
{
    exec("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', '5000100', "
         "'Purchases Long'), ('00', '000', '500010', 'Purchases Prefix')");
    exec("UPDATE StockMast SET PurchaseCode = '5000100' WHERE BranchCode = '000' AND Code = 'A1'");
    exec("UPDATE StockMast SET PurchaseCode = '5100  ' WHERE BranchCode = '000' AND Code = 'B1'");
    takeBooks();
    postOk(document(kInv, {line(QStringLiteral("A1"), 1, 40, 0, 0), line(QStringLiteral("B1"), 1, 30, 0, 0)},
                    QStringLiteral("W1"), QStringLiteral("V1"), QStringLiteral("000"), posting::period3Date()));
    EXPECT_EQ(rowsOf(QStringLiteral("W1")),
              (QStringList{"2100 000 -70.00", "5900 000 0.00", "5500 000 0.00", "1500 000 0.00",
                           "5000100 000 40.00", "5100 000 30.00"}));
    EXPECT_EQ(money("SELECT Actual3 FROM GeneralLedger WHERE BranchCode = '000' AND Code = '500010'"), Currency());
    expectBooks();
}

// With no financial calendar a posting puts the company into set-up mode, as
// its message says: every branch of it, the flag being the company's.
TEST_F(SupplierPostingTest, AnEmptyCalendarPutsEveryBranchIntoSetUpMode)
{
    exec("DELETE FROM FinancialCalendar");
    for (DocumentKind kind : {kInv, kCrn}) {
        exec("UPDATE [Company Setup] SET InSetupMode = 0");
        // The window's check before the posting meets the empty calendar.
        const PostCheck c = checkDoc(document(kind, {line(QStringLiteral("A1"), 1, 10)}, QStringLiteral("SU-1")));
        ASSERT_FALSE(c.refusal.empty());
        EXPECT_EQ(c.refusal.front().text, StartupMessages::setToSetupMode().text);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM [Company Setup] WHERE CompanyCode = '00' AND InSetupMode = 0").toLongLong(),
                  0);
    }
}
