#include "ledger_reports/reports/LedgerReports.h"

#include "ledger_reports/core/LedgerReportStaging.h"
#include "ledger_reports/reports/AnalysisReportRun.h"

#include "ledger/core/GLReportCriteria.h"
#include "printing/reports/gl_reports.h"
#include "printing/reports/order_report_steps.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"

#include "errors/trap.h"
#include "report/report_functions.h"
#include "report/report_job.h"
#include "ui/msg.h"
#include "value/currency.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/tolerances.h"

namespace ledger_reports {

namespace {

QString location(const ReportCriteria &c)
{
    return c.suppliers() ? QStringLiteral("Creditors Age Analysis") : QStringLiteral("Debtors Age Analysis");
}

// 1 retries the failed step, 3 ends the program, any other answer leaves.
TrapPolicy reportPolicy(WaitCursor &busy)
{
    TrapPolicy policy;
    policy.onError = [&busy](const TavError &) { busy.off(); };
    policy.beforeRetry = [&busy] { busy.on(); };
    policy.action = reportTrapAction;
    return policy;
}

// The reporting date in a named format; a text that is no date as typed.
QString reportingDate(const ReportCriteria &c, const QString &format)
{
    vb::Date date;
    if (!Locale::parseShortDate(c.reportingDate.trimmed(), date)) return c.reportingDate.trimmed();
    return vb::Format(Variant(date), format);
}

const char *const kBuckets[] = {"AgeCurr", "Age30Days", "Age60Days", "Age90Days", "Age120Days"};

Currency bucket(const ReportRow &r, const char *name)
{
    const Variant v = r.value(QString::fromLatin1(name));
    return v.isNull() ? Currency() : v.toCurrency();
}

Currency ageTotal(const ReportRow &r)
{
    Currency total;
    for (const char *b : kBuckets) total += bucket(r, b);
    return total;
}

// The part of a line paid, in the customer's currency: Paid (local) at the
// line's own ratio ForexAmount / Amount, to the cent; 0 for a line of no amount.
Currency forexPaid(const ReportRow &r)
{
    const Variant paid = r.value(QStringLiteral("Paid"));
    const Variant amount = r.value(QStringLiteral("Amount"));
    const Variant forex = r.value(QStringLiteral("ForexAmount"));
    if (paid.isNull() || amount.isNull() || forex.isNull()) return Currency();
    const Currency local = amount.toCurrency();
    if (local.abs() < Tolerance::BalancingCurrency) return Currency();
    return (paid.toCurrency() * (forex.toCurrency().toDouble() / local.toDouble())).roundedAway(2);
}

// The computed fields of the layouts: an account's total of its five buckets
// (AgeTotal); a line's paid part in the customer's currency on the layouts
// that print lines in it (ForexPaid); on the detailed analyses, whose accounts repeat on every line,
// the buckets of an account's first line only (First<bucket>, FirstAgeTotal),
// so that the report's totals count each account once.
void registerLedgerReportFields()
{
    static const bool done = [] {
        for (const char *layout : {"DrsAgeA1", "CrsAgeA1", "StatExp", "StatExCu", "StatementRemittanceTxtNoLogo",
                                   "DrsDetailedAge", "CreditorsRemittance", "CreditorsDetailedAging"})
            registerReportFunction(QString::fromLatin1(layout), QStringLiteral("AgeTotal"),
                                   [](const ReportRow &r) { return Variant(ageTotal(r)); });
        for (const char *layout : {"StatExCu", "DrsDetailedAge"})
            registerReportFunction(QString::fromLatin1(layout), QStringLiteral("ForexPaid"),
                                   [](const ReportRow &r) { return Variant(forexPaid(r)); });
        for (const char *layout : {"DrsDetailedAge", "CreditorsDetailedAging"}) {
            auto first = [](const ReportRow &r) { return r.value(QStringLiteral("FirstLine")).toDouble() != 0; };
            for (const char *b : kBuckets)
                registerReportFunction(
                        QString::fromLatin1(layout), QStringLiteral("First") + QString::fromLatin1(b),
                        [first, b](const ReportRow &r) { return Variant(first(r) ? bucket(r, b) : Currency()); });
            registerReportFunction(
                    QString::fromLatin1(layout), QStringLiteral("FirstAgeTotal"),
                    [first](const ReportRow &r) { return Variant(first(r) ? ageTotal(r) : Currency()); });
        }
        return true;
    }();
    (void)done;
}

// The notes the ageing collected ("Master File Not Found"), shown after its commit.
void showNotes(const StagedRun &run)
{
    for (const MsgRequest &note : run.ageing.notes) Msg::show(note);
}

bool printAgeAnalysis(const std::shared_ptr<Database> &db, const ReportCriteria &c, const QString &pdfPath,
                      bool buildOnly)
{
    WaitCursor busy;
    TrapScope trap(location(c), reportPolicy(busy));
    ReportJob job;
    StagedRun staged;
    // The options come from the row the heading's company name comes from: a
    // branch without a set-up row of its own takes the main branch's.
    const bool netting = !c.suppliers() && reportSettings(db, c).flag(QStringLiteral("NettOffDebtorsAging"));
    // The work table is cleared as every report clears its own: a table that
    // cannot be cleared has been reported there and ends the run quietly.
    if (!trap.step([&] {
            staged = stageAgeAnalysis(*db, c, netting,
                                      [&db](const QString &table) { return DropReportsTable(*db, table); });
        }))
        return false;
    if (staged.refusal) {
        busy.off();
        Msg::show(*staged.refusal);
        return false;
    }
    showNotes(staged);
    if (!staged.staged()) return false;
    if (buildOnly) return true;
    bool output = false;
    trap.step([&] {
        registerLedgerReportFields();
        job.open(c.suppliers() ? QStringLiteral("CrsAgeA1.rpt") : QStringLiteral("DrsAgeA1.rpt"));
        job.setParam(QStringLiteral("CompanyName"), Variant(reportCompanyName(db, c)));
        job.setParam(QStringLiteral("ReportGenerated"), Variant(reportGeneratedText()));
        job.setParam(QStringLiteral("ForPeriodEnded"), Variant(forPeriodEndedText(c, calendarService())));
        job.setParam(QStringLiteral("SelectionCriteria"), Variant(selectionCriteriaText(c)));
        output = finishReportJob(job, db, JobTables::Reports,
                                 c.suppliers() ? QStringLiteral("Suppliers Age Analysis Preview")
                                               : QStringLiteral("Customers Age Analysis Preview"),
                                 pdfPath, busy, false);
    });
    job.close();
    return output && !trap.left();
}

bool printStatementRun(const std::shared_ptr<Database> &db, const ReportCriteria &c, const QString &pdfPath)
{
    WaitCursor busy;
    TrapScope trap(location(c), reportPolicy(busy));
    ReportJob job;
    StagedRun staged;
    const CompanySettings settings = reportSettings(db, c);
    const bool netting = !c.suppliers() && settings.flag(QStringLiteral("NettOffDebtorsAging"));
    if (!trap.step([&] { staged = c.suppliers() ? stageRemittance(*db, c) : stageStatements(*db, c, netting); }))
        return false;
    if (!staged.staged()) {
        busy.off();
        Msg::show(*staged.refusal);
        return false;
    }
    showNotes(staged);
    const QString statementType = settings.text(QStringLiteral("StatementType"));
    const StatementLayout chosen = statementLayout(c, statementType);
    bool output = false;
    trap.step([&] {
        registerLedgerReportFields();
        job.open(chosen.layout);
        job.setFlag(QStringLiteral("BalanceForward"), c.balanceForward);
        job.setParam(QStringLiteral("CompanyName"), Variant(reportCompanyName(db, c)));
        if (detailedAgeAnalysis(c) && !c.suppliers()) {
            // Aged in the customer's currency, its lines print in that currency too.
            job.setFlag(QStringLiteral("ForeignCurrency"), c.foreignCurrency);
            job.setParam(QStringLiteral("ForPeriodEnded"), Variant(forPeriodEndedText(c, calendarService())));
            job.setParam(QStringLiteral("SelectionCriteria"), Variant(selectionCriteriaText(c)));
            job.setParam(QStringLiteral("ReportGenerated"),
                         Variant(vb::Format(Variant(vb::Date::today()), QStringLiteral("Long Date"))));
        } else if (!c.suppliers() && statementType == QStringLiteral("Remittance Text")) {
            job.setParam(QStringLiteral("ReportGenerated"), Variant(reportingDate(c, QStringLiteral("Short Date"))));
        } else {
            job.setParam(QStringLiteral("ReportGenerated"), Variant(QStringLiteral("Account Details As At ") +
                                                                    reportingDate(c, QStringLiteral("Long Date"))));
        }
        output = finishReportJob(job, db, JobTables::Reports, chosen.title, pdfPath, busy, false);
    });
    job.close();
    return output && !trap.left();
}

ReportCriteria withMode(ReportCriteria c, ReportMode mode)
{
    c.mode = mode;
    return c;
}

// The trust-accounts trial balance's criteria as the age analyses take them:
// its branch (blank: every branch), its To period and its department ("* All
// *": every department; blank: the accounts of no department, as the ledger
// part takes it), every other filter "*", nil balances left out.
ReportCriteria trustCriteria(const GLReportCriteria &gl, ReportMode mode)
{
    ReportCriteria c;
    c.mode = mode;
    c.company = gl.companyCode;
    c.branch = gl.branchCode.trimmed().isEmpty() ? QStringLiteral("*") : NormaliseBranchCode(gl.branchCode);
    c.branchName = gl.branchName;
    c.period = gl.toPeriod.trimmed();
    c.department = gl.department == AllDepartments ? QStringLiteral("*") : gl.department.trimmed();
    c.includeNil = false;
    return c;
}

} // namespace

StatementLayout statementLayout(const ReportCriteria &c, const QString &statementType)
{
    if (c.suppliers()) {
        if (detailedAgeAnalysis(c))
            return {QStringLiteral("CreditorsDetailedAging.rpt"), QStringLiteral("Suppliers Detailed Age Analysis")};
        return {QStringLiteral("CreditorsRemittance.rpt"), QStringLiteral("Suppliers Remittance Preview")};
    }
    const QString title = QStringLiteral("Customers Statements Preview");
    if (detailedAgeAnalysis(c)) return {QStringLiteral("DrsDetailedAge.rpt"), title};
    if (c.foreignCurrency && c.singleCustomer) return {QStringLiteral("StatExCu.rpt"), title};
    if (statementType == QStringLiteral("Remittance Text"))
        return {QStringLiteral("StatementRemittanceTxtNoLogo.RPT"), title};
    return {QStringLiteral("StatExp.rpt"), title};
}

bool PrintDebtorsAgeAnalysis(const std::shared_ptr<Database> &db, const ReportCriteria &c, const QString &pdfPath)
{
    return printAgeAnalysis(db, withMode(c, ReportMode::Customers), pdfPath, false);
}

bool PrintCreditorsAgeAnalysis(const std::shared_ptr<Database> &db, const ReportCriteria &c, const QString &pdfPath)
{
    return printAgeAnalysis(db, withMode(c, ReportMode::Suppliers), pdfPath, false);
}

bool PrintDebtorsStatements(const std::shared_ptr<Database> &db, const ReportCriteria &c, const QString &pdfPath)
{
    return printStatementRun(db, withMode(c, ReportMode::Customers), pdfPath);
}

bool PrintCreditorsRemittance(const std::shared_ptr<Database> &db, const ReportCriteria &c, const QString &pdfPath)
{
    return printStatementRun(db, withMode(c, ReportMode::Suppliers), pdfPath);
}

bool buildDebtorsAgeAnalysis(const std::shared_ptr<Database> &db, const ReportCriteria &c)
{
    return printAgeAnalysis(db, withMode(c, ReportMode::Customers), {}, true);
}

bool buildCreditorsAgeAnalysis(const std::shared_ptr<Database> &db, const ReportCriteria &c)
{
    return printAgeAnalysis(db, withMode(c, ReportMode::Suppliers), {}, true);
}

void installTrustAccountAgeAnalyses()
{
    trustAccountAgeAnalyses().buildDebtorsAgeAnalysis = [](const GLReportCriteria &gl) {
        return buildDebtorsAgeAnalysis(PrimaryDBPtr(), trustCriteria(gl, ReportMode::Customers));
    };
    trustAccountAgeAnalyses().buildCreditorsAgeAnalysis = [](const GLReportCriteria &gl) {
        return buildCreditorsAgeAnalysis(PrimaryDBPtr(), trustCriteria(gl, ReportMode::Suppliers));
    };
}

} // namespace ledger_reports
