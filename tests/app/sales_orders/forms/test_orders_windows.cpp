// The sales order selection and the orders window: retrieval into the grid,
// a new order captured line by line, saved once and shown by its number.

#include "sales_orders/orders_fixture.h"
#include "picklists/pick_drop_test.h"

#include "sales_orders/forms/OrdersDisplay.h"
#include "sales_orders/forms/SalesOrdSelect.h"

#include "db/criteria.h"
#include "db/workspace.h"
#include "invoicing/forms/InvoiceSetup.h"
#include "picklists/core/PickSelection.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/PickLists.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/Twips.h"
#include "ui/WindowPlace.h"

#include "ui/testing/scripted_msg_gtest.h"
#include "value/format.h"
#include "value/locale.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

class OrdersWindowTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        programState().CurrentCompanyCode = QStringLiteral("00");
        programState().UserRights = allRightsString();
        savedPrinter = OrdersDisplay::printer();
        OrdersDisplay::printer() = [this](const std::shared_ptr<Database> &, const QString &, const Criteria &lines) {
            printed.push_back(lines.toSql().values.size());
            lastPrinted = lines;
            return true;
        };
    }
    void TearDown() override
    {
        OrdersDisplay::printer() = savedPrinter;
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OrdersTest::TearDown();
    }
    template <class T = QLineEdit> static T *child(QWidget *f, const char *name)
    {
        return f->findChild<T *>(QString::fromLatin1(name));
    }
    void enterLine(OrdersDisplay *f, const char *code, const char *quantity, const char *quoted)
    {
        child(f, "StockCode")->setText(QString::fromLatin1(code));
        f->pickStock(QString::fromLatin1(code), QStringLiteral("Item"), QStringLiteral("000"));
        child(f, "Quantity")->setText(QString::fromLatin1(quantity));
        child(f, "QuotedPrice")->setText(QString::fromLatin1(quoted));
        f->storeLine();
    }

    static bool dropOn(QWidget *target, const PickDrag &drag) { return dropPickRow(target, drag); }

    // The lines of customer C001 called up by the selection window.
    OrdersDisplay *retrieveCustomerC001Orders()
    {
        SalesOrdSelect *s = SalesOrdSelect::open(db);
        child(s, "CustomerCode")->setText(QStringLiteral("C001"));
        s->ReceiveExisting_Click();
        return FormRegistry::global().find<OrdersDisplay>(QStringLiteral("OrdersDisplay"));
    }

    // The orders of customer C001 (these order lines inserted first), as its statistics' Orders button shows them.
    OrdersDisplay *showCustomerC001Orders(const QString &insertOrderLines)
    {
        exec(insertOrderLines);
        OrdersDisplay *f = OrdersDisplay::open(db);
        f->showCustomerOrders(QStringLiteral("C001"), QStringLiteral("First Customer"));
        return f;
    }

    // The stock codes the grid shows, sorted and joined by commas.
    static QString stockCodesShown(const QTableWidget *grid)
    {
        QStringList codes;
        for (int r = 0; r < grid->rowCount(); ++r) codes << grid->item(r, 2)->text();
        codes.sort();
        return codes.join(QLatin1Char(','));
    }

    // The main window's area: the forms show in it until the test ends.
    struct MainArea {
        QMdiArea area;
        MainArea()
        {
            area.resize(1200, 900);
            area.show();
            FormRegistry::global().setMdiArea(&area);
        }
        ~MainArea()
        {
            FormRegistry::global().closeAll();
            FormRegistry::global().setMdiArea(nullptr);
        }
    };

    OrdersDisplay::Printer savedPrinter;
    std::vector<std::size_t> printed; // per print: the number of lines it selected
    Criteria lastPrinted;             // the lines the last print selected
};

TEST_F(OrdersWindowTest, NewOrderTotalsSaveOnceAndPrintTheSavedNumber)
{
    OrdersDisplay *f = OrdersDisplay::open(db);
    Locale::setCurrencySymbol(QStringLiteral("R")); // "Currency" then differs from "Fixed"
    f->startNewOrder(QStringLiteral("C001"), QStringLiteral("PO-1"), QString());
    // Before a line the part totals read 0 "Fixed", the total 0 "Currency";
    // the lines' totals are all shown as "Currency".
    const QString fixedZero = vb::Format(Variant(0.0), QStringLiteral("Fixed"));
    const auto money = [](double v) {
        return vb::Format(Variant(Currency::fromDouble(v)), QStringLiteral("Currency"));
    };
    const auto totalsShown = [f] {
        QStringList t;
        for (const char *name : {"TotalCost", "TotalSellExVAT", "VAT", "TotalSell"})
            t << child<QLabel>(f, name)->text();
        return t;
    };
    EXPECT_EQ(totalsShown(), (QStringList{fixedZero, fixedZero, fixedZero, money(0)}));
    child(f, "OrderDate")->setText(vb::Format(Variant(vb::Date(2024, 4, 15)), QStringLiteral("Short Date")));
    enterLine(f, "A1", "100", "1");
    enterLine(f, "B1", "50", "1");
    EXPECT_EQ(totalsShown(), (QStringList{money(750), money(150), money(22.5), money(172.5)}));
    ASSERT_EQ(child<QTableWidget>(f, "Grid1")->rowCount(), 2);
    EXPECT_EQ(f->totals().sellExVat.toFixed(2), QStringLiteral("150.00"));
    EXPECT_EQ(f->totals().vat.toFixed(2), QStringLiteral("22.50"));
    EXPECT_EQ(f->totals().totalSell.toFixed(2), QStringLiteral("172.50"));
    EXPECT_FALSE(child<QPushButton>(f, "InvoiceB")->isEnabled());

    // Editing row 1 overwrites it in place.
    f->editRow(1);
    child(f, "Quantity")->setText(QStringLiteral("60"));
    f->storeLine();
    ASSERT_EQ(child<QTableWidget>(f, "Grid1")->rowCount(), 2);
    EXPECT_EQ(f->totals().sellExVat.toFixed(2), QStringLiteral("160.00"));

    // Preview, Print, Preview: one order saved, each print of its two lines.
    f->PreviewB_Click();
    f->PrintB_Click();
    f->PreviewB_Click();
    EXPECT_EQ(printed, (std::vector<std::size_t>{2, 2, 2}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastSalesOrdNo FROM [Company Setup] WHERE CompanyCode = '00' AND "
                                    "BranchCode = '000'"))
                      .toText(),
              QStringLiteral("42"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SalesOrders")).toText(), QStringLiteral("2"));
    EXPECT_EQ(child(f, "IntOrdNo")->text(), QStringLiteral("42"));
    EXPECT_EQ(f->mode(), OrdersDisplay::Mode::OrdersRetrieved);

    // Create New Order starts from an empty grid and zero totals.
    f->startNewOrder(QStringLiteral("C001"), QString(), QString());
    EXPECT_EQ(child<QTableWidget>(f, "Grid1")->rowCount(), 0);
    EXPECT_EQ(f->totals().totalSell.toFixed(2), QStringLiteral("0.00"));
    EXPECT_EQ(totalsShown(), (QStringList{fixedZero, fixedZero, fixedZero, money(0)}));
}

TEST_F(OrdersWindowTest, RefusedSaveShowsItsMessageAndKeepsTheLines)
{
    OrdersDisplay *f = OrdersDisplay::open(db);
    f->startNewOrder(QStringLiteral("C9"), QString(), QString());
    child(f, "OrderDate")->setText(vb::Format(Variant(vb::Date(2024, 4, 15)), QStringLiteral("Short Date")));
    child(f, "BranchCode")->setText(QStringLiteral("000"));
    enterLine(f, "A1", "1", "1");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Invalid Customer Code"), vbOK,
                    QStringLiteral("Cannot locate customer C9 in branch 000. Correct this problem and repost the "
                                   "order.")});
        f->AcceptB_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(f->mode(), OrdersDisplay::Mode::NewOrder);
    EXPECT_EQ(child<QTableWidget>(f, "Grid1")->rowCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SalesOrders")).toText(), QStringLiteral("0"));
}

// Accept on a new order without a line is refused as a line of another
// customer: the window stays open in its new-order mode, no order number is
// taken and nothing is written.
TEST_F(OrdersWindowTest, AcceptWithoutALineIsRefusedAndTakesNoNumber)
{
    OrdersDisplay *f = OrdersDisplay::open(db);
    f->startNewOrder(QStringLiteral("C001"), QString(), QString());
    child(f, "OrderDate")->setText(vb::Format(Variant(vb::Date(2024, 4, 15)), QStringLiteral("Short Date")));
    const QString before = dumpOrders();
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Customer Code Mismatch"), vbOK,
                    QStringLiteral("The customer code for an order item does not match the customer selected. "
                                   "Correct this error and repost the order.")});
        f->AcceptB_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(FormRegistry::global().find(f->objectName()), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->mode(), OrdersDisplay::Mode::NewOrder);
    EXPECT_EQ(dumpOrders(), before);
}

