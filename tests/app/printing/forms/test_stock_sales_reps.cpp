// The "Stock Sales Reports" window: what the main menu sets, the costs box by
// right 42, the period boxes refused before any report runs, the trails' ID
// labels, the lists writing back, the drops and the graph options.
#include "printing/stock_sales_fixture.h"

#include "printing/forms/StockSalesReps.h"

#include "picklists/core/PickSelection.h"
#include "report/graph_canvas.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"

#include "shell/core/UserRights.h"
#include "ui/WindowPlace.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "printing/forms/branch_list_failure.h"
#include "printing/forms/open_list_by.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

class StockSalesRepsTest : public StockSalesTest {
protected:
    void SetUp() override
    {
        StockSalesTest::SetUp();
        installStockSalesRepsRows();
        db->execute("INSERT INTO [Customer Areas] (Area) VALUES ('NORTH'), ('SOUTH')");
        db->execute("INSERT INTO ProductCategories ([Product Category]) VALUES ('PAINT'), ('TOOLS')");
    }
    StockSalesReps *open()
    {
        ScriptedMsg msg(gtestMsgFailure());
        return StockSalesReps::open(db);
    }
    template <class T = QLineEdit> static T *control(QWidget *f, const char *name)
    {
        T *c = f->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString text(QWidget *f, const char *name) { return control(f, name)->text(); }
    static void choose(QWidget *f, const char *report)
    {
        control<QComboBox>(f, "cmbReportSelect")->setCurrentText(QLatin1String(report));
    }
    static void pick(SalesAgents *list, int row)
    {
        list->setCurrentBookmark(list->model()->bookmarkAt(row));
        list->DispatchListSelection();
    }
};

} // namespace

TEST_F(StockSalesRepsTest, TheMainMenuSetsTheDefaultsEveryTime)
{
    StockSalesReps *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Stock Sales Reports"));
    EXPECT_EQ(control<QComboBox>(f, "cmbReportSelect")->currentText(), QStringLiteral("Issues Report"));
    const std::pair<const char *, const char *> defaults[] = {
            {"FromStockCode", "1"},    {"ToStockCode", "ZZZZZZZZZZZZZZZ"},
            {"FromCustomerCode", "1"}, {"ToCustomerCode", "ZZZZZZ"},
            {"FromPeriod", "1"},       {"ToPeriod", "12"},
            {"RemoveLessThan", "0"}};
    for (const auto &[name, value] : defaults) EXPECT_EQ(text(f, name), QLatin1String(value)) << name;
    auto *area = control<QComboBox>(f, "Area");
    ASSERT_EQ(area->count(), 3);
    EXPECT_EQ(area->itemText(0), QStringLiteral("*"));
    EXPECT_EQ(area->itemText(2), QStringLiteral("SOUTH"));
    EXPECT_TRUE(control<QRadioButton>(f, "optPie")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(f, "chkGroupCustomerArea")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(f, "GroupSalesAcrossGroups")->isChecked());
    // The graph options wait for the summary box.
    EXPECT_FALSE(control<QGroupBox>(f, "frmGraphOptions")->isEnabled());

    // Changed, then opened again: the defaults come back, the combos are not filled twice.
    control(f, "FromPeriod")->setText("7");
    control(f, "ToStockCode")->setText("B");
    StockSalesReps *again = open();
    EXPECT_EQ(again, f);
    EXPECT_EQ(text(f, "FromPeriod"), QStringLiteral("1"));
    EXPECT_EQ(text(f, "ToStockCode"), QStringLiteral("ZZZZZZZZZZZZZZZ"));
    EXPECT_EQ(area->count(), 3);
}

