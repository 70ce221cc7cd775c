// The purchase order windows: the grid's line arithmetic and user-name note,
// the selection kept by the order window, and the row being typed saved before
// a retrieval replaces the window.

#include "stock/stock_window_fixture.h"

#include "purchasing/forms/ArrayGrid.h"
#include "purchasing/forms/BillOfMaterialsForm.h"
#include "purchasing/forms/PurchaseOrderRows.h"
#include "purchasing/forms/PurchOrdCapture.h"
#include "purchasing/forms/PurchOrderSelection.h"

#include "picklists/core/PickSelection.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "ui/RecordsetModel.h"
#include "ui/msg.h"

#include "ui/testing/scripted_msg_gtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QApplication>
#include <QMouseEvent>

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
    QLineEdit *box(PurchOrdCapture *f, const char *name) { return f->findChild<QLineEdit *>(name); }
    QPushButton *button(PurchOrdCapture *f, const char *name) { return f->findChild<QPushButton *>(name); }
    // Indent IND1 of an import order, three lines received (foreign 100, 300, 200; duty rates 5, 5, 10).
    PurchOrdCapture *retrieveIndentForCosting()
    {
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, IndentNo, QtyToOrder, "
                    "QtyReceived, ForeignPri, DutyRate, ForeignTot, ForeignFactor) VALUES "
                    "('00', '000', 'S100', '0050', 'IND1', 1, 1, 100, 5, 100, 2), "
                    "('00', '000', 'S100', '0050', 'IND1', 3, 3, 100, 5, 300, 2), "
                    "('00', '000', 'S101', '0050', 'IND1', 2, 2, 100, 10, 200, 2)");
        selection->findChild<QRadioButton *>("Import")->setChecked(true);
        selection->findChild<QRadioButton *>("IndentNo")->setChecked(true);
        selection->findChild<QLineEdit *>("SelectCriteria")->setText("IND1");
        selection->RetrieveCosting_Click();
        return PurchOrdCapture::current();
    }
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

TEST_F(PurchaseOrderWindowTest, PlaceOrderChecksTheHeaderThenPlacesEveryLine)
{
    db->execute("WITH RECURSIVE m(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM m WHERE p < 12) INSERT INTO "
                "FinancialCalendar (Period, PeriodEndDate, CompanyCode) SELECT p, date('2024-01-01', '+' || p || "
                "' months', '-1 day'), '00' FROM m");
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    ASSERT_TRUE(button(f, "PlaceOnOrder")->isEnabled());
    EXPECT_FALSE(button(f, "Cost")->isEnabled()) << "costing belongs to the indent's views";
    box(f, "ExpectedDate")->setText("");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("No Expected Delivery Date Captured", vbOK);
        button(f, "PlaceOnOrder")->click();
    }
    EXPECT_EQ(one("SELECT OrderPlaced FROM PurchaseOrders WHERE OrderNo = '0040'"), "0");
    box(f, "ExpectedDate")->setText("2024-03-10");
    box(f, "OrderDate")->setText("2024-02-01");
    box(f, "SuppCode")->setText("S1");
    type(f, 0, "QtyToOrder", "8");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Update Successfull", vbOK, QString("Goods have been marked as On Order")});
        button(f, "PlaceOnOrder")->click();
    }
    EXPECT_EQ(one("SELECT OrderPlaced || '|' || Received || '|' || BalOwing || '|' || Supplier || '|' || OrderPeriod "
                  "|| '|' || DeliveryPeriod FROM PurchaseOrders WHERE OrderNo = '0040'"),
              "1|0|8.0|S1|2|3");
    EXPECT_DOUBLE_EQ(cell(f, 0, "BalOwing"), 8) << "the grid shows the placed line";
}

TEST_F(PurchaseOrderWindowTest, CostLandsTheTypedAmountsAndTheBreakdownWindowTakesEachGroupsDuty)
{
    PurchOrdCapture *f = retrieveIndentForCosting();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->caption(), "Cost Purchase Order");
    ASSERT_TRUE(button(f, "Cost")->isEnabled());
    EXPECT_EQ(button(f, "PlaceOnOrder")->text(), "Accounts");
    ASSERT_EQ(f->dutyGroups()->count(), 2);

    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(box(f, "DutyCosts"), &dbl);
    ArrayGrid *grid = ArrayGrid::current();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->caption(), "ArrayGrid");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Duty Amount");
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "400");
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(0, 1), "7", Qt::EditRole));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Invalid Number", vbOK);
        EXPECT_FALSE(grid->model()->setData(grid->model()->index(0, 2), "abc", Qt::EditRole));
    }
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, 2), "80", Qt::EditRole));

    box(f, "LocalFOB")->setText("1200");
    box(f, "ShippingCosts")->setText("60");
    box(f, "ForeignFOB")->setText("500"); // typed wrong: the lines' total is the divisor
    button(f, "Cost")->click();
    EXPECT_EQ(one("SELECT group_concat(DutyVal || '/' || CostVal || '/' || LocalFOB, '|') FROM PurchaseOrders WHERE "
                  "IndentNo = 'IND1'"),
              "20.0/10.0/200.0|60.0/30.0/600.0|0.0/20.0/400.0");
    EXPECT_EQ(box(f, "DutyCosts")->text(), "80.00");
    EXPECT_EQ(box(f, "ShippingCosts")->text(), "60.00");
    EXPECT_EQ(box(f, "ForeignFOB")->text(), "600.00");
    EXPECT_EQ(box(f, "TotalCostOfIndent")->text(), "1340.00");
    EXPECT_DOUBLE_EQ(cell(f, 1, "UnitLC"), 230) << "the grid shows the costed lines";

    // A header amount that is no number stops the run.
    box(f, "LocalFOB")->setText("12OO");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Invalid Amount", vbOK, QString("Local Currency Amount must be a number!")});
        button(f, "Cost")->click();
    }
    // A new retrieval's groups replace the rows shown.
    selection->findChild<QLineEdit *>("SelectCriteria")->setText("NONE");
    selection->RetrieveCosting_Click();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    grid->close();
}

