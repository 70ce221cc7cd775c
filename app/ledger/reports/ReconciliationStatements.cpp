#include "ledger/reports/ReconciliationStatements.h"

#include "ledger/messages.h"
#include "shell/core/CompanySettings.h"

#include "db/criteria.h"
#include "db/database.h"
#include "errors/trap.h"
#include "report/report_job.h"
#include "report/report_printing.h"
#include "ui/msg.h"
#include "value/format.h"

QString statementAsAt(const ReconSelection &selection, const QString &toDateText)
{
    if (selection.mode == ReconMode::Bank) return toDateText;
    return vb::Format(Variant(selection.to), QStringLiteral("d mmmm yyyy"));
}

bool printReconciliationStatement(const std::shared_ptr<Database> &db, const ReconSelection &s,
                                  const QString &toDateText, const QString &pdfPath)
{
    const bool bank = s.mode == ReconMode::Bank;
    const QString location = bank ? QStringLiteral("Print Bank Reconciliation")
                                  : QStringLiteral("Print Creditor Reconciliation");
    TrapPolicy policy;
    policy.action = reportTrapAction;
    auto step = [&](const std::function<void()> &f) { return trap(location, f, policy) == TrapResult::Done; };

    // The job closes itself when it leaves this scope, whichever way.
    ReportJob job;
    ReconFigures figures;
    QString companyName;
    if (!step([&] {
            figures = reconFigures(*db, s);
            companyName = CompanySettings(db, s.company).CompanyName().trimmed();
            job.open(bank ? QStringLiteral("BankReconciliationStatement") : QStringLiteral("CreditorsReconciliation"));
            job.setParam(QStringLiteral("CompanyName"), Variant(companyName));
            job.setParam(QStringLiteral("StatementAsAt"), Variant(statementAsAt(s, toDateText)));
            job.setParam(QStringLiteral("CashbookBalance"), Variant(figures.books));
            job.setParam(QStringLiteral("StatementBalance"), Variant(figures.statement));
            job.setParam(QStringLiteral("ToDate"), Variant(s.to));
            job.setParam(QStringLiteral("Period"), Variant(s.period));
            job.setParam(QStringLiteral("AccountCode"), Variant(s.code));
            job.setSelection(eq(QStringLiteral("CompanyCode"), Variant(s.company)) &&
                             eq(QStringLiteral("BranchCode"), Variant(s.branch)) &&
                             eq(QStringLiteral("Code"), Variant(s.code)));
        }))
        return false;
    if (pdfPath.isEmpty()) {
        job.outputToWindow(bank ? QStringLiteral("Bank Reconciliation Statement")
                                : QStringLiteral("Creditors Reconciliation"));
        bool chosen = false;
        if (!step([&] { chosen = job.choosePrinter(ReportJob::PrinterWarning::Reselect); }) || !chosen)
            return false;
    } else {
        job.outputToPdf(pdfPath);
    }
    bool connected = false;
    if (!step([&] { connected = job.ConnectReportToCompanyDB(db); }) || !connected) {
        cannotSetDatabaseLocation();
        return false;
    }
    bool printed = false;
    step([&] { printed = job.run(); });
    job.close();
    return printed;
}
