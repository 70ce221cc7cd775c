// The job costing menu: each opener shows its frame at the left edge with its
// caption and height; an opener on the open menu hides the earlier frame but
// keeps its caption; the lists it opens (editing, one or many windows); the structure
// lists refused without their right.

#include "jobs/jobs_fixture.h"

#include "jobs/forms/JobCardSelect.h"
#include "jobs/forms/JobCostLedgerCapture.h"
#include "jobs/forms/JobCostingMenu.h"
#include "jobs/forms/JobCostLedgerReports.h"
#include "jobs/forms/JobCostReports.h"

#include "picklists/forms/SalesAgents.h"
#include "picklists/list_row_typing.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"

#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/WindowPlace.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QComboBox>
#include <QFrame>
#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

class JobCostingMenuTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        openAsPrimary();
    }
    void TearDown() override
    {
        tavtest::deleteLoadedForms();
        JobsTest::TearDown();
    }
    static std::vector<SalesAgents *> lists(const char *caption)
    {
        std::vector<SalesAgents *> found;
        for (QWidget *w : FormRegistry::global().loadedForms())
            if (auto *list = qobject_cast<SalesAgents *>(w); list && list->caption() == caption) found.push_back(list);
        return found;
    }
    static std::vector<JobCostingFrame> shownFrames(JobCostingMenu *menu)
    {
        std::vector<JobCostingFrame> shown;
        for (JobCostingFrame f : {JobCostingFrame::JobCosting, JobCostingFrame::CostLedger, JobCostingFrame::Structure})
            if (menu->frame(f)->isVisible()) shown.push_back(f);
        return shown;
    }
};

struct OpenerCase {
    const char *name;
    JobCostingMenu *(*open)();
    JobCostingFrame frame;
    const char *caption;
    int heightTwips;
    std::vector<const char *> buttons;
};

TEST_F(JobCostingMenuTest, EachOpenerShowsItsFrameWithItsCaptionAndHeight)
{
    const std::vector<OpenerCase> cases = {
            {"Job Cost Ledger", JobCostingMenu::openCostLedger, JobCostingFrame::CostLedger, "Job Cost Ledger", 4656,
             {"btnCostLedger", "btnCostLedgerCategories", "btnContracts", "btnCostLedgerEntries",
              "btnCostLedgerReports"}},
            {"General Structure", JobCostingMenu::openStructure, JobCostingFrame::Structure,
             "General Ledger Structure", 3036, {"GLSub", "GLCat", "Departments"}},
            {"Job Costing", JobCostingMenu::openJobCosting, JobCostingFrame::JobCosting, "Job Costing Menu", 3036,
             {"JobCardsB", "JobCostB", "JobCostReportsB"}},
    };
    for (const OpenerCase &c : cases) {
        SCOPED_TRACE(c.name);
        JobCostingMenu *menu = c.open();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(formBorder(menu), FormBorder::FixedSingle);
        EXPECT_EQ(formFrameButtons(menu), FrameButtons::None);
        // One frame wide (wider only where the caption needs it).
        EXPECT_GE(menu->width(), twipsToPixels(2976));
        EXPECT_EQ(menu->height(), twipsToPixels(c.heightTwips));
        EXPECT_EQ(shownFrames(menu), std::vector<JobCostingFrame>{c.frame});
        QFrame *frame = menu->frame(c.frame);
        EXPECT_EQ(frame->pos(), QPoint(0, twipsToPixels(840)));
        // Every button of the frame lies inside it and inside the window.
        for (const char *control : c.buttons) {
            QPushButton *b = menu->button(QString::fromLatin1(control));
            ASSERT_NE(b, nullptr) << control;
            EXPECT_EQ(b->parentWidget(), frame) << control;
            EXPECT_TRUE(frame->rect().contains(b->geometry())) << control;
        }
        EXPECT_LE(frame->geometry().bottom(), menu->height());
        menu->ExitB_Click();
        EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("JobCostingMenu")));
    }
}

TEST_F(JobCostingMenuTest, AnOpenerOnTheOpenMenuHidesTheEarlierFrameAndKeepsItsCaption)
{
    JobCostingMenu *menu = JobCostingMenu::openCostLedger();
    EXPECT_EQ(JobCostingMenu::openJobCosting(), menu);
    // The job costing opener sets no caption or height: the cost ledger's stay.
    EXPECT_EQ(menu->caption(), QStringLiteral("Job Cost Ledger"));
    EXPECT_EQ(menu->height(), twipsToPixels(4656));
    // The frames share one place: only the last opener's is shown.
    EXPECT_EQ(shownFrames(menu), std::vector<JobCostingFrame>{JobCostingFrame::JobCosting});
    EXPECT_EQ(JobCostingMenu::openStructure(), menu);
    EXPECT_EQ(shownFrames(menu), std::vector<JobCostingFrame>{JobCostingFrame::Structure});
}

