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
    // A costing run of the lines as the window's Cost button asks for it.
    CostingResult cost(const PurchaseSelection &s, const std::vector<std::int64_t> &lines, const char *rate,
                       const char *localFob)
    {
        CostingRequest r;
        r.company = "00";
        r.lines = lines;
        r.selection = s;
        r.windowBranch = "000";
        r.boxes.exchangeRate = rate;
        r.boxes.localFob = localFob;
        return runCosting(db, r, RetrieveDutyRates(*db, "00", s));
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

// A line of no known type (an import the upgrade could not tell from a local
// order, its type Null) is loaded by the costing and the checking in of either
// type, and takes the type it is costed or checked in as; a line of a known
// type keeps its own.
TEST_F(IndentOrderTypesTest, ALineOfNoKnownTypeIsTakenByEitherTypeAndGivenIt)
{
    const struct {
        OrderType type;
        bool checkIn;
        const char *imported;
    } cases[] = {
            {OrderType::Import, false, "1"},
            {OrderType::Local, false, "0"},
            {OrderType::Import, true, "1"},
            {OrderType::Local, true, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type == OrderType::Import ? "import" : "local") + (c.checkIn ? " check-in" : " cost"));
        // The local line costed (it has its landed cost, so it can be checked in), of no known type now.
        db->execute("UPDATE PurchaseOrders SET Imported = NULL, Received = 0 WHERE ID = ?",
                    {Variant(static_cast<long long>(localLine))});
        db->execute("UPDATE PurchaseOrders SET Imported = 1 WHERE ID = ?", {Variant(static_cast<long long>(importLine))});
        const PurchaseSelection s = indent(c.type);
        const std::vector<std::int64_t> lines = loadedLines(s);
        std::vector<std::int64_t> expected{localLine};
        if (c.type == OrderType::Import) expected.push_back(importLine);
        ASSERT_EQ(lines, expected);
        if (c.checkIn) {
            ReceiveRequest r{"00", "2024-03-15", {localLine}};
            r.type = c.type;
            const ReceiptOutcome out = postReceipt(*db, r, {});
            ASSERT_TRUE(out.posted()) << out.refusal->text.toStdString();
        } else {
            const CostingResult res = cost(s, lines, c.type == OrderType::Import ? "12" : "1", "240");
            ASSERT_FALSE(res.refusal);
            ASSERT_FALSE(res.error);
        }
        EXPECT_EQ(one(QStringLiteral("SELECT ifnull(Imported, '?') FROM PurchaseOrders WHERE ID = %1").arg(localLine)),
                  c.imported);
        EXPECT_EQ(one(QStringLiteral("SELECT Imported FROM PurchaseOrders WHERE ID = %1").arg(importLine)), "1");
    }
}

// A costing that loads no line (no line of the type chosen) is refused with a
// message and writes nothing: before, it ran, landed nothing and said nothing.
TEST_F(IndentOrderTypesTest, ACostingThatLoadedNoLineIsRefused)
{
    PurchaseSelection s = indent(OrderType::Import);
    s.forValue = "0070";
    ASSERT_TRUE(loadedLines(s).empty());
    const std::string before = line(localLine) + line(importLine);
    const CostingResult res = cost(s, {}, "12", "240");
    ASSERT_TRUE(res.refusal);
    EXPECT_EQ(res.refusal->title, QStringLiteral("No Order Lines"));
    EXPECT_TRUE(res.refusal->text.startsWith(QStringLiteral("There are no order lines of this order type to cost.")));
    EXPECT_FALSE(res.totals);
    EXPECT_EQ(line(localLine) + line(importLine), before);
}

// A line with an order price but no supplier's price: costed as a local order
// it is valued at its order price and lands, so it is checked in at that
// cost; costed as an import it has no foreign value, lands nothing, and
// checking it in is refused (the order price is not the supplier's currency).
TEST_F(IndentOrderTypesTest, OnlyALocalLineIsCostedAtItsOrderPrice)
{
    const struct {
        OrderType type;
        const char *landed;  // LandedCost|UnitLC after the costing
        bool received;
    } cases[] = {
            {OrderType::Local, "10.0|5.0", true},
            {OrderType::Import, "0.0|0.0", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type == OrderType::Import ? "import" : "local");
        db->execute("DELETE FROM PurchaseOrders WHERE OrderNo = '0070'");
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, IndentNo, "
                    "Supplier, SupplierBranchCode, QtyToOrder, QtyReceived, BalOwing, OrdPrice, ForeignPri, "
                    "OrderPlaced, OrderDate, OrderPeriod, ExpectedDt, Imported) VALUES ('00', '000', 'L1', 'Item', "
                    "'0070', '0070', 'S1', '000', 2, 2, 2, 5, 0, 1, '2024-03-01', 3, '2024-03-20', ?)",
                    {Variant(storedAsImported(c.type))});
        const std::int64_t id = db->lastInsertRowId();
        snapshot();
        PurchaseSelection s = indent(c.type);
        s.forValue = "0070";
        const bool import = c.type == OrderType::Import;
        const CostingResult res = cost(s, {id}, import ? "12" : "1", import ? "240" : "");
        ASSERT_FALSE(res.refusal);
        ASSERT_FALSE(res.error);
        EXPECT_EQ(one(QStringLiteral("SELECT LandedCost || '|' || UnitLC FROM PurchaseOrders WHERE ID = %1").arg(id)),
                  c.landed);
        ReceiveRequest rr{"00", "2024-03-15", {id}};
        rr.type = c.type;
        const std::string receipts = one("SELECT COUNT(*) FROM Receipts");
        const ReceiptCheck check = checkReceipt(*db, rr);
        EXPECT_EQ(check.ok(), c.received);
        const ReceiptOutcome out = postReceipt(*db, rr, {});
        EXPECT_EQ(out.posted(), c.received);
        EXPECT_EQ(std::stoi(one("SELECT COUNT(*) FROM Receipts")) - std::stoi(receipts), c.received ? 1 : 0);
        EXPECT_TRUE(booksHold(*db, *books));
    }
}

} // namespace
