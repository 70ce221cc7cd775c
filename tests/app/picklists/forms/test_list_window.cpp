#include "picklists/picklists_fixture.h"

#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/MasterLookups.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/list_rows.h"

#include "accounts/forms/AccountSteps.h"
#include "shell/core/UserRights.h"
#include "shell/forms/MainMenuCommands.h"

#include "db/recordset.h"
#include "ui/RecordBinder.h"
#include "picklists/list_row_typing.h"
#include "picklists/window_system_click.h"
#include "ui/testing/close_forms.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <vector>

namespace {

class ListWindowTest : public PickListsFixture {
protected:
    void TearDown() override
    {
        for (const char *tag : {"Cashbook", "Stock Reports", "*"}) removeListRow(ListKind::SelectBranch, tag);
        removeListRow(ListKind::CommissionStructure, kAnyTag);
        PickListsFixture::TearDown();
    }
    // The Sales Agents list as its opener sets it up: three columns hidden, editable.
    SalesAgents *salesAgents(const QString &tag = QStringLiteral("MainMenu"))
    {
        SalesAgents *list = listWindow(ListKind::SalesAgents);
        list->setCaption("Sales Agents");
        GridColumn id, company, branch, agent;
        id.field = "ID";
        id.visible = false;
        company.field = "CompanyCode";
        company.visible = false;
        branch.field = "BranchCode";
        branch.visible = false;
        agent.field = "Sales Agent";
        agent.heading = "Sales Agent";
        agent.locked = false;
        list->model()->setColumns({id, company, branch, agent});
        list->setRecordset(std::make_unique<Recordset>(*db, "SELECT * FROM [Sales Agents] ORDER BY [Sales Agent]"));
        list->setEditing(true, true, false);
        list->setSearch(listKindInfo(ListKind::SalesAgents).search);
        list->setTag(tag);
        list->showList();
        return list;
    }
    // The customer's units list of three units, A1, B2 and C3, as its opener shows it.
    SalesAgents *customersUnitsList()
    {
        SalesAgents *units = listWindow(ListKind::UnitsAtCustomer);
        units->setCaption("Units And Serial Numbers At This Customer");
        units->model()->setColumns({GridColumn::of("SerialNo", "SerialNo", 2000)});
        units->setRecordset(std::make_unique<Recordset>(
                *db, "SELECT 'A1' AS SerialNo UNION ALL SELECT 'B2' UNION ALL SELECT 'C3'", RecordsetType::Snapshot));
        units->showList();
        return units;
    }
    // The serial numbers of the units marked, in code order, joined by commas.
    static QString markedUnits(SalesAgents *units)
    {
        QStringList serials;
        for (const QModelIndex &row : units->grid()->selectionModel()->selectedRows())
            serials << units->model()->value(row.row(), "SerialNo").toText();
        serials.sort();
        return serials.join(',');
    }
    static QLineEdit *edit(QWidget *w, const char *name)
    {
        return w->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
};

TEST_F(ListWindowTest, ANewSalesAgentTakesTheCompanyAndTheMainBranch)
{
    programState().CurrentCompanyCode = "01";
    SalesAgents *list = salesAgents();
    RecordsetModel *m = list->model();
    const int line = m->newRowLine();
    ASSERT_EQ(line, 0); // an empty list: the new-row line only
    ASSERT_TRUE(m->setData(m->index(line, 3), "O'Hara \"Jr\""));
    ASSERT_TRUE(m->submitRow());
    EXPECT_EQ(scalar("SELECT CompanyCode || '/' || BranchCode || '/' || [Sales Agent] FROM [Sales Agents]").toText(),
              "01/000/O'Hara \"Jr\"");
    EXPECT_EQ(m->rowCount(), 2); // the row and a new-row line
    EXPECT_EQ(m->cellText(0, 3), "O'Hara \"Jr\"");
}

TEST_F(ListWindowTest, AFullTextCellRefusesTheNextKey)
{
    sql("INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('00', '000', 'Adams')");
    SalesAgents *list = salesAgents();
    QTableView *grid = list->grid();
    grid->setCurrentIndex(list->model()->index(0, 3));
    grid->edit(grid->currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor) editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QString(50, u'x')); // the column holds 50
    editor->deselect();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Tavora", vbOK, "Cannot enter any more data into this column.", MsgIcon::Exclamation, MsgButtons::OK});
    keys_test::keyClick(editor, Qt::Key_Y, Qt::NoModifier, "y");
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(editor->text().size(), 49);
}

TEST_F(ListWindowTest, TheSearchBoxMovesToTheFirstRowAtOrAfterTheText)
{
    sql("INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('00', '000', 'Adams'), ('00', "
        "'000', 'Brown'), ('00', '000', 'Carter'), ('00', '000', 'O''Hara \"Jr\"'), ('00', '000', 'O''Neil; Co')");
    SalesAgents *list = salesAgents();
    list->searchBox()->setText("b");
    EXPECT_EQ(list->recordset()->value("Sales Agent").toText(), "Brown");
    list->searchBox()->setText("Zed");
    EXPECT_EQ(list->recordset()->value("Sales Agent").toText(), "Brown"); // nothing at or after: no move
    list->searchBox()->setText(" ");
    EXPECT_EQ(list->recordset()->value("Sales Agent").toText(), "Adams");

    // Quotes and semicolons are text like any other.
    const char *searches[][2] = {{"O'H", "O'Hara \"Jr\""},
                                 {"O'Hara \"", "O'Hara \"Jr\""},
                                 {"O'Hara \"K", "O'Neil; Co"},
                                 {"O'Neil;", "O'Neil; Co"}};
    for (const auto &c : searches) {
        list->searchBox()->setText(QString::fromUtf8(c[0]));
        EXPECT_EQ(list->recordset()->value("Sales Agent").toText(), QString::fromUtf8(c[1])) << c[0];
    }
}

TEST_F(ListWindowTest, AShownSearchBoxStandsBesideExitInsideTheWindow)
{
    // The Sales Agents list takes its search before it is shown, the job card
    // list after: either way the box lies whole inside the window, level with Exit.
    for (SalesAgents *list : {salesAgents(), ShowJobCardPickList({})}) {
        const QLineEdit *box = list->searchBox();
        const QPushButton *exit = list->exitButton();
        ASSERT_TRUE(box->isVisibleTo(list)) << list->caption().toStdString();
        EXPECT_TRUE(list->rect().contains(box->geometry())) << list->caption().toStdString();
        EXPECT_GT(box->x(), exit->geometry().right()) << list->caption().toStdString();
        EXPECT_EQ(box->geometry().bottom(), exit->geometry().bottom()) << list->caption().toStdString();
    }
}

TEST_F(ListWindowTest, JobCardsAndQuotesSearchByTheirNumbers)
{
    addDebtor("00", "000", "C1", "x");
    for (const char *n : {"9", "40000", "105", "150", "32768"})
        db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', '000', ?, 'C1')",
                    {Variant(n)});
    SalesAgents *jobs = ShowJobCardPickList({});
    EXPECT_TRUE(jobs->searchBox()->isVisibleTo(jobs));
    jobs->searchBox()->setText("105");
    EXPECT_EQ(jobs->recordset()->value("JobCardNo").toText(), "105");
    jobs->searchBox()->setText("106");
    EXPECT_EQ(jobs->recordset()->value("JobCardNo").toText(), "150"); // the lowest number not below it
    jobs->searchBox()->setText("32767");
    EXPECT_EQ(jobs->recordset()->value("JobCardNo").toText(), "32768");
    jobs->searchBox()->setText("1x");
    EXPECT_EQ(jobs->recordset()->value("JobCardNo").toText(), "32768"); // no whole number: no move

