// The serial-number windows of a movement line: the capture list the line's
// quantity opens (topped up, the excess warned, typed serials saved at once),
// the selection of units in stock it opens on a double click, "Done" writing
// the choice back, and the windows and rows going with the movement window.

#include "stock/movement_fixture.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/frame_checks.h"
#include "ui/testing/grid_typing.h"

#include "picklists/forms/SalesAgents.h"
#include "serials/forms/SelectionLists.h"
#include "serials/forms/SerialNumbersList.h"
#include "stock/forms/Issues.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "shell/forms/Sessions.h"
#include "ui/FormRegistry.h"
#include "ui/Twips.h"
#include "ui/WindowPlace.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/format.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QMouseEvent>
#include <QTableView>
#include <QTableWidget>

namespace {

class SerialWindowsTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        installSerialSteps();
        programState().UserRights = allRightsString();
        programState().CurrentUserName = "CLERK";
        OpenDatabases::openPrimary(path);
        addItem("00", "000", "S1", {{"QtyInStock", 5.0}, {"SerialNumber", true}, {"SalesCode", "4000"}});
        addItem("00", "000", "A1", {{"QtyInStock", 5.0}, {"SalesCode", "4000"}});
        for (const char *u : {"U1", "U2", "U3"})
            db->execute("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, Location, InStock) "
                        "VALUES ('00', '000', 'S1', ?, 'Shelf', 1)",
                        {QString::fromLatin1(u)});
    }
    void TearDown() override
    {
        tavtest::deleteLoadedForms();
        OpenDatabases::closeAll();
        StockMovementTest::TearDown();
    }

    // The issues window with its header filled and the serial prompt ticked.
    Issues *openIssues()
    {
        Issues *f = Issues::openIssues(db);
        f->findChild<QLineEdit *>("BranchCode")->setText("000");
        f->findChild<QLineEdit *>("Destination")->setText("C1");
        f->findChild<QLineEdit *>("Reference")->setText("R1");
        f->findChild<QLineEdit *>("IssRecDate")->setText(vb::Format(Variant(vb::Date(2024, 3, 15)), "Short Date"));
        f->Reference_LostFocus();
        f->findChild<QCheckBox *>("PromptForSerialNumbers")->setChecked(true);
        return f;
    }
    static void type(Issues *f, int row, int column, const char *text)
    {
        f->grid()->setCurrentCell(row, column);
        f->grid()->item(row, column)->setText(QString::fromLatin1(text));
    }
    static SalesAgents *captureList() { return FormRegistry::global().find<SalesAgents>("SerialNumbersList"); }
    static SelectionLists *selection() { return FormRegistry::global().find<SelectionLists>("SelectionLists"); }
    static QStringList texts(QListWidget *l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    std::vector<std::string> captured() { return rows("SELECT SerialNumber FROM SerialNumberCapture ORDER BY ID"); }

    // The issues window with a line of two units of the serial-numbered item:
    // its capture list open.
    void enterTwoSerialUnits()
    {
        f = openIssues();
        type(f, 0, Issues::ColStockCode, "S1");
        type(f, 0, Issues::ColQuantity, "2");
        list = captureList();
    }
    // A serial number typed into the capture list's row and committed.
    void typeSerial(int row, const char *serial)
    {
        ASSERT_TRUE(list->model()->setData(list->model()->index(row, 0), QString::fromLatin1(serial)));
        QCoreApplication::processEvents();
    }
    // A double click on the list's first row, as the mouse gives it.
    void doubleClickList()
    {
        QWidget *viewport = list->grid()->viewport();
        const QPoint at = list->grid()->visualRect(list->model()->index(0, 0)).center();
        QMouseEvent click(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &click);
    }

    // The issues window closed by its close box, "Abort Stock Issues" answered
    // Yes: its capture list goes with it.
    void abortIssues()
    {
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect("Abort Stock Issues", vbYes);
            formWindow(f)->close();
            EXPECT_TRUE(msg.done());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(captureList(), nullptr);
    }

    Issues *f = nullptr;
    SalesAgents *list = nullptr;
};

