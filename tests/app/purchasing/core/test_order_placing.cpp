// Placing an order: the header checks in their order, the lines stamped in one
// transaction, received lines left alone, a message for every refused period look-up of
// every line.

#include "stock/movement_fixture.h"

#include "purchasing/core/OrderPlacing.h"

#include "accounts/core/QuantityAnalysis.h"

#include "db/sessions.h"

namespace {

class OrderPlacingTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, QtyOnOrder) VALUES "
                    "('00', '000', 'A1', 'Item A', 3)");
        db->execute("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES "
                    "('00', '000', 'S1', 'Supplier One')");
        // Line 2 has its own expected date; line 4 is another order's.
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, QtyToOrder, "
                    "QtyReceived, ExpectedDt, JobOrBatchNo) VALUES "
                    "('00', '000', 'A1', '', 10, 0, NULL, 'J0'), ('00', '000', 'A1', '', 4, 0, '2024-05-20', 'J0'), "
                    "('00', '000', 'A1', '', 0, 0, NULL, 'J0'), ('00', '000', 'A1', '0099', 6, 0, NULL, '')");
        lines = {1, 2, 3};
        header.expectedDate = "2024-03-10";
        header.orderDate = "2024-02-01";
        header.orderNo = " 0042 ";
        header.suppCode = "S1";
        header.branchCode = "000";
    }
    PlacingResult place()
    {
        PlacingRequest r;
        r.company = "00";
        r.lines = lines;
        r.header = header;
        r.sessionId = session;
        return placeOrder(db, r);
    }
    std::string column(const char *name)
    {
        return one(QStringLiteral("SELECT group_concat(v, '|') FROM (SELECT coalesce(%1, '<null>') AS v FROM "
                                  "PurchaseOrders ORDER BY rowid)")
                           .arg(QLatin1String(name)));
    }
    std::vector<std::int64_t> lines;
    OrderHeader header;
    std::int64_t session = 0;
};

TEST_F(OrderPlacingTest, TheHeaderIsCheckedInOrderAndARefusalWritesNothing)
{
    struct Case {
        const char *expected, *ordered, *orderNo, *supplier;
        bool noLines;
        const char *title;
    };
    const Case cases[] = {
            {"", "", "", "", true, "No Expected Delivery Date Captured"},
            {"31/31/2024", "2024-02-01", "0042", "S1", false, "No Expected Delivery Date Captured"},
            {"2024-03-10", "", "", "", true, "No Order Date Captured"},
            {"2024-03-10", "2024-02-01", "  ", "", true, "No Order Number Captured"},
            {"2024-03-10", "2024-02-01", "0042", " ", true, "Invalid Supplier Code"},
            {"2024-03-10", "2024-02-01", "0042", "S1", true, "No Items On Order"},
    };
    const std::string before = column("quote(OrderNo) || quote(OrderPlaced) || quote(BalOwing)");
    for (const Case &c : cases) {
        header.expectedDate = c.expected;
        header.orderDate = c.ordered;
        header.orderNo = c.orderNo;
        header.suppCode = c.supplier;
        lines = c.noLines ? std::vector<std::int64_t>{} : std::vector<std::int64_t>{1, 2, 3};
        const PlacingResult r = place();
        ASSERT_TRUE(r.refusal) << c.title;
        EXPECT_EQ(r.refusal->title, QString::fromLatin1(c.title));
    }
    EXPECT_EQ(column("quote(OrderNo) || quote(OrderPlaced) || quote(BalOwing)"), before);
}

