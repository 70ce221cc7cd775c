// The document form: set-up per kind, header, line entry, pricing, totals,
// Accept and closing, driven through its controls.

#include "invoicing/invoice_form_fixture.h"

#include "accounts/forms/CustAccTrans.h"
#include "cashbook/forms/Aging.h"
#include "invoicing/core/DocumentPosters.h"
#include "invoicing/core/DocumentWorkRows.h"
#include "invoicing/forms/InvoiceSetup.h"
#include "supplier_posting/core/SupplierDocumentPoster.h"
#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"

#include "ui/FormRegistry.h"
#include "ui/testing/close_forms.h"
#include "value/locale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>

using namespace invtest;

namespace {

QString cell(Invoice *form, int row, int column)
{
    auto *grid = form->findChild<QTableView *>(QStringLiteral("Grid1"));
    return grid->model()->index(row, column).data().toString();
}

int rows(Invoice *form) { return form->findChild<QTableView *>(QStringLiteral("Grid1"))->model()->rowCount(); }

ExpectedBox box(const char *title, int answer = vbOK)
{
    return ExpectedBox{QString::fromLatin1(title), answer, std::nullopt, std::nullopt, std::nullopt};
}

class InvoiceFormTests : public InvoiceFormTest {
protected:
    void SetUp() override
    {
        InvoiceFormTest::SetUp();
        CustomerSpec c;
        c.priceList = QStringLiteral("List C");
        addCustomer(c);
        StockSpec s;
        s.lists = {"21", "22", "23", "24", "25", "26"};
        s.avgCost = 10;
        addStock(s);
    }
    // A supplier invoice on V1 with item S1 on its entry line, S1's purchase
    // account carrying a cost-ledger code; the allocation window's openings
    // are recorded in `seen`.
    Invoice *supplierLineOnCostLedger(std::vector<CostLedgerHandOver> &seen);
    // Job card 1234 of customer C1 with one item (3 seal kits at 12.50), its cost
    // centre WS selling through 4100, invoiced line by line.
    JobCardValues itemisedJobCard()
    {
        setOption(QStringLiteral("JobCostingInvoiceItemised"), Variant(true));
        db->execute(
                QStringLiteral("INSERT INTO JobCostCentres (JobCostCentre, SalesAccountCode) VALUES ('WS', '4100')"));
        JobCardValues card;
        card.jobCardNumber = QStringLiteral("1234");
        card.branchCode = QStringLiteral("000");
        card.customerCode = QStringLiteral("C1");
        card.costCentre = QStringLiteral("WS");
        card.items = {
                {QStringLiteral("000"), QStringLiteral("SEAL"), QStringLiteral("Seal kit"), money("12.5"), 3, true}};
        return card;
    }
};

// The three tabs' captions for each kind and layout, access keys as
// designed: the renamed body tab of the customer credit note and the service
// tab of the professional layout have none.
TEST_F(InvoiceFormTests, TheTabCaptionsAreAsDesigned)
{
    ScriptedMsg msg(gtestMsgFailure());
    const struct {
        DocumentKind kind;
        const char *invoiceType;
        const char *tab0, *tab1, *tab2;
    } cases[] = {
            {DocumentKind::CustomerInvoice, "", "Customer &Details", "Invoice &Body", "Invoice Body"},
            {DocumentKind::CustomerCreditNote, "", "Customer &Details", "Credit Note Body", "Invoice Body"},
            {DocumentKind::CustomerInvoice, "Professional1", "Customer &Details", "Invoice &Body", "Invoice Body"},
            {DocumentKind::CustomerCreditNote, "Professional1", "Customer &Details", "Credit Note Body",
             "Invoice Body"},
            {DocumentKind::SupplierInvoice, "", "Supplier &Details", "&Goods Received", "Invoice Body"},
            {DocumentKind::SupplierCreditNote, "", "Supplier &Details", "&Goods Returned", "Invoice Body"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(k.tab1) + " " + k.invoiceType);
        tavtest::deleteLoadedForms(); // each case on a freshly loaded window
        setOption(QStringLiteral("InvoiceType"), Variant(QString::fromLatin1(k.invoiceType)));
        Invoice *form = openInvoice(k.kind);
        ASSERT_NE(form, nullptr);
        auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->tabText(0), QString::fromLatin1(k.tab0));
        EXPECT_EQ(tabs->tabText(1), QString::fromLatin1(k.tab1));
        EXPECT_EQ(tabs->tabText(2), QString::fromLatin1(k.tab2));
    }
}

