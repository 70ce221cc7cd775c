// The stock take windows: the snapshot from "Stock Take" (its date question,
// the generated ID, its three lists), the capture window's counts and its
// write-off.

#include "stock/movement_fixture.h"

#include "stock/forms/StockSteps.h"
#include "stock/forms/StockTakeCapture.h"
#include "stock/forms/StockTakeSelect.h"

#include "picklists/forms/SalesAgents.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/format.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

class StockTakeWindowsTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        programState().UserRights = allRightsString();
        OpenDatabases::openPrimary(path);
        addItem("00", "000", "A1", {{"QtyInStock", 10.0}, {"AvgCost", 2.0}});
        addItem("00", "000", "B1", {{"QtyInStock", 4.0}, {"AvgCost", 1.0}});
        snapshot();
    }
    void TearDown() override
    {
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OpenDatabases::closeAll();
        StockMovementTest::TearDown();
    }
    static QString shortDate(const vb::Date &d) { return vb::Format(Variant(d), QStringLiteral("Short Date")); }
    static QLineEdit *box(QWidget *f, const char *name) { return f->findChild<QLineEdit *>(QString::fromLatin1(name)); }
};

TEST_F(StockTakeWindowsTest, ASnapshotAsksTheDateAndGeneratesAnId)
{
    StockTakeSelect *f = StockTakeSelect::open(db);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput("Date Of Stock Take", std::nullopt).expect("Stock Take Snapshot Aborted", vbOK);
        f->CreateNew_Click();
        // A text that is no date asks again; an empty ID asks before one is generated.
        msg.expectInput("Date Of Stock Take", QString("abc"))
                .expectInput("Date Of Stock Take", shortDate(vb::Date(2024, 3, 15)))
                .expect("Invalid Stock Take ID", vbNo);
        f->CreateNew_Click();
        EXPECT_EQ(one("SELECT count(*) FROM StockTake"), "0");
        msg.expectInput("Date Of Stock Take", shortDate(vb::Date(2024, 3, 15)))
                .expect("Invalid Stock Take ID", vbYes)
                .expect({"Stock Take", vbOK, QString("Stock take 0 holds 2 items.")});
        f->CreateNew_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(box(f, "StockTakeID")->text(), "0");
    EXPECT_EQ(rows("SELECT DISTINCT StockTakeID || '|' || date(StockTakeDate) FROM StockTake"), Rows({"0|2024-03-15"}));
}