TEST_F(StockSalesRepsTest, TheCostsBoxFollowsRight42)
{
    for (bool granted : {true, false}) {
        SCOPED_TRACE(granted ? "with right 42" : "without right 42");
        programState().UserRights = granted ? allRightsString() : rightsStringWithout({42});
        StockSalesReps *f = open();
        auto *costs = control<QCheckBox>(f, "ShowCosts");
        EXPECT_EQ(costs->isChecked(), granted);
        EXPECT_EQ(costs->isEnabled(), granted);
        EXPECT_EQ(f->criteria().showCosts, granted);
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(StockSalesRepsTest, BadPeriodsShowTheirMessagesAndPrintNothing)
{
    StockSalesReps *f = open();
    struct Case {
        const char *report, *from, *to;
        const char *title, *text;
        MsgIcon icon;
    } cases[] = {
            {"Issues Report", "abc", "12", "Invalid Period Specified", "Enter a period number, or * for all periods.",
             MsgIcon::Exclamation},
            {"Issues Trail", "1", "", "Invalid Period Specified", "Enter a period number, or * for all periods.",
             MsgIcon::Exclamation},
            {"Issues Graph", "1.5", "3", "Invalid Period Specified", "Enter a period number, or * for all periods.",
             MsgIcon::Exclamation},
            // The movement report takes no "*": its message does not offer it.
            {"Movement Report", "*", "12", "Invalid Period Specified", "Enter a period number in both period boxes.",
             MsgIcon::Exclamation},
            {"Movement Report", "3", "x", "Invalid Period Specified", "Enter a period number in both period boxes.",
             MsgIcon::Exclamation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.report);
        choose(f, c.report);
        control(f, "FromPeriod")->setText(QLatin1String(c.from));
        control(f, "ToPeriod")->setText(QLatin1String(c.to));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QLatin1String(c.title), vbOK, QLatin1String(c.text), c.icon, MsgButtons::OK});
        control<QPushButton>(f, "ButtonGenerateReport")->click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(lastPreview(), nullptr);
        EXPECT_FALSE(GraphCanvas::exists());
    }
}

// "Receipts Report" has no report behind it: it generates nothing and shows no
// message, whatever the period boxes hold.
TEST_F(StockSalesRepsTest, TheReceiptsReportGeneratesNothingAndSaysNothing)
{
    StockSalesReps *f = open();
    choose(f, "Receipts Report");
    control(f, "FromPeriod")->setText(QStringLiteral("1"));
    control(f, "ToPeriod")->setText(QStringLiteral("12"));
    ScriptedMsg msg(gtestMsgFailure());
    control<QPushButton>(f, "ButtonGenerateReport")->click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(lastPreview(), nullptr);
    EXPECT_FALSE(GraphCanvas::exists());
}

// The trails read the boxes as record IDs, and say so while chosen.
TEST_F(StockSalesRepsTest, TheIssueTrailFromTheWindowListsIdsOneToTwelve)
{
    StockSalesReps *f = open();
    auto *fromLabel = control<QLabel>(f, "lblFromPeriod");
    auto *toLabel = control<QLabel>(f, "lblToPeriod");
    EXPECT_EQ(fromLabel->text(), QStringLiteral("Period To Report &From (1-12 or * for all)"));
    for (const char *trail : {"Issues Trail", "Receipts Trail"}) {
        choose(f, trail);
        EXPECT_EQ(fromLabel->text(), QStringLiteral("&From Record ID"));
        EXPECT_EQ(toLabel->text(), QStringLiteral("U&p To Record ID"));
    }
    choose(f, "Movement Report");
    EXPECT_EQ(toLabel->text(), QStringLiteral("&Period To Report &To (1-12 or * for all)"));

    choose(f, "Issues Trail");
    answerPrinterForm("btnOK");
    control<QPushButton>(f, "ButtonGenerateReport")->click();
    ReportPreview *p = lastPreview();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Stock Issue Trail Report Preview"));
    // IDs 1 to 12 of company 00: 3 and 7 are another company's.
    EXPECT_EQ(p->document()->rowCount(), 10);
}

