// The stock movement window: Accept's refusals, the line check and totals,
// the mode boxes, the batch load, the close guard and a posting from it.

#include "stock/movement_fixture.h"

#include "stock/forms/Issues.h"
#include "stock/messages.h"

#include "picklists/core/PickSelection.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "stock/forms/StockSteps.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "ui/FormRegistry.h"
#include "value/format.h"
#include "ui/testing/scripted_msg_gtest.h"

#include "stock/core/JobOrders.h"
#include "value/locale.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

namespace {

class IssuesTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        programState().UserRights = allRightsString();
        programState().CurrentUserName = "CLERK";
        OpenDatabases::openPrimary(path);
        addItem("00", "000", "A1",
                {{"QtyInStock", 10.0}, {"AvgCost", 2.5}, {"SellPrice", Variant(cur("4.99"))}, {"SalesCode", "4000"}});
        addItem("00", "000", "B1",
                {{"QtyInStock", 10.0}, {"AvgCost", 1.0}, {"SellPrice", Variant(cur("1.005"))}, {"SalesCode", "4100"}});
        addItem("00", "001", "A1");
        snapshot();
    }
    void TearDown() override
    {
        {
            ScriptedMsg msg(gtestMsgFailure());
            for (QWidget *w : FormRegistry::global().loadedForms())
                if (auto *f = qobject_cast<Issues *>(w)) {
                    msg.expect(QStringLiteral("Abort ") + f->windowTitle(), vbYes);
                    formWindow(f)->close();
                }
        }
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OpenDatabases::closeAll();
        StockMovementTest::TearDown();
    }
    static QString shortDate(const vb::Date &d) { return vb::Format(Variant(d), QStringLiteral("Short Date")); }
    static QLineEdit *box(Issues *f, const char *name) { return f->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    static QCheckBox *check(Issues *f, const char *name)
    {
        return f->findChild<QCheckBox *>(QString::fromLatin1(name));
    }
    static std::string cell(Issues *f, int row, int column)
    {
        const QTableWidgetItem *item = f->grid()->item(row, column);
        return item ? item->text().toStdString() : std::string();
    }
    // Types into a cell as the grid's editor commits it.
    static void type(Issues *f, int row, int column, const char *text)
    {
        f->grid()->setCurrentCell(row, column);
        f->grid()->item(row, column)->setText(QString::fromLatin1(text));
    }
    // The issues window in job mode for a job card number, its batch loaded
    // (none prepared) and one line of two A1 typed.
    Issues *jobIssue(const char *jobCard)
    {
        Issues *f = Issues::openIssues(db);
        box(f, "BranchCode")->setText("000");
        box(f, "Reference")->setText("J1");
        box(f, "IssRecDate")->setText(shortDate(vb::Date(2024, 3, 15)));
        f->Reference_LostFocus();
        check(f, "IssueToJob")->setChecked(true);
        box(f, "ToBranchName")->setText(QString::fromLatin1(jobCard));
        type(f, 0, Issues::ColStockCode, "A1");
        type(f, 0, Issues::ColQuantity, "2");
        return f;
    }
    // Fills the header and leaves the reference (no batch prepared).
    static void header(Issues *f, const char *reference = "R1")
    {
        box(f, "BranchCode")->setText("000");
        box(f, "Destination")->setText("C1");
        box(f, "Reference")->setText(QString::fromLatin1(reference));
        box(f, "IssRecDate")->setText(shortDate(vb::Date(2024, 3, 15)));
        f->Reference_LostFocus();
    }
};

TEST_F(IssuesTest, AcceptRefusesAnIncompleteHeaderInOrder)
{
    Issues *f = Issues::openIssues(db);
    struct Step {
        std::function<void()> change;
        const char *title;
    } steps[] = {
            {[] {}, "No Data To Update"},
            {[f] {
                 // No branch yet: the load is refused, and nothing is loaded.
                 ScriptedMsg refusal(gtestMsgFailure());
                 refusal.expect(QStringLiteral("No Branch Code Specified"), vbOK);
                 f->Reference_LostFocus();
                 EXPECT_TRUE(refusal.done());
             },
             "No Data To Update"},
            {[f] {
                 box(f, "BranchCode")->setText("000");
                 box(f, "Reference")->setText("R1");
                 f->Reference_LostFocus();
                 box(f, "IssRecDate")->setText("31/02/2024");
             },
             "Invalid Date"},
            {[f] {
                 box(f, "IssRecDate")->setText(shortDate(vb::Date(2024, 3, 15)));
                 box(f, "Destination")->clear();
             },
             "Invalid Destination"},
            {[f] {
                 check(f, "InterBranch")->setChecked(true); // fills TRFR
             },
             "Invalid Destination Branch"},
            {[f] {
                 check(f, "InterBranch")->setChecked(false); // takes its TRFR away
             },
             "Invalid Destination"},
            {[f] {
                 box(f, "Destination")->setText("C1");
                 check(f, "IssueToJob")->setChecked(true);
             },
             "Invalid Job Card Number"},
            {[f] { check(f, "IssueToJob")->setChecked(false); },
             "No Data To Update"}, // the pre-pass: no line has a code
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.title);
        s.change();
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QString::fromLatin1(s.title), vbOK);
        f->Accept_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(one("SELECT count(*) FROM Issues"), "0");
}