// A header date that is no date (typed, then Accept clicked: leaving the box
// shows its box, but the click goes on) stops the save with that date's own
// box:
// no order number is taken and nothing is written, not an order due on a
// date nobody typed.
TEST_F(OrdersWindowTest, SaveWithAHeaderDateThatIsNoDateIsRefused)
{
    struct Case {
        const char *box;
        const char *typed;
        const char *text;
    };
    const Case cases[] = {
            {"DueDate", "99/99/2024", "You must specify a valid date according to your Windows date format settings."},
            {"DueDate", "soon", "You must specify a valid date according to your Windows date format settings."},
            {"OrderDate", "99/99/2024", "You must specify a valid date in dd/mm/yyyy format"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        SCOPED_TRACE(c.typed);
        OrdersDisplay *f = OrdersDisplay::open(db);
        f->startNewOrder(QStringLiteral("C001"), QString(), QString());
        const QString valid = vb::Format(Variant(vb::Date(2024, 4, 15)), QStringLiteral("Short Date"));
        child(f, "OrderDate")->setText(valid);
        child(f, "DueDate")->setText(valid);
        enterLine(f, "A1", "1", "1");
        child(f, c.box)->setText(QString::fromLatin1(c.typed));
        const QString before = dumpOrders();
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect({QStringLiteral("Invalid Order Date"), vbOK, QString::fromLatin1(c.text)});
            f->AcceptB_Click();
            EXPECT_TRUE(msg.done());
        }
        EXPECT_EQ(f->mode(), OrdersDisplay::Mode::NewOrder);
        EXPECT_EQ(child<QTableWidget>(f, "Grid1")->rowCount(), 1);
        EXPECT_EQ(dumpOrders(), before);
        EXPECT_EQ(scalar(QStringLiteral("SELECT LastSalesOrdNo FROM [Company Setup] WHERE CompanyCode = '00' AND "
                                        "BranchCode = '000'"))
                          .toText(),
                  QStringLiteral("41"));
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A new order shows its lines without the columns the header gives (branch,
// customer, order numbers, delivered), the summarise column (no caption)
// beside them; once printed, the saved order shows in the selection layout
// with every column, its number and date among them.
TEST_F(OrdersWindowTest, EachLayoutShowsItsOwnColumns)
{
    OrdersDisplay *f = OrdersDisplay::open(db);
    auto *grid = child<QTableWidget>(f, "Grid1");
    const auto shown = [grid] {
        QStringList out;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!grid->isColumnHidden(c)) out << grid->horizontalHeaderItem(c)->text();
        return out;
    };
    f->startNewOrder(QStringLiteral("C001"), QString(), QString());
    child(f, "OrderDate")->setText(vb::Format(Variant(vb::Date(2024, 4, 15)), QStringLiteral("Short Date")));
    enterLine(f, "A1", "1", "1");
    EXPECT_EQ(shown(), (QStringList{"Stock Code", "Description", "Date", "Due Date", "Cost", "Quoted", "Order Qty",
                                    "Sales Agent", ""}));
    EXPECT_EQ(grid->item(0, 13)->text(), QStringLiteral("False"));
    f->PrintB_Click();
    ASSERT_EQ(f->mode(), OrdersDisplay::Mode::OrdersRetrieved);
    EXPECT_EQ(shown().size(), grid->columnCount());
    EXPECT_EQ(shown().mid(4, 3), (QStringList{"Int Ord #", "Date", "Cust Ord #"}));
    // A new order after it hides the header's columns again.
    f->startNewOrder(QStringLiteral("C001"), QString(), QString());
    EXPECT_EQ(shown().size(), 9);
}

// The order grid follows the window's width as the clerk widens or narrows
// it, in every mode, with the margin it has at the design size.
TEST_F(OrdersWindowTest, TheGridFollowsTheWindowsWidth)
{
    OrdersDisplay *f = OrdersDisplay::open(db);
    auto *grid = child<QTableWidget>(f, "Grid1");
    const int margin = f->width() - grid->width();
    EXPECT_EQ(margin, twipsToPixels(240));
    f->startNewOrder(QStringLiteral("C001"), QString(), QString());
    for (const int extra : {3000, -1500}) {
        SCOPED_TRACE(extra);
        QWidget *window = formWindow(f);
        window->resize(window->width() + twipsToPixels(extra), window->height());
        QApplication::processEvents();
        EXPECT_EQ(grid->width(), f->width() - margin);
    }
}

TEST_F(OrdersWindowTest, SelectionRetrievesWithItsDescription)
{
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("A1"),
                 QStringLiteral("P1"), QStringLiteral("10"), 5, 0);
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("B1"),
                 QStringLiteral("P1"), QStringLiteral("10"), 5, 5);
    SalesOrdSelect *s = SalesOrdSelect::open(db);
    child(s, "CustomerCode")->setText(QStringLiteral("C001"));
    s->ReceiveExisting_Click(); // Outstanding is the status the window opens with
    auto *f = FormRegistry::global().find<OrdersDisplay>(QStringLiteral("OrdersDisplay"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(child<QLabel>(f, "FiltersAndOrders")->text(),
              QStringLiteral("CustomerCode=C001, Oustanding Only - Ordered by CustOrderNumber"));
    EXPECT_EQ(child<QTableWidget>(f, "Grid1")->rowCount(), 1);
    // Not called up by an order number: Accept disabled, under its own caption.
    EXPECT_FALSE(child<QPushButton>(f, "AcceptB")->isEnabled());
    EXPECT_EQ(child<QPushButton>(f, "AcceptB")->text(), QStringLiteral("&Accept"));
    // Outstanding lines keep Invoice offered; lines not called up by an order
    // number are refused with the reason, and nothing is handed over.
    ASSERT_TRUE(child<QPushButton>(f, "InvoiceB")->isEnabled());
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Convert Sales Order To Invoice"), vbOK,
                    QStringLiteral("You can only invoice new orders (by selecting Create New Order at the order "
                                   "selection screen) or by calling up orders by internal order number or customers "
                                   "order number.")});
        child<QPushButton>(f, "InvoiceB")->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(documentForm(DocumentKind::CustomerInvoice), nullptr);

    // Nothing matched: "No Data To Display".
    child(s, "CustomerCode")->setText(QStringLiteral("NOBODY"));
    s->ReceiveExisting_Click();
    EXPECT_TRUE(child<QLabel>(f, "NoRecords")->isVisibleTo(f));
    EXPECT_FALSE(child<QTableWidget>(f, "Grid1")->isVisibleTo(f));

    // An order number that matched nothing leaves Accept disabled as it was.
    child(s, "CustomerCode")->clear();
    child(s, "IntOrderNo")->setText(QStringLiteral("99"));
    s->ReceiveExisting_Click();
    EXPECT_FALSE(child<QPushButton>(f, "AcceptB")->isEnabled());
    EXPECT_EQ(child<QPushButton>(f, "AcceptB")->text(), QStringLiteral("&Accept"));

    // By order number the Invoice button is offered, and Accept as "Update".
    child(s, "IntOrderNo")->setText(QStringLiteral("10"));
    s->ReceiveExisting_Click();
    EXPECT_TRUE(child<QPushButton>(f, "InvoiceB")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(f, "AcceptB")->isEnabled());
    EXPECT_EQ(child<QPushButton>(f, "AcceptB")->text(), QStringLiteral("Update"));
}

// Called-up lines show no order header, only the description of their
// filters; the customer view shows the customer's code and name alone; a new
// order shows the whole header with its list buttons.
TEST_F(OrdersWindowTest, EachModeShowsItsOwnPartOfTheHeader)
{
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("A1"),
                 QStringLiteral("P1"), QStringLiteral("10"), 5, 0);
    const char *customer[] = {"CustCode", "CustName"};
    const char *header[] = {"BranchCode",    "Branch",       "CustOrdNo",  "IntOrdNo",
                            "OrderDate",     "DueDate",      "SalesAgent", "btnCustCode",
                            "btnBranchCode", "btnOrderDate", "btnDueDate", "btnSalesAgent"};
    auto shown = [](OrdersDisplay *f, const char *name) {
        QWidget *w = f->findChild<QWidget *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w && w->isVisibleTo(f);
    };
    SalesOrdSelect *s = SalesOrdSelect::open(db);
    child(s, "CustomerCode")->setText(QStringLiteral("C001"));
    s->ReceiveExisting_Click();
    OrdersDisplay *f = FormRegistry::global().find<OrdersDisplay>(QStringLiteral("OrdersDisplay"));
    ASSERT_NE(f, nullptr);
    for (const char *name : customer) EXPECT_FALSE(shown(f, name)) << "retrieved " << name;
    for (const char *name : header) EXPECT_FALSE(shown(f, name)) << "retrieved " << name;
    EXPECT_TRUE(child<QLabel>(f, "FiltersAndOrders")->isVisibleTo(f));
    // The clerk starts in the lines.
    EXPECT_EQ(f->window()->focusWidget(), child<QTableWidget>(f, "Grid1"));

    f->showCustomerOrders(QStringLiteral("C001"), QStringLiteral("First Customer"));
    for (const char *name : customer) EXPECT_TRUE(shown(f, name)) << "customer view " << name;
    for (const char *name : header) EXPECT_FALSE(shown(f, name)) << "customer view " << name;
    // ... and on the status options; the name is the customer's, not typed over.
    EXPECT_EQ(f->window()->focusWidget(), child<QRadioButton>(f, "AllOrders"));
    EXPECT_TRUE(child(f, "CustName")->isReadOnly());

    s->CreateNew_Click();
    for (const char *name : customer) EXPECT_TRUE(shown(f, name)) << "new order " << name;
    // A new order's clerk types part of a name to find the customer by it.
    EXPECT_FALSE(child(f, "CustName")->isReadOnly());
    for (const char *name : header) EXPECT_TRUE(shown(f, name)) << "new order " << name;
}

