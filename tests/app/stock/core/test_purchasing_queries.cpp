// The purchase-order capture's three stock questions.

#include "stock/stock_fixture.h"

#include "stock/core/PurchasingQueries.h"

#include "schema/schema_builder.h"
#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"

namespace {

class PurchasingQueriesTest : public StockDbTest {
protected:
    void addOrderLine(const QString &company, const QString &branch, const QString &code, double ordered,
                      double delivered, bool completed = false, bool cancelled = false)
    {
        db->execute("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, OrderQuantity, QuantityDelivered, "
                    "Completed, Cancelled) VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {company, branch, code, ordered, delivered, completed, cancelled});
    }
    void addRecipe(const QString &company, const QString &finished, const QString &material, double produced,
                   double required)
    {
        db->execute("INSERT INTO BillOfMaterials (CompanyCode, BranchCode, FinishedGoods, MaterialCode, "
                    "QuantityProduced, QuantityRequired) VALUES (?, '000', ?, ?, ?, ?)",
                    {company, finished, material, produced, required});
    }
    // Sales n = n, Year1Sales n = 100 + n.
    void addSalesItem(const QString &code)
    {
        addItem("00", "000", code);
        for (int n = 1; n <= 12; ++n)
            db->execute(QStringLiteral("UPDATE StockMast SET Sales%1 = ?, Year1Sales%1 = ? WHERE Code = ?").arg(n),
                        {double(n), double(100 + n), code});
    }
};

TEST_F(PurchasingQueriesTest, SalesOrderBalanceCountsOpenLinesOfTheCompanyAndBranch)
{
    addOrderLine("00", "000", "A1", 10, 4);
    addOrderLine("00", "000", "A1", 3, 0);
    addOrderLine("00", "000", "A1", 50, 0, true);
    addOrderLine("00", "000", "A1", 70, 0, false, true);
    addOrderLine("01", "000", "A1", 90, 0);
    addOrderLine("00", "001", "A1", 11, 0);
    EXPECT_DOUBLE_EQ(salesOrderBalance(*db, "00", "000", "A1"), 9.0);
    EXPECT_DOUBLE_EQ(salesOrderBalance(*db, "00", "1", "a1"), 11.0);
    EXPECT_DOUBLE_EQ(salesOrderBalance(*db, "00", "000", "B1"), 0.0);
}

TEST_F(PurchasingQueriesTest, MaterialRequiredExplodesOpenLinesOfTheCompany)
{
    addRecipe("00", "CHAIR", "WOOD", 2, 3);
    addRecipe("00", "STOOL", "WOOD", 0, 5); // produces nothing: left out
    addRecipe("01", "TABLE", "WOOD", 1, 100);
    addOrderLine("00", "000", "CHAIR", 12, 2); // 10 open -> 10 / 2 x 3 = 15
    addOrderLine("00", "000", "CHAIR", 40, 0, true);
    addOrderLine("00", "000", "STOOL", 8, 0);
    addOrderLine("01", "000", "TABLE", 1, 0);
    addOrderLine("01", "000", "CHAIR", 1, 0);
    const std::optional<double> wood = materialRequired(*db, "00", "WOOD");
    ASSERT_TRUE(wood);
    EXPECT_DOUBLE_EQ(*wood, 15.0);
    EXPECT_FALSE(materialRequired(*db, "00", "STEEL"));
    db->execute("DELETE FROM SalesOrders WHERE StockCode = 'CHAIR'");
    EXPECT_FALSE(materialRequired(*db, "00", "WOOD")); // only the recipe producing 0 is left
}

TEST_F(PurchasingQueriesTest, SalesOverPeriodsReachesIntoThePreviousYear)
{
    addSalesItem("A1");
    const StockItemKey key{"00", "000", "A1"};
    struct Case {
        int a, n;
        std::optional<double> total;
    };
    const Case cases[] = {
            {9, 6, 3 + 4 + 5 + 6 + 7 + 8},         // Sales3..Sales8
            {3, 6, 1 + 2 + 109 + 110 + 111 + 112}, // Sales1, Sales2, Year1Sales9..12
            {1, 12, 101 + 102 + 103 + 104 + 105 + 106 + 107 + 108 + 109 + 110 + 111 + 112},
            {-2, 2, 108 + 109}, // a previous-year date
            {7, 0, std::nullopt},
            {100, 6, std::nullopt},
            {1, 20, 1278.0}, // the year before: no history database, nothing added
    };
    for (const Case &c : cases) {
        const std::optional<double> got = salesOverPeriodsFrom(*db, key, c.a, c.n);
        EXPECT_EQ(got, c.total) << "a " << c.a << " n " << c.n;
    }
    EXPECT_FALSE(salesOverPeriodsFrom(*db, {"01", "000", "A1"}, 9, 6));
}

TEST_F(PurchasingQueriesTest, TheYearBeforeComesFromHistoryDatabaseTwo)
{
    addSalesItem("A1");
    const QString hist2 = tempPath("hist2.db");
    createHistoryDatabase(hist2);
    {
        auto h = Database::open(hist2);
        h->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, Sales11, Sales12) VALUES "
                   "('00', '000', 'A1', 1000, 2000)");
        h->close();
    }
    db->attach(hist2, "hist2", AttachMode::ReadOnly);
    // Period 1, 14 periods: -13 and -12 from history 2 (its Sales11, Sales12), then -11..0.
    const double previousYear = 101 + 102 + 103 + 104 + 105 + 106 + 107 + 108 + 109 + 110 + 111 + 112;
    EXPECT_EQ(salesOverPeriodsFrom(*db, {"00", "000", "A1"}, 1, 14), std::optional<double>(3000 + previousYear));
    // More than 23 periods are cut to 23.
    EXPECT_EQ(salesOverPeriodsFrom(*db, {"00", "000", "A1"}, 1, 40),
              salesOverPeriodsFrom(*db, {"00", "000", "A1"}, 1, 23));
}

TEST_F(PurchasingQueriesTest, TheDateGivesThePeriodClosedPeriodsIncluded)
{
    addSalesItem("A1");
    db->execute("INSERT INTO [Company Setup] (CompanyCode, BranchCode, EndOfFinPeriod) VALUES ('00', '000', ?)",
                {vb::Date(2025, 2, 28)});
    for (int p = 1; p <= 12; ++p) {
        const QDate end = QDate(2024, 3, 1).addMonths(p).addDays(-1);
        db->execute("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode, Stock) VALUES (?, ?, '00', ?)",
                    {p, vb::Date(end.year(), end.month(), end.day()), p != 9});
    }
    CalendarService calendar(db);
    CompanySettings settings(db, "00");
    // 15 November 2024 is period 9 (closed for stock, which the query allows).
    EXPECT_EQ(salesOverPeriods(*db, {"00", "000", "A1"}, vb::Date(2024, 11, 15), 6, calendar, settings),
              std::optional<double>(33));
    // After the last period: refused, nothing added.
    EXPECT_FALSE(salesOverPeriods(*db, {"00", "000", "A1"}, vb::Date(2025, 6, 1), 6, calendar, settings));
}

} // namespace
