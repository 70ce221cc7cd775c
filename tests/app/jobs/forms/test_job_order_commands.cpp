// The Job Menu's suppliers' orders: a new order's number is asked until it is
// unused and only raises the branch's counter when it is a number; the four
// order lists share one window whose caption and Tag decide what a pick does
// (tie, untie, go on with the order, issue its goods), each acting on the card
// the list was opened for.

#include "jobs/jobs_fixture.h"

#include "jobs/forms/JobCard.h"
#include "jobs/forms/JobOrderCommands.h"
#include "jobs/forms/JobSteps.h"

#include "picklists/forms/SalesAgents.h"
#include "purchasing/core/OrderNumbers.h"
#include "purchasing/forms/PurchOrdCapture.h"
#include "stock/forms/Issues.h"

#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"

#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/format.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

const QString kNewOrder = QStringLiteral("New Suppliers Order");

class OrderCommandsTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        openAsPrimary();
        installJobSteps();
        addCard(QStringLiteral("12"), QStringLiteral("001"), QStringLiteral("C7"));
        exec("UPDATE [Company Setup] SET LastPurchOrdNo = 41 WHERE BranchCode = '001'");
        exec("UPDATE [Company Setup] SET LastPurchOrdNo = 7 WHERE BranchCode = '000'");
        ASSERT_TRUE(LoadJobCard(db, QStringLiteral("12")));
        card = JobCard::openForm();
    }
    void TearDown() override
    {
        tavtest::deleteLoadedForms();
        JobsTest::TearDown();
    }
    void line(const char *order, const Variant &job, bool billed = false, const char *stock = "BOLT")
    {
        exec("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo, Supplier, SupplierBranchCode, JobOrBatchNo, "
             "BilledToJob, StockCode, QtyToOrder) VALUES ('00', '001', ?, 'S1', '000', ?, ?, ?, 2)",
             {Variant(order), job, Variant(billed ? 1 : 0), Variant(stock)});
    }
    QAction *action(const char *name) { return card->jobMenu()->findChild<QAction *>(QString::fromLatin1(name)); }
    QString counters() { return rows("SELECT BranchCode, LastPurchOrdNo FROM [Company Setup] ORDER BY BranchCode"); }
    QString jobs(const char *order)
    {
        return rows(QStringLiteral("SELECT coalesce(JobOrBatchNo, 'null') FROM PurchaseOrders WHERE OrderNo = '%1' "
                                   "ORDER BY ID")
                            .arg(QLatin1String(order)));
    }
    static QStringList listed(SalesAgents *list)
    {
        QStringList out;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            out << list->model()->value(r, "OrderNo").toText() + QLatin1Char('/') +
                           list->model()->value(r, "Supplier").toText();
        return out;
    }
    // A double click on the list's row of the order.
    static void pick(SalesAgents *list, const QString &order)
    {
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->value(r, "OrderNo").toText() == order) {
                list->grid()->setCurrentIndex(list->model()->index(r, 0));
                list->DispatchListSelection();
                return;
            }
        ADD_FAILURE() << "no row of order " << order.toStdString();
    }
    static SalesAgents *openList()
    {
        return qobject_cast<SalesAgents *>(FormRegistry::global().find(QStringLiteral("JobSupplierOrdersList")));
    }
    JobCard *card = nullptr;
};

