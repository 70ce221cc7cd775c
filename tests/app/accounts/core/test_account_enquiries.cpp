// The quantity analysis (cross-tab by period or week, masters joined on
// company, branch and code), the stock movements enquiry (scoping, display
// all, cost visibility), the statistics (months, figures, running totals) and
// the ageing adjustment's context and split.

#include "accounts/accounts_fixture.h"

#include "accounts/core/AccountStatistics.h"
#include "accounts/core/AgeingAdjustment.h"
#include "accounts/core/QuantityAnalysis.h"
#include "accounts/core/SideViews.h"
#include "accounts/core/StockMovements.h"
#include "jobs/core/JobCardCreate.h"
#include "masters/core/RunningTotals.h"
#include "serials/core/CustomerUnits.h"
#include "serials/core/SerialRegister.h"

#include "value/conversions.h"
#include "value/format.h"

namespace {

class EnquiriesTest : public AccountsFixture {
protected:
    void issue(const char *stock, const char *customer, double qty, int period, const char *date = "2024-03-10",
               const char *branch = "000", const char *company = "00")
    {
        db->execute(
                QStringLiteral("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, QtyIssued, "
                               "Reference, [Date], UnitCost, UnitSell, Proceeds, Period) VALUES (?, ?, ?, ?, ?, 'I1', ?, "
                               "4.5, 9.25, ?, ?)"),
                {Variant(company), Variant(branch), Variant(stock), Variant(customer), Variant(qty), Variant(date),
                 Variant(qty * 9.25), Variant(period)});
    }
    void stock(const char *code, const char *name, const char *branch = "000", const char *company = "00")
    {
        db->execute(
                QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES (?, ?, ?, ?)"),
                {Variant(company), Variant(branch), Variant(code), Variant(name)});
    }
};

TEST_F(EnquiriesTest, QuantitiesByPeriodWithTotalsAndTheMonthsOfTheYear)
{
    stock("S1", "Stock One");
    stock("S1", "Elsewhere", "001"); // same code at another branch: no double count
    issue("S1", "C1", 5, 1);
    issue("S1", "C1", 3, 3);
    issue("S1", "C1", 2, 14); // outside the year: in the Total only
    issue("S1", "C2", 100, 1);
    issue("S1", "C1", 50, 1, "2024-03-10", "000", "01");
    const PivotTable t = quantityAnalysis(*db, AnalysisMode::CustomerByItem, key(QStringLiteral("C1")), false);
    ASSERT_EQ(t.rows.size(), 1u);
    const QStringList cells = analysisCells(t.rows[0], false);
    ASSERT_EQ(cells.size(), 16);
    EXPECT_EQ(cells.mid(0, 6), (QStringList{"S1", "Stock One", "10", "5", " ", "3"}));
    EXPECT_EQ(cells[15], QString());

    // A year ending 30 June: July .. June, and the empty sixteenth column.
    const QStringList h = analysisHeadings(false, vb::Date(2025, 6, 30));
    ASSERT_EQ(h.size(), 16);
    EXPECT_EQ(h[3], QStringLiteral("July"));
    EXPECT_EQ(h[14], QStringLiteral("June"));
    EXPECT_EQ(periodMonthNames(vb::Date(2025, 2, 28)).first(), QStringLiteral("March"));
    EXPECT_EQ(periodMonthNames(vb::Date(2025, 2, 28)).last(), QStringLiteral("February"));
}

TEST_F(EnquiriesTest, WeeksOfTheYearAndItemModes)
{
    stock("S1", "Stock One");
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), QStringLiteral("Customer One"));
    addDebtor(QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C1"), QStringLiteral("Other Branch"));
    issue("S1", "C1", 4, 1, "2024-01-01"); // Monday 1 January: week 1
    issue("S1", "C1", 6, 1, "2024-01-07"); // Sunday: week 2
    issue("S1", "C1", 1, 1, "2024-12-31"); // week 53: Total only
    PivotTable t = quantityAnalysis(*db, AnalysisMode::CustomerByItem, key(QStringLiteral("C1")), true);
    ASSERT_EQ(t.rows.size(), 1u);
    QStringList cells = analysisCells(t.rows[0], true);
    ASSERT_EQ(cells.size(), 55);
    EXPECT_EQ(cells.mid(2, 3), (QStringList{"11", "4", "6"}));
    EXPECT_EQ(analysisHeadings(true, vb::Date(2025, 2, 28)).at(54), QStringLiteral("52"));

    t = quantityAnalysis(*db, AnalysisMode::ItemByCustomer, key(QStringLiteral("S1")), false);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].keys[1].toText(), QStringLiteral("Customer One"));
    EXPECT_DOUBLE_EQ(t.rows[0].total.toDouble(), 11.0);

    EXPECT_EQ(analysisModeOfCaption(QStringLiteral("Purchase Orders Analysis For S1"), QStringLiteral("S1")),
              AnalysisMode::ItemPurchaseOrders);
    EXPECT_EQ(analysisModeOfCaption(QStringLiteral("Purchase Orders Analysis For S1"), QStringLiteral("S2")),
              AnalysisMode::CustomerByItem);
    EXPECT_EQ(analysisModeOfCaption(QStringLiteral("Supplier / Product Sales Analysis"), QString()),
              AnalysisMode::SupplierByItem);
}

