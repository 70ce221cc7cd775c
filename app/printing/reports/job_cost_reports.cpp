// The sales agent commission and the job cost ledger reports.

#include "printing/reports/job_cost_reports.h"

#include "printing/reports/order_report_steps.h"

#include "shell/core/CompanySettings.h"

#include "db/criteria.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "report/report_job.h"
#include "ui/msg.h"
#include "value/locale.h"
#include "value/day_bounds.h"
#include "value/vbdate.h"

#include <map>
#include <utility>

std::vector<CommissionShare> shareCommission(::Currency profit, const std::vector<CommissionBand> &bands)
{
    std::vector<CommissionShare> shares;
    shares.reserve(bands.size());
    ::Currency previous;
    for (const CommissionBand &band : bands) {
        CommissionShare s;
        if (profit > band.minimumSales)
            s.accomplished = band.minimumSales - previous;
        else if (profit > previous)
            s.accomplished = profit - previous;
        // Equal thresholds leave the later band an empty slice, never a negative one.
        if (s.accomplished < ::Currency()) s.accomplished = ::Currency();
        s.commission = s.accomplished * (band.percentage / 100.0);
        shares.push_back(s);
        previous = band.minimumSales;
    }
    return shares;
}

bool readCriteriaDate(const QString &text, vb::Date &out)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && (vb::Date::fromIso(t, out) || Locale::parseShortDate(t, out));
}

