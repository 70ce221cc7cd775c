// Receiving an indent into stock: receipts, the items' figures, the lines
// closed, back orders, serial numbers, and refusals that leave no trace.

#include "stock/movement_fixture.h"

#include "purchasing/core/OrderReceiving.h"

#include "purchasing/core/Allocations.h"
#include "purchasing/core/OrderQueries.h"
#include "purchasing/core/PurchaseJournal.h"

#include "accounts/core/QuantityAnalysis.h"
#include "stock/core/JobOrders.h"
#include "stock/core/SerialCapture.h"

namespace {

class OrderReceivingTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        db->execute("UPDATE [Company Setup] SET DefaultPurchaseAccount = '5100' WHERE CompanyCode = '00'");
        db->execute("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES "
                    "('00', '001', '5000', 'Purchases'), ('00', '001', '5100', 'Imports')");
        addItem("00", "001", "A1", {{"QtyInStock", 10.0}, {"AvgCost", 5.0}, {"QtyOnOrder", 3.0},
                                    {"PurchaseCode", QStringLiteral("5000")}, {"DutyRate", 5.0}});
        addItem("00", "001", "B1", {{"QtyOnOrder", 20.0}, {"Eoq", 4.0}});
        snapshot();
    }
    // An order line of indent IND1 (placed, costed); returns its rowid.
    std::int64_t addLine(const char *code, const char *orderNo, double ordered, double received, double unitLc,
                         double landed, const char *indent = "IND1")
    {
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, IndentNo, "
                    "Supplier, SupplierBranchCode, SupCode, JobOrBatchNo, QtyToOrder, QtyReceived, BalOwing, "
                    "OrdPrice, ForeignPri, DutyRate, CostVal, LandedCost, UnitLC, NewLevel, OrderDate, OrderPeriod, "
                    "OrderPlaced) VALUES ('00', '001', ?, ?, ?, ?, 'S1', '001', 'X-9', '', ?, ?, ?, 4, 2.5, 10, 1.5, "
                    "?, ?, 0, '2024-02-01', 2, 1)",
                    {QString::fromLatin1(code), QStringLiteral("Item ") + QLatin1String(code),
                     QString::fromLatin1(orderNo), QString::fromLatin1(indent), ordered, received, ordered, landed,
                     unitLc});
        return db->lastInsertRowId();
    }
    ReceiveRequest request(std::vector<std::int64_t> lines, const char *date = "2024-03-15")
    {
        return {"00", QString::fromLatin1(date), std::move(lines)};
    }
    // Everything receiving may write, for "nothing changed" comparisons.
    std::string state()
    {
        return one("SELECT (SELECT group_concat(Code || ':' || QtyInStock || ':' || AvgCost || ':' || QtyOnOrder || "
                   "':' || coalesce(PurchaseCode, '-') || ':' || Purch3, ',') FROM StockMast) || '/' || "
                   "(SELECT COUNT(*) FROM Receipts) || '/' || (SELECT group_concat(OrderNo || ':' || Received || ':' "
                   "|| BalOwing, ',') FROM PurchaseOrders) || '/' || (SELECT COUNT(*) FROM SerialNumbers) || '/' || "
                   "(SELECT COUNT(*) FROM SerialNumberCapture)");
    }
};

