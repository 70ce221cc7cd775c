// The account transactions print (the enquiry's Print hook), the customer
// details list and the take-on lists' opening balance prints.
#include "ledger_prints_fixture.h"

#include "ledger_reports/core/AccountListStaging.h"
#include "ledger_reports/core/LedgerReportStaging.h"
#include "ledger_reports/reports/LedgerReportPrints.h"

#include "accounts/forms/CustAccTrans.h"
#include "picklists/forms/ListPrinting.h"
#include "picklists/forms/SalesAgents.h"

#include "errors/error_log.h"
#include "report/report_job.h"

#include <QDir>
#include <QFile>

using namespace ledger_reports;

namespace {

class AccountListsTest : public LedgerPrintsFixture {
protected:
    void SetUp() override
    {
        LedgerPrintsFixture::SetUp();
        savedPrint = accountEnquiryHooks().printTransactions;
        savedTakeOn = openingBalancePrintHook();
        installLedgerReportPrints();
    }
    void TearDown() override
    {
        accountEnquiryHooks().printTransactions = savedPrint;
        openingBalancePrintHook() = savedTakeOn;
        LedgerPrintsFixture::TearDown();
    }

    static EnquirySubject subject(const char *branch, const char *code, const char *name)
    {
        return {AccountKey{QStringLiteral("00"), QString::fromLatin1(branch), QString::fromLatin1(code)},
                QString::fromLatin1(name)};
    }

    decltype(AccountEnquiryHooks::printTransactions) savedPrint;
    std::function<void(ListKind)> savedTakeOn;
};

} // namespace

// Customer C001, periods 1 to 12, brought forward -150.00: the rows of C001 in
// its own company and branch within the periods, by date and reference, each
// with its running balance from -150.00; the heading names the account.
TEST_F(AccountListsTest, CustomerTransactionsWithTheBalanceBroughtForward)
{
    row("DrsTrans", "00", "000", "C001", "OB", vb::DateSerial(2023, 12, 31), "Opening Balance", "-150.00", 0);
    row("DrsTrans", "00", "000", "C001", "IN", vb::DateSerial(2024, 3, 5), "IN002", "100.00", 3);
    row("DrsTrans", "00", "000", "C001", "IN", vb::DateSerial(2024, 3, 5), "in001", "40.00", 3);
    row("DrsTrans", "00", "000", "C001", "CB", vb::DateSerial(2024, 2, 1), "R1", "-25.50", 2);
    row("DrsTrans", "00", "000", "C001", "IN", vb::DateSerial(2025, 1, 5), "IN003", "7.00", 13);
    row("DrsTrans", "00", "001", "C001", "IN", vb::DateSerial(2024, 3, 5), "BR1", "5.00", 3);
    row("DrsTrans", "01", "000", "C001", "IN", vb::DateSerial(2024, 3, 5), "CO1", "6.00", 3);
    ASSERT_TRUE(bool(accountEnquiryHooks().printTransactions));
    accountEnquiryHooks().printTransactions(AccountKind::Customer, subject("000", "C001", "Cape Hardware"), 1, 12,
                                            cur("-150.00"));

    EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction], Amount, Period, Balance FROM rpt.AccTrans")),
              QStringLiteral("R1|-25.5|2|-175.5;in001|40|3|-135.5;IN002|100|3|-35.5"));
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("Customers Invoice Preview"));
    const QString text = printedText(previews()[0]);
    const QString info =
            QStringLiteral("Customer Account C001 - Cape Hardware  Transactions From Period 1  To Period 12");
    EXPECT_EQ(accountTransactionsInfo(AccountKind::Customer, QStringLiteral("C001"), QStringLiteral("Cape Hardware"), 1,
                                      12),
              info);
    EXPECT_TRUE(holds(text, info)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Balance brought forward")));
    EXPECT_TRUE(text.contains(money(cur("-150.00"))));
    EXPECT_TRUE(text.contains(money(cur("-35.50"))));
    EXPECT_TRUE(text.contains(money(cur("114.50")))); // the movement
    EXPECT_TRUE(text.contains(QStringLiteral("Acme Trading")));
}