TEST_F(EnquiriesTest, OpenPurchaseOrdersCountTheOrderedQuantity)
{
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S9"), QStringLiteral("Supplier Nine"));
    sql("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Supplier, QtyToOrder, Received, "
        "DeliveryPeriod) VALUES ('00', '000', 'P1', 'S9', 10, 0, 2), ('00', '000', 'P1', 'S9', 7, 1, 2)");
    const PivotTable t = quantityAnalysis(*db, AnalysisMode::ItemPurchaseOrders, key(QStringLiteral("P1")), false);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(t.cell(0, Variant(2)).toDouble(), 10.0);
}

// Across branches: a supplier's deliveries into every branch's items count in
// its item analysis (a receipt carries the item's branch); an open order of
// the item's branch from a supplier of another branch counts under that
// supplier's name; an order of another branch or company does not.
TEST_F(EnquiriesTest, AnalysesKeepOrdersAndDeliveriesAcrossBranches)
{
    stock("X1", "Bolt");
    stock("X1", "Bolt North", "001");
    sql("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Destination, QtyReceived, Period) VALUES "
        "('00', '000', 'X1', 'S9', 4, 2), ('00', '001', 'X1', 'S9', 6, 2), ('01', '000', 'X1', 'S9', 50, 2)");
    PivotTable t = quantityAnalysis(*db, AnalysisMode::SupplierByItem, key(QStringLiteral("S9")), false);
    QStringList rows;
    for (const PivotRow &r : t.rows) rows << r.keys[1].toText() + QLatin1Char('=') + NonBlankText(r.total);
    EXPECT_EQ(rows, (QStringList{"Bolt=4", "Bolt North=6"}));

    addCreditor(QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("S8"), QStringLiteral("North Supplier"));
    sql("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Supplier, SupplierBranchCode, QtyToOrder, "
        "Received, DeliveryPeriod) VALUES ('00', '000', 'X1', 'S8', '001', 12, 0, 3), "
        "('00', '001', 'X1', 'S8', '001', 5, 0, 3), ('01', '000', 'X1', 'S8', '001', 9, 0, 3)");
    t = quantityAnalysis(*db, AnalysisMode::ItemPurchaseOrders, key(QStringLiteral("X1")), false);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].keys[1].toText(), QStringLiteral("North Supplier"));
    EXPECT_DOUBLE_EQ(t.cell(0, Variant(3)).toDouble(), 12.0);
}

