// The customer and supplier report window: its two instances as the main menu
// opens them, the confirmations before the runs, the panels the options show,
// the Print table, the "Print For" choice.

#include "ledger_reports/ledger_reports_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

#include "ledger_reports/core/JournalStaging.h"
#include "ledger_reports/core/LedgerReportStaging.h"
#include "ledger_reports/forms/CustomersReports.h"
#include "picklists/pick_drop_test.h"
#include "shell/forms/MainMenuCommands.h"

#include "report/report_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace ledger_reports;

namespace {

class CustomersReportsTest : public LedgerReportsFixture {
protected:
    void SetUp() override
    {
        LedgerReportsFixture::SetUp();
        customer(QStringLiteral("A1"), QStringLiteral("Alpha Stores"));
        drs({.code = QStringLiteral("A1"), .period = 2, .amount = 75});
        CustomersReports::installSteps();
    }

    template <class T> T *ctl(CustomersReports *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The window as the main menu opens it. The fixture's calendar is of 2024,
    // so today lies outside it: the window says so as it opens.
    CustomersReports *openReports(ReportMode mode)
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Invalid Date"), vbOK);
        CustomersReports *w = CustomersReports::open(db, mode);
        EXPECT_TRUE(msg.done());
        return w;
    }
    QRadioButton *option(CustomersReports *w, int i)
    {
        return w->findChild<QRadioButton *>(QStringLiteral("Option1_%1").arg(i));
    }
    // Clicks a report option. The statement (remittance) options take the
    // period of today, which the fixture's calendar (2024) does not hold: the
    // calendar's message comes with them, and the period box shows 100.
    void choose(CustomersReports *w, int i)
    {
        if (i != 1) {
            option(w, i)->click();
            return;
        }
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Invalid Date"), vbOK);
        option(w, i)->click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(ctl<QLineEdit>(w, "Period")->text(), QStringLiteral("100"));
    }
    // Ticks "Detailed": the statement options, with the same message.
    void tickDetailed(CustomersReports *w)
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Invalid Date"), vbOK);
        ctl<QCheckBox>(w, "chkDetailed")->click();
        EXPECT_TRUE(msg.done());
    }
    QString confirmText(const char *advice, const char *abort, const char *question)
    {
        return QString::fromLatin1(advice) + QStringLiteral("\n\n") + QString::fromLatin1(abort) +
               QStringLiteral("\n\n") + QString::fromLatin1(question);
    }
};

} // namespace

// Both instances: captions, options, labels and trailing blanks as the clerk
// sees them; 3200 twips wide without a panel; the main menu opens them.
TEST_F(CustomersReportsTest, BothInstancesOpenWithTheirCaptions)
{
    CustomersReports *drs = openReports(ReportMode::Customers);
    CustomersReports *crs = openReports(ReportMode::Suppliers);
    ASSERT_NE(drs, crs);
    EXPECT_EQ(drs->objectName(), QStringLiteral("CustomersReports"));
    EXPECT_EQ(crs->objectName(), QStringLiteral("SuppliersReportsForm"));
    EXPECT_EQ(drs->windowTitle(), QStringLiteral("Customers Reports"));
    EXPECT_EQ(crs->windowTitle(), QStringLiteral("Suppliers Reports"));
    const char *customers[] = {"&Age Analysis", "&Statements", "Sales A&gents Reports", "&Name And Address List",
                               "Debtors &Journals", "Name &Telephone Fax", "&Unit Service History",
                               "Customer Product Sales Analysis"};
    const char *suppliers[] = {"&Age Analysis", "Remittance Advice (set)", "Buyers Reports", "&Name And Address List",
                               "Purchases Journal (set)", "Name &Telephone Fax", "Batch Payments Waiting",
                               "Purchase Orders For Period"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(option(drs, i)->text(), QString::fromLatin1(customers[i]));
        EXPECT_EQ(option(crs, i)->text(), QString::fromLatin1(suppliers[i]));
    }
    EXPECT_TRUE(option(drs, 0)->isChecked());
    EXPECT_EQ(ctl<QLabel>(crs, "Label6")->text(), QStringLiteral("Buyer"));
    EXPECT_EQ(ctl<QCheckBox>(drs, "UnsettledOnly")->text(), QStringLiteral("Only Unsettled Transactions    "));
    EXPECT_EQ(ctl<QCheckBox>(drs, "SettledCurrentPeriod")->text(), QStringLiteral("Include Settled Current Period "));
    EXPECT_EQ(ctl<QLineEdit>(drs, "BranchCode")->text(), QStringLiteral("000"));
    EXPECT_EQ(ctl<QLineEdit>(drs, "Branchname")->text(), QStringLiteral("Main Branch"));
    EXPECT_EQ(ctl<QComboBox>(drs, "Area")->itemText(0), QStringLiteral("*"));
    EXPECT_EQ(drs->width(), twipsToPixels(CustomersReports::kNarrowTwips));
    EXPECT_FALSE(ctl<QGroupBox>(drs, "SSFrame1")->isVisible());
    for (const char *command : {"DrsReports", "CrsReports"}) {
        const MenuCommand *c = findMenuCommand(QString::fromLatin1(command));
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c->open, nullptr) << command;
    }
}

