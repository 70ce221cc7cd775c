// The non-stock window: lines bound per supplier and reference, VAT kept to
// the total less the lines on every change, a deleted line taking its
// cost-ledger rows, Accept's refusals, and a return posted from the
// allocation window, which stays open when the posting is refused.

#include "customer_posting/forms/accept_fixture.h"
#include "supplier_posting/supplier_fixture.h"

#include "supplier_posting/forms/DrsCrsNonStock.h"
#include "cashbook/forms/Aging.h"
#include "jobs/forms/JobCostLedgerCapture.h"

#include "db/statement.h"
#include "value/format.h"
#include "ui/Twips.h"
#include "ui/scripted_msg.h"
#include "ui/testing/frame_checks.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>
#include <functional>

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
    // A return of 115 (one line of 100) typed and accepted: the allocation window it was handed to.
    Aging *handReturnToAging(DrsCrsNonStock *w, const QString &ref)
    {
        header(w, ref, QStringLiteral("115"));
        typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("100"));
        w->Accept_Click();
        return FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
    }
    void jobCosting();
    static void allocate(DrsCrsNonStock *w, int row, const QString &amount);
    QStringList costLedgerRows();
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

// The grid as wide as its layout gives it (its height kept within the
// window's inside), with the widths of its four columns.
TEST_F(NonStockWindowTest, TheGridHasTheWidthsOfItsLayout)
{
    DrsCrsNonStock *w = openWindow(false);
    EXPECT_EQ(w->grid()->geometry(), twipsRect(120, 3480, 7332, 2400));
    EXPECT_LE(w->grid()->geometry().right(), w->rect().right());
    const int widths[] = {1200, 2000, 2500, 1000};
    for (int c = 0; c < DrsCrsNonStock::ColumnCount; ++c)
        EXPECT_EQ(w->grid()->columnWidth(c), twipsToPixels(widths[c])) << c;
}

// The three list buttons stand where the layout puts them, each just before
// the box it serves and over none: the branch's and the date's left of their
// boxes, the account's left of the code, which keeps its own width.
TEST_F(NonStockWindowTest, TheListButtonsStandBeforeTheirBoxes)
{
    DrsCrsNonStock *w = openWindow(false);
    const struct {
        const char *button;
        const char *box;
        int left;
        int top;
    } cases[] = {{"btnBranch", "BranchCode", 1320, 1080},
                 {"btnDrsControl", "Code", 120, 1680},
                 {"btnDrsCrsDate", "DrsCrsDate", 3960, 2040}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        const QRect button = w->findChild<QWidget *>(QString::fromLatin1(c.button))->geometry();
        const QRect box = w->findChild<QWidget *>(QString::fromLatin1(c.box))->geometry();
        EXPECT_EQ(button.topLeft(), twipsRect(c.left, c.top, 1, 1).topLeft());
        EXPECT_LT(button.right(), box.left());
    }
    EXPECT_EQ(w->findChild<QWidget *>(QStringLiteral("Code"))->geometry(), twipsRect(360, 1680, 852, 288));
}

// The branch's name starts just after the branch code, over none of it, and
// ends where the boxes below it end: one right edge down the header.
TEST_F(NonStockWindowTest, TheBranchNameEndsWithTheBoxesBelowIt)
{
    DrsCrsNonStock *w = openWindow(false);
    const QRect name = w->findChild<QWidget *>(QStringLiteral("Branchname"))->geometry();
    EXPECT_GT(name.left(), w->findChild<QWidget *>(QStringLiteral("BranchCode"))->geometry().right());
    for (const char *box : {"AccountName", "DrsCrsDate", "Description"})
        EXPECT_EQ(name.right(), w->findChild<QWidget *>(QString::fromLatin1(box))->geometry().right()) << box;
}

