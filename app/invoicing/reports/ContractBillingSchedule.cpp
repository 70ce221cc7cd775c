// The contract billing schedule report of one schedule of the company.

#include "invoicing/forms/ContractBilling.h"

#include "shell/core/CompanySettings.h"

#include "report/report_job.h"

bool printContractBillingSchedule(const std::shared_ptr<Database> &db, const QString &companyCode,
                                  const QString &schedule, const QString &pdfPath)
{
    ReportJob job;
    job.open(QStringLiteral("ContractBillingSchedule"));
    job.setParam(QStringLiteral("CompanyName"), Variant(CompanySettings(db, companyCode).CompanyName().trimmed()));
    job.setParam(QStringLiteral("CompanyCode"), Variant(companyCode));
    job.setParam(QStringLiteral("Schedule"), Variant(schedule.trimmed()));
    if (pdfPath.isEmpty()) {
        job.outputToWindow(QStringLiteral("Contract Billing Schedule"));
        if (!job.choosePrinter()) return false;
    } else {
        job.outputToPdf(pdfPath);
    }
    job.ConnectReportToCompanyDB(db);
    return job.run();
}
