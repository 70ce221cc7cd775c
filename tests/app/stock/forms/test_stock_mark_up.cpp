// The price mark-up window: its branch and product group lists write the pick
// into its selection boxes, and the mark-up then selects by them.

#include "stock/stock_window_fixture.h"

#include "stock/forms/StockMarkUp.h"
#include "stock/forms/StockSteps.h"

#include "picklists/forms/SalesAgents.h"

#include "ui/testing/scripted_msg_gtest.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

class StockMarkUpWindowTest : public StockWindowTest {
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        installStockSteps();
        db->execute("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname) VALUES ('01', '002', 'Elsewhere')");
        db->execute("INSERT INTO ProductCategories ([Product Category]) VALUES ('PAINT'), ('TOOLS')");
    }

    StockMarkUp *open()
    {
        ScriptedMsg msg(gtestMsgFailure());
        return StockMarkUp::open(db);
    }
    static QLineEdit *box(QWidget *f, const char *name) { return f->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    static void click(QWidget *f, const char *button) { f->findChild<QToolButton *>(QString::fromLatin1(button))->click(); }
    static void pick(SalesAgents *list, int row)
    {
        list->setCurrentBookmark(list->model()->bookmarkAt(row));
        list->DispatchListSelection();
    }
};

TEST_F(StockMarkUpWindowTest, ABranchPickedFromTheListSelectsTheItemsMarkedUp)
{
    addItem("00", "000", "A1", {{"SellPrice", 10.0}});
    addItem("00", "001", "A1", {{"SellPrice", 10.0}});
    StockMarkUp *f = open();
    ASSERT_NE(f, nullptr);

    // The company's branches, code and name, for the mark-up.
    click(f, "btnBranch");
    SalesAgents *list = listWindow(ListKind::SelectBranch);
    EXPECT_EQ(list->caption(), "Select Branch");
    EXPECT_EQ(list->tag(), "StockMarkUp");
    ASSERT_EQ(list->model()->rowCount(), 2);
    pick(list, 1);
    EXPECT_EQ(box(f, "txtBranch")->text(), "001");
    EXPECT_EQ(box(f, "txtBranchName")->text(), "North");
    EXPECT_TRUE(list->isMinimised());
    // The list keeps its Tag: a second pick writes again.
    EXPECT_EQ(list->tag(), "StockMarkUp");
    pick(list, 0);
    EXPECT_EQ(box(f, "txtBranch")->text(), "000");
    EXPECT_EQ(box(f, "txtBranchName")->text(), "Main Branch");
    pick(list, 1);

    box(f, "txtFixedAmount")->setText("5");
    {
        ScriptedMsg msg(gtestMsgFailure());
        f->btnMarkup_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(rows("SELECT BranchCode || ':' || SellPrice FROM StockMast ORDER BY BranchCode"),
              Rows({"000:10", "001:15"}));
}

TEST_F(StockMarkUpWindowTest, AGroupPickedFromTheListGoesIntoTheGroupBox)
{
    StockMarkUp *f = open();
    ASSERT_NE(f, nullptr);
    // Page Down in the box opens the editable group list for the mark-up.
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(box(f, "txtProductGroup"), &pageDown);
    SalesAgents *list = listWindow(ListKind::ProductGroups);
    EXPECT_EQ(list->caption(), "Product Groups");
    EXPECT_EQ(list->tag(), "StockMarkUp");
    EXPECT_EQ(list->model()->cellText(1, 0), "TOOLS");
    pick(list, 1);
    EXPECT_EQ(box(f, "txtProductGroup")->text(), "TOOLS");
    EXPECT_EQ(f->spec().productGroup, "TOOLS");
    EXPECT_TRUE(list->isMinimised());
    list->close();
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Without right 33 the list does not open.
    programState().UserRights = rightsStringWithout({33});
    f = open();
    ASSERT_NE(f, nullptr);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Access Denied", vbOK);
    click(f, "btnProductGroup");
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(FormRegistry::global().isOpen(listKindInfo(ListKind::ProductGroups).instance.toString()));
}

} // namespace