TEST_F(InvoiceFormTests, FourKindsOpenInTheirOwnWindows)
{
    ScriptedMsg msg(gtestMsgFailure());
    struct Expected {
        DocumentKind kind;
        const char *instance, *caption, *tab0, *tab1, *supplied;
        bool professionalTab, supplierRef;
    } expected[] = {
            {DocumentKind::CustomerInvoice, "Invoice", "Invoice - Customer", "Customer &Details", "Invoice &Body",
             "Supplied", false, false},
            {DocumentKind::CustomerCreditNote, "CustomerCreditNoteForm", "Credit Note - Customer", "Customer &Details",
             "Credit Note Body", "Supplied", false, false},
            {DocumentKind::SupplierInvoice, "SupplierInvoiceForm", "Invoice - Supplier", "Supplier &Details",
             "&Goods Received", "Received", false, true},
            {DocumentKind::SupplierCreditNote, "SupplierCreditNoteForm", "Credit Note - Supplier", "Supplier &Details",
             "&Goods Returned", "Returned", false, true},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.caption);
        Invoice *form = openInvoice(e.kind);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(FormRegistry::global().find(QString::fromLatin1(e.instance)), form);
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(e.caption));
        auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
        EXPECT_EQ(tabs->tabText(0), QString::fromLatin1(e.tab0));
        EXPECT_EQ(tabs->tabText(1), QString::fromLatin1(e.tab1));
        EXPECT_TRUE(tabs->isTabVisible(1));
        EXPECT_EQ(tabs->isTabVisible(2), e.professionalTab);
        EXPECT_EQ(edit(form, "SupplierRef")->isVisibleTo(form), e.supplierRef);
        auto *grid = form->findChild<QTableView *>(QStringLiteral("Grid1"));
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Stock Code"));
        EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), QString::fromLatin1(e.supplied));
        EXPECT_EQ(grid->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("VAT %"));
        EXPECT_EQ(grid->model()->headerData(17, Qt::Horizontal).toString(), QStringLiteral("Account"));
        EXPECT_EQ(grid->model()->headerData(12, Qt::Horizontal).toString(), QString());
        EXPECT_EQ(rows(form), 0); // a fresh document has no line row
    }
    // Four document windows at once, one per kind (beside the account and stock lists they show).
    const QList<QWidget *> loaded = FormRegistry::global().loadedForms();
    EXPECT_EQ(std::count_if(loaded.begin(), loaded.end(), [](QWidget *w) { return qobject_cast<Invoice *>(w); }), 4);
    // Opening the supplier invoice again gives the same window, its lines cleared, no question.
    Invoice *again = openInvoice(DocumentKind::SupplierInvoice);
    EXPECT_EQ(again, documentForm(DocumentKind::SupplierInvoice));
    EXPECT_EQ(again->findChild<QTableView *>(QStringLiteral("Grid1"))->model()->headerData(10, Qt::Horizontal),
              QStringLiteral("VAT"));
    EXPECT_TRUE(msg.shown().isEmpty());
}

TEST_F(InvoiceFormTests, WithoutRight12NoSupplierInvoiceOpens)
{
    programState().UserRights = rightsStringWithout({12});
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Access Denied"), vbOK,
                           QStringLiteral("You do not have access to this area!"), MsgIcon::Exclamation,
                           MsgButtons::OK});
    EXPECT_FALSE(SetUpDocumentForm(DocumentKind::SupplierInvoice));
    EXPECT_EQ(documentForm(DocumentKind::SupplierInvoice), nullptr);
    EXPECT_TRUE(msg.done());
}

// The account and stock code boxes take a whole code typed key by key (Shift
// down and up around each capital, as the keyboard sends it): the completion
// of the first key is replaced by the next ones, and the line gets that item.
TEST_F(InvoiceFormTests, WholeCodesTypedKeyByKeyGiveThoseCodes)
{
    CustomerSpec c2;
    c2.code = QStringLiteral("C2");
    c2.name = QStringLiteral("Customer Two");
    addCustomer(c2);
    StockSpec s100;
    s100.code = QStringLiteral("S100");
    s100.name = QStringLiteral("Stock Hundred");
    addStock(s100);
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    auto typeKeys = [form](const char *box, const QString &keys) {
        QLineEdit *e = edit(form, box);
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        auto send = [e](QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString &t = {}) {
            QKeyEvent ev(type, key, mods, t);
            QCoreApplication::sendEvent(e, &ev);
        };
        for (QChar ch : keys) {
            const bool shifted = ch.isUpper();
            const Qt::KeyboardModifiers mods = shifted ? Qt::ShiftModifier : Qt::NoModifier;
            if (shifted) send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
            send(QEvent::KeyPress, ch.toUpper().unicode(), mods, QString(ch));
            send(QEvent::KeyRelease, ch.toUpper().unicode(), mods, QString(ch));
            if (shifted) send(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        }
        leave(e);
    };
    typeKeys("CodeSelect", QStringLiteral("C2"));
    EXPECT_EQ(text(form, "CodeSelect"), QStringLiteral("C2"));
    EXPECT_EQ(text(form, "NameSelect"), QStringLiteral("Customer Two"));
    typeKeys("StkCodeSelect", QStringLiteral("S100"));
    EXPECT_EQ(text(form, "StkCodeSelect"), QStringLiteral("S100"));
    EXPECT_EQ(text(form, "StkNameSelect"), QStringLiteral("Stock Hundred"));
}

TEST_F(InvoiceFormTests, ALineIsPricedFromTheCustomersListAndFiguredOnce)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    EXPECT_EQ(text(form, "NameSelect"), QStringLiteral("Customer One"));
    EXPECT_EQ(text(form, "DrsBranchCode"), QStringLiteral("000"));
    EXPECT_EQ(text(form, "DrsBranchName"), QStringLiteral("Branch 000"));
    EXPECT_EQ(text(form, "CustVatRate"), QStringLiteral("14"));
    EXPECT_EQ(text(form, "Message"), QStringLiteral("Thank you"));
    EXPECT_EQ(text(form, "Rep"), QStringLiteral("REP1"));

    type(form, "StkCodeSelect", QStringLiteral("s1"));
    EXPECT_EQ(text(form, "StkCodeSelect"), QStringLiteral("S1"));
    EXPECT_EQ(text(form, "StkNameSelect"), QStringLiteral("Stock One"));
    EXPECT_EQ(text(form, "SellPrice"), QStringLiteral("23.00")); // List C
    EXPECT_EQ(text(form, "VATPerc"), QStringLiteral("14"));

    type(form, "Ordered", QStringLiteral("10"));
    type(form, "Supplied", QStringLiteral("4"));
    type(form, "SellPrice", QStringLiteral("25"));
    type(form, "DiscPerc", QStringLiteral("10"));
    type(form, "Net", QStringLiteral("999")); // derived: replaced
    EXPECT_EQ(text(form, "BackOrder"), QStringLiteral("6"));
    // Money shows two decimals; quantities and rates as they are.
    EXPECT_EQ(text(form, "DiscAmount"), QStringLiteral("2.50"));
    EXPECT_EQ(text(form, "Net"), QStringLiteral("90.00"));
    EXPECT_EQ(text(form, "Total"), QStringLiteral("102.60"));
    EXPECT_EQ(text(form, "Ordered"), QStringLiteral("10"));
    EXPECT_EQ(text(form, "DiscPerc"), QStringLiteral("10"));
    leave(edit(form, "Total"));
    ASSERT_EQ(rows(form), 1);
    EXPECT_EQ(cell(form, 0, 0), QStringLiteral("S1"));
    EXPECT_EQ(cell(form, 0, 5), QStringLiteral("6"));
    EXPECT_EQ(cell(form, 0, 6), QStringLiteral("25.00"));
    EXPECT_EQ(cell(form, 0, 8), QStringLiteral("2.50"));
    EXPECT_EQ(cell(form, 0, 9), QStringLiteral("90.00"));
    EXPECT_EQ(cell(form, 0, 11), QStringLiteral("102.60"));
    EXPECT_EQ(cell(form, 0, 13), QStringLiteral("000"));
    EXPECT_EQ(text(form, "GoodsVal"), QStringLiteral("90.00"));
    EXPECT_EQ(text(form, "VAT"), QStringLiteral("12.60"));
    EXPECT_EQ(text(form, "OverAllTotal"), QStringLiteral("102.60"));
    EXPECT_EQ(text(form, "StkCodeSelect"), QString()); // ready for the next line

    // Ordered 5, supplied 7: no back order.
    type(form, "StkCodeSelect", QStringLiteral("S1"));
    type(form, "Ordered", QStringLiteral("5"));
    type(form, "Supplied", QStringLiteral("7"));
    EXPECT_EQ(text(form, "BackOrder"), QStringLiteral("0"));

    // Taking row 1 back, changing its price and storing rewrites row 1.
    form->takeLineBack(0);
    EXPECT_EQ(text(form, "Supplied"), QStringLiteral("4"));
    type(form, "SellPrice", QStringLiteral("20"));
    leave(edit(form, "Total"));
    EXPECT_EQ(rows(form), 1);
    EXPECT_EQ(cell(form, 0, 9), QStringLiteral("72.00"));
    EXPECT_TRUE(msg.shown().isEmpty());
}