// The selection's status shows in the orders window's displayed-orders
// options, whichever the window showed before (it opens on "Outstanding").
TEST_F(OrdersWindowTest, TheSelectionsStatusSelectsTheDisplayedOrdersOption)
{
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("A1"),
                 QStringLiteral("P1"), QStringLiteral("10"), 5, 1);
    SalesOrdSelect *s = SalesOrdSelect::open(db);
    const struct {
        const char *status;
        const char *shown;
    } cases[] = {{"AllItemsSelected", "AllOrders"},
                 {"DeliveredOnly", "Completed"},
                 {"OutStanding", "OutStanding"},
                 {"AllItemsSelected", "AllOrders"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        child<QRadioButton>(s, c.status)->click();
        s->ReceiveExisting_Click();
        auto *f = FormRegistry::global().find<OrdersDisplay>(QStringLiteral("OrdersDisplay"));
        ASSERT_NE(f, nullptr);
        for (const char *option : {"AllOrders", "OutStanding", "Completed", "Cancelled"})
            EXPECT_EQ(child<QRadioButton>(f, option)->isChecked(), QLatin1String(option) == QLatin1String(c.shown))
                    << option;
        EXPECT_EQ(child<QTableWidget>(f, "Grid1")->rowCount(), 1);
    }
}

// Preview and Print on an orders window that shows no lines print the empty
// order, as they print the lines shown.
TEST_F(OrdersWindowTest, PreviewAndPrintWithNoLinesPrintTheEmptyOrder)
{
    SalesOrdSelect *s = SalesOrdSelect::open(db);
    child(s, "CustomerCode")->setText(QStringLiteral("NOBODY"));
    s->ReceiveExisting_Click();
    auto *f = FormRegistry::global().find<OrdersDisplay>(QStringLiteral("OrdersDisplay"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(child<QLabel>(f, "NoRecords")->isVisibleTo(f));
    f->PreviewB_Click();
    f->PrintB_Click();
    EXPECT_EQ(printed, (std::vector<std::size_t>{0, 0}));
    // It selects no line at all.
    EXPECT_FALSE(lastPrinted.matches([](const QString &) { return Variant(1.0); }));
}

// An item brought into the line entry proposes its description and its selling
// price (by the customer's price list) as the quoted price, so a line stored
// without touching the price boxes is priced; a line without a stock item of
// the branch is refused and the grid keeps only real lines.
TEST_F(OrdersWindowTest, AnItemBringsItsDescriptionAndPriceAndALineWithoutAnItemIsRefused)
{
    exec(QStringLiteral("UPDATE StockMast SET ListC = 7.5 WHERE CompanyCode = '00' AND Code = 'B1'"));
    OrdersDisplay *f = OrdersDisplay::open(db);
    const auto *grid = child<QTableWidget>(f, "Grid1");
    const struct {
        const char *priceList;
        const char *code;
        const char *description;
        const char *quoted;
        const char *sellExVat; // 2 of the item
    } cases[] = {
            {"", "A1", "Item A1", "10", "20.00"},
            {"List C", "B1", "Item B1", "7.5", "15.00"},
            {"List C", "A1", "Item A1", "0", "0.00"}, // no ListC price: 0 is what it has
            // A price list is named exactly: any other text is the selling price.
            {"list c", "B1", "Item B1", "10", "20.00"},
            {"List C ", "B1", "Item B1", "10", "20.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.priceList);
        exec(QStringLiteral("UPDATE Debtors SET PriceList = ? WHERE CompanyCode = '00' AND Code = 'C001'"),
             {QString::fromLatin1(c.priceList)});
        f->startNewOrder(QStringLiteral("C001"), QString(), QString());
        child(f, "StockCode")->setText(QString::fromLatin1(c.code));
        f->pickStock(QString::fromLatin1(c.code), QString::fromLatin1(c.description), QStringLiteral("000"));
        EXPECT_EQ(child(f, "StockName")->text(), QString::fromLatin1(c.description));
        EXPECT_EQ(child(f, "QuotedPrice")->text(), QString::fromLatin1(c.quoted));
        child(f, "Quantity")->setText(QStringLiteral("2"));
        f->storeLine();
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 3)->text(), QString::fromLatin1(c.description));
        EXPECT_EQ(f->totals().sellExVat.toFixed(2), QString::fromLatin1(c.sellExVat));
        // The next case is an order of its own: a new order called up again keeps its lines.
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f = OrdersDisplay::open(db);
        grid = child<QTableWidget>(f, "Grid1");
    }

    // Another of the item's prices chosen in Selling Price is quoted on
    // leaving the box, whether or not its text was typed.
    exec(QStringLiteral("UPDATE Debtors SET PriceList = NULL WHERE CompanyCode = '00' AND Code = 'C001'"));
    f->startNewOrder(QStringLiteral("C001"), QString(), QString());
    f->pickStock(QStringLiteral("B1"), QStringLiteral("Item B1"), QStringLiteral("000"));
    EXPECT_EQ(child(f, "QuotedPrice")->text(), QStringLiteral("10"));
    auto *sellPrice = child<QComboBox>(f, "SellPrice");
    sellPrice->setCurrentIndex(3); // ListC
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(sellPrice, &out);
    EXPECT_EQ(child(f, "QuotedPrice")->text(), QStringLiteral("7.5"));

    // A row brought back keeps its own description and price.
    f->startNewOrder(QStringLiteral("C001"), QString(), QString());
    enterLine(f, "A1", "2", "3");
    f->editRow(0);
    EXPECT_EQ(child(f, "QuotedPrice")->text(), QStringLiteral("3"));
    child(f, "StockName")->setText(QStringLiteral("Own words"));
    f->storeLine();
    f->editRow(0);
    EXPECT_EQ(child(f, "StockName")->text(), QStringLiteral("Own words"));
    f->storeLine();

    // Empty boxes, an unknown code, a code of another branch: refused, nothing stored.
    const struct {
        const char *code;
        const char *text;
    } refused[] = {
            {"", "The line has no stock code. Enter or choose a stock item before storing the line."},
            {"ZZ", "Cannot locate stock item ZZ in branch 000. Enter or choose a stock item before storing the line."},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.code);
        child(f, "StockCode")->setText(QString::fromLatin1(r.code));
        child(f, "Quantity")->setText(QStringLiteral("1"));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Invalid Stock Code"), vbOK, QString::fromLatin1(r.text)});
        f->storeLine();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(grid->rowCount(), 1);
    }
    child(f, "StockCode")->clear();
    child(f, "OrderDate")->setText(vb::Format(Variant(vb::Date(2024, 4, 15)), QStringLiteral("Short Date")));
    {
        // The window closes: the clerk is told the number the order was saved under.
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(
                {QStringLiteral("Sales Order Saved"), vbOK, QStringLiteral("Sales order number 42 has been saved.")});
        f->AcceptB_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(StockCode || ' ' || Description || ' ' || QuotedPrice) "
                                    "FROM SalesOrders"))
                      .toText(),
              QStringLiteral("A1 Own words 3"));
}

