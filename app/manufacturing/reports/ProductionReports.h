#pragma once
// The four production reports: the finished goods make-up sheets (BOMCosts),
// work in progress and the production history (WorkInProgress, or
// WorkInProgressByIssue by issue reference), and the variance of one finished
// good over a range of issue dates (WorkInProgressVariance). Each stages its
// work table in the session's rpt database (ProductionReportStaging.h), then
// previews the layout after the clerk's printer choice (or writes the PDF file
// pdfPath, without the choice). The job is closed on every way out.

#include <QString>
#include <memory>

class Database;

namespace manufacturing {

enum class ProductionReport { MakeUpSheets, WorkInProgress, ProductionHistory, Variance };

// What the production reports window gathers.
struct ProductionReportRequest {
    ProductionReport report = ProductionReport::WorkInProgress;
    QString company;
    QString from, to;          // finished goods, or work tickets when byWorkTicket
    bool byWorkTicket = false; // work in progress and history only
    bool byIssue = false;      // work in progress and history only: the by-issue layout
    QString fromDate, toDate;  // the variance report's issue dates, as typed
};

// Runs the report. True when it was output (previewed or written); false when
// it stopped early: a refused date (its message shown), the printer choice
// cancelled ("Printer Selection Error"), a run-time error (through the error
// handler, location "Finished Products Reports" or "Finished Products Variance
// Reports").
bool PrintProductionReport(const std::shared_ptr<Database> &db, const ProductionReportRequest &request,
                           const QString &pdfPath = QString());

// The variance report's heading: "Variance Report For Bill Of Material <code>
// Between <from> And <to>", the texts as typed.
QString varianceCriteriaText(const ProductionReportRequest &request);

} // namespace manufacturing