// Print right after opening asks the age analysis question; No prints
// nothing; Yes prints the preview.
TEST_F(CustomersReportsTest, PrintAfterOpeningConfirmsTheAgeAnalysis)
{
    printerTimer.start();
    CustomersReports *drs = openReports(ReportMode::Customers);
    ctl<QLineEdit>(drs, "Period")->setText(QStringLiteral("3"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Confirm Age Analysis Run"), vbNo,
                    confirmText("It is advisable to run the Recalculate Debtors procedure before running an Age "
                                "Analysis.",
                                "If you want to abort the Age Analysis run then select No, if you want to continue "
                                "with the Age Analysis run select Yes",
                                "Do you wish to continue with the Age Analysis run?"),
                    MsgIcon::Exclamation, MsgButtons::YesNo});
        drs->PrintSelected_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(printerForms, 0);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Confirm Age Analysis Run"), vbYes);
        drs->PrintSelected_Click();
        EXPECT_TRUE(msg.done());
    }
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().first()->widget()->windowTitle(), QStringLiteral("Customers Age Analysis Preview"));

    CustomersReports *crs = openReports(ReportMode::Suppliers);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Confirm Age Analysis Run"), vbNo,
                confirmText("It is advisable to run the Recalculate Creditors procedure before running an Age "
                            "Analysis.",
                            "If you want to abort the Age Analysis run then select No, if you want to continue with "
                            "the Age Analysis run select Yes",
                            "Do you wish to continue with the Age Analysis run?"),
                MsgIcon::Exclamation, MsgButtons::YesNo});
    crs->PrintSelected_Click();
    EXPECT_TRUE(msg.done());
}

// "&Age Analysis" with "Detailed": the statement run at once, no question.
TEST_F(CustomersReportsTest, DetailedAgeAnalysisRunsWithoutAQuestion)
{
    printerTimer.start();
    CustomersReports *drs = openReports(ReportMode::Customers);
    tickDetailed(drs);
    EXPECT_EQ(drs->panel(), ReportPanel::DetailedAgeAnalysis);
    EXPECT_EQ(ctl<QGroupBox>(drs, "SSFrame1")->title(), QStringLiteral("Detailed Age Analysis Options"));
    EXPECT_FALSE(ctl<QCheckBox>(drs, "chkDetailed")->isEnabled());
    ctl<QLineEdit>(drs, "Period")->setText(QStringLiteral("3"));
    ScriptedMsg msg(gtestMsgFailure());
    drs->PrintSelected_Click();
    EXPECT_TRUE(msg.shown().isEmpty());
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().first()->widget()->windowTitle(), QStringLiteral("Customers Statements Preview"));
}

