#include "ledger_reports/reports/AnalysisReportRun.h"

#include "shell/core/CompanySettings.h"

#include "errors/trap.h"

namespace ledger_reports {

CompanySettings reportSettings(const std::shared_ptr<Database> &db, const ReportCriteria &criteria)
{
    const QString branch = criteria.branch.trimmed() == QLatin1String("*") ? MainBranchCode
                                                                           : NormaliseBranchCode(criteria.branch);
    CompanySettings settings(db, criteria.company, branch);
    if (!settings.exists()) settings = CompanySettings(db, criteria.company, MainBranchCode);
    return settings;
}

QString reportCompanyName(const std::shared_ptr<Database> &db, const ReportCriteria &criteria)
{
    return reportSettings(db, criteria).CompanyName().trimmed();
}

bool finishReport(TrapScope &trap, ReportJob &job, const std::shared_ptr<Database> &db, const ReportTail &tail)
{
    bool shown = false;
    bool chosen = false;
    bool connected = false;
    bool ready = true;
    if (trap.step([&] { job.outputToWindow(tail.title); }) && trap.step([&] { chosen = job.choosePrinter(tail.warning); }) &&
        chosen) {
        if (tail.busy) tail.busy->on();
        if (trap.step([&] {
                connected = tail.workTables ? job.ConnectReportToReportsDB(db) && job.ConnectSubreportsToReportsDB(db)
                                            : job.ConnectReportToCompanyDB(db);
            })) {
            if (!connected && tail.connectFailed) tail.connectFailed();
            if (connected && (!tail.beforeRun || trap.step([&] { ready = tail.beforeRun(); })) && ready)
                trap.step([&] { shown = job.run(); });
        }
    }
    job.close();
    if (tail.busy) tail.busy->off();
    return shown;
}

} // namespace ledger_reports
