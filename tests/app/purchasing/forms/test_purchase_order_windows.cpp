// The purchase order windows: the grid's line arithmetic and user-name note,
// the selection kept by the order window, the row being typed saved before
// a retrieval replaces the window, the first line of a new order stored with
// the order's keys, a new order's number kept used when nothing was written
// for it, the supplier of a line filled from a stock item, and arranging the
// grid's columns by dragging them with the right button.

#include "stock/stock_window_fixture.h"
#include "picklists/list_pick_test.h"
#include "picklists/pick_drop_test.h"

#include "purchasing/forms/ArrayGrid.h"
#include "purchasing/forms/FormLayout.h"
#include "purchasing/forms/BillOfMaterialsForm.h"
#include "purchasing/forms/PurchaseOrderRows.h"
#include "purchasing/forms/PurchOrdCapture.h"
#include "purchasing/forms/PurchOrderSelection.h"

#include "masters/core/PurchaseOrderDragMode.h"
#include "masters/forms/RtClick.h"

#include "db/statement.h"
#include "errors/error_log.h"
#include "errors/program_end.h"
#include "picklists/core/PickSelection.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "ui/RecordsetModel.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"

#include "ui/testing/scripted_msg_gtest.h"

#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "shell/forms/Calendar.h"
#include "ui/RecordBinder.h"
#include "value/format.h"

#include <QDropEvent>
#include <QMimeData>
#include <QToolButton>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <chrono>
#include <climits>
#include <functional>
#include <optional>
#include <thread>
#include <QApplication>
#include <QMouseEvent>

namespace {

class PurchaseOrderWindowTest : public StockWindowTest {
protected:
    // The grid of the layout editor shown for the order window (null when none shows).
    static QTableView *layoutEditorGrid(PurchOrdCapture *f)
    {
        FormLayout *editor = f ? FormLayout::showFor(f) : nullptr;
        return editor ? editor->findChild<QTableView *>("TDBGridS1") : nullptr;
    }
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
    void TearDown() override
    {
        setPurchaseOrderDragMode(false); // one flag for the whole program
        StockWindowTest::TearDown();
    }
    // The selection's type, key and For value set, the order window retrieved in a view (nullptr when refused).
    PurchOrdCapture *retrieveAs(OrderView view, const char *type, const char *key, const char *forValue)
    {
        selection->findChild<QRadioButton *>(QString::fromLatin1(type))->setChecked(true);
        selection->findChild<QRadioButton *>(QString::fromLatin1(key))->setChecked(true);
        selection->findChild<QLineEdit *>("SelectCriteria")->setText(QString::fromLatin1(forValue));
        return selection->RetrieveOrder(view) ? PurchOrdCapture::current() : nullptr;
    }
    PurchOrdCapture *retrieve(const char *order)
    {
        selection->findChild<QLineEdit *>("SelectCriteria")->setText(QString::fromLatin1(order));
        selection->RetrieveCreate_Click();
        return PurchOrdCapture::current();
    }
    // The order retrieved into a main window's area (the test closes its windows and clears the area).
    PurchOrdCapture *retrieveInArea(QMdiArea &area, const char *order)
    {
        area.resize(1400, 900);
        area.show();
        FormRegistry::global().setMdiArea(&area);
        return retrieve(order);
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
                    "QtyReceived, ForeignPri, DutyRate, ForeignTot, ForeignFactor, Imported) VALUES "
                    "('00', '000', 'S100', '0050', 'IND1', 1, 1, 100, 5, 100, 2, 1), "
                    "('00', '000', 'S100', '0050', 'IND1', 3, 3, 100, 5, 300, 2, 1), "
                    "('00', '000', 'S101', '0050', 'IND1', 2, 2, 100, 10, 200, 2, 1)");
        selection->findChild<QRadioButton *>("Import")->setChecked(true);
        selection->findChild<QRadioButton *>("IndentNo")->setChecked(true);
        selection->findChild<QLineEdit *>("SelectCriteria")->setText("IND1");
        selection->RetrieveCosting_Click();
        return PurchOrdCapture::current();
    }
    // Create New Order on the selection window, the number confirmed as typed.
    PurchOrdCapture *createNew(const char *number)
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput(QStringLiteral("New Purchase Order Number"), QString::fromLatin1(number));
        selection->CreateNew_Click();
        EXPECT_TRUE(msg.done());
        return PurchOrdCapture::current();
    }
    // Types text into a cell of the grid's new-row line through its editor, left open.
    void typeOnNewLine(PurchOrdCapture *f, const char *field, const char *text)
    {
        QApplication::setActiveWindow(f->window());
        const QModelIndex cell = f->model()->index(f->model()->newRowLine(), f->GetColumnNo(QString::fromLatin1(field)));
        ASSERT_TRUE(cell.isValid()) << field;
        f->grid()->setFocus();
        f->grid()->setCurrentIndex(cell);
        f->grid()->edit(cell);
        auto *editor = f->grid()->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromLatin1(text));
    }
    std::string counter()
    {
        return one("SELECT LastPurchOrdNo FROM [Company Setup] WHERE CompanyCode = '00' AND BranchCode = '000'");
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

// The line's Delete asks first; on Yes a line is deleted, and where the grid
// stands on no line (the new-row line) the no-record message follows.
TEST_F(PurchaseOrderWindowTest, DeletingALineAsksFirstThenSaysWhenThereIsNone)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    const auto lines = [this] { return one("SELECT count(*) FROM PurchaseOrders WHERE OrderNo = '0040'"); };
    ScriptedMsg msg(gtestMsgFailure());
    f->grid()->setCurrentIndex(f->model()->index(f->model()->newRowLine(), 1));
    msg.expect("Confirm Deletion", vbNo);
    f->deleteCurrentLine();
    msg.expect("Confirm Deletion", vbYes).expect("No Record To Delete!", vbOK);
    f->deleteCurrentLine();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(lines(), "1");
    f->grid()->setCurrentIndex(f->model()->index(0, 1));
    msg.expect("Confirm Deletion", vbNo);
    f->deleteCurrentLine();
    EXPECT_EQ(lines(), "1");
    msg.expect("Confirm Deletion", vbYes);
    f->deleteCurrentLine();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(lines(), "0");
}

// A deleted line takes the serial numbers captured for it along: a line
// stored later under its ID starts with none. Another line's stay.
TEST_F(PurchaseOrderWindowTest, ADeletedLineTakesItsCapturedSerialNumbersAlong)
{
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, IndentNo, Supplier, "
                "QtyToOrder, QtyReceived, OrderPlaced, Imported) VALUES "
                "('00', '000', 'S100', '0070', 'IND7', 'S1', 2, 2, 1, 0), "
                "('00', '000', 'S101', '0070', 'IND7', 'S1', 1, 1, 1, 0)");
    db->execute("INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, SerialNumber, DocKey) "
                "SELECT CompanyCode, BranchCode, StockCode, 'L' || ID, 'SN-' || StockCode, 'PO:IND7' FROM "
                "PurchaseOrders WHERE IndentNo = 'IND7'");
    PurchOrdCapture *f = retrieveAs(OrderView::CheckIn, "Local", "IndentNo", "IND7");
    ASSERT_TRUE(f);
    int row = 0;
    while (text(f, row, "StockCode") != QLatin1String("S100")) ++row;
    ScriptedMsg msg(gtestMsgFailure());
    f->grid()->setCurrentIndex(f->model()->index(row, 1));
    msg.expect("Confirm Deletion", vbYes);
    f->deleteCurrentLine();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(one("SELECT group_concat(SerialNumber) FROM SerialNumberCapture"), "SN-S101");
    f->close();
}

// The menu's delete works in the costing and checking-in views too, where the
// grid itself takes no deletes; a line already received into stock stays.
TEST_F(PurchaseOrderWindowTest, TheMenusDeleteRemovesALineInEveryViewButNotAReceivedOne)
{
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, IndentNo, Supplier, "
                "QtyToOrder, QtyReceived, OrderPlaced, Received, Imported) VALUES "
                "('00', '000', 'S100', '0070', 'IND7', 'S1', 2, 0, 1, 0, 0), "
                "('00', '000', 'S101', '0070', 'IND7', 'S1', 1, 1, 1, 1, 0)");
    const auto stockCodes = [this] {
        return one("SELECT group_concat(StockCode) FROM (SELECT StockCode FROM PurchaseOrders WHERE IndentNo = "
                   "'IND7' ORDER BY StockCode)");
    };
    for (OrderView view : {OrderView::Costing, OrderView::CheckIn}) {
        SCOPED_TRACE(int(view));
        db->execute("DELETE FROM PurchaseOrders WHERE IndentNo = 'IND7' AND StockCode = 'S100'");
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, IndentNo, Supplier, "
                    "QtyToOrder, OrderPlaced, Imported) VALUES ('00', '000', 'S100', '0070', 'IND7', 'S1', 2, 1, 0)");
        PurchOrdCapture *f = retrieveAs(view, "Local", "IndentNo", "IND7");
        ASSERT_TRUE(f);
        const auto rowOf = [&](const char *code) {
            for (int row = 0; row < f->model()->rowCount(); ++row)
                if (row != f->model()->newRowLine() && text(f, row, "StockCode") == QLatin1String(code)) return row;
            return -1;
        };
        ASSERT_GE(rowOf("S101"), 0);
        ScriptedMsg msg(gtestMsgFailure());
        f->grid()->setCurrentIndex(f->model()->index(rowOf("S101"), 1));
        msg.expect("Confirm Deletion", vbYes).expect("Line Already Received", vbOK);
        f->deleteCurrentLine();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(stockCodes(), "S100,S101");
        ASSERT_GE(rowOf("S100"), 0);
        f->grid()->setCurrentIndex(f->model()->index(rowOf("S100"), 1));
        msg.expect("Confirm Deletion", vbYes);
        f->deleteCurrentLine();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(stockCodes(), "S101");
        EXPECT_EQ(rowOf("S100"), -1); // the grid shows the lines left
        f->close();
    }
}

// On a new order called up by its number the grid takes deletes of its own:
// Delete removes the line the grid stands on at once, without the menu's
// question (the grid selects a line whole); a line received into stock
// stays, and an order continued takes no deletes from the grid.
TEST_F(PurchaseOrderWindowTest, DeleteInTheGridRemovesTheCurrentLineOfANewOrderOnly)
{
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, QtyToOrder, Received) "
                "VALUES ('00', '000', 'S101', '0040', 2, 0), ('00', '000', 'S102', '0040', 3, 1)");
    const auto stockCodes = [this] {
        return one("SELECT group_concat(StockCode) FROM (SELECT StockCode FROM PurchaseOrders WHERE OrderNo = '0040' "
                   "ORDER BY StockCode)");
    };
    const auto pressDelete = [](PurchOrdCapture *f, int row) {
        f->grid()->setCurrentIndex(f->model()->index(row, 2));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(f->grid(), &press);
    };
    const auto rowOf = [this](PurchOrdCapture *f, const char *code) {
        for (int row = 0; row < f->model()->rowCount(); ++row)
            if (row != f->model()->newRowLine() && text(f, row, "StockCode") == QLatin1String(code)) return row;
        return -1;
    };
    ScriptedMsg msg(gtestMsgFailure());
    PurchOrdCapture *f = retrieveAs(OrderView::ContinueCreate, "Local", "OrderNo", "0040");
    ASSERT_TRUE(f);
    pressDelete(f, rowOf(f, "S101"));
    EXPECT_EQ(stockCodes(), "S100,S101,S102") << "an order continued takes no deletes from the grid";

    f = retrieveAs(OrderView::CreateNew, "Local", "OrderNo", "0040");
    ASSERT_TRUE(f);
    pressDelete(f, rowOf(f, "S101"));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(stockCodes(), "S100,S102");
    EXPECT_EQ(rowOf(f, "S101"), -1) << "the grid shows the lines left";
    msg.expect("Line Already Received", vbOK);
    pressDelete(f, rowOf(f, "S102"));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(stockCodes(), "S100,S102");
    f->close();
}