TEST_F(IssuesTest, TheLineCheckFillsTheLineAndTotalsFollowEveryChange)
{
    Issues *f = Issues::openIssues(db);
    header(f);
    type(f, 0, Issues::ColQuantity, "3");
    type(f, 0, Issues::ColStockCode, "b1");
    EXPECT_EQ(cell(f, 0, Issues::ColStockCode), "B1");
    EXPECT_EQ(cell(f, 0, Issues::ColDescription), "Item B1");
    EXPECT_EQ(cell(f, 0, Issues::ColSalesAccount), "4100");
    EXPECT_EQ(cell(f, 0, Issues::ColUnitSell), "1.01");
    // 3 x 1.005 rounds to the cent.
    EXPECT_EQ(cell(f, 0, Issues::ColTotalSell), "3.03");
    EXPECT_EQ(cell(f, 0, Issues::ColDocType), "IS");
    EXPECT_EQ(box(f, "TotalSell")->text(), "3.03");
    EXPECT_EQ(box(f, "TotalCost")->text(), "3.00");
    EXPECT_FALSE(check(f, "PromptForSerialNumbers")->isEnabled());

    type(f, 0, Issues::ColUnitSell, "2");
    EXPECT_EQ(box(f, "TotalSell")->text(), "6.00");

    // An unknown code keeps what was typed and nothing of the item before.
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Invalid Stock Code Specified", vbOK, QString("Stock Code - X9 - Not Found!")});
        type(f, 0, Issues::ColStockCode, "X9");
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(cell(f, 0, Issues::ColStockCode), "X9");
    EXPECT_EQ(cell(f, 0, Issues::ColDescription), "");
    EXPECT_EQ(cell(f, 0, Issues::ColUnitSell), "");
    EXPECT_EQ(box(f, "TotalSell")->text(), "0.00");
}

// A quantity with decimals stands in its cell as the desktop writes numbers,
// so that the totals and the posting read it back unchanged: on a
// decimal-comma desktop 2,5 of A1 at 2.50 cost 6,25, not 62,50.
TEST_F(IssuesTest, AQuantityWithDecimalsKeepsThemOnADecimalCommaDesktop)
{
    tavtest::pointEnvironmentAt(tempDir(), QStringLiteral("de_DE"));
    Locale::reset();
    Issues *f = Issues::openIssues(db);
    header(f);
    type(f, 0, Issues::ColStockCode, "A1");
    type(f, 0, Issues::ColQuantity, "2,5");
    EXPECT_EQ(cell(f, 0, Issues::ColQuantity), "2,5");
    EXPECT_EQ(box(f, "TotalCost")->text(), "6,25");
    Locale::reset();
}

TEST_F(IssuesTest, AnItemWithoutASalesCodeSaysSoWhenItsCodeIsChecked)
{
    db->execute("UPDATE StockMast SET SalesCode = NULL WHERE Code = 'B1'");
    db->execute("UPDATE StockMast SET SalesCode = '' WHERE Code = 'A1' AND BranchCode = '001'");
    Issues *f = Issues::openIssues(db);
    header(f);
    struct Case {
        const char *branch, *code, *salesAccount;
        bool warned;
    } cases[] = {
            {"000", "B1", "000", true},  // no sales code at all
            {"001", "A1", "000", true},  // an empty one
            {"000", "A1", "4000", false}, // its own
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        box(f, "BranchCode")->setText(QString::fromLatin1(c.branch));
        type(f, 0, Issues::ColStockCode, ""); // an empty code is checked without a word
        ScriptedMsg msg(gtestMsgFailure());
        if (c.warned)
            msg.expect({"Tavora", vbOK,
                        QString("The selected stock item does not have a sales code!\n\nIt is STRONGLY advisable to "
                                "rectify this by going to the stock master file for this item and specify a sales "
                                "account!"),
                        MsgIcon::None, MsgButtons::OK});
        type(f, 0, Issues::ColStockCode, c.code);
        EXPECT_TRUE(msg.done());
        // The line stays, its sales account filled.
        EXPECT_EQ(cell(f, 0, Issues::ColStockCode), c.code);
        EXPECT_EQ(cell(f, 0, Issues::ColSalesAccount), c.salesAccount);
    }
}

// An item without a sales code picked from the stock items list: the list is
// put away first, then the box says so over the issues window.
TEST_F(IssuesTest, APickedItemWithoutASalesCodeSaysSoOnceTheListIsAway)
{
    installStockSteps();
    db->execute("UPDATE StockMast SET SalesCode = NULL WHERE Code = 'B1'");
    Issues *f = Issues::openIssues(db);
    header(f);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Tavora", vbOK, StockMessages::itemWithoutSalesCode().text, MsgIcon::None, MsgButtons::OK});
    qsizetype boxesWhenAway = -1;
    PickListSide side;
    side.caption = keys::picklists::StockItemsCaption.toString();
    side.tag = keys::stock::StockIssues.toString();
    side.clearTag = [] {};
    side.minimise = [&] { boxesWhenAway = msg.shown().size(); };
    PickSelection s;
    s.caption = side.caption;
    s.code = QStringLiteral("B1");
    s.recordBranch = QStringLiteral("000");
    f->grid()->setCurrentCell(0, Issues::ColStockCode);
    EXPECT_EQ(dispatchPick(side, s), PickOutcome::Handled);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(boxesWhenAway, 0);
    EXPECT_EQ(cell(f, 0, Issues::ColStockCode), "B1");
    EXPECT_EQ(cell(f, 0, Issues::ColSalesAccount), "000");
}

