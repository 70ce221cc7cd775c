// The Job Menu's stock commands: a return writes the stock-linked lines the
// clerk chose in the grid (several at once) as stored into the user's receipts
// batch (the others warned about and left out) in the order chosen and opens
// the receipts window on it; without right 29 the user's earlier batch stays;
// an empty reference changes nothing; an issue whose card cannot be saved
// opens nothing and leaves the card on screen.

#include "jobs/jobs_fixture.h"

#include "jobs/forms/JobCard.h"

#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"

#include "db/statement.h"
#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Asked with no icon.
const ExpectedBox kConfirm{QStringLiteral("Confirm Exit Job Card"), vbNo, std::nullopt, MsgIcon::None,
                           MsgButtons::YesNoCancel};

class StockCommandsTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        openAsPrimary();
        addCard(QStringLiteral("12"), QStringLiteral("001"));
        // A stock-linked line, a typed line, another stock-linked line.
        exec("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, Comments, Quantity, Cost, "
             "SellPrice, StockLinked, UsedYesNo) VALUES "
             "('00', '001', '12', 'BOLT', 'Hex bolt', 2, 10.5, 15, 1, 1), "
             "('00', '001', '12', 'Labour', 'Fitting', 1, 20, 40, 0, 0), "
             "('00', '001', '12', 'NUT', 'Lock nut', 0.333, 1.005, 2.675, 1, 1)");
        exec("INSERT INTO ReceiptsBatch (CompanyCode, BranchCode, StockCode, QtyReceived, Reference, [User]) VALUES "
             "('00', '001', 'OLD', 1, 'GRN1', 'CLERK'), ('00', '001', 'OTHER', 1, 'GRN1', 'ANNA')");
        ASSERT_TRUE(LoadJobCard(db, QStringLiteral("12")));
        card = JobCard::openForm();
    }
    void TearDown() override
    {
        tavtest::deleteLoadedForms();
        JobsTest::TearDown();
    }
    // A line chosen as a clerk adds it to the lines chosen: Ctrl and a click on it.
    void choose(int row)
    {
        card->show();
        QWidget *cells = card->grid()->viewport();
        const QPoint at = card->grid()->visualRect(card->lines()->index(row, 3)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, cells->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::ControlModifier);
        QApplication::sendEvent(cells, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, cells->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::ControlModifier);
        QApplication::sendEvent(cells, &release);
    }
    QString batch()
    {
        return rows("SELECT [User], StockCode, QtyReceived, [Desc], Cost, TotalCost, NewSellPrice, TotalSell, "
                    "AuditTrail > 0, BranchCode FROM ReceiptsBatch WHERE Reference = 'GRN1' ORDER BY ID");
    }
    QAction *action(const char *name) { return card->jobMenu()->findChild<QAction *>(QString::fromLatin1(name)); }
    JobCard *card = nullptr;
};

TEST_F(StockCommandsTest, AReturnWritesTheChosenStockLinesAsStoredInTheOrderChosen)
{
    choose(2);
    choose(1);
    choose(0);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(kConfirm)
            .expectInput({QStringLiteral("Enter Goods Received Number"), QStringLiteral("  GRN1 "),
                          QStringLiteral("Goods Receipt number to receive these goods back into stock")})
            .expect({QStringLiteral("Selected Item Is A Non Stock Item"), vbOK,
                     QStringLiteral(
                             "Only items that were issued to this Job Card from stock can be returned to stock!")});
    action("ReturnToStock")->trigger();
    EXPECT_TRUE(msg.done());
    // The clerk's earlier batch replaced; another clerk's rows of the reference kept.
    EXPECT_EQ(batch(), "ANNA|OTHER|1||0|0|0|0|0|001 "
                       "CLERK|NUT|0.333|Lock nut|1.005|0.33|2.675|0.89|1|001 "
                       "CLERK|BOLT|2|Hex bolt|10.5|21|15|30|1|001");
    EXPECT_EQ(JobCard::openForm(), nullptr);
    EXPECT_TRUE(FormRegistry::global().isOpen(QStringLiteral("StockReceiptsForm")));
}