TEST_F(StockSalesRepsTest, TheListsWriteTheirPickIntoTheWindow)
{
    StockSalesReps *f = open();
    // The branch list: code and name.
    control<QToolButton>(f, "btnBranchCode")->click();
    SalesAgents *branches = listWindow(ListKind::SelectBranch);
    ASSERT_NE(branches, nullptr);
    EXPECT_EQ(branches->tag(), QStringLiteral("Stock Sales Reports"));
    pick(branches, 1);
    EXPECT_EQ(text(f, "BranchCode"), QStringLiteral("001"));
    EXPECT_EQ(text(f, "Branchname"), QStringLiteral("North"));
    EXPECT_TRUE(branches->isMinimised());
    // The product groups.
    control<QToolButton>(f, "btnProductGroup")->click();
    SalesAgents *groups = listWindow(ListKind::ProductGroups);
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->tag(), QStringLiteral("Stock Sales Reports"));
    pick(groups, 1);
    EXPECT_EQ(text(f, "ProductGroup"), QStringLiteral("TOOLS"));
    // The customer and stock pick lists, by their keys.
    struct Case {
        QStringView caption, key;
        const char *box;
    } cases[] = {
            {keys::picklists::CustomersCaption, keys::customers::StockSalesRepsFromCustomerCode, "FromCustomerCode"},
            {keys::picklists::CustomersCaption, keys::customers::StockSalesRepsToCustomerCode, "ToCustomerCode"},
            {keys::picklists::StockItemsCaption, keys::stock::StockSalesRepsFromStockCode, "FromStockCode"},
            {keys::picklists::StockItemsCaption, keys::stock::StockSalesRepsToStockCode, "ToStockCode"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        PickListSide side;
        side.caption = c.caption.toString();
        side.tag = c.key.toString();
        bool cleared = false;
        side.clearTag = [&] { cleared = true; };
        side.minimise = [] {};
        PickSelection s;
        s.caption = side.caption;
        s.code = QStringLiteral("K9");
        EXPECT_EQ(dispatchPick(side, s), PickOutcome::Handled);
        EXPECT_EQ(text(f, c.box), QStringLiteral("K9"));
        EXPECT_TRUE(cleared);
    }
}

TEST_F(StockSalesRepsTest, ARowDroppedOnABoxWritesOnlyFromItsOwnList)
{
    StockSalesReps *f = open();
    struct Case {
        const char *what, *box, *key;
        std::vector<std::pair<const char *, const char *>> expect;
    } cases[] = {
            {"a customer row on a customer box", "ToCustomerCode", "CustomersCode", {{"ToCustomerCode", "C001"}}},
            {"a customer row on a stock box writes nothing",
             "FromStockCode",
             "CustomersCode",
             {{"FromStockCode", "1"}}},
            {"a stock row on a stock box", "FromStockCode", "Stock ItemsCode", {{"FromStockCode", "C001"}}},
            {"a branch row on the group box fills the branch",
             "ProductGroup",
             "Select Branch",
             {{"BranchCode", "C001"}, {"Branchname", "Name"}, {"ProductGroup", ""}}},
            {"a group row on the branch box fills the group",
             "BranchCode",
             "Product Groups",
             {{"ProductGroup", "C001"}, {"BranchCode", ""}}},
            {"an order number row on a customer box writes nothing",
             "FromCustomerCode",
             "Customers Order Numbers",
             {{"FromCustomerCode", "1"}}},
            {"a customer row on the branch box writes nothing",
             "BranchCode",
             "CustomersCode",
             {{"BranchCode", ""}, {"ProductGroup", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMsg msg(gtestMsgFailure());
        StockSalesReps::open(db);
        for (const char *box : {"BranchCode", "Branchname", "ProductGroup"}) control(f, box)->clear();
        f->dropOn(control(f, c.box), PickDrag{QLatin1String(c.key), QStringLiteral("C001"), QStringLiteral("Name"), {}},
                  nullptr);
        for (const auto &[box, value] : c.expect) EXPECT_EQ(text(f, box), QLatin1String(value)) << box;
    }
}

// A customer or stock row dropped on the branch or product group box writes
// nothing, and its pick list is not unloaded: it minimises and clears its Tag,
// so that it neither goes nor later writes its pick into the box it was opened for.
TEST_F(StockSalesRepsTest, APickListsRowDroppedOnTheBranchBoxMinimisesThatList)
{
    StockSalesReps *f = open();
    const struct {
        const char *button, *box, *key;
        PickListKind kind;
    } cases[] = {{"btnFromCustCode", "BranchCode", "CustomersCode", PickListKind::Customers},
                 {"btnToStockCode", "ProductGroup", "Stock ItemsCode", PickListKind::StockItems}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        control<QToolButton>(f, c.button)->click();
        QPointer<CustPickList> list = pickListInstance(c.kind);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->tag().isEmpty());
        f->dropOn(control(f, c.box), PickDrag{QLatin1String(c.key), QStringLiteral("C001"), QStringLiteral("Name"), {}},
                  list);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        ASSERT_FALSE(list.isNull());
        EXPECT_TRUE(list->isMinimised());
        EXPECT_TRUE(list->tag().isEmpty());
        EXPECT_EQ(text(f, "BranchCode"), QString());
        EXPECT_EQ(text(f, "ProductGroup"), QString());
    }
}

// Clicking the summary box with the mouse enables the graph options; the keyboard leaves them.
TEST_F(StockSalesRepsTest, TheSummaryBoxClickedWithTheMouseEnablesTheGraphOptions)
{
    StockSalesReps *f = open();
    f->show();
    auto *summary = control<QCheckBox>(f, "SummaryOnly");
    const char *options[] = {"frmGraphOptions", "optBar", "opt3DBar", "optPie", "optGraphSales", "optGraphGP"};
    auto enabled = [&](bool on) {
        for (const char *o : options) EXPECT_EQ(control<QWidget>(f, o)->isEnabled(), on) << o;
    };
    auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), summary->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), summary->mapToGlobal(QPointF(4, 4)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(summary, &press);
        QCoreApplication::sendEvent(summary, &release);
        QCoreApplication::processEvents();
    };
    click();
    EXPECT_TRUE(summary->isChecked());
    enabled(true);
    // The keyboard: unticked, the options stay enabled.
    summary->setFocus();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(summary, &space);
    QCoreApplication::sendEvent(summary, &spaceUp);
    QCoreApplication::processEvents();
    EXPECT_FALSE(summary->isChecked());
    enabled(true);
    click();
    click();
    EXPECT_FALSE(summary->isChecked());
    enabled(false);
}

