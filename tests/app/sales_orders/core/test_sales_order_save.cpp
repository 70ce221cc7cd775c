// Saving a captured sales order under the next internal order number.

#include "sales_orders/orders_fixture.h"

#include "sales_orders/core/SalesOrderSave.h"

namespace {

SalesOrderCaptureLine line(const QString &stock, const QString &quantity, const QString &quoted,
                           const QString &customer = QStringLiteral("C001"),
                           const QString &branch = QStringLiteral("000"))
{
    SalesOrderCaptureLine l;
    l.branchCode = branch;
    l.customerCode = customer;
    l.stockCode = stock;
    l.description = QStringLiteral("Goods ") + stock;
    l.cost = QStringLiteral("5");
    l.quoted = quoted;
    l.quantity = quantity;
    return l;
}

SalesOrderDraft draft(std::vector<SalesOrderCaptureLine> lines, const QString &customer = QStringLiteral("C001"))
{
    SalesOrderDraft d;
    d.companyCode = QStringLiteral("00");
    d.branchCode = QStringLiteral("000");
    d.customerCode = customer;
    d.customerOrderNo = QStringLiteral("PO-7");
    d.orderDate = vb::Date(2024, 4, 15);
    d.dueDate = vb::Date(2024, 5, 1);
    d.salesAgent = QStringLiteral("Rep One");
    d.lines = std::move(lines);
    return d;
}

const QString kCounter =
        QStringLiteral("SELECT LastSalesOrdNo FROM [Company Setup] WHERE CompanyCode = '00' AND BranchCode = '000'");

} // namespace

TEST(SalesOrderTotals, TwoLinesAtTheDefaultTaxRate)
{
    const SalesOrderTotals t = salesOrderTotals({line(QStringLiteral("A1"), QStringLiteral("100"), QStringLiteral("1")),
                                                 line(QStringLiteral("B1"), QStringLiteral("50"), QStringLiteral("1"))},
                                                15);
    EXPECT_EQ(t.sellExVat.toFixed(2), QStringLiteral("150.00"));
    EXPECT_EQ(t.vat.toFixed(2), QStringLiteral("22.50"));
    EXPECT_EQ(t.totalSell.toFixed(2), QStringLiteral("172.50"));
    EXPECT_EQ(t.totalCost.toFixed(2), QStringLiteral("750.00"));
}

TEST(SalesOrderTotals, CellsThatAreNoNumberCountAsZero)
{
    const SalesOrderTotals t = salesOrderTotals({line(QStringLiteral("A1"), QStringLiteral("abc"), QStringLiteral("1")),
                                                 line(QStringLiteral("B1"), QStringLiteral("2"), QStringLiteral("x")),
                                                 line(QStringLiteral("C1"), QStringLiteral(""), QStringLiteral(""))},
                                                15);
    EXPECT_EQ(t.sellExVat.toFixed(2), QStringLiteral("0.00"));
    EXPECT_EQ(t.totalCost.toFixed(2), QStringLiteral("10.00")); // only the second line has a quantity
}

TEST_F(OrdersTest, SaveWritesOneRowPerLineUnderTheNextNumber)
{
    const auto result =
            SaveSalesOrderLines(*db, draft({line(QStringLiteral("A1"), QStringLiteral("100"), QStringLiteral("1")),
                                            line(QStringLiteral("B1"), QStringLiteral("50"), QStringLiteral("1"))}));
    ASSERT_TRUE(std::holds_alternative<QString>(result));
    EXPECT_EQ(std::get<QString>(result), QStringLiteral("42"));
    EXPECT_EQ(scalar(kCounter).toText(), QStringLiteral("42"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SalesOrders WHERE CompanyCode = '00' AND IntOrderNumber = "
                                    "'42' AND OrderPeriod = 4 AND DeliveryPeriod = 4 AND CustomerCode = 'C001' AND "
                                    "CustOrderNumber = 'PO-7' AND Rep = 'Rep One'"))
                      .toText(),
              QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(StockCode || ':' || OrderQuantity, ',') FROM SalesOrders"))
                      .toText(),
              QStringLiteral("A1:100.0,B1:50.0"));
    // Another branch's counter is untouched.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastSalesOrdNo FROM [Company Setup] WHERE BranchCode = '001'")).toText(),
              QStringLiteral("41"));
}

