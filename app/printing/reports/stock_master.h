#pragma once
// The stock master file reports and the stock value graph: the list of stock
// items (with or without costs, with or without their serial-numbered units on
// hand), the three summaries of the stock holding at cost and selling value,
// and the reorder report, all staged in the session's work table rpt.StockMast
// from the current company's items; in graph mode a summary is drawn on the
// graph window instead (a pie of one grouping, or branches by product group).
//
// The Stock Reports window gathers its fields into a StockReportCriteria and
// asks the two reorder questions itself; the procedures here take the answers
// as values and show no box: what stops a run comes back as a message.

#include "errors/message_sink.h"
#include "report/graph_canvas.h"

#include <QString>
#include <memory>
#include <optional>
#include <variant>

class Database;

// The report choices of the window's combo.
namespace stockreports {
inline const QString MasterFileList = QStringLiteral("Master File List");
inline const QString MasterFileGraph = QStringLiteral("Master File Graph");
inline const QString ReorderReport = QStringLiteral("Reorder Report");
inline const QString SerialNumberReport = QStringLiteral("Serial Number Report");
} // namespace stockreports

// What the Stock Reports window holds when a report starts.
struct StockReportCriteria {
    QString company;                              // the current company; every row read is of it
    QString reportSelection;                      // the combo's text
    bool byBranchByStockCode = true;              // the order option (else by stock item by branch)
    QString branchCode;                           // blank: every branch
    QString branchName;                           // shown in the heading only
    QString productGroup;                         // blank: every group
    QString fromStockCode;                        // the range applies when this is not blank
    QString toStockCode;                          // taken as typed, blank too
    QString period = QStringLiteral("1");         // the period whose end date heads the report
    bool printSerialNumbers = false;              // list the units on hand under each item
    bool groupStockAcrossBranches = false;        // summary by branch
    bool productGroupSummary = false;             // summary by product group
    bool includeNil = true;                       // items with no quantity in stock too
    bool showCosts = false;                       // the layouts with costs (right 42)
    QString removeLessThan = QStringLiteral("0"); // pie slices below this % fold into "Others"
    bool belowMinimumOnly = false;                // reorder: only items at or below their re-order level
};

// The five shapes of rpt.StockMast.
enum class StockMastShape { BranchSummary, BranchGroupSummary, GroupSummary, ItemList, ItemListWithSerials };

struct StockMasterPlan {
    QString layout;       // the layout's name ("StMaBrCdNoCosts", ...)
    StockMastShape shape; // the work table's shape
    bool summary = false; // one of the three summaries
    bool reorder = false; // the reorder report (selected on the combo)
};

// The layout and work-table shape the criteria choose. The reorder report
// always stages the item list (the serial and summary boxes play no part in
// it); its layout follows the order option and the costs box.
StockMasterPlan planStockMasterReport(const StockReportCriteria &criteria);

// True when the reorder report is about to run without the zero-stock items:
// the window asks "Possible Report Selection Error" first.
bool reorderWithoutNilItems(const StockReportCriteria &criteria);

// Builds rpt.StockMast (and, for a report with serial numbers, rpt.SerialNumbers:
// the company's units) for the criteria. Graph mode leaves out the code range
// and the zero-stock condition. Each table is removed first, outside any
// transaction; false when a removal failed (the error handler has shown its
// box; the run ends there). One transaction per table; database errors raise
// TavError.
bool stageStockMast(Database &db, const StockReportCriteria &criteria, const StockMasterPlan &plan, bool graph);

// Where a report goes: the preview window (after the printer choice), or a PDF file.
struct StockReportOutput {
    QString pdfPath; // empty: the preview window "Stock Master File Report Preview"
};

// The texts the layouts print in their headings.
struct StockReportHeadings {
    QString companyName;       // trimmed
    QString reportGenerated;   // short date, two blanks, long time
    QString forPeriodEnded;    // the period, four blanks, its end date (short date)
    QString selectionCriteria; // "Branch = <code> <name>  Product Group=<group>"
};
StockReportHeadings stockReportHeadings(const std::shared_ptr<Database> &db, const StockReportCriteria &criteria);

// A report run: stages the work table and prints the chosen layout. Returns a
// message when the run stops before printing (a graph asked for without a
// grouping). Run-time errors go to HandleError with the location "Stock Master
// File Reports" (1 retries the step, 3 ends the program, any other leaves).
std::optional<MsgRequest> PrintStockMasterReports(const std::shared_ptr<Database> &db,
                                                  const StockReportCriteria &criteria,
                                                  const StockReportOutput &output = {});

// The stock value graph of the criteria: a GraphSpec to show, or the message
// that ends the graph ("Invalid Group Selection", "No Data To Graph",
// "Impractical Graph Data"). Stages rpt.StockMast; the pie folds its small
// slices into one "Others" row of the work table. currencySymbol is the legend's
// symbol (empty: none).
// std::monostate: the graph ended silently (its work table could not be
// removed; the error handler has shown why).
using StockGraphResult = std::variant<GraphSpec, MsgRequest, std::monostate>;
// base: the graph window's settings as they stand (a graph leaves the ones it
// does not set as the previous graph left them).
StockGraphResult buildStockValueGraph(Database &db, const StockReportCriteria &criteria, const QString &companyName,
                                      const QString &currencySymbol, const GraphSpec &base = GraphSpec());

// The graph run of the window: builds the graph and shows it on the graph
// window, or returns the message that stopped it. Run-time errors as above.
std::optional<MsgRequest> ShowStockValueGraph(const std::shared_ptr<Database> &db, const StockReportCriteria &criteria);

namespace StockReportMessages {
// "Invalid Group Selection": a graph without a summary box ticked.
MsgRequest invalidGroupSelection();
// "Possible Report Selection Error": the reorder report without zero-stock items (Yes/No).
MsgRequest reorderWithoutNilQuestion();
// "Below Minimum Only": only the items at or below their re-order level? (Yes/No).
MsgRequest belowMinimumOnlyQuestion();
// "No Data To Graph": fewer than two rows to draw.
MsgRequest noDataToGraph();
// "Impractical Graph Data": one branch or product group only, or too many bars.
MsgRequest singleGroupGraph();
// "Unable To Remove Temporary Table": the pie's work table could not be removed.
MsgRequest unableToRemoveTemporaryTable();
MsgRequest tooManyGraphPoints();
// "Pick List Open Error": the branch list could not be opened.
MsgRequest branchListOpenError();
} // namespace StockReportMessages
