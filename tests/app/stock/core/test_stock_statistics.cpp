// The statistics windows' figures: months, columns, formats, running totals
// and budgets written back.

#include "stock/stock_fixture.h"

#include "stock/core/StockStatistics.h"

#include "db/statement.h"

namespace {

class StockStatisticsTest : public StockDbTest {};

TEST_F(StockStatisticsTest, MonthsStartAfterTheMonthTheYearEndsIn)
{
    const PeriodTexts feb = statisticsMonthNames(vb::Date(2025, 2, 28));
    EXPECT_EQ(feb.front(), "March");
    EXPECT_EQ(feb[9], "December");
    EXPECT_EQ(feb[10], "January");
    EXPECT_EQ(feb.back(), "February");
    const PeriodTexts dec = statisticsMonthNames(vb::Date(2024, 12, 31));
    EXPECT_EQ(dec.front(), "January");
    EXPECT_EQ(dec.back(), "December");
}

TEST_F(StockStatisticsTest, FillShowsWholeNumbersAndFollowTwoDecimals)
{
    addItem("00", "000", "A1",
            {{"Sales3", 7.0}, {"SaleBud1", 12.5}, {"Year1Sales3", 4.0}, {"Purch3", 2.25}, {"Year1Purch12", 1.5}});
    const auto sales = readStatistics(*db, {"00", "000", "A1"}, StatisticsKind::Sales);
    ASSERT_TRUE(sales);
    const StatisticsTexts filled = statisticsTexts(*sales, false);
    EXPECT_EQ(filled.actual[2], "7");
    EXPECT_EQ(filled.budget[0], "13");
    EXPECT_EQ(filled.previousYear1[2], "4.00");
    EXPECT_EQ(filled.previousYear1[0], "0.00");
    EXPECT_EQ(filled.previousYear2[2], "0.00");
    const StatisticsTexts followed = statisticsTexts(*sales, true);
    EXPECT_EQ(followed.actual[2], "7.00");
    EXPECT_EQ(followed.budget[0], "12.50");
    EXPECT_EQ(followed.previousYear1[2], "4.00");

    const auto purch = readStatistics(*db, {"00", "000", "A1"}, StatisticsKind::Purchases);
    ASSERT_TRUE(purch);
    EXPECT_EQ(statisticsTexts(*purch, false).actual[2], "2");
    EXPECT_EQ(statisticsTexts(*purch, false).previousYear1[11], "1.50");
    EXPECT_FALSE(readStatistics(*db, {"01", "000", "A1"}, StatisticsKind::Sales));
}

TEST_F(StockStatisticsTest, OnlyTheBudgetsGivenAreWrittenAtFullPrecision)
{
    const auto id = addItem("00", "000", "A1", {{"SaleBud1", 12.5}, {"SaleBud2", 3.0}, {"PurchBud2", 8.0}});
    // Another clerk moves the quantity meanwhile.
    auto other = Database::open(path);
    other->execute("UPDATE StockMast SET QtyInStock = 9, Sales2 = 4");
    EXPECT_TRUE(saveBudgets(*db, "00", id, StatisticsKind::Sales, {{2, 2.125}}));
    EXPECT_EQ(one("SELECT SaleBud1, SaleBud2, PurchBud2, QtyInStock, Sales2 FROM StockMast"), "12.5|2.125|8.0|9.0|4.0");
    EXPECT_TRUE(saveBudgets(*db, "00", id, StatisticsKind::Purchases, {{2, 0.0}}));
    EXPECT_EQ(one("SELECT PurchBud2 FROM StockMast"), "0.0");
    EXPECT_FALSE(saveBudgets(*db, "01", id, StatisticsKind::Sales, {{1, 1.0}}));
    other->close();
}

} // namespace
