// The sales order filter: description, sort key and the lines it retrieves.

#include "sales_orders/orders_fixture.h"

#include "sales_orders/core/SalesOrderFilter.h"

TEST(SalesOrderFilter, DescriptionAndSortKey)
{
    auto f = [](auto set) {
        SalesOrderFilter x;
        set(x);
        return x;
    };
    struct Case {
        SalesOrderFilter filter;
        const char *description;
    };
    const std::vector<Case> cases{
            {f([](SalesOrderFilter &) {}), "All Orders - Ordered by CustomerCode, CustOrderNumber"},
            {f([](SalesOrderFilter &x) {
                 x.customerCode = QStringLiteral("C001");
                 x.status = SalesOrderStatus::Outstanding;
             }),
             "CustomerCode=C001, Oustanding Only - Ordered by CustOrderNumber"},
            {f([](SalesOrderFilter &x) { x.status = SalesOrderStatus::Delivered; }),
             "Delivered Only - Ordered by StockCode, CustomerCode"},
            {f([](SalesOrderFilter &x) {
                 x.customerCode = QStringLiteral("C001");
                 x.area = QStringLiteral("North");
                 x.salesAgent = QStringLiteral("R1");
             }),
             "CustomerCode=C001, Area=North, Rep=R1 - Ordered by CustomerCode, StockCode"},
            {f([](SalesOrderFilter &x) {
                 x.internalOrderNo = QStringLiteral("42");
                 x.customerCode = QStringLiteral("   ");
             }),
             "IntOrderNumber=42 - Ordered by StockCode"},
            {f([](SalesOrderFilter &x) { x.stockCode = QStringLiteral("A1"); }),
             "StockCode=A1 - Ordered by CustomerCode, CustOrderNumber"},
            {f([](SalesOrderFilter &x) { x.productGroup = QStringLiteral(" PAINT "); }),
             "ProductType= PAINT  - Ordered by StockCode, CustomerCode"},
            {f([](SalesOrderFilter &x) { x.category = QStringLiteral("Trade"); }),
             "CustomerType=Trade - Ordered by CustomerCode, StockCode"},
            // The last filter in use sets the key.
            {f([](SalesOrderFilter &x) {
                 x.category = QStringLiteral("Trade");
                 x.stockCode = QStringLiteral("A1");
                 x.productGroup = QStringLiteral("PAINT");
             }),
             "StockCode=A1, ProductType=PAINT, CustomerType=Trade - Ordered by CustomerCode, StockCode"},
            {f([](SalesOrderFilter &x) {
                 x.stockCode = QStringLiteral("A1");
                 x.productGroup = QStringLiteral("PAINT");
             }),
             "StockCode=A1, ProductType=PAINT - Ordered by StockCode, CustomerCode"},
    };
    for (const Case &c : cases) EXPECT_EQ(c.filter.description(), QString::fromLatin1(c.description));
    EXPECT_TRUE(cases[4].filter.isOrderNumberSelection());
    EXPECT_FALSE(cases[1].filter.isOrderNumberSelection());
}

TEST_F(OrdersTest, EachLineOfTheCompanyListedOnce)
{
    // C001 is a customer in two branches of company 00 and in company 01.
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("A1"),
                 QStringLiteral("P1"), QStringLiteral("10"), 5, 0);
    addOrderLine(QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C001"), QStringLiteral("A1"),
                 QStringLiteral("P2"), QStringLiteral("11"), 5, 5);
    addOrderLine(QStringLiteral("01"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("A1"),
                 QStringLiteral("P3"), QStringLiteral("12"), 5, 0);
    // A line of a customer held only in another branch takes that branch's row.
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C9"), QStringLiteral("B1"),
                 QStringLiteral("P4"), QStringLiteral("13"), 1, 0);
    // Not listed: a line whose item is not on file in its branch, one whose customer is not on file.
    addOrderLine(QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("C001"), QStringLiteral("B1"),
                 QStringLiteral("P5"), QStringLiteral("14"), 1, 0);
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("NOBODY"), QStringLiteral("A1"),
                 QStringLiteral("P6"), QStringLiteral("15"), 1, 0);

    SalesOrderFilter f;
    f.customerCode = QStringLiteral(" C001 ");
    auto lines = retrieveSalesOrders(*db, QStringLiteral("00"), f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].customerOrderNo, QStringLiteral("P1"));
    EXPECT_EQ(lines[0].area, QStringLiteral("North")); // the customer row of the line's branch
    EXPECT_EQ(lines[1].area, QStringLiteral("South"));

    f.status = SalesOrderStatus::Outstanding;
    lines = retrieveSalesOrders(*db, QStringLiteral("00"), f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].internalOrderNo, QStringLiteral("10"));

    lines = retrieveSalesOrders(*db, QStringLiteral("00"), SalesOrderFilter{});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].customerCode, QStringLiteral("C9"));
    EXPECT_EQ(lines[2].area, QStringLiteral("East"));

    EXPECT_EQ(customerSalesOrders(*db, QStringLiteral("01"), QStringLiteral("C001"), CustomerOrderView::All).size(),
              1u);
    EXPECT_EQ(customerSalesOrders(*db, QStringLiteral("00"), QStringLiteral("C001"), CustomerOrderView::Outstanding)
                      .size(),
              1u);
}

TEST_F(OrdersTest, FiltersHoldingQuotesAreText)
{
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("A1"),
                 QStringLiteral("O\"Neil's"), QStringLiteral("10"), 5, 0, QStringLiteral("Rep \"Q\""));
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("B1"),
                 QStringLiteral("CustOrderNumber"), QStringLiteral("11"), 5, 0);
    SalesOrderFilter f;
    f.customerOrderNo = QStringLiteral("O\"Neil's");
    ASSERT_EQ(retrieveSalesOrders(*db, QStringLiteral("00"), f).size(), 1u);
    f = {};
    f.salesAgent = QStringLiteral("Rep \"Q\"");
    ASSERT_EQ(retrieveSalesOrders(*db, QStringLiteral("00"), f).size(), 1u);
    // A value equal to a column name compares as text, not as that column.
    f = {};
    f.customerOrderNo = QStringLiteral("CustOrderNumber");
    const auto lines = retrieveSalesOrders(*db, QStringLiteral("00"), f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].stockCode, QStringLiteral("B1"));
}