// A customer's sales from every branch count in its item analysis, by period
// and by week alike (an issue carries the item's branch); another company's
// issues to the same code do not.
TEST_F(EnquiriesTest, CustomerAnalysisTakesSalesInEveryBranch)
{
    stock("X1", "Bolt");
    stock("X1", "Bolt North", "001");
    issue("X1", "C1", 4, 2, "2024-01-01");
    issue("X1", "C1", 6, 2, "2024-01-01", "001");
    issue("X1", "C1", 50, 2, "2024-01-01", "000", "01");
    for (const bool weekly : {false, true}) {
        const PivotTable t = quantityAnalysis(*db, AnalysisMode::CustomerByItem, key(QStringLiteral("C1")), weekly);
        QStringList rows;
        for (const PivotRow &r : t.rows) rows << r.keys[1].toText() + QLatin1Char('=') + NonBlankText(r.total);
        EXPECT_EQ(rows, (QStringList{"Bolt=4", "Bolt North=6"})) << (weekly ? "weeks" : "periods");
    }
}

// A document may take a line's stock from another branch, so an item's issue,
// receipt or sales order of one branch may be of a customer or supplier of
// another: the item's analyses and its movements list still show it, under the
// account of that code whose ledger holds the movement's reference (that of
// the movement's branch first, else the first branch having the code), once.
TEST_F(EnquiriesTest, ItemAnalysesKeepCounterpartsOfAnotherBranch)
{
    stock("X1", "Bolt North", "001");
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), QStringLiteral("Customer One"));
    addDebtor(QStringLiteral("00"), QStringLiteral("002"), QStringLiteral("C1"), QStringLiteral("South One"));
    addDebtor(QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("C1"), QStringLiteral("Other Company"));
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S9"), QStringLiteral("Supplier Nine"));
    // D1 is a document of C1 at 000, D2 one of C1 at 002, G1 no ledger document.
    sql("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Transaction], Amount, Period) VALUES "
        "('00', '000', 'C1', 'D1', 10, 2), ('00', '002', 'C1', 'D2', 10, 2)");
    sql("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, QtyIssued, Reference, Period) VALUES "
        "('00', '001', 'X1', 'C1', 4, 'D1', 2), ('00', '001', 'X1', 'C1', 5, 'D2', 2), "
        "('00', '001', 'X1', 'C1', 1, 'G1', 3)");
    sql("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Destination, QtyReceived, Reference, Period) "
        "VALUES ('00', '001', 'X1', 'S9', 6, 'G1', 2)");
    sql("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, OrderQuantity, DeliveryPeriod) "
        "VALUES ('00', '001', 'X1', 'C1', 3, 2)");
    auto rowsOf = [&](AnalysisMode mode) {
        QStringList rows;
        for (const PivotRow &r : quantityAnalysis(*db, mode, key("X1", "001"), false).rows)
            rows << r.keys[0].toText() + QLatin1Char(' ') + r.keys[1].toText() + QLatin1Char('=') +
                            NonBlankText(r.total);
        return rows;
    };
    EXPECT_EQ(rowsOf(AnalysisMode::ItemByCustomer), (QStringList{"C1 Customer One=5", "C1 South One=5"}));
    EXPECT_EQ(rowsOf(AnalysisMode::ItemBySupplier), (QStringList{"S9 Supplier Nine=6"}));
    EXPECT_EQ(rowsOf(AnalysisMode::ItemSalesOrders), (QStringList{"C1 Customer One=3"}));

    // The item's movements, the unmatched left out (Display all unticked).
    auto names = [&](MovementMode mode) {
        QStringList out;
        Statement st = pageStatement(*db, movementQuery(mode, key("X1", "001"), 1, 12, false), 0, 100);
        while (st.step()) out << movementCells(st, mode, true).mid(0, 3).join(u'|');
        return out;
    };
    EXPECT_EQ(names(MovementMode::StockIssues),
              (QStringList{"C1|Customer One|4", "C1|South One|5", "C1|Customer One|1"}));
    EXPECT_EQ(names(MovementMode::StockReceipts), (QStringList{"S9|Supplier Nine|6"}));
}