// The statement and remittance panels, their confirmations; a No prints nothing.
TEST_F(CustomersReportsTest, StatementAndRemittancePanelsConfirmTheirRuns)
{
    CustomersReports *drs = openReports(ReportMode::Customers);
    choose(drs, 1);
    EXPECT_EQ(drs->panel(), ReportPanel::StatementSettings);
    EXPECT_EQ(ctl<QGroupBox>(drs, "SSFrame1")->title(), QStringLiteral("Statement Settings"));
    EXPECT_EQ(drs->width(), twipsToPixels(CustomersReports::kWideTwips));
    EXPECT_EQ(ctl<QCheckBox>(drs, "BalancesOnly")->text(), QStringLiteral("Print For Group Of Companies"));
    EXPECT_EQ(ctl<QCheckBox>(drs, "ActiveOrBalance")->text(), QStringLiteral("Active or balance   "));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Confirm Statement Run"), vbNo,
                    confirmText("It is advisable to run the Recalculate Debtors procedure before running statements.",
                                "If you want to abort the statements run then select No, if you want to continue with "
                                "the statement run select Yes",
                                "Do you wish to continue with the Statement run?"),
                    MsgIcon::Exclamation, MsgButtons::YesNo});
        drs->PrintSelected_Click();
        EXPECT_TRUE(msg.done());
    }
    CustomersReports *crs = openReports(ReportMode::Suppliers);
    choose(crs, 1);
    EXPECT_EQ(ctl<QGroupBox>(crs, "SSFrame1")->title(), QStringLiteral("Remittance Settings"));
    EXPECT_EQ(ctl<QCheckBox>(crs, "SingleCustomer")->text(), QStringLiteral("Single supplier only"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Confirm Remittance Advice Run"), vbNo,
                confirmText("It is advisable to run the Recalculate Creditors procedure before running remittance "
                            "advices.",
                            "If you want to abort the remittance advice run then select No, if you want to continue "
                            "with the remittance advice run select Yes",
                            "Do you wish to continue with the Remittance Advice run?"),
                MsgIcon::Exclamation, MsgButtons::YesNo});
    crs->PrintSelected_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// The Print table: the supplier "Buyers Reports" has its own panel and runs
// the buyer sales report alone; every other report option runs its report;
// "Name &Telephone Fax" and the supplier name and address list print nothing.
TEST_F(CustomersReportsTest, PrintTableRows)
{
    CustomersReports *crs = openReports(ReportMode::Suppliers);
    QPushButton *print = ctl<QPushButton>(crs, "PrintSelected");
    choose(crs, 1); // a panel first: Buyers Reports must not fall through to it
    choose(crs, 2);
    EXPECT_EQ(crs->panel(), ReportPanel::BuyersReports);
    EXPECT_EQ(ctl<QGroupBox>(crs, "SSFrame1")->title(), QStringLiteral("Buyers Reports"));
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(crs->printTarget(crs->criteria()).run);

    enum class Print { Runs, Nothing };
    struct Case {
        ReportMode mode;
        int option;
        bool includeNil;
        Print print;
    } cases[] = {
            {ReportMode::Customers, 2, false, Print::Runs},
            {ReportMode::Customers, 3, false, Print::Runs},
            {ReportMode::Customers, 4, false, Print::Runs},
            {ReportMode::Customers, 5, false, Print::Nothing},
            {ReportMode::Customers, 6, false, Print::Runs},
            {ReportMode::Customers, 7, false, Print::Runs},
            {ReportMode::Suppliers, 3, false, Print::Nothing},
            {ReportMode::Suppliers, 4, false, Print::Runs},
            {ReportMode::Suppliers, 6, false, Print::Runs},
            {ReportMode::Suppliers, 7, false, Print::Runs},
            {ReportMode::Suppliers, 7, true, Print::Runs},
    };
    for (const Case &k : cases) {
        CustomersReports *w = openReports(k.mode);
        choose(w, k.option);
        if (k.includeNil) ctl<QCheckBox>(w, "IncludeNil")->click();
        const CustomersReports::PrintTarget target = w->printTarget(w->criteria());
        EXPECT_TRUE(target.pending.isEmpty()) << k.option;
        EXPECT_EQ(target.nothing(), k.print == Print::Nothing) << k.option;
        EXPECT_EQ(bool(target.run), k.print == Print::Runs) << k.option;
        EXPECT_TRUE(ctl<QPushButton>(w, "PrintSelected")->isEnabled()) << k.option;
    }
    // "Summary Receipts Only" on the purchase orders option, the usual caption elsewhere.
    choose(crs, 7);
    EXPECT_EQ(ctl<QCheckBox>(crs, "IncludeNil")->text(), QStringLiteral("Summary Receipts Only"));
    choose(crs, 0);
    EXPECT_EQ(ctl<QCheckBox>(crs, "IncludeNil")->text(), QStringLiteral("&Include Nil Balances"));
}

