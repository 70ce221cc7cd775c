#pragma once
// The stock movement report: the receipts and issues of each selected stock
// item over a range of periods, with costs and selling values
// (StockMovementReport) or without them (StockMovementReportNoCosts, the only
// one a user without the cost right gets, since the window's "Print Costs And
// Selling Values" box stays unticked for that user).
//
// The items are chosen per run by the job's own selection over the company's
// stock items (never a stored query another clerk's run could rewrite): the
// company; the trimmed branch and product group when given; Code from the
// trimmed from-code to the trimmed to-code when a from-code is given (a blank
// to-code then selects nothing past the empty text).
//
// Before printing the user may have the long descriptions of the movements
// brought up to date (FillMovementDescriptions); when that fails the user
// decides whether to go on. Both period boxes must hold numbers (the caller
// checks them); ForPeriodEnded shows the from-period box's text as typed and
// that period's end date.

#include "printing/reports/stock_sales.h"

#include <memory>

class Database;

Criteria stockMovementSelection(const StockSalesCriteria &c);

namespace StockSalesMessages {
MsgRequest updateLongDescriptions(); // "Update Long Descriptions" (Yes/No)
MsgRequest continueReportsRun();     // "Continue" (Yes/No)
} // namespace StockSalesMessages

// Asks the questions, then runs the report (failures: HandleError, "Stock
// Movement Reports"). False when nothing was output.
bool PrintStockMovementReport(const std::shared_ptr<Database> &db, const StockSalesCriteria &c,
                              const PeriodRange &periods);
