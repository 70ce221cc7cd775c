#include "ledger_reports/reports/SalesAnalysisReports.h"

#include "ledger_reports/core/AnalysisStaging.h"
#include "ledger_reports/messages.h"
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

QString agentCommissionParam(const QString &rep) { return QStringLiteral("RepsCommAmount ") + agentKey(rep); }

void registerSalesAgentFields()
{
    static bool done = false;
    if (done) return;
    done = true;
    registerReportFunction(QStringLiteral("RepSales"), QStringLiteral("NetExVAT"),
                           [](const ReportRow &r) { return Variant(rowNetExVAT(r)); });
    // The agent's commission (in the agent's group footer), worked out by the
    // procedure on the agent's whole net sales and handed over as a parameter.
    registerReportFunction(QStringLiteral("RepSales"), QStringLiteral("RepsCommAmount"), [](const ReportRow &r) {
        const Variant c = r.param(agentCommissionParam(r.value(QStringLiteral("Rep")).toText()));
        return c.isEmpty() || c.isNull() ? Variant(::Currency()) : c;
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
    std::map<QString, ::Currency> commissions;
    if (!trap.step([&] {
            StageSalesRepsCommission(*db, criteria.company, criteria.branch, criteria.agent, range);
            commissions = StagedAgentCommissions(*db, *rate);
        }))
        return false;
    if (!trap.step([&] {
            job.open(QStringLiteral("RepSales.rpt"));
            job.setParam(QStringLiteral("CompanyName"), Variant(reportCompanyName(db, criteria)));
            job.setParam(QStringLiteral("ReportGenerated"), Variant(reportGeneratedText()));
            job.setParam(QStringLiteral("CommissionRate"), Variant(rateText + QLatin1Char('%')));
            ::Currency total;
            for (const auto &[agent, commission] : commissions) {
                job.setParam(agentCommissionParam(agent), Variant(commission));
                total += commission;
            }
            job.setParam(QStringLiteral("TotalCommission"), Variant(total));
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
    BuyersStatement statement;
    if (!trap.step([&] {
            const QString vatInput = reportSettings(db, criteria).text(QStringLiteral("DefaultVatInPut"));
            statement = buyersReportsStatement(criteria.company, vatInput, criteria.agent);
        }))
        return false;
    // The statement is shown as it will run; it runs once the box is closed.
    Msg::show(LedgerReportMessages::buyersStatement(statement.finishedText()));
    if (!trap.step([&] { StageBuyersReports(*db, statement); })) return false;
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