TEST_F(IssuesTest, ASourceOfTheClerksOwnIsKeptWholeAndPosted)
{
    Issues *f = Issues::openReceipts(db);
    QLineEdit *source = box(f, "Destination");
    // Typed key by key: "Opening" stays whole, and the box stops at its column's 20 characters.
    for (QChar c : QStringLiteral("Opening stock from the old books")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QString(c));
        QApplication::sendEvent(source, &press);
    }
    EXPECT_EQ(source->text(), "Opening stock from t");
    source->setText("Opening");
    box(f, "BranchCode")->setText("000");
    box(f, "Reference")->setText("R1");
    box(f, "IssRecDate")->setText(shortDate(vb::Date(2024, 3, 15)));
    f->Reference_LostFocus();
    type(f, 0, Issues::ColStockCode, "A1");
    type(f, 0, Issues::ColQuantity, "2");
    ScriptedMsg msg(gtestMsgFailure());
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(one("SELECT Destination FROM Receipts"), "Opening");
}

TEST_F(IssuesTest, UntickingTheTransferTakesItsDestinationAwayOnly)
{
    Issues *f = Issues::openIssues(db);
    QCheckBox *transfer = check(f, "InterBranch");
    transfer->setChecked(true);
    EXPECT_EQ(box(f, "Destination")->text(), "TRFR");
    transfer->setChecked(false);
    EXPECT_EQ(box(f, "Destination")->text(), "");
    EXPECT_FALSE(box(f, "ToBranchCode")->isVisibleTo(f));
    // A destination typed over it after ticking stays when the box is unticked.
    transfer->setChecked(true);
    box(f, "Destination")->setText("C1");
    transfer->setChecked(false);
    EXPECT_EQ(box(f, "Destination")->text(), "C1");
}

TEST_F(IssuesTest, EnterMovesAlongTheLineAndAddsALineAfterTheLast)
{
    Issues *f = Issues::openIssues(db);
    header(f);
    QTableWidget *g = f->grid();
    g->setFocus();
    g->setCurrentCell(0, Issues::ColStockCode);
    std::vector<int> columns;
    for (int i = 0; i < 6; ++i) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(g, &enter);
        columns.push_back(g->currentColumn());
    }
    EXPECT_EQ(columns, (std::vector<int>{6, 8, 10, 11, 12, 13}));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(g, &enter); // Type, the last column shown
    QApplication::sendEvent(g, &enter);
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), int(Issues::ColStockCode));
}

// A whole code typed key by key on the grid over a line's code replaces it:
// the first key opens the cell's editor with the old code selected.
TEST_F(IssuesTest, AWholeCodeTypedOnTheGridReplacesTheLinesCode)
{
    Issues *f = Issues::openIssues(db);
    f->show();
    QApplication::setActiveWindow(f);
    header(f);
    QTableWidget *g = f->grid();
    type(f, 0, Issues::ColStockCode, "A1");
    ASSERT_EQ(cell(f, 0, Issues::ColDescription), "Item A1");
    g->setFocus();
    g->setCurrentCell(0, Issues::ColStockCode);
    for (QChar c : QStringLiteral("B1")) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : g;
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : g, &release);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : g, &enter);
    EXPECT_EQ(cell(f, 0, Issues::ColStockCode), "B1");
    EXPECT_EQ(cell(f, 0, Issues::ColDescription), "Item B1");
}

// Up and Down leave a line as Enter does: the edit is committed and the line checked.
TEST_F(IssuesTest, UpDownAndEscCheckTheLineTheyLeave)
{
    Issues *f = Issues::openIssues(db);
    f->show();
    header(f);
    QTableWidget *g = f->grid();
    g->setFocus();
    g->setCurrentCell(0, Issues::ColDocType);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(g, &enter); // a second line
    ASSERT_EQ(g->rowCount(), 2);
    // Types into the cell's editor and leaves it with the key.
    auto edit = [g](int row, int column, const char *text, Qt::Key key) {
        g->setCurrentCell(row, column);
        g->editItem(g->item(row, column));
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : g->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible()) editor = e;
        ASSERT_TRUE(editor);
        editor->setText(QString::fromLatin1(text));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
    };
    edit(1, Issues::ColStockCode, "b1", Qt::Key_Up);
    EXPECT_EQ(cell(f, 1, Issues::ColDescription), "Item B1");
    EXPECT_EQ(g->currentRow(), 0);
    edit(0, Issues::ColStockCode, "a1", Qt::Key_Down);
    EXPECT_EQ(cell(f, 0, Issues::ColDescription), "Item A1");
    EXPECT_EQ(g->currentRow(), 1);
    edit(0, Issues::ColQuantity, "2", Qt::Key_Down);
    EXPECT_EQ(cell(f, 0, Issues::ColTotalSell), "9.98");
    // Down on the last line stays there, the line checked all the same.
    edit(1, Issues::ColQuantity, "3", Qt::Key_Down);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(cell(f, 1, Issues::ColTotalSell), "3.03");
    EXPECT_EQ(box(f, "TotalSell")->text(), "13.01");
    // Esc keeps what was typed and checks the line too.
    edit(1, Issues::ColUnitSell, "2", Qt::Key_Escape);
    EXPECT_EQ(cell(f, 1, Issues::ColTotalSell), "6.00");
    EXPECT_EQ(box(f, "TotalSell")->text(), "15.98");

    // A double click edits a cell from its text; on a code it opens no editor.
    auto openEditor = [g]() -> QLineEdit * {
        for (QLineEdit *e : g->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible()) return e;
        return nullptr;
    };
    g->setCurrentCell(1, Issues::ColQuantity);
    emit g->cellDoubleClicked(1, Issues::ColQuantity);
    ASSERT_TRUE(openEditor());
    EXPECT_EQ(openEditor()->text(), "3");
    g->setCurrentCell(1, Issues::ColStockCode);
    emit g->cellDoubleClicked(1, Issues::ColStockCode);
    EXPECT_FALSE(openEditor());
}

