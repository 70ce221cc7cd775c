#pragma once
// Printing pages to the application's current printer (printer_setup.h):
//  - "Print to PDF": the user names a file and the pages are written to it;
//  - a CUPS printer: the printer is looked up again (gone, stopped or not
//    accepting jobs is a failure with CUPS's reason, and nothing is printed),
//    the pages are written to a PDF spool file, submitted with the copies and
//    the paper asked for, and the job's state is watched for a few seconds:
//    a job CUPS aborts or cancels in that time is a failure too; one still
//    waiting for a slow printer is not.
// Reports, their preview and the graph window print through here and show
// printFailureMessage() for a failure.

#include <QPageLayout>
#include <QString>
#include <functional>

class QPainter;
class QPdfWriter;

struct PrintRequest {
    QString title;          // the job's name in the queue (and the PDF's title)
    QPageLayout pageLayout; // paper and orientation of the pages (no margins)
    int copies = 1;
};

struct PrintResult {
    enum class Status { Printed, Cancelled, Failed };
    Status status = Status::Failed;
    int jobId = 0;  // the CUPS job; 0 for a PDF file
    QString reason; // why it failed, in CUPS's words where CUPS said it
    QString file;   // "Print to PDF": the file written
    bool printed() const { return status == Status::Printed; }
};

// Writes the pages on the writer (newPage() between pages); false when the user
// cancelled (nothing is then printed and the spool file is removed).
using PageWriter = std::function<bool(QPdfWriter &writer, QPainter &painter)>;

// What the caller adds around the writing: prepare() runs once the file is
// named or the printer found usable, before any file is made (a report lays
// out its pages there; false: cancelled); sending() between the spool file and
// the job's answer (the progress window says so).
struct PrintSteps {
    std::function<bool()> prepare;
    std::function<void()> sending;
};

PrintResult printToCurrentPrinter(const PrintRequest &request, const PageWriter &writePages,
                                  const PrintSteps &steps = {});

// The printer failure message of the report frame, the reason on its own line.
void printFailureMessage(const QString &reason);
// Its first line alone, for the reports that show no more when the printer choice is cancelled.
void printerNotSelectedMessage();
// The message of a report whose printer choice may have been cancelled: that
// first line, then where the printer is chosen again.
void printerCancelledMessage();
// A report that could not be pointed at its database: "Cannot Set Database Location".
void cannotSetDatabaseLocation();
// Its first line, then "Reselect the printer to be used.".
void printerReselectMessage();

// Where spool files are written (the system's temporary folder unless set; tests set it).
void setPrintSpoolFolder(const QString &folder);
QString printSpoolFolder();

// How long a submitted job is watched (tests and slow machines; default 3000 ms).
void setPrintJobWatchTime(int milliseconds);
