// Production: the short items of a work ticket, issuing them into work in
// progress, receiving the finished goods; refusals that leave every table as
// it was; the books after every run.

#include "stock/movement_fixture.h"

#include "manufacturing/core/Production.h"

#include <QDate>

using namespace production;

namespace {

const vb::Date kMarch(QDate(2024, 3, 15));
const vb::Date kLastYear(QDate(2023, 6, 10)); // period -6: the previous year's columns

class ProductionTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        db->attach(tempPath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
    }

    void addBomLine(const char *company, const char *branch, const char *finished, const char *material,
                    double produced, double required, double cost)
    {
        db->execute(QStringLiteral("INSERT INTO BillOfMaterials (CompanyCode, BranchCode, FinishedGoods, Description, "
                                   "MaterialCode, QuantityProduced, QuantityRequired, CostValue) VALUES (?, ?, ?, ?, "
                                   "?, ?, ?, ?)"),
                    {company, branch, finished, QStringLiteral("Kit of ") + QLatin1String(finished), material, produced,
                     required, cost});
    }

    ShortItemsResult retrieve(const char *ticket, double quantity, const char *finished = "K1")
    {
        return retrieveShortItems(*db, {"00", ticket, finished, "ISS1", quantity});
    }
    RunResult issue(const char *ticket, double quantity, bool force = false, const vb::Date &date = kMarch)
    {
        return issueIntoProduction(*db, {"00", ticket, "K1", "ISS1", date, quantity, force});
    }
    // Every row production may touch, for "nothing changed".
    Rows everything()
    {
        Rows all;
        for (const char *sql : {"SELECT * FROM Issues", "SELECT * FROM Receipts", "SELECT * FROM WorkInProgress",
                                "SELECT * FROM WorkInProgressControl",
                                "SELECT Code, BranchCode, QtyInStock, AvgCost, LastPaid, Sales3, Purch3, Year1Purch6 "
                                "FROM StockMast ORDER BY ID"})
            for (const std::string &r : rows(QString::fromLatin1(sql))) all.push_back(r);
        return all;
    }
    std::string stock(const char *branch, const char *code)
    {
        return one("SELECT QtyInStock FROM StockMast WHERE CompanyCode = '00' AND BranchCode = ? AND Code = ?",
                   {branch, code});
    }
};