// A second item brought over the first in one entry, picked from the list or
// typed and left, brings its own description and quoted price: the first
// item's are no typing of the clerk's to keep.
TEST_F(OrdersWindowTest, ASecondItemBroughtOverTheFirstBringsItsOwnDescriptionAndPrice)
{
    exec(QStringLiteral("UPDATE StockMast SET SellPrice = 12 WHERE CompanyCode = '00' AND Code = 'B1'"));
    OrdersDisplay *f = OrdersDisplay::open(db);
    formWindow(f)->show();
    QApplication::setActiveWindow(formWindow(f)->window());
    auto *stockCode = child(f, "StockCode");
    const struct {
        const char *name;
        std::function<void()> bring;
    } cases[] = {
            {"picked", [f] { f->pickStock(QStringLiteral("B1"), QStringLiteral("Item B1"), QStringLiteral("000")); }},
            {"typed and left",
             [f, stockCode] {
                 stockCode->setFocus();
                 stockCode->setText(QStringLiteral("B1"));
                 child(f, "Quantity")->setFocus();
             }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        f->startNewOrder(QStringLiteral("C001"), QString(), QString());
        f->pickStock(QStringLiteral("A1"), QStringLiteral("Item A1"), QStringLiteral("000"));
        ASSERT_EQ(child(f, "StockName")->text(), QStringLiteral("Item A1"));
        ASSERT_EQ(child(f, "QuotedPrice")->text(), QStringLiteral("10"));
        c.bring();
        EXPECT_EQ(child(f, "StockName")->text(), QStringLiteral("Item B1"));
        EXPECT_EQ(child(f, "QuotedPrice")->text(), QStringLiteral("12"));
    }
}

// An item of another branch than the order's, dropped from the Stock Items
// list, stays the entry's item when the clerk leaves its code: the focus moves
// on (no item of that code in the order's branch does not hold it in the box),
// the item keeps its own cost and description (the order's branch's item of
// the same code does not replace it), and the line is stored in its branch.
TEST_F(OrdersWindowTest, AnItemOfAnotherBranchStaysTheEntrysItemOnLeavingItsCode)
{
    exec(QStringLiteral("UPDATE StockMast SET AvgCost = 7 WHERE BranchCode = '001' AND Code = 'A1'"));
    exec(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SellPrice) "
                        "VALUES ('00', '001', 'N9', 'North Only', 3, 8)"));
    OrdersDisplay *f = OrdersDisplay::open(db);
    formWindow(f)->show();
    QApplication::setActiveWindow(formWindow(f)->window());
    auto *grid = child<QTableWidget>(f, "Grid1");
    const struct {
        const char *code;
        const char *name;
        const char *cost;
    } cases[] = {{"A1", "Item A North", "7"}, {"N9", "North Only", "3"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        f->startNewOrder(QStringLiteral("C001"), QString(), QString());
        ASSERT_EQ(child(f, "BranchCode")->text(), QStringLiteral("000"));
        dropOn(child(f, "StockCode"), {QStringLiteral("Stock ItemsCode"), QString::fromLatin1(c.code),
                                       QString::fromLatin1(c.name), QStringLiteral("001")});
        child(f, "StockCode")->setFocus();
        child(f, "Quantity")->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), child(f, "Quantity"));
        EXPECT_EQ(child(f, "StockName")->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(child(f, "CostPrice")->text(), QString::fromLatin1(c.cost));
        child(f, "Quantity")->setText(QStringLiteral("1"));
        f->storeLine();
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("001"));
        EXPECT_EQ(grid->item(0, 8)->text(), QString::fromLatin1(c.cost));
        // The next case is an order of its own: a new order called up again keeps its lines.
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f = OrdersDisplay::open(db);
        formWindow(f)->show();
        QApplication::setActiveWindow(formWindow(f)->window());
        grid = child<QTableWidget>(f, "Grid1");
    }
}

// The window's buttons are the order's own (Exit, Accept, Invoice, Preview,
// Print) and the header's list buttons: a line is stored by leaving its quoted
// price (or Enter there), with no button of its own.
TEST_F(OrdersWindowTest, TheWindowHasNoButtonBesideItsOwn)
{
    OrdersDisplay *f = OrdersDisplay::open(db);
    QStringList names;
    for (const QPushButton *b : f->findChildren<QPushButton *>()) names << b->objectName();
    names.sort();
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral("AcceptB Exit InvoiceB PreviewB PrintB btnBranchCode btnCustCode btnDueDate "
                             "btnOrderDate btnSalesAgent"));
}

// A line typed in and left from its quoted price goes into the order, whatever
// takes the focus: Accept clicked straight from the price saves it; an empty
// entry left stores nothing.
TEST_F(OrdersWindowTest, LeavingTheQuotedPriceStoresTheLineEntered)
{
    OrdersDisplay *f = OrdersDisplay::open(db);
    formWindow(f)->show();
    QApplication::setActiveWindow(formWindow(f)->window());
    auto *grid = child<QTableWidget>(f, "Grid1");
    auto *quoted = child(f, "QuotedPrice");
    auto leaveFor = [f, quoted](const char *next) {
        quoted->setFocus();
        child<QWidget>(f, next)->setFocus();
    };

    f->startNewOrder(QStringLiteral("C001"), QStringLiteral("PO-9"), QString());
    child(f, "OrderDate")->setText(vb::Format(Variant(vb::Date(2024, 4, 15)), QStringLiteral("Short Date")));
    f->pickStock(QStringLiteral("A1"), QStringLiteral("Item A1"), QStringLiteral("000"));
    child(f, "Quantity")->setText(QStringLiteral("3"));
    quoted->setText(QStringLiteral("4"));
    leaveFor("CostPrice");
    ASSERT_EQ(grid->rowCount(), 1);

    leaveFor("StockName"); // nothing entered: nothing stored, nothing asked
    EXPECT_EQ(grid->rowCount(), 1);

    f->pickStock(QStringLiteral("B1"), QStringLiteral("Item B1"), QStringLiteral("000"));
    child(f, "Quantity")->setText(QStringLiteral("2"));
    quoted->setText(QStringLiteral("5"));
    leaveFor("AcceptB");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(f->totals().sellExVat.toFixed(2), QStringLiteral("22.00"));

    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(
                {QStringLiteral("Sales Order Saved"), vbOK, QStringLiteral("Sales order number 42 has been saved.")});
        f->AcceptB_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(StockCode || ':' || OrderQuantity, ' ') FROM "
                                    "(SELECT StockCode, OrderQuantity FROM SalesOrders ORDER BY StockCode)"))
                      .toText(),
              QStringLiteral("A1:3.0 B1:2.0"));
}

