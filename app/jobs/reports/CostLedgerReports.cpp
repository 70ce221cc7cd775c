// The cost ledger transaction listing and the condensed costing report.

#include "jobs/reports/CostLedgerReports.h"

#include "printing/reports/job_cost_reports.h"
#include "printing/reports/order_report_steps.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PostingPeriods.h"

#include "report/report_job.h"
#include "ui/msg.h"
#include "value/day_bounds.h"
#include "value/format.h"
#include "value/vbdate.h"

namespace costledgerreports {

namespace {

MsgRequest costLedgerWarning(const char *title, const char *text)
{
    return {QString::fromLatin1(title), QString::fromLatin1(text), MsgIcon::Exclamation, MsgButtons::OK};
}

bool periodNumber(const QString &text, int &out)
{
    bool ok = false;
    out = text.trimmed().toInt(&ok);
    return ok && !Periods::isRefused(out);
}

} // namespace

std::optional<MsgRequest> check(const CostLedgerReportCriteria &c)
{
    vb::Date d;
    if (!c.condensed && !readCriteriaDate(c.fromDate, d))
        return costLedgerWarning("Invalid From Date", "You must select a valid From Date!");
    int period = 0;
    if (c.fromDate.trimmed().isEmpty() || (c.condensed && !periodNumber(c.fromDate, period)))
        return costLedgerWarning("Invalid Period Specified", "You must specify a valid period to print for!");
    if (!c.condensed && !readCriteriaDate(c.toDate, d))
        return costLedgerWarning("Invalid To Date", "You must select a valid To Date!");
    return std::nullopt;
}

Criteria selection(const CostLedgerReportCriteria &c)
{
    Criteria s = ge("CostLedger_Code", Variant(c.fromAccount)) && le("CostLedger_Code", Variant(c.toAccount)) &&
                 ge("CategoryCode", Variant(c.fromSub)) && le("CategoryCode", Variant(c.toSub));
    if (c.condensed) {
        int period = 0;
        periodNumber(c.fromDate, period);
        s = s && le("Period", Variant(period));
    } else {
        vb::Date from, to;
        readCriteriaDate(c.fromDate, from);
        readCriteriaDate(c.toDate, to);
        // Whole days: a posting of the last day is kept however its date is held.
        const DayBounds days = dayBounds(from, to);
        s = s && between("TransactionDate", days.from, days.through);
    }
    if (c.contract != QLatin1String("All")) s = s && eq("CostCentre", Variant(c.contract.trimmed()));
    return s;
}

QString selectionText(const CostLedgerReportCriteria &c)
{
    return QStringLiteral("From Cost Ledger %1 To Cost Ledger %2  From Sub Account %3 To Sub Account %4  Between %5 "
                          "And %6 For Contracts %7")
            .arg(c.fromAccount, c.toAccount, c.fromSub, c.toSub, c.fromDate, c.toDate, c.contract);
}

bool PrintCostLedgerReport(const std::shared_ptr<Database> &db, const QString &companyCode,
                           const CostLedgerReportCriteria &c, const QString &pdfPath)
{
    if (const std::optional<MsgRequest> refusal = check(c)) {
        Msg::show(*refusal);
        return false;
    }
    WaitCursor busy;
    ReportJob job;
    bool output = false;
    trap(
            QStringLiteral("Cost Ledger Reports"),
            [&] {
                job.open(c.condensed ? QStringLiteral("CostLedgerTotals.rpt")
                                     : QStringLiteral("CostLedgerTransactionListing.rpt"));
                job.setParam(QStringLiteral("CompanyName"),
                             Variant(CompanySettings(db, companyCode).CompanyName().trimmed()));
                job.setParam(QStringLiteral("ReportGenerated"), Variant(reportGeneratedText()));
                job.setParam(QStringLiteral("SelectionCriteria"), Variant(selectionText(c)));
                job.setSelection(selection(c));
                if (c.condensed) {
                    int period = 0;
                    periodNumber(c.fromDate, period);
                    job.setParam(QStringLiteral("ForFinPeriod"), Variant(period));
                }
                job.setFlag(QStringLiteral("Summarise"), c.summarise);
                output = finishReportJob(job, db, JobTables::Company, QStringLiteral("Job Cost Ledger Transactions"),
                                         pdfPath, busy, true);
            },
            showDescriptionAndLeave(busy));
    return output;
}

} // namespace costledgerreports