TEST_F(SerialWindowsTest, TheQuantityOfASerialLineOpensItsCaptureListTopsItUpAndWarnsAnExcess)
{
    enterTwoSerialUnits();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), "Serial Numbers - S1");
    EXPECT_EQ(list->model()->rowCount(), 2);
    QStringList shown;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        if (!list->grid()->isColumnHidden(c))
            shown << list->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, QStringList({"Serial #", "Months Warranty"}));
    // The warranty column is wide enough for its whole heading (drawn bold on
    // the current column), and the grid for both columns.
    QTableView *grid = list->grid();
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    EXPECT_GE(grid->columnWidth(1), QFontMetrics(bold).horizontalAdvance(QStringLiteral("Months Warranty")));
    EXPECT_GE(grid->width(), grid->columnWidth(0) + grid->columnWidth(1));
    EXPECT_GE(list->width(), grid->x() + grid->width());
    // The rows are kept under the window's key of this session.
    const QString ownKeys = Sessions::makeDocKey(Sessions::currentSessionId(), QStringLiteral("Issues"), {});
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT substr(DocKey, 1, %1) || '|' || Reference || '|' || BranchCode "
                                  "|| '|' || StockCode FROM SerialNumberCapture")
                           .arg(ownKeys.size())),
              Rows({(ownKeys + "|L1|000|S1").toStdString()}));

    // A typed serial number is saved as soon as its cell is committed.
    typeSerial(0, "U2");
    EXPECT_EQ(captured(), Rows({"U2", "<null>"}));

    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Serial Numbers And Receipts Mismatch", vbOK,
                    QString("You are receiving in 1 but there are already 2 recorded serial numbers!\n\nPlease "
                            "correct this to ensure correct serial number tracking!")});
        type(f, 0, Issues::ColQuantity, "1");
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(captured().size(), 2u);

    // An item without serial numbers captures nothing.
    type(f, 0, Issues::ColStockCode, "A1");
    type(f, 0, Issues::ColQuantity, "3");
    EXPECT_EQ(captured().size(), 2u);
}

// A serial number being typed in the capture list (its cell's editor still
// open) when the next line's quantity takes the list over: it is written
// before the list shows the next line's rows. A warranty the column refuses
// keeps the list on the first line, the text still in its cell.
TEST_F(SerialWindowsTest, ASerialBeingTypedIsWrittenOrKeptWhenTheNextLineTakesTheListOver)
{
    enterTwoSerialUnits();
    ASSERT_NE(list, nullptr);
    QApplication::setActiveWindow(list->window());
    list->grid()->setFocus();
    ASSERT_TRUE(typeGridRow(list->grid(), 0, {{0, QStringLiteral("U1")}}));
    const CaptureKey next{"00", "Issues#9", "L2", "000", "S1"};
    EXPECT_EQ(CaptureReceiptSerialNumbers(db, next, 1), list);
    EXPECT_EQ(rows("SELECT Reference || '|' || ifnull(SerialNumber, '-') FROM SerialNumberCapture ORDER BY ID"),
              Rows({"L1|U1", "L1|-", "L2|-"}));
    EXPECT_EQ(list->model()->rowCount(), 1); // the second line's row

    ASSERT_TRUE(typeGridRow(list->grid(), 0, {{1, QStringLiteral("many")}}));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Invalid Number", vbOK);
        type(f, 0, Issues::ColQuantity, "3");
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(list->model()->rowCount(), 1); // still the second line's row
    auto *cell = qobject_cast<QLineEdit *>(list->grid()->indexWidget(list->model()->index(0, 1)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), "many");
}

