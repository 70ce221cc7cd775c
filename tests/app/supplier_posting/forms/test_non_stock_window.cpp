// The non-stock window: lines bound per supplier and reference, VAT kept to
// the total less the lines on every change, a deleted line taking its
// cost-ledger rows, Accept's refusals, and a return posted from the
// allocation window, which stays open when the posting is refused.

#include "customer_posting/forms/accept_fixture.h"
#include "supplier_posting/supplier_fixture.h"

#include "supplier_posting/forms/DrsCrsNonStock.h"
#include "cashbook/forms/Aging.h"

#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QTableWidget>

using namespace posting;

class NonStockWindowTest : public DocumentAcceptTest {
protected:
    void SetUp() override
    {
        DocumentAcceptTest::SetUp();
        installAgingWindow();
    }
    void TearDown() override
    {
        setAllocationWindowOpener({});
        DocumentAcceptTest::TearDown();
    }
    DrsCrsNonStock *openWindow(bool returns)
    {
        return DrsCrsNonStock::open(db, returns ? QStringLiteral("Creditors Non Stock Returns")
                                                : QStringLiteral("Creditors Non Stock Purchases"));
    }
    // Header typed as a clerk does: the supplier, the reference, the date and the total.
    void header(DrsCrsNonStock *w, const QString &ref, const QString &total)
    {
        type(w, "Code", QStringLiteral("V1"));
        type(w, "Reference", ref);
        type(w, "DrsCrsDate", QStringLiteral("4/15/2024"));
        type(w, "TotalTransaction", total);
    }
    static void setCell(DrsCrsNonStock *w, int row, int column, const QString &text)
    {
        w->grid()->setCurrentCell(row, column);
        w->grid()->item(row, column)->setText(text);
    }
    static void typeLine(DrsCrsNonStock *w, int row, const QString &code, const QString &amount)
    {
        setCell(w, row, DrsCrsNonStock::ColLedgerCode, code);
        setCell(w, row, DrsCrsNonStock::ColAmount, amount);
    }
};

TEST_F(NonStockWindowTest, AcceptBeforeTheReferenceWasLeftRefuses)
{
    ScriptedMsg msg(gtestMsgFailure());
    DrsCrsNonStock *w = openWindow(false);
    type(w, "Code", QStringLiteral("V1"));
    msg.expect(ExpectedBox{QStringLiteral("No Supplier Selected"), vbOK,
                           QStringLiteral("No supplier selected to post to!"), MsgIcon::Exclamation, MsgButtons::OK});
    w->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_NE(FormRegistry::global().find(QStringLiteral("DrsCrsNonStock")), nullptr);
}

TEST_F(NonStockWindowTest, TheVatFollowsTheTotalAndTheLinesAndADeletedLineTakesItsAllocations)
{
    ScriptedMsg msg(gtestMsgFailure());
    DrsCrsNonStock *w = openWindow(false);
    header(w, QStringLiteral("NS-1"), QStringLiteral("1150"));
    typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("600"));
    typeLine(w, 1, QStringLiteral("4100"), QStringLiteral("400"));
    EXPECT_EQ(w->vatAmount(), cur("150"));
    type(w, "TotalTransaction", QStringLiteral("1200"));
    EXPECT_EQ(w->vatAmount(), cur("200"));

    // Allocations of both lines; deleting the first moves the second's down to it.
    const QString tmp = QStringLiteral("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, Amount, "
                                       "[User], LineItem, DocKey) VALUES ('000', ?, 'CL1', ?, 'CLERK', ?, ?)");
    exec(tmp, {QStringLiteral("4000"), Variant(cur("600")), 0, w->docKey()});
    exec(tmp, {QStringLiteral("4100"), Variant(cur("400")), 1, w->docKey()});
    w->grid()->setCurrentCell(0, DrsCrsNonStock::ColLedgerCode);
    w->deleteCurrentLine();
    EXPECT_EQ(w->vatAmount(), cur("800"));
    EXPECT_EQ(row("SELECT group_concat(LedgCode || ':' || LineItem) FROM CostLedgerTransTmp"),
              QStringLiteral("4100:0"));
    EXPECT_EQ(row("SELECT group_concat(LedgerCode) FROM DrsCrsNonStock"), QStringLiteral("4100"));

    // Another supplier's entry with the same reference is another entry.
    type(w, "Code", QStringLiteral("V9"));
    EXPECT_EQ(w->grid()->rowCount(), 1); // the blank row only
}