TEST_F(EnquiriesTest, MovementsOfTheAccountsBranchWithCostsHidden)
{
    stock("S1", "Stock One");
    issue("S1", "C1", 2, 1);
    issue("S2", "C1", 1, 2, "2024-04-01");        // no stock item S2: only with Display all
    issue("S1", "C1", 9, 1, "2024-03-10", "001"); // another branch
    issue("S1", "C1", 9, 1, "2024-03-10", "000", "01");
    auto rows = [&](const PagedQuery &q, bool costs, MovementMode mode = MovementMode::CustomerIssues) {
        QStringList out;
        Statement st = pageStatement(*db, q, 0, 100);
        while (st.step()) out << movementCells(st, mode, costs).join(u'|');
        return out;
    };
    PagedQuery q = movementQuery(MovementMode::CustomerIssues, key(QStringLiteral("C1")), 1, 12, true);
    EXPECT_EQ(countRows(*db, q), 2);
    const QStringList all = rows(q, true);
    ASSERT_EQ(all.size(), 2);
    // "Total Sell" is the line's selling value: 2 at 9.25 is 18.50.
    EXPECT_EQ(all[0], QStringLiteral("S1|Stock One|2|I1|3/10/2024|4.50|18.50|1"));
    EXPECT_EQ(all[1], QStringLiteral("S2| |1|I1|4/1/2024|4.50|9.25|2"));
    EXPECT_EQ(rows(q, false)[0], QStringLiteral("S1|Stock One|2|I1|3/10/2024|0.00|18.50|1")); // selling value stays
    // The stock item's issues to customers show the same selling value of the line.
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), QStringLiteral("Customer One"));
    const QStringList ofItem =
            rows(movementQuery(MovementMode::StockIssues, key(QStringLiteral("S1")), 1, 12, true), false,
                 MovementMode::StockIssues);
    ASSERT_EQ(ofItem.size(), 1);
    EXPECT_EQ(ofItem[0], QStringLiteral("C1|Customer One|2|I1|3/10/2024|0.00|18.50|1"));
    q = movementQuery(MovementMode::CustomerIssues, key(QStringLiteral("C1")), 1, 12, false);
    EXPECT_EQ(countRows(*db, q), 1);
    q = movementQuery(MovementMode::CustomerIssues, key(QStringLiteral("C1")), 2, 1, true);
    EXPECT_EQ(countRows(*db, q), 0);
    EXPECT_EQ(movementModeOfCaption(QStringLiteral("Receipts From Suppliers")), MovementMode::StockReceipts);
    EXPECT_EQ(movementModeOfCaption(QStringLiteral("anything")), MovementMode::CustomerIssues);
    EXPECT_EQ(movementHeadings(MovementMode::StockReceipts)[6], QStringLiteral("Total Cost"));
}

