// The Stock Reports window: its costs box by right 42, the reorder choice
// ticking the zero-stock box, the summary boxes forcing the order by branch on
// a mouse click, the reorder warning, the lists it opens and what their picks
// and drops write back, and the serial number enquiry it sets up.

#include "stock/stock_window_fixture.h"

#include "common/report/report_test_support.h"

#include "printing/forms/StockReportMenu.h"

#include "accounts/forms/JobCostingEnquiry.h"
#include "picklists/core/PickSelection.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/pick_dispatch.h"
#include "shell/core/OpenDatabases.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "printing/forms/branch_list_failure.h"
#include "printing/forms/open_list_by.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolButton>

namespace {

class StockReportMenuTest : public StockWindowTest {
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        OpenDatabases::attachReportWork();
        ReportEngine::setReportsFolder(sourceDir() + QStringLiteral("/Reports"));
        ReportEngine::open();
        db->execute("INSERT INTO ProductCategories ([Product Category]) VALUES ('PAINT'), ('TOOLS')");
        addItem("00", "000", "A100", {{"QtyInStock", 3.0}, {"Eoq", 5.0}, {"AvgCost", 2.0}});
    }
    void TearDown() override
    {
        // The long-lived lists (the stock pick list) go too, as at the program's end.
        FormRegistry::global().beginQuit();
        for (QWidget *w : FormRegistry::global().loadedForms()) delete w;
        FormRegistry::global().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportEngine::close();
        ReportEngine::setReportsFolder(QString());
        StockWindowTest::TearDown();
    }

