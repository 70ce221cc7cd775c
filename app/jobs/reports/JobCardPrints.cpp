#include "jobs/reports/JobCardPrints.h"

#include "jobs/core/JobCardPrinting.h"
#include "jobs/core/JobSupplierOrders.h"

#include "printing/reports/order_report_steps.h"
#include "shell/core/CompanySettings.h"

#include "db/criteria.h"
#include "db/database.h"
#include "errors/trap.h"
#include "report/report_functions.h"
#include "report/report_job.h"
#include "value/currency.h"

#include <QDir>

namespace {

// The line amounts of the job card layouts: quantity times the unit sell
// price or the unit cost, exact as Currency.
void registerLineAmounts()
{
    static const bool done = [] {
        const auto times = [](const char *price) {
            return [column = QString::fromLatin1(price)](const ReportRow &r) {
                const Variant unit = r.value(column);
                if (unit.isNull()) return Variant::null(); // a card without lines
                return Variant(Currency::fromDouble(unit.toDouble()) * r.value(QStringLiteral("Quantity")).toDouble());
            };
        };
        for (const QString &layout : {kJobCardLayout, kJobCardNoSerialsLayout, kJobCardCostingLayout})
            registerReportFunction(layout, QStringLiteral("LineSell"), times("SellPrice"));
        registerReportFunction(kJobCardCostingLayout, QStringLiteral("LineCost"), times("Cost"));
        return true;
    }();
    (void)done;
}

QString pdfFile(const QString &folder, const QString &layout)
{
    return folder.isEmpty() ? QString() : QDir(folder).filePath(layout + QStringLiteral(".pdf"));
}

// A report run's trap: HandleError with the location; 1 retries with the
// hourglass again, any other code leaves.
TrapPolicy reportPolicy(WaitCursor &busy)
{
    TrapPolicy policy;
    policy.onError = [&busy](const TavError &) { busy.off(); };
    policy.beforeRetry = [&busy] { busy.on(); };
    policy.action = reportTrapAction;
    return policy;
}

// One layout over the company's tables with the CompanyName formula.
bool printLayout(const std::shared_ptr<Database> &db, const QString &company, const QString &layout,
                 const QString &title, const Criteria &selection, const QString &pdfFolder, WaitCursor &busy,
                 ReportJob::PrinterWarning printerWarning = ReportJob::PrinterWarning::Long)
{
    ReportJob job;
    job.open(layout);
    job.setParam(QStringLiteral("CompanyName"), Variant(CompanySettings(db, company).CompanyName().trimmed()));
    job.setSelection(selection);
    return finishReportJob(job, db, JobTables::Company, title, pdfFile(pdfFolder, layout), busy, true, printerWarning);
}

Criteria cardSelection(const QString &company, const QString &number)
{
    return eq(QStringLiteral("CompanyCode"), Variant(NormaliseCompanyCode(company))) &&
           eq(QStringLiteral("JobCardNo"), Variant(number));
}

} // namespace

bool PrintJobCard(const std::shared_ptr<Database> &db, const QString &company, const QString &number,
                  const QString &serial, const QString &pdfFolder)
{
    registerLineAmounts();
    const QStringList layouts = jobCardLayouts(*db, company, number, serial);
    WaitCursor busy;
    for (const QString &layout : layouts) {
        const QString title = layout == kJobCardUnitsLayout ? QStringLiteral("Job Card Serial Numbers")
                                                            : QStringLiteral("Job Card");
        bool printed = false;
        trap(QStringLiteral("Print Job Card"),
             [&] { printed = printLayout(db, company, layout, title, cardSelection(company, number), pdfFolder, busy); },
             reportPolicy(busy));
        if (!printed) return false;
    }
    return true;
}

bool PrintJobCardCosting(const std::shared_ptr<Database> &db, const QString &company, const QString &number,
                         const QString &pdfFolder)
{
    registerLineAmounts();
    const QString title = QStringLiteral("Job Card Progress Payments And Work In Progress Costing");
    WaitCursor busy;
    bool printed = false;
    trap(QStringLiteral("Print ") + title,
         [&] {
             // A cancelled printer choice asks only for another printer.
             printed = printLayout(db, company, kJobCardCostingLayout, title, cardSelection(company, number),
                                   pdfFolder, busy, ReportJob::PrinterWarning::Reselect);
         },
         reportPolicy(busy));
    return printed;
}

bool PrintJobSupplierOrdersList(const std::shared_ptr<Database> &db, const QString &company, const QString &jobCard,
                                const QString &pdfFolder)
{
    WaitCursor busy;
    bool printed = false;
    trap(QStringLiteral("Print Job Supplier Orders List"),
         [&] {
             stageJobSupplierOrdersList(*db, company, jobCard);
             ReportJob job;
             job.open(kJobSupplierOrdersLayout);
             job.setParam(QStringLiteral("CompanyName"), Variant(CompanySettings(db, company).CompanyName().trimmed()));
             job.setParam(QStringLiteral("JobCardNo"), Variant(jobCard.trimmed()));
             printed = finishReportJob(job, db, JobTables::Reports, QStringLiteral("Job Supplier Orders List Preview"),
                                       pdfFile(pdfFolder, kJobSupplierOrdersLayout), busy, true);
         },
         reportPolicy(busy));
    return printed;
}
