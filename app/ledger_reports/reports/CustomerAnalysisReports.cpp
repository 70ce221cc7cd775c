#include "ledger_reports/reports/CustomerAnalysisReports.h"

#include "ledger_reports/core/AnalysisStaging.h"
#include "ledger_reports/reports/AnalysisReportRun.h"

#include "db/criteria.h"
#include "errors/trap.h"
#include "report/report_functions.h"
#include "report/report_job.h"
#include "ui/msg.h"
#include "value/format.h"

namespace ledger_reports {

namespace {

MsgRequest noCustomer()
{
    return MsgRequest{QStringLiteral("No Customer Specified"), QStringLiteral("You must specify a customer to print for!"),
                      MsgIcon::Information, MsgButtons::OK};
}

// The rows of the company dated in the range: from <= column < the day after To.
Criteria datedIn(const QString &company, const QString &dateColumn, const DateRange &range)
{
    return eq(QStringLiteral("CompanyCode"), Variant(company)) && ge(dateColumn, Variant(range.from)) &&
           lt(dateColumn, Variant(range.dayAfterTo()));
}

} // namespace

void registerProductSalesFields()
{
    static bool done = false;
    if (done) return;
    done = true;
    for (const char *layout : {"CustomerWeeklyProductSales", "CustomerMonthlyProductSales"}) {
        registerReportFunction(QString::fromLatin1(layout), QStringLiteral("WeekHeading"), [](const ReportRow &r) {
            const Variant date = r.value(QStringLiteral("Date"));
            if (date.isNull()) return Variant::null();
            return Variant(QStringLiteral("Week %1 of %2")
                                   .arg(vb::Format(date, QStringLiteral("ww")), vb::Format(date, QStringLiteral("yyyy"))));
        });
        registerReportFunction(QString::fromLatin1(layout), QStringLiteral("MonthHeading"), [](const ReportRow &r) {
            const Variant date = r.value(QStringLiteral("Date"));
            if (date.isNull()) return Variant::null();
            return Variant(vb::Format(date, QStringLiteral("mmmm yyyy")));
        });
    }
}

bool PrintCustomerUnitHistory(const std::shared_ptr<Database> &db, const ReportCriteria &criteria)
{
    const bool oneCustomer = criteria.unsettledOnly; // "Print For Customer"
    const QString code = criteria.accountCode.trimmed();
    if (code.isEmpty()) {
        Msg::show(oneCustomer ? noCustomer()
                              : MsgRequest{QStringLiteral("No Group Specified"),
                                           QStringLiteral("You must specify a Group Of Companies to print for in the "
                                                          "field!"),
                                           MsgIcon::Information, MsgButtons::OK});
        return false;
    }
    DateRange range;
    if (const std::optional<MsgRequest> refusal = readDateRange(criteria, range)) {
        Msg::show(*refusal);
        return false;
    }

    TrapScope trap(QStringLiteral("Customer Unit History"), reportRunPolicy());
    ReportJob job;
    if (!trap.step([&] {
            job.open(QStringLiteral("CustomerUnitsMaintenance.rpt"));
            job.setParam(QStringLiteral("GroupName"), Variant(oneCustomer ? QString() : criteria.accountCode));
            job.setParam(QStringLiteral("CompanyName"), Variant(reportCompanyName(db, criteria)));
            job.setSelection(eq(oneCustomer ? QStringLiteral("Code") : QStringLiteral("GroupOfCompanies"),
                                Variant(code)) &&
                             datedIn(criteria.company, QStringLiteral("Date"), range));
        })) {
        job.close();
        return false;
    }
    return finishReport(trap, job, db, {QStringLiteral("Customer Unit Service History"), false});
}

bool PrintCustomerProductSales(const std::shared_ptr<Database> &db, const ReportCriteria &criteria)
{
    const QString code = criteria.accountCode.trimmed();
    if (code.isEmpty()) {
        Msg::show(noCustomer());
        return false;
    }
    DateRange range;
    if (const std::optional<MsgRequest> refusal = readDateRange(criteria, range)) {
        Msg::show(*refusal);
        return false;
    }
    registerProductSalesFields();

    TrapScope trap(QStringLiteral("Customer Product Sales"), reportRunPolicy());
    ReportJob job;
    if (!trap.step([&] {
            job.open(criteria.unsettledOnly ? QStringLiteral("CustomerWeeklyProductSales.rpt") // "Weekly Report"
                                            : QStringLiteral("CustomerMonthlyProductSales.rpt"));
            job.setParam(QStringLiteral("CompanyName"), Variant(reportCompanyName(db, criteria)));
            job.setParam(QStringLiteral("FromDate"), Variant(criteria.reportingDate.trimmed() + QStringLiteral(" TO ") +
                                                             criteria.finYearEnd.trimmed()));
            job.setSelection(eq(QStringLiteral("Code"), Variant(code)) &&
                             datedIn(criteria.company, QStringLiteral("Date"), range));
        })) {
        job.close();
        return false;
    }
    ReportTail tail{QStringLiteral("Customer Product Sales Report"), false};
    tail.connectFailed = [] {
        Msg::show(QStringLiteral("Unable To Set Data Location"),
                  QStringLiteral("Unable to set location of Database in report!"), MsgIcon::Exclamation);
    };
    return finishReport(trap, job, db, tail);
}

} // namespace ledger_reports
