// The pick lists' choices and drags reaching the document form.

#include "invoicing/invoice_form_fixture.h"

#include "picklists/forms/SalesAgents.h"
#include "shell/core/program_state.h"
#include "picklists/forms/pick_dispatch.h"
#include "ui/MdiChild.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include "picklists/keys.h"

using namespace invtest;

namespace {

class InvoicePicksTest : public InvoiceFormTest {
protected:
    void SetUp() override
    {
        InvoiceFormTest::SetUp();
        CustomerSpec c1;
        c1.code = QStringLiteral("C1");
        addCustomer(c1);
        CustomerSpec c2 = c1;
        c2.branch = QStringLiteral("001");
        c2.name = QStringLiteral("Customer One, branch 001");
        c2.vat = 5;
        addCustomer(c2);
        StockSpec s;
        s.branch = QStringLiteral("001");
        s.price = "40";
        addStock(s);
    }
    PickOutcome pick(QStringView caption, const QString &tag, const PickSelection &s)
    {
        PickListSide side;
        side.caption = caption.toString();
        side.tag = tag;
        side.clearTag = [] {};
        side.minimise = [] {};
        return dispatchPick(side, s);
    }
};

TEST_F(InvoicePicksTest, AChoiceFillsTheInstanceOfItsKeyFromTheChosenBranch)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *invoice = openInvoice();
    Invoice *credit = openInvoice(DocumentKind::CustomerCreditNote);
    PickSelection c;
    c.caption = keys::picklists::CustomersCaption.toString();
    c.code = QStringLiteral("C1");
    c.name = QStringLiteral("Customer One, branch 001");
    c.recordBranch = QStringLiteral("001");
    EXPECT_EQ(pick(keys::picklists::CustomersCaption, QStringLiteral("Invoice"), c), PickOutcome::Handled);
    EXPECT_EQ(text(invoice, "DrsBranchCode"), QStringLiteral("001"));
    EXPECT_EQ(text(invoice, "CustVatRate"), QStringLiteral("5"));
    EXPECT_EQ(text(credit, "CodeSelect"), QString()); // the other instance is untouched

    PickSelection s;
    s.caption = keys::picklists::StockItemsCaption.toString();
    s.code = QStringLiteral("S1");
    s.name = QStringLiteral("Stock One");
    s.recordBranch = QStringLiteral("001");
    EXPECT_EQ(pick(keys::picklists::StockItemsCaption, QStringLiteral("Invoice"), s), PickOutcome::Handled);
    EXPECT_EQ(text(invoice, "StkCodeSelect"), QStringLiteral("S1"));
    EXPECT_EQ(text(invoice, "StkBranchCode"), QStringLiteral("001"));
    EXPECT_EQ(text(invoice, "SellPrice"), QStringLiteral("40.00"));
    EXPECT_EQ(text(invoice, "VATPerc"), QStringLiteral("5"));
    EXPECT_TRUE(msg.shown().isEmpty());
}

