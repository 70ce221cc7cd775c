#include "ledger_reports/reports/LedgerReportPrints.h"

#include "accounts/forms/CustAccTrans.h"
#include "ledger_reports/core/AccountListStaging.h"
#include "ledger_reports/core/JournalStaging.h"
#include "ledger_reports/core/LedgerReportStaging.h"
#include "ledger_reports/messages.h"
#include "ledger_reports/reports/AnalysisReportRun.h"
#include "picklists/forms/ListPrinting.h"
#include "printing/reports/gl_opening_balances.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"

#include "errors/trap.h"
#include "report/report_functions.h"
#include "report/report_job.h"
#include "ui/msg.h"

#include <utility>
#include <vector>

using namespace ledger_reports;

namespace {

// What differs between the report runs.
struct LedgerRun {
    QString location;
    QString layout;
    QString title;
    std::vector<std::pair<QString, Variant>> params;
    ReportJob::PrinterWarning refusal = ReportJob::PrinterWarning::Long;
    QString workTable; // empty: the layout reads the company database
};

QString companyName(const std::shared_ptr<Database> &db, const QString &company)
{
    return CompanySettings(db, company, MainBranchCode).CompanyName().trimmed();
}

// The report run: the work table dropped and staged, the job opened with its
// formulas, the preview, the printer, the tables, the run; the job closed on
// every way out. 1 retries the failed step, 3 ends the program; 2 and any
// other code close the job and leave.
void runLedgerReport(const std::shared_ptr<Database> &db, const LedgerRun &run, const std::function<void()> &stage)
{
    TrapPolicy policy;
    policy.action = reportTrapAction;
    ReportJob job;
    auto step = [&](const std::function<void()> &f) { return trap(run.location, f, policy) == TrapResult::Done; };

    if (!run.workTable.isEmpty()) {
        if (!DropReportsTable(*db, run.workTable)) return;
        if (!step(stage)) return;
    }
    if (!step([&] {
            job.open(run.layout);
            for (const auto &[name, value] : run.params) job.setParam(name, value);
            job.outputToWindow(run.title);
        }))
        return;
    bool chosen = false;
    if (!step([&] { chosen = job.choosePrinter(run.refusal); }) || !chosen) return;
    bool connected = false;
    if (!step([&] {
            connected = run.workTable.isEmpty() ? job.ConnectReportToCompanyDB(db) : job.ConnectReportToReportsDB(db);
        }) ||
        !connected) {
        job.close();
        return;
    }
    step([&] { job.run(); });
    job.close();
}

// The sales journal prints credit notes as negative amounts.
void registerSalesJournalFields()
{
    auto sign = [](const ReportRow &r) { return r.value(QStringLiteral("DocType")).toText().trimmed() == u"CN" ? -1 : 1; };
    auto signedMoney = [sign](const ReportRow &r, const char *column) {
        const Variant v = r.value(QString::fromLatin1(column));
        if (v.isNull()) return Variant(Currency());
        const Currency amount = v.toCurrency();
        return Variant(sign(r) < 0 ? -amount.abs() : amount);
    };
    registerReportFunction(QStringLiteral("DrsSales"), QStringLiteral("SignedTotal"),
                           [signedMoney](const ReportRow &r) { return signedMoney(r, "OverAllTotal"); });
    registerReportFunction(QStringLiteral("DrsSales"), QStringLiteral("SignedVAT"),
                           [signedMoney](const ReportRow &r) { return signedMoney(r, "VATAmt"); });
    registerReportFunction(QStringLiteral("DrsSales"), QStringLiteral("SignedNet"), [signedMoney](const ReportRow &r) {
        return Variant(signedMoney(r, "OverAllTotal").toCurrency() - signedMoney(r, "VATAmt").toCurrency());
    });
}

// The closing balance of the account transactions: the last row's running
// balance, or the opening balance when the periods hold no row.
void registerAccountTransactionsFields()
{
    registerReportFunction(QStringLiteral("AccTrans"), QStringLiteral("ClosingBalance"), [](const ReportRow &r) {
        const Variant last = r.value(QStringLiteral("Balance"));
        return last.isNull() ? r.param(QStringLiteral("OpeningBalance")) : last;
    });
}

void printJournal(const std::shared_ptr<Database> &db, const ReportCriteria &c, const QString &location,
                  const QString &title)
{
    const std::optional<JournalPlan> plan = journalPlan(c);
    // "Include Nil Balances" clears the receipts (payments) and journal entries
    // boxes, so a panel can be left with no journal ticked.
    if (!plan) {
        Msg::show(LedgerReportMessages::noJournalChosen());
        return;
    }
    DateRange range;
    if (const std::optional<MsgRequest> refusal = readDateRange(c, range)) {
        Msg::show(*refusal);
        return;
    }
    if (plan->journal == Journal::Sales) registerSalesJournalFields();

    LedgerRun run;
    run.location = location;
    run.layout = plan->layout;
    run.title = title;
    run.refusal = ReportJob::PrinterWarning::OneLine;
    run.workTable = plan->workTable;
    QString vatInput;
    const bool purchases = plan->journal == Journal::Purchases || plan->journal == Journal::Returns;
    if (trap(location, [&] {
            run.params = {{QStringLiteral("CompanyName"), Variant(reportCompanyName(db, c))},
                          {QStringLiteral("ReportCaption"), Variant(plan->reportCaption)},
                          {QStringLiteral("ReportGenerated"), Variant(reportGeneratedText())},
                          {QStringLiteral("ReportInfo"), Variant(journalReportInfo(c))}};
            if (purchases) {
                // The default VAT-input account of the window's branch (the main branch's for "*").
                vatInput = reportSettings(db, c).text(QStringLiteral("DefaultVatInPut")).trimmed();
            }
        }) != TrapResult::Done)
        return;
    runLedgerReport(db, run, [&] { stageJournal(*db, c, *plan, range, vatInput); });
}

void printOpeningBalances(const std::shared_ptr<Database> &db, const QString &companyCode, const char *layout,
                          const char *title, const char *location)
{
    LedgerRun run;
    run.location = QString::fromLatin1(location);
    run.layout = QString::fromLatin1(layout);
    run.title = QString::fromLatin1(title);
    if (trap(run.location, [&] {
            run.params = {{QStringLiteral("CompanyName"), Variant(companyName(db, companyCode))},
                          {QStringLiteral("CompanyCode"), Variant(companyCode)}};
        }) != TrapResult::Done)
        return;
    runLedgerReport(db, run, {});
}

} // namespace

