// The purchase order window on a loaded indent: Receive Goods with its
// questions, the refusal of an order not called up by indent, the purchase
// journal handed to the cash book (its Accept marks the indent's lines even
// after another order was loaded), and Print Order's checks.

#include "stock/stock_window_fixture.h"

#include "check_books.h"
#include "common/report/report_test_support.h"

#include "cashbook/forms/CashBook.h"
#include "purchasing/forms/PurchOrdCapture.h"
#include "purchasing/forms/PurchOrderSelection.h"

#include "ui/FormRegistry.h"
#include "ui/msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QDate>
#include <map>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class OrderReceivingWindowTest : public StockWindowTest {
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        for (int m = 0; m < 12; ++m) {
            const QDate first = QDate(2024, 3, 1).addMonths(m);
            db->execute("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, '00')",
                        {m + 1, Variant(vb::Date(first.addDays(first.daysInMonth() - 1)))});
        }
        db->execute("UPDATE [Company Setup] SET DefaultPurchaseAccount = '5000', DefaultVatInPut = '2200', "
                    "DefaultCrsControl = '2100' WHERE CompanyCode = '00'");
        for (const char *row : {"'5000', 'Purchases'", "'2200', 'VAT Input'", "'2100', 'Creditors Control'"})
            db->execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES "
                                       "('00', '000', %1)")
                                .arg(QLatin1String(row)));
        db->execute("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName, VatRate) VALUES ('00', '000', "
                    "'S1', 'Steel Suppliers', 15)");
        addItem("00", "000", "A1",
                {{"QtyInStock", 10.0}, {"AvgCost", 5.0}, {"VAT", 15.0}, {"PurchaseCode", QStringLiteral("5000")}});
        addItem("00", "000", "B1", {{"VAT", 15.0}, {"PurchaseCode", QStringLiteral("5000")}});
        for (const auto &[code, order, qty, received, landed] : {std::tuple{"A1", "4711", 10.0, 10.0, 80.0},
                                                                 {"B1", "4711", 8.0, 5.0, 20.0},
                                                                 {"B1", "4800", 1.0, 1.0, 3.0}})
            db->execute(
                    "INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, "
                    "IndentNo, Supplier, SupplierBranchCode, QtyToOrder, QtyReceived, BalOwing, LandedCost, UnitLC, "
                    "ForeignPri, OrderPlaced, OrderDate) VALUES ('00', '000', ?, 'Item', ?, ?, 'S1', '000', ?, ?, ?, "
                    "?, ?, ?, 1, '2024-03-01')",
                    {QString::fromLatin1(code), QString::fromLatin1(order),
                     QString::fromLatin1(QLatin1String(order) == QLatin1String("4711") ? "IND1" : "IND2"), qty,
                     received, qty, landed, landed / received, landed / received});
        books = std::make_unique<BooksSnapshot>(BooksSnapshot::take(*db, "00"));
        selection = PurchOrderSelection::showWindow(db);
    }
    void TearDown() override
    {
        books.reset();
        StockWindowTest::TearDown();
    }
    PurchOrdCapture *checkIn(const char *key, const char *value)
    {
        selection->findChild<QRadioButton *>(QString::fromLatin1(key))->setChecked(true);
        selection->findChild<QLineEdit *>("SelectCriteria")->setText(QString::fromLatin1(value));
        selection->RetrieveCheckIn_Click();
        return PurchOrdCapture::current();
    }
    QLineEdit *box(PurchOrdCapture *f, const char *name)
    {
        return f->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    // The header boxes the costing that runs before receiving and before the
    // journal reads: the local amount spread over the lines' foreign totals
    // gives IND1's lines their landed costs 80 and 20 again.
    void fillCostingBoxes(PurchOrdCapture *f)
    {
        box(f, "ExchangeRate")->setText("1");
        box(f, "ExpectedDate")->setText("2024-03-20");
        box(f, "LocalFOB")->setText("100");
    }

    PurchOrderSelection *selection = nullptr;
    std::unique_ptr<BooksSnapshot> books;
};