TEST_F(SerialWindowsTest, ADoubleClickOffersTheUnitsInStockAndDoneWritesTheChoiceBack)
{
    enterTwoSerialUnits();
    ASSERT_NE(list, nullptr);
    typeSerial(0, "U2");
    doubleClickList();
    SelectionLists *s = selection();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->caption(), "Select Units");
    EXPECT_EQ(s->tag(), "Issues");
    EXPECT_EQ(texts(s->unselectedList()), QStringList({"Shelf [U1]", "Shelf [U3]"}));
    EXPECT_EQ(texts(s->selectedList()), QStringList({"Shelf [U2]"}));

    s->unselectedList()->setCurrentRow(1);
    s->Select_Click();
    EXPECT_EQ(texts(s->selectedList()), QStringList({"Shelf [U2]", "Shelf [U3]"}));
    s->Done_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(selection(), nullptr);
    EXPECT_EQ(captured(), Rows({"U2", "U3"}));
    // The capture list shows what was written.
    EXPECT_EQ(list->model()->cellText(1, 0), "U3");

    // More units than rows: the rows take the first ones, the rest is left out.
    doubleClickList();
    s = selection();
    ASSERT_NE(s, nullptr);
    s->UnselectAll_Click();
    EXPECT_EQ(s->selectedList()->count(), 0);
    s->SelectAll_Click();
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Too Many Serial Numbers Selected", vbOK,
                    QString("You have selected 3 serial numbers but you were only supposed to select 2 serial "
                            "numbers!\n\nThe remaining items will not be used!")});
        s->Done_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(captured(), Rows({"U1", "U2"}));

    // Posted: the chosen units leave the stock with their movement rows; no capture rows stay.
    f->Accept_Click();
    EXPECT_EQ(rows("SELECT SerialNo || '|' || InStock FROM SerialNumbers ORDER BY SerialNo"),
              Rows({"U1|0", "U2|0", "U3|1"}));
    EXPECT_EQ(rows("SELECT SerialNo || '|' || DocType || '|' || Reference FROM SerialNumberTransactions ORDER BY "
                   "SerialNo"),
              Rows({"U1|IS|R1", "U2|IS|R1"}));
    EXPECT_EQ(captured().size(), 0u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(captureList(), nullptr);
}

TEST_F(SerialWindowsTest, TheSelectionNeedsCaptureRowsAndCancelWritesNothing)
{
    const CaptureKey key{"00", "Issues#9", "L1", "000", "S1"};
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"No Quantity Of Serial Numbered Items Specified", vbOK,
                    QString("Cannot create the Serial Number Selection screen as no quantity has been specified!")});
        EXPECT_EQ(SelectIssueSerialNumbers(db, key), nullptr);
        EXPECT_TRUE(msg.done());
    }
    topUpCaptureRows(*db, key, 1);
    SelectionLists *s = SelectIssueSerialNumbers(db, key);
    ASSERT_NE(s, nullptr);
    s->SelectAll_Click();
    s->Cancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(selection(), nullptr);
    EXPECT_EQ(captured(), Rows({"<null>"}));

    // The rows gone meanwhile: Done warns and the window stays.
    s = SelectIssueSerialNumbers(db, key);
    ASSERT_NE(s, nullptr);
    s->SelectAll_Click();
    deleteCapturedUnits(*db, "00", "Issues#9");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"No Issue Quantity Specified", vbOK,
                    QString("Cannot add selected Serial Numbers to Issue Batch as no issue quantity has been "
                            "specified!")});
        s->Done_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(selection(), s);
}