// Opened, the window stands on the main branch (its name beside it) and
// today's date, and shows no lines and no VAT until a reference has been
// left; then the grid shows the four columns of the lines.
TEST_F(NonStockWindowTest, ItOpensOnTheMainBranchAndTodayWithNoLinesUntilAReferenceIsLeft)
{
    exec("UPDATE [Company Setup] SET Branchname = 'Head Office' WHERE CompanyCode = '00' AND BranchCode = '000'");
    DrsCrsNonStock *w = openWindow(false);
    const auto text = [w](const char *name) { return w->findChild<QLineEdit *>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(text("BranchCode"), QStringLiteral("000"));
    EXPECT_EQ(text("Branchname"), QStringLiteral("Head Office"));
    EXPECT_EQ(text("DrsCrsDate"), vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")));
    QLabel *vat = w->findChild<QLabel *>(QStringLiteral("VATAmount"));
    EXPECT_TRUE(w->grid()->isHidden());
    EXPECT_TRUE(vat->text().isEmpty());

    type(w, "TotalTransaction", QStringLiteral("115"));
    EXPECT_TRUE(w->grid()->isHidden());
    type(w, "Reference", QStringLiteral("NS-1"));
    EXPECT_FALSE(w->grid()->isHidden());
    QStringList headings;
    for (int c = 0; c < w->grid()->columnCount(); ++c) headings << w->grid()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings, (QStringList{"Ledger Code", "Ledger Name", "Description", "Amount"}));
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

    // Another supplier's entry with the same reference is another entry: its own line is shown, and the
    // line typed stays with the supplier it was typed for.
    exec("INSERT INTO DrsCrsNonStock (CompanyCode, BranchCode, AccountCode, Reference, LedgerCode, Amount) VALUES "
         "('00', '000', 'V9', 'NS-1', '4000', 70)");
    type(w, "Code", QStringLiteral("V9"));
    ASSERT_EQ(w->grid()->rowCount(), 2); // its line and the blank row
    EXPECT_EQ(w->grid()->item(0, DrsCrsNonStock::ColAmount)->text(), QStringLiteral("70.00"));
    EXPECT_EQ(row("SELECT group_concat(AccountCode || ':' || LedgerCode) FROM DrsCrsNonStock ORDER BY ID"),
              QStringLiteral("V1:4100,V9:4000"));
}

// A supplier code corrected after the lines were typed keeps them, with their
// cost-ledger allocations: the entry is the one typed, for the supplier now named.
TEST_F(NonStockWindowTest, ASupplierCodeCorrectedKeepsTheLinesTyped)
{
    ScriptedMsg msg(gtestMsgFailure());
    exec("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'V3', 'Third')");
    DrsCrsNonStock *w = openWindow(false);
    header(w, QStringLiteral("NS-5"), QStringLiteral("1150"));
    typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("600"));
    typeLine(w, 1, QStringLiteral("4100"), QStringLiteral("400"));
    exec("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, Amount, [User], LineItem, DocKey) "
         "VALUES ('000', '4100', 'CL1', 400, 'CLERK', 1, ?)",
         {w->docKey()});
    type(w, "Code", QStringLiteral("V3"));
    EXPECT_EQ(w->grid()->rowCount(), 3); // the two lines and the blank row
    EXPECT_EQ(w->vatAmount(), cur("150"));
    EXPECT_EQ(row("SELECT group_concat(AccountCode || ':' || LedgerCode) FROM DrsCrsNonStock ORDER BY ID"),
              QStringLiteral("V3:4000,V3:4100"));
    EXPECT_EQ(row("SELECT group_concat(DocKey) FROM CostLedgerTransTmp"), w->docKey());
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

// The job-costed account 5100 (CL1) with a contract and a sub-account to allocate to.
void NonStockWindowTest::jobCosting()
{
    exec("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code = '5100'");
    exec("INSERT INTO CostLedgerCategories (CostLedgerCode, CategoryCode, LedgName) VALUES ('CL1', 'LAB', 'Labour')");
    exec("INSERT INTO CostLedgerContracts (Contract, ContractDescription) VALUES ('JOB1', 'Rewiring')");
}

// The clerk enters line `row`'s Amount on 5100 and allocates `amount` to JOB1 in the window that opens.
void NonStockWindowTest::allocate(DrsCrsNonStock *w, int row, const QString &amount)
{
    setCell(w, row, DrsCrsNonStock::ColLedgerCode, QStringLiteral("5100"));
    w->grid()->setCurrentCell(row, DrsCrsNonStock::ColDescription);
    w->grid()->setCurrentCell(row, DrsCrsNonStock::ColAmount);
    auto *c = FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
    ASSERT_NE(c, nullptr);
    c->grid()->setItem(0, 4, new QTableWidgetItem(QStringLiteral("JOB1")));
    c->grid()->setItem(0, 5, new QTableWidgetItem(QStringLiteral("LAB")));
    c->grid()->setItem(0, 6, new QTableWidgetItem(amount));
    c->btnAccept_Click();
}

// An allocation window left open while a line is deleted parks its rows under
// the number its line has when Accept is clicked: an earlier line deleted, the
// allocation goes to its line's new number and replaces that line's own rows
// (not the rows of the line that took the old number); its own line deleted,
// it goes to no line, and the line that moved into the number keeps its
// allocation. The entry posts the job costing the window shows.
TEST_F(NonStockWindowTest, AnAllocationWindowLeftOpenFollowsItsLine)
{
    jobCosting();
    exec("INSERT INTO CostLedgerContracts (Contract, ContractDescription) VALUES ('JOB2', 'Painting')");
    struct Case {
        const char *name;
        const char *firstLine; // "4000" or "5100" (allocated to JOB1 100)
        int opened;            // the row whose window is open
        int deleted;           // the row deleted while it is open
        QStringList costLedger;
    } cases[] = {
            {"an earlier line deleted", "4000", 1, 0, {"NS-1 5100 JOB2 200.00 CI"}},
            {"its own line deleted", "5100", 0, 0, {"NS-2 5100 JOB1 200.00 CI"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        DrsCrsNonStock *w = openWindow(false);
        const QString ref = QStringLiteral("NS-%1").arg(++n);
        header(w, ref, QStringLiteral("345"));
        if (QString::fromLatin1(c.firstLine) == QStringLiteral("4000"))
            typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("100"));
        else
            allocate(w, 0, QStringLiteral("100"));
        allocate(w, 1, QStringLiteral("200"));
        ASSERT_EQ(row("SELECT group_concat(LineItem || ':' || CostCentre) FROM CostLedgerTransTmp WHERE LedgCode = "
                      "'5100' AND LineItem = 1"),
                  QStringLiteral("1:JOB1"));

        // A line's Amount entered again: its window opens; JOB2 typed, and a line deleted before Accept.
        w->grid()->setCurrentCell(c.opened, DrsCrsNonStock::ColDescription);
        w->grid()->setCurrentCell(c.opened, DrsCrsNonStock::ColAmount);
        auto *capture = FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
        ASSERT_NE(capture, nullptr);
        capture->grid()->setItem(0, 4, new QTableWidgetItem(QStringLiteral("JOB2")));
        w->grid()->setCurrentCell(c.deleted, DrsCrsNonStock::ColLedgerCode);
        w->deleteCurrentLine();
        capture->btnAccept_Click();

        ASSERT_EQ(w->grid()->rowCount(), 2); // the line left and the blank row
        EXPECT_EQ(w->grid()->item(0, DrsCrsNonStock::ColAmount)->text(), QStringLiteral("200.00"));
        w->Accept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(FormRegistry::global().find(QStringLiteral("DrsCrsNonStock")), nullptr);
        EXPECT_EQ(costLedgerRows().filter(ref + QLatin1Char(' ')), c.costLedger);
        tavtest::deleteLoadedForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    expectBooks();
}

// The cost ledger as posted: "reference account contract amount type" in row order.
QStringList NonStockWindowTest::costLedgerRows()
{
    QStringList out;
    Statement s(*db, QStringLiteral("SELECT TransactionRef, LedgCode, CostCentre, Amount, Type FROM CostLedgerTrans "
                                    "ORDER BY ID"));
    while (s.step())
        out << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(s.readText(0), s.readText(1), s.readText(2), s.value(3).toCurrency().toFixed(2),
                             s.readText(4));
    return out;
}

// An allocation made for a line of one entry stays with that entry, as long
// as its lines: the clerk who goes on to another reference or another
// supplier, or puts the entry aside with Exit, and calls it up again later,
// posts its job costing with it; the other entry posts its own allocations
// only. The ledger and the cost ledger agree after every posting.
TEST_F(NonStockWindowTest, AnEntryCalledUpAgainPostsItsAllocations)
{
    jobCosting();
    exec("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName, VATRate) VALUES ('00', '000', 'V3', "
         "'Third Supplier', 15)");
    struct Case {
        const char *name;
        QString reference;
        // From the entry shown with its allocation, away to another entry (or none).
        std::function<void(DrsCrsNonStock *, ScriptedMsg &)> away;
        QStringList costLedger; // after the entry came back and posted
        QStringList ledger;     // the rows of the reference, the other supplier's first
    };
    const QStringList entry = {"2100 000 -1150.00", "1500 000 150.00", "4000 000 600.00", "5100 000 400.00"};
    const Case cases[] = {
            {"another reference, posted first",
             QStringLiteral("A-1"),
             [this](DrsCrsNonStock *w, ScriptedMsg &) {
                 type(w, "Reference", QStringLiteral("A-2"));
                 type(w, "TotalTransaction", QStringLiteral("1035"));
                 EXPECT_EQ(w->grid()->rowCount(), 1); // the new entry's blank line only
                 typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("600"));
                 allocate(w, 1, QStringLiteral("300"));
                 w->Accept_Click();
             },
             {"A-2 5100 JOB1 300.00 CI", "A-1 5100 JOB1 400.00 CI"},
             entry},
            {"another supplier, posted first",
             QStringLiteral("B-1"),
             [this](DrsCrsNonStock *w, ScriptedMsg &) {
                 // The other supplier's own entry under the reference, typed earlier.
                 exec("INSERT INTO DrsCrsNonStock (CompanyCode, BranchCode, AccountCode, Reference, LedgerCode, "
                      "Amount) VALUES ('00', '000', 'V3', 'B-1', '4000', 1000)");
                 type(w, "Code", QStringLiteral("V3"));
                 EXPECT_EQ(w->grid()->rowCount(), 2); // its line and the blank row
                 w->Accept_Click();
             },
             {"B-1 5100 JOB1 400.00 CI"},
             QStringList{"2100 000 -1150.00", "1500 000 150.00", "4000 000 1000.00"} + entry},
            {"another reference, left unposted",
             QStringLiteral("C-1"),
             [](DrsCrsNonStock *w, ScriptedMsg &) {
                 type(w, "Reference", QStringLiteral("C-2"));
                 typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("70"));
                 type(w, "Reference", QStringLiteral("C-1"));
             },
             {"C-1 5100 JOB1 400.00 CI"},
             entry},
            {"put aside with Exit",
             QStringLiteral("D-1"),
             [](DrsCrsNonStock *w, ScriptedMsg &msg) {
                 msg.expect(QStringLiteral("Abort Non Stock Entry"), vbYes);
                 w->Exit_Click();
                 EXPECT_TRUE(msg.done());
             },
             {"D-1 5100 JOB1 400.00 CI"},
             entry},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM CostLedgerTrans");
        takeBooks();
        ScriptedMsg msg(gtestMsgFailure());
        DrsCrsNonStock *w = openWindow(false);
        header(w, c.reference, QStringLiteral("1150"));
        typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("600"));
        allocate(w, 1, QStringLiteral("400"));
        c.away(w, msg);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The entry called up again, in this window or a new one: its lines and their amounts come back.
        w = openWindow(false);
        header(w, c.reference, QStringLiteral("1150"));
        ASSERT_EQ(w->grid()->rowCount(), 3);
        EXPECT_EQ(w->grid()->item(1, DrsCrsNonStock::ColAmount)->text(), QStringLiteral("400.00"));
        w->Accept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(FormRegistry::global().find(QStringLiteral("DrsCrsNonStock")), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(costLedgerRows(), c.costLedger);
        EXPECT_EQ(ledgerRows(c.reference), c.ledger);
        expectBooks();
    }
}

// A line's Amount typed over its allocation (100 allocated, 120 typed) makes
// the ledger and the cost ledger disagree: Accept refuses naming the line's
// account and both amounts, writes nothing, and the window stays with the
// entry as typed.
TEST_F(NonStockWindowTest, AnAmountTypedOverItsAllocationIsRefused)
{
    jobCosting();
    ScriptedMsg msg(gtestMsgFailure());
    DrsCrsNonStock *w = openWindow(false);
    header(w, QStringLiteral("NS-1"), QStringLiteral("1150"));
    typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("880"));
    allocate(w, 1, QStringLiteral("100"));
    ASSERT_EQ(w->grid()->item(1, DrsCrsNonStock::ColAmount)->text(), QStringLiteral("100.00"));
    w->grid()->item(1, DrsCrsNonStock::ColAmount)->setText(QStringLiteral("120"));
    EXPECT_EQ(w->vatAmount(), cur("150"));

    const QString before = posting::dumpAll(*db);
    msg.expect(ExpectedBox{QStringLiteral("Cost Ledger Allocations and General Ledger Posting Imbalance"), vbOK,
                           QStringLiteral("The postings to the Cost Ledger do not balance to the posting to the "
                                          "General Ledger\n\nGeneral Ledger Account 5100 Amount 120.00\n\nCost "
                                          "Ledger Code CL1 Amount 100.00\n\nRectify this before attempting to post "
                                          "the entry!"),
                           MsgIcon::Exclamation, MsgButtons::OK});
    w->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("DrsCrsNonStock")), w);
    EXPECT_EQ(posting::dumpAll(*db), before);
    EXPECT_EQ(w->grid()->item(1, DrsCrsNonStock::ColAmount)->text(), QStringLiteral("120.00"));

    // Allocated again to the amount typed, it posts.
    allocate(w, 1, QStringLiteral("120"));
    w->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(costLedgerRows(), QStringList{"NS-1 5100 JOB1 120.00 CI"});
    expectBooks();
}

