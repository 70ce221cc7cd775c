// The age analyses, statements and remittance advices as printed: the
// headings and figures of the age analysis, the layout each run chooses and
// what each of the eight layouts prints, the printer refused, the trust
// accounts' build-only age analyses.

#include "ledger_reports/ledger_reports_fixture.h"

#include "ledger_reports/core/LedgerReportStaging.h"
#include "ledger_reports/reports/LedgerReportPrints.h"
#include "ledger_reports/reports/LedgerReports.h"

#include "db/statement.h"
#include "errors/error_log.h"
#include "errors/program_end.h"
#include "ledger/core/GLReportCriteria.h"
#include "printing/reports/gl_reports.h"
#include "report/report_document.h"
#include "report/report_preview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace ledger_reports;

namespace {

class LedgerReportsTest : public LedgerReportsFixture {
protected:
    void SetUp() override
    {
        LedgerReportsFixture::SetUp();
        customer(QStringLiteral("A1"), QStringLiteral("Alpha Stores"));
        customer(QStringLiteral("N1"), QStringLiteral("Nil Traders"));
        drs({.code = QStringLiteral("A1"), .period = 1, .amount = 1000, .ref = QStringLiteral("INV001")});
        drs({.code = QStringLiteral("A1"), .period = 3, .amount = 250, .ref = QStringLiteral("INV003")});
        drs({.code = QStringLiteral("A1"), .period = 5, .amount = 9999, .ref = QStringLiteral("INV005")});
        supplier(QStringLiteral("S1"), QStringLiteral("Steel Suppliers"));
        crs({.code = QStringLiteral("S1"), .period = 2, .amount = -400, .ref = QStringLiteral("SUP002")});
    }

    QString printToPdf(const std::function<bool(const QString &)> &print, const char *name)
    {
        const QString pdf = tempPath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
        EXPECT_TRUE(print(pdf)) << name;
        return pdfText(pdf);
    }
};

} // namespace

// Period 3: the company name, "3", four blanks and the end of period 3, the
// selection line, every customer with its buckets as at 3 and the totals; the
// nil customer only with Include Nil.
TEST_F(LedgerReportsTest, CustomerAgeAnalysisForAPeriod)
{
    printerTimer.start();
    ReportCriteria c = criteria(ReportMode::Customers, 3);
    ASSERT_TRUE(PrintDebtorsAgeAnalysis(db, c));
    ASSERT_EQ(area.subWindowList().size(), 1);
    auto *preview = qobject_cast<ReportPreview *>(area.subWindowList().first()->widget());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Customers Age Analysis Preview"));
    const QStringList page = preview->document()->pageTexts(0);
    EXPECT_EQ(page.first(), QStringLiteral("Acme Trading"));
    const QString ended =
            QStringLiteral("3    ") + vb::Format(Variant(monthEnd(2024, 3)), QStringLiteral("Short Date"));
    EXPECT_TRUE(page.contains(ended)) << page.join(u'\n').toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Branch = 000 Main Branch  Area=*  Category=*  Agent=*")));
    EXPECT_TRUE(page.contains(QStringLiteral("Alpha Stores")));
    EXPECT_FALSE(page.contains(QStringLiteral("Nil Traders")));
    // 250 current, 1 000 in 60 days, the total 1 250; later periods left out.
    EXPECT_GE(page.count(money("250")), 2);
    EXPECT_GE(page.count(money("1000")), 2);
    EXPECT_GE(page.count(money("1250")), 2);
    EXPECT_FALSE(page.contains(money("9999")));

    c.includeNil = true;
    const QString text = printToPdf([&](const QString &pdf) { return PrintDebtorsAgeAnalysis(db, c, pdf); }, "nil");
    EXPECT_TRUE(text.contains(QStringLiteral("Nil Traders")));
    EXPECT_TRUE(text.contains(QStringLiteral("Alpha Stores")));

    // Printed for branch 001, the analysis is headed by that branch's company
    // name, as its statements' letterheads are.
    c.branch = QStringLiteral("001");
    c.branchName = QStringLiteral("North");
    ASSERT_TRUE(PrintDebtorsAgeAnalysis(db, c));
    auto *north = qobject_cast<ReportPreview *>(area.subWindowList().last()->widget());
    ASSERT_NE(north, nullptr);
    EXPECT_EQ(north->document()->pageTexts(0).first(), QStringLiteral("Acme North"));
}

