#pragma once
// The system's printers through CUPS (libcups): the list of printers, a
// printer's state looked up afresh, a PDF file submitted as a print job, and
// the job's state afterwards. Every answer carries CUPS's own reason when
// something fails, so the user reads why nothing printed.

#include <QString>
#include <QStringList>

namespace cups {

// The server libcups talks to (a host name or the path of a domain socket);
// empty returns to the system's own (CUPS_SERVER, client.conf, the local
// scheduler). Tests point it at their private server.
void setServer(const QString &server);

// The printers (queues and classes, instances as "name/instance") in the server's order.
QStringList printerNames();
// The default printer, empty when there is none.
QString defaultPrinter();

struct PrinterInfo {
    bool found = false;
    QString makeAndModel;
    QString location;
    QString deviceUri;
    // The queue's default orientation (IPP orientation-requested: 3 portrait,
    // 4 landscape, 5 reverse landscape, 6 reverse portrait); 0 when it sets none.
    int orientation = 0;
};
PrinterInfo printerInfo(const QString &name);

// A printer looked up again just before a job goes to it: usable, or why not
// (gone, stopped, not accepting jobs, the server not reachable).
struct PrinterCheck {
    bool ok = false;
    QString reason;
};
PrinterCheck checkPrinter(const QString &name);

struct Submission {
    int jobId = 0; // 0: refused
    QString reason;
};
// Submits a PDF file as one job with its title, the number of copies and the
// paper (a PWG or PPD media name such as "A4"; empty: the printer's default).
Submission submitPdf(const QString &printer, const QString &file, const QString &title, int copies,
                     const QString &media);

enum class JobState { Pending, Held, Processing, Stopped, Cancelled, Aborted, Completed, Unknown };
struct JobStatus {
    JobState state = JobState::Unknown;
    QString reason; // the job's or its printer's message, when there is one
};
JobStatus jobStatus(int jobId);
// Cancels a job (one the printer stopped, so it cannot print later unseen).
bool cancelJob(const QString &printer, int jobId);

} // namespace cups