TEST_F(JobCostingMenuTest, CostLedgerListsOpenANewWindowEachClickAndOnlyChangeRows)
{
    exec("INSERT INTO CostLedger (BranchCode, Code, LedgerCode, LedgName) VALUES ('000', 'CL1', '5100', 'Labour')");
    JobCostingMenu *menu = JobCostingMenu::openCostLedger();
    menu->button(QStringLiteral("btnCostLedger"))->click();
    menu->button(QStringLiteral("btnCostLedger"))->click();
    const auto accounts = lists("Cost Ledger Accounts");
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_NE(accounts[0], accounts[1]);
    menu->button(QStringLiteral("btnCostLedgerCategories"))->click();
    const auto subs = lists("Cost Ledger Sub Accounts");
    ASSERT_EQ(subs.size(), 1u);
    for (SalesAgents *list : {accounts[0], subs[0]}) {
        EXPECT_FALSE(list->model()->allowsAdd());
        EXPECT_TRUE(list->model()->allowsChange());
        EXPECT_FALSE(list->model()->allowsDelete());
    }
    EXPECT_EQ(accounts[0]->model()->rowCount(), 1);
}

TEST_F(JobCostingMenuTest, CostCentresAndContractsReuseTheirWindowAddAndChangeButNeverDelete)
{
    exec("INSERT INTO CostLedgerContracts (Contract, ContractDescription) VALUES ('ZC1', 'Bridge')");
    JobCostingMenu *menu = JobCostingMenu::openCostLedger();
    menu->button(QStringLiteral("btnContracts"))->click();
    exec("INSERT INTO CostLedgerContracts (Contract, ContractDescription) VALUES ('ZC2', 'Road')");
    menu->button(QStringLiteral("btnContracts"))->click();
    const auto contracts = lists("Contracts");
    ASSERT_EQ(contracts.size(), 1u);
    // Refilled from the table at every click.
    // Every contract, then the new-row line.
    EXPECT_EQ(contracts[0]->model()->rowCount(), count("SELECT COUNT(*) FROM CostLedgerContracts") + 1);
    EXPECT_EQ(contracts[0]->model()->newRowLine(), contracts[0]->model()->rowCount() - 1);
    JobCostingMenu::openJobCosting();
    menu->button(QStringLiteral("JobCostB"))->click();
    const auto centres = lists("Job Cost Centres");
    ASSERT_EQ(centres.size(), 1u);
    for (SalesAgents *list : {contracts[0], centres[0]}) {
        EXPECT_TRUE(list->model()->allowsAdd());
        EXPECT_TRUE(list->model()->allowsChange());
        EXPECT_FALSE(list->model()->allowsDelete());
    }
}

