// The job costing reports window and the cost ledger reports window: their
// start, the controls each choice sets, the choices handed to the reports and
// the refusals shown before anything prints.

#include "jobs/jobs_fixture.h"

#include "jobs/forms/JobCostLedgerReports.h"
#include "jobs/forms/JobCostReports.h"
#include "jobs/reports/CostLedgerReports.h"
#include "jobs/reports/JobCostingReports.h"

#include "picklists/core/PickSelection.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/keys.h"
#include "picklists/list_pick_test.h"

#include "ui/FormRegistry.h"

#include "ui/testing/close_forms.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

class JobCostReportWindowsTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        openAsPrimary();
        exec(QStringLiteral("INSERT INTO JobCostCentres (JobCostCentre) VALUES ('Workshop'), ('Site')"));
        exec(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, ProductType) VALUES "
                            "('00', '000', 'L1', 'Tom Fitter', 'Labour'), ('00', '001', 'L1', 'Tom Fitter', "
                            "'Labour'), ('00', '000', 'L2', 'Amy Welder', 'Labour'), ('00', '000', 'P1', 'Pump', "
                            "'Parts')"));
        exec(QStringLiteral("INSERT INTO [Sales Agents] ([Sales Agent]) VALUES ('Zed'), ('Mary')"));
    }
    void TearDown() override
    {
        tavtest::deleteLoadedForms();
        JobsTest::TearDown();
    }
    template <class T> static T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // A control's caption as it is set, access-key marks and all.
    static QString captionOf(QWidget *w, const char *name)
    {
        QWidget *c = w->findChild<QWidget *>(QString::fromLatin1(name));
        if (auto *b = qobject_cast<QAbstractButton *>(c)) return b->text();
        if (auto *l = qobject_cast<QLabel *>(c)) return l->text();
        if (auto *f = qobject_cast<QGroupBox *>(c)) return f->title();
        ADD_FAILURE() << "no captioned control " << name;
        return {};
    }
    struct Caption {
        const char *control;
        const char *caption;
    };
    static void expectCaptions(QWidget *w, std::initializer_list<Caption> cases)
    {
        for (const Caption &k : cases) {
            SCOPED_TRACE(k.control);
            EXPECT_EQ(captionOf(w, k.control), QString::fromLatin1(k.caption));
        }
    }
    static QStringList items(QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
};

} // namespace

// At start "Job Card List" is chosen, the technician list disabled, the range
// blank: Print at once asks for the from value and prints nothing.
TEST_F(JobCostReportWindowsTest, JobCostReportsStart)
{
    JobCostReports *w = JobCostReports::open(db);
    EXPECT_EQ(w->caption(), QStringLiteral("Job Costing Reports"));
    EXPECT_EQ(child<QComboBox>(w, "cmbWhat")->currentText(), QStringLiteral("Job Card List"));
    EXPECT_EQ(items(child<QComboBox>(w, "cmbWhat")),
              QStringList({"Job Costs", "Job Card List", "Job Cost Ledger", "Sales Agents Report",
                           "Technician Productivity", "Technician Commission", "Work In Progress Costing"}));
    EXPECT_FALSE(child<QComboBox>(w, "cmbTechnician")->isEnabled());
    EXPECT_FALSE(child<QLabel>(w, "Label4")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(w, "ByJobCardNo")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "AllJobCards")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "NotInvoicedJobCards")->isChecked());
    EXPECT_EQ(child<QLineEdit>(w, "ProductType")->text(), QStringLiteral("*"));
    EXPECT_EQ(items(child<QComboBox>(w, "cmbCostCentre")), QStringList({"* All *", "Site", "Workshop"}));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("No From Value Specified"), vbOK,
                           QStringLiteral("You must specify a from value!"), MsgIcon::Exclamation, MsgButtons::OK});
    child<QPushButton>(w, "PrintB")->click();
    EXPECT_TRUE(msg.done());

    // By number: both fields "0"; by date: today's date in both, and back.
    child<QRadioButton>(w, "ByDate")->click();
    EXPECT_EQ(child<QLabel>(w, "Label1")->text().remove(QLatin1Char('&')), QStringLiteral("From Date"));
    EXPECT_FALSE(child<QLineEdit>(w, "FromCriteria")->text().isEmpty());
    EXPECT_EQ(w->criteria().range, JobCostReportCriteria::Range::Date);
    child<QRadioButton>(w, "ByJobCardNo")->click();
    EXPECT_EQ(child<QLabel>(w, "Label2")->text().remove(QLatin1Char('&')), QStringLiteral("To Job Card Number"));
    EXPECT_EQ(child<QLineEdit>(w, "FromCriteria")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(w, "ToCriteria")->text(), QStringLiteral("0"));
}

