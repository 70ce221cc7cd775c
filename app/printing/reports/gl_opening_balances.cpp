#include "printing/reports/gl_opening_balances.h"

#include "report/report_job.h"

#include "errors/trap.h"

void PrintGLOpeningBalances(const std::shared_ptr<Database> &db, const QString &companyName, const QString &companyCode)
{
    const QString location = QStringLiteral("Print General Ledger Opening Balances");
    // 1 retries the failed step, 3 ends the program; 2 closes the job and leaves, as any other code.
    TrapPolicy policy;
    policy.action = reportTrapAction;
    ReportJob job;
    auto step = [&](const std::function<void()> &f) { return trap(location, f, policy) == TrapResult::Done; };

    if (!step([&] { job.open(QStringLiteral("GLOpenBalances.rpt")); })) return;
    if (!step([&] {
            job.setParam(QStringLiteral("CompanyName"), QVariant(companyName.trimmed()));
            job.setParam(QStringLiteral("CompanyCode"), QVariant(companyCode));
            job.outputToWindow(QStringLiteral("General Ledger Opening Balances"));
        }))
        return;
    bool chosen = false;
    if (!step([&] { chosen = job.choosePrinter(); }) || !chosen) return;
    bool connected = false;
    if (!step([&] { connected = job.ConnectReportToCompanyDB(db); }) || !connected) {
        job.close();
        return;
    }
    step([&] { job.run(); });
    job.close();
}
