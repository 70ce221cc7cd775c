// The saved column layouts of the purchase order grid.

#include "stock/stock_fixture.h"

#include "purchasing/core/OrderLayouts.h"

namespace {

class OrderLayoutsTest : public StockDbTest {
protected:
    void SetUp() override
    {
        StockDbTest::SetUp();
        for (int i = 0; i < 10; ++i) fields << QStringLiteral("F%1").arg(i);
        ensureOrderLayout(*db, local, fields);
        ensureOrderLayout(*db, import, fields);
    }
    // The fields of the view's columns in column order, hidden ones in brackets.
    std::string order(const LayoutKey &key)
    {
        const AppliedLayout a = applyOrderLayout(*db, key, fields);
        QStringList out;
        for (const LayoutColumn &c : a.columns) out << (c.visible ? c.field : u'(' + c.field + u')');
        return out.join(u' ').toStdString();
    }
    QStringList fields;
    const LayoutKey local{"LocalPurchaseOrders", "Create New Purchase Order"};
    const LayoutKey import{"PurchaseOrders", "Create New Purchase Order"};
};

TEST_F(OrderLayoutsTest, ANewViewShowsEveryFieldHeadedByItsNameInFieldOrder)
{
    EXPECT_FALSE(ensureOrderLayout(*db, local, fields)) << "rows exist already";
    const AppliedLayout a = applyOrderLayout(*db, local, fields);
    ASSERT_EQ(a.columns.size(), size_t(10));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a.columns[size_t(i)].field, fields.at(i));
        EXPECT_EQ(a.columns[size_t(i)].heading, fields.at(i));
        EXPECT_TRUE(a.columns[size_t(i)].visible);
    }
    EXPECT_EQ(a.invalidRows, 0);
}

TEST_F(OrderLayoutsTest, MovingAColumnRenumbersTheColumnsBetween)
{
    struct Case {
        int from, to;
        bool moved;
        const char *order;
    };
    const Case cases[] = {
            {7, 3, true, "F0 F1 F2 F7 F3 F4 F5 F6 F8 F9"},
            {3, 7, true, "F0 F1 F2 F4 F5 F6 F7 F3 F8 F9"},
            {4, 4, false, "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9"},
            {4, -1, false, "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9"}, // a drop on no column
            {0, 9, true, "F1 F2 F3 F4 F5 F6 F7 F8 F9 F0"},
    };
    for (const Case &c : cases) {
        resetOrderLayout(*db, local, fields);
        EXPECT_EQ(moveOrderLayoutColumn(*db, local, c.from, c.to), c.moved) << c.from << "->" << c.to;
        EXPECT_EQ(order(local), c.order) << c.from << "->" << c.to;
        EXPECT_EQ(rows("SELECT group_concat(FieldColNo) FROM (SELECT FieldColNo FROM SavedFormLayout WHERE "
                       "FormName = 'LocalPurchaseOrders' ORDER BY FieldColNo)"),
                  Rows({"0,1,2,3,4,5,6,7,8,9"}))
                << "every column keeps one row";
    }
    EXPECT_EQ(order(import), "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9");
}

TEST_F(OrderLayoutsTest, HidingAColumnOfALocalOrderLeavesTheImportLayoutAndResetRestoresAll)
{
    ASSERT_TRUE(hideOrderLayoutColumn(*db, local, 2));
    moveOrderLayoutColumn(*db, local, 5, 1);
    EXPECT_EQ(order(local), "F0 F5 F1 (F2) F3 F4 F6 F7 F8 F9");
    EXPECT_EQ(order(import), "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9");
    EXPECT_FALSE(hideOrderLayoutColumn(*db, local, 42));
    resetOrderLayout(*db, local, fields);
    EXPECT_EQ(order(local), "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9");
    EXPECT_EQ(one("SELECT count(*) FROM SavedFormLayout"), "20");
}

// A row whose column lies outside the grid, or which names no field of the
// order lines (a field the table no longer has), is reported at every apply
// and skipped: its column keeps the field it showed, so the grid never binds
// a column to a field the lines cannot read or write.
TEST_F(OrderLayoutsTest, AColumnOutsideTheGridIsReportedAtEveryApplyAndSkipped)
{
    db->execute("UPDATE SavedFormLayout SET FieldColNo = 10 WHERE FormName = 'LocalPurchaseOrders' AND FieldName = "
                "'F4'");
    db->execute("UPDATE SavedFormLayout SET FieldColNo = -1, FieldCaption = 'Qty' WHERE FormName = "
                "'LocalPurchaseOrders' AND FieldName = 'F6'");
    db->execute("UPDATE SavedFormLayout SET FieldName = 'Gone', FieldCaption = 'Gone', FieldVisible = 0 WHERE "
                "FormName = 'LocalPurchaseOrders' AND FieldName = 'F8'");
    // A field named in another letter case is the same field.
    db->execute("UPDATE SavedFormLayout SET FieldName = 'f2' WHERE FormName = 'LocalPurchaseOrders' AND FieldName = "
                "'F2'");
    for (int pass = 0; pass < 2; ++pass) {
        const AppliedLayout a = applyOrderLayout(*db, local, fields);
        EXPECT_EQ(a.invalidRows, 3);
        EXPECT_EQ(a.columns[6].field, "F6") << "the skipped row's column keeps its field";
        EXPECT_EQ(a.columns[8].field, "F8") << "a row naming no field is skipped";
        EXPECT_EQ(a.columns[8].heading, "F8");
        EXPECT_TRUE(a.columns[8].visible);
        EXPECT_EQ(a.columns[2].field, "f2");
    }
}

// A column that no row names keeps the field, heading and visibility it
// showed; two rows of one column: the later one wins.
TEST_F(OrderLayoutsTest, AColumnNoRowNamesKeepsWhatItShowed)
{
    ASSERT_TRUE(moveOrderLayoutColumn(*db, local, 8, 2));
    db->execute("UPDATE SavedFormLayout SET FieldCaption = 'Eight' WHERE FormName = 'LocalPurchaseOrders' AND "
                "FieldName = 'F8'");
    ASSERT_TRUE(hideOrderLayoutColumn(*db, local, 2));
    const AppliedLayout shown = applyOrderLayout(*db, local, fields);
    ASSERT_EQ(shown.columns[2].field, "F8");
    // The clerk types 9 as F8's column number: column 2 is left without a row.
    db->execute("UPDATE SavedFormLayout SET FieldColNo = 9 WHERE FormName = 'LocalPurchaseOrders' AND FieldName = "
                "'F8'");
    const AppliedLayout a = applyOrderLayout(*db, local, fields, shown.columns);
    EXPECT_EQ(a.columns[2].field, "F8");
    EXPECT_EQ(a.columns[2].heading, "Eight");
    EXPECT_FALSE(a.columns[2].visible);
    EXPECT_EQ(a.columns[9].field, "F9") << "the later row of column 9 wins";
    EXPECT_EQ(a.columns[3].field, "F2");
    // Without the grid's columns (a window just loaded): the fields in order.
    EXPECT_EQ(applyOrderLayout(*db, local, fields).columns[2].field, "F2");
}

} // namespace
