#include "printing/reports/gl_reports.h"

#include "printing/reports/gl_work_tables.h"

#include "report/report_functions.h"
#include "report/report_job.h"
#include "shell/core/CompanySettings.h"

#include "base/tav_error.h"
#include "db/criteria.h"
#include "errors/trap.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/day_bounds.h"
#include "value/locale.h"

#include <functional>

namespace {

// The end of a ledger report's job, each step under the report's trap: the
// clerk chooses the printer (the preview is set already), the job's tables are
// connected, it runs; the job is closed whatever happens. A refused printer
// shows the warning the report asks for.
void chooseConnectAndRun(TrapScope &trap, ReportJob &job, const std::function<bool()> &connect,
                         ReportJob::PrinterWarning warning = ReportJob::PrinterWarning::Long)
{
    bool chosen = false;
    if (!trap.step([&] { chosen = job.choosePrinter(warning); }) || !chosen) return;
    bool connected = false;
    if (trap.step([&] { connected = connect(); }) && connected) trap.step([&] { job.run(); });
    job.close();
}

// Report procedures act on HandleError's code: 1 retries the failed step, 3
// ends the program, any other code closes the job and leaves.
TrapPolicy reportPolicy()
{
    TrapPolicy policy;
    policy.action = reportTrapAction;
    return policy;
}

// The computed columns of the trial balances: the one-month reports' debit and
// credit (a positive amount is a debit, a negative one a credit, shown
// positive) and the twelve-month report's closing balance (the opening balance
// plus the twelve periods), all exact Currency.
void registerTrialBalanceColumns()
{
    static bool done = false;
    if (done) return;
    done = true;
    registerReportFunction(QStringLiteral("12MNTHTB"), QStringLiteral("ClosingBalance"), [](const ReportRow &r) {
        ::Currency total;
        for (int n = 0; n <= 12; ++n) {
            const Variant v = r.value(n == 0 ? QStringLiteral("OpeningBalance") : QStringLiteral("Actual%1").arg(n));
            if (!v.isNull()) total += v.toCurrency();
        }
        return Variant(total);
    });
    const struct {
        const char *name;
        const char *column;
        bool debit;
    } columns[] = {{"MonthDebit", "ActualMonthToDate", true},
                   {"MonthCredit", "ActualMonthToDate", false},
                   {"YearDebit", "ActualYearToDate", true},
                   {"YearCredit", "ActualYearToDate", false}};
    for (const char *layout : {"1MNTHTB", "1MNTHTBByDepartment", "1MNTHTrustAccounts"}) {
        for (const auto &c : columns) {
            const QString column = QString::fromLatin1(c.column);
            const bool debit = c.debit;
            registerReportFunction(QString::fromLatin1(layout), QString::fromLatin1(c.name),
                                   [column, debit](const ReportRow &r) {
                                       const Variant v = r.value(column);
                                       const ::Currency amount = v.isNull() ? ::Currency() : v.toCurrency();
                                       if (debit) return Variant(amount > ::Currency() ? amount : ::Currency());
                                       return Variant(amount < ::Currency() ? -amount : ::Currency());
                                   });
        }
    }
}

QString selectionCriteria(const GLReportCriteria &c)
{
    return QStringLiteral("Branch = ") + c.branchCode + QStringLiteral(" ") + c.branchName;
}

void setStandardParams(ReportJob &job, const GLReportCriteria &c, const QString &heading)
{
    job.setParam(QStringLiteral("12MnthTBHeading"), QVariant(heading));
    job.setParam(QStringLiteral("CompanyName"), QVariant(c.companyName.trimmed()));
    job.setParam(QStringLiteral("ReportGenerated"), QVariant(reportGeneratedText()));
}

vb::Date endOfFinPeriod(const std::shared_ptr<Database> &db, const GLReportCriteria &c)
{
    return CompanySettings(db, c.companyCode).EndOfFinPeriod();
}

} // namespace

TrustAccountAgeAnalyses &trustAccountAgeAnalyses()
{
    static TrustAccountAgeAnalyses hooks;
    return hooks;
}

