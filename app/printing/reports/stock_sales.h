#pragma once
// The stock sales reports: the criteria the "Stock Sales Reports" window
// gathers, the period (or record ID) range its two boxes give, and the three
// reports that read Issues and Receipts through their layouts: the issues
// report, the issue trail and the receipts trail.
//
// Periods: each box takes a whole number or "*" (no bound on that side);
// anything else is refused with "Invalid Period Specified" before any report
// runs. The two trails read the boxes as record IDs, both bounds inclusive
// ("1" to "12" lists IDs 1 to 12).
//
// Every selection carries the company (CompanyCode = the current company), its
// values bound. Failures go to HandleError with the report's location; a
// refused printer choice shows the printer warning and prints nothing.

#include "db/criteria.h"
#include "errors/message_sink.h"

#include <QString>
#include <memory>
#include <optional>

class Database;

// The settings of the window, as typed or chosen (texts untrimmed).
struct StockSalesCriteria {
    QString company;     // the current company
    QString companyName; // its name as set up
    QString branch, branchName, productGroup;
    QString fromStock, toStock;
    QString fromCustomer, toCustomer;
    QString area = QStringLiteral("*"), category = QStringLiteral("*"), rep = QStringLiteral("*");
    QString fromPeriod, toPeriod;
    bool showCosts = false;
    // Listing order of the issues report (and stock grouping of the graph):
    // by stock item then customer (true), or by customer then stock item.
    bool byStockThenCustomer = true;
    // The graph's settings.
    enum class StockGrouping { None, Branches, ProductGroups };
    enum class CustomerGrouping { None, Agent, Category, Area };
    StockGrouping stockGrouping = StockGrouping::ProductGroups;
    CustomerGrouping customerGrouping = CustomerGrouping::Area;
    enum class GraphKind { Bar2D, Bar3D, Pie3D };
    GraphKind graphKind = GraphKind::Pie3D;
    bool grossProfit = false;
    QString removeLessThan = QStringLiteral("0");
};

// One side of a range: a whole number, or none ("*").
struct RangeBound {
    std::optional<long long> value;
};
struct PeriodRange {
    RangeBound from, to;
};

// The two boxes read as whole numbers or "*" (blanks around them ignored);
// nothing when either is anything else. allowAll false: "*" is refused too
// (the movement report needs numbers).
std::optional<PeriodRange> parsePeriodRange(const QString &from, const QString &to, bool allowAll = true);

namespace StockSalesMessages {
// "Invalid Period Specified" / "Enter a period number, or * for all periods.";
// allowAll false (the movement report): "Enter a period number in both period
// boxes.", so a "*" just refused is not offered again.
MsgRequest invalidPeriod(bool allowAll = true);
} // namespace StockSalesMessages

// Location texts for HandleError.
namespace StockSalesLocations {
inline const QString IssuesReport = QStringLiteral("Stock Issues Report");
inline const QString IssueTrail = QStringLiteral("Stock Issue Trail");
inline const QString ReceiptsTrail = QStringLiteral("Stock Receipts Trail");
inline const QString SalesGraph = QStringLiteral("Stock Sales Graph");
inline const QString MovementReport = QStringLiteral("Stock Movement Reports");
inline const QString StockTakeReports = QStringLiteral("Stock Take Reports");
} // namespace StockSalesLocations

// The selections, over the layouts' output columns.
// Issues report: company; the trimmed branch and product group when given;
// Code from the from-code to the to-code as typed; Period within the range.
Criteria stockIssuesSelection(const StockSalesCriteria &c, const PeriodRange &periods);
// Trails: company and ID within the range, both bounds inclusive.
Criteria stockTrailSelection(const QString &company, const PeriodRange &ids);

// The layout of the issues report for the listing order.
QString stockIssuesLayout(bool byStockThenCustomer);

// The reports (criteria checked by the caller with parsePeriodRange). Each
// shows its preview after the printer choice.
void PrintStockIssuesReport(const std::shared_ptr<Database> &db, const StockSalesCriteria &c,
                            const PeriodRange &periods);
void PrintStockIssueTrail(const std::shared_ptr<Database> &db, const StockSalesCriteria &c, const PeriodRange &ids);
void PrintStockReceiptsTrail(const std::shared_ptr<Database> &db, const StockSalesCriteria &c,
                             const PeriodRange &ids);

// The report job sequence these reports share: open the layout, set the
// parameters (and flags given as Booleans) and the selection, the preview
// window's title, the printer choice, the company database, run. Failures go
// to HandleError under location (1 retries the step, 3 ends the program, any
// other code leaves). True when the report was output.
struct StockReportRun {
    QString location;
    QString layout;
    QString title;
    std::vector<std::pair<QString, Variant>> params;
    std::optional<Criteria> selection;
    // Sets the selection after the tables are connected (the reconciliation's order).
    bool selectionAfterConnect = false;
};
bool runStockReport(const std::shared_ptr<Database> &db, const StockReportRun &run);