// A document may take a line's stock from another branch, so an Issues or
// Receipts row carries the stock's branch: the row belongs to the account of
// its code whose own ledger holds the row's reference. Two accounts of one
// code in different branches still see only their own documents.
TEST_F(EnquiriesTest, MovementsOfLinesTakenFromAnotherBranch)
{
    struct Case {
        MovementMode mode;
        const char *movements, *qty, *ledger;
    };
    for (const Case &c : {Case{MovementMode::CustomerIssues, "Issues", "QtyIssued", "DrsTrans"},
                          Case{MovementMode::SupplierReceipts, "Receipts", "QtyReceived", "CrsTrans"}}) {
        SCOPED_TRACE(c.movements);
        db->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.movements)));
        db->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.ledger)));
        // Documents of C1 at branch 000 (D1, D2) and of C1 at branch 001 (D9).
        db->execute(QStringLiteral("INSERT INTO %1 (CompanyCode, BranchCode, Code, [Transaction], Amount, Period) VALUES "
                           "('00', '000', 'C1', 'D1', 10, 1), ('00', '000', 'C1', 'D2', 10, 1), "
                           "('00', '001', 'C1', 'D9', 10, 1)")
                    .arg(QLatin1String(c.ledger)));
        // Stock branch, reference, quantity.
        db->execute(QStringLiteral("INSERT INTO %1 (CompanyCode, BranchCode, StockCode, Destination, %2, Reference, [Date], "
                           "Period) VALUES "
                           "('00', '000', 'S1', 'C1', 1, 'D1', '2024-03-01', 1), " // own branch, own document
                           "('00', '001', 'S1', 'C1', 2, 'D2', '2024-03-02', 1), " // stock of 001 on a 000 document
                           "('00', '001', 'S1', 'C1', 3, 'D9', '2024-03-03', 1), " // 001's own document
                           "('00', '000', 'S1', 'C1', 4, 'D9', '2024-03-04', 1), " // stock of 000 on a 001 document
                           "('00', '000', 'S1', 'C1', 5, 'G5', '2024-03-05', 1), " // no ledger document: its branch
                           "('00', '001', 'S1', 'C1', 6, NULL, '2024-03-06', 1), "
                           "('01', '001', 'S1', 'C1', 7, 'D2', '2024-03-07', 1)") // another company
                    .arg(QLatin1String(c.movements), QLatin1String(c.qty)));
        for (const auto &[branch, expected] : std::vector<std::pair<const char *, QStringList>>{
                     {"000", {"1|D1", "2|D2", "5|G5"}}, {"001", {"3|D9", "4|D9", "6| "}}}) {
            Statement st = pageStatement(
                    *db, movementQuery(c.mode, key(QStringLiteral("C1"), QLatin1String(branch)), 1, 12, true), 0,
                    100);
            QStringList got;
            while (st.step()) {
                const QStringList cells = movementCells(st, c.mode, true);
                got << cells[2] + QLatin1Char('|') + cells[3];
            }
            EXPECT_EQ(got, expected) << branch;
        }
    }
}

TEST_F(EnquiriesTest, StatisticsFiguresAndRunningTotals)
{
    const std::int64_t id = addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("S1"));
    sql("UPDATE Creditors SET Actual1 = 12.5, BudgetMnth2 = 250, Year1Actual1 = 10, Year1Actual2 = 5.5, "
        "Year1Actual3 = -2");
    const auto f = readAccountFigures(*db, AccountKind::Supplier,
                                      key(QStringLiteral("S1"), QStringLiteral("000"), QStringLiteral("00"), id));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->actual[0].toString(), QStringLiteral("12.5"));
    EXPECT_EQ(f->budget[1].toString(), QStringLiteral("250"));
    EXPECT_FALSE(readAccountFigures(*db, AccountKind::Supplier,
                                    key(QStringLiteral("S1"), QStringLiteral("000"), QStringLiteral("01"), id)));

    // The statistics window's Cumulative: the running totals of the column's cells.
    const QStringList cum = runningTotals({"10.00", "5.50", "-2.00", "x", ""});
    EXPECT_EQ(cum[0], QStringLiteral("10.00"));
    EXPECT_EQ(cum[1], QStringLiteral("15.50"));
    EXPECT_EQ(cum[2], QStringLiteral("13.50"));
    EXPECT_EQ(cum[11], QStringLiteral("13.50"));
}