void PrintFinancialStatements(const std::shared_ptr<Database> &db, CalendarService &calendar,
                              const GLReportCriteria &c)
{
    // The statements are built from the actual figures alone: asked for any
    // other data source they end at once, building and showing nothing.
    if (c.dataSource != GLDataSource::Actual) return;
    // The hourglass while the statements are prepared and run; the normal
    // pointer while each printer is chosen and while a box is up.
    WaitCursor busy;
    try {
        const LedgerBuild built = buildStatementData(*db, calendar, c, endOfFinPeriod(db, c));
        if (!built.built()) {
            busy.off();
            if (built.refusal) Msg::show(*built.refusal);
            return;
        }
        // A refused printer shows the printer warning, whose advice sends the
        // clerk to the printer settings, and ends the run (a refused income
        // statement produces neither statement). Every account of the work
        // table prints, a nil balance too: the statements do not read the
        // window's "Include Nil Balances".
        const struct {
            const char *layout, *title;
            QString heading;
        } statements[] = {{"IncomeStatement.rpt", "Income Statement Preview", built.heading},
                          {"BalanceSheet.rpt", "Balance Sheet Preview", built.secondHeading}};
        for (const auto &s : statements) {
            ReportJob job;
            job.open(QString::fromLatin1(s.layout));
            setStandardParams(job, c, s.heading);
            job.outputToWindow(QString::fromLatin1(s.title));
            busy.off();
            if (!job.choosePrinter()) return;
            busy.on();
            if (!job.ConnectReportToReportsDB(db) || !job.ConnectSubreportsToReportsDB(db)) {
                job.close();
                return;
            }
            job.run();
            job.close();
        }
    } catch (const TavError &e) {
        busy.off();
        Msg::show(GLReportMessages::statementFailure(e.description()));
    }
}

void PrintTwelveMonthTrialBalance(const std::shared_ptr<Database> &db, CalendarService &calendar,
                                  const GLReportCriteria &c)
{
    registerTrialBalanceColumns();
    // The hourglass while the work table is built and the report runs; the
    // normal pointer for every box and the printer choice. A run-time error
    // ends the report where it stands, without a message and without a line
    // in the error log: nothing is printed and the program goes on.
    WaitCursor busy;
    try {
        const LedgerBuild built = buildTwelveMonthData(*db, calendar, c, endOfFinPeriod(db, c));
        if (!built.built()) {
            busy.off();
            if (built.refusal) Msg::show(*built.refusal);
            return;
        }
        ReportJob job;
        job.open(QStringLiteral("12MNTHTB.rpt"));
        setStandardParams(job, c, built.heading);
        job.setParam(QStringLiteral("ForPeriodEnded"), QVariant(built.forPeriodEnded));
        job.setParam(QStringLiteral("SelectionCriteria"), QVariant(selectionCriteria(c)));
        job.outputToWindow(QStringLiteral("12 Month Trial Balance Preview"));
        busy.off();
        if (!job.choosePrinter()) return;
        busy.on();
        if (job.ConnectReportToReportsDB(db)) job.run();
        job.close();
    } catch (const TavError &) {
        // The report ends here; nothing was printed.
    }
    busy.off();
}

void PrintMonthTrialBalance(const std::shared_ptr<Database> &db, CalendarService &calendar,
                            const GLReportCriteria &c)
{
    registerTrialBalanceColumns();
    try {
        const bool trust = c.report == GLReport::TrustAccounts;
        if (trust && !trustAccountAgeAnalyses().ready()) return;
        const LedgerBuild built = buildMonthData(*db, calendar, c);
        if (!built.built()) {
            if (built.refusal) Msg::show(*built.refusal);
            return;
        }
        QString layout = c.groupByBranchDepartment ? QStringLiteral("1MNTHTBByDepartment.rpt")
                                                   : QStringLiteral("1MNTHTB.rpt");
        if (trust) {
            // The trust accounts print over the age analyses just rebuilt: one
            // that failed would leave an earlier run's tables to be printed.
            if (!trustAccountAgeAnalyses().buildDebtorsAgeAnalysis(c) ||
                !trustAccountAgeAnalyses().buildCreditorsAgeAnalysis(c))
                return;
            layout = QStringLiteral("1MNTHTrustAccounts.rpt");
        }
        ReportJob job;
        job.open(layout);
        setStandardParams(job, c, built.heading);
        job.setParam(QStringLiteral("ForPeriodEnded"), QVariant(built.forPeriodEnded));
        job.setParam(QStringLiteral("SelectionCriteria"), QVariant(selectionCriteria(c)));
        job.outputToWindow(QStringLiteral("1 Month Trial Balance Preview"));
        if (!job.choosePrinter()) return;
        if (!job.ConnectReportToReportsDB(db)) {
            job.close();
            return;
        }
        job.run();
        job.close();
    } catch (const TavError &e) {
        Msg::show(GLReportMessages::problemGeneratingTrialBalance(e.description()));
    }
}