// A line taken from an order (its description the order's) taken back: the
// code box left with its code as it was asks nothing and the quantity typed
// next is kept; a code changed asks before the item's data replaces the line's.
TEST_F(InvoiceFormTests, AnOrderLineTakenBackAsksOnlyWhenItsCodeChanges)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    enterLine(form, "S1", "4", "25");
    ASSERT_EQ(rows(form), 1);
    form->model().lines[0].marker = LineMarker::Memo;
    form->model().lines[0].description = QStringLiteral("Blue, as ordered");
    form->takeLineBack(0);
    leave(edit(form, "StkCodeSelect"));
    type(form, "Supplied", QStringLiteral("3"));
    EXPECT_TRUE(msg.shown().isEmpty());
    EXPECT_EQ(text(form, "Supplied"), QStringLiteral("3"));
    EXPECT_EQ(text(form, "StkNameSelect"), QStringLiteral("Blue, as ordered"));
    msg.expect(box("Data Will Be Replaced", vbNo));
    type(form, "StkCodeSelect", QStringLiteral("S2"));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(text(form, "StkNameSelect"), QStringLiteral("Blue, as ordered"));
}

TEST_F(InvoiceFormTests, BelowCostIsRefusedAtTheLineWhenStoredAndAtAccept)
{
    setOption(QStringLiteral("DisallowSalesBelowCost"), Variant(true));
    db->execute(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, CustomerCode, "
                               "CustOrderNumber, IntOrderNumber, OrderQuantity, QuotedPrice) "
                               "VALUES ('00', '000', 'S1', 'C1', 'PO1', '7', 2, 9.99)"));
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    type(form, "StkCodeSelect", QStringLiteral("S1"));
    type(form, "Supplied", QStringLiteral("1"));
    msg.expect(box("Attempting To Sell Below Cost"));
    type(form, "SellPrice", QStringLiteral("9.99"));
    EXPECT_TRUE(msg.done());
    // Clicking elsewhere does not get the price through: storing checks again.
    msg.expect(box("Attempting To Sell Below Cost"));
    leave(edit(form, "Total"));
    EXPECT_EQ(rows(form), 0);
    type(form, "SellPrice", QStringLiteral("10"));
    leave(edit(form, "Total"));
    EXPECT_EQ(rows(form), 1);

    // A sales-order line at 9.99 is refused at Accept; nothing is posted.
    edit(form, "CustomerOrderNo")->setText(QStringLiteral("PO1"));
    msg.expect(box("Load Sales Order", vbYes)); // the typed line is replaced
    leave(edit(form, "CustomerOrderNo"));
    ASSERT_EQ(rows(form), 1);
    EXPECT_EQ(cell(form, 0, 15), QStringLiteral("True"));
    form->model().addLine(stockLine("S1", 1, "10"));
    // The price rules run before the question: the refused line is shown without asking.
    msg.expect(box("Attempting To Sell Below Cost"));
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails")), 0);
    // The failing line is back in the entry row.
    EXPECT_FALSE(form->newLineMode());
    EXPECT_EQ(text(form, "SellPrice"), QStringLiteral("9.99"));
}