// With serial numbers tracked, a received quantity typed into a line (here one
// on no indent yet, whose indent number is Null) opens the
// line's serial-number capture with a row for each unit; untracked, it opens none.
TEST_F(PurchaseOrderWindowTest, AReceivedQuantityOpensTheLinesSerialNumberCaptureWhenTracked)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    type(f, 0, "QtyReceived", "1");
    EXPECT_EQ(one("SELECT COUNT(*) FROM SerialNumberCapture"), "0");
    db->execute("UPDATE [Company Setup] SET SerialNumberTracking = 1 WHERE BranchCode = '000'");
    type(f, 0, "QtyReceived", "2");
    EXPECT_DOUBLE_EQ(cell(f, 0, "BalOwing"), -1);
    EXPECT_EQ(one("SELECT COUNT(*) || '|' || MIN(StockCode) FROM SerialNumberCapture"), "2|S100");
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

// The first line typed on a new, empty order (a cell other than a stock code
// first, so nothing is filled from a stock item) is stored with the order's
// number and keys however the clerk finishes it, and is there when the order
// is continued.
TEST_F(PurchaseOrderWindowTest, TheFirstLineOfANewOrderIsStoredWithTheOrdersKeys)
{
    db->execute("UPDATE [Company Setup] SET LastPurchOrdNo = 41 WHERE BranchCode = '000'");
    const struct {
        const char *name;
        const char *number;
        std::function<void(PurchOrdCapture *)> done;
    } cases[] = {
            {"leaving the grid", "0042", [this](PurchOrdCapture *f) { box(f, "SupplierReference")->setFocus(); }},
            {"Exit", "0043", [this](PurchOrdCapture *f) { button(f, "Exit")->click(); }},
            {"closing the window", "0044", [](PurchOrdCapture *f) { f->close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PurchOrdCapture *f = createNew(c.number);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->model()->newRowLine(), 0) << "a new order shows only the new-row line";
        ScriptedMsg msg(gtestMsgFailure());
        typeOnNewLine(f, "Description", "Spanners");
        c.done(f);
        QApplication::processEvents();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(one("SELECT group_concat(CompanyCode || '|' || BranchCode || '|' || OrderNo, ';') FROM "
                      "PurchaseOrders WHERE Description = 'Spanners' AND OrderNo = ?",
                      {QString::fromLatin1(c.number)}),
                  "00|000|" + std::string(c.number));
        EXPECT_EQ(counter(), std::to_string(std::stoi(c.number))) << "the number is the order's";
        PurchOrdCapture *again = retrieve(c.number);
        ASSERT_TRUE(again);
        EXPECT_EQ(text(again, 0, "Description"), "Spanners");
        again->close();
    }
}

// A line typed on a new order is stored with the type of order chosen, by
// which the indent's costing and checking in find it.
TEST_F(PurchaseOrderWindowTest, ALineTypedOnANewOrderIsOfTheTypeChosen)
{
    db->execute("UPDATE [Company Setup] SET LastPurchOrdNo = 41 WHERE BranchCode = '000'");
    for (const auto &[type, number, imported] : {std::tuple{"Local", "0042", "0"}, {"Import", "0043", "1"}}) {
        SCOPED_TRACE(type);
        selection->findChild<QRadioButton *>(QString::fromLatin1(type))->setChecked(true);
        PurchOrdCapture *f = createNew(number);
        ASSERT_TRUE(f);
        ScriptedMsg msg(gtestMsgFailure());
        typeOnNewLine(f, "Description", "Spanners");
        f->close();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(one("SELECT group_concat(Imported) FROM PurchaseOrders WHERE OrderNo = ?",
                      {QString::fromLatin1(number)}),
                  imported);
    }
}

// Indent 0050 names a local order 0050 and an import 0060 whose indent was
// typed as 0050 too: called up by indent in any view, or costed or checked in
// by another key, the window shows the lines of the type chosen only; an
// order continued by its number shows all its lines, whatever the type.
TEST_F(PurchaseOrderWindowTest, AnIndentCalledUpShowsTheLinesOfTheTypeChosenOnly)
{
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, IndentNo, "
                "Supplier, QtyToOrder, Imported) VALUES ('00', '000', 'S100', 'Local hammer', '0050', '0050', 'S1', 1, "
                "0), ('00', '000', 'S101', 'Imported saw', '0060', '0050', 'S1', 1, 1)");
    const struct {
        OrderView view;
        const char *type, *key, *forValue;
        const char *shown; // the descriptions of the lines loaded
    } cases[] = {
            {OrderView::ContinueCreate, "Local", "IndentNo", "0050", "Local hammer"},
            {OrderView::ContinueCreate, "Import", "IndentNo", "0050", "Imported saw"},
            {OrderView::Costing, "Local", "IndentNo", "0050", "Local hammer"},
            {OrderView::Costing, "Import", "IndentNo", "0050", "Imported saw"},
            {OrderView::CheckIn, "Import", "IndentNo", "0050", "Imported saw"},
            {OrderView::CheckIn, "Local", "Supplier", "S1", "Local hammer"},
            {OrderView::ContinueCreate, "Import", "OrderNo", "0050", "Local hammer"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.key + " " + std::to_string(int(c.view)));
        PurchOrdCapture *f = retrieveAs(c.view, c.type, c.key, c.forValue);
        ASSERT_TRUE(f);
        QStringList shown;
        for (int row = 0; row < f->model()->rowCount(); ++row)
            if (row != f->model()->newRowLine()) shown << text(f, row, "Description");
        EXPECT_EQ(shown.join(u',').toStdString(), c.shown);
        f->close();
    }
}

// The line typed in an order continued by another key carries that key too,
// and the header's indent number and job card.
TEST_F(PurchaseOrderWindowTest, ALineTypedInAContinuedOrderCarriesTheKeyItWasCalledUpBy)
{
    const struct {
        const char *key; // the selection's option
        const char *forValue;
        const char *stored; // OrderNo|IndentNo|Supplier|StockCode|JobOrBatchNo of the new line
    } cases[] = {
            {"OrderNo", "0040", "0040|<null>|<null>|<null>|57"},
            {"IndentNo", "IND7", "<null>|IND7|<null>|<null>|<null>"},
            {"Supplier", "SUP9", "<null>|<null>|SUP9|<null>|<null>"},
            {"StockCode", "S101", "<null>|<null>|<null>|S101|<null>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        db->execute("DELETE FROM PurchaseOrders WHERE Description = 'Spanners'");
        selection->findChild<QRadioButton *>(QString::fromLatin1(c.key))->click();
        PurchOrdCapture *f = retrieve(c.forValue);
        ASSERT_TRUE(f);
        ScriptedMsg msg(gtestMsgFailure());
        typeOnNewLine(f, "Description", "Spanners");
        f->close();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(one("SELECT coalesce(OrderNo, '<null>') || '|' || coalesce(IndentNo, '<null>') || '|' || "
                      "coalesce(Supplier, '<null>') || '|' || coalesce(StockCode, '<null>') || '|' || "
                      "coalesce(nullif(JobOrBatchNo, ''), '<null>') FROM PurchaseOrders WHERE Description = 'Spanners'"),
                  c.stored);
        PurchOrdCapture *again = retrieve(c.forValue);
        ASSERT_TRUE(again);
        bool shown = false;
        for (int row = 0; row < again->model()->rowCount(); ++row) shown = shown || text(again, row, "Description") == "Spanners";
        EXPECT_TRUE(shown) << "the line is found again with the order";
        again->close();
    }
}

// A line typed into an order already stored takes the order's type, whichever
// type the selection window named: an import order continued as local stays
// one import (its new line is costed and received with it); a local order
// continued as an import stays local.
TEST_F(PurchaseOrderWindowTest, ALineAddedToAStoredOrderTakesTheOrdersType)
{
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, QtyToOrder, Imported) VALUES "
                "('00', '000', 'S100', '0070', 1, 1), ('00', '000', 'S100', '0071', 1, 0)");
    const struct {
        const char *order;
        const char *chosen; // the type named on the selection window
        const char *stored; // Imported of the new line
    } cases[] = {
            {"0070", "Local", "1"},
            {"0071", "Import", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        selection->findChild<QRadioButton *>(QString::fromLatin1(c.chosen))->setChecked(true);
        selection->findChild<QRadioButton *>("OrderNo")->click();
        PurchOrdCapture *f = retrieve(c.order);
        ASSERT_TRUE(f);
        ScriptedMsg msg(gtestMsgFailure());
        typeOnNewLine(f, "Description", "Spanners");
        f->close();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(one(QStringLiteral("SELECT Imported FROM PurchaseOrders WHERE Description = 'Spanners' AND "
                                     "OrderNo = '%1'")
                              .arg(QString::fromLatin1(c.order))),
                  c.stored);
    }
}