TEST_F(OrderReceivingWindowTest, ReceiveGoodsAsksThenPostsAndClosesTheWindow)
{
    PurchOrdCapture *f = checkIn("IndentNo", "IND1");
    ASSERT_TRUE(f);
    EXPECT_FALSE(box(f, "ReceivedDate")->text().isEmpty()) << "the check-in view proposes today";
    EXPECT_TRUE(f->findChild<QPushButton *>("Receive")->isEnabled());
    EXPECT_TRUE(f->findChild<QPushButton *>("PrintCosting")->isEnabled());
    EXPECT_FALSE(f->findChild<QPushButton *>("ButtonPrint")->isEnabled());
    box(f, "ReceivedDate")->setText("2024-03-15");
    fillCostingBoxes(f);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Confirm Receive Goods", vbYes);
        msg.expect("Quantity Received Less Than Ordered", vbYes);
        msg.expect("Receipt Successfull", vbOK);
        f->findChild<QPushButton *>("Receive")->click();
        EXPECT_TRUE(msg.done());
        // The back-order question names no line and offers the Help button of its topic.
        ASSERT_EQ(msg.shown().size(), 3);
        const ShownBox &backOrder = msg.shown().at(1);
        EXPECT_EQ(backOrder.text, "The quantity Received is less than the quantity Ordered.\n\nWould you like to "
                                  "place the balance on Back Order?\n\nIf you answer No then the balance owing will "
                                  "be set to 0.");
        EXPECT_EQ(backOrder.icon, MsgIcon::Question);
        EXPECT_EQ(backOrder.buttons, MsgButtons::YesNo);
        EXPECT_EQ(backOrder.helpContext, 1230);
    }
    EXPECT_FALSE(PurchOrdCapture::current());
    EXPECT_EQ(one("SELECT QtyInStock || '|' || AvgCost FROM StockMast WHERE Code = 'A1'"), "20.0|6.5");
    EXPECT_EQ(rows("SELECT OrderNo, Received, BalOwing FROM PurchaseOrders ORDER BY rowid"),
              (Rows{"4711|1|0.0", "4711|1|0.0", "4800|0|1.0", "4711/A|0|3.0"}));
    EXPECT_TRUE(booksHold(*db, *books));

    // Again: the lines are received; No to the first question ends it.
    PurchOrdCapture *g = checkIn("IndentNo", "IND1");
    ASSERT_TRUE(g);
    box(g, "ReceivedDate")->setText("2024-03-15");
    fillCostingBoxes(g);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Confirm Receive Goods", vbYes);
        msg.expect("Item(s) Already Received", vbNo);
        g->Receive_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(one("SELECT COUNT(*) FROM Receipts"), "2");

    // Yes to every question: each received line is named in turn, then the
    // clerk confirms receiving again, and the whole indent goes into stock a
    // second time. The back order stands in no indent and is left as it is:
    // only the short line is asked about, answered No.
    ScriptedMsg again(gtestMsgFailure());
    again.expect("Confirm Receive Goods", vbYes);
    for (const char *code : {"A1", "B1"})
        again.expect({"Item(s) Already Received", vbYes,
                      QStringLiteral("Item %1 - Item\nHas already been received!\n\nContinue checking?")
                              .arg(QLatin1String(code)),
                      MsgIcon::Exclamation, MsgButtons::YesNo});
    again.expect({"Proceed To Receive Into Stock Again", vbYes,
                  QStringLiteral("Items have already been received into stock!\n\nAre you sure that you want to "
                                 "receive them into stock again?"),
                  MsgIcon::Question, MsgButtons::YesNo});
    again.expect("Quantity Received Less Than Ordered", vbNo);
    again.expect("Receipt Successfull", vbOK);
    g->Receive_Click();
    EXPECT_TRUE(again.done());
    EXPECT_FALSE(PurchOrdCapture::current());
    EXPECT_EQ(one("SELECT COUNT(*) FROM Receipts"), "4");
    EXPECT_EQ(rows("SELECT Code, QtyInStock FROM StockMast ORDER BY Code"), (Rows{"A1|30.0", "B1|10.0"}));
    EXPECT_EQ(rows("SELECT OrderNo, Received, BalOwing FROM PurchaseOrders ORDER BY rowid"),
              (Rows{"4711|1|0.0", "4711|1|0.0", "4800|0|1.0", "4711/A|0|3.0"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

// Orders placed through the window carry no exchange factor on their lines (a
// blank cell is stored as 0) and have not been costed: a local order of 20 at
// 8.00, checked in as the window loads it (its rate reads 1), and an import of
// 5 at 10.00 in the supplier's currency at rate 2 with its local amount typed.
// Each goes into stock at its landed cost.
TEST_F(OrderReceivingWindowTest, ReceivedOrdersGoIntoStockAtTheirLandedCost)
{
    const struct {
        const char *name;
        const char *type, *indent;
        double ordered, price;
        std::map<const char *, const char *> boxes; // typed over what the window shows
        const char *rate;                           // the rate box as the window shows it
        const char *landed;                         // LandedCost|UnitLC, the item's AvgCost|QtyInStock|LastPaid
    } cases[] = {
            {"local", "Local", "0007", 20, 8, {}, "1", "160.0|8.0|8.0|20.0|8.0"},
            {"import",
             "Import",
             "IMP1",
             5,
             10,
             {{"ExchangeRate", "2"}, {"LocalFOB", "100"}},
             "0",
             "100.0|20.0|20.0|5.0|20.0"},
    };
    for (const auto &c : cases) {
        addItem("00", "000", "C1", {{"VAT", 15.0}, {"PurchaseCode", QStringLiteral("5000")}});
        db->execute(
                "INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, IndentNo, "
                "Supplier, SupplierBranchCode, QtyToOrder, QtyReceived, BalOwing, OrdPrice, ForeignPri, "
                "ForeignFactor, LandedCost, UnitLC, OrderPlaced, OrderDate, ExpectedDt, Imported) VALUES ('00', "
                "'000', 'C1', 'Cleats', ?, ?, 'S1', '000', ?, ?, ?, ?, ?, 0, 0, 0, 1, '2024-03-01', '2024-03-20', ?)",
                {QString::fromLatin1(c.indent), QString::fromLatin1(c.indent), c.ordered, c.ordered, c.ordered, c.price,
                 c.price, QLatin1String(c.type) == QLatin1String("Import")});
        const BooksSnapshot before = BooksSnapshot::take(*db, "00");
        selection->findChild<QRadioButton *>(QString::fromLatin1(c.type))->setChecked(true);
        PurchOrdCapture *f = checkIn("IndentNo", c.indent);
        ASSERT_TRUE(f) << c.name;
        EXPECT_EQ(box(f, "ExchangeRate")->text(), QString::fromLatin1(c.rate)) << c.name;
        box(f, "ReceivedDate")->setText("2024-03-15");
        for (const auto &[name, text] : c.boxes) box(f, name)->setText(QString::fromLatin1(text));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Confirm Receive Goods", vbYes);
        msg.expect("Receipt Successfull", vbOK);
        f->Receive_Click();
        EXPECT_TRUE(msg.done()) << c.name;
        EXPECT_EQ(one("SELECT p.LandedCost || '|' || p.UnitLC || '|' || s.AvgCost || '|' || s.QtyInStock || '|' || "
                      "s.LastPaid FROM PurchaseOrders p JOIN StockMast s ON s.Code = p.StockCode WHERE p.StockCode = "
                      "'C1'"),
                  c.landed)
                << c.name;
        EXPECT_TRUE(booksHold(*db, before)) << c.name;
        db->execute("DELETE FROM PurchaseOrders WHERE StockCode = 'C1'");
        db->execute("DELETE FROM StockMast WHERE Code = 'C1'");
    }
}

// Receiving runs the costing first; a costing refused in any pass stops the
// receipt with nothing written: no receipt, no stock, the lines neither closed
// nor re-costed, the window left open on the indent.
TEST_F(OrderReceivingWindowTest, RefusedCostingWritesNothing)
{
    const struct {
        const char *name;
        const char *type;
        std::map<const char *, const char *> boxes;
        const char *title, *text;
    } cases[] = {
            {"local order at rate 0",
             "Local",
             {{"ExchangeRate", "0"}},
             "Invalid Exchange Rate",
             "You must enter a valid Exchange Rate!"},
            {"local order without an expected date",
             "Local",
             {{"ExpectedDate", ""}},
             "Invalid Expected Date",
             "You must enter a valid Expected Date!"},
            {"import without a local amount",
             "Import",
             {{"ExchangeRate", "0"}, {"LocalFOB", "0"}},
             "Tavora",
             "You must enter a Local Currency Amount"},
            {"shipping costs not a number",
             "Local",
             {{"ShippingCosts", "abc"}},
             "Invalid Amount",
             "Shipping Costs must be a number!"},
    };
    const auto state = [this] {
        return one("SELECT (SELECT COUNT(*) FROM Receipts) || '/' || (SELECT group_concat(Code || ':' || QtyInStock "
                   "|| ':' || AvgCost, ',') FROM StockMast) || '/' || (SELECT group_concat(Received || ':' || BalOwing "
                   "|| ':' || LandedCost || ':' || UnitLC || ':' || coalesce(ForeignFactor, '-') || ':' || "
                   "coalesce(ExpectedDt, '-'), ',') FROM PurchaseOrders)");
    };
    db->execute("UPDATE PurchaseOrders SET ExpectedDt = '2024-03-20'");
    for (const auto &c : cases) {
        // The indent's lines are of the case's order type.
        db->execute("UPDATE PurchaseOrders SET Imported = ?", {QLatin1String(c.type) == QLatin1String("Import")});
        const std::string before = state();
        selection->findChild<QRadioButton *>(QString::fromLatin1(c.type))->setChecked(true);
        PurchOrdCapture *f = checkIn("IndentNo", "IND1");
        ASSERT_TRUE(f) << c.name;
        box(f, "ReceivedDate")->setText("2024-03-15");
        fillCostingBoxes(f);
        box(f, "ExpectedDate")->setText("2024-03-20");
        for (const auto &[name, text] : c.boxes) box(f, name)->setText(QString::fromLatin1(text));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Confirm Receive Goods", vbYes);
        msg.expect({QString::fromLatin1(c.title), vbOK, QString::fromLatin1(c.text)});
        f->Receive_Click();
        EXPECT_TRUE(msg.done()) << c.name;
        EXPECT_EQ(state(), before) << c.name;
        EXPECT_EQ(PurchOrdCapture::current(), f) << c.name;
        EXPECT_TRUE(booksHold(*db, *books)) << c.name;
    }
    // The purchase journal, built on the same costing, is not built either.
    PurchOrdCapture *f = checkIn("IndentNo", "IND1");
    ASSERT_TRUE(f);
    fillCostingBoxes(f);
    box(f, "ReceivedDate")->setText("2024-03-15");
    box(f, "SupplierReference")->setText("INV-9");
    box(f, "ExchangeRate")->setText("0");
    const std::string before = state();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Invalid Exchange Rate", vbOK);
    f->BuildAccountsScreen();
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(FormRegistry::global().find(QStringLiteral("JournalForm")));
    EXPECT_EQ(state(), before);
}

TEST_F(OrderReceivingWindowTest, ReceivingNeedsTheIndentAndADate)
{
    PurchOrdCapture *f = checkIn("OrderNo", "4711");
    ASSERT_TRUE(f);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Must Call Up By Indent Number", vbOK,
                    QStringLiteral("You must call up the order by Indent Number before you can receive it into stock!"),
                    MsgIcon::Information, MsgButtons::OK});
        f->Receive_Click();
        EXPECT_TRUE(msg.done());
    }
    // The lines were called up by order number: choosing Indent Number on the
    // selection window afterwards does not make them an indent to receive.
    selection->findChild<QRadioButton *>("IndentNo")->setChecked(true);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Must Call Up By Indent Number", vbOK);
        f->Receive_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(one("SELECT COUNT(*) FROM Receipts"), "0");
    PurchOrdCapture *g = checkIn("IndentNo", "IND1");
    box(g, "ReceivedDate")->setText("");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Confirm Receive Goods", vbYes);
    msg.expect("No Received Date Specified", vbOK);
    g->Receive_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(one("SELECT COUNT(*) FROM Receipts"), "0");
    EXPECT_TRUE(PurchOrdCapture::current());
}