// A ledger account prints only its own branch's rows (the rows the enquiry's
// brought-forward counts); suppliers read CrsTrans; the heading's first words
// per kind; an account without rows prints its opening balance alone.
TEST_F(AccountListsTest, LedgerAndSupplierAccountsKeepToTheirBranch)
{
    row("LedTrans", "00", "000", "1000", "JN", vb::DateSerial(2024, 4, 1), "J1", "10.00", 4);
    row("LedTrans", "00", "001", "1000", "JN", vb::DateSerial(2024, 4, 1), "J2", "20.00", 4);
    PrintAccountTransactions(db, AccountKind::Ledger, subject("001", "1000", "Bank"), 4, 4, cur("5.00"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction], Balance FROM rpt.AccTrans")), QStringLiteral("J2|25"));
    EXPECT_TRUE(holds(printedText(previews().last()),
                      QStringLiteral("Ledger Account 1000 - Bank  Transactions From Period 4  To Period 4")));

    row("CrsTrans", "00", "000", "S001", "CI", vb::DateSerial(2024, 4, 1), "P1", "-80.00", 4);
    PrintAccountTransactions(db, AccountKind::Supplier, subject("000", "S001", "Steel"), 1, 12, Currency());
    EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction], Balance FROM rpt.AccTrans")), QStringLiteral("P1|-80"));
    EXPECT_EQ(accountTransactionsInfo(AccountKind::Supplier, QStringLiteral("S001"), QStringLiteral("Steel"), 1, 12),
              QStringLiteral(" Supplier Account S001 - Steel  Transactions From Period 1  To Period 12"));

    PrintAccountTransactions(db, AccountKind::Customer, subject("000", "NONE", "Nobody"), 1, 12, cur("-12.34"));
    EXPECT_EQ(previews().last()->document()->rowCount(), 0);
    const QString text = printedText(previews().last());
    // Brought forward and closing balance alike.
    EXPECT_EQ(text.count(money(cur("-12.34"))), 2) << text.toStdString();
    EXPECT_EQ(previews().size(), 3);
}

// A print that fails once its rows are staged (here its layout is missing) goes
// to the error handler under "Account Transactions": its message, the error
// log's line, no preview and no exception out of the Print button.
TEST_F(AccountListsTest, AFailingPrintIsReportedUnderAccountTransactions)
{
    row("DrsTrans", "00", "000", "C001", "IN", vb::DateSerial(2024, 3, 5), "IN002", "100.00", 3);
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Report File Not Found"), vbOK);
    accountEnquiryHooks().printTransactions(AccountKind::Customer, subject("000", "C001", "Cape Hardware"), 1, 12,
                                            Currency());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(previews().isEmpty());
    ErrorLog::close();
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("Called From - Account Transactions")), 1);
}

// The opening balance prints that fail (here their layout is missing) go to
// the error handler under their own names: the message, the error log's line,
// no preview.
TEST_F(AccountListsTest, AFailingOpeningBalancePrintIsReportedUnderItsOwnName)
{
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    const struct {
        ListKind kind;
        const char *location;
    } cases[] = {{ListKind::DebtorsTakeOnBalances, "Print Debtors Opening Balances"},
                 {ListKind::CreditorsTakeOnBalances, "Print Creditors Opening Balances"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        const QString logPath = tempPath(QString::fromLatin1(c.location) + QStringLiteral(".txt"));
        ErrorLog::open(logPath);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Report File Not Found"), vbOK);
        openingBalancePrintHook()(c.kind);
        EXPECT_TRUE(msg.done());
        EXPECT_TRUE(previews().isEmpty());
        ErrorLog::close();
        QFile log(logPath);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(log.readAll())
                          .count(QStringLiteral("Called From - ") + QString::fromLatin1(c.location)),
                  1);
    }
}

// The customer details list that fails once its table is built (here its
// layout is missing) goes to the error handler under the age analysis'
// location, "Debtors Age Analysis": the message, the error log's line, no
// preview, the list's table kept.
TEST_F(AccountListsTest, AFailingDetailsListIsReportedUnderTheAgeAnalysisLocation)
{
    debtor("00", "000", "C001", "Cape Hardware", {10, 0, 0, 0, 0});
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Report File Not Found"), vbOK);
    ReportCriteria c;
    c.company = QStringLiteral("00");
    c.branch = QStringLiteral("000");
    PrintDebtorsDetail(db, c);
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(previews().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM rpt.DrsAgeAnalysis")), QStringLiteral("C001"));
    ErrorLog::close();
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("Called From - Debtors Age Analysis")), 1);
}