// The "Print For" boxes: one choice; a single customer opens the account box
// and "Print In Foreign Currency", another box closes it again; the group of
// companies types its code on the statement panel. The criteria follow.
TEST_F(CustomersReportsTest, PrintForChoiceAndCriteria)
{
    CustomersReports *drs = openReports(ReportMode::Customers);
    choose(drs, 1);
    QLineEdit *account = ctl<QLineEdit>(drs, "AccountCode");
    EXPECT_FALSE(account->isEnabled());
    ctl<QCheckBox>(drs, "SingleCustomer")->click();
    EXPECT_TRUE(account->isEnabled());
    EXPECT_TRUE(ctl<QCheckBox>(drs, "ForeignCurrency")->isEnabled());
    EXPECT_FALSE(ctl<QCheckBox>(drs, "ActiveOrBalance")->isChecked());
    drs->setAccount(QStringLiteral("A1"), QStringLiteral("Alpha Stores"));
    ctl<QCheckBox>(drs, "ForeignCurrency")->setChecked(true);
    ReportCriteria c = drs->criteria();
    EXPECT_TRUE(c.singleCustomer);
    EXPECT_TRUE(c.foreignCurrency);
    EXPECT_EQ(c.accountCode, QStringLiteral("A1"));
    EXPECT_EQ(c.panel, ReportPanel::StatementSettings);
    EXPECT_EQ(c.company, QStringLiteral("00"));
    EXPECT_EQ(c.branch, QStringLiteral("000"));

    ctl<QCheckBox>(drs, "ActiveOrBalance")->click();
    EXPECT_FALSE(account->isEnabled());
    EXPECT_FALSE(ctl<QCheckBox>(drs, "SingleCustomer")->isChecked());
    ctl<QCheckBox>(drs, "BalancesOnly")->click();
    EXPECT_TRUE(account->isEnabled());
    EXPECT_TRUE(drs->criteria().balancesOnly);

    // Balance forward clears and locks the settlement boxes.
    ctl<QCheckBox>(drs, "BalanceForward")->click();
    EXPECT_FALSE(ctl<QCheckBox>(drs, "UnsettledOnly")->isChecked());
    EXPECT_FALSE(ctl<QCheckBox>(drs, "SettledCurrentPeriod")->isEnabled());
    c = drs->criteria();
    EXPECT_TRUE(c.balanceForward);
    EXPECT_FALSE(c.unsettledOnly);
    EXPECT_FALSE(c.settledCurrentPeriod);

    // A branch from the branch list lands in the instance it names.
    CustomersReports *crs = openReports(ReportMode::Suppliers);
    crs->setBranch(QStringLiteral("001"), QStringLiteral("North"));
    EXPECT_EQ(drs->criteria().branch, QStringLiteral("000"));
    EXPECT_EQ(crs->criteria().branch, QStringLiteral("001"));
}