// The counter is read as a number the way the other windows read counters: one
// that holds the text "1,234" goes on at 1235, not back at 2 (an order number
// already used); one that holds no number starts again at 1. At the most its
// Long column holds, nothing is saved and the counter stays.
TEST_F(OrdersTest, TheCounterIsReadAsANumberAndNeverSetBack)
{
    const std::pair<const char *, const char *> cases[] = {{"1,234", "1235"}, {"no number", "1"}};
    for (const auto &[stored, number] : cases) {
        SCOPED_TRACE(stored);
        db->execute(QStringLiteral("UPDATE [Company Setup] SET LastSalesOrdNo = ? WHERE CompanyCode = '00' AND "
                                   "BranchCode = '000'"),
                    {QString::fromLatin1(stored)});
        const auto result =
                SaveSalesOrderLines(*db, draft({line(QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("1"))}));
        ASSERT_TRUE(std::holds_alternative<QString>(result));
        EXPECT_EQ(std::get<QString>(result), QString::fromLatin1(number));
        EXPECT_EQ(scalar(kCounter).toText(), QString::fromLatin1(number));
    }
    db->execute(QStringLiteral("UPDATE [Company Setup] SET LastSalesOrdNo = 2147483647 WHERE CompanyCode = '00' AND "
                               "BranchCode = '000'"));
    try {
        SaveSalesOrderLines(*db, draft({line(QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("1"))}));
        ADD_FAILURE() << "an order past the counter's range was saved";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(scalar(kCounter).toText(), QStringLiteral("2147483647"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(IntOrderNumber) FROM (SELECT IntOrderNumber FROM SalesOrders "
                                    "ORDER BY rowid)"))
                      .toText(),
              QStringLiteral("1235,1"));
}

TEST_F(OrdersTest, RefusalsLeaveCounterAndTableUnchanged)
{
    std::vector<SalesOrderCaptureLine> five;
    for (const char *code : {"A1", "B1", "ZZ", "D1", "E1"})
        five.push_back(line(QString::fromLatin1(code), QStringLiteral("1"), QStringLiteral("2")));
    std::vector<SalesOrderCaptureLine> mismatch{
            line(QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("C002"))};
    SalesOrderDraft closed = draft({line(QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("1"))});
    closed.orderDate = vb::Date(2024, 2, 10);
    SalesOrderDraft outside = closed;
    outside.orderDate = vb::Date(2026, 2, 10);

    struct Case {
        const char *name;
        SalesOrderDraft draft;
        QString title;
        QString text; // empty: only the title is checked
    };
    const std::vector<Case> cases{
            {"unknown customer", draft(five, QStringLiteral("C9")), QStringLiteral("Invalid Customer Code"),
             QStringLiteral("Cannot locate customer C9 in branch 000. Correct this problem and repost the order.")},
            {"missing item on line 3 of 5", draft(five), QStringLiteral("Invalid Stock Code"),
             QStringLiteral("Cannot locate stock item ZZ in branch 000. Correct this problem and repost the order.")},
            {"line of another customer", draft(mismatch), QStringLiteral("Customer Code Mismatch"), {}},
            {"empty grid row", draft({line({}, {}, {})}), QStringLiteral("Invalid Stock Code"), {}},
            // An order with no line takes no number: refused as the grid's empty row would be.
            {"no line at all", draft({}), QStringLiteral("Customer Code Mismatch"),
             QStringLiteral("The customer code for an order item does not match the customer selected. Correct this "
                            "error and repost the order.")},
            {"no line and no customer", draft({}, QString()), QStringLiteral("Invalid Customer Code"),
             QStringLiteral("Cannot locate customer  in branch 000. Correct this problem and repost the order.")},
            {"closed period", closed, {}, {}},
            {"outside the years", outside, {}, {}},
    };
    const QString before = dumpOrders();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = SaveSalesOrderLines(*db, c.draft);
        ASSERT_TRUE(std::holds_alternative<MsgRequest>(result));
        const MsgRequest &m = std::get<MsgRequest>(result);
        if (!c.title.isEmpty()) { EXPECT_EQ(m.title, c.title); }
        if (!c.text.isEmpty()) { EXPECT_EQ(m.text, c.text); }
        EXPECT_FALSE(m.text.isEmpty());
        EXPECT_EQ(dumpOrders(), before);
    }
}