// The layout and title of each statement and remittance run.
TEST_F(LedgerReportsTest, StatementLayoutChoice)
{
    struct Case {
        ReportMode mode;
        int option;
        bool detailed, foreign, single;
        const char *statementType, *layout, *title;
    } cases[] = {
            {ReportMode::Customers, 1, false, false, false, "Plain type 1", "StatExp.rpt",
             "Customers Statements Preview"},
            {ReportMode::Customers, 1, false, false, false, "", "StatExp.rpt", "Customers Statements Preview"},
            {ReportMode::Customers, 1, false, false, false, "Remittance Text", "StatementRemittanceTxtNoLogo.RPT",
             "Customers Statements Preview"},
            {ReportMode::Customers, 1, false, true, true, "Remittance Text", "StatExCu.rpt",
             "Customers Statements Preview"},
            {ReportMode::Customers, 1, false, true, false, "", "StatExp.rpt", "Customers Statements Preview"},
            {ReportMode::Customers, 0, true, true, true, "", "DrsDetailedAge.rpt", "Customers Statements Preview"},
            {ReportMode::Suppliers, 1, false, false, false, "", "CreditorsRemittance.rpt",
             "Suppliers Remittance Preview"},
            {ReportMode::Suppliers, 0, true, false, false, "", "CreditorsDetailedAging.rpt",
             "Suppliers Detailed Age Analysis"},
    };
    for (const Case &k : cases) {
        ReportCriteria c = statements(k.mode, 3);
        c.option = k.option;
        c.detailed = k.detailed;
        c.foreignCurrency = k.foreign;
        c.singleCustomer = k.single;
        const StatementLayout l = statementLayout(c, QString::fromLatin1(k.statementType));
        EXPECT_EQ(l.layout, QString::fromLatin1(k.layout)) << k.layout;
        EXPECT_EQ(l.title, QString::fromLatin1(k.title)) << k.layout;
    }
}