// The first row typed into the empty cost centres or contracts list is written
// when the clerk leaves the grid or presses Exit, the last cell's editor open.
TEST_F(JobCostingMenuTest, TheFirstRowTypedIntoAnEmptyCentresOrContractsListIsWritten)
{
    exec("DELETE FROM JobCostCentres");
    exec("DELETE FROM CostLedgerContracts");
    const struct {
        const char *name;
        SalesAgents *(*open)();
        ListRowDone done;
        const char *query;
        const char *stored;
    } cases[] = {
            {"cost centres", OpenJobCostCentresList, ListRowDone::LeaveGrid,
             "SELECT group_concat(JobCostCentre || '|' || SalesAccountCode) FROM JobCostCentres", "Workshop|4000"},
            {"contracts", OpenContractsList, ListRowDone::Exit,
             "SELECT group_concat(Contract || '|' || ContractDescription) FROM CostLedgerContracts", "Workshop|4000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        typeFirstListRow(c.open(), {{0, QStringLiteral("Workshop")}, {1, QStringLiteral("4000")}}, c.done);
        EXPECT_EQ(text(QString::fromLatin1(c.query)), QString::fromLatin1(c.stored));
        EXPECT_TRUE(msg.done());
        tavtest::deleteLoadedForms();
    }
}

// A row typed into the open cost centres or contracts list, the clerk then
// clicking the menu's button for that list again: the list is filled afresh
// from the table with the typed row written first, not thrown away.
TEST_F(JobCostingMenuTest, ARowTypedBeforeTheListIsFilledAgainIsWritten)
{
    exec("DELETE FROM JobCostCentres");
    exec("DELETE FROM CostLedgerContracts");
    const struct {
        const char *name;
        JobCostingMenu *(*open)();
        const char *button;
        const char *caption;
        const char *query;
    } cases[] = {
            {"cost centres", JobCostingMenu::openJobCosting, "JobCostB", "Job Cost Centres",
             "SELECT group_concat(JobCostCentre || '|' || SalesAccountCode) FROM JobCostCentres"},
            {"contracts", JobCostingMenu::openCostLedger, "btnContracts", "Contracts",
             "SELECT group_concat(Contract || '|' || ContractDescription) FROM CostLedgerContracts"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        JobCostingMenu *menu = c.open();
        QPushButton *button = menu->button(QString::fromLatin1(c.button));
        button->click();
        ASSERT_EQ(lists(c.caption).size(), 1u);
        SalesAgents *list = lists(c.caption)[0];
        QApplication::setActiveWindow(list->window());
        list->grid()->setFocus();
        ASSERT_TRUE(typeGridRow(list->grid(), 0, {{0, QStringLiteral("Workshop")}, {1, QStringLiteral("4000")}}));
        // The clerk goes back to the menu: the cell's text is handed to the row.
        button->setFocus();
        QApplication::processEvents();
        button->click();
        EXPECT_EQ(text(QString::fromLatin1(c.query)), QStringLiteral("Workshop|4000"));
        // The list filled again shows the row written, then the new-row line.
        EXPECT_EQ(list->model()->rowCount(), 2);
        EXPECT_TRUE(msg.done());
        tavtest::deleteLoadedForms();
    }
}

// A typed row the table refuses (a contract already there) is not thrown away
// by a click on the menu's button either: the refusal is said and the list
// keeps the row being typed, unread, for the clerk to mend or drop.
TEST_F(JobCostingMenuTest, ARefusedRowKeepsTheListAsItIs)
{
    exec("DELETE FROM CostLedgerContracts");
    exec("INSERT INTO CostLedgerContracts (Contract, ContractDescription) VALUES ('ZC1', 'Bridge')");
    JobCostingMenu *menu = JobCostingMenu::openCostLedger();
    QPushButton *button = menu->button(QStringLiteral("btnContracts"));
    button->click();
    ASSERT_EQ(lists("Contracts").size(), 1u);
    SalesAgents *list = lists("Contracts")[0];
    QApplication::setActiveWindow(list->window());
    list->grid()->setFocus();
    ASSERT_EQ(list->model()->newRowLine(), 1);
    ASSERT_TRUE(typeGridRow(list->grid(), 1, {{0, QStringLiteral("ZC1")}, {1, QStringLiteral("Again")}}));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Changes Unsuccessful"), vbOK);
    button->setFocus();
    QApplication::processEvents();
    button->click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(text("SELECT group_concat(Contract || '|' || ContractDescription) FROM CostLedgerContracts"),
              QStringLiteral("ZC1|Bridge"));
    // Still the row being typed.
    EXPECT_EQ(list->model()->index(1, 1).data().toString(), QStringLiteral("Again"));
}

TEST_F(JobCostingMenuTest, StructureListsAreRefusedWithoutTheirRight)
{
    struct Case {
        const char *button;
        int right;
        const char *caption;
    };
    const std::vector<Case> cases = {{"GLSub", 24, "Parent Accounts"},
                                     {"GLCat", 25, "Account Types"},
                                     {"Departments", 25, "Departments"}};
    JobCostingMenu *menu = JobCostingMenu::openStructure();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        programState().UserRights = rightsStringWithout({c.right});
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect({"Access Denied", vbOK, "You do not have access to this area!"});
            menu->button(QString::fromLatin1(c.button))->click();
            EXPECT_TRUE(msg.done());
        }
        EXPECT_TRUE(lists(c.caption).empty());
        programState().UserRights = allRightsString();
        menu->button(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(lists(c.caption).size(), 1u);
    }
}

// The structure lists head their columns with words a clerk reads, not the table's field names.
// The menu's four lists: each headed as designed (the cost centres' second
// column under its field's name) and its rows in their table's order.
TEST_F(JobCostingMenuTest, TheMenusListsHeadTheirColumnsAndKeepTheirTablesOrder)
{
    for (const char *table : {"JobCostCentres", "CostLedgerContracts", "CostLedger", "CostLedgerCategories"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    exec("INSERT INTO JobCostCentres (JobCostCentre, SalesAccountCode) VALUES ('Workshop', '4000'), ('Paint', '4100')");
    exec("INSERT INTO CostLedgerContracts (Contract, ContractDescription) VALUES ('ZC2', 'Road'), ('ZC1', 'Bridge')");
    exec("INSERT INTO CostLedger (BranchCode, Code, LedgerCode, LedgName) VALUES ('001', 'CL1', '5100', 'Labour'), "
         "('000', 'CL2', '5200', 'Plant'), ('000', 'CL1', '5100', 'Labour')");
    exec("INSERT INTO CostLedgerCategories (CostLedgerCode, CategoryCode, LedgName) VALUES ('CL2', 'A', 'Hire'), "
         "('CL1', 'B', 'Overtime'), ('CL1', 'A', 'Wages')");
    struct Case {
        JobCostingMenu *(*open)();
        const char *button;
        const char *caption;
        QStringList headings;
        QStringList rows; // the first two columns of each row, in order
    };
    const std::vector<Case> cases = {
            {JobCostingMenu::openJobCosting,
             "JobCostB",
             "Job Cost Centres",
             {"Job Cost Centre", "SalesAccountCode"},
             {"Paint|4100", "Workshop|4000"}},
            {JobCostingMenu::openCostLedger,
             "btnContracts",
             "Contracts",
             {"Contract", "Contract Description"},
             {"ZC1|Bridge", "ZC2|Road"}},
            {JobCostingMenu::openCostLedger,
             "btnCostLedger",
             "Cost Ledger Accounts",
             {"Branch", "Code", "GL Code", "Cost Ledger Description"},
             {"000|CL1", "000|CL2", "001|CL1"}},
            {JobCostingMenu::openCostLedger,
             "btnCostLedgerCategories",
             "Cost Ledger Sub Accounts",
             {"Cost Ledger Code", "Sub A/C", "Sub Account Description"},
             {"CL1|A", "CL1|B", "CL2|A"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        c.open()->button(QString::fromLatin1(c.button))->click();
        ASSERT_EQ(lists(c.caption).size(), 1u);
        const QAbstractItemModel *model = lists(c.caption)[0]->grid()->model();
        QStringList headings;
        for (int i = 0; i < model->columnCount(); ++i)
            headings << model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(headings, c.headings);
        QStringList rows;
        for (int r = 0; r < c.rows.size() && r < model->rowCount(); ++r)
            rows << model->index(r, 0).data().toString().trimmed() + QLatin1Char('|') +
                            model->index(r, 1).data().toString().trimmed();
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(JobCostingMenuTest, StructureListsHeadTheirColumnsInWords)
{
    struct Case {
        const char *button;
        const char *caption;
        QStringList headings;
    };
    const std::vector<Case> cases = {
            {"GLSub", "Parent Accounts", {"Parent Account", "Account Type"}},
            {"GLCat", "Account Types", {"Account Type", "Income / Balance (I/B)", "Multiplier"}},
            {"Departments", "Departments", {"Department"}}};
    JobCostingMenu *menu = JobCostingMenu::openStructure();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        menu->button(QString::fromLatin1(c.button))->click();
        ASSERT_EQ(lists(c.caption).size(), 1u);
        const QAbstractItemModel *model = lists(c.caption)[0]->grid()->model();
        QStringList shown;
        for (int i = 0; i < model->columnCount(); ++i)
            shown << model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(shown, c.headings);
    }
}

TEST_F(JobCostingMenuTest, JobCardsAndEntriesOpenTheirWindows)
{
    JobCostingMenu *menu = JobCostingMenu::openJobCosting();
    menu->button(QStringLiteral("JobCardsB"))->click();
    auto *select = FormRegistry::global().find<JobCardSelect>(QStringLiteral("JobCardSelect"));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->caption(), QStringLiteral("Select Job Card(s)"));
    // The job costing reports window, its cost centre list emptied and filled
    // again at every click: "* All *" first and chosen, then the centres.
    ASSERT_TRUE(menu->button(QStringLiteral("JobCostReportsB"))->isEnabled());
    menu->button(QStringLiteral("JobCostReportsB"))->click();
    auto *reports = FormRegistry::global().find<JobCostReports>(QStringLiteral("JobCostReports"));
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(reports->caption(), QStringLiteral("Job Costing Reports"));
    auto *centres = reports->findChild<QComboBox *>(QStringLiteral("cmbCostCentre"));
    ASSERT_NE(centres, nullptr);
    const int filled = centres->count();
    ASSERT_GE(filled, 1);
    menu->button(QStringLiteral("JobCostReportsB"))->click();
    EXPECT_EQ(centres->count(), filled);
    EXPECT_EQ(centres->itemText(0), QStringLiteral("* All *"));
    EXPECT_EQ(centres->currentIndex(), 0);
    EXPECT_EQ(centres->count(),
              1 + db->scalar(QStringLiteral("SELECT COUNT(*) FROM JobCostCentres")).toLongLong());
    // The cost ledger reports window.
    JobCostingMenu::openCostLedger();
    ASSERT_TRUE(menu->button(QStringLiteral("btnCostLedgerReports"))->isEnabled());
    menu->button(QStringLiteral("btnCostLedgerReports"))->click();
    auto *ledgerReports = FormRegistry::global().find<JobCostLedgerReports>(QStringLiteral("JobCostLedgerReports"));
    ASSERT_NE(ledgerReports, nullptr);
    EXPECT_EQ(ledgerReports->caption(), QStringLiteral("Cost Ledger Reports"));
    menu->button(QStringLiteral("btnCostLedgerEntries"))->click();
    auto *capture = FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(capture->unassisted());
}

} // namespace