// A line called up shows a Null or blank description, internal order number,
// product type, area, customer type or unit as a single space.
TEST_F(OrdersWindowTest, RetrievedLinesShowBlankTextsAsOneSpace)
{
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("A1"),
                 QStringLiteral("P1"), QStringLiteral(" 10 "), 5, 0);
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("B1"),
                 QStringLiteral("P1"), QString(), 5, 0);
    exec(QStringLiteral("UPDATE SalesOrders SET Description = NULL, IntOrderNumber = NULL WHERE StockCode = 'B1'"));
    exec(QStringLiteral("UPDATE SalesOrders SET Description = '   ' WHERE StockCode = 'A1'"));
    exec(QStringLiteral("UPDATE StockMast SET ProductType = NULL, Unit = '' WHERE CompanyCode = '00' AND Code = 'B1'"));
    exec(QStringLiteral("UPDATE Debtors SET Area = '', CustomerType = NULL WHERE CompanyCode = '00' AND "
                        "BranchCode = '000' AND Code = 'C001'"));
    OrdersDisplay *f = retrieveCustomerC001Orders();
    ASSERT_NE(f, nullptr);
    const auto *grid = child<QTableWidget>(f, "Grid1");
    ASSERT_EQ(grid->rowCount(), 2);
    // Row 0 the A1 line, row 1 the B1 line, whatever order the retrieval gave.
    const int a1 = grid->item(0, 2)->text() == QLatin1String("A1") ? 0 : 1;
    enum { Description = 3, IntOrd = 4, ProductType = 14, Area = 15, CustomerType = 16, Unit = 23 };
    const struct {
        int row;
        int col;
        const char *shown;
    } cases[] = {
            {0, Description, " "}, {0, IntOrd, "10"}, {0, ProductType, "Tools"},
            {0, Unit, "each"},     {0, Area, " "},    {0, CustomerType, " "},
            {1, Description, " "}, {1, IntOrd, " "},  {1, ProductType, " "},
            {1, Unit, " "},        {1, Area, " "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(grid->item(c.row == 0 ? a1 : 1 - a1, c.col)->text(), QString::fromLatin1(c.shown))
                << "row " << c.row << " column " << c.col;
}

// A retrieval's grid: a summarised line shows its colour and size information
// under "Stock Code", another line its stock code; the prices in the "Fixed"
// format, the completed and cancelled marks as Yes or No. A retrieval that
// names no order number leaves Accept disabled.
TEST_F(OrdersWindowTest, RetrievedLinesShowTheSummaryPricesAndMarks)
{
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("ABC123"),
                 QStringLiteral("P1"), QStringLiteral("10"), 5, 0);
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("A1"),
                 QStringLiteral("P1"), QStringLiteral("10"), 4, 0);
    exec(QStringLiteral("UPDATE SalesOrders SET SummaryInfo = 'ABC123;RED;M', Summarise = 1, CostPrice = 12.5, "
                        "QuotedPrice = 20, Completed = 1, Cancelled = 0 WHERE StockCode = 'ABC123'"));
    exec(QStringLiteral("UPDATE SalesOrders SET SummaryInfo = 'A1;BLUE', Summarise = 0, CostPrice = 3, "
                        "QuotedPrice = 7.25, Completed = 0, Cancelled = 1 WHERE StockCode = 'A1'"));
    OrdersDisplay *f = retrieveCustomerC001Orders();
    ASSERT_NE(f, nullptr);
    const auto *grid = child<QTableWidget>(f, "Grid1");
    ASSERT_EQ(grid->rowCount(), 2);
    const int summarised = grid->item(0, 10)->text() == QLatin1String("5") ? 0 : 1;
    enum { Stock = 2, Cost = 8, Quoted = 9, Complete = 17, Cancelled = 18 };
    const struct {
        int row; // 0 the summarised line, 1 the other
        int col;
        const char *shown;
    } cases[] = {
            {0, Stock, "ABC123;RED;M"}, {0, Cost, "12.50"},    {0, Quoted, "20.00"}, {0, Complete, "Yes"},
            {0, Cancelled, "No"},       {1, Stock, "A1"},      {1, Cost, "3.00"},    {1, Quoted, "7.25"},
            {1, Complete, "No"},        {1, Cancelled, "Yes"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(grid->item(c.row == 0 ? summarised : 1 - summarised, c.col)->text(), QString::fromLatin1(c.shown))
                << "row " << c.row << " column " << c.col;
    EXPECT_FALSE(child<QPushButton>(f, "AcceptB")->isEnabled());
}

// Lines called up fill the grid in the selection layout: one more column than
// the retrieval has fields, each under its caption, in the order the invoice
// hand-over and the totals read them (the customer order number after the
// date, unlike a new order's lines).
TEST_F(OrdersWindowTest, RetrievedLinesFillTheSelectionLayout)
{
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("A1"),
                 QStringLiteral("P7"), QStringLiteral("42"), 2.5, 1, QStringLiteral("Ann"));
    exec(QStringLiteral("UPDATE SalesOrders SET OrderDate = '2024-03-04', DueDate = '2024-05-06', CostPrice = 4, "
                        "QuotedPrice = 9.5, OrderPeriod = 3, DeliveryPeriod = 5"));
    SalesOrdSelect *s = SalesOrdSelect::open(db);
    child(s, "IntOrderNo")->setText(QStringLiteral("42"));
    s->ReceiveExisting_Click();
    auto *f = FormRegistry::global().find<OrdersDisplay>(QStringLiteral("OrdersDisplay"));
    ASSERT_NE(f, nullptr);
    const auto *grid = child<QTableWidget>(f, "Grid1");
    ASSERT_EQ(grid->columnCount(), 24);
    ASSERT_EQ(grid->rowCount(), 1);
    const auto shortDate = [](int y, int m, int d) {
        return vb::Format(Variant(vb::Date(y, m, d)), QStringLiteral("Short Date"));
    };
    const struct {
        const char *caption;
        QString shown;
    } columns[] = {
            {"Branch", "000"},
            {"Customer", "C001"},
            {"Stock Code", "A1"},
            {"Description", "Line"},
            {"Int Ord #", "42"},
            {"Date", shortDate(2024, 3, 4)},
            {"Cust Ord #", "P7"},
            {"Due Date", shortDate(2024, 5, 6)},
            {"Cost", "4.00"},
            {"Quoted", "9.50"},
            {"Order Qty", "2.5"},
            {"Deliv'd", "1"},
            {"Sales Agent", "Ann"},
            {"Color/Size", "False"},
            {"Product Type", "Tools"},
            {"Area", "North"},
            {"Customer Type", "Retail"},
            {"Complete", "No"},
            {"Cancelled", "No"},
            {"Order Period", "3"},
            {"Deliver Period", "5"},
            {"", ""},
            {"VAT %", "15"},
            {"Unit", "each"},
    };
    for (int c = 0; c < 24; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), QString::fromLatin1(columns[c].caption));
        EXPECT_EQ(grid->item(0, c) ? grid->item(0, c)->text() : QString(), columns[c].shown);
    }
    // Called up by an order number: Accept offered as "Update", the totals over the line.
    EXPECT_TRUE(child<QPushButton>(f, "AcceptB")->isEnabled());
    EXPECT_EQ(child<QPushButton>(f, "AcceptB")->text(), QStringLiteral("Update"));
    EXPECT_EQ(f->totals().sellExVat, Currency::fromDouble(23.75));
}

// Cells shown as stored carry the regional decimal separator, as the totals
// read them back: on a decimal-comma desktop a line of 2.5 at 10.00 with a cost
// of 4.00 shows "2,5" and totals 25.00 (not 250.00) and a cost of 10.00.
TEST_F(OrdersWindowTest, RetrievedQuantitiesKeepTheirDecimalsOnADecimalCommaDesktop)
{
    tavtest::pointEnvironmentAt(tempDir(), QStringLiteral("de_DE"));
    Locale::reset();
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("A1"),
                 QStringLiteral("P1"), QStringLiteral("10"), 2.5, 0.5);
    exec(QStringLiteral("UPDATE SalesOrders SET QuotedPrice = 10, CostPrice = 4"));
    exec(QStringLiteral("UPDATE StockMast SET VAT = 15.5 WHERE CompanyCode = '00' AND Code = 'A1'"));
    OrdersDisplay *f = retrieveCustomerC001Orders();
    ASSERT_NE(f, nullptr);
    const auto *grid = child<QTableWidget>(f, "Grid1");
    ASSERT_EQ(grid->rowCount(), 1);
    enum { Quoted = 9, OrderQty = 10, Delivered = 11, Vat = 22 };
    EXPECT_EQ(grid->item(0, Quoted)->text(), QStringLiteral("10,00"));
    EXPECT_EQ(grid->item(0, OrderQty)->text(), QStringLiteral("2,5"));
    EXPECT_EQ(grid->item(0, Delivered)->text(), QStringLiteral("0,5"));
    EXPECT_EQ(grid->item(0, Vat)->text(), QStringLiteral("15,5"));
    EXPECT_EQ(f->totals().sellExVat, Currency::fromDouble(25));
    EXPECT_EQ(f->totals().totalCost, Currency::fromDouble(10));

    // A new order's item brings its cost and proposed price the same way: a
    // line of 2 at the item's 12.50 costing 2.50 totals 25.00 and 5.00.
    exec(QStringLiteral(
            "UPDATE StockMast SET AvgCost = 2.5, SellPrice = 12.5 WHERE CompanyCode = '00' AND Code = 'A1'"));
    f->startNewOrder(QStringLiteral("C001"), QString(), QString());
    child(f, "StockCode")->setText(QStringLiteral("A1"));
    f->pickStock(QStringLiteral("A1"), QStringLiteral("Item"), QStringLiteral("000"));
    EXPECT_EQ(child(f, "CostPrice")->text(), QStringLiteral("2,5"));
    EXPECT_EQ(child(f, "QuotedPrice")->text(), QStringLiteral("12,5"));
    child(f, "Quantity")->setText(QStringLiteral("2"));
    f->storeLine();
    EXPECT_EQ(f->totals().sellExVat, Currency::fromDouble(25));
    EXPECT_EQ(f->totals().totalCost, Currency::fromDouble(5));

    // The customer's view writes its quantities and costs in the period
    // form (" 2.5") whatever the desktop's separator; its totals are still
    // those of the lines, not of " 2.5" read as 25.
    f->showCustomerOrders(QStringLiteral("C001"), QStringLiteral("First Customer"));
    child<QRadioButton>(f, "AllOrders")->setChecked(true);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, OrderQty)->text(), QStringLiteral(" 2.5"));
    EXPECT_EQ(f->totals().sellExVat, Currency::fromDouble(25));
    EXPECT_EQ(f->totals().totalCost, Currency::fromDouble(10));
    Locale::reset();
}

// The customer's orders open on the outstanding lines; each status option
// shows its own lines (a cancelled line only under Cancelled), and a status
// without lines hides the grid behind "No Data To Display".
TEST_F(OrdersWindowTest, TheCustomerViewShowsTheLinesOfTheStatusChosen)
{
    OrdersDisplay *f = showCustomerC001Orders(
            QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, OrderQuantity, "
                           "QuantityDelivered, Completed, Cancelled) VALUES "
                           "('00', '000', 'A1', 'C001', 5, 1, 0, 0), ('00', '000', 'B1', 'C001', 2, 2, 1, 0), "
                           "('00', '000', 'C1', 'C001', 3, 0, 0, 1), ('00', '000', 'C1', 'C001', 4, 4, 1, 1)"));
    const auto *grid = child<QTableWidget>(f, "Grid1");
    const auto stocks = [grid] { return stockCodesShown(grid); };
    EXPECT_TRUE(child<QRadioButton>(f, "OutStanding")->isChecked());
    EXPECT_EQ(stocks(), QStringLiteral("A1"));
    const struct {
        const char *option;
        const char *shown;
    } cases[] = {{"AllOrders", "A1,B1,C1,C1"}, {"Completed", "B1"}, {"Cancelled", "C1,C1"}, {"OutStanding", "A1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        child<QRadioButton>(f, c.option)->click();
        EXPECT_EQ(stocks(), QString::fromLatin1(c.shown));
        EXPECT_FALSE(grid->isHidden());
    }
    // The option shown, pressed again, reads the lines again: a line another
    // clerk ordered meanwhile joins them.
    exec(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, OrderQuantity, "
                        "QuantityDelivered, Completed, Cancelled) VALUES ('00', '000', 'A1', 'C001', 7, 0, 0, 0)"));
    child<QRadioButton>(f, "OutStanding")->click();
    EXPECT_EQ(stocks(), QStringLiteral("A1,A1"));
    exec(QStringLiteral("DELETE FROM SalesOrders WHERE Completed <> 0"));
    child<QRadioButton>(f, "Completed")->click();
    EXPECT_TRUE(grid->isHidden());
    EXPECT_EQ(child<QLabel>(f, "NoRecords")->text(), QStringLiteral("No Data To Display"));
    EXPECT_FALSE(child<QLabel>(f, "NoRecords")->isHidden());
}

