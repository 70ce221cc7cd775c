// The "General Ledger Reports" window: what it loads, what each report
// enables, the data-source choice, the criteria it hands over (disabled
// controls contribute nothing), its checks before a report, and the pick-list
// and branch-list write-backs. (The ledger take-on list's Print is registered
// with the other take-on lists' by the ledger reports: tests/app/ledger_reports.)
#include "printing/gl_reports_fixture.h"

#include "ledger/forms/GLReportMenu.h"
#include "ledger_reports/reports/LedgerReports.h"
#include "picklists/core/ListSelection.h"
#include "picklists/core/PickSelection.h"
#include "picklists/forms/ListPrinting.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/pick_drop_test.h"
#include "printing/reports/gl_reports.h"
#include "shell/forms/MainMenuCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

class GLReportMenuTest : public GLReportsFixture {
protected:
    void SetUp() override
    {
        GLReportsFixture::SetUp();
        sql("INSERT INTO Departments (Departments) VALUES ('SALES'), ('ADMIN')");
        GLReportMenu::installSteps();
        // The customer and supplier age analyses the trust accounts print after (as the program installs them).
        ledger_reports::installTrustAccountAgeAnalyses();
        menu = GLReportMenu::open(db);
    }

    template <class T> T *ctl(const char *name)
    {
        T *w = menu->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit *edit(const char *name) { return ctl<QLineEdit>(name); }
    QCheckBox *box(const char *name) { return ctl<QCheckBox>(name); }
    void choose(int option) { ctl<QRadioButton>(QStringLiteral("optReport_%1").arg(option).toLatin1().constData())->click(); }

    GLReportMenu *menu = nullptr;
};

} // namespace

// Load: the company's main branch, every department then the departments in
// order, the trial balance chosen, both period boxes a single blank; the
// trust accounts offered, their age analyses being there.
TEST_F(GLReportMenuTest, LoadsTheMainBranchAndTheDepartments)
{
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("General Ledger Reports"));
    EXPECT_EQ(edit("BranchCode")->text(), QStringLiteral("000"));
    EXPECT_EQ(edit("Branchname")->text(), QStringLiteral("Main Branch"));
    QComboBox *departments = ctl<QComboBox>("cmbDepartment");
    QStringList items;
    for (int i = 0; i < departments->count(); ++i) items << departments->itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("* All *"), QStringLiteral("ADMIN"), QStringLiteral("SALES")}));
    EXPECT_EQ(departments->currentText(), QStringLiteral("* All *"));
    EXPECT_TRUE(ctl<QRadioButton>("optReport_0")->isChecked());
    EXPECT_EQ(edit("FromPeriod")->text(), QStringLiteral(" "));
    EXPECT_EQ(edit("ToPeriod")->text(), QStringLiteral(" "));
    QRadioButton *trust = ctl<QRadioButton>("optReport_5");
    EXPECT_TRUE(trustAccountAgeAnalyses().ready());
    EXPECT_TRUE(trust->isEnabled());
    EXPECT_TRUE(trust->toolTip().isEmpty());
    // The main menu's Reports button opens this window.
    const MenuCommand *command = findMenuCommand(u"GLReports");
    ASSERT_NE(command, nullptr);
    EXPECT_NE(command->open, nullptr);
}