// Each of the eight layouts prints its heading, its account and its figures.
TEST_F(LedgerReportsTest, EveryLayoutPrints)
{
    ReportCriteria statement = statements(ReportMode::Customers, 3);
    QString text =
            printToPdf([&](const QString &pdf) { return PrintDebtorsStatements(db, statement, pdf); }, "StatExp");
    EXPECT_TRUE(text.contains(QStringLiteral("STATEMENT")));
    EXPECT_TRUE(text.contains(QStringLiteral("INV003")));
    EXPECT_TRUE(text.contains(QStringLiteral("Account Details As At")));
    EXPECT_TRUE(text.contains(money("1250")));

    ReportCriteria foreign = statement;
    foreign.singleCustomer = true;
    foreign.foreignCurrency = true;
    foreign.accountCode = QStringLiteral("A1");
    text = printToPdf([&](const QString &pdf) { return PrintDebtorsStatements(db, foreign, pdf); }, "StatExCu");
    EXPECT_TRUE(text.contains(QStringLiteral("In the customer's own currency")));
    EXPECT_TRUE(text.contains(money("500"))); // the ForexAmount of INV003

    sql("UPDATE [Company Setup] SET StatementType = 'Remittance Text' WHERE BranchCode = '000'");
    text = printToPdf([&](const QString &pdf) { return PrintDebtorsStatements(db, statement, pdf); }, "RemText");
    EXPECT_TRUE(text.contains(QStringLiteral("REMITTANCE ADVICE - please detach")));
    EXPECT_TRUE(text.contains(vb::Format(Variant(vb::DateSerial(2024, 3, 31)), QStringLiteral("Short Date"))));
    EXPECT_FALSE(text.contains(QStringLiteral("Account Details As At")));
    // The heading follows the statement type, not the layout: a statement in
    // the customer's own currency keeps its own layout and takes the short date.
    text = printToPdf([&](const QString &pdf) { return PrintDebtorsStatements(db, foreign, pdf); }, "StatExCuRemText");
    EXPECT_TRUE(text.contains(QStringLiteral("In the customer's own currency")));
    EXPECT_TRUE(text.contains(vb::Format(Variant(vb::DateSerial(2024, 3, 31)), QStringLiteral("Short Date"))));
    EXPECT_FALSE(text.contains(QStringLiteral("Account Details As At")));

    ReportCriteria detailed = statement;
    detailed.option = 0;
    detailed.detailed = true;
    detailed.panel = ReportPanel::DetailedAgeAnalysis;
    text = printToPdf([&](const QString &pdf) { return PrintDebtorsStatements(db, detailed, pdf); }, "DrsDetailed");
    EXPECT_TRUE(text.contains(QStringLiteral("Detailed Customers Age Analysis")));
    EXPECT_TRUE(text.contains(QStringLiteral("Alpha Stores")));

    ReportCriteria remittance = statements(ReportMode::Suppliers, 3);
    text = printToPdf([&](const QString &pdf) { return PrintCreditorsRemittance(db, remittance, pdf); }, "Remit");
    EXPECT_TRUE(text.contains(QStringLiteral("REMITTANCE ADVICE")));
    EXPECT_TRUE(text.contains(QStringLiteral("SUP002")));

    ReportCriteria supplierDetailed = remittance;
    supplierDetailed.option = 0;
    supplierDetailed.detailed = true;
    text = printToPdf([&](const QString &pdf) { return PrintCreditorsRemittance(db, supplierDetailed, pdf); },
                      "CrsDetailed");
    EXPECT_TRUE(text.contains(QStringLiteral("Detailed Suppliers Age Analysis")));
    EXPECT_TRUE(text.contains(QStringLiteral("Steel Suppliers")));

    ReportCriteria supplierAge = criteria(ReportMode::Suppliers, 3);
    text = printToPdf([&](const QString &pdf) { return PrintCreditorsAgeAnalysis(db, supplierAge, pdf); }, "CrsAge");
    EXPECT_TRUE(text.contains(QStringLiteral("Suppliers Age Analysis")));
    EXPECT_TRUE(text.contains(money("-400")));
}