    StockReportMenu *open()
    {
        ScriptedMsg msg(gtestMsgFailure());
        return StockReportMenu::open(PrimaryDBPtr());
    }
    template <class T> static T *control(QWidget *f, const char *name)
    {
        T *c = f->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // A mouse click as the clerk gives it: press and release on the control, then the queued reactions.
    static void mouseClick(QWidget *w) { mouseClick(w, QPoint(4, w->height() / 2)); }
    static void mouseClick(QWidget *w, QPoint point)
    {
        const QPointF at(point);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
        QCoreApplication::processEvents();
    }
    bool workTableBuilt() { return PrimaryDB().tableExists(QStringLiteral("StockMast"), QStringLiteral("rpt")); }
    // The stock pick list of a clerk at the main branch, shown by one of the
    // window's stock-code buttons; nullptr when it did not come up.
    CustPickList *showStockPickList(StockReportMenu *f, const char *button)
    {
        programState().CurrentUserName = QStringLiteral("ANNA");
        db->execute(
                "INSERT INTO Users (CompanyCode, UserName, PassWord, BranchCode) VALUES ('00', 'ANNA', 'x', '000')");
        if (!BuildStockPickGrid()) return nullptr;
        control<QToolButton>(f, button)->click();
        return pickList(PickListKind::StockItems);
    }
};

TEST_F(StockReportMenuTest, TheCostsBoxFollowsRight42AndTheWindowNeedsRight32)
{
    struct Case {
        std::initializer_list<int> refused;
        bool ticked;
    } cases[] = {{{}, true}, {{42}, false}};
    for (const Case &k : cases) {
        programState().UserRights = rightsStringWithout(k.refused);
        StockReportMenu *f = open();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Stock Reports"));
        EXPECT_EQ(control<QComboBox>(f, "cmbReportSelection")->currentText(), QStringLiteral("Master File List"));
        auto *costs = control<QCheckBox>(f, "ShowCosts");
        EXPECT_EQ(costs->isChecked(), k.ticked);
        EXPECT_EQ(costs->isEnabled(), k.ticked);
        // Without the right the list takes its no-costs layout.
        EXPECT_EQ(planStockMasterReport(f->criteria()).layout,
                  k.ticked ? QStringLiteral("StMaBrCd") : QStringLiteral("StMaBrCdNoCosts"));
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    programState().UserRights = rightsStringWithout({32});
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Access Denied", vbOK);
    EXPECT_EQ(StockReportMenu::open(PrimaryDBPtr()), nullptr);
    EXPECT_TRUE(msg.done());
}

TEST_F(StockReportMenuTest, TheReorderChoiceTicksZeroStockAndTheSummariesForceTheOrderByBranch)
{
    StockReportMenu *f = open();
    auto *report = control<QComboBox>(f, "cmbReportSelection");
    auto *nil = control<QCheckBox>(f, "IncludeNil");
    nil->setChecked(false);
    // Its name typed into the box is no choice: the box stays unticked.
    report->setEditText(QStringLiteral("Reorder Report"));
    EXPECT_FALSE(nil->isChecked());
    // Chosen by the arrow keys: ticked.
    report->setCurrentIndex(0);
    for (int i = 0; i < 2; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(report, &down);
    }
    EXPECT_EQ(report->currentIndex(), 2);
    EXPECT_TRUE(nil->isChecked());
    // Chosen again from the list after the box was unticked: ticked again.
    nil->setChecked(false);
    report->showPopup();
    QAbstractItemView *list = report->view();
    ASSERT_TRUE(list->isVisible());
    mouseClick(list->viewport(), list->visualRect(report->model()->index(2, 0)).center());
    EXPECT_EQ(report->currentIndex(), 2);
    EXPECT_TRUE(nil->isChecked());
    // Another report afterwards leaves it ticked.
    report->setCurrentIndex(0);
    EXPECT_TRUE(nil->isChecked());

    auto *byBranch = control<QRadioButton>(f, "ByBranchByStockCode");
    auto *byStock = control<QRadioButton>(f, "ByStockCodeByBranch");
    auto *across = control<QCheckBox>(f, "GroupStockAcrossBranches");
    byStock->setChecked(true);
    mouseClick(across);
    EXPECT_TRUE(across->isChecked());
    EXPECT_FALSE(byStock->isEnabled());
    EXPECT_FALSE(byStock->isChecked());
    EXPECT_TRUE(byBranch->isChecked());
    // Unticked (the group summary unticked too): the option is enabled again, not selected.
    mouseClick(across);
    EXPECT_TRUE(byStock->isEnabled());
    EXPECT_TRUE(byBranch->isChecked());
    // The keyboard toggles the box without touching the order options.
    across->setFocus();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(across, &space);
    QCoreApplication::sendEvent(across, &spaceUp);
    QCoreApplication::processEvents();
    EXPECT_TRUE(across->isChecked());
    EXPECT_TRUE(byStock->isEnabled());
}

TEST_F(StockReportMenuTest, TheReorderReportWithoutZeroStockAsksAndNoPrintsNothing)
{
    StockReportMenu *f = open();
    control<QComboBox>(f, "cmbReportSelection")->setCurrentText(QStringLiteral("Reorder Report"));
    control<QCheckBox>(f, "IncludeNil")->setChecked(false);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Possible Report Selection Error"), vbNo,
                               StockReportMessages::reorderWithoutNilQuestion().text, MsgIcon::Exclamation,
                               MsgButtons::YesNo});
        f->PrintGraph_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_FALSE(workTableBuilt());
    // Yes goes on to the minimum question; then the printer choice (cancelled here).
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Possible Report Selection Error"), vbYes);
        msg.expect(ExpectedBox{QStringLiteral("Below Minimum Only"), vbYes,
                               QStringLiteral("Do you want to print only items that are below minimum level?"),
                               MsgIcon::Question, MsgButtons::YesNo});
        msg.expect(QStringLiteral("Printer Selection Error"), vbOK);
        answerPrinterForm("btnCancel");
        f->PrintGraph_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_TRUE(workTableBuilt());
    // A text typed into the combo that is none of its reports does nothing.
    PrimaryDB().execute(QStringLiteral("DROP TABLE rpt.StockMast"));
    control<QComboBox>(f, "cmbReportSelection")->setEditText(QStringLiteral("Reorder"));
    ScriptedMsg msg(gtestMsgFailure());
    f->PrintGraph_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(workTableBuilt());
    // A graph without a summary says so.
    control<QComboBox>(f, "cmbReportSelection")->setCurrentIndex(1);
    msg.expect(ExpectedBox{QStringLiteral("Invalid Group Selection"), vbOK,
                           StockReportMessages::invalidGroupSelection().text, MsgIcon::Information, MsgButtons::OK});
    f->PrintGraph_Click();
    EXPECT_TRUE(msg.done());
}