    sql("INSERT INTO Quotes (QuoteNo, StockCode, CompanyCode, BranchCode, CustCode) VALUES ('099', 'Customer', '00', "
        "'000', 'C1'), ('110', 'Customer', '00', '000', 'C1'), ('105', 'Customer', '00', '000', 'C1')");
    SalesAgents *quotes = ShowCustomerQuotePickList({});
    EXPECT_EQ(quotes->tag(), "Customers");
    quotes->searchBox()->setText("105");
    EXPECT_EQ(quotes->recordset()->value("QuoteNo").toText(), "105");
    quotes->searchBox()->setText("100");
    EXPECT_EQ(quotes->recordset()->value("QuoteNo").toText(), "105"); // the first in list order (newest first)
}

// A stand-in target with named boxes.
QWidget *standIn(const char *instance, std::initializer_list<const char *> boxes)
{
    auto *w = new QWidget;
    for (const char *b : boxes) {
        auto *e = new QLineEdit(w);
        e->setObjectName(QString::fromLatin1(b));
    }
    FormRegistry::global().adopt(QString::fromLatin1(instance), w);
    return w;
}

void branchRowInto(const char *tag, const char *instance, TagClear clear)
{
    ListRow row;
    row.tag = QString::fromLatin1(tag);
    row.target = QString::fromLatin1(instance);
    row.clear = clear;
    row.steps = [](QWidget *t, const ListSelection &s) {
        pickrow::write(t, u"BranchCode", s.column(0));
        pickrow::write(t, u"Branchname", s.column(1));
    };
    row.after = AfterPick::Minimise;
    addListRow(ListKind::SelectBranch, std::move(row));
}

TEST_F(ListWindowTest, BranchPicksClearTheTagOrKeepItByTheirRow)
{
    QWidget *cash = standIn("CashBook", {"BranchCode", "Branchname"});
    QWidget *reports = standIn("StockReportMenu", {"BranchCode", "Branchname"});
    branchRowInto("Cashbook", "CashBook", TagClear::First);
    branchRowInto("Stock Reports", "StockReportMenu", TagClear::None);

    ShowBranchPickList("Cashbook");
    SalesAgents *list = listWindow(ListKind::SelectBranch);
    EXPECT_EQ(list->tag(), "Cashbook");
    EXPECT_EQ(list->model()->cellText(1, 0), "001");
    list->setCurrentBookmark(list->model()->bookmarkAt(1));
    list->DispatchListSelection();
    EXPECT_EQ(edit(cash, "BranchCode")->text(), "001");
    EXPECT_EQ(edit(cash, "Branchname")->text(), "North");
    EXPECT_EQ(list->tag(), "");
    EXPECT_TRUE(list->isMinimised());
    edit(cash, "BranchCode")->clear();
    list->showList();
    list->DispatchListSelection(); // the Tag is gone: nothing
    EXPECT_EQ(edit(cash, "BranchCode")->text(), "");

    ShowBranchPickList("Stock Reports");
    list->DispatchListSelection();
    EXPECT_EQ(edit(reports, "BranchCode")->text(), "000");
    EXPECT_EQ(list->tag(), "Stock Reports");
    edit(reports, "BranchCode")->clear();
    list->showList();
    list->DispatchListSelection(); // kept: it writes again
    EXPECT_EQ(edit(reports, "BranchCode")->text(), "000");

    // Keys are exact; an unknown context opens an empty list with an empty Tag.
    ShowBranchPickList("invoice - CustomerCustomer");
    EXPECT_EQ(list->tag(), "");
    EXPECT_TRUE(list->isEmptyList());
    // A closed target gets nothing and the Tag is cleared.
    ShowBranchPickList("Cashbook");
    delete cash;
    list->DispatchListSelection();
    EXPECT_EQ(list->tag(), "");
}

TEST_F(ListWindowTest, AReconciliationPeriodTakesItsDatesByNumberWhereverTheListIsScrolled)
{
    // Periods 1 to 12 ending on the month ends of March 2024 to February 2025,
    // stored out of order.
    for (int p = 12; p >= 1; --p) {
        const QDate m = QDate(2024, 3, 1).addMonths(p - 1);
        sql("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, '00')",
            {Variant(p), Variant(vb::Date(QDate(m.year(), m.month(), m.daysInMonth())))});
    }
    registerListRows();
    QWidget *reconcile = standIn("Reconcile", {"FinPeriod", "ToDate", "FromDate", "CodeSelect", "NameSelect"});
    struct Case {
        const char *tag;
        int pickedRow; // the row picked (period = row + 1)
        int topRow;    // the row scrolled to the top of the grid
        const char *finPeriod, *toDate, *fromDate;
    } cases[] = {
            {"Bank Reconciliation", 3, 3, "4", "6/30/2024", "6/1/2024"},
            {"Bank Reconciliation", 3, 0, "4", "6/30/2024", "6/1/2024"},
            {"Creditors Reconciliation", 3, 2, "4", "6/30/2024", "6/1/2024"},
            {"Creditors Reconciliation", 0, 0, "1", "3/31/2024", "3/1/2024"},
            {"Bank Reconciliation", 11, 9, "12", "2/28/2025", "2/1/2025"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " row " + std::to_string(c.pickedRow));
        for (const char *box : {"FinPeriod", "ToDate", "FromDate"}) edit(reconcile, box)->clear();
        SalesAgents *list = ShowFinancialCalendar(false, c.tag);
        list->grid()->resize(list->grid()->width(), 80);
        list->grid()->scrollTo(list->model()->index(c.topRow, 1), QAbstractItemView::PositionAtTop);
        list->setCurrentBookmark(list->model()->bookmarkAt(c.pickedRow));
        list->grid()->scrollTo(list->model()->index(c.topRow, 1), QAbstractItemView::PositionAtTop);
        list->DispatchListSelection();
        EXPECT_EQ(edit(reconcile, "FinPeriod")->text(), c.finPeriod);
        EXPECT_EQ(edit(reconcile, "ToDate")->text(), c.toDate);
        EXPECT_EQ(edit(reconcile, "FromDate")->text(), c.fromDate);
        EXPECT_FALSE(FormRegistry::global().isOpen("FinancialCalendarList"));
    }
    // The routine procedures' calendar (no reconciliation Tag) writes nothing.
    edit(reconcile, "FinPeriod")->clear();
    ShowFinancialCalendar(true)->DispatchListSelection();
    EXPECT_EQ(edit(reconcile, "FinPeriod")->text(), "");

    // The bank account: code and name, whatever the Tag.
    ListSelection bank;
    bank.columnTexts = {"B100", "Main Bank"};
    ListSide side;
    side.caption = "Select Cashbook";
    side.tag = "anything";
    EXPECT_EQ(dispatchListPick(side, bank), ListOutcome::Handled);
    EXPECT_EQ(edit(reconcile, "CodeSelect")->text(), "B100");
    EXPECT_EQ(edit(reconcile, "NameSelect")->text(), "Main Bank");
}

