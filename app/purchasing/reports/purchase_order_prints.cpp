#include "purchasing/reports/purchase_order_prints.h"

#include "printing/reports/order_report_steps.h"

#include "db/criteria.h"
#include "report/report_job.h"
#include "shell/core/CompanySettings.h"

#include <optional>

namespace {

const QString kOrderPreview = QStringLiteral("Suppliers Order Preview");

// Opens the layout, selects the company's rows that meet `rows`, sets the
// parameters and runs the job to the preview or the PDF file.
bool printOrders(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &layout,
                 const QString &title, const Criteria &rows, const std::optional<QString> &companyName, const QString &pdfPath)
{
    WaitCursor busy;
    ReportJob job;
    bool output = false;
    trap(
            title,
            [&] {
                job.open(layout);
                job.setParam(QStringLiteral("CompanyCode"), Variant(companyCode));
                if (companyName) job.setParam(QStringLiteral("CompanyName"), Variant(*companyName));
                job.setSelection(eq(QStringLiteral("CompanyCode"), Variant(companyCode)) && rows);
                output = finishReportJob(job, db, JobTables::Company, title, pdfPath, busy, true);
            },
            showDescriptionAndLeave(busy));
    return output;
}

} // namespace

bool PrintPurchaseOrder(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &orderNo,
                        const QString &pdfPath)
{
    return printOrders(db, companyCode, QStringLiteral("purchord.rpt"), kOrderPreview,
                       eq(QStringLiteral("OrderNo"), Variant(orderNo.trimmed())), std::nullopt, pdfPath);
}

bool PrintSupplierOrders(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &supplier,
                         OrderFilter filter, const QString &pdfPath)
{
    Criteria rows = eq(QStringLiteral("Supplier"), Variant(supplier.trimmed()));
    if (filter == OrderFilter::OutStanding) rows = rows && eq(QStringLiteral("Received"), Variant(false));
    if (filter == OrderFilter::Received) rows = rows && eq(QStringLiteral("Received"), Variant(true));
    return printOrders(db, companyCode, QStringLiteral("SupplierPurchaseOrdersList.rpt"), kOrderPreview, rows,
                       std::nullopt, pdfPath);
}

bool PrintOrderCosting(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &indentNo,
                       OrderType type, const QString &pdfPath)
{
    // The heading names the company: its main branch's row.
    const QString name = CompanySettings(db, companyCode).CompanyName().trimmed();
    return printOrders(db, companyCode, QStringLiteral("PurchOrdCosting.rpt"), QStringLiteral("Purchase Order Costing"),
                       eq(QStringLiteral("IndentNo"), Variant(indentNo.trimmed())) &&
                               (eq(QStringLiteral("Imported"), Variant(storedAsImported(type))) ||
                                isNull(QStringLiteral("Imported"))),
                       name, pdfPath);
}