// One customer in its own currency: the ageing is rebuilt in that currency
// (A1's INV001 2 000 in 60 days, INV003 500 current, 2 500 in all), so the
// detailed age analysis prints its lines in it too, and INV001's part paid
// (100 local, 200 in the currency) shows in that currency there and on the
// statement; printed in the local currency the lines are 1 000 and 250.
TEST_F(LedgerReportsTest, ALineInForeignCurrencyPrintsItsAmountAndPaidInThatCurrency)
{
    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 0.5)");
    sql("UPDATE Debtors SET ExchangeRate = 'USD' WHERE Code = 'A1'");
    sql("UPDATE DrsTrans SET Paid = -100 WHERE [Transaction] = 'INV001'");
    ReportCriteria c = statements(ReportMode::Customers, 3);
    c.option = 0;
    c.detailed = true;
    c.panel = ReportPanel::DetailedAgeAnalysis;
    c.singleCustomer = true;
    c.accountCode = QStringLiteral("A1");
    c.foreignCurrency = true;
    QString text = printToPdf([&](const QString &pdf) { return PrintDebtorsStatements(db, c, pdf); }, "DetailedFx");
    EXPECT_TRUE(text.contains(money("2500"))) << text.toStdString();
    EXPECT_GE(text.count(money("2000")), 2) << text.toStdString(); // INV001's line and its bucket
    EXPECT_FALSE(text.contains(money("1000"))) << text.toStdString();
    EXPECT_FALSE(text.contains(money("250"))) << text.toStdString();
    EXPECT_TRUE(text.contains(money("-200"))) << text.toStdString();
    // The customer's stored ageing, which the master file and the age
    // analyses read, stays in the home currency after each run.
    const auto storedBalance = [&] {
        return db
                ->scalar(QStringLiteral("SELECT money_add(AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days) "
                                        "FROM Debtors WHERE Code = 'A1'"))
                .toCurrency();
    };
    EXPECT_EQ(storedBalance(), Currency::fromDouble(1250));

    ReportCriteria statement = statements(ReportMode::Customers, 3);
    statement.singleCustomer = true;
    statement.accountCode = QStringLiteral("A1");
    statement.foreignCurrency = true;
    text = printToPdf([&](const QString &pdf) { return PrintDebtorsStatements(db, statement, pdf); }, "StatExCuPaid");
    EXPECT_TRUE(text.contains(QStringLiteral("Paid (Foreign)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(money("-200"))) << text.toStdString();
    EXPECT_FALSE(text.contains(money("-100"))) << text.toStdString();
    EXPECT_EQ(storedBalance(), Currency::fromDouble(1250));

    c.foreignCurrency = false;
    text = printToPdf([&](const QString &pdf) { return PrintDebtorsStatements(db, c, pdf); }, "DetailedLocal");
    EXPECT_TRUE(text.contains(money("1250"))) << text.toStdString();
    EXPECT_GE(text.count(money("1000")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(money("2000"))) << text.toStdString();
    EXPECT_TRUE(text.contains(money("-100"))) << text.toStdString();
}

// A detailed age analysis run balance forward lists the period's lines, so
// it prints the amount brought forward from earlier periods above them (A1:
// INV001 1 000 less a receipt of 100 in period 2, 900), in the customer's
// currency too (1 800) when aged in it.
TEST_F(LedgerReportsTest, ABalanceForwardDetailedAnalysisPrintsItsBroughtForwardAmount)
{
    drs({.code = QStringLiteral("A1"), .period = 2, .amount = -100, .ref = QStringLiteral("REC002")});
    ReportCriteria c = statements(ReportMode::Customers, 3);
    c.option = 0;
    c.detailed = true;
    c.panel = ReportPanel::DetailedAgeAnalysis;
    c.balanceForward = true;
    c.unsettledOnly = false;
    c.settledCurrentPeriod = false;
    QString text = printToPdf([&](const QString &pdf) { return PrintDebtorsStatements(db, c, pdf); }, "DetailedBf");
    EXPECT_TRUE(text.contains(QStringLiteral("Brought forward"))) << text.toStdString();
    EXPECT_TRUE(text.contains(money("900"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("INV003"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("INV001"))) << text.toStdString();

    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 0.5)");
    sql("UPDATE Debtors SET ExchangeRate = 'USD' WHERE Code = 'A1'");
    c.singleCustomer = true;
    c.accountCode = QStringLiteral("A1");
    c.foreignCurrency = true;
    text = printToPdf([&](const QString &pdf) { return PrintDebtorsStatements(db, c, pdf); }, "DetailedBfFx");
    EXPECT_TRUE(text.contains(money("1800"))) << text.toStdString();

    // Open item: no brought-forward line.
    c.balanceForward = false;
    text = printToPdf([&](const QString &pdf) { return PrintDebtorsStatements(db, c, pdf); }, "DetailedOpen");
    EXPECT_FALSE(text.contains(QStringLiteral("Brought forward"))) << text.toStdString();
}

// The customer name and address list and the customer age analysis build one
// work table: each run drops what the other left and builds its own, in either
// order, and each previews. The list takes the buckets the analysis just
// stored (no ageing of its own); the nil customer stays out of both.
TEST_F(LedgerReportsTest, DetailsListAndAgeAnalysisReplaceEachOthersTable)
{
    printerTimer.start();
    const ReportCriteria c = criteria(ReportMode::Customers, 3);
    const auto columns = [this] {
        return scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info('DrsAgeAnalysis', 'rpt')")).toDouble();
    };
    const double debtorsColumns =
            scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info('Debtors')")).toDouble();

    ASSERT_TRUE(PrintDebtorsAgeAnalysis(db, c));
    const double analysisColumns = columns();
    ASSERT_NE(analysisColumns, debtorsColumns);

    PrintDebtorsDetail(db, c);
    EXPECT_EQ(columns(), debtorsColumns);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, AgeCurr, Age60Days FROM rpt.DrsAgeAnalysis ORDER BY Code")),
              QStringList{QStringLiteral("A1|250|1000")});

    ASSERT_TRUE(PrintDebtorsAgeAnalysis(db, c));
    EXPECT_EQ(columns(), analysisColumns);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM rpt.DrsAgeAnalysis ORDER BY Code")),
              QStringList{QStringLiteral("A1")});

    QStringList titles;
    for (QMdiSubWindow *w : area.subWindowList()) titles << w->widget()->windowTitle();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Customers Age Analysis Preview"),
                                   QStringLiteral("Customers Invoice Preview"),
                                   QStringLiteral("Customers Age Analysis Preview")}));
    EXPECT_EQ(printerForms, 3);
}