// The Accounts button builds the journal; another order loaded afterwards does
// not change which lines its Accept marks.
TEST_F(OrderReceivingWindowTest, JournalAcceptedAfterAnotherOrderWasLoadedMarksTheIndent)
{
    PurchOrdCapture *f = checkIn("IndentNo", "IND1");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->findChild<QPushButton *>("PlaceOnOrder")->text(), "Accounts");
    box(f, "ReceivedDate")->setText("2024-03-15");
    box(f, "SupplierReference")->setText("INV-9");
    fillCostingBoxes(f);
    f->BuildAccountsScreen();
    auto *journal = qobject_cast<CashBook *>(FormRegistry::global().find(QStringLiteral("JournalForm")));
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->windowTitle(), "Purchase Order");
    EXPECT_EQ(journal->tag(), "PurchaseOrders");
    ASSERT_EQ(journal->entry().lineCount(), 3);
    EXPECT_EQ(journal->entry().line(3).amount, Currency::fromDouble(-115));

    ASSERT_TRUE(checkIn("IndentNo", "IND2"));
    ScriptedMsg msg(gtestMsgFailure());
    journal->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(rows("SELECT IndentNo, SupplierUpdated FROM PurchaseOrders ORDER BY rowid"),
              (Rows{"IND1|1", "IND1|1", "IND2|0"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

// Continued by its indent number, the order's window builds the journal from
// its Place Order button too, and costs the indent first as it does from the
// costing views: the journal carries the landed costs of the amounts now in the
// boxes, never those an earlier costing left on the lines.
TEST_F(OrderReceivingWindowTest, JournalOfAnIndentContinuedInTheCreateViewIsCostedFirst)
{
    selection->findChild<QRadioButton *>("IndentNo")->setChecked(true);
    selection->findChild<QLineEdit *>("SelectCriteria")->setText("IND1");
    selection->RetrieveCreate_Click();
    PurchOrdCapture *f = PurchOrdCapture::current();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->findChild<QPushButton *>("PlaceOnOrder")->text(), "Place &Order");
    box(f, "ReceivedDate")->setText("2024-03-15");
    box(f, "SupplierReference")->setText("INV-9");
    fillCostingBoxes(f);
    box(f, "ExchangeRate")->setText("2"); // the lines hold 80 and 20 from a costing at 1
    ScriptedMsg msg(gtestMsgFailure());
    f->PlaceOnOrder_Click();
    EXPECT_TRUE(msg.done());
    auto *journal = qobject_cast<CashBook *>(FormRegistry::global().find(QStringLiteral("JournalForm")));
    ASSERT_TRUE(journal);
    ASSERT_EQ(journal->entry().lineCount(), 3);
    EXPECT_EQ(journal->entry().line(1).amount, Currency::fromDouble(200));
    EXPECT_EQ(journal->entry().line(2).amount, Currency::fromDouble(30));
    EXPECT_EQ(journal->entry().line(3).amount, Currency::fromDouble(-230));
    EXPECT_EQ(rows("SELECT LandedCost FROM PurchaseOrders WHERE IndentNo = 'IND1' ORDER BY rowid"),
              (Rows{"160.0", "40.0"}));
    msg.expect("Abort Entry", vbYes);
    journal->Exit_Click();
    EXPECT_TRUE(msg.done());
}

// A supplier branch with no branch of its own in the company's setup: the
// journal is still built (on the main branch's accounts), and the header's
// branch name is left empty after the clerk is told the branch is not found.
TEST_F(OrderReceivingWindowTest, JournalOfASupplierBranchNotSetUpWarnsAndLeavesTheNameEmpty)
{
    db->execute("UPDATE PurchaseOrders SET SupplierBranchCode = '101' WHERE IndentNo = 'IND2'");
    db->execute("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName, VatRate) VALUES ('00', '101', 'S1', "
                "'Steel Suppliers North', 15)");
    db->execute("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '101', '5000', "
                "'Purchases North')");
    ScriptedMsg msg(gtestMsgFailure());
    // Loaded, the order's supplier branch is looked up once already.
    msg.expect({QStringLiteral("Invalid Branch Code"), vbOK, QStringLiteral("Branch - 101 - not found!")});
    PurchOrdCapture *f = checkIn("IndentNo", "IND2");
    ASSERT_TRUE(f);
    EXPECT_TRUE(msg.done());
    box(f, "ReceivedDate")->setText("2024-03-15");
    box(f, "SupplierReference")->setText("INV-10");
    box(f, "ExchangeRate")->setText("1");
    box(f, "ExpectedDate")->setText("2024-03-20");
    box(f, "LocalFOB")->setText("3");
    msg.expect({QStringLiteral("Invalid Branch Code"), vbOK, QStringLiteral("Branch - 101 - not found!"),
                MsgIcon::Exclamation});
    f->BuildAccountsScreen();
    EXPECT_TRUE(msg.done());
    auto *journal = qobject_cast<CashBook *>(FormRegistry::global().find(QStringLiteral("JournalForm")));
    ASSERT_TRUE(journal);
    ASSERT_EQ(journal->entry().lineCount(), 3);
    EXPECT_EQ(journal->entry().line(3).ledgerCode, "2100");
    EXPECT_EQ(journal->findChild<QLineEdit *>("BranchCode")->text(), "101");
    EXPECT_EQ(journal->findChild<QLineEdit *>("Branchname")->text(), "");
    msg.expect("Abort Entry", vbYes);
    journal->Exit_Click();
    EXPECT_TRUE(msg.done());
}

TEST_F(OrderReceivingWindowTest, PrintOrderNeedsAnOrderNumber)
{
    selection->findChild<QRadioButton *>("OrderNo")->setChecked(true);
    selection->findChild<QLineEdit *>("SelectCriteria")->setText("4711");
    selection->RetrieveCreate_Click();
    PurchOrdCapture *f = PurchOrdCapture::current();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->findChild<QPushButton *>("ButtonPrint")->isEnabled());
    EXPECT_FALSE(f->findChild<QPushButton *>("Receive")->isEnabled());
    box(f, "OrderNo")->setText(" ");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Invalid Order Number", vbOK);
        f->ButtonPrint_Click();
        EXPECT_TRUE(msg.done());
    }
    // With the number, the header's expected date reaches the lines before the
    // printer is chosen; a cancelled choice prints nothing.
    box(f, "OrderNo")->setText("4711");
    box(f, "ExpectedDate")->setText("2024-04-30");
    box(f, "SuppCode")->setText("S1");
    box(f, "OrderDate")->setText("2024-03-02");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Printer Selection Error", vbOK);
    answerPrinterForm("btnCancel");
    f->ButtonPrint_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(one("SELECT group_concat(DISTINCT ExpectedDt) FROM PurchaseOrders WHERE OrderNo = '4711'"), "2024-04-30");
}