TEST_F(ListWindowTest, ClosingTheCalendarNeverLeavesItEmptyEvenWhenAWriteFails)
{
    for (int p = 1; p <= 12; ++p) {
        const QDate m = QDate(2024, 3, 1).addMonths(p - 1);
        sql("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, '00')",
            {Variant(p), Variant(vb::Date(QDate(m.year(), m.month(), m.daysInMonth())))});
    }
    const auto calendar = [&] {
        return scalar("SELECT count(*) || ':' || group_concat(Period || '=' || PeriodEndDate, ',') FROM (SELECT * "
                      "FROM FinancialCalendar ORDER BY Period)")
                .toText();
    };
    const QString before = calendar();
    ASSERT_TRUE(before.startsWith("12:1=2024-03-31,2=2024-04-30,"));
    EXPECT_EQ(calendarService().current().at(1).endDate, std::optional<vb::Date>(vb::Date(2024, 4, 30)));

    // Another clerk holds the calendar: the edited row cannot be written.
    db->executeScript("CREATE TRIGGER held BEFORE UPDATE ON FinancialCalendar BEGIN SELECT RAISE(ABORT, 'held'); END;");
    SalesAgents *list = ShowFinancialCalendar();
    RecordsetModel *m = list->model();
    ASSERT_TRUE(m->setData(m->index(1, 2), "4/15/2024"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Tavora", vbOK});
        list->Exit_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_TRUE(FormRegistry::global().isOpen("FinancialCalendarList"));
    EXPECT_EQ(calendar(), before);

    // Escape drops the edit; the window then closes and the calendar is whole.
    keys_test::keyClick(list->grid(), Qt::Key_Escape);
    list->Exit_Click();
    EXPECT_FALSE(FormRegistry::global().isOpen("FinancialCalendarList"));
    EXPECT_EQ(calendar(), before);

    // A saved edit reaches the held calendar when the window closes.
    db->executeScript("DROP TRIGGER held;");
    list = ShowFinancialCalendar();
    m = list->model();
    ASSERT_TRUE(m->setData(m->index(1, 2), "4/15/2024"));
    list->Exit_Click();
    EXPECT_EQ(scalar("SELECT count(*) FROM FinancialCalendar").toLongLong(), 12);
    EXPECT_EQ(calendarService().current().at(1).endDate, std::optional<vb::Date>(vb::Date(2024, 4, 15)));

    // While the program quits, a row that cannot be written never holds it up.
    db->executeScript("CREATE TRIGGER held BEFORE UPDATE ON FinancialCalendar BEGIN SELECT RAISE(ABORT, 'held'); END;");
    const QString saved = calendar();
    list = ShowFinancialCalendar();
    m = list->model();
    ASSERT_TRUE(m->setData(m->index(2, 2), "5/20/2024"));
    FormRegistry::global().beginQuit();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Tavora", vbOK});
    list->Exit_Click();
    EXPECT_TRUE(msg.done());
    FormRegistry::global().endQuit();
    EXPECT_FALSE(FormRegistry::global().isOpen("FinancialCalendarList"));
    EXPECT_EQ(calendar(), saved);
}

// A double click on a cell of a list grid, as the mouse makes it.
void doubleClickCell(QTableView *grid, int row, int column)
{
    const QPointF at = grid->visualRect(grid->model()->index(row, column)).center();
    const QPointF global = grid->viewport()->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &e);
    }
}

// A caller waiting for a pick of the Sales Agents list under the Tag "Caller":
// the agent picked lands in its Agent box (remove the row with
// removeListRow(ListKind::SalesAgents, "Caller")).
QWidget *agentCaller()
{
    QWidget *caller = standIn("AgentCaller", {"Agent"});
    ListRow row;
    row.tag = "Caller";
    row.target = "AgentCaller";
    row.steps = [](QWidget *t, const ListSelection &s) { pickrow::write(t, u"Agent", s.column(3)); };
    row.after = AfterPick::Stays;
    addListRow(ListKind::SalesAgents, std::move(row));
    return caller;
}

// The cell editor open in a list's grid (nullptr when none).
QLineEdit *cellEditor(SalesAgents *list)
{
    const QModelIndex current = list->grid()->currentIndex();
    return current.isValid() ? qobject_cast<QLineEdit *>(list->grid()->indexWidget(current)) : nullptr;
}

// The first row typed into an empty list is saved when the clerk leaves the
// grid for the search box, the cell editor still open.
TEST_F(ListWindowTest, TheFirstRowOfAnEmptyListIsSavedOnLeavingTheGrid)
{
    ScriptedMsg msg(gtestMsgFailure());
    SalesAgents *list = salesAgents();
    QApplication::setActiveWindow(list->window());
    ASSERT_EQ(list->model()->newRowLine(), 0); // the new-row line only
    list->grid()->setFocus();
    doubleClickCell(list->grid(), 0, 3);
    QLineEdit *editor = cellEditor(list);
    ASSERT_NE(editor, nullptr);
    editor->setText("Baker");
    edit(list, "txtSearchText")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(scalar("SELECT group_concat(CompanyCode || '|' || [Sales Agent], ',') FROM [Sales Agents]").toText(),
              "00|Baker");
    EXPECT_TRUE(FormRegistry::global().isOpen("SalesAgents"));
    EXPECT_TRUE(msg.done());
}

TEST_F(ListWindowTest, ADoubleClickEnterOrAPickByCodeTakesARowForAWaitingCallerAndNeverTheNewRowLine)
{
    sql("INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('00', '000', 'Adams'), "
        "('00', '000', 'Brown')");
    QWidget *caller = agentCaller();
    enum Gesture { DoubleClick, Enter, Code };
    struct Case {
        const char *tag;
        Gesture gesture;
        int row;           // the new-row line: 2, and 3 once Cole is added
        const char *typed; // typed into the row first (the editor closed again), or nothing
        const char *picked;
        bool editor;
    } cases[] = {
            {"Caller", DoubleClick, 1, nullptr, "Brown", false}, // a caller waits: the row is picked, nothing edited
            {"MainMenu", DoubleClick, 1, nullptr, "", true},     // no caller for this Tag: the cell is edited
            {"Caller", DoubleClick, 2, nullptr, "", true},       // the new-row line holds no row to pick
            {"caller", DoubleClick, 0, nullptr, "", true},       // keys are exact
            {"Caller", Enter, 0, nullptr, "Adams", false},       // Enter picks a row
            {"Caller", Enter, 2, nullptr, "", false},            // and nothing on the new-row line (Brown was current)
            {"Caller", Enter, 2, "Cole", "Cole", false},         // a row typed there is saved, then picked
            {"Caller", Code, 0, nullptr, "Adams", false},        // a pick started by code (DispatchListSelection)
            {"Caller", Code, 3, nullptr, "", false},             // refuses the blank new-row line as Enter does
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.gesture == Enter ? " Enter" : c.gesture == Code ? " code" : " double click") +
                     " row " + std::to_string(c.row));
        edit(caller, "Agent")->clear();
        SalesAgents *list = salesAgents(c.tag);
        RecordsetModel *m = list->model();
        if (c.gesture == DoubleClick) {
            doubleClickCell(list->grid(), c.row, 3);
        } else {
            list->grid()->setCurrentIndex(m->index(1, 3));
            list->grid()->setCurrentIndex(m->index(c.row, 3));
            if (c.typed) {
                ASSERT_TRUE(m->setData(m->index(c.row, 3), c.typed));
            }
            if (c.gesture == Enter)
                keys_test::keyClick(list->grid(), Qt::Key_Return);
            else
                list->DispatchListSelection();
        }
        EXPECT_EQ(edit(caller, "Agent")->text(), c.picked);
        EXPECT_EQ(cellEditor(list) != nullptr, c.editor);
        list->Exit_Click();
        EXPECT_FALSE(FormRegistry::global().isOpen("SalesAgents"));
    }
    // Only the row typed was added; nothing else changed.
    EXPECT_EQ(scalar("SELECT group_concat([Sales Agent], ',') FROM [Sales Agents]").toText(), "Adams,Brown,Cole");
    removeListRow(ListKind::SalesAgents, "Caller");
}