TEST_F(InvoiceFormTests, ARowStoredByDoubleClickingItsTotalKeepsToThePriceChecks)
{
    setOption(QStringLiteral("DisallowSalesBelowCost"), Variant(true));
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    enterLine(form, "S1", "2", "25");
    ASSERT_EQ(rows(form), 1);
    auto dblClickTotal = [&] {
        QLineEdit *total = edit(form, "Total");
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonDblClick, at, total->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(total, &press);
    };
    // The row taken back, the clerk's price is refused when the price box is
    // left; a double click on the total then does not store it either.
    const struct {
        const char *price;
        const char *title;
    } cases[] = {{"abc", "Invalid Amount"}, {"9.99", "Attempting To Sell Below Cost"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        form->takeLineBack(0);
        msg.expect(box(c.title));
        type(form, "SellPrice", QString::fromLatin1(c.price));
        msg.expect(box(c.title));
        dblClickTotal();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(form->model().lines[0].price, money("25"));
        EXPECT_EQ(cell(form, 0, 9), QStringLiteral("50.00"));
    }
}

TEST_F(InvoiceFormTests, TotalsTakeCarriageWithItsCurrencySymbolAndKeepOneFormula)
{
    Locale::setCurrencySymbol(QStringLiteral("R"));
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    enterLine(form, "S1", "1", "100");
    type(form, "OverAllDiscPerc", QStringLiteral("10"));
    type(form, "Carriage", QStringLiteral("R20"));
    EXPECT_EQ(text(form, "GoodsVal"), QStringLiteral("100.00"));
    EXPECT_EQ(text(form, "OverAllDiscAmount"), QStringLiteral("10.00"));
    EXPECT_EQ(text(form, "VAT"), QStringLiteral("15.40"));
    EXPECT_EQ(text(form, "OverAllTotal"), QStringLiteral("125.40"));
    EXPECT_EQ(text(form, "Carriage"), QStringLiteral("20.00")); // money shows two decimals
    // Leaving carriage again changes nothing; a recalculation agrees.
    leave(edit(form, "Carriage"));
    form->InvRecalcTotals();
    EXPECT_EQ(text(form, "VAT"), QStringLiteral("15.40"));
    EXPECT_EQ(text(form, "OverAllTotal"), QStringLiteral("125.40"));
    EXPECT_EQ(form->model().totals.total, money("125.4"));
}

TEST_F(InvoiceFormTests, ADecimalCommaLocaleComputesTheSameTotals)
{
    tavtest::pointEnvironmentAt(tempDir(), QStringLiteral("de_DE"));
    Locale::reset();
    Locale::setCurrencySymbol(QStringLiteral("R"));
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    enterLine(form, "S1", "1", "100");
    enterLine(form, "S1", "1", "37,5");
    type(form, "OverAllDiscPerc", QStringLiteral("10"));
    type(form, "Carriage", QStringLiteral("R20"));
    EXPECT_EQ(form->model().totals.goods, money("137.5"));
    EXPECT_EQ(form->model().totals.vat, money("20.13")); // 137.50 x 0.9 x 0.14 + 2.80 = 20.125
    EXPECT_EQ(text(form, "GoodsVal"), QStringLiteral("137,50"));
    EXPECT_EQ(text(form, "OverAllTotal"), QStringLiteral("163,88"));
    Locale::reset();
}

TEST_F(InvoiceFormTests, AcceptAsksRefusesSuspendedAndPostsThroughThePoster)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    enterLine(form, "S1", "2", "25");

    msg.expect(box("Confirm Transaction Update", vbNo));
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(rows(form), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails")), 0);

    db->execute(QStringLiteral("UPDATE Debtors SET Suspended = 1"));
    msg.expect(box("Confirm Transaction Update", vbYes));
    msg.expect(ExpectedBox{QStringLiteral("Account Suspended"), vbOK,
                           QStringLiteral("This Account has been suspended.\n\nNo further postings are allowed to "
                                          "this account until this matter has been rectified."),
                           MsgIcon::Information, MsgButtons::OK});
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails")), 0);

    db->execute(QStringLiteral("UPDATE Debtors SET Suspended = 0"));
    msg.expect(box("Confirm Transaction Update", vbYes));
    msg.expect(ExpectedBox{QStringLiteral("Invoice Processed"), vbOK, QStringLiteral("Invoice Processed - INV1"),
                           MsgIcon::Information, MsgButtons::OK});
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails WHERE OverAllTotal = 57")), 1);
    EXPECT_EQ(documentForm(DocumentKind::CustomerInvoice), nullptr); // closed without the abort question
}

TEST_F(InvoiceFormTests, PendingPostingsDisableAccept)
{
    ScriptedMsg msg(gtestMsgFailure());
    for (DocumentKind kind : {DocumentKind::SupplierInvoice, DocumentKind::CustomerCreditNote}) {
        Invoice *form = openInvoice(kind);
        auto *accept = form->findChild<QPushButton *>(QStringLiteral("Accept"));
        EXPECT_FALSE(accept->isEnabled());
    }
    EXPECT_TRUE(documentForm(DocumentKind::SupplierInvoice)
                        ->acceptPendingReason()
                        .contains(QStringLiteral("supplier_posting")));
    // A credit note needs its posting and the allocation window, which the program registers at start-up.
    EXPECT_TRUE(documentForm(DocumentKind::CustomerCreditNote)
                        ->acceptPendingReason()
                        .contains(QStringLiteral("customer_posting")));
    DocumentPosters::set(DocumentKind::CustomerCreditNote,
                         [](std::shared_ptr<Database> conn) { return std::make_unique<FakePoster>(conn); });
    installAgingWindow();
    EXPECT_TRUE(hasCreditNoteAllocator());
    EXPECT_EQ(documentForm(DocumentKind::CustomerCreditNote)->acceptPendingReason(), QString());
    Invoice *credit = openInvoice(DocumentKind::CustomerCreditNote);
    EXPECT_TRUE(credit->findChild<QPushButton *>(QStringLiteral("Accept"))->isEnabled());
    EXPECT_FALSE(credit->findChild<QWidget *>(QStringLiteral("PendingNote"))->isVisibleTo(credit));
    // The supplier posters, registered as the program does at start-up, enable
    // both supplier kinds (the credit note hands over to the allocation window).
    const DocumentPosterFactory invoiceBefore = DocumentPosters::set(DocumentKind::SupplierInvoice, {});
    const DocumentPosterFactory creditBefore = DocumentPosters::set(DocumentKind::SupplierCreditNote, {});
    registerSupplierDocumentPosters();
    for (DocumentKind kind : {DocumentKind::SupplierInvoice, DocumentKind::SupplierCreditNote}) {
        Invoice *form = openInvoice(kind);
        EXPECT_EQ(form->acceptPendingReason(), QString());
        EXPECT_TRUE(form->findChild<QPushButton *>(QStringLiteral("Accept"))->isEnabled());
    }
    DocumentPosters::set(DocumentKind::SupplierInvoice, invoiceBefore);
    DocumentPosters::set(DocumentKind::SupplierCreditNote, creditBefore);
    setCreditNoteAllocator({});
    setAllocationWindowOpener({});
    accountEnquiryHooks().showMatchWindow = {};
}

TEST_F(InvoiceFormTests, DatesThatAreNoDatesAreRefused)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    for (const char *t : {"", "abc", "31/31/2024x"}) {
        SCOPED_TRACE(t);
        msg.expect(ExpectedBox{QStringLiteral("Invalid Date Specified"), vbOK,
                               QStringLiteral("You must enter a valid date!\n\n(in the format specified in your "
                                              "Regional Settings)"),
                               MsgIcon::Exclamation, MsgButtons::OK});
        type(form, "InvDate", QString::fromLatin1(t));
        EXPECT_TRUE(msg.done());
    }
    type(form, "InvDate", QStringLiteral("3/5/2024"));
    EXPECT_EQ(form->model().header.date, vb::Date(2024, 3, 5));
    // The date picker opens on the date box.
    form->findChild<QPushButton *>(QStringLiteral("btnDate"))->click();
    EXPECT_TRUE(FormRegistry::global().isFormLoaded(QStringLiteral("Calendar")));
    EXPECT_TRUE(msg.done());
}