TEST_F(StockTakeWindowsTest, CountsAreSavedAndTheWriteOffPostsOnce)
{
    ASSERT_TRUE(takeStockSnapshot(*db, "00", {"ST1", "", "", vb::Date(2024, 3, 15)}).taken);
    // Without an ID the company's takes are shown for viewing only; the next
    // retrieval sets the window afresh.
    StockTakeCapture *f = StockTakeCapture::retrieve(db, {"", "", ""});
    EXPECT_EQ(f->grid()->rowCount(), 2);
    EXPECT_FALSE(f->canWriteOff());
    EXPECT_FALSE(f->grid()->item(0, 4)->flags() & Qt::ItemIsEditable);
    f = StockTakeCapture::retrieve(db, {"ST1", "", ""});
    EXPECT_TRUE(f->canWriteOff());
    EXPECT_TRUE(f->grid()->item(0, 4)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(box(f, "BranchCode")->text(), "*");
    EXPECT_EQ(box(f, "StockTakeDate")->text(), shortDate(vb::Date(2024, 3, 15)));
    ASSERT_EQ(f->grid()->rowCount(), 2);
    EXPECT_FALSE(f->grid()->item(0, 0)->flags() & Qt::ItemIsEditable);
    f->grid()->item(0, 4)->setText("12");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Confirm Stock Write Off", vbYes).expect("Stock Take Not Counted", vbOK);
        f->WriteOff_Click();
        EXPECT_TRUE(msg.done());
    }
    f->grid()->item(1, 4)->setText("3");
    // The gauge under the grid, as wide, stands at nothing until the write-off
    // has gone through the rows, and then at all of them.
    auto *gauge = f->findChild<QProgressBar *>(QStringLiteral("Gauge1"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->x(), f->grid()->x());
    EXPECT_EQ(gauge->width(), f->grid()->width());
    EXPECT_GT(gauge->y(), f->grid()->geometry().bottom());
    EXPECT_LE(gauge->geometry().bottom(), f->height());
    EXPECT_EQ(gauge->value(), 0);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Confirm Stock Write Off", vbYes).expect("Write Off Successfull", vbOK);
        f->WriteOff_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(gauge->maximum(), 2);
    EXPECT_EQ(gauge->value(), 2);
    EXPECT_EQ(rows("SELECT Code || ':' || QtyInStock FROM StockMast ORDER BY Code"), Rows({"A1:12.0", "B1:3.0"}));
    EXPECT_TRUE(booksHold(*db, *books));

    // Retrieved again: read-only, no write-off.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = StockTakeCapture::retrieve(db, {"ST1", "", ""});
    EXPECT_FALSE(f->canWriteOff());
    EXPECT_FALSE(f->grid()->item(0, 4)->flags() & Qt::ItemIsEditable);
}

// Another clerk writes the take off while this window holds it counted. The
// write-off here is refused without being told to run again (it never could
// go through), writes nothing, and the window shows the take as it now stands:
// written off, for viewing only.
TEST_F(StockTakeWindowsTest, ATakeWrittenOffMeanwhileIsShownAsWrittenOff)
{
    ASSERT_TRUE(takeStockSnapshot(*db, "00", {"ST1", "", "", vb::Date(2024, 3, 15)}).taken);
    StockTakeCapture *f = StockTakeCapture::retrieve(db, {"ST1", "", ""});
    ASSERT_TRUE(f->canWriteOff());
    f->grid()->item(0, 4)->setText("12");
    f->grid()->item(1, 4)->setText("3");
    f->grid()->setCurrentCell(-1, -1);
    {
        auto other = Database::open(path);
        ASSERT_TRUE(writeOffStockTake(*other, "00", {"ST1", "", ""}, vb::Date(2024, 3, 15)).done());
    }
    EXPECT_EQ(rows("SELECT Code || ':' || QtyInStock FROM StockMast ORDER BY Code"), Rows({"A1:12.0", "B1:3.0"}));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Confirm Stock Write Off", vbYes)
                .expect({"Stock Take Written Off", vbOK,
                         QString("Stock take ST1 has already been written off.\n\nThis write off wrote nothing.")});
        f->WriteOff_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_FALSE(f->canWriteOff());
    EXPECT_FALSE(f->grid()->item(0, 4)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(rows("SELECT Code || ':' || QtyInStock FROM StockMast ORDER BY Code"), Rows({"A1:12.0", "B1:3.0"}));
    EXPECT_EQ(one("SELECT count(*) FROM Issues") + one("SELECT count(*) FROM Receipts"), "11");
    EXPECT_TRUE(booksHold(*db, *books));
}

// A count that is no number is refused with a box and leaves the row's count
// as it was: it never stands as 0 to be written off.
TEST_F(StockTakeWindowsTest, ACountThatIsNoNumberIsRefusedAndKeepsTheCountStored)
{
    ASSERT_TRUE(takeStockSnapshot(*db, "00", {"ST1", "", "", vb::Date(2024, 3, 15)}).taken);
    StockTakeCapture *f = StockTakeCapture::retrieve(db, {"ST1", "", ""});
    ASSERT_EQ(f->grid()->rowCount(), 2);
    f->grid()->item(0, 4)->setText("7");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Invalid Number", vbOK, QString("StockCount must be a number!")})
                .expect({"Invalid Number", vbOK, QString("StockCount must be a number!")});
        f->grid()->item(0, 4)->setText("abc");
        f->grid()->item(1, 4)->setText("x1");
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(f->grid()->item(0, 4)->text(), "7");
    EXPECT_EQ(f->grid()->item(1, 4)->text(), "");
    EXPECT_EQ(rows("SELECT Code || ':' || ifnull(StockCount, 'none') FROM StockTake ORDER BY Code"),
              Rows({"A1:7.0", "B1:none"}));
}

TEST_F(StockTakeWindowsTest, TheButtonsShowTheirWholeCaptionsBesideTheBoxes)
{
    StockTakeCapture *f = StockTakeCapture::retrieve(db, {"", "", ""});
    QRect buttons;
    for (const char *name : {"Exit", "WriteOff", "PrintStockTakeButton", "PrintReconButton"}) {
        auto *b = f->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_GE(b->width(), b->sizeHint().width()) << name;
        EXPECT_GE(b->height(), b->sizeHint().height()) << name;
        buttons |= b->geometry();
    }
    // The count sheets and the reconciliation are there: the print buttons can be used.
    EXPECT_TRUE(f->findChild<QToolButton *>("PrintStockTakeButton")->isEnabled());
    EXPECT_TRUE(f->findChild<QToolButton *>("PrintReconButton")->isEnabled());
    // The boxes and their labels stand clear of the buttons and inside the window.
    for (QWidget *w : f->findChildren<QWidget *>()) {
        if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QLabel *>(w)) continue;
        if (w->parentWidget() != f) continue;
        EXPECT_FALSE(w->geometry().intersects(buttons)) << w->objectName().toStdString();
        EXPECT_LE(w->geometry().right(), f->width()) << w->objectName().toStdString();
    }
}

TEST_F(StockTakeWindowsTest, TheCaptureWindowHasNoMaximiseButtonAndItsGridFollowsAResize)
{
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    StockTakeCapture *f = StockTakeCapture::retrieve(db, {"", "", ""});
    QMdiSubWindow *sub = formSubWindow(f);
    ASSERT_NE(sub, nullptr);
    const QSize size = sub->size();
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(sub->isVisible());
    // Retrieved again, it keeps its buttons and its size.
    StockTakeCapture::retrieve(db, {"", "", ""});
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(sub->size(), size);
    // Its edges dragged, the grid follows: as much narrower and shorter than the window as before.
    QTableWidget *grid = f->grid();
    const QSize margins = f->size() - grid->size();
    sub->resize(sub->width() + 150, sub->height() + 90);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(f->size() - grid->size(), margins);
    // The gauge keeps to the bottom under the grid, as wide.
    auto *gauge = f->findChild<QProgressBar *>(QStringLiteral("Gauge1"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->width(), grid->width());
    EXPECT_GT(gauge->y(), grid->geometry().bottom());
    EXPECT_LT(gauge->geometry().bottom(), f->height());
    sub->resize(sub->width() - 300, sub->height() - 120);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(f->size() - grid->size(), margins);
    FormRegistry::global().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormRegistry::global().setMdiArea(nullptr);
}

TEST_F(StockTakeWindowsTest, EachBoxsListPicksIntoTheBox)
{
    installStockSteps();
    db->execute("INSERT INTO ProductCategories ([Product Category]) VALUES ('PAINT'), ('TOOLS')");
    for (const char *row : {"'ST1', '00'", "'10', '00'", "'2', '00'", "'2', '00'", "'X9', '01'"})
        db->execute(QStringLiteral("INSERT INTO StockTake (StockTakeID, CompanyCode, BranchCode, Code) VALUES (%1, "
                                   "'000', 'A1')")
                            .arg(QLatin1String(row)));
    StockTakeSelect *f = StockTakeSelect::open(db);
    auto click = [f](const char *button) { f->findChild<QToolButton *>(QString::fromLatin1(button))->click(); };

    // The company's IDs once each, as text: another company's take is not listed.
    click("btnStockTakeID");
    SalesAgents *ids = listWindow(ListKind::StockTakeIDs);
    EXPECT_EQ(ids->caption(), "Stock Take ID's");
    ASSERT_EQ(ids->model()->rowCount(), 3);
    EXPECT_EQ(ids->model()->cellText(0, 0), "10");
    EXPECT_EQ(ids->model()->cellText(1, 0), "2");
    ids->setCurrentBookmark(ids->model()->bookmarkAt(2));
    ids->DispatchListSelection();
    EXPECT_EQ(box(f, "StockTakeID")->text(), "ST1");
    EXPECT_TRUE(ids->isMinimised());

    click("btnBranchCode");
    SalesAgents *branches = listWindow(ListKind::SelectBranch);
    EXPECT_EQ(branches->tag(), "StockTakeSelect");
    ASSERT_EQ(branches->model()->rowCount(), 2);
    branches->setCurrentBookmark(branches->model()->bookmarkAt(1));
    branches->DispatchListSelection();
    EXPECT_EQ(box(f, "BranchCode")->text(), "001");

    // Every request opens a window of its own; a pick in either fills the box.
    auto groupLists = [] {
        std::vector<SalesAgents *> lists;
        for (QWidget *w : FormRegistry::global().loadedForms())
            if (auto *l = qobject_cast<SalesAgents *>(w); l && l->caption() == "Product Groups") lists.push_back(l);
        return lists;
    };
    click("btnProductGroup");
    click("btnProductGroup");
    const std::vector<SalesAgents *> lists = groupLists();
    ASSERT_EQ(lists.size(), 2u);
    SalesAgents *first = lists[0], *second = lists[1];
    first->setCurrentBookmark(first->model()->bookmarkAt(1));
    first->DispatchListSelection();
    EXPECT_EQ(box(f, "ProductGroup")->text(), "TOOLS");
    EXPECT_TRUE(first->isMinimised());
    second->DispatchListSelection();
    EXPECT_EQ(box(f, "ProductGroup")->text(), "PAINT");
}

} // namespace

// Stock Take opens at the size of its controls, in a frame with a close box
// that holds it at that size, and Exit leaves no frame behind.
TEST_F(StockTakeWindowsTest, StockTakeOpensAtTheSizeOfItsControlsAndExitLeavesNoFrame)
{
    QMdiArea area;
    area.resize(1280, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    StockTakeSelect *f = StockTakeSelect::open(db);
    QMdiSubWindow *sub = formSubWindow(f);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize()); // a fixed border
    QRect controls;
    for (QWidget *w : f->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden()) controls |= w->geometry();
    EXPECT_GE(f->width(), controls.right() + 1);
    EXPECT_GE(f->height(), controls.bottom() + 1);
    EXPECT_EQ(f->size(),
              QSize(twipsToPixels(StockTakeSelect::kWidthTwips), twipsToPixels(StockTakeSelect::kHeightTwips)));
    EXPECT_TRUE(QRect(QPoint(0, 0), area.viewport()->size()).contains(sub->geometry()));

    f->findChild<QPushButton *>(QStringLiteral("Exit"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    FormRegistry::global().setMdiArea(nullptr);
}