// A chosen line whose sell price the clerk has typed and not yet left:
// saving the card (Yes) keeps the typed price, and the batch returns the line
// at that price; not saving (No) drops it, and the batch returns the line at
// the price the card keeps.
TEST_F(StockCommandsTest, AReturnTakesALineBeingTypedAsTheCardKeepsIt)
{
    for (const int answer : {vbYes, vbNo}) {
        SCOPED_TRACE(answer);
        if (!JobCard::openForm()) {
            exec("UPDATE JobCardItems SET SellPrice = 15 WHERE Description = 'BOLT'");
            ASSERT_TRUE(LoadJobCard(db, QStringLiteral("12")));
            card = JobCard::openForm();
        }
        choose(0);
        ASSERT_EQ(card->lines()->value(0, QStringLiteral("Description")).toText(), "BOLT");
        ASSERT_TRUE(card->lines()->setData(card->lines()->index(0, 8), QStringLiteral("18"), Qt::EditRole));
        ASSERT_EQ(rows("SELECT SellPrice FROM JobCardItems WHERE Description = 'BOLT'"), "15");
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Confirm Exit Job Card"), answer})
                .expectInput(QStringLiteral("Enter Goods Received Number"), QStringLiteral("GRN1"));
        action("ReturnToStock")->trigger();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(JobCard::openForm(), nullptr);
        const QString kept = answer == vbYes ? "18|2|18|36" : "15|2|15|30";
        EXPECT_EQ(rows("SELECT i.SellPrice, b.QtyReceived, b.NewSellPrice, b.TotalSell FROM JobCardItems i, "
                       "ReceiptsBatch b WHERE i.Description = 'BOLT' AND b.Reference = 'GRN1' AND b.[User] = "
                       "'CLERK'"),
                  kept);
        tavtest::deleteLoadedForms();
    }
}

TEST_F(StockCommandsTest, AReturnRefusedOrWithoutReferenceKeepsTheEarlierBatch)
{
    choose(0);
    const QString before = batch();
    // Cancel at the first question: no reference is asked for.
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Confirm Exit Job Card"), vbCancel});
        action("ReturnToStock")->trigger();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(JobCard::openForm(), card);
    }
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(kConfirm)
                .expectInput(QStringLiteral("Enter Goods Received Number"), std::nullopt)
                .expect(QStringLiteral("Invalid Goods Received Reference Number"), vbOK);
        action("ReturnToStock")->trigger();
        EXPECT_TRUE(msg.done());
    }
    // Longer than the receipts window's reference takes: the batch could not be
    // called up there under it.
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(kConfirm)
                .expectInput(QStringLiteral("Enter Goods Received Number"), QStringLiteral("GRN-2024-000012345"))
                .expect({QStringLiteral("Invalid Goods Received Reference Number"), vbOK,
                         QStringLiteral("You must enter a valid Goods Received reference number in order to return "
                                        "these goods to stock!")});
        action("ReturnToStock")->trigger();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(rows("SELECT count(*) FROM ReceiptsBatch WHERE Reference LIKE 'GRN-%'"), "0");
        EXPECT_EQ(JobCard::openForm(), card);
    }
    programState().UserRights = rightsStringWithout({29});
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(kConfirm)
                .expectInput(QStringLiteral("Enter Goods Received Number"), QStringLiteral("GRN1"))
                .expect(QStringLiteral("Access Denied"), vbOK);
        action("ReturnToStock")->trigger();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(batch(), before);
    EXPECT_EQ(JobCard::openForm(), card);
}

TEST_F(StockCommandsTest, AnIssueOnACardWhoseSaveIsRefusedOpensNothing)
{
    card->findChild<QLineEdit *>(QStringLiteral("DateOpened"))->setText(QStringLiteral("not a date"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Confirm Exit Job Card"), vbYes}).expect(QStringLiteral("Invalid Date"), vbOK);
    action("IssueToJobCard")->trigger();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(JobCard::openForm(), card);
    EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("Issues")));
    // Cancel: nothing asked after it.
    msg.expect({QStringLiteral("Confirm Exit Job Card"), vbCancel});
    action("IssueToJobCard")->trigger();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(JobCard::openForm(), card);
}

TEST_F(StockCommandsTest, AnIssueOpensTheIssuesWindowForTheCard)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(kConfirm);
    action("IssueToJobCard")->trigger();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(JobCard::openForm(), nullptr);
    EXPECT_TRUE(FormRegistry::global().isOpen(QStringLiteral("Issues")));
}

} // namespace