// "Print In Foreign Currency" counts only while the clerk can see it: the age
// analysis narrows the window and hides it with the panel, so the ageing it
// runs stays in the local currency; the statement options shown again start
// from every customer, without it.
TEST_F(CustomersReportsTest, TheForeignCurrencyTickCountsOnlyWhereItIsSeen)
{
    CustomersReports *drs = openReports(ReportMode::Customers);
    choose(drs, 1);
    ctl<QCheckBox>(drs, "SingleCustomer")->click();
    drs->setAccount(QStringLiteral("A1"), QStringLiteral("Alpha Stores"));
    ctl<QCheckBox>(drs, "ForeignCurrency")->click();
    EXPECT_TRUE(drs->criteria().foreignCurrency);

    choose(drs, 0);
    const ReportCriteria c = drs->criteria();
    EXPECT_FALSE(c.foreignCurrency);
    EXPECT_FALSE(ageingFilter(c, AgeingScope::AgeAnalysis).foreignCurrency);

    // "Detailed" shows the statement options again, back on "Active or
    // balance": the currency tick went with the one customer.
    tickDetailed(drs);
    EXPECT_EQ(drs->panel(), ReportPanel::DetailedAgeAnalysis);
    EXPECT_FALSE(drs->criteria().singleCustomer);
    EXPECT_FALSE(drs->criteria().foreignCurrency);
    ctl<QCheckBox>(drs, "SingleCustomer")->click();
    ctl<QCheckBox>(drs, "ForeignCurrency")->click();
    EXPECT_TRUE(drs->criteria().foreignCurrency);
}

// "Single supplier only" (and the customers' box) counts only while the clerk
// sees it: the remittance panel left on one supplier, the age analysis hides
// the box with the panel and ages every supplier of the filters; the journal
// panel shows the same box as its fourth journal and reads it there.
TEST_F(CustomersReportsTest, TheSingleAccountTickCountsOnlyWhereItIsSeen)
{
    for (const ReportMode mode : {ReportMode::Suppliers, ReportMode::Customers}) {
        SCOPED_TRACE(mode == ReportMode::Suppliers ? "suppliers" : "customers");
        CustomersReports *w = openReports(mode);
        choose(w, 1);
        ctl<QCheckBox>(w, "SingleCustomer")->click();
        w->setAccount(QStringLiteral("A1"), QStringLiteral("Alpha Stores"));
        EXPECT_TRUE(w->criteria().singleCustomer);

        choose(w, 0);
        ASSERT_TRUE(ctl<QCheckBox>(w, "SingleCustomer")->isChecked());
        const ReportCriteria c = w->criteria();
        EXPECT_FALSE(c.singleCustomer);
        EXPECT_EQ(ageingFilter(c, AgeingScope::AgeAnalysis).accountCode, QString());

        choose(w, 4);
        ctl<QCheckBox>(w, "SingleCustomer")->click();
        EXPECT_TRUE(w->criteria().singleCustomer);
    }
}

// The account box takes a dropped row only from the Customers (Suppliers)
// pick list: the Customers Order Numbers list, whose caption begins the same
// way, writes no order number in as the account.
TEST_F(CustomersReportsTest, TheAccountBoxTakesRowsOnlyFromItsOwnPickList)
{
    CustomersReports *drs = openReports(ReportMode::Customers);
    choose(drs, 1);
    ctl<QCheckBox>(drs, "SingleCustomer")->click();
    QLineEdit *account = ctl<QLineEdit>(drs, "AccountCode");
    ASSERT_TRUE(account->isEnabled());
    account->clear();
    dropPickRow(account, PickDrag{QStringLiteral("Customers Order Numbers"), QStringLiteral("ORD7"), QString(), {}});
    EXPECT_EQ(account->text(), QString());
    dropPickRow(account, PickDrag{QStringLiteral("CustomersCode"), QStringLiteral("A1"), QStringLiteral("Alpha Stores"), {}});
    EXPECT_EQ(account->text(), QStringLiteral("A1"));
}

