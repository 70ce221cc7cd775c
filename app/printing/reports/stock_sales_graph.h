#pragma once
// The sales graph of the stock sales reports: how the sales, or the gross
// profit, of stock issued to customers divide among groups (product groups or
// branches, or the customers' agents, areas or categories).
//
// The sums per group are staged in the session's work table
// rpt.StockSalesGraph (SumOfProceeds, ProductType: the group key whatever the
// grouping), one row per group in ascending key order, over every issue of the
// current company that joins a customer and a stock item of its company and
// branch. Groups whose share of the total is below "Group Items Less Than x %"
// fold into one row "Other" (last), whatever the sign of their sum.
// The graph window then shows one point per row, its legend line the label,
// the amount in the currency format and the whole percentage of the total (a
// total below 1 counts as 1).

#include "printing/reports/stock_sales.h"

#include "report/graph_canvas.h"
#include "value/currency.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class Database;

// The staging statement and its bound values.
struct StockSalesGraphQuery {
    QString sql;
    std::vector<Variant> binds;
};

enum class GraphQueryOutcome { Built, NoGrouping, NoCustomerGrouping };

// Builds the statement that creates rpt.StockSalesGraph; NoGrouping when no
// grouping is chosen at all (nothing shown), NoCustomerGrouping when the
// customer grouping is asked for without a customer grouping chosen.
GraphQueryOutcome stockSalesGraphQuery(const StockSalesCriteria &c, const PeriodRange &periods,
                                       StockSalesGraphQuery &out);

struct GraphRow {
    QString key;
    ::Currency value;
};

// The rows after the small groups are folded, with the total the percentages use.
struct FoldedGraph {
    std::vector<GraphRow> rows;
    std::vector<std::size_t> folded; // the rows (their indices) folded into "Other"
    // The total the shares are taken of: the sum of the groups, or 1 when the
    // sum is below 1. A share is worked out exactly on the amounts.
    ::Currency totalAmount = ::Currency(1);
    double total = 1;
};
// x: TextToNumber of the threshold text; 0 or less folds nothing.
FoldedGraph foldSmallGroups(const std::vector<GraphRow> &rows, double x);

// The graph's settings for the folded rows, set over `base`: the graph window's
// current graph while it is open, whose settings this graph leaves alone
// (styles, grid, tick marks) stay as that graph gave them. Its vertical-axis
// title is not one of them: it names the other graph's figures, not these.
GraphSpec stockSalesGraphSpec(const FoldedGraph &g, const StockSalesCriteria &c, GraphSpec base = {});

namespace StockSalesMessages {
MsgRequest invalidGraphOptions(); // "Invalid Options Specified"
MsgRequest noDataToGraph();       // "No Data To Graph"
} // namespace StockSalesMessages

// Stages the work table, folds it and shows the graph window (not modally).
// Shows the messages above; failures go to HandleError ("Stock Sales Graph").
// Returns the graph shown (nothing when none was).
std::optional<GraphSpec> BuildStockSalesGraph(Database &db, const StockSalesCriteria &c, const PeriodRange &periods);