TEST_F(IssuesTest, LeavingTheDateChecksItAndItsPeriod)
{
    db->execute("UPDATE FinancialCalendar SET Stock = 0 WHERE Period = 3");
    Issues *f = Issues::openIssues(db);
    const struct {
        QString text;
        const char *title; // nullptr: no box
    } cases[] = {{"no date", "Invalid Date"},
                 {shortDate(vb::Date(2024, 3, 15)), "Period Closed To Further Postings"},
                 {shortDate(vb::Date(2024, 4, 15)), nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        box(f, "IssRecDate")->setText(c.text);
        ScriptedMsg msg(gtestMsgFailure());
        if (c.title) msg.expect(QString::fromLatin1(c.title), vbOK);
        f->IssRecDate_LostFocus();
        EXPECT_TRUE(msg.done());
    }
}

TEST_F(IssuesTest, WithoutTheCostRightCostsAreAbsent)
{
    programState().UserRights = rightsStringWithout({42});
    Issues *f = Issues::openReceipts(db);
    EXPECT_TRUE(f->grid()->isColumnHidden(Issues::ColUnitCost));
    EXPECT_TRUE(f->grid()->isColumnHidden(Issues::ColTotalCost));
    EXPECT_FALSE(box(f, "TotalCost")->isVisible());
    EXPECT_FALSE(f->grid()->item(0, Issues::ColUnitCost)->flags() & Qt::ItemIsEditable);
}

TEST_F(IssuesTest, TheTransferBoxSwitchesByKeyboardToo)
{
    Issues *f = Issues::openIssues(db);
    QCheckBox *transfer = check(f, "InterBranch");
    transfer->setFocus();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(transfer, &space);
    QApplication::sendEvent(transfer, &spaceUp);
    EXPECT_TRUE(transfer->isChecked());
    EXPECT_EQ(box(f, "Destination")->text(), "TRFR");
    EXPECT_TRUE(box(f, "ToBranchCode")->isEnabled());
    EXPECT_FALSE(check(f, "IssueToJob")->isVisibleTo(f));
}

// The line grid shows once the reference has been left with a branch, the
// cursor on the first line's code, even when no batch was prepared.
TEST_F(IssuesTest, TheGridShowsOnceTheReferenceIsLeftWithABranch)
{
    Issues *f = Issues::openIssues(db);
    EXPECT_TRUE(f->grid()->isHidden());
    {
        ScriptedMsg refusal(gtestMsgFailure());
        refusal.expect(QStringLiteral("No Branch Code Specified"), vbOK);
        box(f, "Reference")->setText("R1");
        f->Reference_LostFocus();
        EXPECT_TRUE(refusal.done());
    }
    EXPECT_TRUE(f->grid()->isHidden());
    header(f);
    EXPECT_FALSE(f->grid()->isHidden());
    EXPECT_EQ(f->grid()->currentRow(), 0);
    EXPECT_EQ(f->grid()->currentColumn(), int(Issues::ColStockCode));
}

TEST_F(IssuesTest, ExitWithNothingCapturedAsksToo)
{
    Issues *f = Issues::openIssues(db);
    header(f, "X");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Abort Stock Issues", vbYes,
                QString("Are you sure that you want to exit without updating the data captured so far?"),
                MsgIcon::Question, MsgButtons::YesNo});
    f->Exit_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(FormRegistry::global().isOpen("Issues"));
}

TEST_F(IssuesTest, ExitAsksAndNoKeepsTheWindow)
{
    Issues *f = Issues::openIssues(db);
    header(f, "X");
    type(f, 0, Issues::ColStockCode, "B1");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Abort Stock Issues", vbNo,
                QString("Are you sure that you want to exit without updating the data captured so far?"),
                MsgIcon::Question, MsgButtons::YesNo});
    f->Exit_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(FormRegistry::global().isOpen("Issues"));
}