namespace {

struct BandRow {
    std::int64_t id;
    QString agent, productType;
    CommissionBand band;
};

// The profit of the company's job cards of one agent on the items of one
// product type, as the criteria limit the cards. An item's sell price and cost
// are per unit: its profit counts every unit, as the job card's totals do.
::Currency jobsProfit(Database &db, const QString &companyCode, const JobCostReportCriteria &c, const vb::Date &from,
                      const vb::Date &to, const QString &agent, const QString &productType)
{
    QString sql = QStringLiteral(
            "SELECT money_sum(i.Quantity * (i.SellPrice - i.Cost)) FROM JobCards AS j INNER JOIN JobCardItems AS i"
            " ON i.CompanyCode = j.CompanyCode AND i.BranchCode = j.BranchCode AND i.JobCardNo = j.JobCardNo"
            " WHERE j.CompanyCode = ? AND j.[Date] BETWEEN ? AND ? AND j.SalesAgent = ? AND i.Brand = ?"
            " AND j.Cancelled = 0");
    if (c.completion == JobCostReportCriteria::Completion::Complete) sql += QStringLiteral(" AND j.Complete <> 0");
    if (c.completion == JobCostReportCriteria::Completion::Incomplete) sql += QStringLiteral(" AND j.Complete = 0");
    if (c.invoicing == JobCostReportCriteria::Invoicing::Invoiced) sql += QStringLiteral(" AND j.Invoiced <> 0");
    if (c.invoicing == JobCostReportCriteria::Invoicing::NotInvoiced) sql += QStringLiteral(" AND j.Invoiced = 0");
    const DayBounds days = dayBounds(from, to);
    const Variant profit =
            db.scalar(sql, {Variant(companyCode), days.from, days.through, Variant(agent), Variant(productType)});
    return profit.isNull() || profit.isEmpty() ? ::Currency() : profit.toCurrency();
}

bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

std::optional<MsgRequest> ComputeSalesAgentCommission(Database &db, const QString &companyCode,
                                                      const JobCostReportCriteria &criteria)
{
    vb::Date from, to;
    if (!readCriteriaDate(criteria.fromCriteria, from))
        return MsgRequest{QStringLiteral("Invalid From Date Specified"),
                          QStringLiteral("You must specify a valid from date!"), MsgIcon::Exclamation, MsgButtons::OK};
    if (!readCriteriaDate(criteria.toCriteria, to))
        return MsgRequest{QStringLiteral("Invalid To Date Specified"),
                          QStringLiteral("You must specify a valid to date!"), MsgIcon::Exclamation, MsgButtons::OK};

    Transaction t(db);
    // Texts compare without regard to case, as in the company database, so the
    // print's choice of agent and product type finds the rows worked out here.
    db.execute(QStringLiteral("DROP TABLE IF EXISTS rpt.SalesAgentsSales"));
    db.execute(QStringLiteral(
            "CREATE TABLE rpt.SalesAgentsSales (ID INTEGER PRIMARY KEY, CompanyCode TEXT(2) COLLATE NOCASE,"
            " BranchCode TEXT(3) COLLATE NOCASE, SalesAgent TEXT(50) COLLATE NOCASE,"
            " ProductType TEXT(50) COLLATE NOCASE, MinimumSales CURRENCY NOT NULL DEFAULT 0,"
            " CommissionPercentage DOUBLE NOT NULL DEFAULT 0, AccomplishedSales CURRENCY NOT NULL DEFAULT 0,"
            " CommissionPayable CURRENCY NOT NULL DEFAULT 0)"));
    db.execute(QStringLiteral("INSERT INTO rpt.SalesAgentsSales (ID, CompanyCode, BranchCode, SalesAgent, ProductType,"
                              " MinimumSales, CommissionPercentage) SELECT ID, CompanyCode, BranchCode, SalesAgent,"
                              " ProductType, MinimumSales, CommissionPercentage FROM SalesAgentsCommission"
                              " WHERE CompanyCode = ?"),
               {Variant(companyCode)});

    // The bands to compute, grouped by agent and product type, each group in threshold order.
    // An agent's bands of one product type form one structure whatever branch they were
    // entered under: the profit counts the agent's cards of every branch, so it is sliced
    // once over all of them, never paid again per branch.
    QString sql = QStringLiteral("SELECT ID, SalesAgent, ProductType, MinimumSales, CommissionPercentage"
                                 " FROM SalesAgentsCommission WHERE CompanyCode = ?");
    std::vector<Variant> values{Variant(companyCode)};
    if (criteria.productType != QLatin1String("*")) {
        sql += QStringLiteral(" AND ProductType = ?");
        values.emplace_back(criteria.productType);
    }
    if (criteria.technician != AllSalesAgents) {
        sql += QStringLiteral(" AND SalesAgent = ?");
        values.emplace_back(criteria.technician);
    }
    sql += QStringLiteral(" ORDER BY SalesAgent, ProductType, MinimumSales, ID");
    std::vector<BandRow> rows;
    {
        Statement st(db, sql);
        st.bindAll(values);
        while (st.step())
            rows.push_back({st.value(0).toLongLong(),
                            st.value(1).toText(),
                            st.value(2).toText(),
                            {st.value(3).toCurrency(), st.value(4).toDouble()}});
    }

    std::map<std::pair<QString, QString>, ::Currency> profits; // by agent and product type, case folded
    for (size_t first = 0; first < rows.size();) {
        size_t last = first + 1;
        while (last < rows.size() && sameText(rows[last].agent, rows[first].agent) &&
               sameText(rows[last].productType, rows[first].productType))
            ++last;
        const auto key = std::make_pair(rows[first].agent.toCaseFolded(), rows[first].productType.toCaseFolded());
        auto found = profits.find(key);
        if (found == profits.end())
            found = profits.emplace(key, jobsProfit(db, companyCode, criteria, from, to, rows[first].agent,
                                                    rows[first].productType))
                            .first;
        std::vector<CommissionBand> bands;
        for (size_t i = first; i < last; ++i) bands.push_back(rows[i].band);
        const std::vector<CommissionShare> shares = shareCommission(found->second, bands);
        for (size_t i = first; i < last; ++i)
            db.execute(QStringLiteral("UPDATE rpt.SalesAgentsSales SET AccomplishedSales = ?, CommissionPayable = ?"
                                      " WHERE ID = ?"),
                       {Variant(shares[i - first].accomplished), Variant(shares[i - first].commission),
                        Variant(rows[i].id)});
        first = last;
    }
    t.commit();
    return std::nullopt;
}

bool PrintSalesAgentCommission(const std::shared_ptr<Database> &db, const QString &companyCode,
                               const JobCostReportCriteria &criteria, const QString &pdfPath)
{
    WaitCursor busy;
    ReportJob job;
    bool output = false;
    trap(
            QStringLiteral("Sales Agent Commission Report"),
            [&] {
                if (const std::optional<MsgRequest> refusal = ComputeSalesAgentCommission(*db, companyCode, criteria)) {
                    busy.off();
                    Msg::show(*refusal);
                    return;
                }
                job.open(QStringLiteral("SalesAgentCommission.rpt"));
                job.setParam(QStringLiteral("CompanyName"),
                             Variant(CompanySettings(db, companyCode).CompanyName().trimmed()));
                // The rows this run worked out: the agent's (every agent's for "ALL") and,
                // when one product type is chosen, only that type's bands; the others
                // would print the fresh copy's zeros as if nothing had been earned.
                Criteria selection;
                if (criteria.technician != AllSalesAgents)
                    selection = selection && eq(QStringLiteral("SalesAgent"), Variant(criteria.technician));
                if (criteria.productType != QLatin1String("*"))
                    selection = selection && eq(QStringLiteral("ProductType"), Variant(criteria.productType));
                if (!selection.isTrue()) job.setSelection(selection);
                output = finishReportJob(job, db, JobTables::Reports, QStringLiteral("Sales Agent Commission Report"),
                                         pdfPath, busy, true);
            },
            showDescriptionAndLeave(busy));
    return output;
}

bool PrintJobCostLedger(const std::shared_ptr<Database> &db, const QString &companyCode,
                        const JobCostReportCriteria &criteria, const QString &pdfPath)
{
    WaitCursor busy;
    ReportJob job;
    bool output = false;
    trap(
            QStringLiteral("Job Cost Ledger"),
            [&] {
                job.open(criteria.technician == QLatin1String("Detailed") ? QStringLiteral("JobCostLedgerDetail.rpt")
                                                                          : QStringLiteral("JobCostLedger.rpt"));
                job.setParam(QStringLiteral("CompanyName"),
                             Variant(CompanySettings(db, companyCode).CompanyName().trimmed()));
                if (criteria.costCentre != AllCostCentres)
                    job.setSelection(eq(QStringLiteral("JobCostCentre"), Variant(criteria.costCentre)));
                output = finishReportJob(job, db, JobTables::Company, QStringLiteral("Job Cost Ledger"), pdfPath, busy,
                                         true);
            },
            showDescriptionAndLeave(busy));
    return output;
}