TEST_F(EnquiriesTest, AgeingAdjustmentReadsTheRowByIdAndWritesABalancedSplit)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    sql("UPDATE Debtors SET AgeCurr = 1, Age120Days = 2");
    const std::int64_t row =
            addTrans("DrsTrans", QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"),
                     vb::Date(2024, 5, 1), QStringLiteral("P1"), QStringLiteral("CB"), Variant(-100.1234), 3);
    sql("UPDATE DrsTrans SET AgeCurr = -100.1234");
    const std::int64_t elsewhere =
            addTrans("DrsTrans", QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C1"),
                     vb::Date(2024, 5, 1), QStringLiteral("P1"), QStringLiteral("CB"), Variant(-5), 3);
    auto r = readAgeingAdjustment(*db, AccountKind::Customer, key(QStringLiteral("C1")), QStringLiteral("Cust"), row);
    ASSERT_TRUE(std::holds_alternative<AgeingAdjustmentContext>(r));
    AgeingAdjustmentContext c = std::get<AgeingAdjustmentContext>(r);
    EXPECT_EQ(c.amount.toString(), QStringLiteral("-100.1234")); // four decimals are no obstacle
    EXPECT_EQ(c.accountBuckets[4].toString(), QStringLiteral("2"));
    EXPECT_EQ(c.rowBuckets[0].toString(), QStringLiteral("-100.1234"));

    r = readAgeingAdjustment(*db, AccountKind::Customer, key(QStringLiteral("C1")), QString(), elsewhere);
    EXPECT_EQ(std::get<MsgRequest>(r).title, QStringLiteral("Unable To Locate Transaction"));
    r = readAgeingAdjustment(*db, AccountKind::Customer, key(QStringLiteral("C9")), QString(), row);
    EXPECT_EQ(std::get<MsgRequest>(r).title, QStringLiteral("No Master File"));

    AgeingBuckets split{Currency(-50), Currency(-50), Currency(), Currency(), Currency()};
    auto refusal = applyAgeingSplit(*db, c, split);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title, QStringLiteral("Aging Amounts Incorrect"));
    EXPECT_EQ(refusal->text, QStringLiteral("The adjustment must balance to the original entry!"));
    EXPECT_EQ(
            scalar("SELECT Age30Days FROM DrsTrans WHERE ID = ?", {Variant(static_cast<long long>(row))}).toCurrency(),
            Currency());
    split[1] = Currency::fromRaw(-501234);
    EXPECT_FALSE(applyAgeingSplit(*db, c, split));
    EXPECT_EQ(scalar("SELECT Age30Days FROM DrsTrans WHERE ID = ?", {Variant(static_cast<long long>(row))})
                      .toCurrency()
                      .toString(),
              QStringLiteral("-50.1234"));
    EXPECT_TRUE(isAdjustableType(QStringLiteral(" CB ")));
    EXPECT_FALSE(isAdjustableType(QStringLiteral("cb")));
    EXPECT_FALSE(isAdjustableType(QStringLiteral("IN")));
}

TEST_F(EnquiriesTest, SideViewsOfTheAccountsCompanyAndBranch)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), QStringLiteral("Cust"));
    addCreditor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), QStringLiteral("Supp"));
    sql("INSERT INTO Quotes (QuoteNo, StockCode, CompanyCode, BranchCode, CustCode) VALUES "
        "('9', 'Customer', '00', '000', 'C1'), ('10', 'Customer', '00', '000', 'C1'), "
        "('11', 'Supplier', '00', '000', 'C1'), ('12', 'Customer', '00', '001', 'C1')");
    QStringList quotes;
    Statement st = pageStatement(*db, customerQuotesQuery(key(QStringLiteral("C1"))), 0, 50);
    while (st.step()) quotes << st.readText(0);
    EXPECT_EQ(quotes.join(u' '), QStringLiteral("10 9"));

    // Two stock items share serial number X; the supplier holds only P2's unit.
    sql("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, [Date]) VALUES "
        "('00', '000', 'P1', 'X', '2024-01-01'), ('00', '000', 'P2', 'X', '2024-01-02'), "
        "('00', '000', 'P3', 'Y', '2024-01-03')");
    sql("INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, StockCode, Destination, [Date], "
        "DestinationType) VALUES ('00', '000', 'X', 'P1', 'C1', '2024-02-01', 'IssueToJob'), "
        "('00', '000', 'X', 'P2', 'C1', '2024-02-01', 'IssueToCreditor'), "
        "('00', '000', 'Y', 'P3', 'C1', '2024-02-01', NULL)");
    auto units = [&](AccountKind kind) {
        QStringList out;
        Statement u = pageStatement(*db, accountUnitsQuery(kind, key(QStringLiteral("C1"))), 0, 50);
        while (u.step()) out << u.readText(0) + u'/' + u.readText(2);
        return out.join(u' ');
    };
    EXPECT_EQ(units(AccountKind::Customer), QStringLiteral("P1/X P3/Y"));
    EXPECT_EQ(units(AccountKind::Supplier), QStringLiteral("P2/X"));

    EXPECT_TRUE(readContactStatus(*db, key(QStringLiteral("C1"))).status.isEmpty());
    sql("INSERT INTO ContactsStatus (CompanyCode, BranchCode, Code, Status, Comments) VALUES "
        "('00', '000', 'C1', 'Hot', 'Call back')");
    EXPECT_EQ(readContactStatus(*db, key(QStringLiteral("C1"))).comments, QStringLiteral("Call back"));
}

