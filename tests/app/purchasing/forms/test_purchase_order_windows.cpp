// The purchase order windows: the grid's line arithmetic and user-name note,
// the selection kept by the order window, and the row being typed saved before
// a retrieval replaces the window.

#include "stock/stock_window_fixture.h"

#include "purchasing/forms/PurchOrdCapture.h"
#include "purchasing/forms/PurchOrderSelection.h"

#include "ui/RecordsetModel.h"
#include "ui/msg.h"

#include "ui/testing/scripted_msg_gtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

class PurchaseOrderWindowTest : public StockWindowTest {
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        programState().CurrentUserName = "CLERK";
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, QtyToOrder, ForeignPri, "
                    "SurchDisc, OrdPrice, Notes, JobOrBatchNo) VALUES "
                    "('00', '000', 'S100', '0040', 1, 2.5, 1.1, 30, 'old', '57'), "
                    "('00', '000', 'S101', '0041', 1, 1, 1, 1, NULL, '')");
        selection = PurchOrderSelection::showWindow(db);
    }
    PurchOrdCapture *retrieve(const char *order)
    {
        selection->findChild<QLineEdit *>("SelectCriteria")->setText(QString::fromLatin1(order));
        selection->RetrieveCreate_Click();
        return PurchOrdCapture::current();
    }
    void type(PurchOrdCapture *f, int row, const char *field, const char *text)
    {
        const int column = f->GetColumnNo(QString::fromLatin1(field));
        ASSERT_GE(column, 0) << field;
        f->model()->setData(f->model()->index(row, column), QString::fromLatin1(text));
    }
    // The cell as the grid shows it (the row buffer while the row is typed).
    QString text(PurchOrdCapture *f, int row, const char *field)
    {
        const int column = f->GetColumnNo(QString::fromLatin1(field));
        return f->model()->data(f->model()->index(row, column), Qt::EditRole).toString();
    }
    double cell(PurchOrdCapture *f, int row, const char *field) { return text(f, row, field).toDouble(); }
    PurchOrderSelection *selection = nullptr;
};

TEST_F(PurchaseOrderWindowTest, TypingAQuantityRecomputesTheLineAndTheUserNameNote)
{
    db->execute("UPDATE [Company Setup] SET PurchaseOrdersAddUsername = 1 WHERE BranchCode = '000'");
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->caption(), "Create New Purchase Order");
    EXPECT_EQ(f->tag(), "LocalPurchaseOrders");
    ASSERT_EQ(f->model()->columnCount(), 47);
    type(f, 0, "ForeignPri", "2.5");
    EXPECT_EQ(text(f, 0, "Notes"), "old") << "a foreign price edit writes no note";
    type(f, 0, "QtyToOrder", "10");
    EXPECT_DOUBLE_EQ(cell(f, 0, "ForeignFob"), 25);
    EXPECT_DOUBLE_EQ(cell(f, 0, "ForeignTot"), 27.5);
    EXPECT_DOUBLE_EQ(cell(f, 0, "ExpTotC"), 300);
    EXPECT_EQ(text(f, 0, "Notes"), "CLERK");
    type(f, 0, "QtyReceived", "12");
    EXPECT_DOUBLE_EQ(cell(f, 0, "BalOwing"), -2);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Invalid Number", vbOK);
        type(f, 0, "QtyToOrder", "abc");
    }
    EXPECT_DOUBLE_EQ(cell(f, 0, "QtyToOrder"), 10) << "text that is no number is refused";
    ASSERT_TRUE(f->model()->submitRow());
    EXPECT_EQ(one("SELECT ForeignFob || '|' || ForeignTot || '|' || ExpTotC || '|' || BalOwing || '|' || Notes FROM "
                  "PurchaseOrders WHERE OrderNo = '0040'"),
              "25|27.5|300|-2.0|CLERK");
}

TEST_F(PurchaseOrderWindowTest, ARowBeingTypedIsSavedBeforeARetrievalReplacesTheWindow)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    type(f, 0, "OrdPrice", "4");
    PurchOrdCapture *g = retrieve("0041");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->findChild<QLineEdit *>("OrderNo")->text(), "0041");
    EXPECT_EQ(one("SELECT OrdPrice || '|' || ExpTotC FROM PurchaseOrders WHERE OrderNo = '0040'"), "4.0|4");
}

TEST_F(PurchaseOrderWindowTest, TheOrderWindowKeepsItsSelectionAndNoStaleJobCard)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->findChild<QLineEdit *>("OrderNo")->property("Tag").toString(), "57");
    selection->findChild<QRadioButton *>("Import")->setChecked(true);
    EXPECT_EQ(f->selection().type, OrderType::Local) << "changing the selection window changes nothing loaded";
    // An order without lines continued afterwards carries no job card.
    PurchOrdCapture *g = retrieve("0099");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->findChild<QLineEdit *>("OrderNo")->property("Tag").toString(), "");
    EXPECT_EQ(g->tag(), "PurchaseOrders");
}

TEST_F(PurchaseOrderWindowTest, AnEmptyForFieldIsRefused)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("No Criteria Specified", vbOK);
    selection->RetrieveCheckIn_Click();
    EXPECT_FALSE(PurchOrdCapture::current());
}

} // namespace