// Without an order number, Print Order prints the supplier's list that the
// selection window names at the click: its option and supplier as they stand
// then, not the ones this window's orders were retrieved with.
TEST_F(OrderReceivingWindowTest, PrintOrderReadsTheSelectionWindowAtTheClick)
{
    const auto pick = [&](const char *key, const char *value) {
        selection->findChild<QRadioButton *>(QString::fromLatin1(key))->setChecked(true);
        selection->findChild<QLineEdit *>("SelectCriteria")->setText(QString::fromLatin1(value));
    };
    const auto printReaches = [&](const char *title) {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(title, vbOK);
        if (QLatin1String(title) == QLatin1String("Printer Selection Error")) answerPrinterForm("btnCancel");
        PurchOrdCapture::current()->ButtonPrint_Click();
        EXPECT_TRUE(msg.done());
    };
    // Retrieved by indent: no order number on the window.
    pick("IndentNo", "IND1");
    selection->RetrieveCreate_Click();
    ASSERT_TRUE(PurchOrdCapture::current());
    ASSERT_TRUE(box(PurchOrdCapture::current(), "OrderNo")->text().trimmed().isEmpty());
    printReaches("Invalid Order Number");
    // The selection window turned to a supplier afterwards: that supplier's list.
    pick("Supplier", "S1");
    printReaches("Printer Selection Error");
    // Retrieved by supplier, then the window turned to an indent, or its supplier emptied: no list.
    selection->RetrieveCreate_Click();
    ASSERT_TRUE(box(PurchOrdCapture::current(), "OrderNo")->text().trimmed().isEmpty());
    printReaches("Printer Selection Error");
    pick("IndentNo", "S1");
    printReaches("Invalid Order Number");
    pick("Supplier", " ");
    printReaches("Invalid Order Number");
}

} // namespace