// A new order's number is stored when it is confirmed, whether or not the
// order ever writes a line: closing the window with nothing written keeps it
// used, and the next proposal is the number after it.
TEST_F(PurchaseOrderWindowTest, ANewOrderClosedWithoutALineKeepsItsNumberUsed)
{
    db->execute("UPDATE [Company Setup] SET LastPurchOrdNo = 41 WHERE BranchCode = '000'");
    PurchOrdCapture *f = createNew("0042");
    ASSERT_TRUE(f);
    EXPECT_EQ(counter(), "42");
    button(f, "Exit")->click();
    EXPECT_EQ(counter(), "42");
    // A second Create New Order while the first, still empty, is open: the
    // retrieval closes the first, and its number stays used.
    ASSERT_TRUE(createNew("0043"));
    PurchOrdCapture *g = createNew("0044");
    ASSERT_TRUE(g);
    EXPECT_EQ(counter(), "44");
    type(g, g->model()->newRowLine(), "QtyToOrder", "3");
    g->close();
    EXPECT_EQ(counter(), "44");
    EXPECT_EQ(one("SELECT OrderNo || '|' || QtyToOrder FROM PurchaseOrders WHERE OrderNo = '0044'"), "0044|3.0");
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

// A retrieval that fails on the way goes to the error handler as "Retrieve
// Suppliers Order" and acts on its answer: a table that is gone ends the
// program, and no half-filled order window is left open.
TEST_F(PurchaseOrderWindowTest, ARetrievalThatFailsGoesToTheErrorHandlerAsRetrievingTheSuppliersOrder)
{
    ErrorLog::open(tempPath(QStringLiteral("Tav.err")));
    db->execute("DROP TABLE SavedFormLayout");
    int exitCode = -1;
    ScopedExitFunction exit([&](int code) { exitCode = code; });
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Tavora"), vbOK);
        EXPECT_EQ(retrieveAs(OrderView::ContinueCreate, "Local", "OrderNo", "0040"), nullptr);
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(exitCode, kExitAfterError);
    EXPECT_FALSE(PurchOrdCapture::current());
    ErrorLog::close();
    QFile log(tempPath(QStringLiteral("Tav.err")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count(QStringLiteral("Called From")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" - Called From - Retrieve Suppliers Order - "))) << text.toStdString();
}

// The hourglass shows while an order loads, up to the moment its window is
// shown, and the pointer is the arrow again once the retrieval is over.
TEST_F(PurchaseOrderWindowTest, TheHourglassShowsWhileAnOrderLoadsUntilItsWindowIsShown)
{
    // The pointer as it stands when the order window is shown.
    class PointerAtShow : public QObject {
    public:
        bool shown = false;
        std::optional<Qt::CursorShape> pointer;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<PurchOrdCapture *>(watched)) {
                shown = true;
                const QCursor *c = QApplication::overrideCursor();
                pointer = c ? std::optional<Qt::CursorShape>(c->shape()) : std::nullopt;
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    PurchOrdCapture *f = retrieve("0040");
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(f);
    EXPECT_TRUE(watch.shown);
    EXPECT_EQ(watch.pointer, std::optional<Qt::CursorShape>(Qt::WaitCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PurchaseOrderWindowTest, AnEmptyForFieldIsRefused)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("No Criteria Specified", vbOK);
    selection->RetrieveCheckIn_Click();
    EXPECT_FALSE(PurchOrdCapture::current());
    // Any other way in to an order without a For value is refused as well;
    // only a new order opens without one.
    msg.expect(ExpectedBox{"No Order Number Or Indent Number Specified", vbOK,
                           "You must specify a valid Order Number or Indent Number in order to recall an order!",
                           MsgIcon::Exclamation, MsgButtons::OK});
    EXPECT_FALSE(selection->RetrieveOrder(OrderView::ContinueCreate));
    EXPECT_FALSE(PurchOrdCapture::current());
}

// Create New Order traps its own errors: a counter that cannot be read shows
// the error's description in a plain box, and nothing opens or is stored.
TEST_F(PurchaseOrderWindowTest, CreateNewShowsAnErrorReadingTheCounterInItsOwnBox)
{
    db->execute("ALTER TABLE [Company Setup] RENAME COLUMN LastPurchOrdNo TO LastPurchOrdNoGone");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QString(), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
    EXPECT_NO_THROW(selection->CreateNew_Click());
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(msg.shown().size(), 1);
    EXPECT_TRUE(msg.shown()[0].text.startsWith(QStringLiteral("Too few parameters")))
            << msg.shown()[0].text.toStdString();
    EXPECT_FALSE(PurchOrdCapture::current());
}

// The supplier of a line filled from a stock item: a blank line takes the
// window's supplier and branch without a question; a line of another supplier
// asks, Yes takes the window's, No keeps the line's; the same supplier, or a
// window without one, asks nothing. A blank supplier and branch on both sides
// end "0" like every blank text cell.
TEST_F(PurchaseOrderWindowTest, FillingALineFromAStockItemAsksBeforeChangingItsSupplier)
{
    db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, LastPaid, ForeignPrice) VALUES "
                "('00', '000', 'P1', 'Pliers', 3, 1)");
    const struct {
        const char *lineSupplier; // nullptr: Null
        const char *windowSupplier;
        const char *windowBranch;
        std::optional<int> answer; // the question's answer; none: no question
        const char *supplier, *supplierBranch;
    } cases[] = {
            {"SUP1", "SUP2", "001", vbNo, "SUP1", "000"},
            {"SUP1", "SUP2", "001", vbYes, "SUP2", "001"},
            {"SUP2", "SUP2", "001", std::nullopt, "SUP2", "000"},
            {"SUP1", "", "001", std::nullopt, "SUP1", "000"},
            {nullptr, "SUP2", "001", std::nullopt, "SUP2", "001"},
            {" ", "SUP2", "1", std::nullopt, "SUP2", "1"},
            {nullptr, "", "", std::nullopt, "0", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.lineSupplier ? c.lineSupplier : "<null>") + " / " + c.windowSupplier);
        db->execute("UPDATE PurchaseOrders SET Supplier = ?, SupplierBranchCode = '000' WHERE OrderNo = '0040'",
                    {c.lineSupplier ? Variant(QString::fromLatin1(c.lineSupplier)) : Variant(Variant::Null)});
        PurchOrdCapture *f = retrieve("0040");
        ASSERT_TRUE(f);
        f->box("SuppCode")->setText(QString::fromLatin1(c.windowSupplier));
        f->box("BranchCode")->setText(QString::fromLatin1(c.windowBranch));
        f->grid()->setCurrentIndex(f->model()->index(0, f->GetColumnNo("StockCode")));
        {
            ScriptedMsg msg(gtestMsgFailure());
            if (c.answer)
                msg.expect(ExpectedBox{"Tavora", *c.answer,
                                       QStringLiteral("The supplier for this stock item is set to %1\nWould you like "
                                                      "to change it to %2?")
                                               .arg(QString::fromLatin1(c.lineSupplier),
                                                    QString::fromLatin1(c.windowSupplier)),
                                       MsgIcon::Question, MsgButtons::YesNo});
            f->InsertStockDetails("000", "P1");
        }
        EXPECT_EQ(text(f, 0, "StockCode"), "P1");
        EXPECT_EQ(text(f, 0, "Supplier"), c.supplier);
        EXPECT_EQ(text(f, 0, "SupplierBranchCode"), c.supplierBranch);
        f->model()->revertRow(); // the next case starts from the stored line
    }
}

// The cells a stock item leaves blank on a new line get the line's defaults:
// the job card the order belongs to, the header's order date on every date
// (today when the header has none or no date), "0" in text and 0 in numbers.
// The order date itself is stored as a date: a header text that is no date
// leaves it blank, so it too takes today.
TEST_F(PurchaseOrderWindowTest, ANewLinesBlankCellsTakeTheOrdersJobCardAndDate)
{
    db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, LastPaid) VALUES "
                "('00', '000', 'P1', 'Pliers', 3)");
    const vb::Date given = vb::DateSerial(2024, 3, 5);
    const struct {
        QString orderDate;
        const char *jobCard;
        vb::Date dates;
        const char *jobOrBatchNo;
    } cases[] = {
            {vb::Format(Variant(given), QStringLiteral("Short Date")), "J7", given, "J7"},
            {QString(), "", vb::Date::today(), ""},
            {QStringLiteral("no date"), " J8 ", vb::Date::today(), "J8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.orderDate.toStdString());
        PurchOrdCapture *f = retrieve("0041");
        ASSERT_TRUE(f);
        box(f, "OrderDate")->setText(c.orderDate);
        box(f, "ExpectedDate")->clear();
        box(f, "OrderNo")->setProperty("Tag", QString::fromLatin1(c.jobCard));
        f->grid()->setCurrentIndex(f->model()->index(f->model()->newRowLine(), f->GetColumnNo("StockCode")));
        f->InsertStockDetails("000", "P1");
        const int row = f->grid()->currentIndex().row();
        EXPECT_EQ(text(f, row, "Description"), "Pliers");
        RecordBinder *line = f->model()->rowBinder(); // the row being typed
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->value("ReceivedDate").toDate(), c.dates);
        EXPECT_EQ(line->value("ExpectedDt").toDate(), c.dates) << "the header's expected date was blank";
        EXPECT_EQ(line->value("OrderDate"), Variant(c.dates)) << "a date, never the header's text";
        EXPECT_EQ(text(f, row, "JobOrBatchNo"), c.jobOrBatchNo);
        EXPECT_EQ(text(f, row, "Notes"), "0");
        EXPECT_EQ(cell(f, row, "NewLevel"), 0);
        f->model()->revertRow();
    }
}

// A cell holding a database null is not blank: a stored line's empty notes,
// indent and received date stay empty when an item is chosen for it, and an
// item without a name leaves a new line's description empty, not "0". The
// cells a new line was never given, and the date cells the header left blank,
// still take their defaults.
TEST_F(PurchaseOrderWindowTest, ALinesNullCellsAreNotTakenForBlankWhenAnItemFillsIt)
{
    db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, LastPaid) VALUES "
                "('00', '000', 'P1', 'Pliers', 3), ('00', '000', 'P2', NULL, 4)");
    const vb::Date given = vb::DateSerial(2024, 3, 5);
    PurchOrdCapture *f = retrieve("0041");
    ASSERT_TRUE(f);
    box(f, "OrderDate")->setText(vb::Format(Variant(given), QStringLiteral("Short Date")));
    box(f, "ExpectedDate")->clear();

    f->grid()->setCurrentIndex(f->model()->index(0, f->GetColumnNo("StockCode")));
    f->InsertStockDetails("000", "P1");
    RecordBinder *line = f->model()->rowBinder();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->value("StockCode").toString(), "P1");
    EXPECT_TRUE(line->value("Notes").isNull()) << line->value("Notes").toText().toStdString();
    EXPECT_TRUE(line->value("IndentNo").isNull()) << line->value("IndentNo").toText().toStdString();
    EXPECT_TRUE(line->value("ReceivedDate").isNull()) << "the stored line was not received";
    EXPECT_EQ(line->value("ExpectedDt").toDate(), given) << "the header's blank expected date is blank";
    EXPECT_EQ(line->value("JobOrBatchNo").toString(), "") << "a stored empty text is blank";
    f->model()->revertRow();

    f->grid()->setCurrentIndex(f->model()->index(f->model()->newRowLine(), f->GetColumnNo("StockCode")));
    f->InsertStockDetails("000", "P2");
    line = f->model()->rowBinder();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->value("StockCode").toString(), "P2");
    EXPECT_TRUE(line->value("Description").isNull()) << line->value("Description").toText().toStdString();
    EXPECT_EQ(line->value("Notes").toString(), "0") << "a new line's cell never given a value is blank";
    EXPECT_EQ(line->value("ReceivedDate").toDate(), given);
    f->model()->revertRow();
}

// A second item chosen for the same line replaces the item's cells and its
// supplier code, keeps the supplier the first choice gave the line (the
// window's, so no question), and leaves the defaults the first choice gave
// the blank cells: a job card changed on the header meanwhile is not taken.
TEST_F(PurchaseOrderWindowTest, ASecondItemForTheSameLineKeepsItsSupplierAndDefaults)
{
    db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, LastPaid, SuppCode, DutyRate) "
                "VALUES ('00', '000', 'P1', 'Pliers', 3, 'A', 5), ('00', '000', 'P2', 'Spanner', 4, 'B', 7)");
    PurchOrdCapture *f = retrieve("0041");
    ASSERT_TRUE(f);
    box(f, "SuppCode")->setText("S2");
    box(f, "BranchCode")->setText("001");
    box(f, "OrderNo")->setProperty("Tag", QStringLiteral("J7"));
    f->grid()->setCurrentIndex(f->model()->index(f->model()->newRowLine(), f->GetColumnNo("StockCode")));
    ScriptedMsg msg(gtestMsgFailure()); // no question at either choice
    f->InsertStockDetails("000", "P1");
    const int row = f->grid()->currentIndex().row();
    ASSERT_EQ(text(f, row, "Supplier"), "S2");
    box(f, "OrderNo")->setProperty("Tag", QStringLiteral("J9"));
    f->InsertStockDetails("000", "P2");
    EXPECT_EQ(f->grid()->currentIndex().row(), row);
    EXPECT_EQ(text(f, row, "StockCode"), "P2");
    EXPECT_EQ(text(f, row, "Description"), "Spanner");
    EXPECT_EQ(text(f, row, "SupCode"), "B");
    EXPECT_EQ(cell(f, row, "OrdPrice"), 4);
    EXPECT_EQ(cell(f, row, "DutyRate"), 7);
    EXPECT_EQ(text(f, row, "Supplier"), "S2");
    EXPECT_EQ(text(f, row, "SupplierBranchCode"), "001");
    EXPECT_EQ(text(f, row, "JobOrBatchNo"), "J7") << "only cells still blank take a default";
    EXPECT_TRUE(msg.done());
    f->model()->revertRow();
}

