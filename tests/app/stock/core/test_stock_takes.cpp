// The stock take: the snapshot under one ID, the retrieval's state, and the
// write-off of counted differences as movements, once, all or nothing.

#include "stock/movement_fixture.h"

#include "stock/core/StockTakes.h"

#include <thread>

namespace {

const vb::Date kPeriod3(2024, 3, 15);

class StockTakeTest : public StockMovementTest {
protected:
    SnapshotResult snap(const char *id, const char *branch = "", const char *group = "")
    {
        return takeStockSnapshot(
                *db, "00",
                {QString::fromLatin1(id), QString::fromLatin1(branch), QString::fromLatin1(group), kPeriod3});
    }
    void count(const char *code, double counted)
    {
        db->execute("UPDATE StockTake SET StockCount = ? WHERE Code = ?", {counted, QString::fromLatin1(code)});
    }
    WriteOffResult writeOff(const char *id, const vb::Date &date = kPeriod3)
    {
        return writeOffStockTake(*db, "00", {QString::fromLatin1(id), {}, {}}, date);
    }
};

TEST_F(StockTakeTest, SnapshotIdsAreUniqueAcrossCompaniesAndNumberedFromZero)
{
    addItem("00", "000", "A1", {{"QtyInStock", 4.0}});
    addItem("00", "001", "B1", {{"QtyInStock", 2.0}, {"ProductType", "TOOLS"}});
    addItem("01", "001", "B1", {{"QtyInStock", 9.0}});
    for (const char *id : {"0", "1", "2"})
        db->execute("INSERT INTO StockTake (StockTakeID, CompanyCode, BranchCode, Code) VALUES (?, '01', '000', 'Z')",
                    {QString::fromLatin1(id)});
    db->execute("INSERT INTO StockTake (StockTakeID, CompanyCode, BranchCode, Code) VALUES ('04', '01', '000', 'Z')");
    EXPECT_EQ(nextStockTakeId(*db), "3");

    SnapshotResult r = snap("", "1");
    ASSERT_TRUE(r.taken);
    EXPECT_EQ(r.id, "3");
    EXPECT_EQ(r.message.text, "Stock take 3 holds 1 items.");
    EXPECT_EQ(rows("SELECT StockTakeID, CompanyCode, BranchCode, Code, QtyInStock, date(StockTakeDate), "
                   "StockCount, Posted FROM StockTake WHERE CompanyCode = '00'"),
              Rows({"3|00|001|B1|2.0|2024-03-15|<null>|0"}));

    // An ID another company used is refused.
    r = snap("2");
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(r.message.title, "Invalid Stock Take ID");
    EXPECT_EQ(r.message.text, "A stock take ID of 2 has already been used.\n\nPlease specify a unique Stock Take ID.");
    // Nothing matching writes nothing.
    r = snap("X", "000", "TOOLS");
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(r.message.text, "No stock items match this branch and product group.");
    EXPECT_EQ(one("SELECT count(*) FROM StockTake WHERE StockTakeID = 'X'"), "0");
}

TEST_F(StockTakeTest, WriteOffMovesTheItemsByCountLessSnapshot)
{
    addItem("00", "000", "A1",
            {{"QtyInStock", 10.0}, {"AvgCost", 2.5}, {"SellPrice", Variant(cur("3.333"))}, {"SalesCode", "4000"}});
    addItem("00", "000", "B1", {{"QtyInStock", 10.0}, {"AvgCost", 1.125}, {"SellPrice", Variant(cur("2"))}});
    addItem("00", "000", "C1", {{"QtyInStock", 5.0}});
    ASSERT_TRUE(snap("ST1").taken);
    // Three of A1 issued after the snapshot stay issued.
    db->execute("UPDATE StockMast SET QtyInStock = 7 WHERE Code = 'A1'");
    count("A1", 12);
    count("B1", 6);
    count("C1", 5);
    snapshot();
    const WriteOffResult r = writeOff("ST1");
    ASSERT_TRUE(r.done()) << r.refusal->text.toStdString();
    EXPECT_EQ(r.rowsPosted, 3);
    EXPECT_EQ(rows("SELECT Code || ':' || QtyInStock || ':' || Sales3 || ':' || Purch3 FROM StockMast ORDER BY Code"),
              Rows({"A1:9.0:0.0:2.0", "B1:6.0:4.0:0.0", "C1:5.0:0.0:0.0"}));
    EXPECT_EQ(rows("SELECT StockCode, Destination, SalesAccount, QtyReceived, Reference, Cost, TotalCost, "
                   "NewSellPrice, TotalSell, Period, DocType, ReceiptType FROM Receipts"),
              Rows({"A1|W/OFF|4000|2.0|ST1|2.5|5|3.333|6.67|3|WO|W/OFF"}));
    EXPECT_EQ(rows("SELECT StockCode, Destination, QtyIssued, UnitCost, Cost, UnitSell, Proceeds, Period, DocType, "
                   "IssueType FROM Issues"),
              Rows({"B1|W/OFF|4.0|1.125|4.5|2|8|3|WO|W/OFF"}));
    EXPECT_EQ(one("SELECT min(Posted) FROM StockTake"), "1");
    EXPECT_TRUE(booksHold(*db, *books));
    // The period rebuild, which counts every Issues and Receipts row of the
    // period, finds the figures the write-off left.
    EXPECT_EQ(rows("SELECT m.Code || ':' || m.Sales3 || ':' || m.Purch3 || ':' || "
                   "(SELECT coalesce(sum(QtyIssued), 0.0) FROM Issues i WHERE i.CompanyCode = m.CompanyCode AND "
                   "i.BranchCode = m.BranchCode AND i.StockCode = m.Code AND i.Period = 3) || ':' || "
                   "(SELECT coalesce(sum(QtyReceived), 0.0) FROM Receipts r WHERE r.CompanyCode = m.CompanyCode AND "
                   "r.BranchCode = m.BranchCode AND r.StockCode = m.Code AND r.Period = 3) FROM StockMast m "
                   "ORDER BY m.Code"),
              Rows({"A1:0.0:2.0:0.0:2.0", "B1:4.0:0.0:4.0:0.0", "C1:0.0:0.0:0.0:0.0"}));

    // A second write-off of the same take is refused and changes nothing; the
    // refusal does not tell the clerk to run it again.
    const WriteOffResult again = writeOff("ST1");
    ASSERT_FALSE(again.done());
    EXPECT_TRUE(again.writtenOffMeanwhile);
    EXPECT_EQ(again.refusal->title, "Stock Take Written Off");
    EXPECT_EQ(again.refusal->text, "Stock take ST1 has already been written off.\n\nThis write off wrote nothing.");
    EXPECT_EQ(one("SELECT count(*) FROM Issues") + one("SELECT count(*) FROM Receipts"), "11");
}

TEST_F(StockTakeTest, RefusalsChangeNothing)
{
    addItem("00", "000", "A1", {{"QtyInStock", 10.0}});
    addItem("00", "000", "B1", {{"QtyInStock", 10.0}});
    ASSERT_TRUE(snap("ST1").taken);
    snapshot();
    count("A1", 8);
    // An uncounted row.
    WriteOffResult r = writeOff("ST1");
    ASSERT_FALSE(r.done());
    EXPECT_EQ(r.refusal->title, "Stock Take Not Counted");
    EXPECT_EQ(r.refusal->text, "1 items of stock take ST1 have not been counted.");
    count("B1", 10);
    // A closed period, and a date two years back.
    db->execute("UPDATE FinancialCalendar SET Stock = 0 WHERE Period = 3");
    r = writeOff("ST1");
    ASSERT_FALSE(r.done());
    EXPECT_EQ(r.refusal->text, "The write off procedure did not complete successfully!\n\nYou will need to run the "
                               "write off procedure again for this stock take!\n\nThe stock take date lies in a "
                               "closed period or before period 0.");
    EXPECT_EQ(r.notices.size(), 1u);
    r = writeOff("ST1", vb::Date(2023, 11, 30));
    ASSERT_FALSE(r.done());
    // No ID: no write-off.
    EXPECT_FALSE(writeOff("").done());
    EXPECT_EQ(rows("SELECT QtyInStock FROM StockMast"), Rows({"10.0", "10.0"}));
    EXPECT_EQ(one("SELECT max(Posted) FROM StockTake"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM Issues"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(StockTakeTest, TheLastPeriodOfThePreviousYearIsWrittenOffAndAMissingItemWaits)
{
    addItem("00", "000", "A1", {{"QtyInStock", 10.0}});
    addItem("00", "000", "B1", {{"QtyInStock", 10.0}});
    ASSERT_TRUE(takeStockSnapshot(*db, "00", {"ST1", "", "", vb::Date(2023, 12, 31)}).taken);
    count("A1", 9);
    count("B1", 9);
    db->execute("DELETE FROM StockMast WHERE Code = 'B1'");
    snapshot();
    const WriteOffResult r = writeOff("ST1", vb::Date(2023, 12, 31));
    ASSERT_TRUE(r.done());
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].text, "Stock Master File item not found!\n\n000 B1");
    EXPECT_EQ(one("SELECT QtyInStock || '|' || Year1Sales12 FROM StockMast"), "9.0|1.0");
    EXPECT_EQ(rows("SELECT Code || Posted FROM StockTake ORDER BY Code"), Rows({"A11", "B10"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(StockTakeTest, TwoClerksWritingOffOneTakeAtOnceWriteItOffOnce)
{
    addItem("00", "000", "A1", {{"QtyInStock", 10.0}});
    ASSERT_TRUE(snap("ST1").taken);
    count("A1", 6);
    snapshot();
    std::vector<int> done(2);
    std::vector<std::thread> clerks;
    for (int i = 0; i < 2; ++i)
        clerks.emplace_back([this, i, &done] {
            auto own = Database::open(path);
            done[size_t(i)] = writeOffStockTake(*own, "00", {"ST1", {}, {}}, kPeriod3).done() ? 1 : 0;
        });
    for (std::thread &t : clerks) t.join();
    EXPECT_EQ(done[0] + done[1], 1);
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast"), "6.0");
    EXPECT_EQ(one("SELECT count(*) FROM Issues"), "1");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(StockTakeTest, RetrievalStateOfTheCompanysRows)
{
    addItem("00", "000", "A1");
    addItem("00", "001", "B1");
    ASSERT_TRUE(snap("ST1").taken);
    db->execute("INSERT INTO StockTake (StockTakeID, CompanyCode, BranchCode, Code, Posted) VALUES ('ST9', '01', "
                "'000', 'Z', 1)");
    StockTakeState st = stockTakeState(*db, "00", {"ST1", "", ""});
    EXPECT_EQ(st.rows, 2);
    EXPECT_FALSE(st.anyPosted);
    ASSERT_TRUE(st.date);
    EXPECT_EQ(st.date->toQDate(), QDate(2024, 3, 15));
    st = stockTakeState(*db, "00", {"", "1", ""});
    EXPECT_EQ(st.rows, 1);
    // Another company's posted take is not this company's.
    st = stockTakeState(*db, "00", {"ST9", "", ""});
    EXPECT_EQ(st.rows, 0);
    EXPECT_FALSE(st.anyPosted);
    StockTakeQuery q = stockTakeQuery("00", {"", "", ""});
    EXPECT_EQ(rows(q.sql.replace("SELECT rowid AS RowKey, *", "SELECT Code"), q.binds), Rows({"A1", "B1"}));
}

} // namespace
