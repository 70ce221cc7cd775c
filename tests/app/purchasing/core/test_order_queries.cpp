// The list of For values, the lines of a retrieved order and the order's notes.

#include "stock/stock_fixture.h"

#include "purchasing/core/OrderQueries.h"

#include "db/statement.h"

namespace {

class OrderQueriesTest : public StockDbTest {
protected:
    void SetUp() override
    {
        StockDbTest::SetUp();
        db->execute("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'S1', "
                    "'Acme'), ('01', '000', 'S1', 'Other Co')");
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, Supplier, BalOwing, "
                    "Received) VALUES "
                    "('00', '001', 'A1', '9999', 'S1', 0, 1), ('00', '001', 'B1', '10000', 'S1', 5, 0), "
                    "('00', '001', 'A1', 'AB\"1''', 'S9', 2, 0), ('00', '001', 'A1', '0042', 'S1', 0, 1), "
                    "('00', '001', 'C1', '0042', 'S1', 3, 0), ('01', '000', 'A1', '77777', 'S1', 1, 0)");
    }
    std::vector<std::string> list(const ListSource &s) { return rows(s.sql, s.binds); }
};

TEST_F(OrderQueriesTest, OrderNumbersListInTextOrderNewestFirstTheirDigitsByValue)
{
    EXPECT_EQ(list(purchaseOrderValuesSource("00", OrderKey::OrderNo, OrderFilter::All)),
              Rows({"AB\"1'|<null>", "10000|Acme", "9999|Acme", "0042|Acme"}));
    EXPECT_EQ(list(purchaseOrderValuesSource("00", OrderKey::OrderNo, OrderFilter::OutStanding)),
              Rows({"AB\"1'|<null>", "10000|Acme", "0042|Acme"}));
    EXPECT_EQ(list(purchaseOrderValuesSource("00", OrderKey::StockCode, OrderFilter::Received)), Rows({"A1"}));
}

// The list reads in text order, newest first, with an order number's leading
// digits taken by value: a back order stands just above the order it comes
// from, and the five-digit numbers the counter reaches after 9999 above it.
TEST_F(OrderQueriesTest, BackOrdersStandBesideTheirOrderInTheList)
{
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, Supplier, BalOwing, "
                "Received) VALUES ('02', '000', 'A1', '4711', 'S1', 0, 1), ('02', '000', 'A1', '4711/A', 'S1', 0, 1), "
                "('02', '000', 'A1', '4712', 'S1', 1, 0), ('02', '000', 'A1', '4711/B', 'S1', 1, 0), "
                "('02', '000', 'A1', '10000', 'S1', 1, 0), ('02', '000', 'A1', '9999', 'S1', 1, 0), "
                "('02', '000', 'A1', 'PO7', 'S1', 1, 0), ('02', '000', 'A1', '42', 'S1', 1, 0), "
                "('02', '000', 'A1', '0042', 'S1', 1, 0), ('02', '000', 'A1', '-3', 'S1', 1, 0)");
    EXPECT_EQ(list(purchaseOrderValuesSource("02", OrderKey::OrderNo, OrderFilter::All)),
              Rows({"PO7|<null>", "10000|<null>", "9999|<null>", "4712|<null>", "4711/B|<null>", "4711/A|<null>",
                    "4711|<null>", "42|<null>", "0042|<null>", "-3|<null>"}));
}

// A supplier code kept on two branches, under two names: an order is listed
// once, with the name of the account its lines name (the supplier's branch,
// else the line's own branch, else the first branch that has the code).
TEST_F(OrderQueriesTest, AnOrderIsListedOnceUnderItsOwnSuppliersName)
{
    db->execute("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('02', '000', 'S1', 'Alpha'), "
                "('02', '001', 'S1', 'Beta'), ('02', '002', 'S2', 'Gamma')");
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, Supplier, "
                "SupplierBranchCode) VALUES ('02', '000', 'A1', '0050', 'S1', '001'), "
                "('02', '000', 'B1', '0050', 'S1', '001'), ('02', '001', 'A1', '0043', 'S1', ''), "
                "('02', '000', 'A1', '0041', 'S1', NULL), ('02', '000', 'A1', '0040', 'S2', '')");
    EXPECT_EQ(list(purchaseOrderValuesSource("02", OrderKey::OrderNo, OrderFilter::All)),
              Rows({"0050|Beta", "0043|Beta", "0041|Alpha", "0040|Gamma"}));
}

TEST_F(OrderQueriesTest, TheLinesOfAnOrderFollowTheFilterAndTakeAnyText)
{
    struct Case {
        const char *forValue;
        OrderFilter filter;
        Rows stock;
    };
    const Case cases[] = {{"0042", OrderFilter::All, {"A1", "C1"}},
                          {" 0042 ", OrderFilter::OutStanding, {"C1"}},
                          {"0042", OrderFilter::Received, {"A1"}},
                          {"AB\"1'", OrderFilter::All, {"A1"}},
                          {"77777", OrderFilter::All, {}}};
    for (const Case &c : cases) {
        PurchaseSelection s;
        s.key = OrderKey::OrderNo;
        s.filter = c.filter;
        s.forValue = QString::fromUtf8(c.forValue);
        const ListSource src = orderLinesSource("00", s);
        Statement st(*db, src.sql);
        st.bindAll(src.binds);
        Rows got;
        ASSERT_EQ(st.columnCount(), 48); // the grid's 47 fields, then the line's order type
        while (st.step()) got.push_back(st.readText(2).toStdString());
        EXPECT_EQ(got, c.stock) << c.forValue;
    }
}

TEST_F(OrderQueriesTest, NotesAreKeptOncePerOrderWhateverTheBranchShown)
{
    saveOrderNotes(*db, "00", "002", "0042", "Deliver before noon");
    EXPECT_EQ(readOrderNotes(*db, "00", "0042"), "Deliver before noon");
    saveOrderNotes(*db, "00", "1", "0042", "Deliver after noon");
    EXPECT_EQ(readOrderNotes(*db, "00", "0042"), "Deliver after noon");
    EXPECT_EQ(rows("SELECT CompanyCode, BranchCode, OrderNo FROM PurchaseOrdersDetails"), Rows({"00|002|0042"}));
    EXPECT_EQ(readOrderNotes(*db, "01", "0042"), "");
}

} // namespace