// A customer whose code has blanks about it (a row brought in from another
// file): a unit the serial register records at it, from the customer's own
// unit list, is in the master file's units as it is in that list.
TEST_F(EnquiriesTest, AUnitRegisteredAtACustomerWithBlanksAboutItsCodeIsInItsUnits)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral(" C7 "), QStringLiteral("Padded"));
    SerialUnitEntry e;
    e.serial = QStringLiteral("SN-9");
    e.company = QStringLiteral("00");
    e.branch = QStringLiteral("000");
    e.stockCode = QStringLiteral("P1");
    e.description = QStringLiteral("Pump");
    e.dateText = vb::Format(Variant(vb::Date(2024, 1, 31)), QStringLiteral("Short Date"));
    e.periodText = QStringLiteral("12");
    e.intervalText = QStringLiteral("0");
    e.budgetText = QStringLiteral("0");
    e.summaryShown = true;
    e.customerCode = QStringLiteral(" C7 ");
    ASSERT_TRUE(saveSerialUnit(*db, e).saved);
    // Control: the customer's unit list.
    EXPECT_EQ(customerUnitSerials(*db, QStringLiteral("00"), QStringLiteral(" C7 ")),
              QStringList{QStringLiteral("SN-9")});
    QStringList units;
    Statement u = pageStatement(*db, accountUnitsQuery(AccountKind::Customer, key(QStringLiteral(" C7 "))), 0, 50);
    while (u.step()) units << u.readText(0) + u'/' + u.readText(2);
    EXPECT_EQ(units.join(u' '), QStringLiteral("P1/SN-9"));
}

// A customer whose code has blanks about it (a row brought in from another
// file): the quotation the clerk makes for it, which is written under the code
// trimmed, is among the customer's quotations in the master file.
TEST_F(EnquiriesTest, AQuoteMadeForACustomerWithBlanksAboutItsCodeIsAmongItsQuotes)
{
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral(" C7 "), QStringLiteral("Padded"));
    NewQuoteRequest r;
    r.company = QStringLiteral("00");
    r.typedNumber = QStringLiteral("5");
    r.code = QStringLiteral(" C7 ");
    r.branch = QStringLiteral("000");
    r.user = QStringLiteral("CLERK");
    r.today = vb::Date(2024, 3, 1);
    const CreateResult made = createQuote(*db, r);
    ASSERT_FALSE(made.refusal.has_value());
    QStringList quotes;
    Statement st = pageStatement(*db, customerQuotesQuery(key(QStringLiteral(" C7 "))), 0, 50);
    while (st.step()) quotes << st.readText(0) + u'/' + st.readText(1);
    EXPECT_EQ(quotes, QStringList{made.number + QStringLiteral("/Padded")});
}

} // namespace