TEST_F(OrderCommandsTest, ANewOrderOpensTheCaptureForTheCardAndATextNumberLeavesTheCounter)
{
    // The proposal comes from the counter of the card's branch (41 there, 7 in 000).
    const auto proposal = GetNextPurchaseOrderNumber(db, QStringLiteral("00"), card->context().branch);
    ASSERT_TRUE(std::holds_alternative<OrderNumberProposal>(proposal));
    EXPECT_EQ(std::get<OrderNumberProposal>(proposal).number, QStringLiteral("0042"));
    const struct {
        const char *typed;
        const char *counters;
    } cases[] = {
            {"AB7", "000|7 001|41"},  // letters: the counter stays (never 0)
            {"0050", "000|7 001|50"}, // digits: the card's branch counter rises to the number
            {"30", "000|7 001|50"},   // a lower number leaves it
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput({kNewOrder, QString::fromLatin1(c.typed), QStringLiteral("Please enter your new order number : ")});
        action("JobMenuNewSuppliersOrder")->trigger();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(counters(), QString::fromLatin1(c.counters));
        PurchOrdCapture *capture = PurchOrdCapture::current();
        ASSERT_NE(capture, nullptr);
        EXPECT_EQ(capture->box(QStringLiteral("OrderNo"))->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(capture->box(QStringLiteral("IndentNo"))->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(capture->box(QStringLiteral("BranchCode"))->text(), QStringLiteral("001"));
        EXPECT_EQ(capture->box(QStringLiteral("ExchangeRate"))->text(), QStringLiteral("1"));
        EXPECT_EQ(capture->box(QStringLiteral("OrderDate"))->text(),
                  vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")));
        EXPECT_EQ(capture->box(QStringLiteral("OrderNo"))->property("Tag").toString(), QStringLiteral("12"));
        EXPECT_EQ(capture->selection().jobCard, QStringLiteral("12"));
        // The order is made by its lines: one line saved here stands for it.
        line(c.typed, Variant("12"));
    }
}

// The new order's number is stored on the card's branch when it is confirmed
// and stays used though the capture closes with no line.
TEST_F(OrderCommandsTest, ANewOrderClosedWithoutALineKeepsItsNumberUsed)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(kNewOrder, QStringLiteral("0042"));
    action("JobMenuNewSuppliersOrder")->trigger();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(counters(), QStringLiteral("000|7 001|42"));
    PurchOrdCapture *capture = PurchOrdCapture::current();
    ASSERT_NE(capture, nullptr);
    capture->close();
    EXPECT_EQ(counters(), QStringLiteral("000|7 001|42"));
}

TEST_F(OrderCommandsTest, AUsedNumberIsRefusedAndABlankAnswerAsksWhetherToGiveUp)
{
    line("0042", Variant(""));
    const QString before = dumpAll();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(kNewOrder, QStringLiteral(" 0042 "))
            .expect({QStringLiteral("Purchase Order Number Used"), vbOK,
                     QStringLiteral("This Order Number already exists - 0042\n\nYou must use a unique Purchase Order "
                                    "Number!")})
            .expectInput(kNewOrder, QStringLiteral("   "))
            .expect({QStringLiteral("Confirm Abort New Order"), vbNo,
                     QStringLiteral("Do you want to cancel the Create New Suppliers Order operation?")})
            .expectInput(kNewOrder, std::nullopt)
            .expect(QStringLiteral("Confirm Abort New Order"), vbYes);
    action("JobMenuNewSuppliersOrder")->trigger();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(PurchOrdCapture::current(), nullptr);
    EXPECT_EQ(dumpAll(), before);
}

// The number cannot be checked (the orders table cannot be read): the
// check's own message, then a fresh proposal; nothing is stored.
TEST_F(OrderCommandsTest, ANumberThatCannotBeCheckedGivesTheErrorThenAFreshProposal)
{
    exec("ALTER TABLE PurchaseOrders RENAME TO PurchaseOrdersAway");
    const QString before = counters();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput({kNewOrder, QStringLiteral("0042"), QStringLiteral("Please enter your new order number : ")})
            .expect(QStringLiteral("Unable To Verify New Number"), vbOK)
            .expectInput({kNewOrder, std::nullopt, QStringLiteral("Please enter your new order number : ")})
            .expect(QStringLiteral("Confirm Abort New Order"), vbYes);
    action("JobMenuNewSuppliersOrder")->trigger();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(PurchOrdCapture::current(), nullptr);
    EXPECT_EQ(counters(), before);
}

TEST_F(OrderCommandsTest, AddingTiesEveryLineOfTheOrderToTheCardTheListWasOpenedFor)
{
    line("P1", Variant(""));
    line("P1", Variant::null(), false, "NUT");
    line("P2", Variant("0"));
    line("P3", Variant("13"));
    action("JobMenuAddExistingSuppliersOrders")->trigger();
    SalesAgents *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Add Suppliers Orders To Job Card 12"));
    EXPECT_EQ(listed(list), QStringList({QStringLiteral("P1/S1"), QStringLiteral("P2/S1")}));
    // The card window goes on to another card: the list still serves card 12.
    addCard(QStringLiteral("14"));
    ASSERT_TRUE(LoadJobCard(db, QStringLiteral("14")));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Confirm Reassign Order"), vbNo,
                    QStringLiteral("Are you sure that you want to assign Order Number P1 to this Job Card?")});
        pick(list, QStringLiteral("P1"));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(jobs("P1"), QStringLiteral(" null"));
    }
    QPointer<SalesAgents> guard(list);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Confirm Reassign Order"), vbYes)
            .expect({QStringLiteral("Update Successfull"), vbOK, QStringLiteral("Order Successfully Assigned To Job")});
    pick(list, QStringLiteral("P1"));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(jobs("P1"), QStringLiteral("12 12"));
    EXPECT_TRUE(!guard || !guard->isVisible());
}

