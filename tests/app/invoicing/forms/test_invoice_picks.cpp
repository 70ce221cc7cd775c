// The pick lists' choices and drags reaching the document form.

#include "invoicing/invoice_form_fixture.h"

#include "picklists/forms/pick_dispatch.h"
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