// A cancelled printer: the message, no preview; a balance-forward statement
// for one customer without its code: its message and nothing printed.
TEST_F(LedgerReportsTest, RefusedPrinterAndBlankCodePrintNothing)
{
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Printer Selection Error"), vbOK);
        answerPrinterForm("btnCancel");
        EXPECT_FALSE(PrintDebtorsAgeAnalysis(db, criteria(ReportMode::Customers, 3)));
        EXPECT_TRUE(msg.done());
        // The run's work table stays built, as at the period asked for.
        EXPECT_EQ(rows(QStringLiteral("SELECT Code, AgeCurr, Age60Days FROM rpt.DrsAgeAnalysis")),
                  QStringList{QStringLiteral("A1|250|1000")});
    }
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("No Customer Code Specified"), vbOK);
        ReportCriteria c = statements(ReportMode::Customers, 3);
        c.singleCustomer = true;
        c.balanceForward = true;
        EXPECT_FALSE(PrintDebtorsStatements(db, c));
        EXPECT_TRUE(msg.done());
    }
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// A run-time error of an age analysis (here its layout missing) goes to the
// error handler under the analysis's own location text; the run leaves, the
// pointer restored, no preview, the work table it built before kept.
TEST_F(LedgerReportsTest, AnAgeAnalysisErrorIsReportedUnderItsOwnLocation)
{
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    for (const ReportMode mode : {ReportMode::Customers, ReportMode::Suppliers}) {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Report File Not Found"), vbOK);
        const ReportCriteria c = criteria(mode, 3);
        EXPECT_FALSE(mode == ReportMode::Customers ? PrintDebtorsAgeAnalysis(db, c) : PrintCreditorsAgeAnalysis(db, c));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    ErrorLog::close();
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM rpt.CrsAgeAnalysis")), QStringList{QStringLiteral("S1")});
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Debtors Age Analysis - Date")), 1) << logged.toStdString();
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Creditors Age Analysis - Date")), 1) << logged.toStdString();
}

// The age analysis clears its work table as every report does: a table that
// cannot be cleared (here still being read) is reported under "Clearing
// Reports Table" (whose "No" ends the program; here the end returns), and the
// analysis then ends without a message of its own and without a preview.
TEST_F(LedgerReportsTest, AWorkTableThatCannotBeClearedEndsTheAgeAnalysisQuietly)
{
    printerTimer.start();
    const ReportCriteria c = criteria(ReportMode::Customers, 3);
    ASSERT_TRUE(PrintDebtorsAgeAnalysis(db, c));
    const qsizetype previews = area.subWindowList().size();
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    {
        ScopedExitFunction goOn([](int) {});
        Statement reading(*db, QStringLiteral("SELECT Code FROM rpt.DrsAgeAnalysis"));
        ASSERT_TRUE(reading.step());
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Data Contention"), vbNo);
        EXPECT_FALSE(PrintDebtorsAgeAnalysis(db, c));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    ErrorLog::close();
    EXPECT_EQ(area.subWindowList().size(), previews);
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Clearing Reports Table - Date")), 1) << logged.toStdString();
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Debtors Age Analysis")), 0) << logged.toStdString();
}

// The trust accounts' age analyses build their tables for the trial
// balance's branch, To period and department, and open no print job.
TEST_F(LedgerReportsTest, TrustAccountsBuildTheAgeAnalysesOnly)
{
    installTrustAccountAgeAnalyses();
    ASSERT_TRUE(trustAccountAgeAnalyses().ready());
    GLReportCriteria gl;
    gl.companyCode = QStringLiteral("00");
    gl.branchCode = QStringLiteral("000");
    gl.toPeriod = QStringLiteral("3");
    trustAccountAgeAnalyses().buildDebtorsAgeAnalysis(gl);
    trustAccountAgeAnalyses().buildCreditorsAgeAnalysis(gl);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, AgeCurr, Age60Days FROM rpt.DrsAgeAnalysis")),
              QStringList{QStringLiteral("A1|250|1000")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, Age30Days FROM rpt.CrsAgeAnalysis")),
              QStringList{QStringLiteral("S1|-400")});
    EXPECT_EQ(printerForms, 0);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// The trust accounts' age analyses keep to the department of the trial
// balance: a named department its own accounts, "* All *" every account, and
// a department box left blank the accounts of no department, as the ledger
// part of the trial balance takes it (an unset department and an empty one
// alike).
TEST_F(LedgerReportsTest, TrustAccountsAgeTheTrialBalancesDepartment)
{
    installTrustAccountAgeAnalyses();
    customer(QStringLiteral("B1"), QStringLiteral("Beta Stores"));
    customer(QStringLiteral("C1"), QStringLiteral("Gamma Stores"));
    drs({.code = QStringLiteral("B1"), .period = 2, .amount = 70, .ref = QStringLiteral("INVB2")});
    drs({.code = QStringLiteral("C1"), .period = 2, .amount = 30, .ref = QStringLiteral("INVC2")});
    sql("UPDATE Debtors SET Department = 'SALES' WHERE Code = 'A1'");
    sql("UPDATE Debtors SET Department = NULL WHERE Code = 'B1'");
    sql("UPDATE Debtors SET Department = '' WHERE Code = 'C1'");
    const struct {
        const char *department;
        QStringList customers;
    } cases[] = {
            {"SALES", {QStringLiteral("A1|250")}},
            {"* All *", {QStringLiteral("A1|250"), QStringLiteral("B1|70"), QStringLiteral("C1|30")}},
            {"", {QStringLiteral("B1|70"), QStringLiteral("C1|30")}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.department);
        GLReportCriteria gl;
        gl.companyCode = QStringLiteral("00");
        gl.branchCode = QStringLiteral("000");
        gl.toPeriod = QStringLiteral("3");
        gl.department = QString::fromLatin1(k.department);
        ASSERT_TRUE(trustAccountAgeAnalyses().buildDebtorsAgeAnalysis(gl));
        EXPECT_EQ(rows(QStringLiteral("SELECT Code, money_add(AgeCurr, Age30Days) FROM rpt.DrsAgeAnalysis ORDER BY "
                                      "Code")),
                  k.customers);
    }
}

// The trust accounts print over the age analyses they have just rebuilt: when
// one of them fails (its error reported by the error handler), the trial
// balance ends without printing the tables an earlier run left.
TEST_F(LedgerReportsTest, TrustAccountsPrintNothingWhenAnAgeAnalysisFails)
{
    installTrustAccountAgeAnalyses();
    printerTimer.start();
    GLReportCriteria gl;
    gl.report = GLReport::TrustAccounts;
    gl.companyCode = QStringLiteral("00");
    gl.branchCode = QStringLiteral("000");
    gl.fromPeriod = QStringLiteral("3");
    gl.toPeriod = QStringLiteral("3");
    {
        ScriptedMsg msg(gtestMsgFailure());
        PrintTrialBalance(db, calendarService(), gl);
        EXPECT_TRUE(msg.done());
    }
    ASSERT_EQ(area.subWindowList().size(), 1);

    // A field the ageing writes refused (the handler's "Compulsory Data Not
    // Entered", after which the failed step is left).
    sql("CREATE TABLE fail_probe (Value TEXT NOT NULL)");
    for (const char *table : {"Debtors", "Creditors"}) {
        SCOPED_TRACE(table);
        db->execute(QStringLiteral("CREATE TRIGGER fail_ageing BEFORE UPDATE ON %1 BEGIN INSERT INTO fail_probe "
                                   "VALUES (NULL); END")
                            .arg(QString::fromLatin1(table)));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Compulsory Data Not Entered"), vbOK);
        PrintTrialBalance(db, calendarService(), gl);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(area.subWindowList().size(), 1);
        sql("DROP TRIGGER fail_ageing");
    }
}

// The headings read whole on paper: the age analysis names its period next to
// "For period", and the statement's and remittance's "Account Details As At"
// line shows its long date to the last letter, for one of the longest
// (Wednesday, September 25, 2024).
TEST_F(LedgerReportsTest, HeadingsNameTheirPeriodAndDateWhole)
{
    const QString longDate = vb::Format(Variant(vb::DateSerial(2024, 9, 25)), QStringLiteral("Long Date"));
    const QString shortDate = vb::Format(Variant(monthEnd(2024, 9)), QStringLiteral("Short Date"));
    struct Case {
        const char *what;
        std::function<bool(const QString &)> print;
        QString heading; // a pattern the printed page holds
    };
    const ReportCriteria customers = criteria(ReportMode::Customers, 9);
    const ReportCriteria suppliers = criteria(ReportMode::Suppliers, 9);
    ReportCriteria statement = statements(ReportMode::Customers, 9);
    statement.reportingDate = QStringLiteral("2024-09-25");
    ReportCriteria foreign = statement;
    foreign.singleCustomer = true;
    foreign.foreignCurrency = true;
    foreign.accountCode = QStringLiteral("A1");
    ReportCriteria remittance = statements(ReportMode::Suppliers, 9);
    remittance.reportingDate = statement.reportingDate;
    const QString forPeriod = QStringLiteral("For period {1,3}9 +") + QRegularExpression::escape(shortDate);
    const QString asAt = QStringLiteral("Account Details As At ") + QRegularExpression::escape(longDate);
    const Case cases[] = {
            {"DrsAgeA1", [&](const QString &pdf) { return PrintDebtorsAgeAnalysis(db, customers, pdf); }, forPeriod},
            {"CrsAgeA1", [&](const QString &pdf) { return PrintCreditorsAgeAnalysis(db, suppliers, pdf); }, forPeriod},
            {"StatExp", [&](const QString &pdf) { return PrintDebtorsStatements(db, statement, pdf); }, asAt},
            {"StatExCu", [&](const QString &pdf) { return PrintDebtorsStatements(db, foreign, pdf); }, asAt},
            {"Remit", [&](const QString &pdf) { return PrintCreditorsRemittance(db, remittance, pdf); }, asAt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = printToPdf(c.print, c.what);
        EXPECT_TRUE(text.contains(QRegularExpression(c.heading))) << c.heading.toStdString() << "\n"
                                                                  << text.toStdString();
    }
}

// The age analyses net the customers' buckets off only when the company asks
// for it, and never the suppliers': an invoice of period 1 and a later credit
// (a payment to a supplier) print in their own buckets without netting; with
// netting the customer's credit is set off against the older invoice.
TEST_F(LedgerReportsTest, OnlyTheCustomersAnalysisIsNettedAndOnlyWhenAsked)
{
    customer(QStringLiteral("B1"), QStringLiteral("Bravo Stores"));
    drs({.code = QStringLiteral("B1"), .period = 1, .amount = 100});
    drs({.code = QStringLiteral("B1"), .period = 3, .amount = -30});
    supplier(QStringLiteral("S2"), QStringLiteral("Sand Suppliers"));
    crs({.code = QStringLiteral("S2"), .period = 1, .amount = -100});
    crs({.code = QStringLiteral("S2"), .period = 3, .amount = 30});
    const struct {
        bool netting;
        const char *customer; // B1: AgeCurr, Age60Days
    } cases[] = {{false, "B1|-30|100"}, {true, "B1|0|70"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.netting ? "netting" : "no netting");
        sql("UPDATE [Company Setup] SET NettOffDebtorsAging = ? WHERE CompanyCode = '00'", {Variant(c.netting)});
        printToPdf([&](const QString &pdf) { return PrintDebtorsAgeAnalysis(db, criteria(ReportMode::Customers, 3), pdf); },
                   "DrsAgeA1");
        printToPdf([&](const QString &pdf) { return PrintCreditorsAgeAnalysis(db, criteria(ReportMode::Suppliers, 3), pdf); },
                   "CrsAgeA1");
        EXPECT_EQ(rows(QStringLiteral("SELECT Code, AgeCurr, Age60Days FROM rpt.DrsAgeAnalysis WHERE Code = 'B1'")),
                  QStringList{QString::fromLatin1(c.customer)});
        EXPECT_EQ(rows(QStringLiteral("SELECT Code, AgeCurr, Age60Days FROM rpt.CrsAgeAnalysis WHERE Code = 'S2'")),
                  QStringList{QStringLiteral("S2|30|-100")});
    }
}

// A branch without a set-up row of its own takes the main branch's options,
// the netting among them, as the age analysis takes its company name from
// there: the aged buckets of its customers come out netted when the main
// branch nets, not as though the option were off.
TEST_F(LedgerReportsTest, ABranchWithoutItsOwnSetUpNetsAsTheMainBranch)
{
    sql("UPDATE [Company Setup] SET NettOffDebtorsAging = 1 WHERE CompanyCode = '00' AND BranchCode = '000'");
    customer(QStringLiteral("Z1"), QStringLiteral("Zulu Stores"), QStringLiteral("002"));
    drs({.code = QStringLiteral("Z1"), .period = 1, .amount = 100, .branch = QStringLiteral("002")});
    drs({.code = QStringLiteral("Z1"), .period = 3, .amount = -30, .branch = QStringLiteral("002")});
    ReportCriteria age = criteria(ReportMode::Customers, 3);
    age.branch = QStringLiteral("002");
    age.branchName = QString();
    ReportCriteria statement = statements(ReportMode::Customers, 3);
    statement.branch = age.branch;
    statement.branchName = age.branchName;
    const struct {
        const char *what;
        std::function<bool(const QString &)> print;
        QString table;
    } cases[] = {
            {"DrsAgeA1", [&](const QString &pdf) { return PrintDebtorsAgeAnalysis(db, age, pdf); },
             QStringLiteral("rpt.DrsAgeAnalysis")},
            {"StatExp", [&](const QString &pdf) { return PrintDebtorsStatements(db, statement, pdf); },
             QStringLiteral("rpt.DrsMastFilt")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = printToPdf(c.print, c.what);
        if (c.table == QLatin1String("rpt.DrsAgeAnalysis")) {
            EXPECT_TRUE(text.contains(QStringLiteral("Acme Trading"))) << text.toStdString();
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT Code, AgeCurr, Age60Days FROM ") + c.table),
                  QStringList{QStringLiteral("Z1|0|70")});
    }
}

// A run-time error of a statement or remittance run, or of the detailed age
// analysis it prints (here its layout missing), goes to the error handler
// under its ledger's location: "Debtors Age Analysis" for the customers,
// "Creditors Age Analysis" for the suppliers; the run leaves without a
// preview, the pointer restored, and the work table it built before stays.
TEST_F(LedgerReportsTest, AStatementOrRemittanceErrorIsReportedUnderItsLedgersLocation)
{
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    for (const ReportMode mode : {ReportMode::Customers, ReportMode::Suppliers}) {
        for (const bool detailed : {false, true}) {
            SCOPED_TRACE(mode == ReportMode::Customers ? "customers" : "suppliers");
            SCOPED_TRACE(detailed ? "detailed age analysis" : "statements or remittance advices");
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect(QStringLiteral("Report File Not Found"), vbOK);
            ReportCriteria c = statements(mode, 3);
            if (detailed) {
                c.option = 0;
                c.detailed = true;
                c.panel = ReportPanel::DetailedAgeAnalysis;
            }
            EXPECT_FALSE(mode == ReportMode::Customers ? PrintDebtorsStatements(db, c)
                                                       : PrintCreditorsRemittance(db, c));
            EXPECT_TRUE(msg.done());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        }
    }
    ErrorLog::close();
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, [Transaction] FROM rpt.Statements ORDER BY [Transaction]")),
              (QStringList{QStringLiteral("A1|INV001"), QStringLiteral("A1|INV003")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, [Transaction] FROM rpt.Remittance")),
              QStringList{QStringLiteral("S1|SUP002")});
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Debtors Age Analysis - Date")), 2) << logged.toStdString();
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Creditors Age Analysis - Date")), 2) << logged.toStdString();
}