// The details list: every Debtors column of the customers the filters select,
// the stored buckets as they are (no ageing), a nil balance only with Include
// Nil, never another company's; the selection heading.
TEST_F(AccountListsTest, CustomerDetailsListKeepsTheFilterAndTheStoredBuckets)
{
    debtor("00", "000", "C001", "Cape Hardware", {10, 0, 0, 0, 0});
    debtor("00", "000", "C002", "Settled Ltd", {0.004, 0, 0, 0, 0});
    debtor("00", "000", "C003", "Southern Co", {0, 0, 0, 0, 50}, "SOUTH");
    debtor("00", "001", "C004", "North Branch", {1, 0, 0, 0, 0});
    debtor("01", "000", "C001", "Other Company", {99, 0, 0, 0, 0});
    // A transaction the ageing would count: the list does not age.
    row("DrsTrans", "00", "000", "C002", "IN", vb::DateSerial(2024, 7, 1), "I1", "500.00", 7);

    ReportCriteria c;
    c.company = QStringLiteral("00");
    c.branch = QStringLiteral("000");
    c.branchName = QStringLiteral("Main Branch");
    PrintDebtorsDetail(db, c);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, AgeCurr, Age120Days FROM rpt.DrsAgeAnalysis")),
              QStringLiteral("C001|10|0;C003|0|50"));
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("Customers Invoice Preview"));
    const QString text = printedText(previews()[0]);
    EXPECT_EQ(selectionCriteriaText(c), QStringLiteral("Branch = 000 Main Branch  Area=*  Category=*  Agent=*"));
    EXPECT_TRUE(holds(text, selectionCriteriaText(c))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cape Hardware")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 Main Road")));
    // Every column of Debtors.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info('DrsAgeAnalysis', 'rpt')")).toDouble(),
              scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info('Debtors')")).toDouble());

    c.includeNil = true;
    c.area = QStringLiteral("NORTH");
    PrintDebtorsDetail(db, c);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM rpt.DrsAgeAnalysis")), QStringLiteral("C001;C002"));

    c.branch = QStringLiteral("*");
    c.area = QStringLiteral("*");
    c.includeNil = false;
    PrintDebtorsDetail(db, c);
    EXPECT_EQ(rows(QStringLiteral("SELECT BranchCode, Code FROM rpt.DrsAgeAnalysis")),
              QStringLiteral("000|C001;000|C003;001|C004"));
}

// The nil test of the details list weighs the sum of the stored buckets, not
// each bucket: a credit balance is listed, buckets that cancel and a sum of
// exactly 0.005 are not.
TEST_F(AccountListsTest, CustomerDetailsListWeighsTheSumOfTheBuckets)
{
    debtor("00", "000", "C001", "In Credit", {-20, 0, 0, 0, 0});
    debtor("00", "000", "C002", "Cancelled Out", {10, 0, 0, 0, -10});
    debtor("00", "000", "C003", "Half A Cent", {0.005, 0, 0, 0, 0});
    debtor("00", "000", "C004", "Just Over", {0.004, 0, 0, 0.002, 0});
    ReportCriteria c;
    c.company = QStringLiteral("00");
    c.branch = QStringLiteral("000");
    PrintDebtorsDetail(db, c);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM rpt.DrsAgeAnalysis")), QStringLiteral("C001;C004"));
}