// The journal panel's four boxes are one choice in both instances: the box
// clicked is ticked, the other three cleared, and the journal printed is the
// one ticked ("Debtors Journals" clicked while "Receipts Journal" was ticked
// printed the receipts journal).
TEST_F(CustomersReportsTest, TheJournalBoxesAreOneChoice)
{
    const struct {
        ReportMode mode;
        const char *box;
        Journal journal;
    } cases[] = {
            {ReportMode::Customers, "SingleCustomer", Journal::JournalEntries},
            {ReportMode::Customers, "AllCustomers", Journal::Sales},
            {ReportMode::Customers, "BalancesOnly", Journal::CreditNotes},
            {ReportMode::Customers, "ActiveOrBalance", Journal::Receipts},
            {ReportMode::Suppliers, "SingleCustomer", Journal::SupplierJournalEntries},
            {ReportMode::Suppliers, "AllCustomers", Journal::Purchases},
            {ReportMode::Suppliers, "BalancesOnly", Journal::Returns},
            {ReportMode::Suppliers, "ActiveOrBalance", Journal::Payments},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode == ReportMode::Customers ? "customers " : "suppliers ") + c.box);
        CustomersReports *w = openReports(c.mode);
        choose(w, 4);
        ASSERT_TRUE(ctl<QCheckBox>(w, "ActiveOrBalance")->isChecked()) << "the panel opens on the receipts journal";
        ctl<QCheckBox>(w, c.box)->click();
        for (const char *name : {"AllCustomers", "BalancesOnly", "ActiveOrBalance", "SingleCustomer"})
            EXPECT_EQ(ctl<QCheckBox>(w, name)->isChecked(), QLatin1String(name) == QLatin1String(c.box)) << name;
        const std::optional<JournalPlan> plan = journalPlan(w->criteria());
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->journal, c.journal);
        // Clicked again, the box stays the choice.
        ctl<QCheckBox>(w, c.box)->click();
        EXPECT_TRUE(ctl<QCheckBox>(w, c.box)->isChecked());
    }
}

// The account box completes the code typed from the accounts of the branch
// shown, each key as it is typed.
TEST_F(CustomersReportsTest, TheAccountCodeIsCompletedAsItIsTyped)
{
    customer(QStringLiteral("ALPHA1"), QStringLiteral("Alpha Stores"));
    CustomersReports *drs = openReports(ReportMode::Customers);
    choose(drs, 1);
    ctl<QCheckBox>(drs, "SingleCustomer")->click();
    QLineEdit *account = ctl<QLineEdit>(drs, "AccountCode");
    for (const QString &key : {QStringLiteral("A"), QStringLiteral("L")}) {
        QKeyEvent press(QEvent::KeyPress, QKeySequence(key)[0].key(), Qt::NoModifier, key);
        QCoreApplication::sendEvent(account, &press);
        QKeyEvent release(QEvent::KeyRelease, QKeySequence(key)[0].key(), Qt::NoModifier, key);
        QCoreApplication::sendEvent(account, &release);
    }
    EXPECT_EQ(account->text(), QStringLiteral("ALPHA1"));
}

// The remittance panel's "Single supplier only" opens the supplier box, and
// the box is there to type in also after a panel that put it away (the
// journals, the buyers report): the choice never enables a box the clerk
// cannot see. Its unsettled box keeps its own caption after the purchase
// orders option (no "Weekly Report" over the remittance choice).
TEST_F(CustomersReportsTest, TheRemittancePanelShowsTheSupplierBoxItsChoiceOpens)
{
    CustomersReports *crs = openReports(ReportMode::Suppliers);
    for (int before : {4, 2, 7, 1}) {
        SCOPED_TRACE(before);
        choose(crs, before);
        choose(crs, 1);
        ASSERT_EQ(crs->panel(), ReportPanel::RemittanceSettings);
        EXPECT_EQ(ctl<QCheckBox>(crs, "UnsettledOnly")->text(), QStringLiteral("Only Unsettled Transactions    "));
        QLineEdit *account = ctl<QLineEdit>(crs, "AccountCode");
        EXPECT_FALSE(account->isEnabled());
        ctl<QCheckBox>(crs, "SingleCustomer")->click();
        EXPECT_TRUE(account->isEnabled());
        EXPECT_TRUE(account->isVisibleTo(crs));
        EXPECT_TRUE(ctl<QLineEdit>(crs, "AccountName")->isVisibleTo(crs));
        EXPECT_TRUE(ctl<QToolButton>(crs, "btnDrsControl")->isVisibleTo(crs));
    }
}