namespace {

// A mouse event of the right button on the grid, at the middle of a column
// (x given for a point outside every column).
void rightButton(PurchOrdCapture *f, QEvent::Type type, int column, std::optional<int> x = std::nullopt)
{
    QWidget *viewport = f->grid()->viewport();
    const QPoint at(x ? *x : f->grid()->columnViewportPosition(column) + f->grid()->columnWidth(column) / 2, 10);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::RightButton;
    QMouseEvent e(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
}

} // namespace

// With arranging on, a right-button drag of column 7 onto column 3 gives 3-6
// the numbers 4-7 and the moved one 3; 3 onto 7 puts them back; a drop on no
// column, or with arranging off, moves nothing; a release on the column
// pressed is a right click and shows the menu.
TEST_F(PurchaseOrderWindowTest, DraggingAColumnWithTheRightButtonRenumbersTheViewsLayout)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    f->show();
    for (int c = 0; c < f->model()->columnCount(); ++c) f->grid()->setColumnWidth(c, 40);
    const auto layout = [&] {
        QStringList fields;
        Statement st(*db, "SELECT FieldName FROM SavedFormLayout WHERE FormName = 'LocalPurchaseOrders' AND FormView = "
                          "'Create New Purchase Order' AND FieldColNo BETWEEN 2 AND 8 ORDER BY FieldColNo");
        while (st.step()) fields << st.readText(0);
        return fields.join(u' ').toStdString();
    };
    const std::string original = "StockCode Description OrderNo IndentNo Supplier SupplierBranchCode SupCode";
    ASSERT_EQ(layout(), original);
    const auto drag = [&](int from, int to, std::optional<int> x = std::nullopt) {
        for (int c = 0; c < f->model()->columnCount(); ++c) f->grid()->setColumnWidth(c, 40);
        rightButton(f, QEvent::MouseButtonPress, from);
        rightButton(f, QEvent::MouseMove, to, x);
        rightButton(f, QEvent::MouseButtonRelease, to, x);
    };

    setPurchaseOrderDragMode(true);
    rightButton(f, QEvent::MouseButtonPress, 7);
    EXPECT_TRUE(f->columnDragActive());
    EXPECT_EQ(f->grid()->currentIndex().column(), 7) << "the dragged column is the current one";
    rightButton(f, QEvent::MouseButtonRelease, 3);
    EXPECT_FALSE(f->columnDragActive());
    EXPECT_EQ(layout(), "StockCode SupplierBranchCode Description OrderNo IndentNo Supplier SupCode");
    EXPECT_EQ(f->GetColumnNo("SupplierBranchCode"), 3) << "the grid shows the new order";
    EXPECT_EQ(f->grid()->currentIndex().column(), 3);
    EXPECT_TRUE(f->grid()->selectionModel()->isSelected(f->model()->index(0, 3)));
    EXPECT_FALSE(RtClick::openMenu()) << "a drop shows no menu";

    drag(3, 7);
    EXPECT_EQ(layout(), original);
    drag(7, -1, -5); // released left of the grid: on no column
    EXPECT_EQ(layout(), original);
    EXPECT_FALSE(f->columnDragActive());

    // A press and release on one column is a right click: the menu, to switch arranging off.
    drag(4, 4);
    EXPECT_EQ(layout(), original);
    ASSERT_TRUE(RtClick::openMenu());
    EXPECT_EQ(RtClick::openMenu()->action(MenuItem::Paste)->text(), "Disable Arrange Cols");
    RtClick::openMenu()->close();

    setPurchaseOrderDragMode(false);
    rightButton(f, QEvent::MouseButtonPress, 7);
    EXPECT_FALSE(f->columnDragActive());
    if (RtClick *menu = RtClick::openMenu()) menu->close();
    rightButton(f, QEvent::MouseButtonRelease, 3);
    EXPECT_EQ(layout(), original) << "with arranging off nothing moves";
}

// While a column is dragged the grid scrolls one column at a time in its edge
// zones: right while columns remain to the right, left back again; in the
// middle it stays. A drop ends the drag.
TEST_F(PurchaseOrderWindowTest, AColumnDraggedIntoAnEdgeZoneScrollsTheGridOneColumn)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    f->resize(600, f->height());
    f->show();
    QTableView *grid = f->grid();
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int c = 0; c < f->model()->columnCount(); ++c) grid->setColumnWidth(c, 60);
    const int width = grid->viewport()->width();
    const auto leftmost = [&] { return grid->columnAt(0); };
    const auto moveTo = [&](int x) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the scrolls are paced
        rightButton(f, QEvent::MouseMove, 0, x);
    };
    setPurchaseOrderDragMode(true);
    rightButton(f, QEvent::MouseButtonPress, 2);
    ASSERT_TRUE(f->columnDragActive());
    ASSERT_EQ(leftmost(), 0);
    moveTo(width / 2);
    EXPECT_EQ(leftmost(), 0) << "the middle scrolls nothing";
    moveTo(width - 3);
    EXPECT_EQ(leftmost(), 1);
    moveTo(width + 40); // beyond the right edge
    EXPECT_EQ(leftmost(), 2);
    moveTo(3);
    EXPECT_EQ(leftmost(), 1);
    moveTo(-40);
    EXPECT_EQ(leftmost(), 0);
    rightButton(f, QEvent::MouseButtonRelease, 0, -5); // on no column: nothing moves
    EXPECT_FALSE(f->columnDragActive());
    setPurchaseOrderDragMode(false);
}

// The left button pressed on an option at one point and let go at another.
void pressAndLetGo(QRadioButton *r, QPointF at, QPointF letGo)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, r->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(r, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, letGo, r->mapToGlobal(letGo), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(r, &release);
}

// An option is chosen by a mouse click anywhere on it, beside its caption
// too, and the buttons follow it: Import, then Indent Number.
TEST_F(PurchaseOrderWindowTest, AClickBesideAnOptionsCaptionChoosesIt)
{
    const auto clickRightEdge = [](QRadioButton *r) {
        const QPointF at(r->width() - 3, r->height() / 2);
        ASSERT_GT(at.x(), r->sizeHint().width()) << "the point lies beside the caption";
        pressAndLetGo(r, at, at);
    };
    auto *import = selection->findChild<QRadioButton *>("Import");
    auto *indent = selection->findChild<QRadioButton *>("IndentNo");
    clickRightEdge(import);
    EXPECT_TRUE(import->isChecked());
    clickRightEdge(indent);
    EXPECT_TRUE(indent->isChecked());
    EXPECT_FALSE(selection->findChild<QPushButton *>("CreateNew")->isEnabled());
    EXPECT_TRUE(selection->findChild<QPushButton *>("RetrieveCosting")->isEnabled());
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->selection().type, OrderType::Import);
    EXPECT_EQ(f->selection().key, OrderKey::IndentNo);
}

// A key option pressed and let go off it is still chosen, as the buttons that
// follow the release say: the option shown and the buttons offered agree.
TEST_F(PurchaseOrderWindowTest, AKeyOptionLetGoOffItIsChosenWithItsButtons)
{
    const auto pressAndLetGoBelow = [](QRadioButton *r) {
        pressAndLetGo(r, QPointF(r->width() / 2, r->height() / 2), QPointF(r->width() / 2, r->height() * 3));
    };
    auto *indent = selection->findChild<QRadioButton *>("IndentNo");
    auto *orderNo = selection->findChild<QRadioButton *>("OrderNo");
    pressAndLetGoBelow(indent);
    EXPECT_TRUE(indent->isChecked());
    EXPECT_FALSE(orderNo->isChecked());
    EXPECT_FALSE(selection->findChild<QPushButton *>("CreateNew")->isEnabled());
    EXPECT_TRUE(selection->findChild<QPushButton *>("RetrieveCosting")->isEnabled());
    pressAndLetGoBelow(orderNo);
    EXPECT_TRUE(orderNo->isChecked());
    EXPECT_TRUE(selection->findChild<QPushButton *>("CreateNew")->isEnabled());
    EXPECT_FALSE(selection->findChild<QPushButton *>("RetrieveCosting")->isEnabled());
}

// After the order or expected date is allocated the grid stands on the first
// line again, its column kept; the other allocations leave no line current.
TEST_F(PurchaseOrderWindowTest, AllocatingADateBringsTheGridBackToTheFirstLine)
{
    db->execute("WITH RECURSIVE m(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM m WHERE p < 12) INSERT INTO "
                "FinancialCalendar (Period, PeriodEndDate, CompanyCode) SELECT p, date('2024-01-01', '+' || p || "
                "' months', '-1 day'), '00' FROM m");
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, QtyToOrder) VALUES "
                "('00', '000', 'S101', '0040', 2), ('00', '000', 'S100', '0040', 3)");
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    ASSERT_GE(f->model()->rowCount(), 3);
    const int qty = f->GetColumnNo("QtyToOrder");
    struct Case {
        PurchaseOrderAllocation allocation;
        const char *box;
        const char *value;
        int row; // the grid's current line afterwards (-1: none)
    };
    const Case cases[] = {
            {PurchaseOrderAllocation::ExpectedDate, "ExpectedDate", "2024-03-10", 0},
            {PurchaseOrderAllocation::OrderDate, "OrderDate", "2024-02-01", 0},
            {PurchaseOrderAllocation::IndentNo, "IndentNo", "IND9", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        f->grid()->setCurrentIndex(f->model()->index(2, qty));
        box(f, c.box)->setText(QString::fromLatin1(c.value));
        {
            ScriptedMsg msg(gtestMsgFailure()); // no box: every value is taken
            f->allocate(c.allocation);
        }
        EXPECT_EQ(f->grid()->currentIndex().row(), c.row);
        if (c.row >= 0) {
            EXPECT_EQ(f->grid()->currentIndex().column(), qty);
        }
    }
}

// What the clerk reads on the order window: the six buttons' captions, each
// header box's label, the totals right-aligned, the three totals' tips, the
// notes under their label and held to 64,000 characters, and the grid known
// by its tag to the column drag.
TEST_F(PurchaseOrderWindowTest, TheOrderWindowReadsAsDesigned)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    const std::pair<const char *, const char *> buttons[] = {
            {"Exit", "E&xit"}, {"ButtonPrint", "&Print Order"},    {"PlaceOnOrder", "Place &Order"},
            {"Cost", "&Cost"}, {"PrintCosting", "Print Cos&ting"}, {"Receive", "&Receive Goods"}};
    for (const auto &[name, caption] : buttons) {
        SCOPED_TRACE(name);
        auto *b = f->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text(), QString::fromLatin1(caption));
    }

    struct BoxCase {
        const char *box;
        const char *label;
        bool right;
        const char *tip;
    };
    const BoxCase boxes[] = {
            {"ExpectedLocalFOB", "Estimated Cost at last cost price", true,
             "This is the expected total cost of the order at previous unit cost prices."},
            {"ForeignFOB", "Suppliers Currency Amount", true,
             "Amount in suppliers currency (calculated by the system)"},
            {"ExchangeRate", "Exchange Rate (Factor)", true,
             "An exchange rate (factor) to used to cost the items into your trading currency."},
            {"LocalFOB", "Local Currency Amount", true, ""},
            {"ShippingCosts", "Shipping Costs", true, ""},
            {"DutyCosts", "Total Duty", true, ""},
            {"TotalCostOfIndent", "Total Cost Of Indent", true, ""},
            {"OrderNo", "Order #", false, ""},
            {"IndentNo", "Indent #", false, ""},
            {"BranchCode", "Branch", false, ""},
            {"SuppCode", "Supplier", false, ""},
            {"OrderDate", "Order Date", false, ""},
            {"ExpectedDate", "Expected Date", false, ""},
            {"ReceivedDate", "Received Date", false, ""},
            {"SupplierReference", "Supplier Ref", false, ""},
    };
    for (const BoxCase &c : boxes) {
        SCOPED_TRACE(c.box);
        auto *box = f->findChild<QLineEdit *>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box);
        const QLabel *label = nullptr;
        for (const QLabel *l : f->findChildren<QLabel *>())
            if (l->buddy() == box) label = l;
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(bool(box->alignment() & Qt::AlignRight), c.right);
        EXPECT_EQ(box->toolTip(), QString::fromLatin1(c.tip));
    }

    auto *notesLabel = f->findChild<QLabel *>(QStringLiteral("lblNotes"));
    ASSERT_TRUE(notesLabel);
    EXPECT_EQ(notesLabel->text(), QStringLiteral("Notes / Special Instructions"));
    auto *notes = f->findChild<QPlainTextEdit *>(QStringLiteral("txtOrderNotes"));
    ASSERT_TRUE(notes);
    notes->setPlainText(QString(64005, QLatin1Char('n')));
    EXPECT_EQ(notes->toPlainText().size(), 64000);
    EXPECT_EQ(f->grid()->property("Tag").toString(), QStringLiteral("PurchaseOrderTDBGridS1"));
}