TEST_F(InvoiceFormTests, QuotesInCodesAndNamesWork)
{
    CustomerSpec c;
    c.code = QStringLiteral("O'B\"1");
    c.name = QStringLiteral("Bob \"The Builder\" O'Neil");
    addCustomer(c);
    StockSpec s;
    s.code = QStringLiteral("Q'\"1");
    s.name = QStringLiteral("Quote's \"item\"");
    addStock(s);
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", c.code);
    EXPECT_EQ(text(form, "NameSelect"), c.name);
    enterLine(form, "Q'\"1", "1", "25");
    ASSERT_EQ(rows(form), 1);
    EXPECT_EQ(cell(form, 0, 1), s.name);
    msg.expect(box("Confirm Transaction Update", vbYes));
    msg.expect(box("Invoice Processed"));
    form->Accept_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails WHERE CustCode = ?"), {Variant(c.code)}),
              1);
}

TEST_F(InvoiceFormTests, WorkRowsFollowTheirLineAndTheirDocument)
{
    addSupplier(QStringLiteral("V1"));
    db->execute(
            QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code) VALUES ('00', '000', '5000')"));
    db->execute(QStringLiteral("UPDATE StockMast SET PurchaseCode = '5000'"));
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *inv = openInvoice(DocumentKind::SupplierInvoice);
    Invoice *crn = openInvoice(DocumentKind::SupplierCreditNote);
    for (Invoice *f : {inv, crn}) {
        type(f, "CodeSelect", QStringLiteral("V1"));
        enterLine(f, "S1", "1", "10");
        enterLine(f, "S1", "2", "10");
    }
    ASSERT_EQ(rows(inv), 2);
    ASSERT_EQ(rows(crn), 2);
    auto allocate = [&](Invoice *f, std::int64_t line) {
        db->execute(QStringLiteral("INSERT INTO CostLedgerTransTmp (BranchCode, Amount, [User], LineItem, DocKey) "
                                   "VALUES ('000', 300, 'CLERK', ?, ?)"),
                    {Variant(static_cast<long long>(line)), Variant(f->model().docKey)});
    };
    const std::int64_t invLine2 = inv->model().lines[1].lineId;
    const std::int64_t crnLine2 = crn->model().lines[1].lineId;
    allocate(inv, invLine2);
    allocate(crn, crnLine2);
    EXPECT_NE(inv->model().docKey, crn->model().docKey);

    msg.expect(box("Confirm Deletion", vbYes));
    inv->deleteLineRow(0);
    EXPECT_EQ(rows(inv), 1);
    EXPECT_EQ(inv->model().lines[0].lineId, invLine2);
    EXPECT_EQ(DocumentWorkRows::costLedgerRows(*db, inv->model().docKey, invLine2), 1);

    msg.expect(box("Supplier Credit Note Abort", vbYes));
    const QString crnKey = crn->model().docKey;
    crn->close();
    EXPECT_EQ(DocumentWorkRows::costLedgerRows(*db, crnKey, crnLine2), 0);
    EXPECT_EQ(DocumentWorkRows::costLedgerRows(*db, inv->model().docKey, invLine2), 1);
    EXPECT_TRUE(msg.done());
}