TEST_F(IssuesTest, APreparedBatchReplacesTypedLinesOnlyWithAYes)
{
    db->execute("INSERT INTO ReceiptsBatch (CompanyCode, BranchCode, StockCode, QtyReceived, Cost, Reference, [User]) "
                "VALUES ('00', '000', 'A1', 2, 3, 'GRN5', 'CLERK'), ('00', '000', 'B1', 9, 1, 'GRN5', 'OTHER')");
    Issues *f = Issues::openReceipts(db);
    header(f, "X");
    type(f, 0, Issues::ColStockCode, "B1");
    box(f, "Reference")->setText("GRN5");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Replace Captured Lines", vbNo);
        f->Reference_LostFocus();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(cell(f, 0, Issues::ColStockCode), "B1");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Replace Captured Lines", vbYes);
        f->Reference_LostFocus();
        EXPECT_TRUE(msg.done());
    }
    ASSERT_EQ(f->grid()->rowCount(), 1);
    EXPECT_EQ(cell(f, 0, Issues::ColStockCode), "A1");
    EXPECT_EQ(box(f, "TotalCost")->text(), "6.00");

    // Posted: the receipt, the batch gone, the window closed without a question.
    {
        ScriptedMsg msg(gtestMsgFailure());
        f->Accept_Click();
        EXPECT_TRUE(msg.done());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormRegistry::global().isOpen("StockReceiptsForm"));
    EXPECT_EQ(rows("SELECT StockCode, QtyReceived, Reference, ReceiptType FROM Receipts"),
              Rows({"A1|2.0|GRN5|ReceiptCreditor"}));
    EXPECT_EQ(rows("SELECT [User] FROM ReceiptsBatch"), Rows({"OTHER"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

// The posting clears the batch whose lines it posted, whatever the reference
// box says by then: a batch left behind would come in and post a second time.
// A batch the clerk declined to load stays for later.
TEST_F(IssuesTest, ThePostingClearsTheBatchItsLinesCameFromOnly)
{
    db->execute("INSERT INTO ReceiptsBatch (CompanyCode, BranchCode, StockCode, QtyReceived, Cost, Reference, [User]) "
                "VALUES ('00', '000', 'A1', 2, 3, 'GRN8', 'CLERK'), ('00', '000', 'B1', 1, 1, 'GRN5', 'CLERK')");
    // Loaded under GRN8, the reference then changed to one with no batch: the lines stay and post under it.
    {
        Issues *f = Issues::openReceipts(db);
        header(f, "GRN8");
        ASSERT_EQ(cell(f, 0, Issues::ColStockCode), "A1");
        box(f, "Reference")->setText("GRN9");
        f->Reference_LostFocus();
        ScriptedMsg msg(gtestMsgFailure());
        f->Accept_Click();
        EXPECT_TRUE(msg.done());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(rows("SELECT StockCode, QtyReceived, Reference FROM Receipts"), Rows({"A1|2.0|GRN9"}));
    EXPECT_EQ(rows("SELECT Reference FROM ReceiptsBatch"), Rows({"GRN5"}));
    // GRN5 declined in favour of a typed line: the typed line posts, GRN5's batch stays.
    {
        Issues *f = Issues::openReceipts(db);
        header(f, "X");
        type(f, 0, Issues::ColStockCode, "B1");
        type(f, 0, Issues::ColQuantity, "4");
        box(f, "Reference")->setText("GRN5");
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Replace Captured Lines", vbNo);
        f->Reference_LostFocus();
        f->Accept_Click();
        EXPECT_TRUE(msg.done());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(rows("SELECT StockCode, QtyReceived, Reference FROM Receipts ORDER BY ID"),
              Rows({"A1|2.0|GRN9", "B1|4.0|GRN5"}));
    EXPECT_EQ(rows("SELECT Reference || '|' || StockCode FROM ReceiptsBatch"), Rows({"GRN5|B1"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(IssuesTest, AnOrderThatFailsToBeIssuedSaysWhyAndReportsTheFailure)
{
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '001', '57', 'C7')");
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, JobOrBatchNo, "
                "QtyReceived, UnitLC, LandedCost) VALUES ('00', '001', 'A1', 'Pump', 'PO9', '57', 4, 3, 12)");
    // The company's serial-number option cannot be read once the batch is built.
    db->execute("ALTER TABLE [Company Setup] DROP COLUMN SerialNumberTracking");
    const JobCardOrder order{"57", "C7", "001", "PO9", [] { return true; }, [] {}};
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Confirm Exit Job Card", vbNo).expect("Update Unsuccessfull", vbOK);
    EXPECT_EQ(Issues::IssueOrderToJobCard(db, order), IssueOrderResult::Failed);
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.last().text.endsWith("\n\nAttempting to Issue Order To Job Card"));
    EXPECT_EQ(msg.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(one("SELECT count(*) FROM Issues"), "0");
}

TEST_F(IssuesTest, APreparedBatchLoadsInStockCodeOrder)
{
    // Written B1, A1, B1: the grid shows A1 first, the two B1 lines in the order they were written.
    db->execute("INSERT INTO ReceiptsBatch (CompanyCode, BranchCode, StockCode, QtyReceived, Cost, Reference, [User]) "
                "VALUES ('00', '000', 'B1', 1, 1, 'GRN7', 'CLERK'), ('00', '000', 'A1', 2, 3, 'GRN7', 'CLERK'), "
                "('00', '000', 'B1', 3, 1, 'GRN7', 'CLERK')");
    Issues *f = Issues::openReceipts(db);
    header(f, "GRN7");
    ASSERT_EQ(f->grid()->rowCount(), 3);
    EXPECT_EQ(cell(f, 0, Issues::ColStockCode) + cell(f, 0, Issues::ColQuantity), "A12");
    EXPECT_EQ(cell(f, 1, Issues::ColStockCode) + cell(f, 1, Issues::ColQuantity), "B11");
    EXPECT_EQ(cell(f, 2, Issues::ColStockCode) + cell(f, 2, Issues::ColQuantity), "B13");
}

TEST_F(IssuesTest, AnOrderIssuedToItsJobCardGoesOnlyWithTheRightAndASavedJobCard)
{
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '001', '57', 'C7')");
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, JobOrBatchNo, "
                "QtyReceived, UnitLC, LandedCost) VALUES ('00', '001', 'A1', 'Pump', 'PO9', '57', 4, 3, 12)");
    int saves = 0, unloads = 0;
    bool saved = false;
    JobCardOrder order{"57",
                       "C7",
                       "001",
                       "PO9",
                       [&] {
                           ++saves;
                           return saved;
                       },
                       [&] { ++unloads; }};
    struct Case {
        const char *name;
        int answer;
        const char *rights; // "" all, else refused right 28
        bool hooks;
        IssueOrderResult result;
    } cases[] = {
            {"cancelled", vbCancel, "", true, IssueOrderResult::Cancelled},
            {"right refused", vbYes, "28", true, IssueOrderResult::Refused},
            {"job card not saved", vbYes, "", true, IssueOrderResult::NotSaved},
            {"no job card window to save", vbYes, "", false, IssueOrderResult::NotSaved},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        programState().UserRights = *c.rights ? rightsStringWithout({28}) : allRightsString();
        JobCardOrder o = order;
        if (!c.hooks) o.saveJobCard = nullptr;
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Confirm Exit Job Card", c.answer, StockMessages::confirmExitJobCard().text, MsgIcon::None,
                    MsgButtons::YesNoCancel});
        if (*c.rights) msg.expect("Access Denied", vbOK);
        EXPECT_EQ(Issues::IssueOrderToJobCard(db, o), c.result);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch"), "0");
        EXPECT_FALSE(FormRegistry::global().isOpen("Issues"));
    }
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(unloads, 0);
    programState().UserRights = allRightsString();

    // No: the job card closes unsaved; the window opens in the job card's branch on the order's batch.
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Confirm Exit Job Card", vbNo);
        EXPECT_EQ(Issues::IssueOrderToJobCard(db, order), IssueOrderResult::Shown);
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(unloads, 1);
    auto *f = qobject_cast<Issues *>(FormRegistry::global().find("Issues"));
    ASSERT_TRUE(f);
    EXPECT_EQ(box(f, "BranchCode")->text(), "001");
    EXPECT_EQ(box(f, "ToBranchName")->text(), "57");
    EXPECT_EQ(box(f, "Destination")->text(), "C7");
    EXPECT_EQ(box(f, "Reference")->text(), "Job57/PO9");
    EXPECT_TRUE(check(f, "IssueToJob")->isChecked());
    EXPECT_FALSE(check(f, "IssueToJob")->isEnabled());
    ASSERT_EQ(f->grid()->rowCount(), 1);
    EXPECT_EQ(cell(f, 0, Issues::ColStockCode), "A1");
    EXPECT_EQ(cell(f, 0, Issues::ColQuantity), "4");

    box(f, "IssRecDate")->setText(shortDate(vb::Date(2024, 3, 15)));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Issue Successful", vbOK);
        f->Accept_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(rows("SELECT BranchCode, StockCode, QtyIssued, Reference, IssueType FROM Issues"),
              Rows({"001|A1|4.0|Job57/PO9|IssueToJob"}));
    EXPECT_EQ(one("SELECT BilledToJob FROM PurchaseOrders"), "1");
    EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// The order's batch is open in the window when another clerk takes the order
// off the job card: Accept says so and issues nothing, the window keeps the
// batch. Put aside, and called up again by its reference once the order is
// back on the card, the batch issues the goods and marks them issued.
TEST_F(IssuesTest, AnOrdersBatchGoesToTheJobOnlyWhileTheOrderIsOnTheCard)
{
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '57', 'C7')");
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, JobOrBatchNo, "
                "QtyReceived, UnitLC, LandedCost) VALUES ('00', '000', 'A1', 'Pump', 'PO9', '57', 4, 3, 12)");
    const JobCardOrder order{"57", "C7", "000", "PO9", [] { return true; }, [] {}};
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Confirm Exit Job Card", vbNo);
        ASSERT_EQ(Issues::IssueOrderToJobCard(db, order), IssueOrderResult::Shown);
    }
    auto *f = qobject_cast<Issues *>(FormRegistry::global().find("Issues"));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->grid()->rowCount(), 1);
    box(f, "IssRecDate")->setText(shortDate(vb::Date(2024, 3, 15)));

    db->execute("UPDATE PurchaseOrders SET JobOrBatchNo = '' WHERE OrderNo = 'PO9'");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Order Not On Job Card", vbOK,
                    QString("Order Number PO9 is no longer on Job Card 57: its goods (Item A1) cannot be issued "
                            "to this Job Card.\n\nNothing has been issued."),
                    MsgIcon::Exclamation, MsgButtons::OK});
        f->Accept_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(FormRegistry::global().find("Issues"), f);
    EXPECT_EQ(one("SELECT count(*) FROM Issues"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM JobCardItems"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch WHERE Reference = 'Job57/PO9'"), "1");
    EXPECT_TRUE(booksHold(*db, *books));

    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Abort " + f->windowTitle(), vbYes);
        formWindow(f)->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db->execute("UPDATE PurchaseOrders SET JobOrBatchNo = '57' WHERE OrderNo = 'PO9'");
    Issues *again = Issues::openForJobCard(db, "57", "C7", "000");
    box(again, "Reference")->setText("Job57/PO9");
    box(again, "IssRecDate")->setText(shortDate(vb::Date(2024, 3, 15)));
    again->Reference_LostFocus();
    ASSERT_EQ(again->grid()->rowCount(), 1);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Issue Successful", vbOK);
        again->Accept_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(rows("SELECT StockCode, QtyIssued, Destination FROM Issues"), Rows({"A1|4.0|57"}));
    EXPECT_EQ(one("SELECT BilledToJob FROM PurchaseOrders"), "1");
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(IssuesTest, TheJobCardOpensIssuesInJobModeAndReceiptsAsItsReturn)
{
    Issues *issue = Issues::openForJobCard(db, "57", "C7", "1");
    EXPECT_EQ(box(issue, "BranchCode")->text(), "001");
    EXPECT_EQ(box(issue, "ToBranchName")->text(), "57");
    EXPECT_EQ(box(issue, "Destination")->text(), "C7");
    EXPECT_TRUE(check(issue, "IssueToJob")->isChecked());
    EXPECT_FALSE(check(issue, "IssueToJob")->isEnabled());
    EXPECT_FALSE(box(issue, "Destination")->isEnabled());

    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '57', 'C7')");
    db->execute("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, Quantity) VALUES "
                "('00', '000', '57', 'A1', 5)");
    db->execute("INSERT INTO ReceiptsBatch (CompanyCode, BranchCode, StockCode, QtyReceived, Cost, TotalCost, "
                "Reference, AuditTrail, [User]) VALUES ('00', '000', 'A1', 2, 2.5, 5, 'GRN7', 1, 'CLERK')");
    Issues *ret = Issues::openJobReturn(db, "57", "C7", "000", "GRN7");
    EXPECT_EQ(ret->kind(), MovementKind::Receipt);
    EXPECT_EQ(ret->findChild<QLabel *>("Label4_1")->text(), "&From Job Number");
    ASSERT_EQ(ret->grid()->rowCount(), 1);
    EXPECT_EQ(cell(ret, 0, Issues::ColAuditTrail), "1");
    box(ret, "IssRecDate")->setText(shortDate(vb::Date(2024, 3, 15)));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Receipt Successful", vbOK);
        ret->Accept_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(one("SELECT Quantity FROM JobCardItems"), "3.0");
    EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch"), "0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// The window shows order PO9's batch for card 57 when the clerk takes it over
