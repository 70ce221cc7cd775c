// Supplier's orders of a job card: tying an order to the job card and
// preparing the batch that issues its goods to the job.

#include "stock/movement_fixture.h"

#include "stock/core/JobOrders.h"
#include "stock/core/MovementPoster.h"
#include "purchasing/core/OrderNumbers.h"

namespace {

const vb::Date kToday(2024, 3, 15);

class JobOrdersTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        addItem("00", "001", "A1", {{"SellPrice", Variant(cur("2.5"))}, {"SalesCode", "4000"}, {"QtyInStock", 10.0}});
        addItem("00", "001", "B1", {{"QtyInStock", 10.0}});
        addItem("00", "001", "C1");
        addItem("01", "001", "A1");
        db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '001', '57', "
                    "'C7')");
        // Order PO9 of company 00: A1 received and not billed, B1 billed
        // already, C1 not received, D1 an item branch 001 does not stock;
        // company 01 has an order of the same number.
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, "
                    "JobOrBatchNo, QtyReceived, UnitLC, LandedCost, BilledToJob) VALUES "
                    "('00', '001', 'A1', 'Pump', 'PO9', '57', 4, 3.25, 13, 0), "
                    "('00', '001', 'B1', 'Hose', 'PO9', '57', 2, 1, 2, 1), "
                    "('00', '001', 'C1', 'Seal', 'PO9', '57', 0, 1, 0, 0), "
                    "('00', '001', 'D1', 'Tap', 'PO9', '57', 1, 1, 1, 0), "
                    "('01', '001', 'A1', 'Pump', 'PO9', '12', 4, 3.25, 13, 0)");
    }
    // The order's batch refused as no longer on card 57: the stock, the job,
    // the order's marks and the prepared batch stay as they were.
    void expectNotOnCardAndNothingIssued(const MovementOutcome &outcome)
    {
        ASSERT_FALSE(outcome.posted());
        ASSERT_TRUE(outcome.refusal);
        EXPECT_EQ(outcome.refusal->title, "Order Not On Job Card");
        EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE CompanyCode = '00' AND BranchCode = '001' AND "
                      "Code = 'A1'"),
                  "10.0");
        EXPECT_EQ(one("SELECT count(*) FROM Issues"), "0");
        EXPECT_EQ(one("SELECT count(*) FROM JobCardItems"), "0");
        EXPECT_EQ(rows("SELECT StockCode FROM PurchaseOrders WHERE CompanyCode = '00' AND BilledToJob"), Rows({"B1"}));
        EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch WHERE Reference = 'Job57/PO9'"), "1");
        EXPECT_TRUE(booksHold(*db, *books));
    }
    JobReceiptsBatchRequest request(const char *destination = "C7") const
    {
        return {"00", "1", "57", " PO9 ", QString::fromLatin1(destination), "CLERK", kToday};
    }
};

TEST_F(JobOrdersTest, TheBatchReferenceNamesTheJobCardAndTheOrder)
{
    EXPECT_EQ(jobOrderBatchReference(" 57 ", "PO9  "), "Job57/PO9");
}

TEST_F(JobOrdersTest, AssigningMovesEveryLineOfTheCompanysOrderOnly)
{
    // A line on no card makes it an order the clerk may pick.
    db->execute("UPDATE PurchaseOrders SET JobOrBatchNo = '12' WHERE CompanyCode = '00' AND StockCode = 'A1'");
    db->execute("UPDATE PurchaseOrders SET JobOrBatchNo = NULL WHERE CompanyCode = '00' AND StockCode = 'C1'");
    EXPECT_FALSE(AssignOrderToJobCard(*db, "00", "60", "PO9"));
    EXPECT_EQ(rows("SELECT DISTINCT CompanyCode || ':' || JobOrBatchNo FROM PurchaseOrders ORDER BY 1"),
              Rows({"00:60", "01:12"}));
}