// "Select >" and "< Unselect" move the highlighted entry alone: once it has
// moved no entry of its list is highlighted, so a second press moves nothing;
// nor does a current entry whose highlight was taken off.
TEST_F(SerialWindowsTest, SelectAndUnselectMoveOnlyAHighlightedEntry)
{
    const CaptureKey key{"00", "Issues#9", "L1", "000", "S1"};
    topUpCaptureRows(*db, key, 1);
    SelectionLists *s = SelectIssueSerialNumbers(db, key);
    ASSERT_NE(s, nullptr);
    QListWidget *left = s->unselectedList();
    QListWidget *right = s->selectedList();
    left->setCurrentRow(0);
    s->Select_Click();
    EXPECT_TRUE(left->selectedItems().isEmpty());
    s->Select_Click();
    EXPECT_EQ(texts(left), QStringList({"Shelf [U2]", "Shelf [U3]"}));
    EXPECT_EQ(texts(right), QStringList({"Shelf [U1]"}));

    left->setCurrentRow(1, QItemSelectionModel::Clear);
    s->Select_Click();
    EXPECT_EQ(texts(left), QStringList({"Shelf [U2]", "Shelf [U3]"}));

    left->setCurrentRow(1);
    s->Select_Click();
    right->setCurrentRow(0);
    s->Unselect_Click();
    s->Unselect_Click();
    EXPECT_EQ(texts(left), QStringList({"Shelf [U2]", "Shelf [U1]"}));
    EXPECT_EQ(texts(right), QStringList({"Shelf [U3]"}));
    s->Cancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The selection opens in a fixed frame with only its close box; its buttons
// stand in one column between the lists, in their order; each list is wider
// than its frame and slides sideways with the scroll bar under it.
TEST_F(SerialWindowsTest, TheSelectionHasAFixedFrameAButtonColumnAndListsThatSlideSideways)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    const CaptureKey key{"00", "Issues#9", "L1", "000", "S1"};
    topUpCaptureRows(*db, key, 1);
    SelectionLists *s = SelectIssueSerialNumbers(db, key);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(tavtest::hasFixedFrameWithCloseBoxOnly(s));
    // In the middle of the main window, raised by 200 twips.
    const QWidget *window = formWindow(s);
    const QSize client = area.viewport()->size();
    EXPECT_NEAR(window->x(), client.width() / 2 - window->width() / 2, 2);
    EXPECT_NEAR(window->y(), client.height() / 2 - window->height() / 2 - twipsToPixels(200), 2);

    QListWidget *left = s->unselectedList();
    QListWidget *right = s->selectedList();
    const QRect leftFrame = s->findChild<QWidget *>(QStringLiteral("Picture1"))->geometry();
    const QRect rightFrame = s->findChild<QWidget *>(QStringLiteral("Picture2"))->geometry();
    EXPECT_TRUE(leftFrame.isValid() && rightFrame.isValid());
    int above = -1;
    for (const char *name : {"BSelect", "BUnselect", "BSelectAll", "BUnSelectAll", "BDone", "BCancel"}) {
        SCOPED_TRACE(name);
        auto *b = s->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        EXPECT_GT(b->x(), leftFrame.right());
        EXPECT_LT(b->geometry().right(), rightFrame.left());
        EXPECT_GT(b->y(), above);
        above = b->geometry().bottom();
    }

    for (const auto &[list, barName] : {std::pair{left, "HScroll1"}, std::pair{right, "HScroll2"}}) {
        SCOPED_TRACE(barName);
        auto *bar = s->findChild<QScrollBar *>(QString::fromLatin1(barName));
        ASSERT_NE(bar, nullptr);
        const int overhang = list->width() - list->parentWidget()->width();
        ASSERT_GT(overhang, 0);
        EXPECT_EQ(bar->maximum(), overhang);
        EXPECT_EQ(bar->pageStep(), overhang);
        bar->setValue(overhang);
        EXPECT_EQ(list->x(), -overhang);
        bar->setValue(0);
        EXPECT_EQ(list->x(), 0);
    }
    s->Cancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormRegistry::global().setMdiArea(nullptr);
}

TEST_F(SerialWindowsTest, ClosingTheMovementWindowTakesItsCaptureWindowsAndRows)
{
    enterTwoSerialUnits();
    ASSERT_NE(list, nullptr);
    doubleClickList();
    ASSERT_NE(selection(), nullptr);
    // Another document's rows stay.
    topUpCaptureRows(*db, {"00", "Invoice#1", "L1", "000", "S1"}, 1);
    abortIssues();
    EXPECT_EQ(selection(), nullptr);
    EXPECT_EQ(rows("SELECT DocKey FROM SerialNumberCapture"), Rows({"Invoice#1"}));
}

// The selection window taken over by "Add Units To Job" while it still stood
// open for a line being issued is a job card's now: closing the movement
// window leaves it (and the clerk's choice in it) open.
TEST_F(SerialWindowsTest, ASelectionTakenOverByAJobCardStaysWhenTheMovementWindowCloses)
{
    enterTwoSerialUnits();
    ASSERT_NE(list, nullptr);
    doubleClickList();
    ASSERT_NE(selection(), nullptr);
    JobCardContext card;
    card.company = "00";
    card.branch = "000";
    card.number = "12";
    card.customer = "C1";
    SelectionLists *s = AddUnitsToJob(PrimaryDBPtr(), card);
    ASSERT_EQ(s, selection());
    abortIssues();
    ASSERT_EQ(selection(), s);
    EXPECT_EQ(s->caption(), "Select Units To Add To Job Card");
    s->Cancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