// for an issue to card 58 and calls up, by its reference, the batch prepared
// for order PO10 on that card. The goods issued are PO10's: they are marked
// issued on its lines (not looked for on PO9, with a warning that they could
// not be marked, to be offered and issued again), and PO9 is left as it was.
TEST_F(IssuesTest, AnOrdersBatchCalledUpInAWindowTakenOverIsIssuedForItsOwnOrder)
{
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '57', "
                "'C7'), ('00', '000', '58', 'C8')");
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, JobOrBatchNo, "
                "QtyReceived, UnitLC, LandedCost) VALUES ('00', '000', 'A1', 'Pump', 'PO9', '57', 4, 3, 12), ('00', "
                "'000', 'B1', 'Hose', 'PO10', '58', 2, 1, 2)");
    ASSERT_TRUE(BuildJobReceiptsBatch(*db, {"00", "000", "58", "PO10", "C8", "CLERK", vb::Date(2024, 3, 15)}));
    const JobCardOrder order{"57", "C7", "000", "PO9", [] { return true; }, [] {}};
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Confirm Exit Job Card", vbNo);
        ASSERT_EQ(Issues::IssueOrderToJobCard(db, order), IssueOrderResult::Shown);
    }
    Issues *f = Issues::openForJobCard(db, "58", "C8", "000");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Replace Captured Lines", vbYes);
        header(f, "Job58/PO10");
        EXPECT_TRUE(msg.done());
    }
    ASSERT_EQ(f->grid()->rowCount(), 1);
    ASSERT_EQ(cell(f, 0, Issues::ColStockCode), "B1");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Issue Successful", vbOK);
        f->Accept_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(rows("SELECT JobCardNo || '|' || Description || '|' || Quantity FROM JobCardItems"), Rows({"58|B1|2.0"}));
    EXPECT_EQ(rows("SELECT OrderNo || '|' || JobOrBatchNo || '|' || BilledToJob FROM PurchaseOrders ORDER BY OrderNo"),
              Rows({"PO10|58|1", "PO9|57|0"}));
    EXPECT_EQ(one("SELECT count(*) FROM ReceiptsBatch WHERE Reference = 'Job57/PO9'"), "1");
    EXPECT_TRUE(booksHold(*db, *books));
}

