#include "serials/reports/CustomerUnitsReport.h"

#include "serials/messages.h"
#include "printing/reports/order_report_steps.h"

#include "base/tav_error.h"
#include "errors/trap.h"
#include "report/report_job.h"
#include "shell/core/OpenDatabases.h"
#include "ui/msg.h"

Criteria customerUnitsSelection(const AccountKey &customer, bool strictBranchControl)
{
    const QString kind = QStringLiteral("DestinationType");
    // The units of the customer's unit list: moved to the code trimmed (as
    // documents and the register write it) or as the customer row holds it.
    const QString destination = QStringLiteral("Destination");
    Criteria c = eq(destination, Variant(customer.code.trimmed())) || eq(destination, Variant(customer.code));
    if (strictBranchControl) c = c && eq(QStringLiteral("BranchCode"), Variant(customer.branch));
    return c && eq(QStringLiteral("CompanyCode"), Variant(customer.company)) &&
           (isNull(kind) || eq(kind, Variant(QString())) || eq(kind, Variant("IssueToDebtor")) ||
            eq(kind, Variant("IssueToJob")));
}

bool PrintUnitsAtCustomer(const std::shared_ptr<Database> &db, const AccountKey &customer, bool listEmpty,
                          const QString &pdfPath)
{
    if (listEmpty) {
        Msg::show(SerialMessages::noUnitsToPrint());
        return false;
    }
    // A run-time error goes to the handler: 1 runs the print again, 3 ends the
    // program, any other answer leaves (the job closed with its scope).
    TrapPolicy policy;
    policy.action = reportTrapAction;
    bool printed = false;
    trap(
            QStringLiteral("Print Customers Units"),
            [&] {
                const CompanySettings settings = companySettings(customer.company, MainBranchCode);
                ReportJob job; // closed on every way out
                job.open(QStringLiteral("SerialNumbersAtCustomer.rpt"));
                job.setParam(QStringLiteral("CompanyName"), Variant(settings.CompanyName().trimmed()));
                job.setSelection(
                        customerUnitsSelection(customer, settings.flag(QStringLiteral("StrictBranchControl"))));
                if (pdfPath.isEmpty())
                    job.outputToWindow(QStringLiteral("Customer Units"));
                else
                    job.outputToPdf(pdfPath);
                if (!job.choosePrinter()) return;
                // The tables not pointed at the company database: said so, nothing printed.
                if (!job.ConnectReportToCompanyDB(db)) {
                    cannotSetDatabaseLocation();
                    return;
                }
                printed = job.run();
            },
            policy);
    return printed;
}