// The take-on lists' Print: customers, suppliers and the ledger print their
// company's "OB" rows (the ledger's as captured, not its accounts' balances
// brought forward); other lists print nothing here.
TEST_F(AccountListsTest, TakeOnListsPrintTheirOpeningBalances)
{
    debtor("00", "000", "C001", "Cape Hardware");
    creditor("00", "000", "S001", "Steel Supplies");
    const vb::Date d = vb::DateSerial(2023, 12, 31);
    row("DrsTrans", "00", "000", "C001", "OB", d, "Opening Balance", "1234.56", 0);
    row("DrsTrans", "00", "000", "C001", "IN", d, "IN1", "5.00", 0);
    row("DrsTrans", "01", "000", "C001", "OB", d, "Opening Balance", "777.00", 0);
    row("CrsTrans", "00", "000", "S001", "OB", d, "Opening Balance", "-432.10", 0);
    account("00", "000", "1000", "Bank", "ASSET", {{"Actual0", cur("12.34")}});
    row("LedTrans", "00", "000", "1000", "OB", d, "Opening Balance", "56.78", 0);
    row("LedTrans", "00", "000", "1000", "JNL", d, "J1", "9.99", 1);
    row("LedTrans", "01", "000", "1000", "OB", d, "Opening Balance", "888.88", 0);

    ASSERT_TRUE(bool(openingBalancePrintHook()));
    openingBalancePrintHook()(ListKind::DebtorsTakeOnBalances);
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("Debtors Opening Balances"));
    EXPECT_EQ(previews()[0]->document()->rowCount(), 1);
    QString text = printedText(previews()[0]);
    EXPECT_TRUE(text.contains(money(cur("1234.56")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cape Hardware")));
    EXPECT_FALSE(text.contains(money(cur("777.00"))));
    // Headed by the company's name, as the set-up row holds it without its blanks.
    EXPECT_TRUE(previews()[0]->document()->pageTexts(0).contains(QStringLiteral("Acme Trading")))
            << previews()[0]->document()->pageTexts(0).join(u'|').toStdString();

    openingBalancePrintHook()(ListKind::CreditorsTakeOnBalances);
    ASSERT_EQ(previews().size(), 2);
    EXPECT_EQ(previews()[1]->windowTitle(), QStringLiteral("Creditors Opening Balances"));
    text = printedText(previews()[1]);
    EXPECT_TRUE(text.contains(QStringLiteral("Creditors Opening Balances")));
    EXPECT_TRUE(text.contains(money(cur("-432.10")))) << text.toStdString();

    openingBalancePrintHook()(ListKind::LedgerTakeOnBalances);
    ASSERT_EQ(previews().size(), 3);
    EXPECT_EQ(previews()[2]->windowTitle(), QStringLiteral("General Ledger Opening Balances"));
    EXPECT_EQ(previews()[2]->document()->rowCount(), 1);
    text = printedText(previews()[2]);
    EXPECT_TRUE(text.contains(money(cur("56.78")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Bank")));
    for (const char *other : {"12.34", "9.99", "888.88"}) EXPECT_FALSE(text.contains(money(cur(other)))) << other;

    openingBalancePrintHook()(ListKind::UnitsAtCustomer);
    EXPECT_EQ(previews().size(), 3);
}

// A cancelled printer choice: the full refusal with its advice line, no
// preview, the next print runs.
TEST_F(AccountListsTest, CancelledPrinterShowsTheFullRefusal)
{
    printerTimer.stop();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Printer Selection Error"), vbOK,
                QStringLiteral("Unable to select the specified printer!\n\nChoose a valid printer in the printer "
                               "settings."),
                MsgIcon::Exclamation});
    answerPrinterForm("btnCancel");
    PrintDebtorsOpeningBalances(db, QStringLiteral("00"));
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(previews().isEmpty());
    answerPrinterForm("btnOK");
    PrintCreditorsOpeningBalances(db, QStringLiteral("00"));
    EXPECT_EQ(previews().size(), 1);
}

// The supplier take-on list window's Print button prints "Creditors Opening
// Balances" from the suppliers' "OB" rows.
TEST_F(AccountListsTest, SupplierTakeOnListWindowPrintsItsOpeningBalances)
{
    creditor("00", "000", "S001", "Steel Supplies");
    row("CrsTrans", "00", "000", "S001", "OB", vb::DateSerial(2023, 12, 31), "Opening Balance", "-432.10", 0);
    row("CrsTrans", "00", "000", "S001", "CI", vb::DateSerial(2024, 1, 5), "P1", "-1.00", 1);
    SalesAgents *list = listWindow(ListKind::CreditorsTakeOnBalances);
    ASSERT_NE(list, nullptr);
    list->setCaption(QStringLiteral("Creditors Take On Balances"));
    list->showList();
    auto *print = list->findChild<QPushButton *>(QStringLiteral("PrintB"));
    ASSERT_NE(print, nullptr);
    print->click();
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("Creditors Opening Balances"));
    EXPECT_EQ(previews()[0]->document()->rowCount(), 1);
    const QString text = printedText(previews()[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Steel Supplies"))) << text.toStdString();
    EXPECT_TRUE(text.contains(money(cur("-432.10"))));
}
