// An indent names the lines of one order type: a local order 0050 (its own
// indent, costed at rate 1) and an import order 0060 whose indent was typed
// as 0050 too. Costing or checking in indent 0050 as one type loads, costs
// and receives only that type's lines.

#include "stock/movement_fixture.h"

#include "purchasing/core/DutyRates.h"
#include "purchasing/core/LandedCost.h"
#include "purchasing/core/OrderQueries.h"
#include "purchasing/core/OrderReceiving.h"

namespace {

class IndentOrderTypesTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        db->execute("UPDATE [Company Setup] SET DefaultPurchaseAccount = '5000' WHERE CompanyCode = '00'");
        db->execute("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', '5000', "
                    "'Purchases')");
        addItem("00", "000", "L1", {{"QtyInStock", 6.0}, {"AvgCost", 20.0}, {"QtyOnOrder", 4.0}});
        addItem("00", "000", "M1", {{"QtyOnOrder", 2.0}});
        // The local order, costed: 4 at 30.00, rate 1, landed 120.
        localLine = addLine("L1", "0050", 4, 30, 0, 1, 120, false);
        db->execute("UPDATE PurchaseOrders SET ForeignFob = 120, ForeignTot = 120, LocalFOB = 120 WHERE ID = ?",
                    {Variant(static_cast<long long>(localLine))});
        // The import: 2 at 10.00 in the supplier's currency, not yet costed.
        importLine = addLine("M1", "0060", 2, 0, 10, 0, 0, true);
        snapshot();
    }
    std::int64_t addLine(const char *code, const char *orderNo, double qty, double ordPrice, double foreignPrice,
                         double factor, double landed, bool imported)
    {
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, IndentNo, "
                    "Supplier, SupplierBranchCode, QtyToOrder, QtyReceived, BalOwing, OrdPrice, ForeignPri, "
                    "ForeignFactor, LandedCost, UnitLC, OrderPlaced, OrderDate, OrderPeriod, ExpectedDt, Imported) "
                    "VALUES ('00', '000', ?, 'Item', ?, '0050', 'S1', '000', ?, ?, ?, ?, ?, ?, ?, ?, 1, '2024-03-01', "
                    "3, '2024-03-20', ?)",
                    {QString::fromLatin1(code), QString::fromLatin1(orderNo), qty, qty, qty, ordPrice, foreignPrice,
                     factor, landed, landed / qty, imported});
        return db->lastInsertRowId();
    }
    // Indent 0050 called up as the window's costing and checking in call it up.
    static PurchaseSelection indent(OrderType type)
    {
        PurchaseSelection s;
        s.type = type;
        s.key = OrderKey::IndentNo;
        s.forValue = "0050";
        s.branch = "000";
        s.typeOnly = true;
        return s;
    }
    // The lines the selection loads, as the window's grid loads them.
    std::vector<std::int64_t> loadedLines(const PurchaseSelection &s)
    {
        const ListSource src = orderLinesSource("00", s);
        Statement st(*db, src.sql);
        st.bindAll(src.binds);
        std::vector<std::int64_t> ids;
        while (st.step()) ids.push_back(st.readText(2) == QLatin1String("L1") ? localLine : importLine);
        return ids;
    }
    std::string line(std::int64_t id)
    {
        return one(QStringLiteral("SELECT ForeignFactor || '|' || LocalFOB || '|' || LandedCost || '|' || UnitLC || "
                                  "'|' || Received FROM PurchaseOrders WHERE ID = %1")
                           .arg(id));
    }
    std::int64_t localLine = 0, importLine = 0;
};

// Costing the import at rate 12 lands its local amount on its own line; the
// local line keeps its rate 1 and its landed cost, and is in none of the
// totals or duty groups the costing works with.
TEST_F(IndentOrderTypesTest, CostingTheImportLeavesTheLocalOrdersLineAsItWas)
{
    const PurchaseSelection s = indent(OrderType::Import);
    ASSERT_EQ(loadedLines(s), std::vector<std::int64_t>{importLine});
    const std::string localBefore = line(localLine);
    CostingRequest r;
    r.company = "00";
    r.lines = loadedLines(s);
    r.selection = s;
    r.windowBranch = "000";
    r.boxes.exchangeRate = "12";
    r.boxes.localFob = "240";
    const DutyRateGroups groups = RetrieveDutyRates(*db, "00", s);
    ASSERT_EQ(groups.count(), 1);
    EXPECT_DOUBLE_EQ(groups.rows()[0].foreignTotal, 0) << "the import has not been cross-cast yet";
    const CostingResult res = runCosting(db, r, groups);
    ASSERT_FALSE(res.refusal);
    ASSERT_FALSE(res.error);
    EXPECT_EQ(line(localLine), localBefore);
    EXPECT_EQ(line(importLine), "12.0|240.0|240.0|120.0|0");
    ASSERT_TRUE(res.totals);
    EXPECT_EQ(res.totals->foreignFob, "20.00");
    EXPECT_EQ(res.totals->localFob, "240.00");
}

// Checking in indent 0050 as either type receives that type's line only: its
// item moves, the other line stays open and its item untouched; the books hold.
TEST_F(IndentOrderTypesTest, CheckingInReceivesOnlyTheLinesOfItsType)
{
    db->execute("UPDATE PurchaseOrders SET ForeignFactor = 12, LocalFOB = 240, LandedCost = 240, UnitLC = 120 "
                "WHERE ID = ?",
                {Variant(static_cast<long long>(importLine))});
    snapshot();
    const struct {
        OrderType type;
        std::int64_t own, other;
        const char *code;
        const char *stock; // the item received: QtyInStock|AvgCost|QtyOnOrder
    } cases[] = {
            {OrderType::Local, localLine, importLine, "L1", "10.0|24.0|0.0"},
            {OrderType::Import, importLine, localLine, "M1", "2.0|120.0|0.0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const std::string other = line(c.other);
        const std::vector<std::int64_t> lines = loadedLines(indent(c.type));
        ASSERT_EQ(lines, std::vector<std::int64_t>{c.own});
        ReceiveRequest r{"00", "2024-03-15", lines};
        r.type = c.type;
        ASSERT_TRUE(checkReceipt(*db, r).ok());
        const ReceiptOutcome out = postReceipt(*db, r, {});
        ASSERT_TRUE(out.posted()) << out.refusal->text.toStdString();
        EXPECT_EQ(out.receiptsWritten, 1);
        EXPECT_EQ(one("SELECT group_concat(StockCode) FROM Receipts WHERE StockCode = ?", {QString::fromLatin1(c.code)}),
                  c.code);
        EXPECT_EQ(one("SELECT QtyInStock || '|' || AvgCost || '|' || QtyOnOrder FROM StockMast WHERE Code = ?",
                      {QString::fromLatin1(c.code)}),
                  c.stock);
        EXPECT_EQ(line(c.other), other);
        EXPECT_TRUE(booksHold(*db, *books));
    }
    EXPECT_EQ(one("SELECT COUNT(*) FROM Receipts"), "2");
}

} // namespace