TEST_F(ListWindowTest, ARightClickMakesItsRowCurrentAsALeftClickDoesBeforeTheMenuActs)
{
    programState().UserRights = QStringLiteral("-1").repeated(45);
    sql("INSERT INTO [Customer Areas] (Area) VALUES ('East'), ('North'), ('West')");
    // The row the context menu finds current when it opens ("new": the new-row line).
    QStringList menus;
    listContextMenuHook() = [&](SalesAgents &list, const QString &tag, QPoint) {
        const bool newRow = list.grid()->currentIndex().row() == list.model()->newRowLine();
        menus << tag + ':' + (newRow ? QStringLiteral("new") : list.currentSelection().column(0));
    };
    OpenCustomerAreasList("MainMenu");
    SalesAgents *areas = listWindow(ListKind::CustomerAreas);
    RecordsetModel *m = areas->model();
    const auto areasStored = [&] { return scalar("SELECT group_concat(Area, ',') FROM [Customer Areas]").toText(); };

    // East is current; each right click acts on its row, below the rows on the current one.
    const struct {
        int row; // -1: below the last row (3 is the new-row line)
        const char *menu;
    } cases[] = {{2, "West"}, {-1, "West"}, {0, "East"}, {0, "East"}, {3, "new"}, {-1, "new"}, {1, "North"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const QPoint at = mouse_test::rightPress(areas->grid(), c.row);
        if (c.row < 0) {
            ASSERT_FALSE(areas->grid()->indexAt(at).isValid());
        }
        ASSERT_EQ(menus.size(), 1);
        EXPECT_EQ(menus.takeFirst(), QStringLiteral("MainMenuCustomer Areas:") + c.menu);
    }

    // The row being left is saved first, as a left click saves it.
    ASSERT_TRUE(m->setData(m->index(1, 0), "Northern"));
    mouse_test::rightPress(areas->grid(), 2);
    EXPECT_EQ(menus.takeFirst(), "MainMenuCustomer Areas:West");
    EXPECT_EQ(areasStored(), "East,Northern,West");

    // A row that cannot be saved keeps the grid on it, and no menu opens.
    db->executeScript("CREATE TRIGGER held BEFORE UPDATE ON [Customer Areas] BEGIN SELECT RAISE(ABORT, 'held'); END;");
    ASSERT_TRUE(m->setData(m->index(2, 0), "Western"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Tavora", vbOK});
    mouse_test::rightPress(areas->grid(), 0);
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(menus.isEmpty());
    EXPECT_EQ(areas->grid()->currentIndex().row(), 2);
    EXPECT_TRUE(m->rowBinder()->isDirty());
    db->executeScript("DROP TRIGGER held;");
    mouse_test::rightPress(areas->grid(), 0); // now it saves
    EXPECT_EQ(menus.takeFirst(), "MainMenuCustomer Areas:East");
    EXPECT_EQ(areasStored(), "East,Northern,Western");
    listContextMenuHook() = {};

    // The Sales Agents list's own menu acts on the agent right-clicked.
    sql("INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('00', '000', 'Adams'), "
        "('00', '000', 'Brown')");
    SalesAgents *agents = salesAgents();
    mouse_test::rightPress(agents->grid(), 1, 3);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "SalesAgentMenu");
    menu->findChild<QAction *>("SalesAgentMenuCommissionStruct")->trigger();
    menu->close();
    EXPECT_EQ(listWindow(ListKind::CommissionStructure)->caption(), "Sales Agent Commission Structure For Brown");
}

TEST_F(ListWindowTest, ARowWhoseSaveIsRefusedStaysCurrentWhenLeftByAClickOrAKey)
{
    sql("INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('00', '000', 'Adams'), "
        "('00', '000', 'Brown'), ('00', '000', 'Cole')");
    QWidget *caller = agentCaller();
    SalesAgents *list = salesAgents("Caller");
    RecordsetModel *m = list->model();
    QTableView *grid = list->grid();
    QLineEdit *picked = edit(caller, "Agent");
    db->executeScript("CREATE TRIGGER held BEFORE UPDATE ON [Sales Agents] BEGIN SELECT RAISE(ABORT, 'held'); END;");

    enum Gesture { LeftClick, Down };
    for (const Gesture gesture : {LeftClick, Down}) {
        SCOPED_TRACE(gesture == LeftClick ? "left click" : "Down");
        picked->clear();
        grid->setCurrentIndex(m->index(1, 3)); // Brown
        ASSERT_TRUE(m->setData(m->index(1, 3), "Browne"));
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect({"Tavora", vbOK});
            if (gesture == LeftClick)
                mouse_test::leftClick(grid, 2, 3);
            else
                keys_test::keyClick(grid, Qt::Key_Down);
            EXPECT_TRUE(msg.done());
        }
        // The grid is back on the row the recordset stands on, selected, its edits kept.
        EXPECT_EQ(grid->currentIndex().row(), 1);
        EXPECT_EQ(m->currentRow(), 1);
        EXPECT_TRUE(grid->selectionModel()->isRowSelected(1));
        EXPECT_FALSE(grid->selectionModel()->isRowSelected(2));
        EXPECT_TRUE(m->rowBinder()->isDirty());
        {
            // Enter tries the save again and picks nothing while it is refused.
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect({"Tavora", vbOK});
            keys_test::keyClick(grid, Qt::Key_Return);
            EXPECT_TRUE(msg.done());
            EXPECT_EQ(picked->text(), "");
        }
        // Escape drops the edits; Enter then picks the row the grid shows.
        keys_test::keyClick(grid, Qt::Key_Escape);
        keys_test::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(picked->text(), "Brown");
        EXPECT_EQ(m->cellText(grid->currentIndex().row(), 3), "Brown");
    }
    db->executeScript("DROP TRIGGER held;");
    // With nothing refused a click and Down move as always.
    mouse_test::leftClick(grid, 0, 3);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    keys_test::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(m->currentRow(), 1);
    EXPECT_EQ(scalar("SELECT group_concat([Sales Agent], ',') FROM [Sales Agents]").toText(), "Adams,Brown,Cole");
    removeListRow(ListKind::SalesAgents, "Caller");
}

TEST_F(ListWindowTest, ClosingWithAnOpenCellEditorSavesItsTextOrKeepsTheWindow)
{
    sql("INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('00', '000', 'Adams')");
    const auto agents = [&] { return scalar("SELECT group_concat([Sales Agent], ',') FROM [Sales Agents]").toText(); };
    const auto typeIntoCell = [](SalesAgents *list, const QString &text) {
        doubleClickCell(list->grid(), 0, 3);
        QLineEdit *editor = cellEditor(list);
        if (editor) editor->setText(text);
        return editor != nullptr;
    };
    ScriptedMsg msg(gtestMsgFailure());

    // The close box with the editor still open: its text is saved.
    SalesAgents *list = salesAgents();
    ASSERT_TRUE(typeIntoCell(list, "Baker"));
    EXPECT_TRUE(formWindow(list)->close());
    EXPECT_EQ(agents(), "Baker");

    // A text that cannot be saved keeps the window open; while the program
    // quits it is dropped and the window closes.
    db->executeScript("CREATE TRIGGER held BEFORE UPDATE ON [Sales Agents] BEGIN SELECT RAISE(ABORT, 'held'); END;");
    list = salesAgents();
    ASSERT_TRUE(typeIntoCell(list, "Cole"));
    msg.expect({"Tavora", vbOK});
    EXPECT_FALSE(formWindow(list)->close());
    EXPECT_TRUE(FormRegistry::global().isOpen("SalesAgents"));
    FormRegistry::global().beginQuit();
    msg.expect({"Tavora", vbOK});
    EXPECT_TRUE(formWindow(list)->close());
    FormRegistry::global().endQuit();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(agents(), "Baker");
    db->executeScript("DROP TRIGGER held;");

    // The program's end closes the databases before its windows go: an editor
    // still open then touches no closed recordset, raises nothing and saves nothing.
    list = salesAgents();
    ASSERT_TRUE(typeIntoCell(list, "Dunn"));
    MainWorkspace().closeAll();
    EXPECT_FALSE(list->model()->setData(list->model()->index(0, 3), "Dunn"));
    EXPECT_EQ(list->model()->cellText(0, 3), "");
    list->grid()->setCurrentIndex(list->model()->index(1, 3)); // leaving the row: nothing to save
    list->DispatchListSelection();                               // nothing to pick
    list->searchBox()->setText("A");                             // nothing to find
    FormRegistry::global().beginQuit();
    EXPECT_TRUE(formWindow(list)->close());
    FormRegistry::global().endQuit();
    EXPECT_TRUE(msg.done());
    auto reopened = Database::open(dbPath);
    EXPECT_EQ(reopened->scalar("SELECT group_concat([Sales Agent], ',') FROM [Sales Agents]").toText(), "Baker");
}

TEST_F(ListWindowTest, TheCompanySetupListHoldsTheCompanysRowsWithTheirId)
{
    ShowBranchPickList("SystemSetup");
    SalesAgents *list = listWindow(ListKind::SelectBranch);
    EXPECT_EQ(list->tag(), "CompanySetup");
    EXPECT_EQ(list->model()->rowCount(), 2); // company 00 only
    EXPECT_FALSE(list->currentSelection().field("ID").isNull());
}

TEST_F(ListWindowTest, ACommissionCaptionTakesTheCommissionRowAndRowsTakeTheCompany)
{
    programState().CurrentCompanyCode = "01";
    sql("INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('01', '002', 'Smith')");
    SalesAgents *agents = salesAgents();
    agents->SalesAgentMenuCommissionStruct_Click();
    SalesAgents *commission = listWindow(ListKind::CommissionStructure);
    EXPECT_EQ(commission->caption(), "Sales Agent Commission Structure For Smith");
    EXPECT_EQ(commission->tag(), "002");
    RecordsetModel *m = commission->model();
    ASSERT_TRUE(m->setData(m->index(m->newRowLine(), 4), "Tools"));
    ASSERT_TRUE(m->setData(m->index(m->newRowLine() < 0 ? 0 : m->newRowLine(), 6), "2.5"));
    ASSERT_TRUE(m->submitRow());
    EXPECT_EQ(scalar("SELECT CompanyCode || '/' || BranchCode || '/' || SalesAgent || '/' || ProductType || '/' || "
                     "CommissionPercentage FROM SalesAgentsCommission")
                      .toText(),
              "01/002/Smith/Tools/2.5");

    bool taken = false;
    QWidget *target = standIn("ProductGroupsOpener", {"x"});
    Q_UNUSED(target);
    addListRow(ListKind::CommissionStructure,
               {kAnyTag, "ProductGroupsOpener", TagClear::None, [&](QWidget *, const ListSelection &) { taken = true; },
                AfterPick::Stays, QString()});
    commission->DispatchListSelection();
    EXPECT_TRUE(taken);
}

TEST_F(ListWindowTest, ACommissionRowTakesItsProductTypeFromTheProductGroups)
{
    programState().CurrentCompanyCode = "01";
    programState().UserRights = QStringLiteral("-1").repeated(45);
    sql("INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('01', '000', 'Smith')");
    sql("INSERT INTO ProductCategories ([Product Category]) VALUES ('Paint'), ('Tools')");
    registerListRows();
    const char *rows = "SELECT group_concat(CompanyCode || '/' || SalesAgent || '/' || ifnull(ProductType, '') || '/' "
                       "|| ifnull(MinimumSales, '') || '/' || ifnull(CommissionPercentage, ''), ',') FROM (SELECT * "
                       "FROM SalesAgentsCommission ORDER BY ID)";
    struct Case {
        const char *what;
        int row;           // 1: the new-row line
        const char *typed; // typed into the row's Min Sales first (the editor closed again), or nothing
        const char *expected;
    } cases[] = {
            {"Enter on a row", 0, nullptr, "01/Smith/Tools/0/2.0"},
            {"Enter on the blank new-row line", 1, nullptr, "01/Smith/Paint/0/2.0"}, // no pick, no row
            {"Enter after typing on the new-row line", 1, "100",
             "01/Smith/Paint/0/2.0,01/Smith/Tools/100/0.0"}, // into the row saved from the typing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM SalesAgentsCommission");
        sql("INSERT INTO SalesAgentsCommission (CompanyCode, BranchCode, SalesAgent, ProductType, MinimumSales, "
            "CommissionPercentage) VALUES ('01', '000', 'Smith', 'Paint', 0, 2)");
        if (auto *open = FormRegistry::global().find<SalesAgents>("ProductGroupsList")) formWindow(open)->close();
        salesAgents()->SalesAgentMenuCommissionStruct_Click();
        SalesAgents *commission = listWindow(ListKind::CommissionStructure);
        RecordsetModel *m = commission->model();
        commission->grid()->setCurrentIndex(m->index(c.row, 5));
        if (c.typed) {
            ASSERT_TRUE(m->setData(m->index(c.row, 5), c.typed));
        }

        // Enter in the commission list opens the product groups for it; the list stays.
        keys_test::keyClick(commission->grid(), Qt::Key_Return);
        const bool opened = FormRegistry::global().isOpen("ProductGroupsList");
        EXPECT_EQ(opened, c.row == 0 || c.typed);
        EXPECT_FALSE(commission->isMinimised());
        if (opened) {
            SalesAgents *groups = listWindow(ListKind::ProductGroups);
            EXPECT_EQ(groups->caption(), "Product Groups");
            EXPECT_EQ(groups->tag(), "SalesAgentCommission");
            // The group picked goes into the commission row the clerk was on.
            groups->setCurrentBookmark(groups->model()->bookmarkAt(1));
            groups->DispatchListSelection();
            EXPECT_TRUE(groups->isMinimised());
        }
        ASSERT_TRUE(m->submitRow());
        EXPECT_EQ(scalar(rows).toText(), c.expected);
        commission->Exit_Click();
    }

    // From the main menu's own list a pick writes nowhere.
    salesAgents()->SalesAgentMenuCommissionStruct_Click();
    RecordsetModel *m = listWindow(ListKind::CommissionStructure)->model();
    const QString before = scalar(rows).toText();
    OpenProductGroupsList("MainMenu");
    listWindow(ListKind::ProductGroups)->DispatchListSelection();
    EXPECT_TRUE(m->rowBinder() == nullptr || !m->rowBinder()->isDirty());
    EXPECT_EQ(scalar(rows).toText(), before);
}

TEST_F(ListWindowTest, EachUnitsListHasItsOwnMenuAndTheCustomersTakesItsJobSummaryAlong)
{
    SalesAgents *units = listWindow(ListKind::UnitsAtCustomer);
    units->setCaption("Units And Serial Numbers At This Customer");
    units->showList();
    SalesAgents *jobs = listWindow(ListKind::JobsForUnit);
    jobs->setCaption("Jobs For Unit : PUMP Serial Number : A1");
    jobs->showList();

    // Items whose area has not supplied them yet show disabled; a supplied one runs on the list.
    SalesAgents *ranOn = nullptr;
    unitMenuHandlers()["SerialNumberDetails"] = [&](SalesAgents &list) { ranOn = &list; };
    const struct {
        SalesAgents *list;
        const char *menu;
        const char *items;
    } cases[] = {
            {units, "SerialNoUnitMenu",
             "SerialNumberNew=Create New Serial Number / Unit-,SerialNumberDetails=Unit Details+,"
             "SerialNumberJobCards=Unit Job Card Summary-,SerialNumberPrintUnits=Print List Of Units At Customer-"},
            {jobs, "UnitJobSummaryMenu",
             "UnitJobSummaryCreateNew=Create New Job Card-,UnitJobSummaryCopy=Copy To Next Service-,"
             "UnitJobSummaryEdit=Edit / Update Job-"},
    };
    for (const auto &c : cases) {
        std::unique_ptr<QMenu> menu = c.list->rightMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), c.menu);
        QStringList items;
        for (QAction *a : menu->actions())
            items << a->objectName() + '=' + a->text() + (a->isEnabled() ? "+" : "-");
        EXPECT_EQ(items.join(','), c.items);
    }
    units->rightMenu()->findChild<QAction *>("SerialNumberDetails")->trigger();
    EXPECT_EQ(ranOn, units);
    unitMenuHandlers().clear();

    // The supplier's units and the other lists have no menu of their own.
    units->setCaption("Units And Serial Numbers At This Supplier");
    EXPECT_EQ(units->rightMenu(), nullptr);
    units->setCaption("Product Groups");
    EXPECT_EQ(units->rightMenu(), nullptr);
    EXPECT_EQ(salesAgents()->rightMenu()->objectName(), "SalesAgentMenu");

    units->setCaption("Units And Serial Numbers At This Customer");
    units->Exit_Click();
    EXPECT_FALSE(FormRegistry::global().isOpen("AccountUnitsList"));
    EXPECT_FALSE(FormRegistry::global().isOpen("UnitJobSummaryList"));
}