void PrintDebtorsJournals(const std::shared_ptr<Database> &db, const ReportCriteria &criteria)
{
    printJournal(db, criteria, QStringLiteral("Debtors Journals"), QStringLiteral("Debtors Journal Preview"));
}

void PrintCreditorsJournals(const std::shared_ptr<Database> &db, const ReportCriteria &criteria)
{
    printJournal(db, criteria, QStringLiteral("Creditors Journals"), QStringLiteral("Suppliers journal Preview"));
}

void PrintAccountTransactions(const std::shared_ptr<Database> &db, AccountKind kind, const EnquirySubject &subject,
                              int fromPeriod, int toPeriod, Currency openingBalance)
{
    registerAccountTransactionsFields();
    LedgerRun run;
    run.location = QStringLiteral("Account Transactions");
    run.layout = QStringLiteral("AccTrans.rpt");
    run.title = QStringLiteral("Customers Invoice Preview");
    run.workTable = QStringLiteral("AccTrans");
    if (trap(run.location, [&] {
            run.params = {{QStringLiteral("CompanyName"), Variant(companyName(db, subject.key.company))},
                          {QStringLiteral("ReportGenerated"), Variant(reportGeneratedText())},
                          {QStringLiteral("ReportInfo"),
                           Variant(accountTransactionsInfo(kind, subject.key.code, subject.name, fromPeriod, toPeriod))},
                          {QStringLiteral("OpeningBalance"), Variant(openingBalance)}};
        }) != TrapResult::Done)
        return;
    runLedgerReport(db, run, [&] {
        stageAccountTransactions(*db, kind, subject.key, fromPeriod, toPeriod, openingBalance);
    });
}

void PrintDebtorsDetail(const std::shared_ptr<Database> &db, const ReportCriteria &criteria)
{
    LedgerRun run;
    run.location = QStringLiteral("Debtors Age Analysis");
    run.layout = QStringLiteral("DrsDetai.rpt");
    run.title = QStringLiteral("Customers Invoice Preview");
    run.workTable = QStringLiteral("DrsAgeAnalysis");
    if (trap(run.location, [&] {
            run.params = {{QStringLiteral("CompanyName"), Variant(reportCompanyName(db, criteria))},
                          {QStringLiteral("ReportGenerated"), Variant(reportGeneratedText())},
                          {QStringLiteral("SelectionCriteria"), Variant(selectionCriteriaText(criteria))}};
        }) != TrapResult::Done)
        return;
    runLedgerReport(db, run, [&] { stageDebtorsDetail(*db, criteria); });
}

void PrintDebtorsOpeningBalances(const std::shared_ptr<Database> &db, const QString &companyCode)
{
    printOpeningBalances(db, companyCode, "DrsOpenBalances.rpt", "Debtors Opening Balances",
                         "Print Debtors Opening Balances");
}

void PrintCreditorsOpeningBalances(const std::shared_ptr<Database> &db, const QString &companyCode)
{
    printOpeningBalances(db, companyCode, "CrsOpenBalances.rpt", "Creditors Opening Balances",
                         "Print Creditors Opening Balances");
}

void installLedgerReportPrints()
{
    accountEnquiryHooks().printTransactions = [](AccountKind kind, const EnquirySubject &subject, int from, int to,
                                                 Currency openingBalance) {
        PrintAccountTransactions(PrimaryDBPtr(), kind, subject, from, to, openingBalance);
    };
    openingBalancePrintHook() = [](ListKind kind) {
        const QString company = programState().CurrentCompanyCode;
        switch (kind) {
        case ListKind::DebtorsTakeOnBalances:
            PrintDebtorsOpeningBalances(PrimaryDBPtr(), company);
            return;
        case ListKind::CreditorsTakeOnBalances:
            PrintCreditorsOpeningBalances(PrimaryDBPtr(), company);
            return;
        case ListKind::LedgerTakeOnBalances:
            PrintGLOpeningBalances(PrimaryDBPtr(), currentCompanySettings().CompanyName(), company);
            return;
        default:
            return;
        }
    };
}
