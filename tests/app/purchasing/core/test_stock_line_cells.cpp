// The cells of an order line filled from a stock item: the item's figures, its
// six- and twelve-period sales up to today's period, and the stock cover
// against six months' sales.

#include "stock/stock_fixture.h"

#include "purchasing/core/StockDetails.h"

#include "shell/core/CalendarService.h"

#include <map>
#include <tuple>

namespace {

class StockLineCellsTest : public StockDbTest {
protected:
    void SetUp() override
    {
        StockDbTest::SetUp();
        db->execute("INSERT INTO [Company Setup] (CompanyCode, BranchCode, EndOfFinPeriod) VALUES ('00', '000', ?)",
                    {vb::Date(2025, 2, 28)});
        for (int p = 1; p <= 12; ++p) {
            const QDate end = QDate(2024, 3, 1).addMonths(p).addDays(-1);
            db->execute("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, '00')",
                        {p, vb::Date(end.year(), end.month(), end.day())});
        }
    }
    // The cells written for the item on a day, by field.
    std::optional<std::map<QString, Variant>> cells(const QString &code, const vb::Date &today,
                                                    const QString &itemBranch = QStringLiteral("0"))
    {
        CalendarService calendar(db);
        StockLineRequest r;
        r.company = "00";
        r.itemBranch = itemBranch;
        r.code = code;
        r.orderNo = "0042";
        r.orderDate = "2024-11-15";
        r.today = today;
        const auto written = stockLineCells(*db, calendar, r);
        if (!written) return std::nullopt;
        std::map<QString, Variant> out;
        for (const CellWrite &w : *written) out[w.field] = w.value;
        return out;
    }
};

// 15 November 2024 is period 9: the six periods before it are Sales3..Sales8.
TEST_F(StockLineCellsTest, StockCoverAgainstTheSixPeriodsSalesBeforeToday)
{
    const struct {
        const char *code;
        double inStock, sixPeriodSales;
        double overSixMonths, underSixMonths; // QtyGT6Mnth, QtyLT6Mnth
    } cases[] = {
            {"A1", 3, 10, -7, 7},
            {"A2", 10, 4, 0, 0},
            {"A3", 10, 10, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        addItem("00", "000", c.code,
                {{"QtyInStock", c.inStock},
                 {"Sales3", c.sixPeriodSales - 1},
                 {"Sales8", 1.0},
                 {"Sales9", 50.0},
                 {"Sales2", 20.0},
                 {"LastPaid", 30.0},
                 {"ForeignPrice", 2.5}});
        const auto got = cells(QString::fromLatin1(c.code), vb::Date(2024, 11, 15));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->at("StockCode").toString(), c.code);
        EXPECT_EQ(got->at("BranchCode").toString(), "000");
        EXPECT_EQ(got->at("OrderNo").toString(), "0042");
        EXPECT_DOUBLE_EQ(got->at("Qty6Mnths").toDouble(), c.sixPeriodSales);
        EXPECT_DOUBLE_EQ(got->at("Qty12Mnths").toDouble(), c.sixPeriodSales + 20);
        EXPECT_DOUBLE_EQ(got->at("QtyGT6Mnth").toDouble(), c.overSixMonths);
        EXPECT_DOUBLE_EQ(got->at("QtyLT6Mnth").toDouble(), c.underSixMonths);
        EXPECT_DOUBLE_EQ(got->at("OrdPrice").toDouble(), 30);
        EXPECT_DOUBLE_EQ(got->at("ForeignPri").toDouble(), 2.5);
        EXPECT_EQ(got->at("SupCode").toString(), " ") << "no supplier's code: a single blank";
    }
}

// Today in no period of the calendar: no sales figures (0), so no cover shortfall.
TEST_F(StockLineCellsTest, WithoutAPostingPeriodTodayTheSalesAreNought)
{
    addItem("00", "000", "A1", {{"QtyInStock", 3.0}, {"Sales3", 10.0}});
    const auto got = cells("A1", vb::Date(2025, 6, 1));
    ASSERT_TRUE(got);
    EXPECT_DOUBLE_EQ(got->at("Qty6Mnths").toDouble(), 0);
    EXPECT_DOUBLE_EQ(got->at("Qty12Mnths").toDouble(), 0);
    EXPECT_DOUBLE_EQ(got->at("QtyGT6Mnth").toDouble(), 0);
    EXPECT_DOUBLE_EQ(got->at("QtyLT6Mnth").toDouble(), 0);
    EXPECT_FALSE(cells("NOSUCH", vb::Date(2024, 11, 15))) << "an item not on file fills nothing";
}

// The demand on the line: the undelivered quantity of the open sales orders of
// the item's own branch, and what open orders of any branch need of it as a
// material; 0 in both when nothing is wanted.
TEST_F(StockLineCellsTest, DemandIsTheItemsBranchOrdersAndTheMaterialTheyNeed)
{
    addItem("00", "001", "WOOD", {{"QtyInStock", 1.0}});
    addItem("00", "001", "NAIL", {{"QtyInStock", 1.0}});
    const auto order = [&](const char *branch, const char *code, double ordered, double delivered) {
        db->execute("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, OrderQuantity, QuantityDelivered, "
                    "Completed, Cancelled) VALUES ('00', ?, ?, ?, ?, 0, 0)",
                    {QString::fromLatin1(branch), QString::fromLatin1(code), ordered, delivered});
    };
    order("001", "WOOD", 6, 2);
    order("000", "WOOD", 50, 0);  // another branch's order for the item
    order("000", "CHAIR", 12, 2); // 10 chairs to make, 3 of wood to each 2
    db->execute("INSERT INTO BillOfMaterials (CompanyCode, BranchCode, FinishedGoods, MaterialCode, QuantityProduced, "
                "QuantityRequired) VALUES ('00', '000', 'CHAIR', 'WOOD', 2, 3)");
    for (const auto &[code, cusOrder, manufOrd] : {std::tuple{"WOOD", 4.0, 15.0}, std::tuple{"NAIL", 0.0, 0.0}}) {
        SCOPED_TRACE(code);
        const auto got = cells(QString::fromLatin1(code), vb::Date(2024, 11, 15), QStringLiteral("1"));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->at("BranchCode").toString(), "001");
        for (const auto &[field, expected] : {std::pair{"CusOrder", cusOrder}, std::pair{"ManufOrd", manufOrd}}) {
            EXPECT_FALSE(got->at(field).isNull()) << field;
            EXPECT_DOUBLE_EQ(got->at(field).toDouble(), expected) << field;
        }
    }
}

} // namespace