// The customer's units list opens with no unit marked, so Print says how to
// mark them; units marked with the Control key are all marked together (and
// marked again, one is taken off).
TEST_F(ListWindowTest, TheCustomersUnitsListMarksSeveralUnitsForPrinting)
{
    SalesAgents *units = customersUnitsList();
    QTableView *grid = units->grid();
    EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty());
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"No Units Selected", vbOK});
        units->printButton()->click();
        EXPECT_TRUE(msg.done());
    }
    // Marked with the keyboard as with the Control key and the mouse: Control
    // with Space marks or unmarks the current unit, Control with Down moves on
    // without marking.
    const auto key = [grid](int k, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        QKeyEvent press(QEvent::KeyPress, k, mods, k == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QCoreApplication::sendEvent(grid, &press);
    };
    const auto marked = [units] { return markedUnits(units); };
    grid->setFocus();
    grid->setCurrentIndex(units->model()->index(0, 0));
    grid->selectionModel()->clearSelection();
    key(Qt::Key_Space);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    EXPECT_EQ(marked(), "A1,C3");
    key(Qt::Key_Up);
    key(Qt::Key_Space);
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    EXPECT_EQ(marked(), "A1,B2");
    units->Exit_Click();
}

// The units are marked as the box says: clicked with the Control key held, on
// their cells or on their record selectors; a unit clicked again with Control
// is unmarked. The clicks come as the window system gives them (the Control
// key is down while the click is handled).
TEST_F(ListWindowTest, UnitsClickedWithTheControlKeyAreMarkedTogether)
{
    SalesAgents *units = customersUnitsList();
    QTableView *grid = units->grid();
    const auto marked = [units] { return markedUnits(units); };
    const auto controlClick = [](QWidget *on, QPoint at) { clickFromWindowSystem(on, at, Qt::ControlModifier); };
    const auto onCell = [grid, units](int row) {
        return grid->visualRect(units->model()->index(row, 0)).center();
    };
    const auto onSelector = [grid](int row) {
        QHeaderView *selectors = grid->verticalHeader();
        return QPoint(selectors->width() / 2, selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
    };
    for (const bool selectors : {false, true}) {
        SCOPED_TRACE(selectors ? "record selectors" : "cells");
        QWidget *on = selectors ? grid->verticalHeader()->viewport() : grid->viewport();
        const auto at = [&](int row) { return selectors ? onSelector(row) : onCell(row); };
        grid->selectionModel()->clearSelection();
        controlClick(on, at(0));
        controlClick(on, at(2));
        EXPECT_EQ(marked(), "A1,C3");
        controlClick(on, at(1));
        controlClick(on, at(0));
        EXPECT_EQ(marked(), "B2,C3");
    }
    units->Exit_Click();
}

TEST_F(ListWindowTest, JobCardsFillTheScreenOnADoubleClickAndCalendarShowsTheDiary)
{
    const auto doubleClick = [](SalesAgents *list) {
        const QPointF at(list->width() - 5, 5); // beside the grid
        QMouseEvent e(QEvent::MouseButtonDblClick, at, list->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(list, &e);
        return formWindow(list)->isMaximized();
    };
    SalesAgents *cards = listWindow(ListKind::JobCards);
    cards->setCaption("Job Cards");
    cards->showList();
    EXPECT_TRUE(doubleClick(cards));
    SalesAgents *quotes = listWindow(ListKind::Quotes);
    quotes->setCaption("Quotes");
    quotes->showList();
    EXPECT_FALSE(doubleClick(quotes));

    QString shown;
    programSteps().ShowAppointmentView = [&](const QString &caption) { shown = caption; };
    cards->calendarButton()->show();
    cards->calendarButton()->click();
    programSteps().ShowAppointmentView = {};
    EXPECT_EQ(shown, "View Of Appointments - Acme");
}

TEST_F(ListWindowTest, ANumberCellRefusesText)
{
    sql("INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('00', '002', 'Smith')");
    salesAgents()->SalesAgentMenuCommissionStruct_Click();
    RecordsetModel *m = listWindow(ListKind::CommissionStructure)->model();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Invalid Number", vbOK, "You must enter a number!", MsgIcon::Exclamation, MsgButtons::OK});
    EXPECT_FALSE(m->setData(m->index(m->newRowLine(), 5), "lots"));
    EXPECT_TRUE(msg.done());
}

TEST_F(ListWindowTest, ADateCellRefusesWhatIsNoDate)
{
    sql("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (1, '2024-03-31', '00')");
    RecordsetModel *m = ShowFinancialCalendar()->model();
    for (const char *text : {"soon", "13/45/2024", "4/31/2024"}) {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Invalid Date", vbOK, "You must enter a valid date!", MsgIcon::Exclamation, MsgButtons::OK});
        EXPECT_FALSE(m->setData(m->index(0, 2), text)) << text;
        EXPECT_TRUE(msg.done()) << text;
    }
    EXPECT_EQ(m->cellText(0, 2), "3/31/2024");
    ASSERT_TRUE(m->setData(m->index(0, 2), "4/30/2024"));
    ASSERT_TRUE(m->submitRow());
    EXPECT_EQ(scalar("SELECT PeriodEndDate FROM FinancialCalendar").toText(), "2024-04-30");
}

TEST_F(ListWindowTest, NewAddressesCarryTheirAccountsKeys)
{
    programState().CurrentCompanyCode = "01";
    SalesAgents *list = ShowAlternativeAddresses("DebtorsMaster", "1", "C1");
    ASSERT_NE(list, nullptr);
    RecordsetModel *m = list->model();
    ASSERT_TRUE(m->setData(m->index(m->newRowLine(), 4), "Cape Town"));
    ASSERT_TRUE(m->setData(m->index(m->newRowLine() < 0 ? 0 : m->newRowLine(), 5), "1 Long St"));
    ASSERT_TRUE(m->submitRow());
    EXPECT_EQ(scalar("SELECT CompanyCode || '/' || BranchCode || '/' || Code || '/' || MasterFile || '/' || City FROM "
                     "DebtorsAltAddress")
                      .toText(),
              "01/001/C1/Debtor/Cape Town");
    // Listed again when the list opens for the account.
    list->close();
    SalesAgents *again = ShowAlternativeAddresses("DebtorsMaster", "001", "C1");
    EXPECT_EQ(again->model()->cellText(0, 5), "1 Long St");
    EXPECT_EQ(ShowAlternativeAddresses("Nobody", "001", "C1"), nullptr);
}

// Every kind's dialog starts in its code box, the branch already filled in,
// so the code the clerk types first lands there.
TEST_F(ListWindowTest, TheNewRecordDialogStartsInItsCodeBoxForEveryKind)
{
    for (MasterRecordKind kind : {MasterRecordKind::Customer, MasterRecordKind::Supplier,
                                  MasterRecordKind::LedgerAccount, MasterRecordKind::StockItem,
                                  MasterRecordKind::FinishedProduct, MasterRecordKind::User, MasterRecordKind::Style}) {
        SCOPED_TRACE(int(kind));
        CreateNewRecord *dialog = showCreateNewRecord(kind);
        EXPECT_EQ(dialog->focusWidget(), dialog->codeBox());
        EXPECT_EQ(dialog->branchBox()->text(), "000");
        dialog->NewRecAbort_Click();
    }
}

TEST_F(ListWindowTest, TheNewRecordDialogRefusesBlanksAndDuplicates)
{
    CreateNewRecord *dialog = showCreateNewRecord(MasterRecordKind::Customer);
    EXPECT_EQ(dialog->heading()->text(), "Customer Master File");
    EXPECT_FALSE(dialog->companyBox()->isEnabled());
    ScriptedMsg msg(gtestMsgFailure());
    dialog->branchBox()->setText("  ");
    msg.expect({"No Branch Code Specified", vbOK, "You must enter a branch code in which to create the new item for!",
                MsgIcon::Exclamation, MsgButtons::OK});
    dialog->NewRecAccept_Click();
    dialog->branchBox()->setText("1");
    msg.expect({"No Item Code Specified", vbOK, "You must enter a code to create the new item!", MsgIcon::Exclamation,
                MsgButtons::OK});
    dialog->NewRecAccept_Click();
    dialog->codeBox()->setText("C9");
    msg.expect({"No Description / Name Specified", vbOK, "You must enter a description / name to create the new item",
                MsgIcon::Exclamation, MsgButtons::OK});
    dialog->NewRecAccept_Click();
    EXPECT_TRUE(msg.done());

    addDebtor("00", "001", "C9", "There");
    dialog->nameBox()->setText("Nine");
    msg.expect({"Attempted Duplication Of Item", vbOK});
    dialog->NewRecAccept_Click();
    EXPECT_TRUE(msg.done());

    // Across all branches: only where missing.
    dialog->acrossBranchesBox()->setChecked(true);
    dialog->NewRecAccept_Click();
    EXPECT_EQ(scalar("SELECT group_concat(BranchCode || LedgName) FROM (SELECT * FROM Debtors WHERE Code = 'C9' ORDER "
                     "BY BranchCode)")
                      .toText(),
              "000Nine,001There");
    EXPECT_FALSE(FormRegistry::global().isOpen("CreateNewRecord"));
}

TEST_F(ListWindowTest, FindMasterRecordOffersTheDialogPrefilled)
{
    installPickListSteps();
    addDebtor("00", "007", "C1", "Seven");
    sql("INSERT INTO [Company Setup] (CompanyCode, BranchCode) VALUES ('00', '007')");
    Recordset rs(*db, "SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code");
    QString branch = "7";
    EXPECT_TRUE(FindMasterRecord(rs, "Code", "C1", branch, true));
    EXPECT_EQ(rs.value("LedgName").toText(), "Seven");
    EXPECT_FALSE(FormRegistry::global().isOpen("CreateNewRecord"));
    EXPECT_FALSE(FindMasterRecord(rs, "Code", "C2", branch, true));
    auto *dialog = FormRegistry::global().find<CreateNewRecord>("CreateNewRecord");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->heading()->text(), "Master File");
    EXPECT_EQ(dialog->branchBox()->text(), "007");
    EXPECT_FALSE(dialog->branchBox()->isEnabled());
    EXPECT_EQ(dialog->codeBox()->text(), "C2");
    dialog->nameBox()->setText("Two");
    dialog->NewRecAccept_Click();
    EXPECT_EQ(scalar("SELECT LedgName FROM Debtors WHERE BranchCode = '007' AND Code = 'C2'").toText(), "Two");
}

} // namespace