void PrintTrialBalance(const std::shared_ptr<Database> &db, CalendarService &calendar, const GLReportCriteria &c)
{
    if (const std::optional<MsgRequest> refusal = checkReportPeriods(c.fromPeriod, c.toPeriod)) {
        Msg::show(*refusal);
        return;
    }
    if (isTwelveMonthRequest(c))
        PrintTwelveMonthTrialBalance(db, calendar, c);
    else
        PrintMonthTrialBalance(db, calendar, c);
}

void PrintLedgerTransactions(const std::shared_ptr<Database> &db, const GLReportCriteria &c)
{
    TrapScope trap(QStringLiteral("Ledger Account Transactions"), reportPolicy());
    LedgerBuild built;
    if (!trap.step([&] { built = buildLedgerTransactionData(*db, c); })) return;
    if (!built.built()) {
        if (built.refusal) Msg::show(*built.refusal);
        return;
    }
    ReportJob job;
    if (!trap.step([&] {
            job.open(QStringLiteral("LedTrans.rpt"));
            job.setParam(QStringLiteral("ReportInfo"), QVariant(built.heading));
            job.setParam(QStringLiteral("CompanyName"), QVariant(c.companyName.trimmed()));
            job.setParam(QStringLiteral("ReportGenerated"), QVariant(reportGeneratedText()));
            job.outputToWindow(QStringLiteral("Ledger Transactions Preview"));
        }))
        return;
    chooseConnectAndRun(
            trap, job, [&] { return job.ConnectReportToReportsDB(db); }, ReportJob::PrinterWarning::CancelledByUser);
}

void PrintLedgerAuditTrail(const std::shared_ptr<Database> &db, const GLReportCriteria &c)
{
    if (const std::optional<MsgRequest> refusal = checkAuditTrailRange(c)) {
        Msg::show(*refusal);
        return;
    }
    TrapScope trap(QStringLiteral("Ledger Audit Trail"), reportPolicy());
    const double lastPrinted = TextToNumber(Variant(c.lastPrintedId));
    Criteria selection;
    if (c.printFromLastPrinted) selection = gt(QStringLiteral("ID"), Variant(lastPrinted));
    QString caption;
    const bool bothBlank = c.fromPeriod.trimmed().isEmpty() && c.toPeriod.trimmed().isEmpty();
    if (!bothBlank && c.byPeriod) {
        caption = QStringLiteral(" From Period") + c.fromPeriod + QStringLiteral(" To Period ") + c.toPeriod;
        selection = selection && between(QStringLiteral("Period"), Variant(TextToNumber(Variant(c.fromPeriod))),
                                         Variant(TextToNumber(Variant(c.toPeriod))));
    } else if (!bothBlank) {
        vb::Date from, to;
        Locale::parseShortDate(c.fromPeriod.trimmed(), from);
        Locale::parseShortDate(c.toPeriod.trimmed(), to);
        caption = QStringLiteral(" From ") + c.fromPeriod + QStringLiteral(" To ") + c.toPeriod;
        const DayBounds days = dayBounds(from, to);
        selection = selection && between(QStringLiteral("Date"), days.from, days.through);
    }
    ReportJob job;
    if (!trap.step([&] {
            job.open(QStringLiteral("LedgerAuditTrail.rpt"));
            job.setParam(QStringLiteral("CompanyName"), QVariant(c.companyName.trimmed()));
            job.setParam(QStringLiteral("CompanyCode"), QVariant(c.companyCode));
            job.setParam(QStringLiteral("ReportCaption"),
                         QVariant(QStringLiteral("General Ledger Transaction Audit Trail ") + caption));
            job.setParam(QStringLiteral("ReportGenerated"), QVariant(reportGeneratedText()));
            job.setParam(QStringLiteral("ReportInfo"),
                         QVariant(QStringLiteral("From ID ") + Variant(lastPrinted).toText()));
            job.outputToWindow(QStringLiteral("General Ledger Audit Trail Preview"));
            job.setSelection(selection);
        }))
        return;
    chooseConnectAndRun(
            trap, job, [&] { return job.ConnectReportToCompanyDB(db); }, ReportJob::PrinterWarning::OneLine);
}