// The clerk agreed to take an order that stood on no card. Once another clerk
// has tied every line of it to a card (here 57, the fixture's), the Yes moves
// nothing and the refusal names that card; an order already wholly on the
// card asked for is left as it is, with no refusal.
TEST_F(JobOrdersTest, AnOrderTiedToAnotherCardMeanwhileIsNotTakenFromIt)
{
    const std::optional<MsgRequest> refusal = AssignOrderToJobCard(*db, "00", "60", " PO9 ");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title, "Unable To Assign Order To Job Card");
    EXPECT_EQ(refusal->text, "Order Number PO9 has been assigned to Job Card 57 by another user meanwhile.");
    EXPECT_EQ(rows("SELECT DISTINCT CompanyCode || ':' || JobOrBatchNo FROM PurchaseOrders ORDER BY 1"),
              Rows({"00:57", "01:12"}));

    EXPECT_FALSE(AssignOrderToJobCard(*db, "00", " 57 ", "PO9"));
    EXPECT_EQ(rows("SELECT DISTINCT CompanyCode || ':' || JobOrBatchNo FROM PurchaseOrders ORDER BY 1"),
              Rows({"00:57", "01:12"}));
}

TEST_F(JobOrdersTest, TheBatchTakesReceivedUnbilledLinesAndReplacesEveryUsersRowsOfItsReferenceAndBranch)
{
    db->execute("INSERT INTO ReceiptsBatch (CompanyCode, BranchCode, StockCode, Reference, [User]) VALUES "
                "('00', '001', 'OLD', 'Job57/PO9', 'CLERK'), ('00', '001', 'OTHER', 'Job57/PO9', 'OTHER'), "
                "('00', '000', 'MAIN', 'Job57/PO9', 'CLERK'), ('01', '001', 'CO1', 'Job57/PO9', 'CLERK')");
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
    EXPECT_EQ(rows("SELECT BranchCode, CompanyCode, StockCode, Destination, SalesAccount, QtyReceived, Reference, "
                   "[Desc], NewSellPrice, TotalSell, Cost, TotalCost, Period, DocType, [User] FROM ReceiptsBatch "
                   "WHERE [User] = 'CLERK' AND CompanyCode = '00' AND BranchCode = '001'"),
              Rows({"001|00|A1|C7|4000|4.0|Job57/PO9|Pump|2.5|10|3.25|13|3|IS|CLERK"}));
    EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch WHERE StockCode = 'A1' AND [Date] = ?", {Variant(kToday)}), "1");
    // Another user's copy of the order's batch is gone (called up after this
    // one is posted, it would issue the goods to the job again); the batches
    // of another branch or company stay.
    EXPECT_EQ(rows("SELECT StockCode FROM ReceiptsBatch WHERE StockCode <> 'A1' ORDER BY StockCode"),
              Rows({"CO1", "MAIN"}));

    // Building it again gives the same one line.
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
    EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch WHERE StockCode = 'A1'"), "1");
}

// The clerk agreed to issue the order's goods to this job card: a line of the
// order on another card (tied there from the start, or moved there by another
// clerk after the list was shown) is that card's to issue. Taken into this
// card's batch, its goods would go to this job and, not marked billed to its
// own card, could be issued to that card again.
TEST_F(JobOrdersTest, TheBatchTakesOnlyTheLinesOnTheJobCard)
{
    db->execute("UPDATE PurchaseOrders SET BilledToJob = 0 WHERE CompanyCode = '00' AND StockCode = 'B1'");
    db->execute("UPDATE PurchaseOrders SET JobOrBatchNo = '12' WHERE CompanyCode = '00' AND StockCode = 'B1'");
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
    EXPECT_EQ(rows("SELECT StockCode FROM ReceiptsBatch WHERE Reference = 'Job57/PO9' ORDER BY ID"), Rows({"A1"}));

    // Every line moved to card 12 meanwhile: nothing of the order is left to
    // issue to card 57.
    db->execute("UPDATE PurchaseOrders SET JobOrBatchNo = '12' WHERE CompanyCode = '00'");
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
    EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch WHERE Reference = 'Job57/PO9'"), "0");
}

