#pragma once
// What the sales agent, buyer, unit history, product sales and purchase order
// reports share: the company's name for the heading and the tail of the job
// (preview window, printer choice, the tables, the run), with the job closed
// on every way out.

#include "ledger_reports/core/ReportCriteria.h"

#include "shell/core/CompanySettings.h"

#include "report/report_job.h"
#include "ui/WaitCursor.h"

#include <QString>
#include <functional>
#include <memory>

#include "errors/trap.h"

class Database;

namespace ledger_reports {

// The trap of a report run: HandleError's 1 retries the failed step, 3 ends the
// program, anything else closes the job and leaves.
inline TrapPolicy reportRunPolicy()
{
    TrapPolicy policy;
    policy.action = reportTrapAction;
    return policy;
}

// The set-up row a report of the criteria reads: the criteria's branch's, or
// the main branch's for "*" or a branch without a set-up row of its own.
CompanySettings reportSettings(const std::shared_ptr<Database> &db, const ReportCriteria &criteria);

// The trimmed company name of reportSettings(), as every ledger report's
// heading shows it.
QString reportCompanyName(const std::shared_ptr<Database> &db, const ReportCriteria &criteria);

struct ReportTail {
    QString title;        // the preview window's title
    bool workTables = false; // the layout reads the rpt work tables, else the company's tables
    ReportJob::PrinterWarning warning = ReportJob::PrinterWarning::Long;
    // Runs after the tables are connected and before the run (a subreport's
    // selection); false ends the report without printing.
    std::function<bool()> beforeRun;
    // Shown when the tables cannot be connected (none: no message of the report's own).
    std::function<void()> connectFailed;
    // The hourglass shown again once the printer is chosen, for the connection
    // and the run, and put away when the report ends (none: the pointer stays).
    WaitCursor *busy = nullptr;
};

// The preview window, the printer choice, the connection and the run of an
// opened job, each a step of the procedure's trap; the job is closed whatever
// happens. True when the report was shown.
bool finishReport(TrapScope &trap, ReportJob &job, const std::shared_ptr<Database> &db, const ReportTail &tail);

} // namespace ledger_reports