TEST_F(PurchaseOrderWindowTest, TheBillOfMaterialsEditorShowsTheCompanysBillAndWritesOnlyOnCost)
{
    db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, ForeignPrice) VALUES "
                "('00', '000', 'M2', 'Bolt', 1.25, 0.5)");
    db->execute("INSERT INTO BillOfMaterials (CompanyCode, BranchCode, FinishedGoods, Description, MaterialCode, "
                "QuantityProduced, QuantityRequired, CostValue, CostAddValue, CostAddPerc) VALUES "
                "('00', '000', 'K1', 'Kit', 'M1', 4, 3, 10, 2, 5), ('01', '000', 'K1', 'Other', 'M9', 1, 1, 1, 0, 0), "
                "('00', '000', 'K', 'Short', 'M1', 9, 1, 1, 0, 0)");
    const std::string stored = one("SELECT group_concat(QuantityProduced || '/' || TotalCost, '|') FROM "
                                   "BillOfMaterials");
    BillOfMaterialsForm *f = OpenBillOfMaterialsEditor(db);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->caption(), "Bill Of Materials");
    EXPECT_FALSE(f->findChild<QPushButton *>("PrintCosting")->isEnabled());
    // Typed one character at a time: each code's bill is loaded and totalled, nothing written.
    for (const char *typed : {"K", "K1"}) f->box("Branch")->setText(typed);
    EXPECT_EQ(f->model()->rowCount(), 2) << "the company's one row and the new-row line";
    EXPECT_EQ(f->model()->value(0, "MaterialCode").toString(), "M1");
    EXPECT_EQ(f->box("OrderNo")->text(), "4");
    EXPECT_EQ(f->box("TotalCostOfIndent")->text(), "37.50");
    EXPECT_EQ(f->box("LocalFOB")->text(), "30.00");
    EXPECT_EQ(f->box("DutyCosts")->text(), "7.50");
    EXPECT_EQ(one("SELECT group_concat(QuantityProduced || '/' || TotalCost, '|') FROM BillOfMaterials"), stored);

    // A material picked from the Stock Items list fills a new row with the header's values.
    f->box("IndentNo")->setText("Kit");
    f->grid()->setCurrentIndex(f->model()->index(1, f->GetColumnNo("MaterialCode")));
    PickSelection s;
    s.caption = keys::picklists::StockItemsCaption.toString();
    s.code = "M2";
    s.name = "Bolt";
    s.recordBranch = "000";
    s.foreignPrice = Variant(0.5);
    f->pickMaterial(s);
    const int quantity = f->GetColumnNo("QuantityRequired");
    f->model()->setData(f->model()->index(1, quantity), "4");
    ASSERT_TRUE(f->model()->submitRow());
    EXPECT_EQ(one("SELECT CompanyCode || '|' || BranchCode || '|' || FinishedGoods || '|' || Description || '|' || "
                  "MaterialDescription || '|' || QuantityProduced || '|' || CostValue || '|' || ForeignPrice FROM "
                  "BillOfMaterials WHERE MaterialCode = 'M2'"),
              "00|000|K1|Kit|Bolt|4.0|1.25|0.5");

    f->box("OrderNo")->setText("2");
    f->findChild<QPushButton *>("Cost")->click();
    EXPECT_EQ(one("SELECT group_concat(MaterialCode || '/' || QuantityProduced || '/' || TotalCost, '|') FROM "
                  "BillOfMaterials WHERE CompanyCode = '00' AND FinishedGoods = 'K1'"),
              "M1/2.0/37.5|M2/2.0/5");
    EXPECT_EQ(f->box("TotalCostOfIndent")->text(), "42.50");
    EXPECT_EQ(one("SELECT QuantityProduced || '/' || TotalCost FROM BillOfMaterials WHERE CompanyCode = '01'"),
              "1.0/0");

    // A row dragged from the "Bills Of Material" list takes the finished good; from another list nothing.
    const auto dropOn = [&](const char *box, const PickDrag &drag) { f->dropOn(f->box(box), drag); };
    dropOn("Branch", {"Stock ItemsCode", "M1", "Steel Plate", "000"});
    EXPECT_EQ(f->box("Branch")->text(), "K1");
    dropOn("IndentNo", {"Bills Of Material", "K", "Short", ""});
    EXPECT_EQ(f->box("Branch")->text(), "K");
    EXPECT_EQ(f->box("IndentNo")->text(), "Short");
    EXPECT_EQ(f->box("OrderNo")->text(), "9");
}

} // namespace