TEST_F(OrderPlacingTest, EveryLoadedLineIsStampedAndPlaced)
{
    header.orderJobCard = "J7";
    const PlacingResult r = place();
    ASSERT_TRUE(r.placed());
    EXPECT_TRUE(r.periodRefusals.empty());
    EXPECT_EQ(r.linesPlaced, 3);
    EXPECT_EQ(column("OrderNo"), "0042|0042|0042|0099");
    EXPECT_EQ(column("Supplier"), "S1|S1|S1|<null>");
    EXPECT_EQ(column("SupplierBranchCode"), "000|000|000|<null>");
    EXPECT_EQ(column("JobOrBatchNo"), "J7|J7|J7|");
    EXPECT_EQ(column("OrderPlaced"), "1|1|1|0");
    EXPECT_EQ(column("Received"), "0|0|0|0");
    EXPECT_EQ(column("BalOwing"), "10.0|4.0|0.0|0.0");
    // A line's own expected date is kept, its delivery period follows it.
    EXPECT_EQ(column("ExpectedDt"), "2024-03-10|2024-05-20|2024-03-10|<null>");
    EXPECT_EQ(column("DeliveryPeriod"), "3|5|3|0");
    EXPECT_EQ(column("OrderDate"), "2024-02-01|2024-02-01|2024-02-01|<null>");
    EXPECT_EQ(column("OrderPeriod"), "2|2|2|0");
    // The quantity on order of the item is the clerk's to keep.
    EXPECT_EQ(one("SELECT QtyOnOrder FROM StockMast WHERE Code = 'A1'"), "3.0");
    // The quantity analysis counts the placed, unreceived lines by delivery period.
    const PivotTable t =
            quantityAnalysis(*db, AnalysisMode::ItemPurchaseOrders, AccountKey{"00", "000", "A1", 0}, false);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(t.cell(0, Variant(3)).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(t.cell(0, Variant(5)).toDouble(), 4.0);

    // Without a job card the lines keep theirs; an empty branch box writes an empty branch.
    header.orderJobCard = "";
    header.branchCode = " ";
    ASSERT_TRUE(place().placed());
    EXPECT_EQ(column("JobOrBatchNo"), "J7|J7|J7|");
    EXPECT_EQ(column("quote(SupplierBranchCode)"), "''|''|''|NULL");
}

TEST_F(OrderPlacingTest, PlacingAgainLeavesReceivedLinesReceived)
{
    ASSERT_TRUE(place().placed());
    db->execute("UPDATE PurchaseOrders SET QtyReceived = 10, BalOwing = 0, Received = 1, OrderNo = '0042' WHERE "
                "rowid = 1");
    header.expectedDate = "2024-04-02";
    const PlacingResult r = place();
    ASSERT_TRUE(r.placed());
    EXPECT_EQ(r.linesPlaced, 2);
    EXPECT_EQ(column("Received"), "1|0|0|0");
    EXPECT_EQ(column("BalOwing"), "0.0|4.0|0.0|0.0");
    EXPECT_EQ(column("ExpectedDt"), "2024-03-10|2024-05-20|2024-03-10|<null>");
}

// An order called up with only received lines (or lines gone since) has
// nothing to place: it is refused as an order without lines, not reported as
// marked on order.
TEST_F(OrderPlacingTest, AnOrderWhoseLinesAreAllReceivedHasNothingToPlace)
{
    db->execute("UPDATE PurchaseOrders SET OrderNo = '0042', QtyReceived = QtyToOrder, BalOwing = 0, Received = 1, "
                "OrderPlaced = 1, OrderPeriod = 2 WHERE rowid IN (1, 2)");
    db->execute("DELETE FROM PurchaseOrders WHERE rowid = 3");
    const std::string before = column("quote(OrderNo) || quote(OrderPlaced) || quote(BalOwing) || quote(Received)");
    const PlacingResult r = place();
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, QStringLiteral("No Items On Order"));
    EXPECT_EQ(r.refusal->text, QStringLiteral("There are no items to place on order"));
    EXPECT_FALSE(r.placed());
    EXPECT_EQ(column("quote(OrderNo) || quote(OrderPlaced) || quote(BalOwing) || quote(Received)"), before);
}

TEST_F(OrderPlacingTest, EveryLineAsksForItsOwnPeriodsAndARefusedDateStores100)
{
    // Lines 1 and 3 take both header dates, line 2 keeps its own expected
    // date: every refused look-up of every line has its message, in the
    // order of the lines (expected date first), and the lines are placed.
    header.expectedDate = "2031-03-10";
    header.orderDate = "2031-01-15";
    const PlacingResult r = place();
    ASSERT_TRUE(r.placed());
    ASSERT_EQ(r.periodRefusals.size(), 5u);
    const char *dates[] = {"3/10/2031", "1/15/2031", "1/15/2031", "3/10/2031", "1/15/2031"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(r.periodRefusals[i].text.startsWith(QLatin1String(dates[i]) + QLatin1String(" is outside")))
                << i << ": " << r.periodRefusals[i].text.toStdString();
    EXPECT_EQ(column("OrderPeriod"), "100|100|100|0");
    EXPECT_EQ(column("DeliveryPeriod"), "100|5|100|0");
    EXPECT_EQ(column("OrderPlaced"), "1|1|1|0");
    EXPECT_EQ(column("BalOwing"), "10.0|4.0|0.0|0.0");
}

TEST_F(OrderPlacingTest, ALineLockedByAnotherClerkPlacesNoLine)
{
    session = Sessions::registerSession(*db, "CLERK");
    const std::int64_t other = Sessions::registerSession(*db, "OTHER");
    ASSERT_EQ(RowLocks::take(*db, "PurchaseOrders", 3, other), 0);
    const PlacingResult r = place();
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number(), 3260);
    EXPECT_EQ(column("OrderPlaced"), "0|0|0|0");
    EXPECT_EQ(column("OrderNo"), "|||0099");
}

} // namespace