// The branch list that cannot be read is reported (branch_list_failure.h).
TEST_F(StockSalesRepsTest, ABranchListThatCannotOpenIsReported)
{
    expectBranchListFailureReported(open(), [&](const QString &sql) { db->execute(sql); });
}

// The graph from the window: the customer order, the agent grouping, gross
// profit and the 2D bar reach the graph as chosen (issues to a job and another
// company's issues left out).
TEST_F(StockSalesRepsTest, TheGraphTakesTheWindowsGroupingMeasureAndKind)
{
    StockSalesReps *f = open();
    control(f, "FromPeriod")->setText(QStringLiteral("*"));
    control(f, "ToPeriod")->setText(QStringLiteral("*"));
    control<QRadioButton>(f, "ValueSalesCustomerStock")->setChecked(true);
    control<QRadioButton>(f, "chkGroupCustomerAgent")->setChecked(true);
    control<QRadioButton>(f, "optGraphGP")->setChecked(true);
    control<QRadioButton>(f, "optBar")->setChecked(true);
    choose(f, "Issues Graph");
    {
        ScriptedMsg msg(gtestMsgFailure());
        control<QPushButton>(f, "ButtonGenerateReport")->click();
    }
    ASSERT_TRUE(GraphCanvas::exists());
    // The graph opens inside the main window, as a report's preview does.
    QPointer<QMdiSubWindow> frame = formSubWindow(GraphCanvas::instance());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->mdiArea(), &area);
    EXPECT_TRUE(frame->isVisibleTo(&area));
    const GraphSpec g = GraphCanvas::instance()->graph();
    EXPECT_EQ(g.bottomTitle, QStringLiteral("Relative Product Type Gross Profit"));
    EXPECT_EQ(g.graphType, int(GraphSpec::Bar2D));
    ASSERT_EQ(g.numPoints, 2);
    EXPECT_EQ(g.pointAt(1, 1)->label, QStringLiteral("R1"));
    EXPECT_EQ(g.pointAt(1, 1)->value, 295);
    EXPECT_EQ(g.pointAt(1, 2)->value, 450);
    // Its Exit unloads it with its frame: no empty frame is left in the area.
    control<QPushButton>(GraphCanvas::instance(), "Exit")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(GraphCanvas::exists());
    EXPECT_FALSE(frame);
}

