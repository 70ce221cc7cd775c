#include "ledger_reports/reports/PurchaseOrderReports.h"

#include "ledger_reports/reports/AnalysisReportRun.h"

#include "printing/reports/order_report_steps.h"

#include "db/criteria.h"
#include "errors/trap.h"
#include "report/report_job.h"
#include "value/conversions.h"

namespace ledger_reports {

namespace {

// The preview of these reports lists their branches and suppliers beside the
// pages and opens one group's pages on its own.
void groupTreeAndDrillDown(ReportJob &job)
{
    ReportWindowOptions options = job.windowOptions();
    options.hasGroupTree = true;
    options.canDrillDown = true;
    job.setWindowOptions(options);
}

const QString kSubreport = QStringLiteral("PurchaseOrdersPreviousMonths");

// Open, headings and selection of the two period reports; then the common tail.
bool printPeriodReport(const std::shared_ptr<Database> &db, const ReportCriteria &criteria, const QString &layout,
                       const QString &title, bool withSubreport)
{
    WaitCursor busy;
    TrapScope trap(QStringLiteral("Suppliers Purchase Orders"), showDescriptionAndLeave(busy));
    ReportJob job;
    const double period = reportPeriodNumber(criteria.period);
    if (!trap.step([&] {
            job.open(layout);
            job.setParam(QStringLiteral("CompanyName"), Variant(reportCompanyName(db, criteria)));
            job.setParam(QStringLiteral("ReportInfo"), Variant(QStringLiteral("For Period ") + criteria.period));
            job.setSelection(eq(QStringLiteral("CompanyCode"), Variant(criteria.company)) &&
                             eq(QStringLiteral("OrderPeriod"), Variant(period)));
            groupTreeAndDrillDown(job);
        })) {
        job.close();
        return false;
    }
    busy.off();
    ReportTail tail{title, false, ReportJob::PrinterWarning::OneLine};
    tail.busy = &busy;
    if (withSubreport)
        // Earlier orders of the group's branch and supplier (the subreport's
        // links) due in this period and received.
        tail.beforeRun = [&] {
            return job.setSubreportSelection(kSubreport, lt(QStringLiteral("OrderPeriod"), Variant(period)) &&
                                                                 eq(QStringLiteral("DeliveryPeriod"), Variant(period)) &&
                                                                 eq(QStringLiteral("Received"), Variant(true))) &&
                   job.ConnectSubreportsToCompanyDB(db);
        };
    return finishReport(trap, job, db, tail);
}

} // namespace

double reportPeriodNumber(const QString &periodText) { return TextToNumber(Variant(periodText)); }

bool PrintPurchaseOrdersList(const std::shared_ptr<Database> &db, const ReportCriteria &criteria)
{
    return printPeriodReport(db, criteria, QStringLiteral("PurchaseOrdersList.rpt"),
                             QStringLiteral("Suppliers Purchase Orders"), true);
}

bool PrintPOReceiptsSummary(const std::shared_ptr<Database> &db, const ReportCriteria &criteria)
{
    return printPeriodReport(db, criteria, QStringLiteral("POReceiptsSummary.rpt"),
                             QStringLiteral("Suppliers Purchase Orders Received Summary"), false);
}

bool PrintPaymentsBatch(const std::shared_ptr<Database> &db, const ReportCriteria &criteria)
{
    WaitCursor busy;
    TrapScope trap(QStringLiteral("Payments Batch"), showDescriptionAndLeave(busy));
    ReportJob job;
    if (!trap.step([&] {
            job.open(QStringLiteral("PaymentsBatch.rpt"));
            job.setParam(QStringLiteral("CompanyName"), Variant(reportCompanyName(db, criteria)));
            job.setSelection(eq(QStringLiteral("CompanyCode"), Variant(criteria.company)) &&
                             eq(QStringLiteral("BatchNo"), Variant(QStringLiteral("AutoPay"))));
            groupTreeAndDrillDown(job);
        })) {
        job.close();
        return false;
    }
    busy.off();
    ReportTail tail{QStringLiteral("Payments Batch"), false, ReportJob::PrinterWarning::OneLine};
    tail.busy = &busy;
    return finishReport(trap, job, db, tail);
}

} // namespace ledger_reports
