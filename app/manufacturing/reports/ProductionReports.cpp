#include "manufacturing/reports/ProductionReports.h"

#include "manufacturing/core/ProductionReportStaging.h"

#include "printing/reports/order_report_steps.h"
#include "shell/core/CompanySettings.h"

#include "base/tav_error.h"
#include "report/report_job.h"
#include "ui/msg.h"

namespace manufacturing {

namespace {

// 1 retries the failed step, 3 ends the program, any other answer leaves.
TrapPolicy reportPolicy(WaitCursor &busy)
{
    TrapPolicy policy;
    policy.onError = [&busy](const TavError &) { busy.off(); };
    policy.beforeRetry = [&busy] { busy.on(); };
    policy.action = reportTrapAction;
    return policy;
}

QString layoutOf(const ProductionReportRequest &r)
{
    switch (r.report) {
    case ProductionReport::MakeUpSheets: return QStringLiteral("BOMCosts.Rpt");
    case ProductionReport::Variance: return QStringLiteral("WorkInProgressVariance.Rpt");
    case ProductionReport::WorkInProgress:
    case ProductionReport::ProductionHistory: break;
    }
    return r.byIssue ? QStringLiteral("WorkInProgressByIssue.Rpt") : QStringLiteral("WorkInProgress.Rpt");
}

QString previewTitle(ProductionReport report)
{
    switch (report) {
    case ProductionReport::MakeUpSheets: return QStringLiteral("Bill Of Materials Preview");
    case ProductionReport::Variance: return QStringLiteral("Work In Progress Variance Preview");
    case ProductionReport::WorkInProgress:
    case ProductionReport::ProductionHistory: break;
    }
    return QStringLiteral("Work In Progress Preview");
}

void stage(Database &db, const ProductionReportRequest &r, const vb::Date &from, const vb::Date &to)
{
    switch (r.report) {
    case ProductionReport::MakeUpSheets: stageMakeUpSheets(db, r.company, r.from, r.to); break;
    case ProductionReport::WorkInProgress: stageWorkInProgress(db, r.company, r.from, r.to, false, r.byWorkTicket); break;
    case ProductionReport::ProductionHistory: stageWorkInProgress(db, r.company, r.from, r.to, true, r.byWorkTicket); break;
    case ProductionReport::Variance: stageVariance(db, r.company, r.from, from, to); break;
    }
}

} // namespace

QString varianceCriteriaText(const ProductionReportRequest &r)
{
    return QStringLiteral("Variance Report For Bill Of Material ") + r.from + QStringLiteral(" Between ") +
           r.fromDate + QStringLiteral(" And ") + r.toDate;
}

bool PrintProductionReport(const std::shared_ptr<Database> &db, const ProductionReportRequest &r,
                           const QString &pdfPath)
{
    const bool variance = r.report == ProductionReport::Variance;
    vb::Date from, to;
    if (variance) {
        if (const std::optional<MsgRequest> refusal = readVarianceDates(r.fromDate, r.toDate, from, to)) {
            Msg::show(*refusal);
            return false;
        }
    }
    WaitCursor busy;
    TrapScope trap(variance ? QStringLiteral("Finished Products Variance Reports")
                            : QStringLiteral("Finished Products Reports"),
                   reportPolicy(busy));
    ReportJob job;
    bool output = false;
    if (!trap.step([&] { stage(*db, r, from, to); })) return false;
    trap.step([&] {
        job.open(layoutOf(r));
        job.setParam(QStringLiteral("CompanyName"),
                     Variant(CompanySettings(db, r.company, MainBranchCode).CompanyName().trimmed()));
        job.setParam(QStringLiteral("ReportGenerated"), Variant(reportGeneratedText()));
        if (variance) job.setParam(QStringLiteral("ReportingCriteria"), Variant(varianceCriteriaText(r)));
        if (r.report == ProductionReport::WorkInProgress || r.report == ProductionReport::ProductionHistory)
            job.setFlag(QStringLiteral("History"), r.report == ProductionReport::ProductionHistory);
        output = finishReportJob(job, db, JobTables::Reports, previewTitle(r.report), pdfPath, busy, false);
    });
    job.close();
    return output && !trap.left();
}

} // namespace manufacturing
