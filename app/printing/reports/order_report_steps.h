#pragma once
// What the order documents and the job costing reports share: the busy pointer,
// the trap that shows a run-time error's own description, the connection
// failure message, and the tail of their report jobs (preview window or PDF
// file, printer choice, tables, run).

#include "errors/trap.h"

#include <QString>
#include <memory>

class Database;
class ReportJob;

// The hourglass while a report works; the normal pointer again on every way out.
class BusyPointer {
public:
    BusyPointer() { on(); }
    ~BusyPointer() { off(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
    void on();
    void off();

private:
    bool m_on = false;
};

// A trap that restores the pointer and shows the error's description in a
// plain message box (no icon, the program's title), then leaves the procedure.
TrapPolicy showDescriptionAndLeave(BusyPointer &busy);

// "Cannot set database location!" (critical), after a connection that failed.
void cannotSetDatabaseLocation();

enum class JobTables { Company, Reports };

// Output, printer choice, connection and run of an opened job: a preview window
// titled `title` (the clerk chooses the printer first), or the PDF file pdfPath
// without a printer choice. A failed connection shows cannotSetDatabaseLocation
// when connectMessage is set. Raises the run's run-time errors. True when output.
bool finishReportJob(ReportJob &job, const std::shared_ptr<Database> &db, JobTables tables, const QString &title,
                     const QString &pdfPath, BusyPointer &busy, bool connectMessage);
