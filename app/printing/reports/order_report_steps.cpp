#include "printing/reports/order_report_steps.h"

#include "report/report_job.h"
#include "ui/msg.h"

#include "base/product.h"
#include "base/tav_error.h"

#include <QApplication>

TrapPolicy showDescriptionAndLeave(WaitCursor &busy)
{
    TrapPolicy policy;
    policy.callHandler = false;
    policy.onError = [&busy](const TavError &e) {
        busy.off();
        // No title of its own: the program's title.
        Msg::show(product::Title.toString(), e.description());
    };
    policy.action = leaveOnAnyCode;
    return policy;
}

bool finishReportJob(ReportJob &job, const std::shared_ptr<Database> &db, JobTables tables, const QString &title,
                     const QString &pdfPath, WaitCursor &busy, bool connectMessage,
                     ReportJob::PrinterWarning printerWarning)
{
    if (pdfPath.isEmpty()) {
        job.outputToWindow(title);
        busy.off();
        if (!job.choosePrinter(printerWarning)) return false;
        busy.on();
    } else {
        job.outputToPdf(pdfPath);
    }
    const bool connected = tables == JobTables::Company
                                   ? job.ConnectReportToCompanyDB(db) && job.ConnectSubreportsToCompanyDB(db)
                                   : job.ConnectReportToReportsDB(db) && job.ConnectSubreportsToReportsDB(db);
    if (!connected) {
        busy.off();
        if (connectMessage) cannotSetDatabaseLocation();
        job.close();
        return false;
    }
    const bool output = job.run();
    job.close();
    busy.off();
    return output;
}
