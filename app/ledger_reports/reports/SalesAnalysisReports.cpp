#include "ledger_reports/reports/SalesAnalysisReports.h"

#include "ledger_reports/core/AnalysisStaging.h"
#include "ledger_reports/reports/AnalysisReportRun.h"

#include "shell/core/CompanySettings.h"

#include "errors/trap.h"
#include "report/report_functions.h"
#include "report/report_job.h"
#include "ui/msg.h"

namespace ledger_reports {

namespace {

const QString kLocation = QStringLiteral("Account Transactions");

::Currency moneyOf(const Variant &v) { return v.isNull() || v.isEmpty() ? ::Currency() : v.toCurrency(); }

::Currency rowNetExVAT(const ReportRow &r)
{
    return netExVAT(moneyOf(r.value(QStringLiteral("OverAllTotal"))), moneyOf(r.value(QStringLiteral("VATAmt"))),
                    r.value(QStringLiteral("DocType")).toText());
}

} // namespace

void registerSalesAgentFields()
{
    static bool done = false;
    if (done) return;
    done = true;
    registerReportFunction(QStringLiteral("RepSales"), QStringLiteral("NetExVAT"),
                           [](const ReportRow &r) { return Variant(rowNetExVAT(r)); });
    registerReportFunction(QStringLiteral("RepSales"), QStringLiteral("RepsCommAmount"), [](const ReportRow &r) {
        const Variant rate = r.param(QStringLiteral("CommissionPercent"));
        return Variant(commissionOn(rowNetExVAT(r), rate.isEmpty() || rate.isNull() ? 0.0 : rate.toDouble()));
    });
}

bool PrintSalesAgentSales(const std::shared_ptr<Database> &db, const ReportCriteria &criteria)
{
    DateRange range;
    if (const std::optional<MsgRequest> refusal = readDateRange(criteria, range)) {
        Msg::show(*refusal);
        return false;
    }
    const QString rateText = criteria.commissionRate.trimmed();
    const std::optional<double> rate = commissionRate(rateText);
    if (!rate) {
        Msg::show(invalidCommissionRate());
        return false;
    }
    registerSalesAgentFields();

    TrapScope trap(kLocation, reportRunPolicy());
    ReportJob job;
    bool dropped = false;
    if (!trap.step([&] { dropped = DropReportsTable(*db, QStringLiteral("SalesRepsCommission")); }) || !dropped)
        return false;
    if (!trap.step([&] {
            StageSalesRepsCommission(*db, criteria.company, criteria.branch, criteria.agent, range);
        }))
        return false;
    if (!trap.step([&] {
            job.open(QStringLiteral("RepSales.rpt"));
            job.setParam(QStringLiteral("CompanyName"), Variant(reportCompanyName(db, criteria)));
            job.setParam(QStringLiteral("ReportGenerated"), Variant(reportGeneratedText()));
            job.setParam(QStringLiteral("CommissionPercent"), Variant(*rate));
            job.setParam(QStringLiteral("CommissionRate"), Variant(rateText + QLatin1Char('%')));
        })) {
        job.close();
        return false;
    }
    return finishReport(trap, job, db, {QStringLiteral("Sales Agents Sales Preview"), true});
}

bool PrintBuyerSales(const std::shared_ptr<Database> &db, const ReportCriteria &criteria)
{
    TrapScope trap(kLocation, reportRunPolicy());
    ReportJob job;
    bool dropped = false;
    if (!trap.step([&] { dropped = DropReportsTable(*db, QStringLiteral("BuyersReports")); }) || !dropped)
        return false;
    if (!trap.step([&] {
            const QString branch = criteria.branch.trimmed() == QLatin1String("*")
                                           ? MainBranchCode
                                           : NormaliseBranchCode(criteria.branch);
            const QString vatInput = CompanySettings(db, criteria.company, branch).text(QStringLiteral("DefaultVatInPut"));
            StageBuyersReports(*db, criteria.company, vatInput, criteria.agent);
        }))
        return false;
    if (!trap.step([&] {
            job.open(QStringLiteral("BuySales.rpt"));
            job.setParam(QStringLiteral("CompanyName"), Variant(reportCompanyName(db, criteria)));
            job.setParam(QStringLiteral("ReportGenerated"), Variant(reportGeneratedText()));
        })) {
        job.close();
        return false;
    }
    return finishReport(trap, job, db, {QStringLiteral("Buyers Reports Preview"), true});
}

} // namespace ledger_reports