// An issue to a job card hides the lines of the window until its reference is
// left, also when the window was already open with lines showing: the
// clerk starts the job's issue from its reference, as in a new window.
TEST_F(IssuesTest, AnIssueToAJobCardHidesTheLinesUntilTheReferenceIsLeft)
{
    Issues *fresh = Issues::openForJobCard(db, "57", "C7", "000");
    EXPECT_TRUE(fresh->grid()->isHidden());
    header(fresh);
    ASSERT_FALSE(fresh->grid()->isHidden());

    Issues *again = Issues::openForJobCard(db, "58", "C8", "000");
    ASSERT_EQ(again, fresh);
    EXPECT_TRUE(again->grid()->isHidden());
    EXPECT_EQ(box(again, "ToBranchName")->text(), "58");
    again->Reference_LostFocus();
    EXPECT_FALSE(again->grid()->isHidden());
}

// The window open with the lines of an issue captured for a customer, then
// taken over for an issue to a job card: Accept while those lines are hidden
// posts nothing (no line the clerk cannot see goes to the job); once the
// reference is left they show again, and Accept posts them to the job.
TEST_F(IssuesTest, AnIssueToAJobCardPostsNoLinesHiddenFromTheClerk)
{
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '58', 'C8')");
    Issues *f = Issues::openIssues(db);
    header(f);
    type(f, 0, Issues::ColStockCode, "A1");
    type(f, 0, Issues::ColQuantity, "2");

    Issues *job = Issues::openForJobCard(db, "58", "C8", "000");
    ASSERT_EQ(job, f);
    ASSERT_TRUE(job->grid()->isHidden());
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("No Data To Update", vbOK);
        job->Accept_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(one("SELECT count(*) FROM Issues"), "0");

    job->Reference_LostFocus();
    ASSERT_FALSE(job->grid()->isHidden());
    EXPECT_EQ(cell(job, 0, Issues::ColStockCode), "A1");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Issue Successful", vbOK);
        job->Accept_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(rows("SELECT StockCode, QtyIssued, IssueType FROM Issues"), Rows({"A1|2.0|IssueToJob"}));
    EXPECT_TRUE(booksHold(*db, *books));
}