TEST_F(StockReportMenuTest, ListPicksAndDropsWriteIntoTheSelectionFields)
{
    StockReportMenu *f = open();
    // The branch list: code and name; the list is minimised.
    control<QToolButton>(f, "btnBranchCode")->click();
    SalesAgents *branches = listWindow(ListKind::SelectBranch);
    ASSERT_NE(branches, nullptr);
    EXPECT_EQ(branches->tag(), QStringLiteral("Stock Reports"));
    branches->setCurrentBookmark(branches->model()->bookmarkAt(1));
    branches->DispatchListSelection();
    EXPECT_EQ(control<QLineEdit>(f, "BranchCode")->text(), QStringLiteral("001"));
    EXPECT_EQ(control<QLineEdit>(f, "Branchname")->text(), QStringLiteral("North"));
    EXPECT_TRUE(branches->isMinimised());

    // Page Down in the group box opens the product groups for this window.
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(control<QLineEdit>(f, "ProductGroup"), &pageDown);
    SalesAgents *groups = listWindow(ListKind::ProductGroups);
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->tag(), QStringLiteral("Stock Reports"));
    groups->setCurrentBookmark(groups->model()->bookmarkAt(1));
    groups->DispatchListSelection();
    EXPECT_EQ(control<QLineEdit>(f, "ProductGroup")->text(), QStringLiteral("TOOLS"));

    // A product group row dropped on the branch field fills the group: the list decides, not
    // the field; the list window is unloaded.
    groups->showNormal();
    f->StockReportMenuDrop(PickDrag{QStringLiteral("Product Groups"), QStringLiteral("PAINT"), QString(), QString()},
                           groups);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(control<QLineEdit>(f, "ProductGroup")->text(), QStringLiteral("PAINT"));
    EXPECT_EQ(control<QLineEdit>(f, "BranchCode")->text(), QStringLiteral("001"));
    EXPECT_FALSE(FormRegistry::global().isOpen(listKindInfo(ListKind::ProductGroups).instance.toString()));
    // A branch row: code and name.
    f->StockReportMenuDrop(
            PickDrag{QStringLiteral("Select Branch"), QStringLiteral("000"), QStringLiteral("Main Branch"), QString()},
            nullptr);
    EXPECT_EQ(control<QLineEdit>(f, "BranchCode")->text(), QStringLiteral("000"));
    EXPECT_EQ(control<QLineEdit>(f, "Branchname")->text(), QStringLiteral("Main Branch"));

    // The stock pick list: the code into the field of its Tag; the Tag is cleared.
    CustPickList *stock = showStockPickList(f, "btnToStockCode");
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->tag(), QStringLiteral("StockReportMenuToStockCode"));
    PickSelection s;
    s.code = QStringLiteral("A100");
    s.name = QStringLiteral("Item A100");
    PickListSide side;
    side.caption = QStringLiteral("Stock Items");
    side.tag = stock->tag();
    side.clearTag = [stock] { stock->setTag(QString()); };
    side.minimise = [stock] { stock->minimise(); };
    dispatchPick(side, s);
    EXPECT_EQ(control<QLineEdit>(f, "ToStockCode")->text(), QStringLiteral("A100"));
    EXPECT_EQ(stock->tag(), QString());
}

// A row of a list that is neither the branch list nor the product groups,
// dropped on the branch or group box, fills nothing: a stock item from the
// stock pick list leaves the list open, minimised with its Tag cleared;
// a row of any other list window unloads that window.
TEST_F(StockReportMenuTest, ARowOfAnotherListFillsNothingAndItsListIsPutAway)
{
    StockReportMenu *f = open();
    auto *branch = control<QLineEdit>(f, "BranchCode");
    auto *group = control<QLineEdit>(f, "ProductGroup");
    branch->setText(QStringLiteral("000"));
    group->setText(QStringLiteral("PAINT"));
    const auto fieldsUnchanged = [&] {
        EXPECT_EQ(branch->text(), QStringLiteral("000"));
        EXPECT_EQ(control<QLineEdit>(f, "Branchname")->text(), QString());
        EXPECT_EQ(group->text(), QStringLiteral("PAINT"));
        EXPECT_EQ(control<QLineEdit>(f, "FromStockCode")->text(), QString());
    };

    CustPickList *stock = showStockPickList(f, "btnFromStockCode");
    ASSERT_NE(stock, nullptr);
    ASSERT_EQ(stock->tag(), QStringLiteral("StockReportMenuFromStockCode"));
    f->StockReportMenuDrop(PickDrag{QStringLiteral("Stock ItemsCode"), QStringLiteral("A100"),
                                    QStringLiteral("Item A100"), QStringLiteral("000")},
                           stock);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fieldsUnchanged();
    ASSERT_EQ(pickList(PickListKind::StockItems), stock);
    EXPECT_TRUE(stock->isMinimised());
    EXPECT_EQ(stock->tag(), QString());

    OpenCustomerAreasList(QStringLiteral("Stock Reports"));
    SalesAgents *areas = listWindow(ListKind::CustomerAreas);
    ASSERT_NE(areas, nullptr);
    f->StockReportMenuDrop(PickDrag{listKindInfo(ListKind::CustomerAreas).caption.toString(), QStringLiteral("NORTH"),
                                    QStringLiteral("North"), QString()},
                           areas);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fieldsUnchanged();
    EXPECT_FALSE(FormRegistry::global().isOpen(listKindInfo(ListKind::CustomerAreas).instance.toString()));
}