// A branch or product group row dropped on the branch or group box unloads the
// list window it came from, whichever box it falls on, as does a row of any
// other list window (which writes nothing).
TEST_F(StockSalesRepsTest, ARowDroppedOnTheBranchOrGroupBoxUnloadsItsListWindow)
{
    StockSalesReps *f = open();
    const struct {
        const char *what, *button, *box;
        ListKind kind;
        const char *key, *code, *name;
        const char *field, *value;
    } cases[] = {
            {"a branch row on the group box", "btnBranchCode", "ProductGroup", ListKind::SelectBranch, "Select Branch",
             "001", "North", "BranchCode", "001"},
            {"a group row on the branch box", "btnProductGroup", "BranchCode", ListKind::ProductGroups,
             "Product Groups", "TOOLS", "", "ProductGroup", "TOOLS"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        control<QToolButton>(f, c.button)->click();
        SalesAgents *list = listWindow(c.kind);
        ASSERT_NE(list, nullptr);
        f->dropOn(control(f, c.box), PickDrag{QLatin1String(c.key), QLatin1String(c.code), QLatin1String(c.name), {}},
                  list);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(text(f, c.field), QLatin1String(c.value));
        EXPECT_FALSE(FormRegistry::global().isOpen(listKindInfo(c.kind).instance.toString()));
    }
    // A row of another list window: nothing written, that window unloaded too.
    control<QToolButton>(f, "btnBranchCode")->click();
    SalesAgents *branches = listWindow(ListKind::SelectBranch);
    ASSERT_NE(branches, nullptr);
    control(f, "BranchCode")->clear();
    f->dropOn(control(f, "BranchCode"), PickDrag{QStringLiteral("Sales Agents"), QStringLiteral("R1"), {}, {}},
              branches);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(text(f, "BranchCode"), QString());
    EXPECT_FALSE(FormRegistry::global().isOpen(listKindInfo(ListKind::SelectBranch).instance.toString()));
}

// A double click, Page Down and the picture button open the customer or stock
// list with this window's key for the box; Page Down in a stock box also
// empties the list's code search and puts the focus there.
TEST_F(StockSalesRepsTest, TheCodeBoxesOpenTheirListForTheirOwnBox)
{
    const struct Case {
        const char *box, *button;
        PickListKind kind;
        QStringView key;
    } cases[] = {
            {"FromCustomerCode", "btnFromCustCode", PickListKind::Customers,
             keys::customers::StockSalesRepsFromCustomerCode},
            {"ToCustomerCode", "btnToCustCode", PickListKind::Customers, keys::customers::StockSalesRepsToCustomerCode},
            {"FromStockCode", "btnFromStockCode", PickListKind::StockItems, keys::stock::StockSalesRepsFromStockCode},
            {"ToStockCode", "btnToStockCode", PickListKind::StockItems, keys::stock::StockSalesRepsToStockCode}};
    StockSalesReps *f = open();
    for (const Case &c : cases) {
        for (OpenListBy how : {OpenListBy::DoubleClick, OpenListBy::PageDown, OpenListBy::Button}) {
            SCOPED_TRACE(std::string(c.box) + " #" + std::to_string(static_cast<int>(how)));
            CustPickList *list = pickListInstance(c.kind);
            ASSERT_NE(list, nullptr);
            list->minimise();
            list->codeSearchBox()->setText(QStringLiteral("OLD"));
            openListBy(how, control(f, c.box), control<QToolButton>(f, c.button));
            EXPECT_FALSE(list->isMinimised());
            EXPECT_EQ(list->tag(), c.key.toString());
            const bool searchCleared = how == OpenListBy::PageDown && c.kind == PickListKind::StockItems;
            EXPECT_EQ(list->codeSearchBox()->text().isEmpty(), searchCleared);
            if (searchCleared) { EXPECT_EQ(list->codeSearchBox()->window()->focusWidget(), list->codeSearchBox()); }
        }
    }
    // The lists' window-state changes are still queued by the platform: they
    // are delivered now, while the lists' database is open, not in a later
    // case's event loop.
    QCoreApplication::processEvents();
}