// Coming back to the customer view from another window reads the customer's
// lines again: a line delivered meanwhile leaves the outstanding ones, a new
// line joins them. The lines called up by the selection are not read again.
TEST_F(OrdersWindowTest, ComingBackToTheCustomerViewReadsItsLinesAgain)
{
    MainArea main;
    QMdiArea &area = main.area;
    OrdersDisplay *f = showCustomerC001Orders(
            QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, OrderQuantity, "
                           "QuantityDelivered, Completed, Cancelled) VALUES "
                           "('00', '000', 'A1', 'C001', 5, 0, 0, 0), ('00', '000', 'B1', 'C001', 2, 0, 0, 0)"));
    const auto *grid = child<QTableWidget>(f, "Grid1");
    ASSERT_EQ(grid->rowCount(), 2);
    auto *other =
            FormRegistry::global().instance<MdiChild>(QStringLiteral("OtherWindow"), QStringLiteral("OtherWindow"));
    other->showForm();
    area.setActiveSubWindow(formSubWindow(other));
    exec(QStringLiteral("UPDATE SalesOrders SET QuantityDelivered = 5 WHERE StockCode = 'A1'"));
    exec(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, OrderQuantity, "
                        "QuantityDelivered, Completed, Cancelled) VALUES ('00', '000', 'C1', 'C001', 1, 0, 0, 0)"));
    area.setActiveSubWindow(formSubWindow(f));
    ASSERT_EQ(grid->rowCount(), 2);
    QStringList codes{grid->item(0, 2)->text(), grid->item(1, 2)->text()};
    codes.sort();
    EXPECT_EQ(codes.join(QLatin1Char(',')), QStringLiteral("B1,C1"));

    // Called-up lines stay as they were called up.
    f->showRetrieved(SalesOrderFilter{});
    const int shown = grid->rowCount();
    area.setActiveSubWindow(formSubWindow(other));
    exec(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, OrderQuantity, "
                        "QuantityDelivered, Completed, Cancelled) VALUES ('00', '000', 'A1', 'C001', 9, 0, 0, 0)"));
    area.setActiveSubWindow(formSubWindow(f));
    EXPECT_EQ(grid->rowCount(), shown);
}

// The supplier statistics' orders: every press opens a window of its own in
// the main window, captioned "Orders From Supplier" with the Tag
// "CrsViewOrders", its five header buttons hidden and nothing in it to type
// into. It lists nothing, on opening or on coming back to it, even where a
// customer's code is the supplier's; the orders window beside it keeps the new
// order being captured, and closing one supplier's window closes no other.
TEST_F(OrdersWindowTest, TheSupplierViewIsAWindowOfItsOwnThatListsNothing)
{
    MainArea main;
    QMdiArea &area = main.area;
    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("A1"),
                 QStringLiteral("P1"), QStringLiteral("10"), 5, 0);
    OrdersDisplay *orders = OrdersDisplay::open(db);
    orders->startNewOrder(QStringLiteral("C001"), QString(), QString());
    enterLine(orders, "A1", "2", "3");
    ASSERT_EQ(child<QTableWidget>(orders, "Grid1")->rowCount(), 1);

    OrdersDisplay *first = OrdersDisplay::openSupplierView(db);
    OrdersDisplay *second = OrdersDisplay::openSupplierView(db);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, orders);
    EXPECT_NE(first, second);
    EXPECT_EQ(OrdersDisplay::openInstance(), orders);
    EXPECT_EQ(area.activeSubWindow(), formSubWindow(second));
    EXPECT_EQ(formSubWindow(first)->mdiArea(), &area);
    EXPECT_EQ(first->caption(), QStringLiteral("Orders From Supplier"));
    EXPECT_EQ(first->tag(), QStringLiteral("CrsViewOrders"));
    EXPECT_EQ(first->mode(), OrdersDisplay::Mode::CrsViewOrders);
    for (const char *name : {"btnBranchCode", "btnCustCode", "btnDueDate", "btnOrderDate", "btnSalesAgent"})
        EXPECT_FALSE(child<QWidget>(first, name)->isVisibleTo(first)) << name;
    for (const char *name : {"CustCode", "CustName", "BranchCode", "OrderDate", "DueDate", "SalesAgent", "CustOrdNo",
                             "IntOrdNo", "StockCode", "StockName", "Quantity", "CostPrice", "QuotedPrice"}) {
        EXPECT_TRUE(child<QWidget>(first, name)->isVisibleTo(first)) << name;
        EXPECT_FALSE(child<QWidget>(first, name)->isEnabled()) << name;
    }
    EXPECT_FALSE(child<QWidget>(first, "OrderSelection")->isEnabled());
    EXPECT_FALSE(child<QTableWidget>(first, "Grid1")->isVisibleTo(first));
    EXPECT_TRUE(child<QLabel>(first, "NoRecords")->isVisibleTo(first));

    // Coming back to it lists nothing either: a customer coded as the supplier
    // has an order line.
    exec(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, OrderQuantity, "
                        "QuantityDelivered, Completed, Cancelled) VALUES ('00', '000', 'A1', 'S1', 5, 0, 0, 0)"));
    area.setActiveSubWindow(formSubWindow(orders));
    area.setActiveSubWindow(formSubWindow(first));
    EXPECT_EQ(child<QTableWidget>(first, "Grid1")->rowCount(), 0);
    EXPECT_TRUE(child<QLabel>(first, "NoRecords")->isVisibleTo(first));

    // Accept saves nothing; Invoice says what can be invoiced.
    const QString before = dumpOrders();
    first->AcceptB_Click();
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Convert Sales Order To Invoice"), vbOK,
                    QStringLiteral("You can only invoice new orders (by selecting Create New Order at the order "
                                   "selection screen) or by calling up orders by internal order number or customers "
                                   "order number.")});
        first->InvoiceB_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(dumpOrders(), before);

    // Closing it leaves the other two as they were.
    const QPointer<OrdersDisplay> closed = first;
    first->Exit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(OrdersDisplay::openInstance(), orders);
    EXPECT_EQ(orders->mode(), OrdersDisplay::Mode::NewOrder);
    EXPECT_EQ(child<QTableWidget>(orders, "Grid1")->rowCount(), 1);
    EXPECT_EQ(second->caption(), QStringLiteral("Orders From Supplier"));
    EXPECT_TRUE(second->isVisible());
}

// The customer's view of its orders: quantities and the cost in Str form with
// the leading blank of a number that is not negative; text, dates and the
// quoted price trimmed, with Null or blank shown as a single space.
TEST_F(OrdersWindowTest, CustomerViewCellsShowBlanksAsOneSpaceAndNumbersWithTheirLeadingBlank)
{
    OrdersDisplay *f = showCustomerC001Orders(QStringLiteral(
            "INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, Description, CustomerCode, "
            "IntOrderNumber, CustOrderNumber, OrderQuantity, QuantityDelivered, CostPrice, QuotedPrice, "
            "Rep, OrderDate, DueDate) VALUES "
            "('00', '000', 'A1', 'Line', 'C001', '  7 ', NULL, 5, 0.25, 12.5, 4, '   ', '2024-04-15', NULL), "
            "('00', '000', 'B1', '', 'C001', NULL, '   ', 1234567.5, 0, 0, 2.75, NULL, NULL, NULL), "
            "('00', '000', 'C1', 'Line', 'C001', '8', 'P-8', 10, -2, -1.5, 0, 'R1', NULL, NULL)"));
    const auto *grid = child<QTableWidget>(f, "Grid1");
    ASSERT_EQ(grid->rowCount(), 3);
    auto cellOf = [grid](const char *stock, int col) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 2) && grid->item(r, 2)->text() == QLatin1String(stock))
                return grid->item(r, col) ? grid->item(r, col)->text() : QStringLiteral("<no item>");
        return QStringLiteral("<no row>");
    };
    enum {
        Description = 3,
        IntOrd = 4,
        CustOrd = 5,
        Date = 6,
        Due = 7,
        Cost = 8,
        Quoted = 9,
        Qty = 10,
        Delivered = 11,
        Agent = 12
    };
    const struct {
        const char *stock;
        int col;
        QString shown;
    } cases[] = {
            {"A1", CustOrd, QStringLiteral(" ")}, // Null text
            {"A1", Agent, QStringLiteral(" ")},   // blanks only
            {"A1", IntOrd, QStringLiteral("7")},  // trimmed
            {"A1", Due, QStringLiteral(" ")},     // no date
            {"A1", Date, vb::Format(Variant(vb::Date(2024, 4, 15)), QStringLiteral("Short Date"))},
            {"A1", Qty, QStringLiteral(" 5")}, // a whole quantity keeps its leading blank
            {"A1", Delivered, QStringLiteral(" .25")},
            {"A1", Cost, QStringLiteral(" 12.5")},
            {"A1", Quoted, QStringLiteral("4")},            // money: its plain text
            {"A1", Description, QStringLiteral("Item A1")}, // the stock item's name, not the line's text
            {"B1", Description, QStringLiteral("Item B1")},
            {"B1", IntOrd, QStringLiteral(" ")},
            {"B1", CustOrd, QStringLiteral(" ")},
            {"B1", Agent, QStringLiteral(" ")},
            {"B1", Qty, QStringLiteral(" 1234567.5")},
            {"B1", Delivered, QStringLiteral(" 0")},
            {"B1", Quoted, vb::CStr(Variant(Currency::fromDouble(2.75)))},
            {"C1", Delivered, QStringLiteral("-2")}, // a negative number has no blank
            {"C1", Cost, QStringLiteral("-1.5")},
            {"C1", CustOrd, QStringLiteral("P-8")},
    };
    for (const auto &c : cases) EXPECT_EQ(cellOf(c.stock, c.col), c.shown) << c.stock << " column " << c.col;
    // The totals still read the cells: 5 x 4 + 1234567.5 x 2.75 + 10 x 0.
    EXPECT_EQ(f->totals().sellExVat.toFixed(2), QStringLiteral("3395080.63"));
}