// A line moved to another account drops the allocations made under the
// account it had; the line's allocation on the new account is its own.
TEST_F(NonStockWindowTest, ALineMovedToAnotherAccountDropsItsAllocations)
{
    jobCosting();
    ScriptedMsg msg(gtestMsgFailure());
    DrsCrsNonStock *w = openWindow(false);
    header(w, QStringLiteral("NS-1"), QStringLiteral("1150"));
    typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("600"));
    allocate(w, 1, QStringLiteral("400"));
    ASSERT_EQ(row("SELECT COUNT(*) FROM CostLedgerTransTmp"), QStringLiteral("1"));
    setCell(w, 1, DrsCrsNonStock::ColLedgerCode, QStringLiteral("5000"));
    EXPECT_EQ(row("SELECT COUNT(*) FROM CostLedgerTransTmp"), QStringLiteral("0"));
    w->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(costLedgerRows(), QStringList{});
    EXPECT_EQ(ledgerRows(QStringLiteral("NS-1")),
              (QStringList{"2100 000 -1150.00", "1500 000 150.00", "4000 000 600.00", "5000 000 400.00"}));
    expectBooks();
}

// The VAT is what the entry's lines leave of its total: an entry without a
// line has none to leave, shows no VAT and does not balance, so its total is
// never posted whole as VAT input. Without a line typed, with the reference
// corrected after its lines were typed (the new one holds none), with every
// line deleted: Accept refuses and nothing is written, in either mode. A line
// typed then leaves the VAT and the entry posts.
TEST_F(NonStockWindowTest, AnEntryWithoutALineDoesNotBalance)
{
    struct Case {
        const char *name;
        bool returns;
        const char *reference; // as Accept finds it
        std::function<void(DrsCrsNonStock *)> lines;
    } cases[] = {
            {"no line typed", false, "NS-1", [](DrsCrsNonStock *) {}},
            {"no line typed, a return", true, "NS-2", [](DrsCrsNonStock *) {}},
            {"the reference corrected", false, "NS-3",
             [](DrsCrsNonStock *w) {
                 type(w, "Reference", QStringLiteral("NS-30"));
                 typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("100"));
                 type(w, "Reference", QStringLiteral("NS-3"));
             }},
            {"every line deleted", false, "NS-4",
             [](DrsCrsNonStock *w) {
                 typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("100"));
                 w->grid()->setCurrentCell(0, DrsCrsNonStock::ColLedgerCode);
                 w->deleteCurrentLine();
             }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString ref = QString::fromLatin1(c.reference);
        ScriptedMsg msg(gtestMsgFailure());
        DrsCrsNonStock *w = openWindow(c.returns);
        header(w, ref, QStringLiteral("115"));
        c.lines(w);
        const QLabel *vat = w->findChild<QLabel *>(QStringLiteral("VATAmount"));
        EXPECT_EQ(vat->text(), QString());
        EXPECT_FALSE(w->DrsCrsNonStockBalanced());
        msg.expect(ExpectedBox{QStringLiteral("Entry Does Not Balance"), vbOK,
                               QStringLiteral("The entry does not balance!\n\nPlease correct this and try again"),
                               MsgIcon::Exclamation, MsgButtons::OK});
        w->Accept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(FormRegistry::global().find(QStringLiteral("DrsCrsNonStock")), w);
        EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
        EXPECT_EQ(ledgerRows(ref), QStringList());
        EXPECT_EQ(row("SELECT COUNT(*) FROM CrsTrans WHERE [Transaction] = ?", {ref}), QStringLiteral("0"));

        if (!c.returns) {
            typeLine(w, w->grid()->rowCount() - 1, QStringLiteral("4100"), QStringLiteral("100"));
            EXPECT_EQ(vat->text(), QStringLiteral("15.00"));
            EXPECT_TRUE(w->DrsCrsNonStockBalanced());
            // The total changed in its box, not yet left: the test works the VAT out afresh.
            QLineEdit *total = w->findChild<QLineEdit *>(QStringLiteral("TotalTransaction"));
            total->setText(QStringLiteral("120"));
            EXPECT_EQ(vat->text(), QStringLiteral("15.00"));
            EXPECT_TRUE(w->DrsCrsNonStockBalanced());
            EXPECT_EQ(vat->text(), QStringLiteral("20.00"));
            total->setText(QStringLiteral("115"));
            w->Accept_Click();
            EXPECT_TRUE(msg.done());
            EXPECT_EQ(FormRegistry::global().find(QStringLiteral("DrsCrsNonStock")), nullptr);
            EXPECT_EQ(ledgerRows(ref), (QStringList{"2100 000 -115.00", "1500 000 15.00", "4100 000 100.00"}));
        }
        tavtest::deleteLoadedForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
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

// A line amount typed with more than two decimals is kept as the grid shows
// it, in whole cents: the VAT shown is the total less the lines shown, and
// the entry posts those figures with its ledger rows in balance.
TEST_F(NonStockWindowTest, ALineAmountIsKeptInWholeCentsAsShown)
{
    ScriptedMsg msg(gtestMsgFailure());
    DrsCrsNonStock *w = openWindow(false);
    header(w, QStringLiteral("NS-1"), QStringLiteral("100"));
    const char *lines[][2] = {{"4000", "33.334"}, {"4000", "33.333"}, {"4100", "33.336"}};
    for (int r = 0; r < 3; ++r) typeLine(w, r, QString::fromLatin1(lines[r][0]), QString::fromLatin1(lines[r][1]));
    EXPECT_EQ(w->grid()->item(2, DrsCrsNonStock::ColAmount)->text(), QStringLiteral("33.34"));
    EXPECT_EQ(row("SELECT group_concat(Amount) FROM DrsCrsNonStock"), QStringLiteral("33.33,33.33,33.34"));
    EXPECT_EQ(w->vatAmount(), Currency());
    w->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(ledgerRows(QStringLiteral("NS-1")),
              (QStringList{"2100 000 -100.00", "4000 000 33.33", "4000 000 33.33", "4100 000 33.34"}));
    EXPECT_EQ(row("SELECT money_sum(Amount) FROM LedTrans WHERE [Transaction] = 'NS-1'"), QStringLiteral("0"));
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

// The allocation window posts the return the entry window holds when its Accept runs: a return even
// when the entry window was turned to purchases meanwhile (the menu only changes its caption), and a
// refusal, nothing written and the allocation window left open, when the entry window was closed
// meanwhile, or closed and opened again empty, or its lines deleted: never a close as if the return had
// been posted.
TEST_F(NonStockWindowTest, TheAllocationWindowPostsAReturnWhateverBecameOfTheEntryWindow)
{
    exec("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'V3', 'Third'), "
         "('00', '001', 'V1', 'First at 001')");
    const char *emptyEntry = "Transaction Amount Not Entered";
    // The allocation was made on V1's items and ageing at branch 000: not posted with another supplier's entry.
    const char *changed = "Credit Note Changed";
    struct Case {
        const char *name;
        std::function<void(ScriptedMsg &, DrsCrsNonStock *)> meanwhile;
        const char *refusal; // none: posted
    } cases[] = {
            {"turned to purchases", [this](ScriptedMsg &, DrsCrsNonStock *) { openWindow(false); }, nullptr},
            {"turned to another supplier",
             [](ScriptedMsg &, DrsCrsNonStock *w) { type(w, "Code", QStringLiteral("V3")); }, changed},
            {"turned to another branch",
             [](ScriptedMsg &, DrsCrsNonStock *w) { type(w, "BranchCode", QStringLiteral("001")); }, changed},
            // Its line deleted: no line is left to carry the amount, which is not posted whole as VAT.
            {"its line deleted",
             [](ScriptedMsg &, DrsCrsNonStock *w) {
                 w->grid()->setCurrentCell(0, DrsCrsNonStock::ColLedgerCode);
                 w->deleteCurrentLine();
             },
             "Entry Does Not Balance"},
            {"closed",
             [](ScriptedMsg &msg, DrsCrsNonStock *w) {
                 msg.expect(QStringLiteral("Abort Non Stock Entry"), vbYes);
                 w->Exit_Click();
                 QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             },
             emptyEntry},
            {"closed and opened again",
             [this](ScriptedMsg &msg, DrsCrsNonStock *w) {
                 msg.expect(QStringLiteral("Abort Non Stock Entry"), vbYes);
                 w->Exit_Click();
                 QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                 openWindow(true);
             },
             emptyEntry},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString ref = QStringLiteral("RT-%1").arg(++n);
        ScriptedMsg msg(gtestMsgFailure());
        DrsCrsNonStock *w = openWindow(true);
        Aging *aging = handReturnToAging(w, ref);
        ASSERT_NE(aging, nullptr);
        c.meanwhile(msg, w);
        msg.expect(QStringLiteral("Balnce To Be Aged"), vbYes);
        if (c.refusal) msg.expect(ExpectedBox{QString::fromLatin1(c.refusal), vbOK});
        aging->ButtonAccept_Click();
        EXPECT_TRUE(msg.done());
        if (!c.refusal) {
            EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
            EXPECT_EQ(FormRegistry::global().find(QStringLiteral("DrsCrsNonStock")), nullptr);
            EXPECT_EQ(row("SELECT Type, Amount, AgeCurr, Paid FROM CrsTrans WHERE [Transaction] = ?", {ref}),
                      QStringLiteral("CC|115|115|-115"));
            EXPECT_EQ(ledgerRows(ref), (QStringList{"2100 000 115.00", "1500 000 -15.00", "4000 000 -100.00"}));
        } else {
            EXPECT_EQ(FormRegistry::global().find<Aging>(QStringLiteral("Aging")), aging);
            EXPECT_EQ(row("SELECT COUNT(*) FROM CrsTrans WHERE [Transaction] = ?", {ref}), QStringLiteral("0"));
            EXPECT_EQ(row("SELECT COUNT(*) FROM LedTrans WHERE [Transaction] = ?", {ref}), QStringLiteral("0"));
        }
        expectBooks();
        tavtest::deleteLoadedForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The refusal of a return turned to another supplier meanwhile tells the clerk to accept it again: Accept on the
// entry opens the allocation for the supplier it now names, and that allocation posts the return for it.
TEST_F(NonStockWindowTest, AReturnTurnedToAnotherSupplierPostsWhenAcceptedAgain)
{
    exec("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'V3', 'Third')");
    ScriptedMsg msg(gtestMsgFailure());
    DrsCrsNonStock *w = openWindow(true);
    Aging *aging = handReturnToAging(w, QStringLiteral("RT-9"));
    ASSERT_NE(aging, nullptr);
    type(w, "Code", QStringLiteral("V3"));
    msg.expect(QStringLiteral("Balnce To Be Aged"), vbYes)
            .expect(ExpectedBox{QStringLiteral("Credit Note Changed"), vbOK});
    aging->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());

    w->Accept_Click();
    aging = FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
    ASSERT_NE(aging, nullptr);
    EXPECT_EQ(aging->findChild<QLabel *>(QStringLiteral("Code"))->text().trimmed(), QStringLiteral("V3"));
    msg.expect(QStringLiteral("Balnce To Be Aged"), vbYes);
    aging->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("DrsCrsNonStock")), nullptr);
    EXPECT_EQ(row("SELECT Code, Type, Amount FROM CrsTrans WHERE [Transaction] = 'RT-9'"), QStringLiteral("V3|CC|115"));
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

// Opening the window while it is open only turns it to the other mode: the
// header typed and the lines stored stay, and the next Accept acts in the mode
// now shown (here a return, handed to the allocation window, not posted).
TEST_F(NonStockWindowTest, OpeningItAgainChangesOnlyTheModeShown)
{
    ScriptedMsg msg(gtestMsgFailure());
    DrsCrsNonStock *w = openWindow(false);
    header(w, QStringLiteral("NS-9"), QStringLiteral("115"));
    typeLine(w, 0, QStringLiteral("4000"), QStringLiteral("100"));
    const QString vat = w->findChild<QLabel *>(QStringLiteral("VATAmount"))->text();
    ASSERT_FALSE(vat.isEmpty());

    EXPECT_EQ(openWindow(true), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Creditors Non Stock Returns"));
    for (const char *name : {"Code", "Reference", "DrsCrsDate", "TotalTransaction"})
        EXPECT_FALSE(w->findChild<QLineEdit *>(QString::fromLatin1(name))->text().trimmed().isEmpty()) << name;
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("Reference"))->text(), QStringLiteral("NS-9"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("VATAmount"))->text(), vat);
    EXPECT_FALSE(w->grid()->isHidden());
    EXPECT_EQ(w->grid()->item(0, DrsCrsNonStock::ColLedgerCode)->text(), QStringLiteral("4000"));

    w->Accept_Click();
    Aging *aging = FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
    ASSERT_NE(aging, nullptr);
    // The return's total is what the allocation window has to allocate.
    const QString total = vb::Format(Variant(Currency::fromDouble(115)), QStringLiteral("Currency"));
    EXPECT_EQ(aging->findChild<QLabel *>(QStringLiteral("TotalPaid"))->text(), total);
    EXPECT_EQ(aging->findChild<QLabel *>(QStringLiteral("BalPaid"))->text(), total);
    EXPECT_EQ(ledgerRows(QStringLiteral("NS-9")), QStringList());
    EXPECT_TRUE(msg.done());
}

// A branch list that cannot be read (the company set-up table renamed away)
// ends the entry: the box says so and the window closes, whether the list was
// asked for by a double click on the branch code, Page Down in it or its button.
TEST_F(NonStockWindowTest, ABranchListThatCannotOpenClosesTheWindow)
{
    const std::function<void(DrsCrsNonStock *)> asks[] = {
            [](DrsCrsNonStock *w) {
                QWidget *branch = w->findChild<QLineEdit *>(QStringLiteral("BranchCode"));
                QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(branch, &dbl);
            },
            [](DrsCrsNonStock *w) {
                QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
                QCoreApplication::sendEvent(w->findChild<QLineEdit *>(QStringLiteral("BranchCode")), &pageDown);
            },
            [](DrsCrsNonStock *w) { w->findChild<QToolButton *>(QStringLiteral("btnBranch"))->click(); },
    };
    int n = 0;
    for (const auto &ask : asks) {
        SCOPED_TRACE(n++);
        DrsCrsNonStock *w = openWindow(n % 2 == 0);
        ASSERT_NE(w, nullptr);
        exec("ALTER TABLE [Company Setup] RENAME TO CompanySetupAway");
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Pick List Open Error"), vbOK,
                               QStringLiteral("Unable to open the branch pick list. This module must be closed"),
                               MsgIcon::None, MsgButtons::OK});
        ask(w);
        EXPECT_TRUE(msg.done());
        exec("ALTER TABLE CompanySetupAway RENAME TO [Company Setup]");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("DrsCrsNonStock")));
        tavtest::deleteLoadedForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