// Each report enables only what it reads, and the captions follow it.
TEST_F(GLReportMenuTest, EachReportEnablesWhatItReads)
{
    const struct {
        int option;
        bool fromAccount, toAccount, includeNil, sources, department, byPeriodEnabled;
        int byPeriod; // 1 checked, 0 cleared, -1 kept
        const char *groupCaption, *label1;
    } cases[] = {
            {0, false, false, true, true, true, false, 1, "Group By Branch / Department", "From Account"},
            {1, false, false, true, false, true, false, 1, "Group By Branch / Department", "From Account"},
            {2, true, true, true, false, true, false, 0, "Group By Branch / Department", "From Account"},
            {3, true, true, true, false, true, true, -1, "Group By Branch / Department", "From Account"},
            {4, true, false, false, false, false, true, -1, "Print From Last Printed", "Last Printed ID"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        box("IncludeNil")->setChecked(true);
        box("Budget")->click();
        const bool byPeriodBefore = box("PrintByPeriod")->isChecked();
        edit("FromPeriod")->setText(QStringLiteral("3"));
        choose(c.option);
        EXPECT_EQ(edit("FromAccount")->isEnabled(), c.fromAccount);
        EXPECT_EQ(edit("ToAccount")->isEnabled(), c.toAccount);
        EXPECT_EQ(box("IncludeNil")->isEnabled(), c.includeNil);
        EXPECT_EQ(box("IncludeNil")->isChecked(), c.includeNil);
        EXPECT_EQ(ctl<QGroupBox>("Frame4")->isEnabled(), c.sources);
        EXPECT_TRUE(box("Actual")->isChecked());
        EXPECT_FALSE(box("Budget")->isChecked());
        EXPECT_EQ(ctl<QComboBox>("cmbDepartment")->isEnabled(), c.department);
        EXPECT_EQ(box("PrintByPeriod")->isEnabled(), c.byPeriodEnabled);
        EXPECT_EQ(box("PrintByPeriod")->isChecked(), c.byPeriod == -1 ? byPeriodBefore : c.byPeriod == 1);
        EXPECT_EQ(box("GroupByBranchDepartment")->text(), QString::fromLatin1(c.groupCaption));
        EXPECT_EQ(ctl<QLabel>("Label1")->text(), QString::fromLatin1(c.label1));
        EXPECT_EQ(edit("FromPeriod")->text(), QStringLiteral(" "));
        EXPECT_EQ(ctl<QLabel>("Label3")->text(), box("PrintByPeriod")->isChecked() ? QStringLiteral("From Period (1-12)")
                                                                                   : QStringLiteral("From Date"));
    }
    // The audit trail proposes the last printed ID of the fourth advertisement line;
    // the box holds an ID, so it opens no account list.
    EXPECT_EQ(edit("FromAccount")->text(), QStringLiteral("150"));
    EXPECT_FALSE(ctl<QWidget>("btnFromAcc")->isEnabled());
    sql("UPDATE [Company Setup] SET Advert4 = 'none yet' WHERE CompanyCode = '00' AND BranchCode = '000'");
    choose(4);
    EXPECT_EQ(edit("FromAccount")->text(), QStringLiteral("0"));
}

// The trust accounts print as a trial balance and take its settings whatever
// report was chosen before: no account range, department or date mode left
// behind narrows them.
TEST_F(GLReportMenuTest, TrustAccountsTakeTheTrialBalancesSettings)
{
    for (const int before : {2, 3, 4}) {
        SCOPED_TRACE(before);
        choose(before);
        edit("FromAccount")->setText(QStringLiteral("1000"));
        edit("ToAccount")->setText(QStringLiteral("1999"));
        if (box("PrintByPeriod")->isEnabled()) box("PrintByPeriod")->setChecked(false);
        choose(5);
        EXPECT_FALSE(edit("FromAccount")->isEnabled());
        EXPECT_FALSE(edit("ToAccount")->isEnabled());
        EXPECT_TRUE(box("IncludeNil")->isEnabled());
        EXPECT_TRUE(ctl<QGroupBox>("Frame4")->isEnabled());
        EXPECT_TRUE(ctl<QComboBox>("cmbDepartment")->isEnabled());
        EXPECT_FALSE(box("PrintByPeriod")->isEnabled());
        EXPECT_TRUE(box("PrintByPeriod")->isChecked());
        EXPECT_EQ(ctl<QLabel>("Label3")->text(), QStringLiteral("From Period (1-12)"));
        const GLReportCriteria c = menu->criteria();
        EXPECT_EQ(c.report, GLReport::TrustAccounts);
        EXPECT_TRUE(c.fromAccount.isEmpty());
        EXPECT_TRUE(c.toAccount.isEmpty());
        EXPECT_TRUE(c.byPeriod);
        EXPECT_EQ(c.department, QStringLiteral("* All *"));
    }
}

// The four data sources are one choice: a click moves the tick, a click on
// the ticked box keeps it.
TEST_F(GLReportMenuTest, DataSourcesAreOneChoice)
{
    box("Archive2")->click();
    EXPECT_EQ(menu->criteria().dataSource, GLDataSource::Archive2);
    box("Archive2")->click();
    EXPECT_TRUE(box("Archive2")->isChecked());
    for (const char *other : {"Actual", "Budget", "Archive1"}) EXPECT_FALSE(box(other)->isChecked()) << other;
    box("Budget")->click();
    EXPECT_EQ(menu->criteria().dataSource, GLDataSource::Budget);
    EXPECT_FALSE(box("Archive2")->isChecked());
}

// Accounts typed for the general ledger report no longer narrow the trial
// balance once it is chosen: it lists every account.
TEST_F(GLReportMenuTest, DisabledAccountBoxesDoNotNarrowTheTrialBalance)
{
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual1", cur("1")}});
    account("00", "000", "1500", "Debtors", "ASSET", {{"Actual1", cur("2")}});
    account("00", "000", "2000", "Creditors", "LIABILITY", {{"Actual1", cur("-3")}});
    choose(2);
    edit("FromAccount")->setText(QStringLiteral("1000"));
    edit("ToAccount")->setText(QStringLiteral("1999"));
    EXPECT_EQ(menu->criteria().fromAccount, QStringLiteral("1000"));
    choose(0);
    EXPECT_EQ(edit("FromAccount")->text(), QStringLiteral("1000"));
    const GLReportCriteria c = menu->criteria();
    EXPECT_TRUE(c.fromAccount.isEmpty());
    EXPECT_TRUE(c.toAccount.isEmpty());
    edit("FromPeriod")->setText(QStringLiteral("1"));
    edit("ToPeriod")->setText(QStringLiteral("1"));
    box("IncludeNil")->setChecked(true);
    menu->BtnPrint_Click();
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("1 Month Trial Balance Preview"));
    EXPECT_EQ(previews()[0]->document()->rowCount(), 3);
}