TEST_F(JobOrdersTest, ARefusedBatchKeepsTheOldOne)
{
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
    // A destination longer than the batch's column is refused by the database.
    EXPECT_FALSE(BuildJobReceiptsBatch(*db, request("C7-MUCH-TOO-LONG-FOR-THE-COLUMN")));
    EXPECT_EQ(rows("SELECT StockCode || '|' || Destination FROM ReceiptsBatch"), Rows({"A1|C7"}));
}

TEST_F(JobOrdersTest, TheBatchPostsToTheJobAndIsThenGone)
{
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
    snapshot();
    StockMovement m =
            movement(MovementKind::Issue, StockMovementMode::Job, kToday, {line("A1", 4, 3.25, "13")}, "Job57/PO9");
    m.header.branch = "001";
    m.header.destination = "C7";
    m.header.jobCard = "57";
    m.header.orderNo = "PO9";
    m.header.user = "CLERK";
    m.header.batchReference = "Job57/PO9";
    ASSERT_TRUE(MovementPoster(*db).post(m).posted());
    EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch"), "0");
    EXPECT_EQ(rows("SELECT StockCode FROM PurchaseOrders WHERE CompanyCode = '00' AND BilledToJob ORDER BY 1"),
              Rows({"A1", "B1"}));
    // Billed now, the line stays out of the next batch of the order.
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
    EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// The issue of the order's batch to card 57, as the clerk accepts it.
StockMovement orderIssue(const char *orderNo = "PO9")
{
    StockMovement m;
    m.kind = MovementKind::Issue;
    m.header.company = "00";
    m.header.branch = "001";
    m.header.reference = "Job57/PO9";
    m.header.date = kToday;
    m.header.mode = StockMovementMode::Job;
    m.header.destination = "C7";
    m.header.jobCard = "57";
    m.header.orderNo = QString::fromLatin1(orderNo);
    m.header.user = "CLERK";
    m.header.batchReference = "Job57/PO9";
    MovementLine l;
    l.lineId = 1;
    l.stockCode = "A1";
    l.quantity = 4;
    l.unitCost = 3.25;
    Currency::tryParse("13", l.totalCost);
    m.lines.push_back(l);
    return m;
}

// The batch was prepared for card 57; before it was accepted the order was
// taken off the card (by this clerk or another), and perhaps tied to card 60.
// Issued to 57 then, its lines could not be marked issued on 57: they would
// stay unissued and be offered, and issued, again wherever the order stands
// next. The posting refuses and writes nothing, the prepared batch stays.
TEST_F(JobOrdersTest, AnOrderTakenOffTheCardAfterItsBatchWasPreparedIsNotIssuedToIt)
{
    const struct Case {
        const char *name;
        const char *cardNow;
    } cases[] = {{"taken off the card", ""}, {"tied to another card", "60"}};
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '001', '60', "
                "'C8')");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db->execute("UPDATE PurchaseOrders SET JobOrBatchNo = '57' WHERE CompanyCode = '00'");
        ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
        snapshot();
        db->execute("UPDATE PurchaseOrders SET JobOrBatchNo = ? WHERE CompanyCode = '00' AND OrderNo = 'PO9'",
                    {QString::fromLatin1(c.cardNow)});
        MovementPoster poster(*db);
        const StockMovement m = orderIssue();
        const MovementCheck check = poster.check(m);
        ASSERT_TRUE(check.refusal);
        EXPECT_EQ(check.refusal->title, "Order Not On Job Card");
        EXPECT_EQ(check.refusal->text, "Order Number PO9 is no longer on Job Card 57: its goods (Item A1) cannot be "
                                       "issued to this Job Card.\n\nNothing has been issued.");
        expectNotOnCardAndNothingIssued(poster.post(m));
    }

    // Where the order stands now, its goods are issued once.
    JobReceiptsBatchRequest on60 = request("C8");
    on60.jobCard = "60";
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, on60));
    StockMovement m = orderIssue();
    m.header.jobCard = "60";
    m.header.destination = "C8";
    m.header.reference = m.header.batchReference = "Job60/PO9";
    ASSERT_TRUE(MovementPoster(*db).post(m).posted());
    EXPECT_EQ(one("SELECT BilledToJob FROM PurchaseOrders WHERE CompanyCode = '00' AND StockCode = 'A1'"), "1");
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE CompanyCode = '00' AND BranchCode = '001' AND Code = 'A1'"),
              "6.0");
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, on60));
    EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch WHERE Reference = 'Job60/PO9'"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// Two clerks hold the order's batch open at once (the second prepared it