TEST_F(PurchaseOrderWindowTest, TheOrderWindowOpensAcrossTheMainWindowAndExitClosesItRestored)
{
    QMdiArea area;
    PurchOrdCapture *f = retrieveInArea(area, "0040");
    ASSERT_TRUE(f);
    QMdiSubWindow *sub = formSubWindow(f);
    ASSERT_TRUE(sub);
    // As wide as the main window less 200 twips, 50 twips from its left edge, a little above the middle.
    EXPECT_EQ(sub->x(), twipsToPixels(50));
    EXPECT_EQ(sub->width(), area.viewport()->width() - twipsToPixels(200));
    EXPECT_NEAR(sub->y(), (area.viewport()->height() - sub->height()) / 2 - twipsToPixels(200), 1);
    EXPECT_EQ(f->grid()->width(), f->width());

    // Minimised, the grid keeps its size; restored, it fills the window again.
    const QSize gridSize = f->grid()->size();
    sub->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->grid()->size(), gridSize);
    sub->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->grid()->width(), f->width());

    // Closed maximised from Exit, it leaves no window maximised in its place.
    auto *other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(sub);
    sub->showMaximized();
    f->Exit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(other->isMaximized());
    FormRegistry::global().closeAll();
    FormRegistry::global().setMdiArea(nullptr);
}

// The window is centred at its full height as it loads; the costing and
// check-in views are made lower afterwards and keep that top, so every view
// opens at the same height in the main window, only shorter.
TEST_F(PurchaseOrderWindowTest, TheCostingViewsKeepTheTopTheWindowWasCentredAt)
{
    QMdiArea area;
    PurchOrdCapture *order = retrieveInArea(area, "0040");
    ASSERT_TRUE(order);
    const int createTop = formSubWindow(order)->y();
    const int createHeight = formSubWindow(order)->height();
    for (OrderView view : {OrderView::Costing, OrderView::CheckIn}) {
        PurchOrdCapture *f = retrieveAs(view, "Import", "IndentNo", "IND1");
        ASSERT_TRUE(f);
        QMdiSubWindow *sub = formSubWindow(f);
        ASSERT_TRUE(sub);
        EXPECT_LT(sub->height(), createHeight);
        EXPECT_EQ(sub->y(), createTop) << f->caption().toStdString();
        EXPECT_EQ(sub->x(), twipsToPixels(50));
    }
    FormRegistry::global().closeAll();
    FormRegistry::global().setMdiArea(nullptr);
}

// A right click on a column's heading is a right click on the grid: the
// grid's menu, on that column, whose Hide Column hides it. With arranging
// on, a press there starts the column's drag and shows no menu.
TEST_F(PurchaseOrderWindowTest, ARightClickOnAColumnsHeadingShowsTheGridsMenuOnThatColumn)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    f->show();
    for (int c = 0; c < f->model()->columnCount(); ++c) f->grid()->setColumnWidth(c, 40);
    QWidget *heading = f->grid()->horizontalHeader()->viewport();
    const auto rightButtonOnHeading = [&](QEvent::Type type, int column) {
        const QPoint at(f->grid()->columnViewportPosition(column) + f->grid()->columnWidth(column) / 2, 5);
        QMouseEvent e(type, at, heading->mapToGlobal(at), Qt::RightButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(heading, &e);
    };
    const int description = f->GetColumnNo("Description");
    ASSERT_GT(description, 0);

    setPurchaseOrderDragMode(true);
    rightButtonOnHeading(QEvent::MouseButtonPress, description);
    EXPECT_TRUE(f->columnDragActive());
    EXPECT_FALSE(RtClick::openMenu()) << "a press in arranging starts a drag";
    rightButtonOnHeading(QEvent::MouseButtonRelease, description + 2);
    EXPECT_FALSE(f->columnDragActive());
    setPurchaseOrderDragMode(false);
    f->resetLayout();
    for (int c = 0; c < f->model()->columnCount(); ++c) f->grid()->setColumnWidth(c, 40);

    f->grid()->setCurrentIndex(f->model()->index(0, 0));
    rightButtonOnHeading(QEvent::MouseButtonPress, description);
    rightButtonOnHeading(QEvent::MouseButtonRelease, description);
    RtClick *menu = RtClick::openMenu();
    ASSERT_TRUE(menu) << "the heading shows the grid's menu";
    EXPECT_EQ(menu->action(MenuItem::Paste)->text(), "Enable Arrange Cols");
    EXPECT_EQ(menu->action(MenuItem::MemoEdit)->text(), "Hide Column");
    EXPECT_EQ(f->grid()->currentIndex().column(), description);
    EXPECT_EQ(f->grid()->currentIndex().row(), 0) << "the line stays";
    menu->action(MenuItem::MemoEdit)->trigger();
    if (RtClick *still = RtClick::openMenu()) still->close();
    EXPECT_EQ(one("SELECT FieldVisible FROM SavedFormLayout WHERE FormName = 'LocalPurchaseOrders' AND FormView = "
                  "'Create New Purchase Order' AND FieldName = 'Description'"),
              "0");
}

// A column drag left unfinished when the clerk went to another window ends
// when the order window becomes the active one again.
TEST_F(PurchaseOrderWindowTest, ComingBackToTheOrderWindowEndsAnUnfinishedColumnDrag)
{
    QMdiArea area;
    PurchOrdCapture *f = retrieveInArea(area, "0040");
    ASSERT_TRUE(f);
    auto *other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(formSubWindow(f));
    setPurchaseOrderDragMode(true);
    rightButton(f, QEvent::MouseButtonPress, 5);
    ASSERT_TRUE(f->columnDragActive());
    area.setActiveSubWindow(other);
    EXPECT_TRUE(f->columnDragActive()) << "only coming back ends it";
    area.setActiveSubWindow(formSubWindow(f));
    EXPECT_FALSE(f->columnDragActive());
    FormRegistry::global().closeAll();
    FormRegistry::global().setMdiArea(nullptr);
}

// The duty breakdown window opens in its normal state, 5500 twips wide, also
// over an order window the clerk has maximised, and so again when it is shown
// while open; each time it becomes the active window again, it stands on its
// first cell.
TEST_F(PurchaseOrderWindowTest, ComingBackToTheDutyBreakdownPutsItOnItsFirstCell)
{
    QMdiArea area;
    area.resize(1400, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    PurchOrdCapture *f = retrieveIndentForCosting();
    ASSERT_TRUE(f);
    formSubWindow(f)->showMaximized();
    area.setActiveSubWindow(formSubWindow(f));
    ASSERT_TRUE(formSubWindow(f)->isMaximized());
    f->DutyCosts_DblClick();
    ArrayGrid *grid = ArrayGrid::current();
    ASSERT_TRUE(grid);
    EXPECT_EQ(area.activeSubWindow(), formSubWindow(grid));
    EXPECT_FALSE(formSubWindow(grid)->isMaximized());
    EXPECT_EQ(grid->width(), twipsToPixels(5500));
    formSubWindow(f)->showNormal();
    area.setActiveSubWindow(formSubWindow(grid));
    EXPECT_EQ(grid->grid()->currentIndex(), grid->model()->index(0, 0));
    grid->grid()->setCurrentIndex(grid->model()->index(1, 2));
    area.setActiveSubWindow(formSubWindow(f));
    EXPECT_EQ(grid->grid()->currentIndex(), grid->model()->index(1, 2)) << "leaving it moves nothing";
    area.setActiveSubWindow(formSubWindow(grid));
    EXPECT_EQ(grid->grid()->currentIndex(), grid->model()->index(0, 0));
    // Shown again while open, over the order window maximised since (and
    // after the clerk minimised it): in its normal state again, not maximised
    // with the window it came from.
    formSubWindow(f)->showMaximized();
    area.setActiveSubWindow(formSubWindow(f));
    ASSERT_TRUE(formSubWindow(f)->isMaximized());
    for (int shown = 0; shown < 2; ++shown) {
        f->DutyCosts_DblClick();
        EXPECT_EQ(area.activeSubWindow(), formSubWindow(grid)) << shown;
        EXPECT_FALSE(formSubWindow(grid)->isMaximized()) << shown;
        EXPECT_FALSE(formSubWindow(grid)->isMinimized()) << shown;
        EXPECT_EQ(grid->width(), twipsToPixels(5500)) << shown;
        formSubWindow(grid)->showMinimized();
    }
    FormRegistry::global().closeAll();
    FormRegistry::global().setMdiArea(nullptr);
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

// An order continued with its outstanding lines: a line added to it owes
// nothing until it is placed, yet it stays in the window through an
// allocation, and Place Order places it with the others.
TEST_F(PurchaseOrderWindowTest, ALineAddedToAnOutstandingOrderStaysAndIsPlaced)
{
    db->execute("WITH RECURSIVE m(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM m WHERE p < 12) INSERT INTO "
                "FinancialCalendar (Period, PeriodEndDate, CompanyCode) SELECT p, date('2024-01-01', '+' || p || "
                "' months', '-1 day'), '00' FROM m");
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, QtyToOrder, BalOwing, "
                "OrderPlaced) VALUES ('00', '000', 'S100', '0060', 2, 2, 1)");
    selection->findChild<QRadioButton *>("OutStanding")->setChecked(true);
    PurchOrdCapture *f = retrieve("0060");
    ASSERT_TRUE(f);
    ASSERT_EQ(f->model()->newRowLine(), 1);
    type(f, 1, "QtyToOrder", "5");
    ASSERT_TRUE(f->model()->submitRow());
    ASSERT_EQ(one("SELECT count(*) FROM PurchaseOrders WHERE OrderNo = '0060'"), "2");
    box(f, "ExpectedDate")->setText("2024-03-10");
    box(f, "OrderDate")->setText("2024-02-01");
    box(f, "SuppCode")->setText("S1");
    {
        ScriptedMsg msg(gtestMsgFailure());
        f->allocate(PurchaseOrderAllocation::ExpectedDate);
    }
    EXPECT_EQ(f->model()->newRowLine(), 2) << "both lines stay in the window";
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Update Successfull", vbOK);
        button(f, "PlaceOnOrder")->click();
    }
    EXPECT_EQ(one("SELECT group_concat(OrderPlaced || '/' || BalOwing, '|') FROM PurchaseOrders WHERE OrderNo = "
                  "'0060'"),
              "1/2.0|1/5.0");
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

// The costing run ends on the order's first line: the grid stands there, in
// the column the clerk was in, so that what is typed next goes to that line.
TEST_F(PurchaseOrderWindowTest, CostingBringsTheGridBackToTheFirstLine)
{
    PurchOrdCapture *f = retrieveIndentForCosting();
    ASSERT_TRUE(f);
    ASSERT_GE(f->model()->rowCount(), 2);
    const int received = f->GetColumnNo("QtyReceived");
    f->grid()->setCurrentIndex(f->model()->index(1, received));
    box(f, "LocalFOB")->setText("1200");
    {
        ScriptedMsg msg(gtestMsgFailure());
        button(f, "Cost")->click();
    }
    EXPECT_EQ(f->grid()->currentIndex().row(), 0);
    EXPECT_EQ(f->grid()->currentIndex().column(), received);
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
    EXPECT_TRUE(f->findChild<QPushButton *>("PrintCosting")->isEnabled());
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

    // A pick in the "Bills Of Material" list for the editor takes the finished
    // good, minimises the list and keeps its Tag.
    registerPurchaseOrderRows();
    // A value picked in the selection's "Select" list goes into its criterion;
    // the list is minimised and keeps its Tag.
    const RecordedListPick value = pickInList(QStringLiteral("Select"), QStringLiteral("PurchOrdPick"), {"0041"});
    EXPECT_EQ(value.outcome, ListOutcome::Handled);
    EXPECT_EQ(selection->findChild<QLineEdit *>("SelectCriteria")->text(), "0041");
    EXPECT_EQ(value.tagCleared, 0);
    EXPECT_EQ(value.after, AfterPick::Minimise);
    const RecordedListPick r =
            pickInList(QStringLiteral("Bills Of Material"), QStringLiteral("BillOfMaterials"), {"K1", "Kit"});
    EXPECT_EQ(r.outcome, ListOutcome::Handled);
    EXPECT_EQ(f->box("Branch")->text(), "K1");
    EXPECT_EQ(f->box("IndentNo")->text(), "Kit");
    EXPECT_EQ(r.tagCleared, 0);
    EXPECT_EQ(r.after, AfterPick::Minimise);
}


// Each press of the menu's "&Bill Of Materials" gives the editor its own width
// again and puts it 500 twips from the left, whatever the clerk made of it;
// its height and top stay.
TEST_F(PurchaseOrderWindowTest, EachOpeningGivesTheBillOfMaterialsEditorItsWidthAndLeftEdge)
{
    BillOfMaterialsForm *f = OpenBillOfMaterialsEditor(db);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->width(), twipsToPixels(BillOfMaterialsForm::kWidthTwips));
    EXPECT_NEAR(formLeftTwips(f), 500, 15) << "within a pixel";
    resizeForm(f, QSize(f->width() - 200, f->height() + 40));
    moveFormTwips(f, 1500, formTopTwips(f) + 150);
    const int height = f->height();
    const int top = formTopTwips(f);
    ASSERT_EQ(OpenBillOfMaterialsEditor(db), f);
    EXPECT_EQ(f->width(), twipsToPixels(BillOfMaterialsForm::kWidthTwips));
    EXPECT_EQ(f->height(), height);
    EXPECT_NEAR(formLeftTwips(f), 500, 15) << "within a pixel";
    EXPECT_EQ(formTopTwips(f), top);
}