// What each report kind sets: the frames, the caption and list of the
// technician box.
TEST_F(JobCostReportWindowsTest, ControlsFollowTheReportKind)
{
    struct Case {
        QString what;
        bool frames, label4, technician;
        const char *caption;
        QStringList list;
        int chosen;
    } cases[] = {
            {jobcostreports::TechnicianProductivity,
             true,
             true,
             true,
             "Technician",
             // Every labour item by name, one a branch: a name held in two
             // branches is listed twice.
             {"All", "Amy Welder", "Tom Fitter", "Tom Fitter"},
             -1},
            {jobcostreports::TechnicianCommission, true, true, true, "Sales Agent", {"Mary", "Zed"}, -1},
            {jobcostreports::SalesAgentsReport, true, true, true, "Sales Agent", {"Mary", "Zed"}, -1},
            {jobcostreports::JobCostLedger, false, true, true, "Detail", {"Summarised", "Detailed"}, 0},
            {jobcostreports::JobCosts, true, false, false, "Technician", {}, -2},
    };
    JobCostReports *w = JobCostReports::open(db);
    auto *what = child<QComboBox>(w, "cmbWhat");
    auto *tech = child<QComboBox>(w, "cmbTechnician");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        what->setCurrentText(c.what);
        w->cmbWhat_Click();
        EXPECT_EQ(child<QWidget>(w, "Frame2")->isEnabled(), c.frames);
        EXPECT_EQ(child<QWidget>(w, "Frame3")->isEnabled(), c.frames);
        EXPECT_EQ(child<QLabel>(w, "Label4")->isEnabled(), c.label4);
        EXPECT_EQ(child<QLabel>(w, "Label4")->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(tech->isEnabled(), c.technician);
        if (c.chosen == -2) continue;
        EXPECT_EQ(items(tech), c.list);
        EXPECT_EQ(tech->currentIndex(), c.chosen);
    }
    // Nothing chosen in the agents' list names no agent: not every agent.
    what->setCurrentText(jobcostreports::SalesAgentsReport);
    w->cmbWhat_Click();
    EXPECT_EQ(w->criteria().technician, QString());
}