// What Print refuses before any report starts, per report, with every value
// kept.
TEST_F(GLReportMenuTest, PrintRefusesWhatTheReportCannotPrint)
{
    const struct {
        int option;
        bool byPeriod;
        const char *branch, *from, *to, *fromPeriod, *toPeriod;
        const char *title, *text;
    } cases[] = {
            {0, true, "000", "", "", " ", " ", "Invalid Period Selection",
             "You must select a period to print from that is between 1 and 12."},
            {0, true, "000", "", "", "abc", "3", "Invalid Period Selection",
             "You must select a period to print from that is between 1 and 12."},
            {0, true, "000", "", "", "5", "3", "Invalid Period Selection",
             "The From period must not be after the To period."},
            {1, true, "000", "", "", "-2", "3", "Invalid Period Selection",
             "A report cannot span two financial years: choose periods -11 to 0 or 1 to 12."},
            {1, true, "000", "", "", "1", "13", "Invalid Period Selection",
             "You must select a period to print to that is between 1 and 12."},
            {2, false, " ", "1000", "1999", "1/1/2024", "1/31/2024", "No Branch Code Specified",
             "You must specify a branch code to print for."},
            {2, false, "000", "", "1999", "1/1/2024", "1/31/2024", "No From Account Code Specified",
             "You must specify a from account code to print for."},
            {2, false, "000", "1000", " ", "1/1/2024", "1/31/2024", "No To Account Code Specified",
             "You must specify a to account code to print for."},
            {2, false, "000", "1000", "1999", " ", "1/31/2024", "No From Period Specified",
             "You must specify a from period to print for."},
            {2, false, "000", "1000", "1999", "1/1/2024", "", "No To Period Specified",
             "You must specify a to period to print for."},
            {2, false, "000", "1000", "1999", "2/31/2024", "3/31/2024", "Invalid From Period Specified",
             "You must specify a valid from date to print for."},
            {2, false, "000", "1000", "1999", "1/1/2024", "3/32/2024", "Invalid To Period Specified",
             "You must specify a valid to date to print for."},
            {4, true, "000", "150", "", "1/1/2024", "1/31/2024", "Invalid Report Range Specified",
             "Please select either to print from a point (record ID) OR for a Financial Period / Date!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / option " + std::to_string(c.option));
        choose(c.option);
        if (box("PrintByPeriod")->isEnabled() && box("PrintByPeriod")->isChecked() != c.byPeriod)
            box("PrintByPeriod")->click();
        edit("BranchCode")->setText(QString::fromLatin1(c.branch));
        if (edit("FromAccount")->isEnabled()) edit("FromAccount")->setText(QString::fromLatin1(c.from));
        if (edit("ToAccount")->isEnabled()) edit("ToAccount")->setText(QString::fromLatin1(c.to));
        edit("FromPeriod")->setText(QString::fromLatin1(c.fromPeriod));
        edit("ToPeriod")->setText(QString::fromLatin1(c.toPeriod));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QString::fromLatin1(c.title), vbOK, QString::fromLatin1(c.text), std::nullopt,
                               std::nullopt});
        menu->BtnPrint_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(edit("FromPeriod")->text(), QString::fromLatin1(c.fromPeriod));
    }
    EXPECT_EQ(printerForms, 0);
    EXPECT_TRUE(previews().isEmpty());
}