TEST_F(PurchaseOrderWindowTest, TheBillOfMaterialsEditorClosedMaximisedByExitLeavesNoWindowMaximised)
{
    QMdiArea area;
    area.resize(1400, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    BillOfMaterialsForm *f = OpenBillOfMaterialsEditor(db);
    ASSERT_TRUE(f);
    QMdiSubWindow *sub = formSubWindow(f);
    ASSERT_TRUE(sub);
    area.addSubWindow(new QWidget)->show();
    area.setActiveSubWindow(sub);
    sub->showMaximized();
    f->Exit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Neither the window behind nor the Bills Of Material list opened with the editor.
    for (QMdiSubWindow *w : area.subWindowList()) EXPECT_FALSE(w->isMaximized()) << w->windowTitle().toStdString();
    FormRegistry::global().closeAll();
    FormRegistry::global().setMdiArea(nullptr);
}


namespace {

void dropOnControl(QWidget *target, const PickDrag &drag) { dropPickRow(target, drag); }

QString today() { return vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")); }

} // namespace

// A supplier picked for the order: its code, name and branch as the list has
// them and the branch's name; a branch the company has not set up is said,
// its name left empty, and the other boxes are written all the same.
TEST_F(PurchaseOrderWindowTest, APickedSupplierFillsTheOrderWithItsBranch)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_NE(f, nullptr);
    registerPurchaseOrderRows();
    const struct {
        const char *branch;
        const char *branchName;
        bool warned;
    } cases[] = {{"001", "North", false}, {"7", "", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.branch);
        ScriptedMsg msg(gtestMsgFailure());
        if (c.warned)
            msg.expect({"Invalid Branch Code", vbOK, QStringLiteral("Branch - 007 - not found!"),
                        MsgIcon::Exclamation, MsgButtons::OK});
        PickSelection s;
        s.caption = keys::picklists::SuppliersCaption.toString();
        s.code = QStringLiteral("S9");
        s.name = QStringLiteral("Steel Nine");
        s.branch = s.recordBranch = QString::fromLatin1(c.branch);
        const RecordedMasterPick pick = pickInMasterList(keys::suppliers::PurchOrdCapture.toString(), s);
        EXPECT_EQ(pick.outcome, PickOutcome::Handled);
        EXPECT_TRUE(pick.minimised);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(box(f, "SuppCode")->text(), "S9");
        EXPECT_EQ(box(f, "Suppname")->text(), "Steel Nine");
        EXPECT_EQ(box(f, "BranchCode")->text(), c.branch); // as the list has it
        EXPECT_EQ(box(f, "Branch")->text(), c.branchName);
    }
}

// Every view of the order window: which controls it offers, shows and where
// its grid stands, and whether its grid takes new lines; a new order is dated today, at rate 1 when local,
// and a new local order is its own indent; a local order whose lines carry no factor reads rate 1.
TEST_F(PurchaseOrderWindowTest, EachViewOffersShowsAndPlacesItsOwnControls)
{
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, IndentNo, QtyToOrder, "
                "ForeignFactor, ExpectedDt, Imported) VALUES ('00', '000', 'S100', '0050', 'IND1', 1, 2, '2024-03-10', "
                "1)");
    const struct {
        const char *name;
        OrderView view;
        const char *type, *key, *forValue;
        bool orderNoEnabled, notes, costing;
        const char *orderNo, *indentNo, *exchangeRate;
        bool datedToday, suppliersList;
    } views[] = {
            {"new local", OrderView::CreateNew, "Local", "OrderNo", "0042", true, true, false, "0042", "0042", "1", true,
             true},
            {"new import", OrderView::CreateNew, "Import", "OrderNo", "0043", true, true, false, "0043", "", "", true,
             false},
            {"continued", OrderView::ContinueCreate, "Local", "OrderNo", "0040", true, true, false, "0040", "", "1", false,
             false},
            {"continued indent", OrderView::ContinueCreate, "Import", "IndentNo", "IND1", false, false, false, "",
             "IND1", "2", false, false},
            {"costing", OrderView::Costing, "Import", "IndentNo", "IND1", false, false, true, "", "IND1", "2", false,
             false},
            {"checking in", OrderView::CheckIn, "Import", "Supplier", "IND1", false, false, true, "", "IND1", "", false,
             false},
    };
    CustPickList *suppliers = pickListInstance(PickListKind::Suppliers);
    ASSERT_TRUE(suppliers);
    for (const auto &v : views) {
        SCOPED_TRACE(v.name);
        suppliers->minimise();
        PurchOrdCapture *f = retrieveAs(v.view, v.type, v.key, v.forValue);
        ASSERT_TRUE(f);
        // A new local order opens the suppliers list for it, with an empty code search.
        EXPECT_EQ(!suppliers->isMinimised(), v.suppliersList);
        EXPECT_EQ(formTag(suppliers), v.suppliersList ? "PurchOrdCapture" : "");
        EXPECT_EQ(box(f, "OrderNo")->isEnabled(), v.orderNoEnabled);
        EXPECT_EQ(box(f, "OrderNo")->text(), v.orderNo);
        EXPECT_EQ(box(f, "IndentNo")->text(), v.indentNo);
        EXPECT_EQ(box(f, "ExchangeRate")->text(), v.exchangeRate);
        auto *notes = f->findChild<QWidget *>("txtOrderNotes");
        EXPECT_EQ(notes->isEnabled(), v.notes);
        EXPECT_EQ(notes->isVisibleTo(f), !v.costing);
        EXPECT_EQ(f->findChild<QWidget *>("lblNotes")->isVisibleTo(f), !v.costing);
        EXPECT_EQ(f->grid()->y(), twipsToPixels(v.costing ? 1680 : 2280));
        // Only the creating views take new lines (whose keys the window fills).
        EXPECT_EQ(f->model()->newRowLine() >= 0, !v.costing);
        EXPECT_EQ(f->height(), twipsToPixels(v.costing ? 3252 : 5628));
        for (const char *b : {"Cost", "PrintCosting", "Receive"}) EXPECT_EQ(button(f, b)->isEnabled(), v.costing) << b;
        EXPECT_EQ(button(f, "ButtonPrint")->isEnabled(), !v.costing);
        EXPECT_EQ(button(f, "PlaceOnOrder")->text(), v.costing ? "Accounts" : "Place &Order");
        EXPECT_EQ(box(f, "OrderDate")->text(), v.datedToday ? today() : QString());
        EXPECT_EQ(box(f, "ReceivedDate")->text(), v.view == OrderView::CheckIn ? today() : QString());
        EXPECT_EQ(f->model()->allowsAdd(), !v.costing);
    }
    FormRegistry::global().closeAll();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A continued order shows its first line's branch. A blank one stays blank
// (not the selection's "000"), so placing the order writes it blank.
TEST_F(PurchaseOrderWindowTest, AContinuedOrderTakesItsFirstLinesBranchAndABlankOneIsPlacedBlank)
{
    db->execute("WITH RECURSIVE m(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM m WHERE p < 12) INSERT INTO "
                "FinancialCalendar (Period, PeriodEndDate, CompanyCode) SELECT p, date('2024-01-01', '+' || p || "
                "' months', '-1 day'), '00' FROM m");
    db->execute("UPDATE PurchaseOrders SET SupplierBranchCode = '001' WHERE OrderNo = '0041'");
    PurchOrdCapture *g = retrieve("0041");
    ASSERT_TRUE(g);
    EXPECT_EQ(box(g, "BranchCode")->text(), "001");
    EXPECT_EQ(box(g, "Branch")->text(), "North");

    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    EXPECT_EQ(box(f, "BranchCode")->text(), "");
    // The name stays the selection's, which opens with its branch name empty.
    EXPECT_EQ(box(f, "Branch")->text(), "") << "the name stays the selection's";
    box(f, "ExpectedDate")->setText("2024-03-10");
    box(f, "OrderDate")->setText("2024-02-01");
    box(f, "SuppCode")->setText("S1");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Update Successfull", vbOK);
        button(f, "PlaceOnOrder")->click();
    }
    EXPECT_EQ(one("SELECT OrderPlaced || '|' || quote(SupplierBranchCode) FROM PurchaseOrders WHERE OrderNo = '0040'"),
              "1|''");
}