// The stock's purchase account 5000 carries the cost-ledger code CL1; the
// allocation window's openings are recorded in `seen`.
void allocateStockOnCostLedgerAccount(Database &db, std::vector<CostLedgerHandOver> &seen)
{
    db.execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, CostLedgerCode) "
                              "VALUES ('00', '000', '5000', 'CL1')"));
    db.execute(QStringLiteral("UPDATE StockMast SET PurchaseCode = '5000'"));
    setCostLedgerAllocator([&seen](const CostLedgerHandOver &h) { seen.push_back(h); });
}

Invoice *InvoiceFormTests::supplierLineOnCostLedger(std::vector<CostLedgerHandOver> &seen)
{
    addSupplier(QStringLiteral("V1"));
    allocateStockOnCostLedgerAccount(*db, seen);
    Invoice *f = openInvoice(DocumentKind::SupplierInvoice);
    type(f, "CodeSelect", QStringLiteral("V1"));
    type(f, "InvDate", QStringLiteral("3/5/2024"));
    type(f, "StkCodeSelect", QStringLiteral("S1"));
    return f;
}

TEST_F(InvoiceFormTests, ASupplierLineOfACostLedgerAccountIsAllocatedAndTakesTheAllocatedTotal)
{
    addSupplier(QStringLiteral("V1"));
    std::vector<CostLedgerHandOver> seen;
    allocateStockOnCostLedgerAccount(*db, seen);
    ScriptedMsg msg(gtestMsgFailure());
    const std::pair<DocumentKind, const char *> kinds[] = {{DocumentKind::SupplierInvoice, "CreditorsPurchaseStock"},
                                                           {DocumentKind::SupplierCreditNote, "CreditorsReturnStock"}};
    for (const auto &[kind, mode] : kinds) {
        SCOPED_TRACE(mode);
        seen.clear();
        Invoice *f = openInvoice(kind);
        type(f, "CodeSelect", QStringLiteral("V1"));
        type(f, "InvDate", QStringLiteral("3/5/2024"));
        type(f, "StkCodeSelect", QStringLiteral("S1"));
        // A supplier line starts at price 0 with the item's seven selling prices to choose from.
        auto *price = f->findChild<QComboBox *>(QStringLiteral("SellPrice"));
        EXPECT_EQ(price->currentText(), QStringLiteral("0.00"));
        ASSERT_EQ(price->count(), 7);
        EXPECT_EQ(price->itemText(3), QStringLiteral("23.00"));
        type(f, "SellPrice", QStringLiteral("10"));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NE(seen[0].period, 100);
        EXPECT_EQ(seen[0].mode, QString::fromLatin1(mode));
        EXPECT_EQ(seen[0].ledgerCode, QStringLiteral("5000"));
        EXPECT_EQ(seen[0].costLedgerCode, QStringLiteral("CL1"));
        EXPECT_EQ(seen[0].lineItem, int(f->entryLine().lineId));
        EXPECT_EQ(seen[0].docKey, f->model().docKey);
        // Accepted with 300 on a line supplied 0: one unit at 300.
        seen[0].accepted(money("300"));
        EXPECT_EQ(f->entryLine().supplied, 1.0);
        EXPECT_EQ(f->entryLine().price, money("300"));
        EXPECT_EQ(f->entryLine().net, money("300"));
        EXPECT_EQ(edit(f, "Net")->text(), QStringLiteral("300.00"));
    }
    setCostLedgerAllocator({});
    EXPECT_TRUE(msg.done());
}

