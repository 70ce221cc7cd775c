#pragma once
// What the order documents and the job costing reports share: the busy pointer,
// the trap that shows a run-time error's own description, the connection
// failure message, and the tail of their report jobs (preview window or PDF
// file, printer choice, tables, run).

#include "errors/trap.h"
#include "report/report_job.h"
#include "report/report_printing.h"
#include "ui/WaitCursor.h"

#include <QString>
#include <memory>

class Database;

// A trap that restores the pointer and shows the error's description in a
// plain message box (no icon, the program's title), then leaves the procedure.
TrapPolicy showDescriptionAndLeave(WaitCursor &busy);

enum class JobTables { Company, Reports };

// Output, printer choice, connection and run of an opened job: a preview window
// titled `title` (the clerk chooses the printer first), or the PDF file pdfPath
// without a printer choice. A failed connection shows cannotSetDatabaseLocation
// when connectMessage is set; a printer choice cancelled shows printerWarning.
// Raises the run's run-time errors. True when output.
bool finishReportJob(ReportJob &job, const std::shared_ptr<Database> &db, JobTables tables, const QString &title,
                     const QString &pdfPath, WaitCursor &busy, bool connectMessage,
                     ReportJob::PrinterWarning printerWarning = ReportJob::PrinterWarning::Long);