// The customer view lists each line under the stock item's code as the order
// line holds it: a summarised line shows its item's code there, not the
// summary text with its attribute codes that the called-up lines show.
TEST_F(OrdersWindowTest, TheCustomerViewShowsASummarisedLineUnderItsItemsCode)
{
    OrdersDisplay *f = showCustomerC001Orders(
            QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, SummaryInfo, Summarise, "
                           "CustomerCode, OrderQuantity, QuantityDelivered, Completed, Cancelled) VALUES "
                           "('00', '000', 'A1', 'A1;RED;M', 1, 'C001', 5, 0, 0, 0), "
                           "('00', '000', 'B1', 'B1;BLUE', 0, 'C001', 2, 0, 0, 0)"));
    EXPECT_EQ(stockCodesShown(child<QTableWidget>(f, "Grid1")), QStringLiteral("A1,B1"));
}

// Rows dropped on the orders window: a stock item onto the line entry (its
// code box, description or grid) fills the entry from its own branch; a
// customer onto the header or the form fills the customer with its branch and
// sales agent; a row of any other list is refused with the window's text and
// changes nothing.
TEST_F(OrdersWindowTest, DropsTakeTheirOwnListsRowsAndRefuseOthers)
{
    exec(QStringLiteral("UPDATE Debtors SET Rep = 'Agent North' WHERE BranchCode = '001' AND Code = 'C001'"));
    exec(QStringLiteral("UPDATE StockMast SET AvgCost = 7 WHERE BranchCode = '001' AND Code = 'A1'"));
    OrdersDisplay *f = OrdersDisplay::open(db);
    f->startNewOrder(QString(), QString(), QString());
    const PickDrag stockA1{QStringLiteral("Stock ItemsCode"), QStringLiteral("A1"), QStringLiteral("Item A North"),
                           QStringLiteral("001")};
    const PickDrag customer{QStringLiteral("CustomersCode"), QStringLiteral("C001"), QStringLiteral("First North"),
                            QStringLiteral("001")};
    const PickDrag area{QStringLiteral("Customer Areas"), QStringLiteral("North"), QString(), QString()};
    const QString onlyStock = QStringLiteral("Only stock items may be dropped onto this form");
    const QString onlyCustomers = QStringLiteral("Only customers may be dropped onto this form");
    const struct {
        const char *target; // a control, "Grid1" its cells, "" the form
        PickDrag drag;
        QString refusal;   // empty: taken
        const char *field; // the field the row fills
        const char *text;
    } cases[] = {
            {"StockName", customer, onlyStock, "StockCode", ""},  {"StockCode", area, onlyStock, "StockCode", ""},
            {"StockCode", stockA1, {}, "StockCode", "A1"},        {"Grid1", stockA1, {}, "StockName", "Item A North"},
            {"CustName", stockA1, onlyCustomers, "CustCode", ""}, {"", area, onlyCustomers, "CustCode", ""},
            {"CustCode", customer, {}, "CustCode", "C001"},       {"", customer, {}, "SalesAgent", "Agent North"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        f->startNewOrder(QString(), QString(), QString());
        QWidget *target = f;
        if (QString::fromLatin1(c.target) == u"Grid1")
            target = child<QTableWidget>(f, "Grid1")->viewport();
        else if (*c.target)
            target = child<QWidget>(f, c.target);
        ScriptedMsg msg(gtestMsgFailure());
        if (!c.refusal.isEmpty()) msg.expect({QStringLiteral("Drag And Drop Incompatible"), vbOK, c.refusal});
        EXPECT_TRUE(dropOn(target, c.drag));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(child(f, c.field)->text(), QString::fromLatin1(c.text));
    }
    // The stock item dropped is the entry's item, priced from its own branch.
    f->startNewOrder(QString(), QString(), QString());
    dropOn(child(f, "StockCode"), stockA1);
    EXPECT_EQ(child(f, "CostPrice")->text(), QStringLiteral("7"));
    // The customer dropped brings its branch and the branch's name.
    dropOn(child(f, "CustCode"), customer);
    EXPECT_EQ(child(f, "BranchCode")->text(), QStringLiteral("001"));
    EXPECT_EQ(child(f, "CustName")->text(), QStringLiteral("First North"));
    EXPECT_EQ(child(f, "Branch")->text(), QStringLiteral("Branch"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SalesOrders")).toText(), QStringLiteral("0"));
}

// A customer dropped on the customer view is the customer the view shows:
// its code and name over its own lines, never over another customer's.
TEST_F(OrdersWindowTest, ACustomerDroppedOnTheCustomerViewShowsItsOwnLines)
{
    OrdersDisplay *f = showCustomerC001Orders(
            QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, OrderQuantity, "
                           "QuantityDelivered, Completed, Cancelled) VALUES ('00', '000', 'A1', 'C001', 5, 0, 0, 0), "
                           "('00', '001', 'A1', 'C9', 2, 0, 0, 0), ('00', '001', 'A1', 'C9', 3, 0, 0, 0)"));
    const auto *grid = child<QTableWidget>(f, "Grid1");
    ASSERT_EQ(grid->rowCount(), 1);
    const PickDrag ninth{QStringLiteral("CustomersCode"), QStringLiteral("C9"), QStringLiteral("Ninth"),
                         QStringLiteral("001")};
    EXPECT_TRUE(dropOn(child(f, "CustName"), ninth));
    EXPECT_EQ(child(f, "CustCode")->text(), QStringLiteral("C9"));
    EXPECT_EQ(child(f, "CustName")->text(), QStringLiteral("Ninth"));
    ASSERT_EQ(grid->rowCount(), 2);
    for (int r = 0; r < grid->rowCount(); ++r) EXPECT_EQ(grid->item(r, 1)->text(), QStringLiteral("C9"));
    // The status options go on with that customer.
    child<QRadioButton>(f, "AllOrders")->click();
    EXPECT_EQ(grid->rowCount(), 2);
    // A line another clerk adds to its order meanwhile joins on the next press
    // of the option shown; the first customer's line stays out.
    exec(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, OrderQuantity, "
                        "QuantityDelivered, Completed, Cancelled) VALUES ('00', '001', 'A1', 'C9', 4, 0, 0, 0)"));
    child<QRadioButton>(f, "AllOrders")->click();
    ASSERT_EQ(grid->rowCount(), 3);
    for (int r = 0; r < grid->rowCount(); ++r) EXPECT_EQ(grid->item(r, 1)->text(), QStringLiteral("C9"));
    EXPECT_EQ(child(f, "CustCode")->text(), QStringLiteral("C9"));
}

// The selection window's eight filters each take a row of their own list only;
// any other row is refused with that filter's text and leaves it as it was.
// The selection window's buttons: Retrieve and Create New by their captions,
// Exit a button with a picture beside its caption, and the eight list buttons
// beside the filters with the tip "Select Item".
TEST_F(OrdersWindowTest, TheSelectionsButtonsCarryTheirCaptionsPictureAndTips)
{
    SalesOrdSelect *s = SalesOrdSelect::open(db);
    const struct {
        const char *name;
        const char *caption;
        bool picture;
    } buttons[] = {{"ReceiveExisting", "&Retrieve Order(s)", false},
                   {"CreateNew", "Create &New Order", false},
                   {"Exit", "E&xit", true}};
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.name);
        auto *button = child<QPushButton>(s, b.name);
        EXPECT_EQ(button->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(!button->icon().isNull(), b.picture);
    }
    for (const char *name : {"btnCustomerCode", "btnCustomerOrderNo", "btnIntOrderNo", "btnStockCode",
                             "btnStockProdGroups", "btnArea", "btnCategory", "btnSalesAgent"})
        EXPECT_EQ(child<QToolButton>(s, name)->toolTip(), QStringLiteral("Select Item")) << name;
    EXPECT_EQ(child(s, "CustomerCode")->toolTip(),
              QStringLiteral("Double click in here for a list of available accounts"));
}