// The cash journal has no report: Print starts none and shows no box.
TEST_F(GLReportMenuTest, TheCashJournalPrintsNothingAndSaysNothing)
{
    choose(3);
    edit("FromAccount")->setText(QStringLiteral("1000"));
    edit("ToAccount")->setText(QStringLiteral("1999"));
    edit("FromPeriod")->setText(QStringLiteral("1"));
    edit("ToPeriod")->setText(QStringLiteral("3"));
    ScriptedMsg msg(gtestMsgFailure());
    menu->BtnPrint_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(printerForms, 0);
    EXPECT_TRUE(previews().isEmpty());
    EXPECT_EQ(edit("FromPeriod")->text(), QStringLiteral("1"));
}

// The General Ledger pick list's picks fill the account boxes; the branch
// list's pick fills the branch code and name.
TEST_F(GLReportMenuTest, PickListsWriteBack)
{
    choose(2);
    for (const auto &[tag, box, code] :
         {std::tuple{"General Ledger ReportsFromAccount", "FromAccount", "1000"},
          std::tuple{"General Ledger ReportsToAccount", "ToAccount", "1999"}}) {
        PickListSide side;
        side.caption = QStringLiteral("General Ledger");
        side.tag = QString::fromLatin1(tag);
        PickSelection s;
        s.caption = side.caption;
        s.code = QString::fromLatin1(code);
        EXPECT_EQ(dispatchPick(side, s), PickOutcome::Handled) << tag;
        EXPECT_EQ(edit(box)->text(), QString::fromLatin1(code));
    }
    ListSide list;
    list.caption = QStringLiteral("Select Branch");
    list.tag = QStringLiteral("General Ledger Reports");
    ListSelection s;
    s.caption = list.caption;
    s.kind = ListKind::SelectBranch;
    s.columnTexts = {QStringLiteral("001"), QStringLiteral("North")};
    EXPECT_EQ(dispatchListPick(list, s), ListOutcome::Handled);
    EXPECT_EQ(edit("BranchCode")->text(), QStringLiteral("001"));
    EXPECT_EQ(edit("Branchname")->text(), QStringLiteral("North"));
    EXPECT_EQ(menu->criteria().branchCode, QStringLiteral("001"));
}


// A row dropped on the boxes is taken only from its own list, by the list's
// caption exactly: another list whose caption merely begins the same way (the
// ledger take-on balances) writes nothing.
TEST_F(GLReportMenuTest, ADroppedRowIsTakenOnlyFromItsOwnList)
{
    const struct {
        const char *what, *box, *key, *expectBox, *expectText;
    } cases[] = {
            {"a ledger pick row on From", "FromAccount", "General LedgerCode", "FromAccount", "1000"},
            {"a ledger pick row on To", "ToAccount", "General LedgerCode", "ToAccount", "1000"},
            {"a take-on row on From", "FromAccount", "General Ledger Take On Balances", "FromAccount", ""},
            {"a take-on row on To", "ToAccount", "General Ledger Take On Balances", "ToAccount", ""},
            {"a branch row on From", "FromAccount", "Select Branch", "FromAccount", ""},
            {"a branch row on the name", "Branchname", "Select Branch", "BranchCode", "1000"},
            {"a ledger pick row on the branch", "BranchCode", "General LedgerCode", "BranchCode", "000"},
            {"a group row on the branch", "BranchCode", "Product Groups", "BranchCode", "000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        choose(2);
        edit("FromAccount")->clear();
        edit("ToAccount")->clear();
        edit("BranchCode")->setText(QStringLiteral("000"));
        dropPickRow(edit(c.box), PickDrag{QLatin1String(c.key), QStringLiteral("1000"), QStringLiteral("Bank"), {}});
        EXPECT_EQ(edit(c.expectBox)->text(), QLatin1String(c.expectText));
    }
}