TEST_F(IssuesTest, RowsDroppedOnTheHeaderFillItOrAreRefused)
{
    Issues *f = Issues::openIssues(db);
    auto drop = [f](QLineEdit *target, const char *key, const char *code, const char *name) {
        f->dropOn(target, PickDrag{key, code, name, QString()});
    };
    drop(box(f, "BranchCode"), "Select Branch", "001", "North");
    EXPECT_EQ(box(f, "BranchCode")->text(), "001");
    EXPECT_EQ(box(f, "Branchname")->text(), "North");
    check(f, "InterBranch")->setChecked(true);
    drop(box(f, "ToBranchCode"), "Select Branch", "000", "Main");
    EXPECT_EQ(box(f, "ToBranchCode")->text(), "000");
    EXPECT_EQ(box(f, "ToBranchName")->text(), "Main");
    check(f, "InterBranch")->setChecked(false);
    drop(box(f, "Destination"), "CustomersCode", "C9", "Customer Nine");
    EXPECT_EQ(box(f, "Destination")->text(), "C9");
    {
        // Issues take customers only, also with the supplier box ticked.
        check(f, "IssueToOther")->setChecked(true);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Tavora", vbOK, QString("Only Customers may be dragged and dropped into this text box"),
                    MsgIcon::None, MsgButtons::OK});
        drop(box(f, "Destination"), "SuppliersCode", "S1", "Supplier");
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(box(f, "Destination")->text(), "C9");
        check(f, "IssueToOther")->setChecked(false);
    }
    // In job mode the job card box takes a job card and its customer.
    check(f, "IssueToJob")->setChecked(true);
    drop(box(f, "ToBranchName"), "Job Cards", "57", "C7");
    EXPECT_EQ(box(f, "ToBranchName")->text(), "57");
    EXPECT_EQ(box(f, "Destination")->text(), "C7");
}

// Ticked from the main menu's window, "Issue To Job" greys the destination: the job card number typed takes its
// customer with it, and the issue posts to the job card; an unknown number is refused with nothing posted.
TEST_F(IssuesTest, AJobNumberTypedInJobModeTakesItsCustomerAndPosts)
{
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', '57', 'C7')");
    struct Case {
        const char *jobCard;
        const char *title;
        const char *destination;
        const char *posted;
    } cases[] = {
            {"", "Invalid Job Card Number", "", ""},
            {"58", "Invalid Job Card Number", "", ""}, // no such job card
            {"57", "Issue Successful", "C7", "000|A1|2.0|57|IssueToJob"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.jobCard);
        QPointer<Issues> f = jobIssue(c.jobCard);
        EXPECT_FALSE(box(f, "Destination")->isEnabled());
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect(QString::fromLatin1(c.title), vbOK);
            f->Accept_Click();
            EXPECT_TRUE(msg.done());
        }
        // The posted window goes once events run; until then it shows what it posted.
        ASSERT_TRUE(f);
        EXPECT_EQ(box(f, "Destination")->text(), QString::fromLatin1(c.destination));
        EXPECT_EQ(rows("SELECT BranchCode, StockCode, QtyIssued, Destination, IssueType FROM Issues"),
                  *c.posted ? Rows({c.posted}) : Rows({}));
    }
    EXPECT_EQ(rows("SELECT JobCardNo, Description, Quantity FROM JobCardItems"), Rows({"57|A1|2.0"}));
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE BranchCode = '000' AND Code = 'A1'"), "8.0");
    EXPECT_TRUE(booksHold(*db, *books));
}

// A database error in Accept outside the posting's own handling (here the job
// card's customer cannot be read) says the issue was not updated; nothing is
// posted and the window stays with its lines.
TEST_F(IssuesTest, AnErrorInAcceptSaysTheIssueFailedAndPostsNothing)
{
    QPointer<Issues> f = jobIssue("57");
    db->execute("ALTER TABLE JobCards RENAME TO JobCardsAway");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Issue Update Failed", vbOK,
                    QString("An error occurred updating the issue!\n\nPlease try the operation again."),
                    MsgIcon::Exclamation, MsgButtons::OK});
        f->Accept_Click();
        EXPECT_TRUE(msg.done());
    }
    db->execute("ALTER TABLE JobCardsAway RENAME TO JobCards");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(f);
    EXPECT_EQ(cell(f, 0, Issues::ColStockCode), "A1");
    EXPECT_EQ(one("SELECT count(*) FROM Issues"), "0");
    EXPECT_EQ(one("SELECT QtyInStock FROM StockMast WHERE BranchCode = '000' AND Code = 'A1'"), "10.0");
    EXPECT_TRUE(booksHold(*db, *books));
}

} // namespace
