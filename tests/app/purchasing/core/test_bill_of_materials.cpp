// Costing a bill of materials: each row's added and total cost, the header
// totals, and what looking at a bill writes (nothing).

#include "stock/movement_fixture.h"

#include "purchasing/core/BillOfMaterials.h"

namespace {

class BillOfMaterialsTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        // K1 of company 00: cost 10, quantity 3, added 2 per unit and 5 %; another company's K1 beside it.
        db->execute("INSERT INTO BillOfMaterials (CompanyCode, BranchCode, FinishedGoods, Description, MaterialCode, "
                    "QuantityProduced, QuantityRequired, CostValue, ForeignPrice, CostAddValue, CostAddPerc) VALUES "
                    "('00', '000', 'K1', 'Kit', 'M1', 1, 3, 10, 4, 2, 5), "
                    "('01', '000', 'K1', 'Other', 'M9', 1, 100, 100, 0, 0, 0)");
    }
    std::string rowsOf(const char *company)
    {
        return one(QStringLiteral("SELECT group_concat(QuantityProduced || '/' || CostAddTotal || '/' || TotalCost, "
                                  "'|') FROM BillOfMaterials WHERE CompanyCode = '%1'")
                           .arg(QLatin1String(company)));
    }
};

TEST_F(BillOfMaterialsTest, CostWritesEachRowsAddedAndTotalCostAndTheTotals)
{
    const BomCosting c = UpdateBOMCosts(*db, "00", "K1", "2");
    ASSERT_FALSE(c.error);
    ASSERT_TRUE(c.totals);
    EXPECT_EQ(c.rowsWritten, 1);
    EXPECT_EQ(rowsOf("00"), "2.0/7.5/37.5");
    EXPECT_EQ(rowsOf("01"), "1.0/0/0") << "another company's bill of the same code is not touched";
    EXPECT_EQ(c.totals->localFob, "30.00");
    EXPECT_EQ(c.totals->foreignFob, "12.00");
    EXPECT_EQ(c.totals->totalCostOfIndent, "37.50");
    ASSERT_TRUE(c.totals->dutyCosts);
    EXPECT_EQ(*c.totals->dutyCosts, "7.50");
}

TEST_F(BillOfMaterialsTest, ABatchOfNoneLeavesTheAddedCostsBoxAndABlankCodeNothing)
{
    const BomCosting c = UpdateBOMCosts(*db, "00", "K1", "");
    ASSERT_TRUE(c.totals);
    EXPECT_FALSE(c.totals->dutyCosts);
    EXPECT_EQ(rowsOf("00"), "0.0/7.5/37.5");
    for (const char *code : {" ", "NONE"}) {
        const BomCosting none = UpdateBOMCosts(*db, "00", code, "2");
        EXPECT_FALSE(none.totals) << code;
        EXPECT_EQ(none.rowsWritten, 0) << code;
    }
}

TEST_F(BillOfMaterialsTest, LookingAtABillWritesNothing)
{
    const std::optional<BomTotals> t = billOfMaterialsTotals(*db, "00", "K1", "3");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->totalCostOfIndent, "37.50");
    EXPECT_EQ(rowsOf("00"), "1.0/0/0");
    EXPECT_FALSE(billOfMaterialsTotals(*db, "00", "K", "3"));
}

} // namespace