// Without a sales agent there is no structure to set up: a box says so and no
// commission list opens.
TEST_F(ListWindowTest, TheCommissionStructureWithoutSalesAgentsAsksForThemFirst)
{
    SalesAgents *agents = salesAgents();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"No Sales Agents Exist", vbOK, "Create Sales Agents First!", MsgIcon::Exclamation, MsgButtons::OK});
    agents->SalesAgentMenuCommissionStruct_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(FormRegistry::global().isOpen(listKindInfo(ListKind::CommissionStructure).instance.toString()));
}

// The new-row line is no agent, whatever row the records still stand on.
TEST_F(ListWindowTest, TheCommissionStructureOnTheNewRowLineSaysNoAgentIsSelected)
{
    sql("INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('00', '000', 'Adams')");
    SalesAgents *agents = salesAgents();
    agents->grid()->setCurrentIndex(agents->model()->index(0, 3));
    agents->grid()->setCurrentIndex(agents->model()->index(agents->model()->newRowLine(), 3));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"No Agent Selected", vbOK, "Select the Agent you wish to setup commission structure for!",
                MsgIcon::Exclamation, MsgButtons::OK});
    agents->SalesAgentMenuCommissionStruct_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(FormRegistry::global().isOpen(listKindInfo(ListKind::CommissionStructure).instance.toString()));
    EXPECT_FALSE(agents->currentRow().has_value());
    // On a row it opens that agent's structure.
    agents->grid()->setCurrentIndex(agents->model()->index(0, 3));
    ASSERT_TRUE(agents->currentRow().has_value());
    agents->SalesAgentMenuCommissionStruct_Click();
    EXPECT_EQ(listWindow(ListKind::CommissionStructure)->caption(), "Sales Agent Commission Structure For Adams");
}