TEST_F(NonStockWindowTest, APurchasePostsAndTheWindowCloses)
{
    ScriptedMsg msg(gtestMsgFailure());
    DrsCrsNonStock *w = openWindow(false);
    header(w, QStringLiteral("NS-1"), QStringLiteral("1150"));
    typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("1000"));
    w->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("DrsCrsNonStock")), nullptr);
    EXPECT_EQ(ledgerRows(QStringLiteral("NS-1")),
              (QStringList{"2100 000 -1150.00", "1500 000 150.00", "4000 000 1000.00"}));
    expectBooks();
}

TEST_F(NonStockWindowTest, AReturnPostsFromTheAllocationWindowWhichStaysOpenOnARefusal)
{
    ScriptedMsg msg(gtestMsgFailure());
    DrsCrsNonStock *w = openWindow(true);
    header(w, QStringLiteral("RT-1"), QStringLiteral("115"));
    typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("100"));
    w->Accept_Click();
    Aging *aging = FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
    ASSERT_NE(aging, nullptr);
    EXPECT_EQ(aging->tag(), QStringLiteral("CrsNonStockReturns"));

    // The VAT input account goes meanwhile: refused, both windows stay, nothing written.
    exec("UPDATE [Company Setup] SET DefaultVatInPut = '9999'");
    msg.expect(QStringLiteral("Balnce To Be Aged"), vbYes);
    msg.expect(ExpectedBox{QStringLiteral("Problem Updating Transaction"), vbOK});
    aging->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(FormRegistry::global().find<Aging>(QStringLiteral("Aging")), aging);
    EXPECT_NE(FormRegistry::global().find(QStringLiteral("DrsCrsNonStock")), nullptr);
    EXPECT_EQ(row("SELECT COUNT(*) FROM CrsTrans"), QStringLiteral("0"));
    EXPECT_EQ(row("SELECT COUNT(*) FROM LedTrans"), QStringLiteral("0"));

    // Accepted again once the account is back: the remainder stays apportioned.
    exec("UPDATE [Company Setup] SET DefaultVatInPut = '1500'");
    aging->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("DrsCrsNonStock")), nullptr);
    EXPECT_EQ(row("SELECT Type, Amount, AgeCurr, Paid FROM CrsTrans WHERE [Transaction] = 'RT-1'"),
              QStringLiteral("CC|115|115|-115"));
    expectBooks();
}

// A return is allocated against the supplier's items at the window's branch: a supplier that is only at another
// branch, or no longer there, is refused before the allocation window opens, and nothing is written.
TEST_F(NonStockWindowTest, AReturnForASupplierNotAtTheBranchOpensNoAllocationWindow)
{
    struct Case {
        const char *name;
        QString supplier;
        std::function<void()> after; // once the header is bound
    } cases[] = {
            {"only at another branch", QStringLiteral("V2"), [] {}},
            {"gone since it was typed", QStringLiteral("V1"),
             [this] { exec("DELETE FROM Creditors WHERE Code = 'V1' AND BranchCode = '000'"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        DrsCrsNonStock *w = openWindow(true);
        header(w, QStringLiteral("RT-1"), QStringLiteral("115"));
        type(w, "Code", c.supplier);
        typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("100"));
        c.after();
        msg.expect(ExpectedBox{QStringLiteral("Cannot Locate Supplier"), vbOK,
                               QStringLiteral("Could not locate supplier \"") + c.supplier +
                                       QStringLiteral("\n\nAborting Operation - please try again"),
                               MsgIcon::Critical, MsgButtons::OK});
        w->Accept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
        EXPECT_NE(FormRegistry::global().find(QStringLiteral("DrsCrsNonStock")), nullptr);
        EXPECT_EQ(row("SELECT COUNT(*) FROM [CrsTrans Tmp]"), QStringLiteral("0"));
        EXPECT_EQ(row("SELECT COUNT(*) FROM CrsTrans"), QStringLiteral("0"));
        msg.expect(QStringLiteral("Abort Non Stock Entry"), vbYes);
        w->Exit_Click();
        EXPECT_TRUE(msg.done());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
