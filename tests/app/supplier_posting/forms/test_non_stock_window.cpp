// The non-stock window: lines bound per supplier and reference, VAT kept to
// the total less the lines on every change, a deleted line taking its
// cost-ledger rows, Accept's refusals, and a return posted from the
// allocation window, which stays open when the posting is refused.

#include "customer_posting/forms/accept_fixture.h"
#include "supplier_posting/supplier_fixture.h"

#include "supplier_posting/forms/DrsCrsNonStock.h"
#include "cashbook/forms/Aging.h"
#include "jobs/forms/JobCostLedgerCapture.h"

#include "ui/scripted_msg.h"
#include "ui/testing/frame_checks.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QMdiArea>
#include <QMdiSubWindow>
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

// The window's frame: a fixed single border with the close box only.
TEST_F(NonStockWindowTest, AFixedFrameWithoutMinimiseOrMaximise)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    EXPECT_TRUE(tavtest::hasFixedFrameWithCloseBoxOnly(openWindow(false)));
    tavtest::deleteLoadedForms();
    FormRegistry::global().setMdiArea(nullptr);
}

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

// Entering the Amount of a line whose account carries a cost-ledger code opens
// the line's allocation (its number, the document's key and ledger period);
// the total allocated becomes the line's amount and the posting carries the
// allocation to the cost ledger. An account without a code opens none, nor
// does moving straight from the Ledger Code (its own check runs there).
TEST_F(NonStockWindowTest, EnteringTheAmountOfACostLedgerLineOpensItsAllocationAndThePostingCarriesIt)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code = '5100'");
    exec("INSERT INTO CostLedgerCategories (CostLedgerCode, CategoryCode, LedgName) VALUES ('CL1', 'LAB', 'Labour')");
    exec("INSERT INTO CostLedgerContracts (Contract, ContractDescription) VALUES ('JOB1', 'Rewiring')");
    const auto capture = [] {
        return FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
    };
    ScriptedMsg msg(gtestMsgFailure());
    DrsCrsNonStock *w = openWindow(false);
    header(w, QStringLiteral("NS-1"), QStringLiteral("1150"));
    setCell(w, 0, DrsCrsNonStock::ColLedgerCode, QStringLiteral("4000"));
    w->grid()->setCurrentCell(0, DrsCrsNonStock::ColDescription);
    w->grid()->setCurrentCell(0, DrsCrsNonStock::ColAmount);
    EXPECT_EQ(capture(), nullptr);
    w->grid()->item(0, DrsCrsNonStock::ColAmount)->setText(QStringLiteral("600"));

    setCell(w, 1, DrsCrsNonStock::ColLedgerCode, QStringLiteral("5100"));
    w->grid()->setCurrentCell(1, DrsCrsNonStock::ColAmount);
    EXPECT_EQ(capture(), nullptr);
    w->grid()->setCurrentCell(1, DrsCrsNonStock::ColDescription);
    w->grid()->setCurrentCell(1, DrsCrsNonStock::ColAmount);
    JobCostLedgerCapture *c = capture();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->request().mode, QStringLiteral("CreditorsPurchaseNonStock"));
    EXPECT_EQ(c->request().line.ledgerCode, QStringLiteral("5100"));
    EXPECT_EQ(c->request().line.costLedgerCode, QStringLiteral("CL1"));
    EXPECT_EQ(c->request().line.lineItem, 1);
    EXPECT_EQ(c->request().line.docKey, w->docKey());
    EXPECT_EQ(c->request().period, 4);
    CostLedgerAllocationGrid *g = c->grid();
    g->setItem(0, 4, new QTableWidgetItem(QStringLiteral("JOB1")));
    g->setItem(0, 5, new QTableWidgetItem(QStringLiteral("LAB")));
    g->setItem(0, 6, new QTableWidgetItem(QStringLiteral("400")));
    c->btnAccept_Click();
    EXPECT_EQ(capture(), nullptr);
    EXPECT_EQ(w->grid()->item(1, DrsCrsNonStock::ColAmount)->text(), QStringLiteral("400.00"));
    EXPECT_EQ(w->vatAmount(), cur("150"));

    w->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("DrsCrsNonStock")), nullptr);
    EXPECT_EQ(row("SELECT group_concat(LedgCode || ':' || CostLedgCode || ':' || CostCentre || ':' || "
                  "CostLedgCategoryCode || ':' || Amount || ':' || Type || ':' || Period) FROM CostLedgerTrans"),
              QStringLiteral("5100:CL1:JOB1:LAB:400:CI:4"));
    EXPECT_EQ(ledgerRows(QStringLiteral("NS-1")),
              (QStringList{"2100 000 -1150.00", "1500 000 150.00", "4000 000 600.00", "5100 000 400.00"}));
    expectBooks();
}

// An allocation made for a line of one entry stays with that entry: when the
// clerk goes on to another reference, the new entry's line of the same number
// posts its own allocation only, and the cost ledger agrees with the ledger.
TEST_F(NonStockWindowTest, AnotherReferenceDoesNotPostTheAllocationsOfTheEntryShownBefore)
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code = '5100'");
    exec("INSERT INTO CostLedgerCategories (CostLedgerCode, CategoryCode, LedgName) VALUES ('CL1', 'LAB', 'Labour')");
    exec("INSERT INTO CostLedgerContracts (Contract, ContractDescription) VALUES ('JOB1', 'Rewiring')");
    ScriptedMsg msg(gtestMsgFailure());
    DrsCrsNonStock *w = openWindow(false);
    const auto allocate = [&](const QString &amount) {
        setCell(w, 1, DrsCrsNonStock::ColLedgerCode, QStringLiteral("5100"));
        w->grid()->setCurrentCell(1, DrsCrsNonStock::ColDescription);
        w->grid()->setCurrentCell(1, DrsCrsNonStock::ColAmount);
        auto *c = FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
        ASSERT_NE(c, nullptr);
        c->grid()->setItem(0, 4, new QTableWidgetItem(QStringLiteral("JOB1")));
        c->grid()->setItem(0, 5, new QTableWidgetItem(QStringLiteral("LAB")));
        c->grid()->setItem(0, 6, new QTableWidgetItem(amount));
        c->btnAccept_Click();
    };
    header(w, QStringLiteral("NS-1"), QStringLiteral("1150"));
    typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("600"));
    allocate(QStringLiteral("400"));
    ASSERT_EQ(row("SELECT COUNT(*) FROM CostLedgerTransTmp"), QStringLiteral("1"));

    header(w, QStringLiteral("NS-2"), QStringLiteral("1035"));
    typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("600"));
    allocate(QStringLiteral("300"));
    EXPECT_EQ(w->grid()->item(1, DrsCrsNonStock::ColAmount)->text(), QStringLiteral("300.00"));
    w->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(row("SELECT group_concat(LedgCode || ':' || CostLedgCode || ':' || CostCentre || ':' || Amount) "
                  "FROM CostLedgerTrans"),
              QStringLiteral("5100:CL1:JOB1:300"));
    EXPECT_EQ(ledgerRows(QStringLiteral("NS-2")),
              (QStringList{"2100 000 -1035.00", "1500 000 135.00", "4000 000 600.00", "5100 000 300.00"}));
    expectBooks();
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
