#pragma once
// A customer's unit service history (CustomerUnitsMaintenance) and the stock
// issued to a customer, weekly or monthly (CustomerWeeklyProductSales /
// CustomerMonthlyProductSales), from the customer report window.

#include "ledger_reports/core/ReportCriteria.h"

#include <memory>

class Database;

namespace ledger_reports {

// The company's job cards dated From to To (both days) of one customer
// ("Print For Customer", unsettledOnly) or of every customer of the group of
// companies typed in accountCode. An empty code or a box that holds no date is
// refused before anything runs; run-time errors go to HandleError as
// "Customer Unit History". True when the report was shown.
bool PrintCustomerUnitHistory(const std::shared_ptr<Database> &db, const ReportCriteria &criteria);

// The company's stock issues to the customer in accountCode dated From to To
// (both days), grouped by week ("Weekly Report", unsettledOnly) or by month.
// Run-time errors go to HandleError as "Customer Product Sales".
bool PrintCustomerProductSales(const std::shared_ptr<Database> &db, const ReportCriteria &criteria);

// The computed fields of the product sales layouts (the week's and month's headings).
void registerProductSalesFields();

} // namespace ledger_reports
