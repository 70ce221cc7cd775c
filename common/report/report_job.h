#pragma once
// The print engine and the print job every report procedure uses.
//
// The engine is opened when the main menu loads and closed at shutdown
// (ReportEngine::open / close); it knows the Reports folder, the window that
// hosts preview windows and the previews still open.
//
// A report procedure runs one ReportJob:
//
//   ReportJob job;
//   job.open("GLOpenBalances.rpt");             // any folder, any case, with or without extension
//   job.setParam("CompanyName", companyName);   // what the layout prints as "param CompanyName"
//   job.setSelection(eq("BranchCode", branch)); // a WHERE on the layout's query, values bound
//   job.outputToWindow("General Ledger Opening Balances");
//   if (!job.choosePrinter()) return;           // shows the printer warning on cancel
//   job.ConnectReportToCompanyDB(db);
//   job.run();
//
// run() reads every row and lays out the pages at once, so the next job may
// rebuild the work tables straight away; the preview draws pages on demand.

#include "layout.h"
#include "report_document.h"
#include "db/criteria.h"
#include "errors/message_sink.h"
#include "value/variant.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>

class Database;
class QMdiArea;
class QWidget;
class ReportPreview;

class ReportEngine {
public:
    // PEOpenEngine / PECloseEngine. Closing also closes the previews still open.
    static void open();
    static void close();
    static bool isOpen();

    // The folder of the layout files: set explicitly, else the program folder's
    // "Reports", else the source tree's Reports (a program run from the build tree).
    static void setReportsFolder(const QString &folder);
    static QString reportsFolder();

    // The layout file of a name as report procedures spell it ("Reports\purchord.rpt",
    // "BOMCosts.Rpt", "GLOpenBalances"): found without regard to case or folder, with
    // or without extension, also as a family name (alias). Empty when there is none.
    // familyFlags receives the flag values of a family name.
    static QString findLayout(const QString &name, std::map<QString, bool> *familyFlags = nullptr);
    // The parsed layout; raises TavError 20504 when it does not exist, LayoutError when it is faulty.
    static std::shared_ptr<const ReportLayout> loadLayout(const QString &name,
                                                          std::map<QString, bool> *familyFlags = nullptr);

    // The MDI area preview windows open in (the main window's); none: they open as top-level windows.
    static void setPreviewHost(QMdiArea *area);
    static QMdiArea *previewHost();
    // Shows a preview window (in the host when there is one).
    static void showPreview(ReportPreview *preview);
};

// The report job sequence's operations on work tables (the session's own rpt
// database). A blank name returns false; the table whose name matches exactly
// (letter case included) is dropped; a missing table is no failure.
bool DropReportsTable(Database &db, const QString &table);

// The "ReportGenerated" text of a layout's heading: today's short date, two
// blanks and the time in the long time form.
QString reportGeneratedText();
bool DropCompanyTable(Database &db, const QString &table);

// The preview window's options (PEGetWindowOptions / PESetWindowOptions): the
// group tree beside the pages (each group of the report, a click shows its
// page) and drill-down (a group double-clicked, or Enter on it, opens the
// report of that group alone in a preview of its own). Both off unless the
// report sets them.
struct ReportWindowOptions {
    bool hasGroupTree = false;
    bool canDrillDown = false;
};

class ReportJob {
public:
    enum class Destination { None, Window, Printer, PdfFile };

    ReportJob();
    ~ReportJob();
    ReportJob(const ReportJob &) = delete;
    ReportJob &operator=(const ReportJob &) = delete;

    // PEOpenPrintJob. Raises TavError 20504 ("Report File Not Found") when the layout is missing.
    void open(const QString &layoutName);
    bool isOpen() const { return m_layout != nullptr; }
    const ReportLayout &layout() const { return *m_layout; }

    // Formulas: a value per parameter name; text, numbers, dates, Booleans (flags) or Currency.
    void setParam(const QString &name, const QVariant &value);
    void setParam(const QString &name, const Variant &value);
    void setParam(const QString &name, const char *text) { setParam(name, Variant(text)); }
    // A flag of a layout family (ShowCosts, Logo, ...).
    void setFlag(const QString &name, bool value);

    // The record selection: a WHERE over the layout's query columns, values bound.
    void setSelection(const Criteria &selection);
    // The selection of a named subreport; false when the layout has no subreport of that
    // name, spelt exactly (letter case included).
    bool setSubreportSelection(const QString &subreport, const Criteria &selection);

    // Where the output goes.
    void outputToWindow(const QString &title);
    void outputToPrinter(int copies);
    void outputToPdf(const QString &path);
    // The preview window's options, read and written back by the reports that change them.
    ReportWindowOptions windowOptions() const { return m_windowOptions; }
    void setWindowOptions(const ReportWindowOptions &options) { m_windowOptions = options; }
    Destination destination() const { return m_destination; }

    // Step 6: ChooseReportPrinter; on cancel the printer warning is shown, the job
    // is closed and false returned (run() then does nothing). The warning is the
    // long one (what to do about it below the first line) unless the report asks
    // for the one line "Unable to select the specified printer!" alone, for the
    // long one whose first line says the print job may have been cancelled, or
    // for the first line followed by "Reselect the printer to be used.".
    enum class PrinterWarning { Long, OneLine, CancelledByUser, Reselect };
    bool choosePrinter(PrinterWarning warning = PrinterWarning::Long);
    // The same, with a report's own message for the refusal.
    bool choosePrinter(const MsgRequest &refusal);

    // Step 8: the database the layout's tables are read from. A layout whose
    // query cannot run there shows the connection warning; the connect still
    // returns true (the job then prints nothing). False only after a run-time error.
    bool ConnectReportToCompanyDB(const std::shared_ptr<Database> &db);
    // The program's own work tables: the same connection, whose attached rpt holds them.
    bool ConnectReportToReportsDB(const std::shared_ptr<Database> &db);
    // Subreports run on the job's connection; kept so procedures read as the frame.
    bool ConnectSubreportsToCompanyDB(const std::shared_ptr<Database> &db);
    bool ConnectSubreportsToReportsDB(const std::shared_ptr<Database> &db);

    // PEStartPrintJob: reads the rows, lays out the pages and sends them to the
    // destination. False when nothing was output: the job was closed, the printer
    // refused, the connection failed, no PDF file name was given, the user
    // cancelled in the progress window (shown when the job takes longer than
    // about half a second), or printing failed. A failed print shows the printer
    // failure message with the printer's reason (report_printing.h); a cancel
    // shows nothing. Database failures raise TavError.
    bool run();
    // The CUPS job of the last run that went to a printer (0: none, or a PDF file).
    int printJobId() const { return m_printJobId; }
    // PEClosePrintJob. A preview window stays open.
    void close();

    // The last run's document and preview window (tests, callers that print twice).
    std::shared_ptr<ReportDocument> document() const { return m_document; }
    ReportPreview *previewWindow() const;

private:
    bool connect(const std::shared_ptr<Database> &db, bool reports);

    std::shared_ptr<const ReportLayout> m_layout;
    std::map<QString, bool> m_flags;     // lower-case
    std::map<QString, Variant> m_params; // upper-case
    std::optional<Criteria> m_selection;
    std::map<QString, Criteria> m_subSelections;
    std::shared_ptr<Database> m_db;
    bool m_connectFailed = false;
    bool m_refused = false;
    Destination m_destination = Destination::None;
    QString m_title;
    ReportWindowOptions m_windowOptions;
    QString m_pdfPath;
    int m_copies = 1;
    int m_printJobId = 0;
    std::shared_ptr<ReportDocument> m_document;
    QPointer<QWidget> m_preview;
};