// A failed assignment shows why (the step's own message with the error's
// text), then that the order was not assigned; the order keeps its card and
// the list stays.
TEST_F(OrderCommandsTest, AFailedAssignmentShowsTheStepsOwnMessageFirst)
{
    line("P1", Variant(""));
    action("JobMenuAddExistingSuppliersOrders")->trigger();
    SalesAgents *list = openList();
    ASSERT_NE(list, nullptr);
    exec("CREATE TRIGGER no_assign BEFORE UPDATE ON PurchaseOrders BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Confirm Reassign Order"), vbYes)
            .expect({QStringLiteral("Unable To Assign Order To Job Card"), vbOK,
                     QStringLiteral("Application-defined or object-defined error"),
                     MsgIcon::Exclamation, MsgButtons::OK})
            .expect({QStringLiteral("Unable to assign Order to Job Card"), vbOK,
                     QStringLiteral("Unable to assign Order to Job Card"), MsgIcon::Exclamation, MsgButtons::OK});
    pick(list, QStringLiteral("P1"));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(jobs("P1"), QStringLiteral(""));
    EXPECT_TRUE(list->isVisible());
}

// The Yes covers the order the list showed on no job card. Another clerk
// ties it to a card of theirs before the clerk's pick: the Yes does not
// take it from that card unasked. The refusal names the card it is on, the
// order keeps it, and the list stays.
TEST_F(OrderCommandsTest, AYesDoesNotTakeAnOrderAnotherClerkTiedToACardMeanwhile)
{
    line("P1", Variant(""));
    line("P1", Variant::null(), false, "NUT");
    action("JobMenuAddExistingSuppliersOrders")->trigger();
    SalesAgents *list = openList();
    ASSERT_NE(list, nullptr);
    // Another clerk ties the order to their card 13 after the list showed it.
    exec("UPDATE PurchaseOrders SET JobOrBatchNo = '13' WHERE OrderNo = 'P1'");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Confirm Reassign Order"), vbYes)
            .expect({QStringLiteral("Unable To Assign Order To Job Card"), vbOK,
                     QStringLiteral("Order Number P1 has been assigned to Job Card 13 by another user meanwhile."),
                     MsgIcon::Exclamation, MsgButtons::OK})
            .expect({QStringLiteral("Unable to assign Order to Job Card"), vbOK,
                     QStringLiteral("Unable to assign Order to Job Card"), MsgIcon::Exclamation, MsgButtons::OK});
    pick(list, QStringLiteral("P1"));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(jobs("P1"), QStringLiteral("13 13"));
    EXPECT_TRUE(list->isVisible());
}

TEST_F(OrderCommandsTest, RemoveUntiesTheOrderAndEditWithTheListOpenGoesOnWithTheOrder)
{
    line("P5", Variant("12"));
    line("P5", Variant("12"), true, "NUT");
    line("P6", Variant("12"));
    line("P7", Variant("13"));
    action("JobMenuRemoveExistingSuppliersOrder")->trigger();
    SalesAgents *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Suppliers Orders For Job Card 12"));
    EXPECT_EQ(list->tag(), QStringLiteral("RemoveSuppliersOrder"));
    EXPECT_EQ(listed(list), QStringList({QStringLiteral("P5/S1"), QStringLiteral("P6/S1")}));
    // Edit re-captions and refills the same window and clears its Tag.
    action("JobMenuEditSuppliersOrders")->trigger();
    ASSERT_EQ(openList(), list);
    EXPECT_EQ(list->tag(), QString());
    {
        ScriptedMsg msg(gtestMsgFailure());
        pick(list, QStringLiteral("P6"));
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(jobs("P6"), QStringLiteral("12"));
    PurchOrdCapture *capture = PurchOrdCapture::current();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->view(), OrderView::ContinueCreate);
    EXPECT_EQ(capture->box(QStringLiteral("OrderNo"))->text(), QStringLiteral("P6"));
    EXPECT_EQ(capture->selection().branch, QStringLiteral("001"));
    EXPECT_EQ(capture->selection().jobCard, QStringLiteral("12"));
    EXPECT_FALSE(list->isVisible());

    action("JobMenuRemoveExistingSuppliersOrder")->trigger();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Order Removed"), vbOK, QStringLiteral("Order removed from Job Card successfully.")});
    pick(openList(), QStringLiteral("P5"));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(jobs("P5"), QStringLiteral(" "));
    EXPECT_EQ(jobs("P7"), QStringLiteral("13"));
}