TEST_F(ListWindowTest, ANewSalesAgentOnceSavedIsFollowedByTheListReadAgainInNameOrder)
{
    sql("INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('00', '000', 'Brown'), "
        "('00', '000', 'Dunn')");
    SalesAgents *list = salesAgents();
    RecordsetModel *m = list->model();
    const int line = m->newRowLine();
    ASSERT_EQ(line, 2);
    list->grid()->setCurrentIndex(m->index(line, 3));
    ASSERT_TRUE(m->setData(m->index(line, 3), "Adams"));
    // Leaving the row saves it; the list is read again once the grid has moved.
    list->grid()->setCurrentIndex(m->index(0, 3));
    QCoreApplication::processEvents();
    QStringList shown;
    for (int r = 0; r < m->rowCount(); ++r)
        if (r != m->newRowLine()) shown << m->cellText(r, 3);
    EXPECT_EQ(shown, (QStringList{"Adams", "Brown", "Dunn"}));
    EXPECT_EQ(m->newRowLine(), 3);
}

// Column borders stay where the list fixes them, whatever records it is given afterwards.
TEST_F(ListWindowTest, ColumnBordersCannotBeDraggedAfterTheRecordsAreBound)
{
    programState().UserRights = allRightsString();
    sql("INSERT INTO [Customer Areas] (Area) VALUES ('North')");
    OpenCustomerAreasList("MainMenu");
    SalesAgents *areas = listWindow(ListKind::CustomerAreas);
    EXPECT_EQ(areas->grid()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    areas->setRecordset(std::make_unique<Recordset>(*db, "SELECT * FROM [Customer Areas]"));
    EXPECT_EQ(areas->grid()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

// The brand list is put away after every pick, whoever asked for it.
TEST_F(ListWindowTest, APickInTheBrandListClearsItsTagAndClosesItWhateverTheCaller)
{
    sql("INSERT INTO StockBrands (Brand) VALUES ('ACME')");
    for (const char *caller : {"JobCard", "Nobody", ""}) {
        SCOPED_TRACE(caller);
        SalesAgents *list = OpenStockBrandsList(QString::fromLatin1(caller));
        ASSERT_NE(list, nullptr);
        list->DispatchListSelection();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(FormRegistry::global().isOpen(listKindInfo(ListKind::SelectBrand).instance.toString()));
    }
    // A double click on a brand is that pick too, for a caller with no row
    // (it opens no cell editor in the editable list).
    for (const char *caller : {"Nobody", ""}) {
        SCOPED_TRACE(caller);
        SalesAgents *list = OpenStockBrandsList(QString::fromLatin1(caller));
        ASSERT_NE(list, nullptr);
        QWidget *cells = list->grid()->viewport();
        const QPoint at = list->grid()->visualRect(list->model()->index(0, 0)).center();
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, cells->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(cells, &dbl);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(FormRegistry::global().isOpen(listKindInfo(ListKind::SelectBrand).instance.toString()));
    }
}

// A pick in the addresses opened from the customer master file writes nothing
// into it and puts the list away.
TEST_F(ListWindowTest, APickInTheCustomersAddressesWritesNothingAndPutsTheListAway)
{
    installAccountSteps();
    sql("INSERT INTO DebtorsAltAddress (CompanyCode, BranchCode, Code, MasterFile, City, StreetAddress1) VALUES "
        "('00', '000', 'C1', 'Debtor', 'Cape Town', '1 Long St')");
    QWidget *master = standIn("DebtorsMasterFile", {"DelAdd1", "CodeSelect"});
    edit(master, "CodeSelect")->setText("C1");
    SalesAgents *list = ShowAlternativeAddresses("DebtorsMaster", "000", "C1");
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->isEmptyList());
    list->DispatchListSelection();
    EXPECT_TRUE(list->isMinimised());
    EXPECT_EQ(edit(master, "DelAdd1")->text(), "");
    EXPECT_EQ(edit(master, "CodeSelect")->text(), "C1");
    removeListRow(ListKind::AlternativeAddresses, "DebtorsMaster");
}

// The first row typed into an empty editable list is written with the keys the
// list gives a new row, whether the clerk then leaves the grid, presses Exit
// or closes the window, the last cell's editor still open.
TEST_F(ListWindowTest, TheFirstRowTypedIntoEveryEditableListIsWrittenWithItsKeys)
{
    programState().UserRights = allRightsString();
    programState().CurrentCompanyCode = "01";
    sql("INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('01', '002', 'Smith')");
    const struct {
        const char *name;
        std::function<SalesAgents *()> open;
        std::vector<TypedCell> typed;
        ListRowDone done;
        const char *stored; // the table's rows, as `query` reads them
        const char *query;
    } cases[] = {
            {"brands", [] { return OpenStockBrandsList("MainMenu"); }, {{0, "ACME"}}, ListRowDone::Exit, "ACME",
             "SELECT group_concat(Brand) FROM StockBrands"},
            {"stock equivalents", [] { return ShowStockEquivalents("BOLT"); }, {{0, "B-77"}, {1, "SUP1"}}, ListRowDone::Close,
             "BOLT|B-77|SUP1",
             "SELECT group_concat(StockCode || '|' || SupplierStockCode || '|' || SupplierCode) FROM StockEquivalents"},
            {"supplier addresses", [] { return ShowAlternativeAddresses("CreditorsMaster", "1", "V1"); },
             {{4, "Durban"}}, ListRowDone::LeaveGrid, "01|001|V1|Creditor|Durban",
             "SELECT group_concat(CompanyCode || '|' || BranchCode || '|' || Code || '|' || MasterFile || '|' || City) "
             "FROM DebtorsAltAddress"},
            {"customer areas",
             [] {
                 OpenCustomerAreasList("MainMenu");
                 return listWindow(ListKind::CustomerAreas);
             },
             {{0, "East"}}, ListRowDone::Exit, "East", "SELECT group_concat(Area) FROM [Customer Areas]"},
            {"customer categories",
             [] {
                 OpenCustomerCategoriesList("MainMenu");
                 return listWindow(ListKind::CustomerCategories);
             },
             {{0, "Retail"}}, ListRowDone::Close, "Retail", "SELECT group_concat(Category) FROM [Customer Categories]"},
            {"product groups",
             [] {
                 OpenProductGroupsList("MainMenu");
                 return listWindow(ListKind::ProductGroups);
             },
             {{0, "Tools"}}, ListRowDone::LeaveGrid, "Tools", "SELECT group_concat([Product Category]) FROM ProductCategories"},
            {"commission structure",
             [this] {
                 salesAgents()->SalesAgentMenuCommissionStruct_Click();
                 return listWindow(ListKind::CommissionStructure);
             },
             {{4, "Tools"}, {6, "2.5"}}, ListRowDone::Close, "01|002|Smith|Tools|2.5",
             "SELECT group_concat(CompanyCode || '|' || BranchCode || '|' || SalesAgent || '|' || ProductType || '|' || "
             "CommissionPercentage) FROM SalesAgentsCommission"},
            {"sales agents",
             [this] {
                 sql("DELETE FROM [Sales Agents]");
                 OpenSalesAgentsList("MainMenu");
                 return listWindow(ListKind::SalesAgents);
             },
             {{3, "Baker"}}, ListRowDone::Exit, "01|000|Baker",
             "SELECT group_concat(CompanyCode || '|' || BranchCode || '|' || [Sales Agent]) FROM [Sales Agents]"},
            {"exchange rates", [] { return OpenForeignExchangeRatesList(); }, {{1, "USD"}, {2, "18.5"}}, ListRowDone::Exit,
             "USD|18.5", "SELECT group_concat(ForeignCurrency || '|' || ExchangeRate) FROM ForeignExchange"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        typeFirstListRow(c.open(), c.typed, c.done);
        EXPECT_EQ(scalar(c.query).toText(), c.stored);
        EXPECT_TRUE(msg.done());
        tavtest::deleteLoadedForms();
    }
}