// A discounted line: the total allocated is its amount before the discount.
// Net shows the total until it is left; leaving it works the net out again,
// less the discount, and the line's gross stays the total allocated (what the
// purchase account gets and the allocations must add up to).
TEST_F(InvoiceFormTests, ADiscountedLineTakesTheAllocatedTotalAsItsAmountBeforeDiscount)
{
    addSupplier(QStringLiteral("V1"));
    std::vector<CostLedgerHandOver> seen;
    allocateStockOnCostLedgerAccount(*db, seen);
    ScriptedMsg msg(gtestMsgFailure());
    for (DocumentKind kind : {DocumentKind::SupplierInvoice, DocumentKind::SupplierCreditNote}) {
        SCOPED_TRACE(int(kind));
        seen.clear();
        Invoice *f = openInvoice(kind);
        type(f, "CodeSelect", QStringLiteral("V1"));
        type(f, "InvDate", QStringLiteral("3/5/2024"));
        type(f, "StkCodeSelect", QStringLiteral("S1"));
        type(f, "Supplied", QStringLiteral("100"));
        type(f, "DiscPerc", QStringLiteral("10"));
        type(f, "SellPrice", QStringLiteral("1"));
        ASSERT_EQ(seen.size(), 1u);
        seen[0].accepted(money("200"));
        EXPECT_EQ(edit(f, "Net")->text(), QStringLiteral("200.00"));
        EXPECT_EQ(f->entryLine().price, money("2"));
        EXPECT_EQ(lineGross(f->entryLine()), money("200"));
        EXPECT_EQ(f->entryLine().net, money("180"));
        leave(edit(f, "Net"));
        EXPECT_EQ(edit(f, "Net")->text(), QStringLiteral("180.00"));
        ASSERT_TRUE(f->storeEntryLine());
        ASSERT_EQ(f->model().lines.size(), 1u);
        EXPECT_EQ(lineGross(f->model().lines[0]), money("200"));
        EXPECT_EQ(f->model().lines[0].net, money("180"));
    }
    setCostLedgerAllocator({});
    EXPECT_TRUE(msg.done());
}

// The total allocated is the line's net whatever the quantity: a unit price
// of four decimals times the quantity does not always come back to it (100
// over 300 units is 0.3333 a unit, 99.99 the line).
TEST_F(InvoiceFormTests, AnAllocatedTotalIsTheLinesNetWhateverTheQuantity)
{
    std::vector<CostLedgerHandOver> seen;
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *f = supplierLineOnCostLedger(seen);
    const struct {
        const char *supplied;
        const char *total;
    } cases[] = {{"7", "100"}, {"300", "100"}, {"3000", "100"}, {"600", "100.01"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.supplied);
        seen.clear();
        type(f, "Supplied", QString::fromLatin1(c.supplied));
        type(f, "SellPrice", QStringLiteral("1"));
        ASSERT_EQ(seen.size(), 1u);
        seen[0].accepted(money(c.total));
        EXPECT_EQ(f->entryLine().supplied, QString::fromLatin1(c.supplied).toDouble());
        EXPECT_EQ(f->entryLine().net, money(c.total));
        EXPECT_EQ(edit(f, "Net")->text(), money(c.total).toFixed(2));
    }
    // Stored, the line keeps its price and its amount.
    const Currency price = f->entryLine().price;
    ASSERT_TRUE(f->storeEntryLine());
    ASSERT_EQ(f->model().lines.size(), 1u);
    EXPECT_EQ(f->model().lines[0].price, price);
    EXPECT_EQ(f->model().lines[0].net, money("100.01"));
    // A price typed over it is the line's price again.
    DocumentLine typed = f->model().lines[0];
    typed.price = money("0.17");
    recalcLine(typed);
    EXPECT_EQ(typed.net, money("102"));
    setCostLedgerAllocator({});
    EXPECT_TRUE(msg.done());
}

// The allocation window is not modal: an allocation accepted once its line has
// left the entry row (stored, the next line begun) writes nothing into the
// line the entry row holds then.
TEST_F(InvoiceFormTests, AnAllocationAcceptedAfterItsLineWasStoredLeavesTheNextLineAlone)
{
    std::vector<CostLedgerHandOver> seen;
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *f = supplierLineOnCostLedger(seen);
    type(f, "Supplied", QStringLiteral("2"));
    type(f, "SellPrice", QStringLiteral("10"));
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_TRUE(f->storeEntryLine());
    type(f, "StkCodeSelect", QStringLiteral("S1"));
    type(f, "Supplied", QStringLiteral("4"));
    const Currency before = f->entryLine().price;
    seen[0].accepted(money("300"));
    EXPECT_EQ(f->entryLine().supplied, 4.0);
    EXPECT_EQ(f->entryLine().price.toDouble(), before.toDouble());
    setCostLedgerAllocator({});
    EXPECT_TRUE(msg.done());
}

TEST_F(InvoiceFormTests, ClosingAsksItsOwnQuestionAndNoKeepsTheDocument)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    enterLine(form, "S1", "1", "25");
    msg.expect(ExpectedBox{QStringLiteral("Invoice Abort"), vbNo, QStringLiteral("Abort Invoice?"), MsgIcon::Question,
                           MsgButtons::YesNo});
    EXPECT_FALSE(form->close());
    EXPECT_EQ(rows(form), 1);
    // At the program's end the open document asks too; No cancels the end.
    msg.expect(box("Invoice Abort", vbNo));
    EXPECT_FALSE(FormRegistry::global().closeAll());
    EXPECT_NE(documentForm(DocumentKind::CustomerInvoice), nullptr);
    // The header's Exit hides the document; the next set-up finds it and asks.
    msg.expect(box("Invoice Abort", vbYes));
    form->InvAbort_Click();
    EXPECT_FALSE(form->isVisible());
    msg.expect(box("Invoice Already Exists", vbNo));
    EXPECT_FALSE(SetUpCustomerInvoiceForm(QStringLiteral("MainMenu")));
    EXPECT_EQ(rows(form), 1);
    EXPECT_TRUE(msg.done());
}