// The list showed the order on this card; another clerk ties it to a card of
// theirs before the clerk's pick. The pick does not untie it from that card:
// the refusal names the card it is on, the order keeps it, and the list stays.
TEST_F(OrderCommandsTest, RemoveLeavesAnOrderAnotherClerkTiedToAnotherCardMeanwhile)
{
    line("P5", Variant("12"));
    line("P5", Variant("12"), false, "NUT");
    action("JobMenuRemoveExistingSuppliersOrder")->trigger();
    SalesAgents *list = openList();
    ASSERT_NE(list, nullptr);
    exec("UPDATE PurchaseOrders SET JobOrBatchNo = '13' WHERE OrderNo = 'P5'");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Order Not Removed"), vbOK,
                    QStringLiteral("Unable to remove order P5 from job card.\n\nOrder Number P5 has been assigned to "
                                   "Job Card 13 by another user meanwhile."),
                    MsgIcon::Exclamation, MsgButtons::OK});
        pick(list, QStringLiteral("P5"));
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(jobs("P5"), QStringLiteral("13 13"));
    EXPECT_TRUE(list->isVisible());

    // Back on this card, the pick unties it.
    exec("UPDATE PurchaseOrders SET JobOrBatchNo = '12' WHERE OrderNo = 'P5'");
    QPointer<SalesAgents> guard(list);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Order Removed"), vbOK);
    pick(list, QStringLiteral("P5"));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(jobs("P5"), QStringLiteral(" "));
    EXPECT_TRUE(!guard || !guard->isVisible());
}

TEST_F(OrderCommandsTest, IssueListsOrdersWithGoodsNotYetIssuedAndIssuesThroughTheIssuesWindow)
{
    line("P5", Variant("12"), true);
    line("P5", Variant("12"), false, "NUT"); // partly issued: still listed
    line("P6", Variant("12"), true);          // wholly issued: not listed
    action("JobMenuIssueSuppliersOrders")->trigger();
    SalesAgents *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Issue Suppliers Order For Job Card 12"));
    EXPECT_EQ(listed(list), QStringList({QStringLiteral("P5/S1")}));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Confirm Issue Goods"), vbNo,
                    QStringLiteral("Are you sure that you want to Issue all goods on Order Number P5 to this Job "
                                   "Card?\n\nYou will be presented with the Issue batch to accept.")});
        pick(list, QStringLiteral("P5"));
        EXPECT_TRUE(msg.done());
    }
    // The save question cancelled: nothing issued, the list stays.
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Confirm Issue Goods"), vbYes)
            .expect(QStringLiteral("Confirm Exit Job Card"), vbCancel)
            .expect({QStringLiteral("Unable to assign Order to Job Card"), vbOK,
                     QStringLiteral("Unable to Issue Order to Job Card")});
    pick(list, QStringLiteral("P5"));
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Issues")), nullptr);

    // No to saving the card: the card closes unsaved, the issues window opens
    // on the order's batch and the list closes.
    QPointer<SalesAgents> guard(list);
    msg.expect(QStringLiteral("Confirm Issue Goods"), vbYes).expect(QStringLiteral("Confirm Exit Job Card"), vbNo);
    pick(list, QStringLiteral("P5"));
    EXPECT_TRUE(msg.done());
    auto *issues = qobject_cast<Issues *>(FormRegistry::global().find(QStringLiteral("Issues")));
    ASSERT_NE(issues, nullptr);
    EXPECT_EQ(issues->movement().header.reference, QStringLiteral("Job12/P5"));
    EXPECT_TRUE(!guard || !guard->isVisible());
}

TEST_F(OrderCommandsTest, IssuingWithoutTheRightToIssueStockEndsAtTheRefusalAndClosesTheList)
{
    line("P5", Variant("12"));
    action("JobMenuIssueSuppliersOrders")->trigger();
    SalesAgents *list = openList();
    ASSERT_NE(list, nullptr);
    QPointer<SalesAgents> guard(list);
    programState().UserRights = rightsStringWithout({28});
    // The refusal is the whole answer: no word that the order could not be
    // issued follows it, and the list has done its part.
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Confirm Issue Goods"), vbYes)
            .expect(QStringLiteral("Confirm Exit Job Card"), vbNo)
            .expect(QStringLiteral("Access Denied"), vbOK);
    pick(list, QStringLiteral("P5"));
    EXPECT_TRUE(msg.done());
    programState().UserRights = allRightsString();
    EXPECT_TRUE(!guard || !guard->isVisible());
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Issues")), nullptr);
    EXPECT_EQ(rows("SELECT count(*) FROM ReceiptsBatch"), QStringLiteral("0"));
}

} // namespace