TEST_F(StockReportMenuTest, TheSerialNumberEnquiryListsEachLocationAndTypeOnce)
{
    db->execute("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, Location, UnitType) VALUES "
                "('00', '000', 'A100', 'S1', 'Yard', 'Pump'), ('00', '000', 'A100', 'S2', 'Depot', 'Pump'), "
                "('00', '000', 'A100', 'S3', NULL, 'Motor'), ('01', '000', 'A100', 'S9', 'Elsewhere', 'Other')");
    StockReportMenu *f = open();
    control<QComboBox>(f, "cmbReportSelection")->setCurrentText(QStringLiteral("Serial Number Report"));
    // Twice while the criteria form stays open: its lists are filled afresh, not doubled.
    for (int i = 0; i < 2; ++i) f->PrintGraph_Click();
    auto *form = FormRegistry::global().find<JobCostingEnquiry>(QStringLiteral("JobCostingEnquiry"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Serial Number Enquiry"));
    QStringList locations, types;
    for (int i = 0; i < form->locationList()->count(); ++i) locations << form->locationList()->itemText(i);
    for (int i = 0; i < form->unitTypeList()->count(); ++i) types << form->unitTypeList()->itemText(i);
    EXPECT_EQ(locations, QStringList({QStringLiteral(" "), QStringLiteral("Depot"), QStringLiteral("Yard")}));
    EXPECT_EQ(types, QStringList({QStringLiteral("Motor"), QStringLiteral("Pump")}));
    EXPECT_EQ(form->Check1(0)->text(), QStringLiteral("Location"));
    EXPECT_EQ(form->Check1(1)->text(), QStringLiteral("Type"));
    EXPECT_FALSE(form->Check1(2)->isVisibleTo(form));
}

} // namespace

// The branch list that cannot be read is reported (branch_list_failure.h).
TEST_F(StockReportMenuTest, ABranchListThatCannotOpenIsReported)
{
    expectBranchListFailureReported(open(), [&](const QString &sql) { PrimaryDB().execute(sql); });
}

// A double click, Page Down and the picture button of a stock-code box show
// the stock pick list at normal size with that box's Tag; Page Down also
// empties the list's code search, whatever it held, and puts the focus there.
TEST_F(StockReportMenuTest, TheStockCodeBoxesOpenThePickListForTheirOwnBox)
{
    const struct Case {
        const char *box, *button, *tag;
    } cases[] = {{"FromStockCode", "btnFromStockCode", "StockReportMenuFromStockCode"},
                 {"ToStockCode", "btnToStockCode", "StockReportMenuToStockCode"}};
    StockReportMenu *f = open();
    CustPickList *list = showStockPickList(f, "btnFromStockCode");
    ASSERT_NE(list, nullptr);
    for (const Case &c : cases) {
        for (OpenListBy how : {OpenListBy::DoubleClick, OpenListBy::PageDown, OpenListBy::Button}) {
            SCOPED_TRACE(std::string(c.box) + " #" + std::to_string(static_cast<int>(how)));
            list->minimise();
            list->setTag(QString());
            list->codeSearchBox()->setText(QStringLiteral("OLD"));
            auto *box = control<QLineEdit>(f, c.box);
            box->setText(QStringLiteral("A100"));
            openListBy(how, box, control<QToolButton>(f, c.button));
            EXPECT_EQ(pickList(PickListKind::StockItems), list);
            EXPECT_FALSE(list->isMinimised());
            EXPECT_EQ(list->tag(), QLatin1String(c.tag));
            const bool pageDown = how == OpenListBy::PageDown;
            EXPECT_EQ(list->codeSearchBox()->text().isEmpty(), pageDown);
            if (pageDown) { EXPECT_EQ(list->codeSearchBox()->window()->focusWidget(), list->codeSearchBox()); }
        }
    }
    // The lists' window-state changes are delivered while the database is open.
    QCoreApplication::processEvents();
}