TEST_F(ProductionTest, TheFieldChecksRefuseInTheClerksOrder)
{
    struct Case {
        IssueFields fields;
        const char *title; // "" none
    };
    const Case cases[] = {
            {{"", "", "", "", ""}, "No Work Ticket Number Specified"},
            {{"  ", "03/15/2024", "K1", "10", "I1"}, "No Work Ticket Number Specified"},
            {{"T1", "31/31/2024", "", "", ""}, "No Valid Date Specified"},
            {{"T1", "03/15/2024", " ", "0", ""}, "No Finished Good Specified"},
            {{"T1", "03/15/2024", "K1", "abc", ""}, "No Finished Good Quantity Specified"},
            {{"T1", "03/15/2024", "K1", "10", "  "}, "No Issue Reference Specified"},
            // Nothing is made of less than nothing: a run for it would book
            // materials never issued as returned to stock.
            {{"T1", "03/15/2024", "K1", "-2", "I1"}, "No Finished Good Quantity Specified"},
            {{"T1", "03/15/2024", "K1", "0.5", "I1"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const std::optional<MsgRequest> m = checkIssueFields(c.fields);
        EXPECT_EQ(m ? m->title : QString(), QString::fromLatin1(c.title));
    }
}

TEST_F(ProductionTest, TheQuantityMovedNeverBooksNegativeStockAsAReturn)
{
    struct Case {
        double toIssue, stock;
        bool force;
        double moved;
    };
    const Case cases[] = {
            {10, 4, false, 4},  {10, 4, true, 10},  {10, 20, false, 10}, {10, -3, false, 0},
            {10, -3, true, 10}, {-2, 5, false, -2}, {-2, -5, true, -2},  {0, 5, true, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(quantityToMove(c.toIssue, c.stock, c.force), c.moved) << c.toIssue << " " << c.stock;
}

TEST_F(ProductionTest, ANewTicketListsEveryLineOfTheCompanysBillInEveryBranch)
{
    addBomLine("00", "000", "K1", "M1", 4, 3, 10);
    addBomLine("00", "001", "K1", "M2", 1, 2, 1.5);
    addBomLine("01", "000", "K1", "M9", 1, 100, 100); // another company's bill
    addBomLine("00", "000", "K2", "M1", 1, 1, 10);    // another finished good
    const ShortItemsResult r = retrieve("T1", 8);
    ASSERT_FALSE(r.refusal);
    EXPECT_EQ(r.quantityToProduce, 8);
    EXPECT_EQ(rows("SELECT BranchCode, CompanyCode, FinishedGood, RawMaterial, IssueNo, JobNo, QuantityIssued, "
                   "FinishedGoodsRequired, QuantityToIssue, OriginalCost, ActualCost FROM rpt.WorkInProgressTmp"),
              Rows({"000|00|K1|M1|ISS1|T1|0.0|6.0|6.0|10.0|10.0", "001|00|K1|M2|ISS1|T1|0.0|16.0|16.0|1.5|1.5"}));
    EXPECT_EQ(r.rows.size(), 2u);
}

TEST_F(ProductionTest, ABillLineWithoutQuantityProducedLeavesNoList)
{
    addBomLine("00", "000", "K1", "M1", 4, 3, 10);
    ASSERT_FALSE(retrieve("T1", 4).refusal);
    addBomLine("00", "000", "K1", "M2", 0, 3, 10);
    const ShortItemsResult r = retrieve("T1", 4);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, "Invalid Bill Of Materials");
    EXPECT_EQ(r.refusal->text, "The bill of materials line for M2 has no quantity produced.");
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(readWorkList(*db).empty());
}

TEST_F(ProductionTest, IssuingTakesStockOrForcesItNegative)
{
    struct Case {
        bool force;
        const char *issued;
        const char *stockAfter;
    };
    for (const Case &c : {Case{false, "4.0", "0.0"}, Case{true, "10.0", "-6.0"}}) {
        SCOPED_TRACE(c.force);
        db->execute("DELETE FROM StockMast");
        db->execute("DELETE FROM BillOfMaterials");
        db->execute("DELETE FROM WorkInProgress");
        db->execute("DELETE FROM Issues");
        addItem("00", "000", "M1", {{"QtyInStock", 4.0}, {"SalesCode", QStringLiteral("4000")}});
        addBomLine("00", "000", "K1", "M1", 1, 1, 2.5);
        snapshot();
        ASSERT_EQ(retrieve("T1", 10).rows.size(), 1u);
        const RunResult r = issue("T1", 10, c.force);
        ASSERT_FALSE(r.refusal);
        EXPECT_EQ(r.rowsWritten, 1);
        EXPECT_EQ(stock("000", "M1"), c.stockAfter);
        EXPECT_EQ(one("SELECT CompanyCode, BranchCode, StockCode, Destination, SalesAccount, QtyIssued, Reference, "
                      "[Desc], UnitCost, Period, DocType FROM Issues"),
                  std::string("00|000|M1|T1|4000|") + c.issued + "|ISS1|Item M1|2.5|3|WP");
        EXPECT_EQ(one("SELECT [Date], UnitSell, IssueType IS NULL FROM Issues"), "2024-03-15|2.5|1");
        EXPECT_EQ(one("SELECT CompanyCode, FinishedGood, RawMaterial, IssueNo, JobNo, QuantityIssued, "
                      "FinishedGoodsRequired FROM WorkInProgress"),
                  std::string("00|K1|M1|ISS1|T1|") + c.issued + "|10.0");
        // An open ticket's row: dated at its issue, not received, no audit trail.
        EXPECT_EQ(one("SELECT DateOfIssue, DateOfReceipt IS NULL, AuditTrail FROM WorkInProgress"), "2024-03-15|1|0");
        EXPECT_TRUE(readWorkList(*db).empty());
        EXPECT_TRUE(booksHold(*db, *books));
    }
    // 10 x 2.5 as the last run wrote it.
    EXPECT_EQ(one("SELECT Cost, Proceeds FROM Issues"), "25|25");
}

// Every amount of a run is the quantity times the unit cost as computed, kept
// to the currency's four decimals and not rounded to the cent: an issue, a
// return, their work rows, and the ticket's total that the receipt carries.
TEST_F(ProductionTest, AmountsAreTheQuantityTimesTheUnitCostUnroundedToTheCent)
{
    addItem("00", "000", "M1", {{"QtyInStock", 100.0}});
    addItem("00", "000", "K1", {{"QtyInStock", 0.0}});
    addBomLine("00", "000", "K1", "M1", 1, 1, 1.2345);
    snapshot();
    retrieve("T1", 3);
    ASSERT_FALSE(issue("T1", 3).refusal);
    EXPECT_EQ(one("SELECT UnitCost, Cost, UnitSell, Proceeds FROM Issues"), "1.2345|3.7035|1.2345|3.7035");
    // Two handed back by the clerk: they come back at the same unit cost.
    retrieve("T1", 3);
    setQuantityToIssue(*db, readWorkList(*db).front().id, -2);
    ASSERT_FALSE(issue("T1", 3).refusal);
    EXPECT_EQ(one("SELECT QtyReceived, Cost, NewSellPrice, TotalCost, TotalSell FROM Receipts"),
              "2.0|1.2345|1.2345|2.469|2.469");
    EXPECT_EQ(rows("SELECT QuantityIssued, OriginalCost, ActualCost FROM WorkInProgress ORDER BY ID"),
              Rows({"3.0|3.7035|3.7035", "-2.0|-2.469|-2.469"}));
    EXPECT_EQ(readOpenTicket(*db, "00", "T1").totalCost, Currency::fromDouble(1.2345));
    EXPECT_TRUE(booksHold(*db, *books));
}

// The issue reference is the clerk's free text, kept as typed (blanks around
// it included) in the work list, the work rows and the stock rows of the run.
TEST_F(ProductionTest, TheIssueReferenceIsStoredAsTyped)
{
    addItem("00", "000", "M1", {{"QtyInStock", 100.0}});
    addBomLine("00", "000", "K1", "M1", 1, 1, 2);
    snapshot();
    const QString typed = QStringLiteral(" Run 7 ");
    retrieveShortItems(*db, {"00", "T1", "K1", typed, 5});
    EXPECT_EQ(one("SELECT '[' || IssueNo || ']' FROM rpt.WorkInProgressTmp"), "[ Run 7 ]");
    ASSERT_FALSE(issueIntoProduction(*db, {"00", "T1", "K1", typed, kMarch, 5, false}).refusal);
    EXPECT_EQ(one("SELECT '[' || IssueNo || ']' FROM WorkInProgress"), "[ Run 7 ]");
    EXPECT_EQ(one("SELECT '[' || Reference || ']' FROM Issues"), "[ Run 7 ]");
    // Material handed back under another run keeps that run's reference.
    retrieveShortItems(*db, {"00", "T1", "K1", QStringLiteral("Back "), 5});
    setQuantityToIssue(*db, readWorkList(*db).front().id, -1);
    ASSERT_FALSE(issueIntoProduction(*db, {"00", "T1", "K1", QStringLiteral("Back "), kMarch, 5, false}).refusal);
    EXPECT_EQ(one("SELECT '[' || Reference || ']' FROM Receipts"), "[Back ]");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(ProductionTest, ASecondRunIssuesTheRestAndReturnsWhatIsNoLongerNeeded)
{
    addItem("00", "000", "M1", {{"QtyInStock", 100.0}, {"SalesCode", QStringLiteral("4000")}});
    addItem("00", "001", "M2", {{"QtyInStock", 100.0}});
    addBomLine("00", "000", "K1", "M1", 1, 1, 3);
    addBomLine("00", "001", "K1", "M2", 1, 2, 0.5);
    snapshot();
    retrieve("T1", 10);
    // The clerk issues only 4 of M2 and 12 of M1.
    for (const WorkListRow &w : readWorkList(*db)) setQuantityToIssue(*db, w.id, w.rawMaterial == "M1" ? 12 : 4);
    ASSERT_FALSE(issue("T1", 10).refusal);
    // A quantity typed differently goes back to the ticket's own.
    const ShortItemsResult again = retrieve("T1", 25);
    EXPECT_EQ(again.quantityToProduce, 10);
    EXPECT_EQ(rows("SELECT RawMaterial, QuantityIssued, FinishedGoodsRequired, QuantityToIssue FROM "
                   "rpt.WorkInProgressTmp"),
              Rows({"M1|12.0|10.0|-2.0", "M2|4.0|20.0|16.0"}));
    ASSERT_FALSE(issue("T1", again.quantityToProduce).refusal);
    EXPECT_EQ(stock("000", "M1"), "90.0");
    EXPECT_EQ(stock("001", "M2"), "80.0");
    EXPECT_EQ(rows("SELECT BranchCode, StockCode, Destination, QtyReceived, Reference, Cost, TotalCost, TotalSell, "
                   "DocType, Period FROM Receipts"),
              Rows({"000|M1|T1|2.0|ISS1|3.0|6|6|WP|3"}));
    // The rest of the returned material's receipt: the unit cost as its new
    // sell price, the item's name and sales account, and no receipt type.
    EXPECT_EQ(one("SELECT CompanyCode, SalesAccount, [Desc], [Date], NewSellPrice, ReceiptType IS NULL FROM Receipts"),
              "00|4000|Item M1|2024-03-15|3|1");
    EXPECT_EQ(rows("SELECT RawMaterial, QuantityIssued, OriginalCost, ActualCost FROM WorkInProgress ORDER BY ID"),
              Rows({"M1|12.0|36|36", "M2|4.0|2|2", "M1|-2.0|-6|-6", "M2|16.0|8|8"}));
    EXPECT_TRUE(booksHold(*db, *books));
    // Issued in full: every line has nothing left, and a run writes nothing.
    retrieve("T1", 10);
    EXPECT_EQ(rows("SELECT QuantityToIssue FROM rpt.WorkInProgressTmp"), Rows({"0.0", "0.0"}));
    EXPECT_EQ(issue("T1", 10).rowsWritten, 0);
}

// A bill that lists one material on two lines: what the ticket has had of it
// counts once, against its lines in bill order, the last line taking any
// excess. Issued in full, a second retrieval leaves nothing to issue and
// returns nothing to stock.
TEST_F(ProductionTest, AMaterialOnTwoLinesOfTheBillCountsWhatWasIssuedOnce)
{
    addItem("00", "000", "M1", {{"QtyInStock", 100.0}});
    addBomLine("00", "000", "K1", "M1", 1, 1, 3);
    addBomLine("00", "000", "K1", "M1", 1, 2, 3);
    snapshot();
    retrieve("T1", 5);
    EXPECT_EQ(rows("SELECT QuantityIssued, FinishedGoodsRequired, QuantityToIssue FROM rpt.WorkInProgressTmp"),
              Rows({"0.0|5.0|5.0", "0.0|10.0|10.0"}));
    // The clerk issues 7 of the 15 now.
    const std::vector<WorkListRow> first = readWorkList(*db);
    setQuantityToIssue(*db, first[0].id, 4);
    setQuantityToIssue(*db, first[1].id, 3);
    ASSERT_FALSE(issue("T1", 5).refusal);
    EXPECT_EQ(stock("000", "M1"), "93.0");
    retrieve("T1", 5);
    EXPECT_EQ(rows("SELECT QuantityIssued, FinishedGoodsRequired, QuantityToIssue FROM rpt.WorkInProgressTmp"),
              Rows({"5.0|5.0|0.0", "2.0|10.0|8.0"}));
    ASSERT_FALSE(issue("T1", 5).refusal);
    EXPECT_EQ(stock("000", "M1"), "85.0");
    retrieve("T1", 5);
    EXPECT_EQ(rows("SELECT QuantityIssued, QuantityToIssue FROM rpt.WorkInProgressTmp"), Rows({"5.0|0.0", "10.0|0.0"}));
    EXPECT_EQ(issue("T1", 5).rowsWritten, 0);
    EXPECT_EQ(stock("000", "M1"), "85.0");
    EXPECT_EQ(one("SELECT count(*) FROM Receipts"), "0");
    // Two more issued than the bill needs come back on the last line only.
    db->execute("INSERT INTO WorkInProgress (BranchCode, CompanyCode, FinishedGood, RawMaterial, IssueNo, JobNo, "
                "QuantityIssued, FinishedGoodsRequired, OriginalCost, ActualCost) VALUES ('000', '00', 'K1', 'M1', "
                "'X', 'T1', 2, 5, 6, 6)");
    retrieve("T1", 5);
    EXPECT_EQ(rows("SELECT QuantityIssued, QuantityToIssue FROM rpt.WorkInProgressTmp"),
              Rows({"5.0|0.0", "12.0|-2.0"}));
}

// Below zero a quantity to issue hands material back from the ticket: no more
// than the line has had of it, so no material comes into stock from nowhere.
// A refused quantity leaves the line as it was; an issue is never limited.
TEST_F(ProductionTest, ALineReturnsNoMoreThanTheTicketHasHadOfIt)
{
    addItem("00", "000", "M1", {{"QtyInStock", 100.0}});
    addItem("00", "000", "M2", {{"QtyInStock", 100.0}});
    addBomLine("00", "000", "K1", "M1", 1, 1, 3);
    addBomLine("00", "000", "K1", "M2", 1, 2, 1);
    retrieve("T1", 2);
    std::vector<WorkListRow> list = readWorkList(*db);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(setQuantityToIssue(*db, list[0].id, 3));
    EXPECT_FALSE(setQuantityToIssue(*db, list[1].id, 50));
    ASSERT_FALSE(issue("T1", 2).refusal); // 3 of M1, 50 of M2

    retrieve("T1", 2);
    list = readWorkList(*db);
    struct Case {
        std::size_t line;
        double quantity;
        bool refused;
    } cases[] = {{0, -3, false}, {0, -3.5, true}, {1, -50, false}, {1, -50.5, true}, {1, 7, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        const double before = readWorkList(*db)[c.line].quantityToIssue;
        const std::optional<MsgRequest> refusal = setQuantityToIssue(*db, list[c.line].id, c.quantity);
        EXPECT_EQ(refusal.has_value(), c.refused);
        EXPECT_EQ(readWorkList(*db)[c.line].quantityToIssue, c.refused ? before : c.quantity);
    }
    const MsgRequest box = *setQuantityToIssue(*db, list[0].id, -4);
    EXPECT_EQ(box.title, "Invalid Quantity To Issue");
    EXPECT_EQ(box.text, "Cannot return 4 of M1 into stock: only 3 has been issued against this Work Ticket.");
    EXPECT_EQ(box.icon, MsgIcon::Exclamation);
}

// A list retrieved before another clerk handed the material back still shows
// what the ticket had then: the run weighs a return against what the ticket
// holds as it posts, so the material comes back into stock once and the
// ticket never holds less than none of it.
TEST_F(ProductionTest, AReturnIsWeighedAgainstTheTicketAsTheRunPosts)
{
    addItem("00", "000", "M1", {{"QtyInStock", 100.0}});
    addBomLine("00", "000", "K1", "M1", 1, 1, 3);
    snapshot();
    retrieve("T1", 3);
    ASSERT_FALSE(issue("T1", 3).refusal);

    // This clerk's list, retrieved while the ticket had 3, returning all 3.
    retrieve("T1", 3);
    ASSERT_FALSE(setQuantityToIssue(*db, readWorkList(*db).front().id, -3));
    db->execute("CREATE TEMP TABLE HeldList AS SELECT * FROM rpt.WorkInProgressTmp");
    // Another clerk returns 2 of them first.
    retrieve("T1", 3);
    ASSERT_FALSE(setQuantityToIssue(*db, readWorkList(*db).front().id, -2));
    ASSERT_FALSE(issue("T1", 3).refusal);
    db->execute("INSERT INTO rpt.WorkInProgressTmp SELECT * FROM HeldList");

    const Rows before = everything();
    const RunResult r = issue("T1", 3);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, "Invalid Quantity To Issue");
    EXPECT_EQ(r.refusal->text, "Cannot return 3 of M1 into stock: only 1 has been issued against this Work Ticket.");
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(readWorkList(*db).size(), 1u); // the clerk keeps the list

    // What is left, returned exactly, brings the ticket's material to none.
    retrieve("T1", 3);
    ASSERT_FALSE(setQuantityToIssue(*db, readWorkList(*db).front().id, -1));
    ASSERT_FALSE(issue("T1", 3).refusal);
    EXPECT_EQ(one("SELECT SUM(QuantityIssued) FROM WorkInProgress WHERE RawMaterial = 'M1'"), "0.0");
    EXPECT_EQ(stock("000", "M1"), "100.0");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(ProductionTest, ARefusedRunChangesNothing)
{
    addItem("00", "000", "M1", {{"QtyInStock", 10.0}});
    addItem("01", "000", "M2", {{"QtyInStock", 10.0}}); // M2 of another company only
    addBomLine("00", "000", "K1", "M1", 1, 1, 3);
    addBomLine("00", "000", "K1", "M2", 1, 1, 3);
    retrieve("T1", 2);
    const Rows before = everything();
    RunResult r = issue("T1", 2);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->text, "Stock Code - M2 - Not Found!");
    EXPECT_EQ(r.refusal->title, "Invalid Stock Code Specified");
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(readWorkList(*db).size(), 2u); // the clerk keeps the list

    addItem("00", "000", "M2", {{"QtyInStock", 10.0}});
    db->execute("UPDATE FinancialCalendar SET Stock = 0 WHERE Period = 3");
    const Rows before2 = everything();
    r = issue("T1", 2);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(everything(), before2);
    EXPECT_EQ(readWorkList(*db).size(), 2u);
}

// A company other than "00" issues under its own code: its stock moves, its
// rows carry it, and the first company's items of the same codes stay as
// they were.
TEST_F(ProductionTest, AnotherCompanyIssuesUnderItsOwnCode)
{
    for (int m = 1; m <= 12; ++m)
        db->execute("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, '01')",
                    {m, Variant(vb::Date(QDate(2024, m, QDate(2024, m, 1).daysInMonth())))});
    addItem("00", "000", "M1", {{"QtyInStock", 10.0}});
    addItem("01", "000", "M1", {{"QtyInStock", 10.0}});
    addBomLine("01", "000", "K1", "M1", 1, 2, 3);
    ASSERT_EQ(retrieveShortItems(*db, {"01", "T1", "K1", "ISS1", 2}).rows.size(), 1u);
    ASSERT_FALSE(issueIntoProduction(*db, {"01", "T1", "K1", "ISS1", kMarch, 2, false}).refusal);
    EXPECT_EQ(rows("SELECT CompanyCode, QtyInStock FROM StockMast ORDER BY CompanyCode"), Rows({"00|10.0", "01|6.0"}));
    EXPECT_EQ(one("SELECT CompanyCode, QtyIssued FROM Issues"), "01|4.0");
    EXPECT_EQ(one("SELECT CompanyCode, QuantityIssued FROM WorkInProgress"), "01|4.0");
}

// An issue dated in the previous financial year moves that year's issue
// column; one dated the year before that, which no column of the item holds,
// is refused with the date's own message and writes nothing.
TEST_F(ProductionTest, AnIssueInThePreviousYearMovesThatYearsColumnAndTheYearBeforeIsRefused)
{
    attachHistory(QStringLiteral("hist2.db"), History2Schema, 2022);
    addItem("00", "000", "M1", {{"QtyInStock", 10.0}});
    addBomLine("00", "000", "K1", "M1", 1, 1, 3);
    snapshot();

    retrieve("T1", 2);
    const Rows before = everything();
    const RunResult refused = issue("T1", 2, false, vb::Date(QDate(2022, 6, 15)));
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->title, "Invalid Date");
    EXPECT_TRUE(refused.refusal->text.startsWith(
            vb::Format(Variant(vb::Date(QDate(2022, 6, 15))), QStringLiteral("Short Date")) + " is outside"))
            << refused.refusal->text.toStdString();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(readWorkList(*db).size(), 1u); // the clerk keeps the list

    ASSERT_FALSE(issue("T1", 2, false, kLastYear).refusal);
    EXPECT_EQ(one("SELECT QtyInStock, Year1Sales6, Sales6 FROM StockMast WHERE Code = 'M1'"), "8.0|2.0|0.0");
    EXPECT_EQ(one("SELECT Period, [Date] FROM Issues"), "-6|2023-06-10");
    EXPECT_EQ(one("SELECT DateOfIssue FROM WorkInProgress"), "2023-06-10");
    EXPECT_TRUE(booksHold(*db, *books));
}

class ReceiveTest : public ProductionTest {
protected:
    // A ticket T1 of 10 K1 costing 70.00: 10 of M1 at 7.
    void openTicket()
    {
        addItem("00", "000", "M1", {{"QtyInStock", 100.0}});
        addItem("00", "000", "K1",
                {{"QtyInStock", 10.0},
                 {"AvgCost", 5.0},
                 {"SellPrice", Variant(Currency::fromDouble(9))},
                 {"SalesCode", QStringLiteral("4100")}});
        addBomLine("00", "000", "K1", "M1", 1, 1, 7);
        retrieve("T1", 10);
        ASSERT_FALSE(issue("T1", 10).refusal);
        snapshot();
    }
    RunResult receive(const char *ticket, double quantity, const vb::Date &date = kMarch)
    {
        return receiveIntoStock(*db, {"00", ticket, date, quantity});
    }
};

TEST_F(ReceiveTest, TheTicketIsReceivedAtWeightedAverageCostAndMovesIntoTheHistory)
{
    openTicket();
    const OpenTicket t = readOpenTicket(*db, "00", " T1 ");
    EXPECT_EQ(t.finishedGood, "K1");
    EXPECT_EQ(t.description, "Kit of K1");
    EXPECT_EQ(t.quantity, 10);
    EXPECT_EQ(t.totalCost, Currency::fromDouble(70));
    // The number as the clerk typed it, blanks and all.
    const RunResult r = receive(" T1 ", 10);
    ASSERT_FALSE(r.refusal);
    EXPECT_EQ(r.rowsWritten, 1);
    EXPECT_EQ(one("SELECT QtyInStock, AvgCost, LastPaid, Purch3 FROM StockMast WHERE Code = 'K1'"),
              "20.0|6.0|7.0|10.0");
    EXPECT_EQ(one("SELECT CompanyCode, BranchCode, StockCode, Destination, [Desc], SalesAccount, QtyReceived, "
                  "Reference, Cost, TotalCost, NewSellPrice, TotalSell, Period, DocType FROM Receipts"),
              "00|000|K1|WIP|WIP|4100|10.0|T1|7.0|70|9|90|3|WP");
    EXPECT_EQ(rows("SELECT JobNo, RawMaterial, QuantityIssued, ActualCost, DateOfReceipt FROM WorkInProgressControl"),
              Rows({"T1|M1|10.0|70|2024-03-15"}));
    EXPECT_EQ(one("SELECT count(*) FROM WorkInProgress"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(ReceiveTest, FewerMadeThanPlannedCostEachAtTheTicketsTotalOverTheQuantity)
{
    openTicket();
    ASSERT_FALSE(receive("T1", 8).refusal);
    EXPECT_EQ(one("SELECT QtyReceived, Cost, TotalCost FROM Receipts"), "8.0|8.75|70");
    EXPECT_EQ(one("SELECT QtyInStock, LastPaid FROM StockMast WHERE Code = 'K1'"), "18.0|8.75");
    EXPECT_TRUE(booksHold(*db, *books));
}

// The receipt's sell total is the sell price times the quantity made, kept to
// the four decimals money holds, as the ticket's cost is.
TEST_F(ReceiveTest, TheSellTotalIsThePriceTimesTheQuantityUnroundedToTheCent)
{
    openTicket();
    db->execute("UPDATE StockMast SET SellPrice = 1.2345 WHERE Code = 'K1'");
    ASSERT_FALSE(receive("T1", 3).refusal);
    EXPECT_EQ(one("SELECT NewSellPrice, TotalSell FROM Receipts"), "1.2345|3.7035");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(ReceiveTest, AReceiptInThePreviousYearMovesThatYearsColumn)
{
    openTicket();
    ASSERT_FALSE(receive("T1", 10, kLastYear).refusal);
    EXPECT_EQ(one("SELECT Year1Purch6, Purch3 FROM StockMast WHERE Code = 'K1'"), "10.0|0.0");
    EXPECT_EQ(one("SELECT Period FROM Receipts"), "-6");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(ReceiveTest, RefusedReceiptsWriteNothing)
{
    openTicket();
    struct Case {
        const char *ticket;
        double quantity;
        const char *title;
    };
    const Case cases[] = {
            {"T1", 0, "No Finished Good Quantity Specified"},
            {"T9", 10, "Unable To Update Work In Progress Into Stock"},
            {"T9", 0, "Unable To Update Work In Progress Into Stock"},
    };
    const Rows before = everything();
    for (const Case &c : cases) {
        const RunResult r = receive(c.ticket, c.quantity);
        ASSERT_TRUE(r.refusal);
        EXPECT_EQ(r.refusal->title, QString::fromLatin1(c.title));
        EXPECT_EQ(everything(), before);
    }
    EXPECT_EQ(receive("T9", 1).refusal->text,
              "An Error Occurred receiving the production into stock!\n\nNo current record.");
    // The finished good missing from stock.
    db->execute("UPDATE StockMast SET Code = 'K1X' WHERE Code = 'K1'");
    const Rows missing = everything();
    const RunResult r = receive("T1", 10);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->text, "Cannot find the Finished Good code K1 in the stock system!");
    EXPECT_EQ(everything(), missing);
}

// Stock below zero takes the ticket's unit cost as its average; the received
// number is free again: the next ticket under it lists the whole bill, and
// the history keeps both tickets with their own receipt dates.
TEST_F(ReceiveTest, BelowZeroStockTakesTheUnitCostAndAReceivedNumberStartsAgain)
{
    openTicket();
    db->execute("UPDATE StockMast SET QtyInStock = -3 WHERE Code = 'K1'");
    snapshot();
    ASSERT_FALSE(receive("T1", 10).refusal);
    EXPECT_EQ(one("SELECT QtyInStock, AvgCost, LastPaid FROM StockMast WHERE Code = 'K1'"), "7.0|7.0|7.0");
    EXPECT_TRUE(booksHold(*db, *books));

    const ShortItemsResult again = retrieve("T1", 4);
    EXPECT_EQ(again.quantityToProduce, 4);
    EXPECT_EQ(rows("SELECT RawMaterial, QuantityIssued, QuantityToIssue FROM rpt.WorkInProgressTmp"),
              Rows({"M1|0.0|4.0"}));
    ASSERT_FALSE(issue("T1", 4).refusal);
    ASSERT_FALSE(receive("T1", 4, vb::Date(QDate(2024, 3, 20))).refusal);
    EXPECT_EQ(rows("SELECT JobNo, QuantityIssued, FinishedGoodsRequired, DateOfReceipt FROM WorkInProgressControl "
                   "ORDER BY ID"),
              Rows({"T1|10.0|10.0|2024-03-15", "T1|4.0|4.0|2024-03-20"}));
    EXPECT_EQ(one("SELECT count(*) FROM WorkInProgress"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// Stock on hand is weighed at its own average whatever its sign: only stock
// that is not above zero takes the ticket's unit cost as the new average.
TEST_F(ReceiveTest, StockOnHandAtANegativeAverageIsWeighedAtIt)
{
    openTicket();
    db->execute("UPDATE StockMast SET AvgCost = -1 WHERE Code = 'K1'");
    snapshot();
    ASSERT_FALSE(receive("T1", 10).refusal);
    // (10 x -1 + 70) / (10 + 10)
    EXPECT_EQ(one("SELECT QtyInStock, AvgCost, LastPaid FROM StockMast WHERE Code = 'K1'"), "20.0|3.0|7.0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// A run for another finished good under an open ticket's number: each good is
// received at its own materials' cost, the first good's first; the other
// good's rows stay open until their own receipt.
TEST_F(ReceiveTest, ATicketHoldingTwoFinishedGoodsIsReceivedOneGoodAtATime)
{
    openTicket();
    addItem("00", "000", "K2", {{"QtyInStock", 0.0}});
    addItem("00", "000", "M2", {{"QtyInStock", 100.0}});
    addBomLine("00", "000", "K2", "M2", 1, 1, 50);
    ASSERT_FALSE(retrieveShortItems(*db, {"00", "T1", "K2", "ISS2", 2}).refusal);
    ASSERT_FALSE(issueIntoProduction(*db, {"00", "T1", "K2", "ISS2", kMarch, 2, false}).refusal);
    snapshot();

    const OpenTicket t = readOpenTicket(*db, "00", "T1");
    EXPECT_EQ(t.finishedGood, "K1");
    EXPECT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.totalCost, Currency::fromDouble(70));
    ASSERT_FALSE(receive("T1", 10).refusal);
    EXPECT_EQ(rows("SELECT Code, QtyInStock, AvgCost FROM StockMast WHERE Code IN ('K1', 'K2') ORDER BY Code"),
              Rows({"K1|20.0|6.0", "K2|0.0|0.0"}));
    EXPECT_EQ(rows("SELECT FinishedGood, RawMaterial, ActualCost FROM WorkInProgressControl"), Rows({"K1|M1|70"}));
    EXPECT_EQ(rows("SELECT FinishedGood, RawMaterial, DateOfReceipt FROM WorkInProgress"), Rows({"K2|M2|<null>"}));
    EXPECT_TRUE(booksHold(*db, *books));

    ASSERT_FALSE(receive("T1", 2).refusal);
    EXPECT_EQ(one("SELECT QtyInStock, AvgCost FROM StockMast WHERE Code = 'K2'"), "2.0|50.0");
    EXPECT_EQ(rows("SELECT StockCode, QtyReceived, TotalCost FROM Receipts WHERE Destination = 'WIP' ORDER BY ID"),
              Rows({"K1|10.0|70", "K2|2.0|100"}));
    EXPECT_EQ(one("SELECT count(*) FROM WorkInProgress"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// A second run typed with the finished good's code in other letters is the
// same good, as issuing took it: the ticket is received once, at the cost of
// both runs, and both runs leave production together.
TEST_F(ReceiveTest, ARunTypedInOtherLettersIsReceivedWithTheTicket)
{
    addItem("00", "000", "M1", {{"QtyInStock", 100.0}});
    addItem("00", "000", "K1", {{"QtyInStock", 10.0}, {"AvgCost", 5.0}});
    addBomLine("00", "000", "K1", "M1", 1, 1, 7);
    retrieve("T1", 10);
    setQuantityToIssue(*db, readWorkList(*db).front().id, 6);
    ASSERT_FALSE(issue("T1", 10).refusal);
    const ShortItemsResult second = retrieve("T1", 10, "k1");
    ASSERT_EQ(second.rows.size(), 1u);
    EXPECT_EQ(second.rows.front().quantityToIssue, 4);
    ASSERT_FALSE(issueIntoProduction(*db, {"00", "T1", "k1", "ISS2", kMarch, 10, false}).refusal);
    snapshot();

    const OpenTicket t = readOpenTicket(*db, "00", "T1");
    EXPECT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.totalCost, Currency::fromDouble(70));
    const RunResult r = receive("T1", 10);
    ASSERT_FALSE(r.refusal);
    EXPECT_EQ(r.rowsWritten, 2);
    EXPECT_EQ(one("SELECT QtyInStock, AvgCost FROM StockMast WHERE Code = 'K1'"), "20.0|6.0");
    EXPECT_EQ(rows("SELECT FinishedGood, QuantityIssued, DateOfReceipt FROM WorkInProgressControl ORDER BY ID"),
              Rows({"K1|6.0|2024-03-15", "k1|4.0|2024-03-15"}));
    EXPECT_EQ(one("SELECT count(*) FROM WorkInProgress"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(ReceiveTest, ATicketAnotherClerkHasJustReceivedIsRefused)
{
    openTicket();
    auto other = Database::open(path);
    ASSERT_FALSE(receiveIntoStock(*other, {"00", "T1", kMarch, 10}).refusal);
    other->close();
    const Rows after = everything();
    const RunResult r = receive("T1", 10);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, "Unable To Update Work In Progress Into Stock");
    EXPECT_EQ(everything(), after);
}

// A run issued under a reference with blanks around it, part of it handed
// back under the same reference, then the ticket received: every step finds
// the ticket's material, and the ticket's cost is what stayed in production.
TEST_F(ReceiveTest, ARunUnderAReferenceWithBlanksIsReturnedAndReceived)
{
    addItem("00", "000", "M1", {{"QtyInStock", 100.0}});
    addItem("00", "000", "K1", {{"QtyInStock", 0.0}, {"SalesCode", QStringLiteral("4100")}});
    addBomLine("00", "000", "K1", "M1", 1, 1, 7);
    snapshot();
    const QString typed = QStringLiteral(" Run 7 ");
    retrieveShortItems(*db, {"00", "T1", "K1", typed, 10});
    ASSERT_FALSE(issueIntoProduction(*db, {"00", "T1", "K1", typed, kMarch, 10, false}).refusal);
    retrieveShortItems(*db, {"00", "T1", "K1", typed, 10});
    ASSERT_EQ(readWorkList(*db).size(), 1u);
    EXPECT_EQ(readWorkList(*db).front().quantityIssued, 10);
    setQuantityToIssue(*db, readWorkList(*db).front().id, -2);
    ASSERT_FALSE(issueIntoProduction(*db, {"00", "T1", "K1", typed, kMarch, 10, false}).refusal);
    EXPECT_EQ(readOpenTicket(*db, "00", "T1").totalCost, Currency::fromDouble(56));

    ASSERT_FALSE(receive("T1", 8).refusal);
    EXPECT_EQ(stock("000", "M1"), "92.0");
    EXPECT_EQ(one("SELECT QtyInStock, AvgCost FROM StockMast WHERE Code = 'K1'"), "8.0|7.0");
    EXPECT_EQ(one("SELECT QtyReceived, Cost, TotalCost FROM Receipts WHERE StockCode = 'K1'"), "8.0|7.0|56");
    EXPECT_EQ(rows("SELECT '[' || IssueNo || ']', QuantityIssued, ActualCost FROM WorkInProgressControl ORDER BY ID"),
              Rows({"[ Run 7 ]|10.0|70", "[ Run 7 ]|-2.0|-14"}));
    EXPECT_EQ(one("SELECT count(*) FROM WorkInProgress"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// A list retrieved, left, and issued after another clerk issued the same
// ticket: its quantities to issue were worked out against what the ticket had
// then, so the run is refused (nothing written, the list kept) rather than
// issue the material a second time; retrieved again, it issues only the rest.
TEST_F(ProductionTest, AnIssueAfterAnotherClerksIssueOfTheTicketIsRefused)
{
    addItem("00", "000", "M1", {{"QtyInStock", 100.0}});
    addItem("00", "000", "M2", {{"QtyInStock", 100.0}});
    addBomLine("00", "000", "K1", "M1", 1, 1, 3);
    addBomLine("00", "000", "K1", "M2", 1, 2, 3);
    snapshot();
    retrieve("T1", 3); // this clerk's list: 3 of M1, 6 of M2 to issue

    auto other = Database::open(path);
    other->attach(tempPath(QStringLiteral("other_rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
    ASSERT_FALSE(retrieveShortItems(*other, {"00", "T1", "K1", "ISS2", 3}).refusal);
    ASSERT_FALSE(setQuantityToIssue(*other, readWorkList(*other).back().id, 0)); // M1 alone
    ASSERT_FALSE(issueIntoProduction(*other, {"00", "T1", "K1", "ISS2", kMarch, 3, false}).refusal);
    other->close();

    const Rows before = everything();
    const RunResult r = issue("T1", 3);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, "Invalid Quantity To Issue");
    EXPECT_EQ(r.refusal->text, "M1: 3 has been issued against this Work Ticket, 0 when its short items were "
                               "retrieved.\n\nRetrieve the short items again before issuing.");
    EXPECT_EQ(r.rowsWritten, 0);
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(readWorkList(*db).size(), 2u); // the clerk keeps the list

    retrieve("T1", 3);
    ASSERT_FALSE(issue("T1", 3).refusal);
    EXPECT_EQ(stock("000", "M1"), "97.0");
    EXPECT_EQ(stock("000", "M2"), "94.0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// A material the bill lists twice in two letter cases is one material of the
// ticket: a list retrieved after a first run issues the rest, unrefused.
TEST_F(ProductionTest, AMaterialListedInTwoLetterCasesIsIssuedAgainUnrefused)
{
    addItem("00", "000", "M1", {{"QtyInStock", 100.0}});
    addBomLine("00", "000", "K1", "M1", 1, 1, 3);
    addBomLine("00", "000", "K1", "m1", 1, 2, 3);
    snapshot();
    retrieve("T1", 2); // 2 and 4 to issue
    ASSERT_FALSE(setQuantityToIssue(*db, readWorkList(*db).back().id, 0));
    ASSERT_FALSE(issue("T1", 2).refusal); // 2 issued
    retrieve("T1", 2);
    const RunResult r = issue("T1", 2);
    ASSERT_FALSE(r.refusal) << r.refusal->text.toStdString();
    EXPECT_EQ(one("SELECT SUM(QuantityIssued) FROM WorkInProgress"), "6.0");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(ProductionTest, TwoClerksPreparingRunsKeepTheirOwnLists)
{
    addBomLine("00", "000", "K1", "M1", 1, 1, 3);
    addBomLine("00", "000", "K2", "M2", 1, 1, 3);
    auto other = Database::open(path);
    other->attach(tempPath(QStringLiteral("other_rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
    retrieve("T1", 2, "K1");
    ASSERT_FALSE(retrieveShortItems(*other, {"00", "T2", "K2", "ISS2", 5}).refusal);
    ASSERT_EQ(readWorkList(*db).size(), 1u);
    EXPECT_EQ(readWorkList(*db).front().rawMaterial, "M1");
    ASSERT_EQ(readWorkList(*other).size(), 1u);
    EXPECT_EQ(readWorkList(*other).front().rawMaterial, "M2");
    other->close();
}

} // namespace