// The choices handed to the reports, and a picked product group and item.
TEST_F(JobCostReportWindowsTest, CriteriaFromTheControls)
{
    JobCostReports *w = JobCostReports::open(db);
    child<QRadioButton>(w, "IncompleteJobCards")->click();
    child<QRadioButton>(w, "InvoicedJobCards")->click();
    child<QComboBox>(w, "cmbCostCentre")->setCurrentText(QStringLiteral("Site"));
    child<QLineEdit>(w, "FromCriteria")->setText(QStringLiteral("1"));
    child<QLineEdit>(w, "ToCriteria")->setText(QStringLiteral("20"));
    // A product group picked in its list; the list is minimised and keeps its Tag.
    const RecordedListPick group =
            pickInList(QStringLiteral("Product Groups"), QStringLiteral("JobCostReports"), {QStringLiteral("Tyres")});
    EXPECT_EQ(group.outcome, ListOutcome::Handled);
    EXPECT_EQ(group.tagCleared, 0);
    EXPECT_EQ(group.after, AfterPick::Minimise);
    const JobCostReportCriteria c = w->criteria();
    EXPECT_EQ(c.range, JobCostReportCriteria::Range::JobCardNumber);
    EXPECT_EQ(c.completion, JobCostReportCriteria::Completion::Incomplete);
    EXPECT_EQ(c.invoicing, JobCostReportCriteria::Invoicing::Invoiced);
    EXPECT_EQ(c.costCentre, QStringLiteral("Site"));
    EXPECT_EQ(c.fromCriteria, QStringLiteral("1"));
    EXPECT_EQ(c.productType, QStringLiteral("Tyres"));

    // A number range with letters is refused before anything prints.
    child<QLineEdit>(w, "ToCriteria")->setText(QStringLiteral("2O"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Invalid To Job Card Number"), vbOK);
    child<QPushButton>(w, "PrintB")->click();
    EXPECT_TRUE(msg.done());
}

// Rows dropped on the product fields: only product groups and stock items.
TEST_F(JobCostReportWindowsTest, DropsOnTheProductFields)
{
    JobCostReports *w = JobCostReports::open(db);
    auto *group = child<QLineEdit>(w, "ProductType");
    auto *product = child<QLineEdit>(w, "ProductCode");
    const QString customers = keys::picklists::CustomersCaption.toString() + QStringLiteral("Code");
    const QString stock = keys::picklists::StockItemsCaption.toString() + QStringLiteral("Code");
    struct Case {
        QLineEdit *box;
        QString key;
        const char *refusal; // nullptr: taken
    } cases[] = {
            {product, customers, "Only Stock Items may be dropped onto this field"},
            {product, stock, nullptr},
            {group, stock, "Only Stock product groups may be dropped onto this field"},
            {group, QStringLiteral("Product Groups"), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " on " + c.box->objectName().toStdString());
        c.box->setText(QStringLiteral("*"));
        ScriptedMsg msg(gtestMsgFailure());
        if (c.refusal)
            msg.expect(ExpectedBox{QStringLiteral("Drag And Drop Incompatible"), vbOK, QString::fromLatin1(c.refusal),
                                   MsgIcon::None, MsgButtons::OK});
        w->drop(c.box, PickDrag{c.key, QStringLiteral("X1"), QStringLiteral("Name"), {}}, nullptr);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(c.box->text(), c.refusal ? QStringLiteral("*") : QStringLiteral("X1"));
    }
}

// A row dropped from its list, the drag's source being the list's grid: a
// product group's list is unloaded once the drop is over; the stock pick list
// is minimised and forgets its caller. A refused row leaves its list as it is.
TEST_F(JobCostReportWindowsTest, ADroppedRowPutsItsListAway)
{
    exec(QStringLiteral("INSERT INTO ProductCategories ([Product Category]) VALUES ('Tyres')"));
    JobCostReports *w = JobCostReports::open(db);
    auto *group = child<QLineEdit>(w, "ProductType");
    auto *product = child<QLineEdit>(w, "ProductCode");
    ScriptedMsg msg(gtestMsgFailure());

    OpenProductGroupsList(QStringLiteral("JobCostReports"));
    const QString groupsName = listKindInfo(ListKind::ProductGroups).instance.toString();
    const QPointer<SalesAgents> groups(FormRegistry::global().find<SalesAgents>(groupsName));
    ASSERT_FALSE(groups.isNull());
    // The pick list is made (minimised) as the program starts, long before a clerk shows it.
    CustPickList *stock = pickListInstance(PickListKind::StockItems);
    QCoreApplication::processEvents();
    stock->showFor(QStringLiteral("JobCostReports"));
    QCoreApplication::processEvents();
    ASSERT_EQ(stock->tag(), QStringLiteral("JobCostReports"));
    const QString stockKey = keys::picklists::StockItemsCaption.toString() + QStringLiteral("Code");

    // A stock item onto the product group: refused, both lists stay.
    msg.expect(QStringLiteral("Drag And Drop Incompatible"), vbOK);
    w->drop(group, PickDrag{stockKey, QStringLiteral("P1"), QStringLiteral("Pump"), {}}, stock->grid());
    QCoreApplication::processEvents();
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(stock->isMinimised());
    EXPECT_EQ(stock->tag(), QStringLiteral("JobCostReports"));
    EXPECT_TRUE(FormRegistry::global().isOpen(groupsName));

    w->drop(product, PickDrag{stockKey, QStringLiteral("P1"), QStringLiteral("Pump"), {}}, stock->grid());
    w->drop(group, PickDrag{QStringLiteral("Product Groups"), QStringLiteral("Tyres"), {}, {}}, groups->grid());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(product->text(), QStringLiteral("P1"));
    EXPECT_EQ(group->text(), QStringLiteral("Tyres"));
    EXPECT_TRUE(stock->isMinimised());
    EXPECT_EQ(stock->tag(), QString());
    EXPECT_TRUE(groups.isNull());
    EXPECT_FALSE(FormRegistry::global().isOpen(groupsName));
}

// The cost ledger reports window: the codes, the period of the condensed
// report, back to today's dates, the choices handed to the report.
TEST_F(JobCostReportWindowsTest, CostLedgerReportsWindow)
{
    exec(QStringLiteral("INSERT INTO CostLedger (BranchCode, Code, LedgerCode, LedgName) VALUES ('000', 'CL2', "
                        "'5100', 'Two'), ('001', 'CL1', '5100', 'One again')"));
    JobCostLedgerReports *w = JobCostLedgerReports::open(db);
    EXPECT_EQ(w->caption(), QStringLiteral("Cost Ledger Reports"));
    auto *fromAccount = child<QComboBox>(w, "cmbFromAccount");
    EXPECT_EQ(items(fromAccount), QStringList({"CL1", "CL2"}));
    EXPECT_EQ(fromAccount->currentText(), QStringLiteral("CL1"));
    EXPECT_EQ(child<QComboBox>(w, "cmbToAccount")->currentText(), QStringLiteral("CL2"));
    EXPECT_EQ(child<QComboBox>(w, "cmbToSub")->currentText(), QStringLiteral("S2"));
    EXPECT_EQ(child<QLineEdit>(w, "txtContract")->text(), QStringLiteral("All"));
    const QString today = child<QLineEdit>(w, "txtFromDate")->text();
    EXPECT_FALSE(today.isEmpty());

    // The condensed report: today's period, refused here (the calendar is of 2024).
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Invalid Date"), vbOK);
    child<QRadioButton>(w, "Option1_1")->click();
    EXPECT_TRUE(child<QLineEdit>(w, "txtToDate")->isHidden());
    EXPECT_EQ(child<QLabel>(w, "Label1_4")->text().remove(QLatin1Char('&')), QStringLiteral("For Period"));
    EXPECT_EQ(child<QLineEdit>(w, "txtFromDate")->text(), QStringLiteral("100"));
    msg.expect(ExpectedBox{QStringLiteral("Invalid Period Specified"), vbOK,
                           QStringLiteral("You must specify a valid period to print for!")});
    child<QPushButton>(w, "btnPrint")->click();
    EXPECT_TRUE(msg.done());

    child<QLineEdit>(w, "txtFromDate")->setText(QStringLiteral("4"));
    child<QCheckBox>(w, "chkSummarise")->setChecked(true);
    child<QLineEdit>(w, "txtContract")->setText(QStringLiteral(" C1 "));
    CostLedgerReportCriteria c = w->criteria();
    EXPECT_TRUE(c.condensed);
    EXPECT_TRUE(c.summarise);
    EXPECT_EQ(c.fromDate, QStringLiteral("4"));
    EXPECT_EQ(c.contract, QStringLiteral(" C1 "));

    child<QRadioButton>(w, "Option1_0")->click();
    EXPECT_FALSE(child<QLineEdit>(w, "txtToDate")->isHidden());
    EXPECT_EQ(child<QLineEdit>(w, "txtFromDate")->text(), today);
    EXPECT_EQ(child<QLineEdit>(w, "txtToDate")->text(), today);
}

// The captions of the job costing reports window as designed: only Exit has
// an access key; the range labels follow the range option.
TEST_F(JobCostReportWindowsTest, TheJobCostReportsCaptionsAreAsDesigned)
{
    JobCostReports *w = JobCostReports::open(db);
    expectCaptions(w, {{"Exit", "E&xit"},
                       {"Frame1", "Selection Criteria Options"},
                       {"ByJobCardNo", "Select By Job Card Number"},
                       {"ByDate", "Select By Date"},
                       {"Label1", "From Job Card Number"},
                       {"Label2", "To Job Card Number"},
                       {"Frame2", "Which Job Cards"},
                       {"AllJobCards", "All Job Cards"},
                       {"CompleteJobCards", "Completed Job Cards"},
                       {"IncompleteJobCards", "Incomplete Job Cards"},
                       {"Frame3", "Invoiced Or Not"},
                       {"InvoicedAndNotInvoiced", "Invoiced And Not Invoiced Job Cards"},
                       {"InvoicedJobCards", "Invoiced Job Cards"},
                       {"NotInvoicedJobCards", "Not Invoiced Job Cards"},
                       {"Frame4", "What To Print"},
                       {"Label3", "For Cost Centre"},
                       {"Label4", "Technician"},
                       {"Label5", "For Product Group"},
                       {"Label6", "For Product"},
                       {"PrintB", "Print"}});
    child<QRadioButton>(w, "ByDate")->click();
    expectCaptions(w, {{"Label1", "From Date"}, {"Label2", "To Date"}});
    child<QRadioButton>(w, "ByJobCardNo")->click();
    expectCaptions(w, {{"Label1", "From Job Card Number"}, {"Label2", "To Job Card Number"}});
}

// The captions of the cost ledger reports window as designed: only Exit has
// an access key; the first date label follows the report chosen.
TEST_F(JobCostReportWindowsTest, TheCostLedgerReportsCaptionsAreAsDesigned)
{
    JobCostLedgerReports *w = JobCostLedgerReports::open(db);
    expectCaptions(w, {{"Exit", "E&xit"},
                       {"Frame1", "Select Report"},
                       {"Option1_0", "Cost Ledger Transactions"},
                       {"Option1_1", "Condensed Costing Report"},
                       {"Frame2", "What To Print"},
                       {"Label1_0", "From Account"},
                       {"Label1_1", "To Account"},
                       {"Label1_2", "From Sub Account"},
                       {"Label1_3", "To Sub Account"},
                       {"Label1_4", "From Date"},
                       {"Label1_5", "To Date"},
                       {"Label1_6", "For Contract"},
                       {"Frame3", "Format Options"},
                       {"chkSummarise", "Summarise"},
                       {"btnPrint", "Print Selected Report"}});
    // Today's period is refused here (the calendar is of 2024); the label changes all the same.
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Invalid Date"), vbOK);
    child<QRadioButton>(w, "Option1_1")->click();
    EXPECT_TRUE(msg.done());
    expectCaptions(w, {{"Label1_4", "For Period"}});
    child<QRadioButton>(w, "Option1_0")->click();
    expectCaptions(w, {{"Label1_4", "From Date"}});
}