TEST_F(InvoiceFormTests, OrderNumbersLoadWhenChangedAndAskBeforeReplacingTypedLines)
{
    db->execute(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, Description, "
                               "CustomerCode, CustOrderNumber, IntOrderNumber, OrderQuantity, QuantityDelivered, "
                               "QuotedPrice) VALUES ('00', '000', 'S1', 'Ordered', 'C1', 'PO1', '7', 10, 4, 2.5)"));
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    enterLine(form, "S1", "1", "25");
    edit(form, "CustomerOrderNo")->setText(QStringLiteral("PO1"));
    msg.expect(ExpectedBox{QStringLiteral("Load Sales Order"), vbNo,
                           QStringLiteral("Replace the lines of this invoice with the lines of sales order PO1?"),
                           MsgIcon::Question, MsgButtons::YesNo});
    leave(edit(form, "CustomerOrderNo"));
    EXPECT_EQ(rows(form), 1);
    EXPECT_EQ(cell(form, 0, 6), QStringLiteral("25.00"));
    msg.expect(box("Load Sales Order", vbYes));
    leave(edit(form, "CustomerOrderNo"));
    ASSERT_EQ(rows(form), 1);
    EXPECT_EQ(cell(form, 0, 4), QStringLiteral("6"));
    EXPECT_EQ(cell(form, 0, 9), QStringLiteral("15.00"));
    EXPECT_EQ(cell(form, 0, 11), QStringLiteral("17.10"));
    // Leaving the box again without a change loads nothing and asks nothing.
    leave(edit(form, "CustomerOrderNo"));
    EXPECT_TRUE(msg.done());
}

TEST_F(InvoiceFormTests, TheMessageIsWrittenOnlyWhenChangedToTheAccountsBranchRow)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    const auto message = [&](const char *branch) {
        return db
                ->scalar(QStringLiteral("SELECT InvoiceMessage FROM [Company Setup] WHERE BranchCode = ?"),
                         {Variant(QString::fromLatin1(branch))})
                .toText();
    };
    db->execute(QStringLiteral("UPDATE [Company Setup] SET InvoiceMessage = 'Changed by another clerk' WHERE "
                               "BranchCode = '000'"));
    leave(edit(form, "Message")); // unchanged: nothing written
    EXPECT_EQ(message("000"), QStringLiteral("Changed by another clerk"));
    type(form, "Message", QStringLiteral("Season's greetings"));
    EXPECT_EQ(message("000"), QStringLiteral("Season's greetings"));
    EXPECT_EQ(message("001"), QStringLiteral("Thank you"));
    EXPECT_EQ(form->model().header.message, QStringLiteral("Season's greetings"));
    EXPECT_TRUE(msg.shown().isEmpty());
}

TEST_F(InvoiceFormTests, AJobCardBecomesAnInvoiceOfTheInvoicedCustomer)
{
    JobCardValues card = itemisedJobCard();
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_TRUE(InvoiceJobCard(card));
    Invoice *form = documentForm(DocumentKind::CustomerInvoice);
    EXPECT_EQ(text(form, "CodeSelect"), QStringLiteral("C1"));
    EXPECT_EQ(text(form, "Description"), QStringLiteral("Job Card : 1234"));
    EXPECT_EQ(text(form, "DeliveryNote"), QStringLiteral("1234"));
    ASSERT_EQ(rows(form), 1);
    EXPECT_EQ(cell(form, 0, 9), QStringLiteral("37.50"));
    EXPECT_EQ(cell(form, 0, 11), QStringLiteral("42.75"));
    EXPECT_EQ(cell(form, 0, 16), QStringLiteral("Non Stock"));
    EXPECT_EQ(cell(form, 0, 17), QStringLiteral("4100"));
    EXPECT_TRUE(msg.shown().isEmpty());
}

// A customer's rep is stored up to 50 characters: the invoice shows it whole
// (the box takes 20 as typed) and hands it whole to the posting.
TEST_F(InvoiceFormTests, ALongRepFromTheCustomerIsShownAndPostedWhole)
{
    const QString rep = QStringLiteral("Alexandra Montgomery-Smythe"); // 27 characters
    db->execute(QStringLiteral("UPDATE Debtors SET Rep = ?"), {Variant(rep)});
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    type(form, "CodeSelect", QStringLiteral("C1"));
    EXPECT_EQ(text(form, "Rep"), rep);
    enterLine(form, "S1", "2", "25");
    msg.expect(box("Confirm Transaction Update", vbYes));
    msg.expect(box("Invoice Processed"));
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails WHERE Rep = ?"), {Variant(rep)}), 1);
}

// A job card's internal order number (20 characters) and its sales rep come
// into boxes that take fewer as typed: both are shown whole and handed whole
// to the posting.
TEST_F(InvoiceFormTests, AJobCardsLongOrderNumberAndRepReachTheInvoiceWhole)
{
    db->execute(QStringLiteral("UPDATE [Company Setup] SET InvoiceRepNotSpecific = 1"));
    JobCardValues card = itemisedJobCard();
    card.internalOrderNo = QStringLiteral("IO-2026-000000012345");   // 20 characters
    card.salesRep = QStringLiteral("Bartholomew Featherstonehaugh"); // 29 characters
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_TRUE(InvoiceJobCard(card));
    Invoice *form = documentForm(DocumentKind::CustomerInvoice);
    EXPECT_EQ(text(form, "InternalOrderNo"), card.internalOrderNo);
    EXPECT_EQ(text(form, "Rep"), card.salesRep);
    msg.expect(box("Confirm Transaction Update", vbYes));
    msg.expect(box("Invoice Processed"));
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails WHERE IntOrderNo = ? AND Rep = ?"),
                    {Variant(card.internalOrderNo), Variant(card.salesRep)}),
              1);
}

} // namespace