// Acceptance: the average, the quantity on order, the receipt row, the lines
// closed and the short line's balance on back order.
TEST_F(OrderReceivingTest, ReceivesTheIndentAndPlacesTheShortfallOnBackOrder)
{
    const std::int64_t a = addLine("A1", "4711", 10, 10, 8, 80);
    const std::int64_t b = addLine("B1", "4711", 8, 5, 2.5, 12.499);
    db->execute("UPDATE PurchaseOrders SET JobOrBatchNo = 'JC7' WHERE rowid = ?", {Variant(static_cast<long long>(b))});
    const ReceiveRequest r = request({a, b});
    const ReceiptCheck check = checkReceipt(*db, r);
    ASSERT_TRUE(check.ok());
    EXPECT_EQ(check.period, 3);
    EXPECT_TRUE(check.alreadyReceived.empty());
    EXPECT_EQ(check.shortLines, std::vector<std::int64_t>{b});

    ReceiptAnswers answers;
    answers.backOrderLines = {b};
    const ReceiptOutcome out = postReceipt(*db, r, answers);
    ASSERT_TRUE(out.posted()) << out.refusal->text.toStdString();
    EXPECT_EQ(out.receiptsWritten, 2);
    EXPECT_EQ(out.backOrders, std::vector<QString>{"4711/A"});

    EXPECT_EQ(rows("SELECT Code, QtyInStock, AvgCost, QtyOnOrder, LastPaid, PurchaseCode, Purch3, Eoq, DutyRate, "
                   "ForeignPrice FROM StockMast ORDER BY Code"),
              (Rows{"A1|20.0|6.5|0.0|8.0|5000|10.0|0.0|10.0|2.5", "B1|5.0|2.5|15.0|2.5|5100|5.0|4.0|10.0|2.5"}));
    EXPECT_EQ(rows("SELECT BranchCode, StockCode, DocType, ReceiptType, Reference, Destination, SalesAccount, "
                   "QtyReceived, Cost, TotalCost, Period, [Date] FROM Receipts ORDER BY ID"),
              (Rows{"001|A1|SC|ReceiptCreditor|IND1|S1|5000|10.0|8.0|80|3|2024-03-15",
                    "001|B1|SC|ReceiptCreditor|IND1|S1|5100|5.0|2.5|12.499|3|2024-03-15"}));
    EXPECT_EQ(rows("SELECT Received, BalOwing, ReceivedDate, DeliveryPeriod FROM PurchaseOrders WHERE rowid IN (?, ?)",
                   {Variant(static_cast<long long>(a)), Variant(static_cast<long long>(b))}),
              (Rows{"1|0.0|2024-03-15|3", "1|0.0|2024-03-15|3"}));
    EXPECT_EQ(one("SELECT OrderNo || '|' || coalesce(IndentNo, '<null>') || '|' || QtyToOrder || '|' || BalOwing || "
                  "'|' || OrderPlaced || '|' || Received || '|' || IsABackOrder || '|' || Supplier || '|' || "
                  "OrderPeriod || '|' || OrderDate FROM PurchaseOrders WHERE IsABackOrder"),
              "4711/A|<null>|3.0|3.0|1|0|1|S1|2|2024-02-01");
    // The rest of the back order is the short line's own: its item, supplier
    // details, prices, duty, value and the job card it was ordered for.
    EXPECT_EQ(one("SELECT BranchCode || '|' || StockCode || '|' || Description || '|' || SupplierBranchCode || '|' || "
                  "SupCode || '|' || OrdPrice || '|' || ForeignPri || '|' || DutyRate || '|' || CostVal || '|' || "
                  "JobOrBatchNo || '|' || BilledToJob FROM PurchaseOrders WHERE IsABackOrder"),
              "001|B1|Item B1|001|X-9|4.0|2.5|10.0|1.5|JC7|0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// Two lines of one item: the second line's average starts from the stock the
// first line left (10 at 5, then 10 at 8, then 20 at 11: 350 over 40).
TEST_F(OrderReceivingTest, ASecondLineOfTheSameItemAveragesOnTheFirstLinesStock)
{
    const std::int64_t a = addLine("A1", "4711", 10, 10, 8, 80);
    const std::int64_t b = addLine("A1", "4711", 20, 20, 11, 220);
    const ReceiptOutcome out = postReceipt(*db, request({a, b}), {});
    ASSERT_TRUE(out.posted()) << out.refusal->text.toStdString();
    EXPECT_EQ(one("SELECT QtyInStock || '|' || AvgCost || '|' || LastPaid FROM StockMast WHERE Code = 'A1'"),
              "40.0|8.75|11.0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// The average from the stock before the line: with stock on hand the value of
// the stock (whatever its average, a negative one included) and of the
// received quantity at the unit landed cost, over the new quantity; with no
// stock, or less than none, the unit landed cost alone. 10 received at 8.
TEST_F(OrderReceivingTest, TheAverageWeighsTheStockOnHandAtItsOwnAverage)
{
    struct Case {
        double qtyInStock, avgCost, expected;
    };
    for (const Case &c : {Case{10, 5, 6.5}, Case{10, -1, 3.5}, Case{0, 5, 8}, Case{-2, 5, 8}}) {
        SCOPED_TRACE(testing::Message() << c.qtyInStock << " at " << c.avgCost);
        db->execute("DELETE FROM PurchaseOrders");
        db->execute("UPDATE StockMast SET QtyInStock = ?, AvgCost = ? WHERE Code = 'A1'", {c.qtyInStock, c.avgCost});
        snapshot();
        const std::int64_t a = addLine("A1", "4711", 10, 10, 8, 80);
        ASSERT_TRUE(postReceipt(*db, request({a}), {}).posted());
        EXPECT_DOUBLE_EQ(db->scalar("SELECT AvgCost FROM StockMast WHERE Code = 'A1'").toDouble(), c.expected);
        EXPECT_DOUBLE_EQ(db->scalar("SELECT QtyInStock FROM StockMast WHERE Code = 'A1'").toDouble(),
                         c.qtyInStock + 10);
        EXPECT_TRUE(booksHold(*db, *books));
    }
}

// A landed cost apportioned to fractions of a cent goes into stock as the
// costing left it: the average takes the received quantity at the unit landed
// cost, unrounded, and the receipt's total cost is the line's landed cost as
// money (four decimals), not rounded to the cent. Without stock the average
// is the unit landed cost.
TEST_F(OrderReceivingTest, ALandedCostOfFractionsOfACentIsReceivedAsCosted)
{
    const double unitLc = 10.004 / 3;
    const std::int64_t a = addLine("A1", "4711", 3, 3, unitLc, 10.004);
    const std::int64_t b = addLine("B1", "4711", 3, 3, unitLc, 10.004);
    const ReceiptOutcome out = postReceipt(*db, request({a, b}), {});
    ASSERT_TRUE(out.posted()) << out.refusal->text.toStdString();
    EXPECT_DOUBLE_EQ(db->scalar("SELECT AvgCost FROM StockMast WHERE Code = 'A1'").toDouble(),
                     (10 * 5.0 + 3 * unitLc) / (10 + 3));
    EXPECT_DOUBLE_EQ(db->scalar("SELECT AvgCost FROM StockMast WHERE Code = 'B1'").toDouble(), unitLc);
    EXPECT_EQ(rows("SELECT StockCode, TotalCost FROM Receipts ORDER BY ID"), (Rows{"A1|10.004", "B1|10.004"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

// A line that received nothing writes no receipt and moves no item, but is
// closed; answered No, no back order.
TEST_F(OrderReceivingTest, NothingReceivedClosesTheLineOnly)
{
    const std::int64_t a = addLine("A1", "4711", 4, 0, 0, 0);
    const ReceiptOutcome out = postReceipt(*db, request({a}), {});
    ASSERT_TRUE(out.posted());
    EXPECT_EQ(out.receiptsWritten, 0);
    EXPECT_EQ(one("SELECT QtyInStock || '|' || QtyOnOrder FROM StockMast WHERE Code = 'A1'"), "10.0|3.0");
    EXPECT_EQ(one("SELECT COUNT(*) FROM PurchaseOrders"), "1");
    EXPECT_EQ(one("SELECT Received || '|' || BalOwing FROM PurchaseOrders"), "1|0.0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// Goods received on a date of the previous financial year: the receipt and the
// line carry that year's period (0 or below), no purchases column of this
// year's figures grows, and the previous year's column of that period does.
TEST_F(OrderReceivingTest, ADateOfThePreviousYearPostsItsPeriodAndNoPurchasesColumn)
{
    const std::int64_t a = addLine("A1", "4711", 2, 2, 8, 16);
    const ReceiptCheck check = checkReceipt(*db, request({a}, "2023-11-15"));
    ASSERT_TRUE(check.ok()) << check.refusal->text.toStdString();
    EXPECT_LE(check.period, 0);
    const std::string purchases =
            one("SELECT Purch1 || '|' || Purch11 || '|' || Purch12 FROM StockMast WHERE Code = 'A1'");
    const QString lastYear = QStringLiteral("Year1Purch%1").arg(check.period + 12);
    const double lastYearBefore =
            db->scalar(QStringLiteral("SELECT %1 FROM StockMast WHERE Code = 'A1'").arg(lastYear)).toDouble();
    const ReceiptOutcome out = postReceipt(*db, request({a}, "2023-11-15"), {});
    ASSERT_TRUE(out.posted()) << out.refusal->text.toStdString();
    const QString period = QString::number(check.period);
    EXPECT_EQ(one("SELECT Period FROM Receipts"), period.toStdString());
    EXPECT_EQ(one("SELECT DeliveryPeriod FROM PurchaseOrders"), period.toStdString());
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE Code = 'A1'"), "12.0");
    EXPECT_EQ(one("SELECT Purch1 || '|' || Purch11 || '|' || Purch12 FROM StockMast WHERE Code = 'A1'"), purchases);
    EXPECT_DOUBLE_EQ(
            db->scalar(QStringLiteral("SELECT %1 FROM StockMast WHERE Code = 'A1'").arg(lastYear)).toDouble(),
            lastYearBefore + 2);
    EXPECT_TRUE(booksHold(*db, *books));
}

// A new re-order quantity typed on a line becomes the item's EOQ when the line
// is received; a line without one (0) leaves the item's EOQ as it was.
TEST_F(OrderReceivingTest, ANewLevelTypedOnTheLineBecomesTheItemsReorderQuantity)
{
    const std::int64_t a = addLine("A1", "4711", 2, 2, 8, 16);
    const std::int64_t b = addLine("B1", "4711", 2, 2, 8, 16);
    db->execute("UPDATE PurchaseOrders SET NewLevel = 12 WHERE rowid = ?", {Variant(static_cast<long long>(a))});
    const ReceiptOutcome out = postReceipt(*db, request({a, b}), {});
    ASSERT_TRUE(out.posted()) << out.refusal->text.toStdString();
    EXPECT_EQ(rows("SELECT Code, Eoq FROM StockMast ORDER BY Code"), (Rows{"A1|12.0", "B1|4.0"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(OrderReceivingTest, BackOrderNumbers)
{
    const std::pair<const char *, const char *> cases[] = {
            {"4711", "4711/A"},
            {"4711/A", "4711/B"},
            {"4711/Y", "4711/Z"},
            {"4711/Z", "4711/ZA"},
            {"4711/ZA", "4711/ZB"},
            {"4711/ZZ", "4711/ZZA"},
            {"4711/", "4711/A"},
            // The character after the slash steps on and what follows it goes.
            {"4711/AB", "4711/B"},
            {"4711/YZ", "4711/Z"},
            // A small letter or a digit steps on as it is typed.
            {" 4711/b ", "4711/c"},
            {"4711/1", "4711/2"},
            {"2024/0153", "2024/1"},
            {"4711/z", "4711/za"},
            {"4711/zb", "4711/zc"},
            {"4711/9", "4711/9A"},
    };
    for (const auto &[from, to] : cases) EXPECT_EQ(nextBackOrderNumber(from), QString::fromLatin1(to)) << from;
}

// Lines of one order share one back order; every number the company already
// uses is passed over (another company's is not in the way).
TEST_F(OrderReceivingTest, BackOrdersShareANumberAndSkipUsedOnes)
{
    const struct {
        const char *name;
        const char *used; // rows of PurchaseOrders (CompanyCode, BranchCode, OrderNo) already there
        const char *number;
    } cases[] = {
            {"the company's /A, another company's /B", "('00', '001', '4711/A'), ('01', '000', '4711/B')", "4711/B"},
            {"the company's /A and /B", "('00', '001', '4711/A'), ('00', '000', '4711/B')", "4711/C"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db->execute("DELETE FROM PurchaseOrders");
        db->execute(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo) VALUES ") +
                    QLatin1String(c.used));
        const std::int64_t a = addLine("A1", "4711", 10, 4, 8, 32);
        const std::int64_t b = addLine("B1", "4711", 8, 5, 2.5, 12.5);
        ReceiptAnswers answers;
        answers.backOrderLines = {a, b};
        snapshot();
        const ReceiptOutcome out = postReceipt(*db, request({a, b}), answers);
        ASSERT_TRUE(out.posted());
        EXPECT_EQ(out.backOrders, std::vector<QString>{QString::fromLatin1(c.number)});
        EXPECT_EQ(rows("SELECT StockCode, QtyToOrder FROM PurchaseOrders WHERE IsABackOrder ORDER BY rowid"),
                  (Rows{"A1|6.0", "B1|3.0"}));
        EXPECT_EQ(one("SELECT group_concat(DISTINCT OrderNo) FROM PurchaseOrders WHERE IsABackOrder"), c.number);
        EXPECT_TRUE(booksHold(*db, *books));
    }
}

// Refusals found by the check and again inside the posting: nothing remains,
// not even the default purchase account given to an item.
TEST_F(OrderReceivingTest, RefusalsLeaveNoTrace)
{
    struct Case {
        const char *name;
        std::function<std::vector<std::int64_t>()> lines;
        const char *date;
        const char *title;
        const char *text;
    };
    const Case cases[] = {
            {"missing item on the last line",
             [&] { return std::vector<std::int64_t>{addLine("B1", "1", 2, 2, 1, 2), addLine("ZZ", "1", 1, 1, 1, 1)}; },
             "2024-03-15", "Tavora", "Cannot find Stock Item : 00-001-ZZ"},
            // The item is looked for on every line, also one of which nothing came.
            {"missing item on a line that received nothing",
             [&] { return std::vector<std::int64_t>{addLine("B1", "1", 2, 2, 1, 2), addLine("ZZ", "1", 1, 0, 0, 0)}; },
             "2024-03-15", "Tavora", "Cannot find Stock Item : 00-001-ZZ"},
            {"default account not in the ledger",
             [&] {
                 db->execute("UPDATE [Company Setup] SET DefaultPurchaseAccount = '5999' WHERE BranchCode = '001'");
                 return std::vector<std::int64_t>{addLine("B1", "2", 2, 2, 1, 2)};
             },
             "2024-03-15", "Invalid Purchase Account Code", "Cannot find Purchase Account : 5999"},
            {"no received date", [&] { return std::vector<std::int64_t>{addLine("A1", "3", 1, 1, 1, 1)}; }, "",
             "No Received Date Specified", "You must specify a received date!"},
            {"not a date", [&] { return std::vector<std::int64_t>{addLine("A1", "4", 1, 1, 1, 1)}; }, "31/31/2024",
             "No Received Date Specified", "You must specify a received date!"},
            {"no lines", [] { return std::vector<std::int64_t>{}; }, "2024-03-15", "No Order To Receive", ""},
            // Priced goods whose costing landed nothing (a rate of 0) are not taken in at cost 0.
            {"a priced line landed at no cost",
             [&] { return std::vector<std::int64_t>{addLine("A1", "5", 2, 2, 8, 16), addLine("B1", "5", 4, 4, 0, 0)}; },
             "2024-03-15", "No Landed Cost", "Item B1 - Item B1\nHas no landed cost!"},
    };
    for (const Case &c : cases) {
        const std::vector<std::int64_t> lines = c.lines();
        const std::string before = state();
        const ReceiveRequest r = request(lines, c.date);
        const ReceiptCheck check = checkReceipt(*db, r);
        ASSERT_TRUE(check.refusal) << c.name;
        EXPECT_EQ(check.refusal->title.toStdString(), c.title) << c.name;
        EXPECT_TRUE(check.refusal->text.startsWith(QString::fromLatin1(c.text))) << c.name;
        const ReceiptOutcome out = postReceipt(*db, r, {});
        ASSERT_FALSE(out.posted()) << c.name;
        EXPECT_EQ(out.refusal->title.toStdString(), c.title) << c.name;
        EXPECT_EQ(state(), before) << c.name;
        EXPECT_TRUE(booksHold(*db, *books)) << c.name;
        db->execute("UPDATE [Company Setup] SET DefaultPurchaseAccount = '5100'");
        db->execute("DELETE FROM PurchaseOrders");
    }
}

// Priced goods whose costing landed nothing are refused, whichever column
// holds the price; the refusal names the column the costing takes the price
// from by the grid's heading (a local order's line without a supplier's price
// is priced by its order price).
TEST_F(OrderReceivingTest, ALinePricedButLandedAtNoCostIsRefusedNamingItsPriceColumn)
{
    const std::map<QString, QString> headings{{"OrdPrice", "Order Price"}, {"ForeignPri", "Supplier Price"}};
    const struct {
        const char *name;
        OrderType type;
        double ordPrice, foreignPrice;
        bool headed; // the grid's headings given
        const char *column;
    } cases[] = {
            {"import, both prices", OrderType::Import, 4, 2.5, true, "Supplier Price"},
            {"import, only the supplier's price", OrderType::Import, 0, 2.5, true, "Supplier Price"},
            {"import, only the order price", OrderType::Import, 4, 0, true, "Supplier Price"},
            {"local, only the supplier's price", OrderType::Local, 0, 2.5, true, "Supplier Price"},
            {"local, only the order price", OrderType::Local, 4, 0, true, "Order Price"},
            {"no headings: the field", OrderType::Import, 0, 2.5, false, "ForeignPri"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db->execute("DELETE FROM PurchaseOrders");
        const std::int64_t a = addLine("A1", "6", 2, 2, 8, 16);
        const std::int64_t b = addLine("B1", "6", 4, 4, 0, 0);
        db->execute("UPDATE PurchaseOrders SET OrdPrice = ?, ForeignPri = ? WHERE rowid = ?",
                    {c.ordPrice, c.foreignPrice, Variant(static_cast<long long>(b))});
        ReceiveRequest r = request({a, b});
        r.type = c.type;
        if (c.headed) r.headings = headings;
        const std::string before = state();
        const ReceiptCheck check = checkReceipt(*db, r);
        ASSERT_TRUE(check.refusal);
        EXPECT_EQ(check.refusal->text,
                  QStringLiteral("Item B1 - Item B1\nHas no landed cost!\n\nEnter its price in the column \"") +
                          QLatin1String(c.column) +
                          QStringLiteral("\" and its exchange rate, cost the indent and try again."));
        ASSERT_FALSE(postReceipt(*db, r, {}).posted());
        EXPECT_EQ(state(), before);
    }
    // Nothing bought at a price: nothing to land, received at no cost.
    db->execute("DELETE FROM PurchaseOrders");
    const std::int64_t free = addLine("A1", "7", 1, 1, 0, 0);
    db->execute("UPDATE PurchaseOrders SET OrdPrice = 0, ForeignPri = 0");
    EXPECT_TRUE(checkReceipt(*db, request({free})).ok());
}

// A back order, of a local order as of an import, carries no indent: it
// waits for an indent of its own, and keeps its line's share of the shipping
// costs until that indent is costed.
TEST_F(OrderReceivingTest, ABackOrderCarriesNoIndent)
{
    for (const auto &[type, row] : {std::pair{OrderType::Local, "4712/A|<null>|6.0|1.5|0"},
                                    {OrderType::Import, "4712/A|<null>|6.0|1.5|1"}}) {
        SCOPED_TRACE(row);
        db->execute("DELETE FROM PurchaseOrders");
        const std::int64_t a = addLine("A1", "4712", 10, 4, 8, 32);
        ReceiveRequest r = request({a});
        r.type = type;
        ReceiptAnswers answers;
        answers.backOrderLines = {a};
        ASSERT_TRUE(postReceipt(*db, r, answers).posted());
        EXPECT_EQ(one("SELECT OrderNo || '|' || coalesce(IndentNo, '<null>') || '|' || QtyToOrder || '|' || CostVal "
                      "|| '|' || Imported FROM PurchaseOrders WHERE IsABackOrder"),
                  std::string(row));
    }
    EXPECT_TRUE(booksHold(*db, *books));
}

// The rest of a local order's short delivery comes later. Its back order
// stands in no indent: the first delivery's indent, whose journal was posted,
// called up again holds its received line alone, so its charge is never laid
// out a second time beside the back order's; the back order, given an indent
// of its own, is received and charged on a journal of its own.
TEST_F(OrderReceivingTest, ALocalBackOrderIsChargedOnAJournalOfItsOwn)
{
    db->execute("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '001', 'S1', "
                "'Supplier One')");
    // The lines a clerk calls up by indent.
    const auto calledUp = [this](const char *indent, OrderFilter filter) {
        PurchaseSelection s;
        s.type = OrderType::Local;
        s.key = OrderKey::IndentNo;
        s.filter = filter;
        s.forValue = QString::fromLatin1(indent);
        s.typeOnly = true;
        const SqlCondition where = selectionCondition("00", s);
        std::vector<std::int64_t> ids;
        Statement st(*db, QStringLiteral("SELECT ID FROM PurchaseOrders WHERE ") + where.text +
                                  QStringLiteral(" ORDER BY ID"));
        st.bindAll(where.binds);
        while (st.step()) ids.push_back(st.readInt64(0));
        return ids;
    };
    const std::int64_t a = addLine("A1", "4715", 10, 4, 8, 32);
    ReceiveRequest r = request({a});
    r.type = OrderType::Local;
    ReceiptAnswers answers;
    answers.backOrderLines = {a};
    ASSERT_TRUE(postReceipt(*db, r, answers).posted());
    db->execute("UPDATE PurchaseOrders SET SupplierUpdated = 1 WHERE ID = ?", {Variant(static_cast<long long>(a))});
    EXPECT_EQ(calledUp("IND1", OrderFilter::All), std::vector<std::int64_t>{a});
    EXPECT_TRUE(calledUp("IND1", OrderFilter::OutStanding).empty());

    const Variant b = db->scalar("SELECT ID FROM PurchaseOrders WHERE IsABackOrder");
    ASSERT_FALSE(b.isNull());
    const std::int64_t backOrder = b.toLongLong();
    ASSERT_EQ(setOrderLineIndentNo(*db, "00", backOrder, "IND2"), 1);
    db->execute("UPDATE PurchaseOrders SET QtyReceived = 6, LandedCost = 48, UnitLC = 8 WHERE ID = ?", {b});
    ReceiveRequest second = request({backOrder});
    second.type = OrderType::Local;
    ASSERT_TRUE(postReceipt(*db, second, {}).posted());
    const JournalBuild journal =
            BuildAccountsScreen(*db, {"00", "IND2", "2024-03-20", "INV-2", calledUp("IND2", OrderFilter::Received)});
    ASSERT_TRUE(journal.ok()) << journal.refusal->text.toStdString();
    EXPECT_TRUE(journal.alreadyUpdated.empty());
    ASSERT_EQ(journal.journal.lines.size(), 2u);
    EXPECT_EQ(journal.journal.lines.back().amount, Currency::fromDouble(-48));
    EXPECT_TRUE(booksHold(*db, *books));
}

// A local order's back order leaves the order's indent: the indent's costs,
// apportioned over its lines when it was costed, are counted once, on the line
// received, so the costing print and the indent's totals do not count the
// shipping share of the short line twice.
TEST_F(OrderReceivingTest, ALocalBackOrderDoesNotCountTheIndentsCostsTwice)
{
    const std::int64_t a = addLine("A1", "4713", 10, 4, 8, 32);
    const auto indentCosts = [this] {
        return one("SELECT money_sum(CostVal) FROM PurchaseOrders WHERE CompanyCode = '00' AND IndentNo = 'IND1' AND "
                   "(Imported = 0 OR Imported IS NULL)");
    };
    ASSERT_EQ(indentCosts(), "1.5");
    ReceiveRequest r = request({a});
    r.type = OrderType::Local;
    ReceiptAnswers answers;
    answers.backOrderLines = {a};
    ASSERT_TRUE(postReceipt(*db, r, answers).posted());
    EXPECT_EQ(one("SELECT COUNT(*) FROM PurchaseOrders WHERE IsABackOrder AND IndentNo = 'IND1'"), "0");
    EXPECT_EQ(indentCosts(), "1.5");
    EXPECT_TRUE(booksHold(*db, *books));
}

// A date in a closed stock period is refused with the period's own message.
TEST_F(OrderReceivingTest, ClosedPeriodIsRefused)
{
    db->execute("UPDATE FinancialCalendar SET Stock = 0 WHERE Period = 3");
    const std::int64_t a = addLine("A1", "4711", 1, 1, 1, 1);
    const std::string before = state();
    const ReceiptCheck check = checkReceipt(*db, request({a}));
    ASSERT_TRUE(check.refusal);
    EXPECT_FALSE(postReceipt(*db, request({a}), {}).posted());
    EXPECT_EQ(state(), before);
}

// Lines already received are named by the check; the posting refuses them
// unless the clerk said Yes to receiving again, which posts them a second time.
TEST_F(OrderReceivingTest, ReceivingAgainNeedsTheClerksYes)
{
    const std::int64_t a = addLine("A1", "4711", 2, 2, 8, 16);
    ASSERT_TRUE(postReceipt(*db, request({a}), {}).posted());
    const ReceiptCheck check = checkReceipt(*db, request({a}));
    ASSERT_EQ(check.alreadyReceived.size(), 1u);
    EXPECT_EQ(check.alreadyReceived[0].stockCode, QStringLiteral("A1"));
    const std::string before = state();
    EXPECT_FALSE(postReceipt(*db, request({a}), {}).posted());
    EXPECT_EQ(state(), before);
    ReceiptAnswers again;
    again.receiveAgain = {a};
    ASSERT_TRUE(postReceipt(*db, request({a}), again).posted());
    EXPECT_EQ(one("SELECT QtyInStock || '|' || (SELECT COUNT(*) FROM Receipts) FROM StockMast WHERE Code = 'A1'"),
              "14.0|2");
    EXPECT_TRUE(booksHold(*db, *books));
}

// The clerk's Yes to receiving again covers the lines the check found
// received, not a line another clerk receives while the questions are
// answered: the posting refuses it and writes nothing, so its goods come into
// stock once.
TEST_F(OrderReceivingTest, AYesToReceivingAgainCoversOnlyTheLinesTheCheckFoundReceived)
{
    const std::int64_t a = addLine("A1", "4711", 2, 2, 8, 16);
    const std::int64_t b = addLine("B1", "4711", 3, 3, 8, 24);
    ASSERT_TRUE(postReceipt(*db, request({a}), {}).posted());
    const ReceiptCheck check = checkReceipt(*db, request({a, b}));
    ASSERT_EQ(check.alreadyReceived.size(), 1u);
    ReceiptAnswers answers;
    answers.receiveAgain = {check.alreadyReceived[0].line};
    {
        // Another clerk, on a connection of its own, receives line B1 meanwhile.
        auto other = Database::open(tempPath(QStringLiteral("company.db")));
        other->attach(tempPath(QStringLiteral("hist1.db")), History1Schema, AttachMode::ReadOnly);
        ASSERT_TRUE(postReceipt(*other, request({b}), {}).posted());
    }
    const std::string before = state();
    const ReceiptOutcome refused = postReceipt(*db, request({a, b}), answers);
    ASSERT_FALSE(refused.posted());
    EXPECT_TRUE(refused.refusal->text.contains(QStringLiteral("Item B1 has been received by another user.")))
            << refused.refusal->text.toStdString();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE Code = 'B1'"), "3.0");

    // With nobody receiving in between, the Yes receives line A1 again.
    ASSERT_TRUE(postReceipt(*db, request({a}), answers).posted());
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE Code = 'A1'"), "14.0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// With tracking on, the line's captured units enter the register at their own
// branch with a "PO" movement each; a unit the register already knows, out of
// stock at another branch, comes back in stock at the branch that received it;
// blank rows are warned about by the check and left out; the capture rows are
// gone afterwards.
TEST_F(OrderReceivingTest, CapturedSerialNumbersAreRecorded)
{
    db->execute("UPDATE [Company Setup] SET SerialNumberTracking = 1 WHERE BranchCode = '001'");
    db->execute("INSERT INTO SerialNumbers (CompanyCode, BranchCode, SerialNo, StockCode, InStock) VALUES ('00', "
                "'000', 'SN-1', 'A1', 0)");
    const std::int64_t a = addLine("A1", "4711", 3, 3, 8, 24);
    const CaptureKey key{"00", "PO:IND1", QStringLiteral("L%1").arg(a), "001", "A1"};
    ASSERT_EQ(topUpCaptureRows(*db, key, 3).added, 3);
    db->execute("UPDATE SerialNumberCapture SET SerialNumber = CASE ID WHEN (SELECT MIN(ID) FROM SerialNumberCapture) "
                "THEN 'SN-1' WHEN (SELECT MAX(ID) FROM SerialNumberCapture) THEN 'SN-2' ELSE '' END");
    const ReceiptCheck check = checkReceipt(*db, request({a}));
    ASSERT_TRUE(check.ok());
    ASSERT_EQ(check.warnings.size(), 1u);
    EXPECT_EQ(check.warnings[0].title, QStringLiteral("Blank Serial Number"));
    ASSERT_TRUE(postReceipt(*db, request({a}), {}).posted());
    EXPECT_EQ(rows("SELECT BranchCode, SerialNo, StockCode, InStock FROM SerialNumbers ORDER BY SerialNo"),
              (Rows{"001|SN-1|A1|1", "001|SN-2|A1|1"}));
    EXPECT_EQ(rows("SELECT SerialNo, DocType, Destination, Reference, Period FROM SerialNumberTransActions ORDER BY "
                   "SerialNo"),
              (Rows{"SN-1|PO|S1|IND1|3", "SN-2|PO|S1|IND1|3"}));
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumberCapture"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// Serial numbers captured for a line before it was stored wait under their
// window's provisional key; the stored line adopts them (and only them):
// rows left under its own key by a line that held its ID before are dropped,
// another new line's rows stay where they are, and receiving registers the
// adopted units.
TEST_F(OrderReceivingTest, ALineStoredAfterItsSerialsWereCapturedAdoptsThem)
{
    db->execute("UPDATE [Company Setup] SET SerialNumberTracking = 1 WHERE BranchCode = '001'");
    const std::int64_t a = addLine("A1", "4711", 2, 2, 8, 16);
    const QString unstored = QString::fromLatin1(kUnstoredLineReference);
    const auto capture = [&](const CaptureKey &key, QStringList serials) {
        ASSERT_EQ(topUpCaptureRows(*db, key, double(serials.size())).added, serials.size());
        for (const CapturedUnit &u : capturedUnits(*db, key))
            db->execute("UPDATE SerialNumberCapture SET SerialNumber = ? WHERE ID = ?",
                        {serials.takeFirst(), Variant(static_cast<long long>(u.captureId))});
    };
    capture({"00", "S1:PurchOrdCapture:1", unstored, "001", "A1"}, {"SN-1", "SN-2"});
    capture({"00", "S1:PurchOrdCapture:2", unstored, "001", "A1"}, {"SN-3"});
    capture(orderLineCaptureKey("00", "IND1", a, "001", "A1"), {"OLD-1"});

    adoptUnstoredLineSerials(*db, "00", "S1:PurchOrdCapture:1", a);
    EXPECT_EQ(rows("SELECT DocKey, Reference, SerialNumber FROM SerialNumberCapture ORDER BY SerialNumber"),
              (Rows{QStringLiteral("PO:IND1|L%1|SN-1").arg(a).toStdString(),
                    QStringLiteral("PO:IND1|L%1|SN-2").arg(a).toStdString(), "S1:PurchOrdCapture:2|L0|SN-3"}));
    ASSERT_TRUE(postReceipt(*db, request({a}), {}).posted());
    EXPECT_EQ(rows("SELECT SerialNo, InStock FROM SerialNumbers ORDER BY SerialNo"), (Rows{"SN-1|1", "SN-2|1"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

// Serial numbers captured on a line before its order had an indent (an import
// line being created) follow the line when the indent is allocated from the
// header afterwards: receiving the indent registers them with the units. An
// allocation of the indent the line already has leaves its capture alone.
TEST_F(OrderReceivingTest, SerialsCapturedBeforeTheIndentWasAllocatedAreReceivedWithTheLine)
{
    db->execute("UPDATE [Company Setup] SET SerialNumberTracking = 1 WHERE BranchCode = '001'");
    const std::int64_t a = addLine("A1", "4711", 2, 2, 8, 16, "");
    const CaptureKey blank = orderLineCaptureKey("00", "", a, "001", "A1");
    ASSERT_EQ(topUpCaptureRows(*db, blank, 2).added, 2);
    db->execute("UPDATE SerialNumberCapture SET SerialNumber = 'SN-' || ID");

    HeaderAllocationRequest ar;
    ar.company = "00";
    ar.lines = {a};
    ar.allocation = PurchaseOrderAllocation::IndentNo;
    for (const char *indent : {"IND1", " IND1 "}) {
        ar.header.indentNo = QString::fromLatin1(indent);
        const HeaderAllocationResult res = allocateHeaderValue(db, ar);
        ASSERT_FALSE(res.refusal || res.error);
        EXPECT_EQ(res.linesWritten, 1);
        EXPECT_EQ(rows("SELECT DocKey, Reference, SerialNumber FROM SerialNumberCapture ORDER BY ID"),
                  (Rows{QStringLiteral("PO:IND1|L%1|SN-1").arg(a).toStdString(),
                        QStringLiteral("PO:IND1|L%1|SN-2").arg(a).toStdString()}));
    }

    ASSERT_TRUE(postReceipt(*db, request({a}), {}).posted());
    EXPECT_EQ(rows("SELECT SerialNo, StockCode, InStock FROM SerialNumbers ORDER BY SerialNo"),
              (Rows{"SN-1|A1|1", "SN-2|A1|1"}));
    EXPECT_EQ(rows("SELECT SerialNo, Reference, DocType FROM SerialNumberTransactions ORDER BY SerialNo"),
              (Rows{"SN-1|IND1|PO", "SN-2|IND1|PO"}));
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE Code = 'A1'"), "12.0");
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumberCapture"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// A serial-number step that fails (here the movement row cannot be written)
// is reported as that step's error, and nothing of the receipt remains.
TEST_F(OrderReceivingTest, AFailedSerialNumberStepIsReportedAsSuchAndUndoesTheReceipt)
{
    db->execute("UPDATE [Company Setup] SET SerialNumberTracking = 1 WHERE BranchCode = '001'");
    const std::int64_t a = addLine("A1", "4711", 1, 1, 8, 8);
    const CaptureKey key{"00", "PO:IND1", QStringLiteral("L%1").arg(a), "001", "A1"};
    ASSERT_EQ(topUpCaptureRows(*db, key, 1).added, 1);
    db->execute("UPDATE SerialNumberCapture SET SerialNumber = 'SN-9'");
    db->execute("CREATE TEMP TRIGGER NoMovements BEFORE INSERT ON SerialNumberTransactions BEGIN SELECT "
                "RAISE(ABORT, 'movement refused'); END");
    const std::string before = state();
    const ReceiptOutcome out = postReceipt(*db, request({a}), {});
    ASSERT_FALSE(out.posted());
    EXPECT_EQ(out.refusal->title, QStringLiteral("Receive Goods Into Stock Error"));
    EXPECT_EQ(out.refusal->text, QStringLiteral("An error occurred receiving the Indent into stock.\n\nThe Error "
                                                "Message is : Error updating serial numbers!\n\nPlease rectify this "
                                                "error and try the operation again."));
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(booksHold(*db, *books));
}

// A line deleted by another clerk after the check refuses the whole receipt.
TEST_F(OrderReceivingTest, AVanishedLineRefusesTheReceipt)
{
    const std::int64_t a = addLine("A1", "4711", 2, 2, 8, 16);
    const std::int64_t b = addLine("B1", "4711", 2, 2, 8, 16);
    ASSERT_TRUE(checkReceipt(*db, request({a, b})).ok());
    db->execute("DELETE FROM PurchaseOrders WHERE rowid = ?", {Variant(static_cast<long long>(b))});
    const std::string before = state();
    const ReceiptOutcome out = postReceipt(*db, request({a, b}), {});
    ASSERT_FALSE(out.posted());
    EXPECT_EQ(out.refusal->title, QStringLiteral("Receive Goods Into Stock Error"));
    EXPECT_EQ(state(), before);
}

// Two clerks receive two indents of the same items, each on its own
// connection: the stock ends with both quantities (relative updates).
TEST_F(OrderReceivingTest, TwoClerksReceivingTheSameItemsAddUp)
{
    const std::int64_t a = addLine("A1", "1", 4, 4, 8, 32, "IND1");
    const std::int64_t b = addLine("A1", "2", 6, 6, 8, 48, "IND2");
    auto other = Database::open(path);
    const ReceiveRequest first = request({a});
    const ReceiveRequest second = request({b});
    // Both check before either posts.
    ASSERT_TRUE(checkReceipt(*db, first).ok());
    ASSERT_TRUE(checkReceipt(*other, second).ok());
    ASSERT_TRUE(postReceipt(*db, first, {}).posted());
    ASSERT_TRUE(postReceipt(*other, second, {}).posted());
    other->close();
    EXPECT_EQ(one("SELECT QtyInStock || '|' || Purch3 FROM StockMast WHERE Code = 'A1'"), "20.0|10.0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// The job card's receipts batch reads what receiving leaves on the lines.
TEST_F(OrderReceivingTest, JobReceiptsBatchReadsTheReceivedLines)
{
    const std::int64_t a = addLine("A1", "4711", 10, 10, 8, 80);
    // The order's line stands on the job card the batch is built for.
    db->execute("UPDATE PurchaseOrders SET JobOrBatchNo = 'J1' WHERE ID = ?", {a});
    ASSERT_TRUE(postReceipt(*db, request({a}), {}).posted());
    JobReceiptsBatchRequest r;
    r.company = "00";
    r.branch = "001";
    r.jobCard = "J1";
    r.orderNo = "4711";
    r.destination = "C1";
    r.user = "clerk";
    r.today = vb::Date(QDate(2024, 3, 20));
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, r));
    EXPECT_EQ(one("SELECT COUNT(*) FROM ReceiptsBatch"), "1");
}

// The purchase orders analysis of an item counts its lines not yet received:
// after the receipt only the back order's balance.
TEST_F(OrderReceivingTest, QuantityAnalysisCountsTheBackOrderOnly)
{
    db->execute("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '001', 'S1', 'Steel')");
    const std::int64_t b = addLine("B1", "4711", 8, 5, 2.5, 12.5);
    ReceiptAnswers answers;
    answers.backOrderLines = {b};
    ASSERT_TRUE(postReceipt(*db, request({b}), answers).posted());
    const PivotTable t = quantityAnalysis(*db, AnalysisMode::ItemPurchaseOrders, {"00", "001", "B1", 0}, false);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].total.toDouble(), 3);
}

} // namespace