// The contract button shows for a customer on contract billing and goes again when
// the clerk picks another customer without one: no schedule can be saved for him.
TEST_F(InvoicePicksTest, TheContractButtonFollowsThePickedCustomer)
{
    CustomerSpec contract;
    contract.code = QStringLiteral("K1");
    contract.name = QStringLiteral("Contract Customer");
    contract.monthlyContract = true;
    addCustomer(contract);
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *invoice = openInvoice();
    auto *button = invoice->findChild<QPushButton *>(QStringLiteral("btnUpdateMonthlyBilling"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    const auto choose = [&](const char *code, const char *name) {
        PickSelection c;
        c.caption = keys::picklists::CustomersCaption.toString();
        c.code = QString::fromLatin1(code);
        c.name = QString::fromLatin1(name);
        c.recordBranch = QStringLiteral("000");
        EXPECT_EQ(pick(keys::picklists::CustomersCaption, QStringLiteral("Invoice"), c), PickOutcome::Handled);
    };
    choose("K1", "Contract Customer");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->isHidden());
    choose("C1", "Customer One");
    EXPECT_EQ(text(invoice, "CodeSelect"), QStringLiteral("C1"));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(msg.shown().isEmpty());
}

// In summary mode, a summarised item whose pick order is blank or not one of
// its letters says "Incomplete Setup / Configuration": the line keeps what
// the pick wrote, no attribute list opens, and the Stock Items list is put
// away as after any pick.
TEST_F(InvoicePicksTest, AnUnusableSummaryOrderIsSaidAndTheStockListIsPutAway)
{
    programState().SemiColSizeMode = true;
    Invoice *invoice = openInvoice();
    for (const char *order : {"", "csc"}) {
        SCOPED_TRACE(order);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Incomplete Setup / Configuration", vbOK});
        PickSelection s;
        s.caption = keys::picklists::StockItemsCaption.toString();
        s.code = QStringLiteral("LENS");
        s.name = QStringLiteral("Lens");
        s.recordBranch = QStringLiteral("000");
        s.summarise = true;
        s.summaryOrder = Variant(QString::fromLatin1(order));
        bool minimised = false;
        PickListSide side;
        side.caption = s.caption;
        side.tag = QStringLiteral("Invoice");
        side.clearTag = [] {};
        side.minimise = [&minimised] { minimised = true; };
        EXPECT_EQ(dispatchPick(side, s), PickOutcome::Handled);
        EXPECT_TRUE(msg.done());
        EXPECT_TRUE(minimised);
        EXPECT_EQ(text(invoice, "StkCodeSelect"), QStringLiteral("LENS"));
        EXPECT_EQ(text(invoice, "StkNameSelect"), QStringLiteral("Lens"));
    }
    programState().SemiColSizeMode = false;
}

// The order number boxes of a customer document: a double click, or the
// button beside the box, lists the order numbers of the document's own
// customer (each once); with no customer entered, every order of the company.
TEST_F(InvoicePicksTest, OrderNumberBoxesListTheDocumentsOwnCustomersOrders)
{
    ScriptedMsg msg(gtestMsgFailure());
    db->execute(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, CustomerCode, CustOrderNumber, "
                               "IntOrderNumber) VALUES ('00', '000', 'C1', 'PO-1', 'SO-1'), ('00', '000', 'C1', "
                               "'PO-1', 'SO-1'), ('00', '000', 'C2', 'PO-2', 'SO-2'), ('01', '000', 'C2', 'PO-9', "
                               "'SO-9')"));
    auto listed = [](const char *caption) {
        QStringList rows;
        SalesAgents *shown = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *list = qobject_cast<SalesAgents *>(w);
                list && list->isVisible() && list->caption() == QLatin1String(caption))
                shown = list;
        if (!shown) return QStringList({QStringLiteral("no window")});
        for (int r = 0; r < shown->model()->rowCount(); ++r) rows << shown->model()->cellText(r, 0);
        const QString tag = shown->tag();
        formWindow(shown)->close(); // one window open at a time
        return rows << tag;
    };
    auto doubleClick = [](QWidget *box) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &e);
    };
    Invoice *invoice = openInvoice();
    Invoice *credit = openInvoice(DocumentKind::CustomerCreditNote);
    doubleClick(edit(invoice, "CustomerOrderNo"));
    EXPECT_EQ(listed("Customers Order Numbers"), QStringList({"PO-1", "PO-2", "DrsInvoice"}));
    edit(credit, "CodeSelect")->setText(QStringLiteral("C2"));
    doubleClick(edit(credit, "InternalOrderNo"));
    EXPECT_EQ(listed("Internal Order Numbers"), QStringList({"SO-2", "DrsInvoice"}));
    edit(invoice, "CodeSelect")->setText(QStringLiteral("C1"));
    invoice->findChild<QPushButton *>(QStringLiteral("btnCustOrd"))->click();
    EXPECT_EQ(listed("Customers Order Numbers"), QStringList({"PO-1", "DrsInvoice"}));
    invoice->findChild<QPushButton *>(QStringLiteral("btnInternalOrd"))->click();
    EXPECT_EQ(listed("Internal Order Numbers"), QStringList({"SO-1", "DrsInvoice"}));
    EXPECT_TRUE(msg.shown().isEmpty());
}

TEST_F(InvoicePicksTest, DropsTakeTheirOwnKindOnly)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *invoice = openInvoice();
    invoice->dropOnHeader(
            PickDrag{QStringLiteral("CustomersCode"), QStringLiteral("C1"), QString(), QStringLiteral("000")});
    EXPECT_EQ(text(invoice, "NameSelect"), QStringLiteral("Customer One"));
    msg.expect(ExpectedBox{QStringLiteral("Drag And Drop Incompatible"), vbOK,
                           QStringLiteral("Only customers may be dropped onto this form"), MsgIcon::None,
                           MsgButtons::OK});
    invoice->dropOnHeader(PickDrag{QStringLiteral("SuppliersCode"), QStringLiteral("V1"), QString(), QString()});
    msg.expect(ExpectedBox{QStringLiteral("Drag And Drop Incompatible"), vbOK,
                           QStringLiteral("Only stock items may be dropped onto this form"), MsgIcon::None,
                           MsgButtons::OK});
    invoice->dropOnLine(PickDrag{QStringLiteral("CustomersCode"), QStringLiteral("C1"), QString(), QString()}, true);
    invoice->dropOnLine(
            PickDrag{QStringLiteral("Stock ItemsCode"), QStringLiteral("S1"), QString(), QStringLiteral("001")}, false);
    EXPECT_EQ(text(invoice, "StkCodeSelect"), QStringLiteral("S1"));
    EXPECT_EQ(text(invoice, "SellPrice"), QStringLiteral("40.00"));
    EXPECT_TRUE(msg.done());
}

} // namespace