// A line's item is looked up in the line's own branch, not the order's: an
// item of branch 001 only saves on a line of 001, an item of the order's
// branch 000 only does not.
TEST_F(OrdersTest, EachLinesItemIsLookedUpInTheLinesOwnBranch)
{
    exec(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES ('00', '001', 'N1', "
                        "'North only')"));
    const struct {
        const char *name;
        const char *stock;
        const char *refusal; // empty: saved
    } cases[] = {
            {"item of the line's branch only", "N1", ""},
            {"item of the order's branch only", "B1",
             "Cannot locate stock item B1 in branch 001. Correct this problem and repost the order."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = dumpOrders();
        const auto result = SaveSalesOrderLines(
                *db, draft({line(QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("1")),
                            line(QString::fromLatin1(c.stock), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("C001"), QStringLiteral("001"))}));
        if (*c.refusal) {
            ASSERT_TRUE(std::holds_alternative<MsgRequest>(result));
            EXPECT_EQ(std::get<MsgRequest>(result).text, QString::fromLatin1(c.refusal));
            EXPECT_EQ(dumpOrders(), before);
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(result));
            EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(BranchCode || ':' || StockCode, ',') FROM "
                                            "SalesOrders WHERE IntOrderNumber = ?"),
                             {std::get<QString>(result)})
                              .toText(),
                      QStringLiteral("000:A1,001:N1"));
        }
    }
}

TEST_F(OrdersTest, SummarisedItemKeepsItsStyleCodeUnderSemiColSize)
{
    SalesOrderCaptureLine shirt = line(QStringLiteral("ABC123RED10"), QStringLiteral("3"), QStringLiteral("9"));
    shirt.summarise = true;
    SalesOrderDraft d = draft({shirt});
    // Without the mode the whole code must be an item.
    ASSERT_TRUE(std::holds_alternative<MsgRequest>(SaveSalesOrderLines(*db, d)));
    d.semiColSizeMode = true;
    ASSERT_TRUE(std::holds_alternative<QString>(SaveSalesOrderLines(*db, d)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT StockCode || '/' || SummaryInfo || '/' || Summarise FROM SalesOrders"))
                      .toText(),
              QStringLiteral("ABC123/ABC123RED10/1"));
}

TEST_F(OrdersTest, TwoSavesTakeTwoNumbers)
{
    const auto d = draft({line(QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("1"))});
    EXPECT_EQ(std::get<QString>(SaveSalesOrderLines(*db, d)), QStringLiteral("42"));
    EXPECT_EQ(std::get<QString>(SaveSalesOrderLines(*db, d)), QStringLiteral("43"));
}

// A customer of a branch that has no [Company Setup] row of its own: the
// order has no counter to be numbered from and is refused as every document
// of that branch is, naming the branch, not the customer it did find; nothing
// is written.
TEST_F(OrdersTest, ACustomerOfABranchWithoutItsSetUpIsRefusedForTheBranch)
{
    exec(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '002', 'C7', "
                        "'Seventh')"));
    SalesOrderDraft d =
            draft({line(QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("C7"))},
                  QStringLiteral("C7"));
    d.branchCode = QStringLiteral("002");
    const QString before = dumpOrders();
    const auto result = SaveSalesOrderLines(*db, d);
    ASSERT_TRUE(std::holds_alternative<MsgRequest>(result));
    const MsgRequest &m = std::get<MsgRequest>(result);
    EXPECT_EQ(m.title, QStringLiteral("Branch Information Not Found"));
    EXPECT_EQ(m.text, QStringLiteral("Branch information could not be found for branch code 002"));
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(dumpOrders(), before);
}
