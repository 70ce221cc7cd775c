#include "printing/reports/movement_report.h"

#include "stock/core/MovementDescriptions.h"

#include "shell/core/CalendarService.h"
#include "shell/core/PostingPeriods.h"

#include "errors/trap.h"
#include "report/report_job.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/vbdate.h"


Criteria stockMovementSelection(const StockSalesCriteria &c)
{
    Criteria s = eq(QStringLiteral("CompanyCode"), Variant(c.company));
    if (!c.branch.trimmed().isEmpty()) s = s && eq(QStringLiteral("BranchCode"), Variant(c.branch.trimmed()));
    if (!c.productGroup.trimmed().isEmpty())
        s = s && eq(QStringLiteral("ProductType"), Variant(c.productGroup.trimmed()));
    if (!c.fromStock.trimmed().isEmpty())
        s = s && between(QStringLiteral("Code"), Variant(c.fromStock.trimmed()), Variant(c.toStock.trimmed()));
    return s;
}

namespace StockSalesMessages {

MsgRequest updateLongDescriptions()
{
    return {QStringLiteral("Update Long Descriptions"),
            QStringLiteral("Update long descriptions?\n\nThis procedure can take a long time but ensures that a long "
                           "description is printed for each movement."),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest continueReportsRun()
{
    return {QStringLiteral("Continue"), QStringLiteral("Continue with reports run?"), MsgIcon::Question,
            MsgButtons::YesNo, 0};
}

} // namespace StockSalesMessages

bool PrintStockMovementReport(const std::shared_ptr<Database> &db, const StockSalesCriteria &c,
                              const PeriodRange &periods)
{
    if (Msg::show(StockSalesMessages::updateLongDescriptions()) == vbYes) {
        DescriptionsResult r;
        {
            const WaitCursor wait;
            r = FillMovementDescriptions(*db, c.company);
        }
        if (!r.completed) {
            if (r.failure) Msg::show(*r.failure);
            if (Msg::show(StockSalesMessages::continueReportsRun()) != vbYes) return false;
        }
    }
    // The hourglass while the report is prepared (runStockReport keeps it on from there).
    WaitCursor busy;
    const long long from = periods.from.value.value_or(0);
    const long long to = periods.to.value.value_or(0);
    QString forPeriodEnded;
    TrapPolicy policy;
    policy.action = reportTrapAction;
    policy.onError = [&busy](const TavError &) { busy.off(); };
    policy.beforeRetry = [&busy] { busy.on(); };
    if (trap(StockSalesLocations::MovementReport,
             [&] {
                 CalendarService calendar(db);
                 // The box's text as typed, the period read from it for the date.
                 forPeriodEnded =
                         c.fromPeriod + QStringLiteral("    ") +
                         vb::Format(Variant(GetPeriodEndDate(Variant(from), calendar)), QStringLiteral("Short Date"));
             },
             policy) != TrapResult::Done)
        return false;
    busy.off();
    return runStockReport(db, {StockSalesLocations::MovementReport,
                               c.showCosts ? QStringLiteral("StockMovementReport.rpt")
                                           : QStringLiteral("StockMovementReportNoCosts.rpt"),
                               QStringLiteral("Stock Movement Report Preview"),
                               {{QStringLiteral("CompanyName"), Variant(c.companyName.trimmed())},
                                {QStringLiteral("CompanyCode"), Variant(c.company)},
                                {QStringLiteral("ReportGenerated"), Variant(reportGeneratedText())},
                                {QStringLiteral("ForPeriodEnded"), Variant(forPeriodEnded)},
                                {QStringLiteral("FromPeriod"), Variant(from)},
                                {QStringLiteral("ToPeriod"), Variant(to)}},
                               stockMovementSelection(c)});
}
