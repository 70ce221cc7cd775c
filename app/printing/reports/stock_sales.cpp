#include "printing/reports/stock_sales.h"

#include "report/report_job.h"

#include "errors/trap.h"
#include "ui/WaitCursor.h"

#include <QRegularExpression>

namespace {

std::optional<RangeBound> parseBound(const QString &text, bool allowAll)
{
    const QString t = text.trimmed();
    if (allowAll && t == QLatin1String("*")) return RangeBound{};
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (!whole.match(t).hasMatch()) return std::nullopt;
    return RangeBound{t.toLongLong()};
}

Criteria withinRange(const QString &column, const PeriodRange &range)
{
    Criteria c;
    if (range.from.value) c = c && ge(column, Variant(*range.from.value));
    if (range.to.value) c = c && le(column, Variant(*range.to.value));
    return c;
}

} // namespace

std::optional<PeriodRange> parsePeriodRange(const QString &from, const QString &to, bool allowAll)
{
    const std::optional<RangeBound> f = parseBound(from, allowAll);
    const std::optional<RangeBound> t = parseBound(to, allowAll);
    if (!f || !t) return std::nullopt;
    return PeriodRange{*f, *t};
}

namespace StockSalesMessages {

MsgRequest invalidPeriod(bool allowAll)
{
    return {QStringLiteral("Invalid Period Specified"),
            allowAll ? QStringLiteral("Enter a period number, or * for all periods.")
                     : QStringLiteral("Enter a period number in both period boxes."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

} // namespace StockSalesMessages

Criteria stockIssuesSelection(const StockSalesCriteria &c, const PeriodRange &periods)
{
    Criteria s = eq(QStringLiteral("CompanyCode"), Variant(c.company));
    if (!c.branch.trimmed().isEmpty()) s = s && eq(QStringLiteral("BranchCode"), Variant(c.branch.trimmed()));
    if (!c.productGroup.trimmed().isEmpty())
        s = s && eq(QStringLiteral("ProductType"), Variant(c.productGroup.trimmed()));
    s = s && ge(QStringLiteral("Code"), Variant(c.fromStock)) && le(QStringLiteral("Code"), Variant(c.toStock));
    return s && withinRange(QStringLiteral("Period"), periods);
}

Criteria stockTrailSelection(const QString &company, const PeriodRange &ids)
{
    return eq(QStringLiteral("CompanyCode"), Variant(company)) && withinRange(QStringLiteral("ID"), ids);
}

QString stockIssuesLayout(bool byStockThenCustomer)
{
    return byStockThenCustomer ? QStringLiteral("StockIssuesByBranchStockGroupCust.rpt")
                               : QStringLiteral("StockIssuesByBranchCustGroupStock.rpt");
}

bool runStockReport(const std::shared_ptr<Database> &db, const StockReportRun &run)
{
    // The hourglass while the report is prepared and runs, the normal pointer
    // while the printer is chosen and while an error is reported.
    WaitCursor busy;
    // 1 retries the failed step, 3 ends the program; 2 closes the job and leaves, as any other code.
    TrapPolicy policy;
    policy.action = reportTrapAction;
    policy.onError = [&busy](const TavError &) { busy.off(); };
    policy.beforeRetry = [&busy] { busy.on(); };
    ReportJob job;
    auto step = [&](const std::function<void()> &f) { return trap(run.location, f, policy) == TrapResult::Done; };

    if (!step([&] { job.open(run.layout); })) return false;
    if (!step([&] {
            for (const auto &[name, value] : run.params) job.setParam(name, value);
            if (run.selection && !run.selectionAfterConnect) job.setSelection(*run.selection);
            job.outputToWindow(run.title);
        })) {
        job.close();
        return false;
    }
    bool chosen = false;
    busy.off();
    if (!step([&] { chosen = job.choosePrinter(); }) || !chosen) return false;
    busy.on();
    bool connected = false;
    if (!step([&] { connected = job.ConnectReportToCompanyDB(db); }) || !connected) {
        job.close();
        return false;
    }
    bool output = false;
    step([&] {
        if (run.selection && run.selectionAfterConnect) job.setSelection(*run.selection);
        output = job.run();
    });
    job.close();
    return output;
}

void PrintStockIssuesReport(const std::shared_ptr<Database> &db, const StockSalesCriteria &c,
                            const PeriodRange &periods)
{
    runStockReport(db, {StockSalesLocations::IssuesReport,
                        stockIssuesLayout(c.byStockThenCustomer),
                        QStringLiteral("Stock Issues Report Preview"),
                        {{QStringLiteral("CompanyName"), Variant(c.companyName.trimmed())},
                         {QStringLiteral("CompanyCode"), Variant(c.company)}},
                        stockIssuesSelection(c, periods)});
}

void PrintStockIssueTrail(const std::shared_ptr<Database> &db, const StockSalesCriteria &c, const PeriodRange &ids)
{
    runStockReport(db, {StockSalesLocations::IssueTrail,
                        QStringLiteral("StockIssueTrail.rpt"),
                        QStringLiteral("Stock Issue Trail Report Preview"),
                        {{QStringLiteral("CompanyName"), Variant(c.companyName.trimmed())},
                         {QStringLiteral("CompanyCode"), Variant(c.company)}},
                        stockTrailSelection(c.company, ids)});
}

void PrintStockReceiptsTrail(const std::shared_ptr<Database> &db, const StockSalesCriteria &c,
                             const PeriodRange &ids)
{
    runStockReport(db, {StockSalesLocations::ReceiptsTrail,
                        QStringLiteral("StockReceiptsTrail.rpt"),
                        QStringLiteral("Stock Receipts Trail Report Preview"),
                        {{QStringLiteral("CompanyName"), Variant(c.companyName.trimmed())},
                         {QStringLiteral("CompanyCode"), Variant(c.company)}},
                        stockTrailSelection(c.company, ids)});
}
