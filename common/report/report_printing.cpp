#include "report_printing.h"

#include "cups_client.h"
#include "printer_setup.h"

#include "base/tav_error.h"
#include "errors/error_texts.h"
#include "ui/msg.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QThread>

namespace {

QString g_spoolFolder;
int g_watchMs = 3000;

const QString kPrinterTitle = QStringLiteral("Printer Selection Error");
const QString kPrinterLine = QStringLiteral("Unable to select the specified printer!");
const QString kPrinterAdvice = QStringLiteral("\n\nChoose a valid printer in the printer settings.");
const QString kPrinterText = kPrinterLine + kPrinterAdvice;

PrintResult failed(const QString &reason)
{
    PrintResult r;
    r.status = PrintResult::Status::Failed;
    r.reason = reason;
    return r;
}

PrintResult cancelled()
{
    PrintResult r;
    r.status = PrintResult::Status::Cancelled;
    return r;
}

// Writes the pages into a PDF file; false when the writer cancelled.
bool writePdfFile(const QString &path, const PrintRequest &request, const PageWriter &writePages)
{
    bool complete = false;
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setTitle(request.title);
        writer.setCreator(QStringLiteral("Tavora"));
        writer.setPageLayout(request.pageLayout);
        QPainter painter;
        if (!painter.begin(&writer)) throw TavError(75, errorDescription(75), path);
        complete = writePages(writer, painter);
        if (!painter.end()) throw TavError(75, errorDescription(75), path);
    }
    if (!complete) QFile::remove(path);
    return complete;
}

// Waits a little between two looks at the job, keeping the windows painted.
void pause(int ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        QThread::msleep(std::min<qint64>(20, std::max<qint64>(1, until.remainingTime())));
    }
}

} // namespace

void setPrintSpoolFolder(const QString &folder) { g_spoolFolder = folder; }

QString printSpoolFolder() { return g_spoolFolder.isEmpty() ? QDir::tempPath() : g_spoolFolder; }

void setPrintJobWatchTime(int milliseconds) { g_watchMs = std::max(0, milliseconds); }

void printFailureMessage(const QString &reason)
{
    Msg::show(kPrinterTitle, reason.isEmpty() ? kPrinterText : kPrinterText + QStringLiteral("\n\n") + reason,
              MsgIcon::Exclamation);
}

void printerNotSelectedMessage() { Msg::show(kPrinterTitle, kPrinterLine, MsgIcon::Exclamation); }

void cannotSetDatabaseLocation()
{
    Msg::show(QStringLiteral("Cannot Set Database Location"), QStringLiteral("Cannot set database location!"),
              MsgIcon::Critical);
}

void printerReselectMessage()
{
    Msg::show(kPrinterTitle, kPrinterLine + QStringLiteral("\n\nReselect the printer to be used."),
              MsgIcon::Exclamation);
}

void printerCancelledMessage()
{
    // The ledger transactions report's own wording: it sends the clerk to the
    // printer set-up by name.
    Msg::show(kPrinterTitle,
              QStringLiteral("Unable to select the specified printer or print job cancelled by user.\n\n"
                             "Reselect the printer to be used for Invoices in Setup - Printers."),
              MsgIcon::Exclamation);
}

PrintResult printToCurrentPrinter(const PrintRequest &request, const PageWriter &writePages, const PrintSteps &steps)
{
    const QString printer = currentReportPrinter();
    if (printer == PrintToPdfName) {
        const QString file = askPdfFileName(request.title.isEmpty() ? QStringLiteral("report.pdf")
                                                                    : request.title + QStringLiteral(".pdf"));
        if (file.isEmpty()) return cancelled();
        if (steps.prepare && !steps.prepare()) return cancelled();
        if (!writePdfFile(file, request, writePages)) return cancelled();
        PrintResult r;
        r.status = PrintResult::Status::Printed;
        r.file = file;
        return r;
    }

    // The printer chosen may have gone, stopped or closed its queue since.
    const cups::PrinterCheck check = cups::checkPrinter(printer);
    if (!check.ok) return failed(check.reason);
    if (steps.prepare && !steps.prepare()) return cancelled();

    QTemporaryFile spool(QDir(printSpoolFolder()).filePath(QStringLiteral("tavora-print-XXXXXX.pdf")));
    if (!spool.open()) return failed(QStringLiteral("The spool file cannot be written: %1").arg(spool.errorString()));
    const QString spoolPath = spool.fileName();
    spool.close();
    if (!writePdfFile(spoolPath, request, writePages)) return cancelled();

    if (steps.sending) steps.sending();
    const QString media = request.pageLayout.pageSize().key();
    const cups::Submission job = cups::submitPdf(printer, spoolPath, request.title, request.copies, media);
    spool.remove();
    if (job.jobId == 0) return failed(job.reason);

    // A job CUPS gives up on at once (a printer that fails, a filter that cannot
    // read the file) is reported; one still waiting or printing is fine.
    PrintResult r;
    r.status = PrintResult::Status::Printed;
    r.jobId = job.jobId;
    QDeadlineTimer until(g_watchMs);
    for (;;) {
        const cups::JobStatus st = cups::jobStatus(job.jobId);
        const bool aborted = st.state == cups::JobState::Aborted || st.state == cups::JobState::Cancelled;
        // A job the scheduler stopped waits for someone to restart it: it is
        // cancelled, so it cannot print later after the user was told it failed.
        const bool stopped = st.state == cups::JobState::Stopped && cups::cancelJob(printer, job.jobId);
        if (aborted || stopped) {
            r.status = PrintResult::Status::Failed;
            r.reason = stopped ? QStringLiteral("The print job %1 was stopped by the printer and is cancelled.")
                                         .arg(job.jobId)
                               : QStringLiteral("The print job %1 was %2 by the printer.")
                                         .arg(job.jobId)
                                         .arg(st.state == cups::JobState::Aborted ? QStringLiteral("aborted")
                                                                                  : QStringLiteral("cancelled"));
            if (!st.reason.isEmpty()) r.reason += QLatin1Char(' ') + st.reason;
            return r;
        }
        if (st.state == cups::JobState::Completed || until.hasExpired()) return r;
        pause(100);
    }
}