// before the first accepted hers). Once the first has issued the goods, the
// second's acceptance would issue them to the job a second time.
TEST_F(JobOrdersTest, GoodsOfTheOrderIssuedMeanwhileAreNotIssuedAgain)
{
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
    snapshot();
    const StockMovement m = orderIssue();
    ASSERT_TRUE(MovementPoster(*db).post(m).posted());
    const MovementOutcome again = MovementPoster(*db).post(m);
    ASSERT_FALSE(again.posted());
    ASSERT_TRUE(again.refusal);
    EXPECT_EQ(again.refusal->title, "Order Already Issued");
    EXPECT_EQ(again.refusal->text, "The goods of Order Number PO9 (Item A1) have already been issued to Job Card "
                                   "57.\n\nNothing has been issued.");
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE CompanyCode = '00' AND BranchCode = '001' AND Code = 'A1'"),
              "6.0");
    EXPECT_EQ(rows("SELECT Description || '|' || Quantity FROM JobCardItems"), Rows({"A1|4.0"}));
    EXPECT_EQ(one("SELECT count(*) FROM Issues"), "1");
    EXPECT_TRUE(booksHold(*db, *books));
}

// The prepared batch was put aside and called up again by its reference: the
// window then knows no order, yet the goods are the order's. They are marked
// issued as when the batch was first shown, and refused when the order has
// left the card meanwhile.
TEST_F(JobOrdersTest, ABatchCalledUpAgainByItsReferenceStandsForItsOrder)
{
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
    snapshot();
    db->execute("UPDATE PurchaseOrders SET JobOrBatchNo = '' WHERE CompanyCode = '00' AND OrderNo = 'PO9'");
    const StockMovement m = orderIssue("");
    const MovementOutcome refused = MovementPoster(*db).post(m);
    ASSERT_FALSE(refused.posted());
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->title, "Order Not On Job Card");
    EXPECT_EQ(one("SELECT count(*) FROM Issues"), "0");
    EXPECT_TRUE(booksHold(*db, *books));

    db->execute("UPDATE PurchaseOrders SET JobOrBatchNo = '57' WHERE CompanyCode = '00' AND OrderNo = 'PO9'");
    ASSERT_TRUE(MovementPoster(*db).post(m).posted());
    EXPECT_EQ(rows("SELECT StockCode FROM PurchaseOrders WHERE CompanyCode = '00' AND BilledToJob ORDER BY 1"),
              Rows({"A1", "B1"}));
    EXPECT_EQ(one("SELECT BilledToJob FROM PurchaseOrders WHERE CompanyCode = '01'"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}


// The order's batch prepared for card 57, the clerk retypes the window's job
// card (60) before accepting, with the order known to the window or only
// through the batch's reference. Issued to 60, the goods would leave the
// order unmarked on 57, to be offered and issued there again: refused, nothing
// written, and issued to 57 afterwards they are marked once.
TEST_F(JobOrdersTest, AJobCardRetypedAfterTheBatchWasPreparedIsRefusedTheOrdersGoods)
{
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '001', '60', "
                "'C8')");
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
    snapshot();
    for (const char *orderNo : {"PO9", ""}) {
        SCOPED_TRACE(orderNo);
        StockMovement m = orderIssue(orderNo);
        m.header.jobCard = "60";
        m.header.destination = "C8";
        expectNotOnCardAndNothingIssued(MovementPoster(*db).post(m));
    }
    ASSERT_TRUE(MovementPoster(*db).post(orderIssue()).posted());
    EXPECT_EQ(rows("SELECT JobCardNo || '|' || Description || '|' || Quantity FROM JobCardItems"),
              Rows({"57|A1|4.0"}));
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE CompanyCode = '00' AND BranchCode = '001' AND Code = 'A1'"),
              "6.0");
    EXPECT_EQ(rows("SELECT StockCode FROM PurchaseOrders WHERE CompanyCode = '00' AND BilledToJob ORDER BY 1"),
              Rows({"A1", "B1"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

// The order holds the item on two lines (two deliveries), one of them issued
// already: the other's goods are issued, and both then stand issued, so that
// the order's next batch offers nothing and a second copy is refused.
TEST_F(JobOrdersTest, AnItemOnTwoLinesOfTheOrderOneIssuedIsIssuedOnce)
{
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, JobOrBatchNo, "
                "QtyReceived, UnitLC, LandedCost, BilledToJob) VALUES ('00', '001', 'A1', 'Pump', 'PO9', '57', 2, "
                "3.25, 6.5, 1)");
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
    snapshot();
    const StockMovement m = orderIssue();
    ASSERT_TRUE(MovementPoster(*db).post(m).posted());
    EXPECT_EQ(one("SELECT count(*) FROM PurchaseOrders WHERE CompanyCode = '00' AND StockCode = 'A1' AND NOT "
                  "BilledToJob"),
              "0");
    const MovementOutcome again = MovementPoster(*db).post(m);
    ASSERT_TRUE(again.refusal);
    EXPECT_EQ(again.refusal->title, "Order Already Issued");
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
    EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch"), "0");
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE CompanyCode = '00' AND BranchCode = '001' AND Code = 'A1'"),
              "6.0");
    EXPECT_TRUE(booksHold(*db, *books));
}


// The order's goods issued to card 57, the order is then taken off the card
// and tied to card 60: its issued lines stay issued, so the batch for card 60
// offers nothing, and the earlier batch of card 57 called up again is refused.
TEST_F(JobOrdersTest, AnIssuedOrderMovedToAnotherCardIsNotIssuedAgain)
{
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '001', '60', "
                "'C8')");
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, request()));
    snapshot();
    const StockMovement first = orderIssue();
    ASSERT_TRUE(MovementPoster(*db).post(first).posted());

    ASSERT_TRUE(RemoveOrderFromJobCard(*db, "00", "57", "PO9").removed);
    ASSERT_FALSE(AssignOrderToJobCard(*db, "00", "60", "PO9"));
    EXPECT_EQ(rows("SELECT StockCode || '|' || JobOrBatchNo || '|' || BilledToJob FROM PurchaseOrders WHERE "
                   "CompanyCode = '00' ORDER BY StockCode"),
              Rows({"A1|60|1", "B1|60|1", "C1|60|0", "D1|60|0"}));
    JobReceiptsBatchRequest on60 = request("C8");
    on60.jobCard = "60";
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, on60));
    EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch"), "0");

    const MovementOutcome again = MovementPoster(*db).post(first);
    ASSERT_TRUE(again.refusal);
    EXPECT_EQ(again.refusal->title, "Order Not On Job Card");
    EXPECT_EQ(rows("SELECT JobCardNo || '|' || Description || '|' || Quantity FROM JobCardItems"), Rows({"57|A1|4.0"}));
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE CompanyCode = '00' AND BranchCode = '001' AND Code = 'A1'"),
              "6.0");
    EXPECT_TRUE(booksHold(*db, *books));
}

} // namespace