TEST_F(OrdersWindowTest, SelectionFiltersTakeDropsOfTheirOwnListOnly)
{
    SalesOrdSelect *s = SalesOrdSelect::open(db);
    const struct {
        const char *field;
        const char *caption; // the list the filter takes rows from
        const char *refusal;
    } cases[] = {
            {"CustomerCode", "CustomersCode", "Only Customer items may be dropped on this control"},
            {"CustOrderNo", "Customers Order Numbers", "Only Customer Order numbers may be dropped on this control"},
            {"IntOrderNo", "Internal Order Numbers", "Only internal order numbers may be dropped on this control"},
            {"StockCode", "Stock ItemsCode", "Only Stock Items may be dropped on this control"},
            {"StockProductGoup", "Product Groups", "Only Stock Product Groups may be dropped on this control"},
            {"Area", "Customer Areas", "Only Cutomer Areas may be dropped on this control"},
            {"Category", "Customer Categories", "Only Customer Categories may be dropped on this control"},
            {"SalesAgent", "Sales Agents", "Only Sales Agents may be dropped on this control"},
    };
    // A row of the Customers list is foreign to every filter but the customer's,
    // and "Customers Order Numbers" is not "Customers".
    const PickDrag foreign[] = {{QStringLiteral("Stock ItemsCode"), QStringLiteral("X"), {}, {}},
                                {QStringLiteral("CustomersCode"), QStringLiteral("X"), {}, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        QLineEdit *field = child(s, c.field);
        field->setText(QStringLiteral("kept"));
        for (const PickDrag &drag : foreign) {
            if (drag.key == QLatin1String(c.caption)) continue;
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect({QStringLiteral("Drag And Drop Incompatible"), vbOK, QString::fromLatin1(c.refusal)});
            EXPECT_TRUE(dropOn(field, drag));
            EXPECT_TRUE(msg.done());
            EXPECT_EQ(field->text(), QStringLiteral("kept"));
        }
        EXPECT_TRUE(dropOn(field, {QString::fromLatin1(c.caption), QStringLiteral("V1"), QStringLiteral("n"), {}}));
        EXPECT_EQ(field->text(), QStringLiteral("V1"));
    }
    // The customer order numbers' list is not the customers' list.
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Drag And Drop Incompatible"), vbOK,
                QStringLiteral("Only Customer items may be dropped on this control")});
    dropOn(child(s, "CustomerCode"), {QStringLiteral("Customers Order Numbers"), QStringLiteral("PO"), {}, {}});
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(child(s, "CustomerCode")->text(), QStringLiteral("V1"));
}

// The list a filter's row comes from is put away once the drop is over, the
// row taken or refused: a list window closes, a pick list is minimised with its
// caller key emptied.
TEST_F(OrdersWindowTest, ADropOnAFilterPutsItsListAway)
{
    // The lists read the program's open company database.
    db.reset();
    OpenDatabases::openPrimary(QDir(tempDir()).filePath(QStringLiteral("company.db")));
    db = PrimaryDBPtr();
    SalesOrdSelect *s = SalesOrdSelect::open(db);
    const QString areasInstance = listKindInfo(ListKind::CustomerAreas).instance.toString();
    const PickDrag north{listKindInfo(ListKind::CustomerAreas).caption.toString(), QStringLiteral("North"), {}, {}};
    const struct {
        const char *field;
        const char *taken; // the field's text afterwards
        const char *refusal;
    } cases[] = {{"Category", "", "Only Customer Categories may be dropped on this control"},
                 {"Area", "North", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        OpenCustomerAreasList(QStringLiteral("SalesOrdSelect"));
        auto *areas = FormRegistry::global().find<SalesAgents>(areasInstance);
        ASSERT_NE(areas, nullptr);
        ScriptedMsg msg(gtestMsgFailure());
        if (c.refusal) msg.expect({QStringLiteral("Drag And Drop Incompatible"), vbOK, QString::fromLatin1(c.refusal)});
        s->SalesOrdSelectDrop(north, areas->grid(), child(s, c.field));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(child(s, c.field)->text(), QString::fromLatin1(c.taken));
        EXPECT_FALSE(FormRegistry::global().isOpen(areasInstance));
    }
    // A Stock Items row refused on the customer code: the stock list is minimised.
    CustPickList *stock = pickListInstance(PickListKind::StockItems);
    stock->showFor(QStringLiteral("SalesOrdSelect"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Drag And Drop Incompatible"), vbOK,
                QStringLiteral("Only Customer items may be dropped on this control")});
    s->SalesOrdSelectDrop({QStringLiteral("Stock ItemsCode"), QStringLiteral("A1"), {}, {}}, stock->grid(),
                          child(s, "CustomerCode"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(child(s, "CustomerCode")->text(), QString());
    EXPECT_TRUE(stock->isMinimised());
    EXPECT_EQ(stock->tag(), QString());

    FormRegistry::global().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db.reset();
    OpenDatabases::closeAll();
    MainWorkspace().closeAll();
}

} // namespace

// A long order prints whole: the lines a print selects (here 1200 called up
// at once) reach the engine as a statement it can run, and select exactly the
// lines shown.
TEST_F(OrdersWindowTest, APrintOfManyLinesSelectsThemAll)
{
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
                        "INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, IntOrderNumber, "
                        "OrderQuantity, QuantityDelivered, Completed, Cancelled) SELECT '00', '000', 'A1', 'C001', "
                        "'SO9', i, 0, 0, 0 FROM n"));
    exec(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, IntOrderNumber, "
                        "OrderQuantity, QuantityDelivered, Completed, Cancelled) VALUES ('00', '000', 'A1', 'C002', "
                        "'SO8', 1, 0, 0, 0)"));
    OrdersDisplay *f = retrieveCustomerC001Orders();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(child<QTableWidget>(f, "Grid1")->rowCount(), 1200);
    f->PrintB_Click();
    const Criteria::Sql lines = lastPrinted.toSql();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SalesOrders WHERE ") + lines.where, lines.values).toDouble(),
              1200);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(OrderQuantity) FROM SalesOrders WHERE ") + lines.where, lines.values)
                      .toDouble(),
              1200 * 1201 / 2);
}

// The window's own texts: the totals under their captions "Total Cost",
// "Total Sell", "VAT" and "Total", and the description over the grid with its
// design text "Filters and orders" until a selection describes its filters
// (a new order and the customer view have none).
TEST_F(OrdersWindowTest, TheTotalsAndTheDescriptionCarryTheWindowsCaptions)
{
    OrdersDisplay *f = OrdersDisplay::open(db);
    const struct {
        const char *total;
        const char *caption;
    } totals[] = {
            {"TotalCost", "Total Cost"}, {"TotalSellExVAT", "Total Sell"}, {"VAT", "VAT"}, {"TotalSell", "Total"}};
    for (const auto &t : totals) {
        SCOPED_TRACE(t.total);
        const QLabel *value = child<QLabel>(f, t.total);
        ASSERT_NE(value, nullptr);
        // The caption is the label standing right above the figure.
        QString caption;
        for (const QLabel *l : f->findChildren<QLabel *>())
            if (l != value && l->geometry().left() == value->geometry().left() &&
                l->geometry().bottom() < value->geometry().top() &&
                value->geometry().top() - l->geometry().bottom() < 10)
                caption = l->text();
        EXPECT_EQ(caption, QString::fromLatin1(t.caption));
    }
    const QString design = QStringLiteral("Filters and orders");
    EXPECT_EQ(child<QLabel>(f, "FiltersAndOrders")->text(), design);
    f->startNewOrder(QStringLiteral("C001"), QString(), QString());
    EXPECT_EQ(child<QLabel>(f, "FiltersAndOrders")->text(), design);

    addOrderLine(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C001"), QStringLiteral("A1"),
                 QStringLiteral("P1"), QStringLiteral("10"), 5, 0);
    retrieveCustomerC001Orders();
    EXPECT_NE(child<QLabel>(f, "FiltersAndOrders")->text(), design);
    f->showCustomerOrders(QStringLiteral("C001"), QStringLiteral("First Customer"));
    EXPECT_EQ(child<QLabel>(f, "FiltersAndOrders")->text(), design);
    f->startNewOrder(QStringLiteral("C001"), QString(), QString());
    EXPECT_EQ(child<QLabel>(f, "FiltersAndOrders")->text(), design);
    f->Exit_Click();
}