// A supplier row dropped on the supplier's code or name fills both; a row of
// any other list is refused with its message and writes nothing; the supplier
// list is put away either way.
TEST_F(PurchaseOrderWindowTest, OnlyASupplierRowDroppedOnTheSupplierIsTaken)
{
    ASSERT_TRUE(pickListInstance(PickListKind::Suppliers));
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    f->show();
    const struct {
        const char *target;
        PickDrag drag;
        bool taken;
    } cases[] = {
            {"SuppCode", {"SuppliersCode", "S1", "Steel Supplies", "000"}, true},
            {"Suppname", {"SuppliersCode", "S2", "Saw Mills", "000"}, true},
            {"SuppCode", {"CustomersCode", "C1", "Customer One", "000"}, false},
            {"Suppname", {"Stock ItemsCode", "S100", "Hammer", "000"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.drag.key.toStdString());
        box(f, "SuppCode")->setText("OLD");
        box(f, "Suppname")->setText("Old Name");
        box(f, "OrderNo")->setFocus();
        f->SuppCode_DblClick();
        {
            ScriptedMsg msg(gtestMsgFailure());
            if (!c.taken)
                msg.expect(ExpectedBox{"Drag And Drop Incompatible", vbOK, "Only suppliers may be dropped onto this field",
                                       MsgIcon::None, MsgButtons::OK});
            dropOnControl(box(f, c.target), c.drag);
        }
        EXPECT_EQ(box(f, "SuppCode")->text(), c.taken ? c.drag.code : QString("OLD"));
        EXPECT_EQ(box(f, "Suppname")->text(), c.taken ? c.drag.name : QString("Old Name"));
        if (!c.taken) {
            EXPECT_EQ(f->focusWidget(), box(f, "SuppCode")) << "the focus back in the supplier's box";
        }
        QCoreApplication::sendPostedEvents(); // the list is put away once the drag is over
        EXPECT_TRUE(pickList(PickListKind::Suppliers)->isMinimised());
    }
    // The windows close, and the events the list left run, while the company
    // database is still open (the fixture closes it before the next case).
    FormRegistry::global().closeAll();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A double click on each date box, and the button beside it, opens the date
// picker on that box.
TEST_F(PurchaseOrderWindowTest, EachDateBoxAndItsButtonOpenTheDatePickerOnIt)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    f->show();
    for (const char *name : {"OrderDate", "ExpectedDate", "ReceivedDate"}) {
        SCOPED_TRACE(name);
        QLineEdit *b = box(f, name);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), b->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &dbl);
        ASSERT_TRUE(Calendar::openPicker());
        EXPECT_EQ(CalendarTargetControl.data(), b);
        Calendar::openPicker()->close();
        CalendarTargetControl = nullptr;
        f->findChild<QToolButton *>(QStringLiteral("btn") + QLatin1String(name))->click();
        ASSERT_TRUE(Calendar::openPicker());
        EXPECT_EQ(CalendarTargetControl.data(), b);
        Calendar::openPicker()->close();
    }
}

// The selection window takes a value dragged from its list of For values (on
// the For box or the window itself) and a branch dragged from the branch
// list; rows of other lists are ignored.
TEST_F(PurchaseOrderWindowTest, TheSelectionTakesDropsFromItsOwnListsOnly)
{
    auto *forBox = selection->findChild<QLineEdit *>("SelectCriteria");
    auto *branch = selection->findChild<QLineEdit *>("BranchCode");
    selection->btnSelectCriteria_Click();
    dropOnControl(forBox, {"Customers", "C1", "", ""});
    EXPECT_EQ(forBox->text(), "");
    dropOnControl(forBox, {"Select", "0041", "", ""});
    EXPECT_EQ(forBox->text(), "0041");
    selection->RetrievePickList(); // the window's own procedure, as other windows call it
    dropOnControl(selection, {"Select", "0040", "", ""});
    EXPECT_EQ(forBox->text(), "0040");

    selection->btnBranchCode_Click();
    dropOnControl(branch, {"Select", "001", "", ""});
    EXPECT_EQ(branch->text(), "000");
    dropOnControl(branch, {"Select Branch", "001", "North", ""});
    EXPECT_EQ(branch->text(), "001");
    EXPECT_EQ(selection->findChild<QLineEdit *>("BranchName")->text(), "North");
}

} // namespace

// Tab goes through the order window in its own order: the header's boxes (the
// branch's name before its code), the buttons, the small list and date
// buttons, the notes; the lines come after them.
TEST_F(PurchaseOrderWindowTest, TabFollowsTheOrderWindowsOwnOrder)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    const QStringList expected{"Branch",          "BranchCode",      "IndentNo",          "OrderNo",
                               "ExpectedLocalFOB", "ForeignFOB",     "ShippingCosts",     "LocalFOB",
                               "DutyCosts",       "SuppCode",        "Suppname",          "ExchangeRate",
                               "TotalCostOfIndent", "OrderDate",     "ExpectedDate",      "ReceivedDate",
                               "SupplierReference", "Exit",          "ButtonPrint",       "PlaceOnOrder",
                               "Cost",            "PrintCosting",    "Receive",           "btnSuppCode",
                               "btnOrderDate",    "btnExpectedDate", "btnReceivedDate",   "txtOrderNotes",
                               "TDBGridS1"};
    QStringList chain;
    QWidget *w = f->findChild<QWidget *>(QStringLiteral("Branch"));
    ASSERT_NE(w, nullptr);
    for (int step = 0; step < 500 && chain.size() < expected.size(); ++step, w = w->nextInFocusChain())
        if (w->parentWidget() == f && expected.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain << w->objectName();
    EXPECT_EQ(chain, expected);
}

namespace {

// A double click on a row of the layout editor's grid.
void doubleClickRow(QTableView *grid, int line)
{
    const QModelIndex row = grid->model()->index(line, 0);
    grid->scrollTo(row);
    const QPoint at = grid->visualRect(row).center();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &dbl);
}

} // namespace

// The layout editor left open while another order of the same view replaces
// the order window: a column hidden in the editor is hidden in the window
// shown when the editor closes.
TEST_F(PurchaseOrderWindowTest, TheLayoutEditorLaysOutTheOrderWindowShownWhenItCloses)
{
    PurchOrdCapture *first = retrieve("0040");
    ASSERT_TRUE(first);
    FormLayout *editor = FormLayout::showFor(first);
    ASSERT_TRUE(editor);
    PurchOrdCapture *second = retrieve("0041");
    ASSERT_TRUE(second);
    QApplication::processEvents();
    const int description = second->GetColumnNo("Description");
    ASSERT_GE(description, 0);
    ASSERT_FALSE(second->grid()->isColumnHidden(description));

    // A double click on the editor's Description row hides the column.
    auto *grid = editor->findChild<QTableView *>("TDBGridS1");
    ASSERT_TRUE(grid);
    doubleClickRow(grid, description);
    ASSERT_EQ(db->scalar("SELECT FieldVisible FROM SavedFormLayout WHERE FormName = 'LocalPurchaseOrders' AND "
                         "FormView = 'Create New Purchase Order' AND FieldName = 'Description'")
                      .toDouble(),
              0);
    editor->close();
    EXPECT_TRUE(second->grid()->isColumnHidden(description)) << "the window shown takes up the editor's layout";
}

// The order's notes go with the order number it is placed under: an order
// continued and placed under another number keeps its notes there, as typed
// or not; placed again under its own number, nothing is written twice.
TEST_F(PurchaseOrderWindowTest, TheNotesGoWithTheNumberTheOrderIsPlacedUnder)
{
    db->execute("WITH RECURSIVE m(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM m WHERE p < 12) INSERT INTO "
                "FinancialCalendar (Period, PeriodEndDate, CompanyCode) SELECT p, date('2024-01-01', '+' || p || "
                "' months', '-1 day'), '00' FROM m");
    db->execute("INSERT INTO PurchaseOrdersDetails (CompanyCode, BranchCode, OrderNo, OrderNotes) VALUES "
                "('00', '000', '0040', 'Deliver before noon')");
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    ASSERT_EQ(f->findChild<QPlainTextEdit *>("txtOrderNotes")->toPlainText(), "Deliver before noon");
    box(f, "ExpectedDate")->setText("2024-03-10");
    box(f, "OrderDate")->setText("2024-02-01");
    box(f, "SuppCode")->setText("S1");
    box(f, "OrderNo")->setText("0050");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Update Successfull", vbOK);
        button(f, "PlaceOnOrder")->click();
    }
    EXPECT_EQ(one("SELECT count(*) FROM PurchaseOrders WHERE OrderNo = '0050'"), "1");
    EXPECT_EQ(one("SELECT OrderNotes FROM PurchaseOrdersDetails WHERE OrderNo = '0050'"), "Deliver before noon");
    EXPECT_EQ(one("SELECT count(*) FROM PurchaseOrdersDetails"), "2");
}

// The layout editor opens on its first row, and a reset brings it back there
// from wherever the clerk stood.
TEST_F(PurchaseOrderWindowTest, TheLayoutEditorStandsOnItsFirstRow)
{
    QTableView *grid = layoutEditorGrid(retrieve("0040"));
    ASSERT_TRUE(grid);
    auto *editor = qobject_cast<FormLayout *>(grid->parentWidget());
    ASSERT_TRUE(editor);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->model()->data(grid->currentIndex()).toString(), "CompanyCode");
    grid->setCurrentIndex(grid->model()->index(10, 1));
    editor->reset();
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

// The layout editor's grid follows the editor's height: none below 2000
// twips, else 1500 twips less than the editor; its width stays.
TEST_F(PurchaseOrderWindowTest, TheLayoutEditorsGridFollowsItsHeight)
{
    QTableView *grid = layoutEditorGrid(retrieve("0040"));
    ASSERT_TRUE(grid);
    QWidget *editor = grid->parentWidget();
    const int width = grid->width();
    editor->resize(editor->width(), twipsToPixels(1900));
    EXPECT_EQ(grid->height(), 0);
    editor->resize(editor->width(), twipsToPixels(4000));
    EXPECT_NEAR(grid->height(), twipsToPixels(2500), 1);
    EXPECT_EQ(grid->width(), width);
}

// The layout editor shows its four columns whole, the visibility the double
// click switches included, within the editor: its grid is as wide as its
// columns (never narrower than designed) and the editor 500 twips wider, also
// where the headings make a column wider than designed. Opened again, it
// keeps them whole.
TEST_F(PurchaseOrderWindowTest, TheLayoutEditorShowsItsFourColumnsWhole)
{
    QMdiArea area;
    PurchOrdCapture *f = retrieveInArea(area, "0040");
    ASSERT_TRUE(f);
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        QTableView *grid = layoutEditorGrid(f);
        ASSERT_TRUE(grid);
        QWidget *editor = grid->parentWidget();
        QApplication::processEvents();
        ASSERT_EQ(grid->model()->columnCount(), 4);
        const int lastRight = grid->columnViewportPosition(3) + grid->columnWidth(3);
        EXPECT_LE(lastRight, grid->viewport()->width()) << "the visibility column is cut off";
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        EXPECT_GE(grid->width(), twipsToPixels(4000));
        EXPECT_GE(editor->width(), grid->geometry().right() + 1 + twipsToPixels(500) - grid->x());
    }
    FormRegistry::global().closeAll();
    FormRegistry::global().setMdiArea(nullptr);
}

// A heading still being typed in the layout editor when it is closed is
// written first, and the order grid shows it.
TEST_F(PurchaseOrderWindowTest, AHeadingTypedInTheLayoutEditorShowsWhenItCloses)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    FormLayout *editor = FormLayout::showFor(f);
    ASSERT_TRUE(editor);
    const int description = f->GetColumnNo("Description");
    auto *grid = editor->findChild<QTableView *>("TDBGridS1");
    ASSERT_TRUE(grid);
    QApplication::setActiveWindow(editor->window());
    const QModelIndex cell = grid->model()->index(description, 1);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto *typing = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
    ASSERT_NE(typing, nullptr);
    typing->setText("Item");
    editor->close();
    EXPECT_EQ(one("SELECT FieldCaption FROM SavedFormLayout WHERE FormName = 'LocalPurchaseOrders' AND FormView = "
                  "'Create New Purchase Order' AND FieldName = 'Description'"),
              "Item");
    EXPECT_EQ(f->model()->headerData(description, Qt::Horizontal, Qt::DisplayRole).toString(), "Item");
}