// A supplier report that reads nothing of the options panel shows none: the
// buyers report (every transaction, whatever the dates) and the purchase
// orders of the period keep the window narrow, so no From and To dates are
// offered that the report would not keep to. The customers' agent and product
// sales reports keep their panels with the dates they read.
TEST_F(CustomersReportsTest, SupplierReportsWithoutPanelFieldsShowNoPanel)
{
    const struct {
        ReportMode mode;
        int option;
        bool panel;
    } cases[] = {
            {ReportMode::Suppliers, 2, false},
            {ReportMode::Suppliers, 7, false},
            {ReportMode::Customers, 2, true},
            {ReportMode::Customers, 7, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(k.mode == ReportMode::Customers ? "customers " : "suppliers ") +
                     std::to_string(k.option));
        CustomersReports *w = openReports(k.mode);
        choose(w, 1); // a wide panel first
        choose(w, k.option);
        EXPECT_EQ(w->width(), twipsToPixels(k.panel ? CustomersReports::kWideTwips : CustomersReports::kNarrowTwips));
        EXPECT_EQ(ctl<QGroupBox>(w, "SSFrame1")->isVisibleTo(w), k.panel);
        EXPECT_EQ(ctl<QLineEdit>(w, "ReportingDate")->isVisibleTo(w), k.panel);
        EXPECT_TRUE(w->printTarget(w->criteria()).run);
        // Reopened from the menu, the window keeps to the same width.
        openReports(k.mode);
        EXPECT_EQ(w->width(), twipsToPixels(k.panel ? CustomersReports::kWideTwips : CustomersReports::kNarrowTwips));
    }
}

// The product sales panel shows its "Weekly Report" box up in the row of the
// hidden rate of commission, under the dates; the statement panel has it back
// in its own row below "Balance Forward".
TEST_F(CustomersReportsTest, WeeklyReportTakesTheRowOfTheHiddenRate)
{
    CustomersReports *drs = openReports(ReportMode::Customers);
    QCheckBox *unsettled = ctl<QCheckBox>(drs, "UnsettledOnly");
    choose(drs, 7);
    EXPECT_EQ(unsettled->text(), QStringLiteral("Weekly Report"));
    EXPECT_TRUE(unsettled->isVisibleTo(drs));
    EXPECT_FALSE(ctl<QLabel>(drs, "CommRateLabel")->isVisibleTo(drs));
    EXPECT_EQ(unsettled->y(), ctl<QLabel>(drs, "CommRateLabel")->y());
    choose(drs, 1);
    EXPECT_EQ(unsettled->text(), QStringLiteral("Only Unsettled Transactions    "));
    EXPECT_GT(unsettled->y(), ctl<QCheckBox>(drs, "BalanceForward")->y());
    EXPECT_LT(unsettled->y(), ctl<QCheckBox>(drs, "SettledCurrentPeriod")->y());
}

// A branch list that cannot be opened (the company set-up table renamed away
// meanwhile): a double click in the branch box, Page Down there or its button
// shows the message, and the window closes.
TEST_F(CustomersReportsTest, ABranchListThatCannotOpenClosesTheWindow)
{
    enum class Way { DoubleClick, PageDown, Button };
    for (const Way way : {Way::DoubleClick, Way::PageDown, Way::Button}) {
        CustomersReports *w = openReports(ReportMode::Suppliers);
        auto *branch = ctl<QLineEdit>(w, "BranchCode");
        auto *button = ctl<QToolButton>(w, "btnBranchCode");
        ASSERT_TRUE(branch && button);
        db->execute(QStringLiteral("ALTER TABLE [Company Setup] RENAME TO CompanySetupAway"));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Pick List Open Error"), vbOK,
                               QStringLiteral("Unable to open the branch pick list. This module must be closed"),
                               MsgIcon::None, MsgButtons::OK});
        if (way == Way::DoubleClick) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(branch, &dbl);
        } else if (way == Way::PageDown) {
            QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QCoreApplication::sendEvent(branch, &pageDown);
        } else {
            button->click();
        }
        EXPECT_TRUE(msg.done()) << int(way);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(FormRegistry::global().isOpen(CustomersReports::instanceName(ReportMode::Suppliers))) << int(way);
        db->execute(QStringLiteral("ALTER TABLE CompanySetupAway RENAME TO [Company Setup]"));
    }
}