// The layout editor shows the view's rows as they are: a column hidden from
// the order grid's menu while the editor is open reads "No" there, and a
// double click on its row shows the column again (it is not hidden twice).
TEST_F(PurchaseOrderWindowTest, TheLayoutEditorFollowsAColumnHiddenInTheOrderGrid)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    FormLayout *editor = FormLayout::showFor(f);
    ASSERT_TRUE(editor);
    auto *grid = editor->findChild<QTableView *>("TDBGridS1");
    ASSERT_TRUE(grid);
    const int description = f->GetColumnNo("Description");
    ASSERT_GE(description, 0);
    ASSERT_EQ(grid->model()->index(description, 3).data().toString(), "Yes");

    f->grid()->setCurrentIndex(f->model()->index(0, description));
    f->hideCurrentColumn();
    ASSERT_TRUE(f->grid()->isColumnHidden(description));
    EXPECT_EQ(grid->model()->index(description, 3).data().toString(), "No");

    doubleClickRow(grid, description);
    EXPECT_EQ(one("SELECT FieldVisible FROM SavedFormLayout WHERE FormName = 'LocalPurchaseOrders' AND FormView = "
                  "'Create New Purchase Order' AND FieldName = 'Description'"),
              "1");
    editor->close();
    EXPECT_FALSE(f->grid()->isColumnHidden(description));
}

// A line being typed when the clerk hides or moves a column keeps what was
// typed: the grid lays its columns out again only after the line is written.
TEST_F(PurchaseOrderWindowTest, ALineBeingTypedIsKeptWhenTheColumnsAreLaidOutAgain)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    // The clerk types in the line's cell, then right-clicks another cell of the same line.
    f->grid()->setCurrentIndex(f->model()->index(0, f->GetColumnNo("Notes")));
    type(f, 0, "Notes", "new note");
    ASSERT_EQ(text(f, 0, "Notes"), "new note");
    const int description = f->GetColumnNo("Description");
    f->grid()->setCurrentIndex(f->model()->index(0, description));
    f->hideCurrentColumn();
    ASSERT_TRUE(f->grid()->isColumnHidden(description));
    EXPECT_EQ(text(f, 0, "Notes"), "new note");
    EXPECT_TRUE(f->model()->submitRow());
    EXPECT_EQ(one("SELECT Notes FROM PurchaseOrders WHERE OrderNo = '0040'"), "new note");

    // A new line on the new-row line, and a column moved by dragging.
    const int fresh = f->model()->newRowLine();
    ASSERT_GE(fresh, 0);
    f->grid()->setCurrentIndex(f->model()->index(fresh, f->GetColumnNo("Notes")));
    type(f, fresh, "Notes", "second line");
    ASSERT_EQ(text(f, fresh, "Notes"), "second line");
    ASSERT_TRUE(moveOrderLayoutColumn(*db, f->layoutKey(), 2, 5));
    f->PurchOrdLayout();
    EXPECT_EQ(text(f, fresh, "Notes"), "second line");
    EXPECT_TRUE(f->model()->submitRow());
    EXPECT_EQ(one("SELECT count(*) FROM PurchaseOrders WHERE Notes = 'second line'"), "1");
}

// A column that no layout row names keeps the field it showed: the clerk
// moved SupplierBranchCode to column 3, then typed 9 as its column number in
// the editor; column 3 goes on showing it (and so does column 9, whose later
// row wins), while the other columns show their rows' fields.
TEST_F(PurchaseOrderWindowTest, AColumnNoLayoutRowNamesKeepsTheFieldItShowed)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    const char *view = "FormName = 'LocalPurchaseOrders' AND FormView = 'Create New Purchase Order'";
    ASSERT_TRUE(moveOrderLayoutColumn(*db, f->layoutKey(), 7, 3));
    f->PurchOrdLayout();
    ASSERT_EQ(f->GetColumnNo("SupplierBranchCode"), 3);
    db->execute(QStringLiteral("UPDATE SavedFormLayout SET FieldColNo = 9 WHERE %1 AND FieldName = "
                               "'SupplierBranchCode'")
                        .arg(QLatin1String(view)));
    f->PurchOrdLayout();
    EXPECT_EQ(f->GetColumnNo("SupplierBranchCode"), 3) << "column 3 has no row: it keeps its field";
    EXPECT_EQ(f->GetColumnNo("Description"), 4);
    EXPECT_EQ(f->model()->columns()[9].field.toStdString(), one(QStringLiteral("SELECT FieldName FROM SavedFormLayout WHERE %1 "
                                                                 "AND FieldColNo = 9 ORDER BY rowid DESC LIMIT 1")
                                                          .arg(QLatin1String(view))));
}

// A layout row whose column lies outside the grid is reported each time the
// layout is applied ("Invalid Form Layout", exclamation, OK and the Help
// button of its topic) and skipped; the other rows are applied all the same.
TEST_F(PurchaseOrderWindowTest, ALayoutRowOutsideTheGridIsReportedWithItsHelpTopicEachTimeAndSkipped)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    const char *view = "FormName = 'LocalPurchaseOrders' AND FormView = 'Create New Purchase Order'";
    const int fields = int(f->model()->columns().size());
    db->execute(QStringLiteral("UPDATE SavedFormLayout SET FieldColNo = %1 WHERE %2 AND FieldName = 'Notes'")
                        .arg(fields)
                        .arg(QLatin1String(view)));
    db->execute(QStringLiteral("UPDATE SavedFormLayout SET FieldCaption = 'Qty' WHERE %1 AND FieldName = "
                               "'QtyToOrder'")
                        .arg(QLatin1String(view)));
    for (int pass = 0; pass < 2; ++pass) {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Invalid Form Layout", vbOK,
                    QStringLiteral("Your screen layout may not display correctly as one of the columns referenced is "
                                   "not within the columns of the grid."),
                    MsgIcon::Exclamation, MsgButtons::OK});
        f->PurchOrdLayout();
        ASSERT_TRUE(msg.done()) << "pass " << pass;
        EXPECT_EQ(msg.last().helpContext, 1230);
    }
    const int qty = f->GetColumnNo("QtyToOrder");
    ASSERT_GE(qty, 0);
    EXPECT_EQ(f->model()->columns()[size_t(qty)].heading, "Qty") << "the other rows are applied";
    EXPECT_EQ(f->GetColumnNo("Notes"), 10) << "the skipped row's column keeps its field";
}

// Every number column of the order grid shows at least two decimals
// ("0.00##"), the money columns (stored as currency) as the others.
TEST_F(PurchaseOrderWindowTest, TheGridsNumberColumnsShowTwoDecimalsAtLeast)
{
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    type(f, 0, "QtyToOrder", "10");
    ASSERT_TRUE(f->model()->submitRow());
    const auto shown = [&](const char *field) {
        return f->model()->data(f->model()->index(0, f->GetColumnNo(QString::fromLatin1(field))), Qt::DisplayRole)
                .toString();
    };
    EXPECT_EQ(shown("QtyToOrder"), "10.00");
    EXPECT_EQ(shown("SurchDisc"), "1.10");
    EXPECT_EQ(shown("ForeignPri"), "2.50");
    EXPECT_EQ(shown("ForeignTot"), "27.50");
    EXPECT_EQ(shown("ExpTotC"), "300.00");
}

// A figure never shows cut short in the order grid: a number column is
// widened to the widest figure of the lines in view, the stored lines' as
// they load (a price stored wide), a line's as it is typed and recomputed (a
// long quantity and the totals it gives), and a line's scrolled into view;
// it is never narrowed.
TEST_F(PurchaseOrderWindowTest, TheGridsNumberColumnsShowTheirFiguresWhole)
{
    db->execute("UPDATE PurchaseOrders SET OrdPrice = 123456789012.5 WHERE OrderNo = '0040'");
    db->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80) INSERT INTO "
                "PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, QtyToOrder, ForeignPri) SELECT '00', "
                "'000', 'S100', '0040', 1, CASE WHEN i = 80 THEN 98765432109876.5 ELSE 1 END FROM n");
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    f->show();
    QApplication::processEvents();
    const auto whole = [&](const char *field, int row = 0) {
        const int c = f->GetColumnNo(QString::fromLatin1(field));
        const QString shown = f->model()->data(f->model()->index(row, c), Qt::DisplayRole).toString();
        QStyleOptionViewItem option;
        option.initFrom(f->grid());
        const int need = f->grid()->itemDelegate()->sizeHint(option, f->model()->index(row, c)).width();
        return ::testing::AssertionResult(f->grid()->columnWidth(c) >= need)
               << field << " shows \"" << shown.toStdString() << "\" in " << f->grid()->columnWidth(c) << " px, needs "
               << need;
    };
    EXPECT_TRUE(whole("OrdPrice"));
    const int narrow = f->grid()->columnWidth(f->GetColumnNo("Description"));
    type(f, 0, "QtyToOrder", "99999999");
    QApplication::processEvents();
    EXPECT_TRUE(whole("QtyToOrder"));
    EXPECT_TRUE(whole("ExpTotC"));
    EXPECT_TRUE(whole("OrdPrice"));
    EXPECT_EQ(f->grid()->columnWidth(f->GetColumnNo("Description")), narrow) << "a text column keeps its width";
    f->model()->revertRow();

    // The last line, scrolled into view.
    f->model()->ensureRows(INT_MAX);
    const int last = f->model()->rowCount() - 2; // the new-row line below it
    ASSERT_EQ(f->model()->value(last, "ForeignPri").toDouble(), 98765432109876.5);
    f->grid()->scrollTo(f->model()->index(last, f->GetColumnNo("ForeignPri")));
    QApplication::processEvents();
    EXPECT_TRUE(whole("ForeignPri", last));
}

// After the order date or the expected date is copied onto the lines the grid
// stands on the first line again, in the column it was in; the other header
// values leave no line current (the lines were gone through to their end).
TEST_F(PurchaseOrderWindowTest, AfterADateAllocationTheGridStandsOnTheFirstLine)
{
    db->execute("WITH RECURSIVE m(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM m WHERE p < 12) INSERT INTO "
                "FinancialCalendar (Period, PeriodEndDate, CompanyCode) SELECT p, date('2024-01-01', '+' || p || "
                "' months', '-1 day'), '00' FROM m");
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, QtyToOrder) VALUES "
                "('00', '000', 'S101', '0040', 2)");
    using A = PurchaseOrderAllocation;
    const struct {
        A allocation;
        int row; // the current line afterwards (-1: none)
    } cases[] = {
            {A::OrderDate, 0}, {A::ExpectedDate, 0},  {A::OrderNo, -1},  {A::IndentNo, -1},
            {A::SuppCode, -1}, {A::ExchangeRate, -1}, {A::LocalFOB, -1},
    };
    PurchOrdCapture *f = retrieve("0040");
    ASSERT_TRUE(f);
    box(f, "OrderNo")->setText("0040");
    box(f, "IndentNo")->setText("IND9");
    box(f, "SuppCode")->setText("S1");
    box(f, "OrderDate")->setText(vb::Format(Variant(vb::DateSerial(2024, 3, 5)), QStringLiteral("Short Date")));
    box(f, "ExpectedDate")->setText(vb::Format(Variant(vb::DateSerial(2024, 4, 9)), QStringLiteral("Short Date")));
    box(f, "ExchangeRate")->setText("2");
    box(f, "LocalFOB")->setText("100");
    box(f, "ForeignFOB")->setText("50");
    const int column = f->GetColumnNo("QtyToOrder");
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.allocation));
        f->grid()->setCurrentIndex(f->model()->index(1, column));
        ASSERT_EQ(f->grid()->currentIndex().row(), 1);
        {
            ScriptedMsg msg(gtestMsgFailure());
            f->allocate(c.allocation);
        }
        EXPECT_EQ(f->grid()->currentIndex().row(), c.row);
        if (c.row >= 0) { EXPECT_EQ(f->grid()->currentIndex().column(), column); }
    }
    EXPECT_EQ(one("SELECT group_concat(IndentNo || '/' || Supplier || '/' || OrderDate || '/' || ExpectedDt || '/' || "
                  "DeliveryPeriod || '/' || ForeignFactor, '|') FROM PurchaseOrders WHERE OrderNo = '0040'"),
              "IND9/S1/2024-03-05/2024-04-09/4/2.0|IND9/S1/2024-03-05/2024-04-09/4/2.0");
}
