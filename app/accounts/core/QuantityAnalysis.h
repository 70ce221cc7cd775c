#pragma once
// The quantity analysis as values: quantities of one account or stock item
// cross-tabulated by counterpart (stock item, customer or supplier) and period
// of the current financial year, or week of the year for a customer.
//
// Modes (tested in this order on the window's Caption): a supplier's receipts
// by item, an item's issues by customer, an item's receipts by supplier, an
// item's purchase orders not yet received by supplier ("Purchase Orders
// Analysis For " + the item's code), an item's sales orders by customer
// ("Sales Orders Analysis For " + the code), and anything else a customer's
// issues by item.
//
// Every mode reads the subject's company; the item modes its branch alone,
// the two account modes (a customer's issues, a supplier's receipts) every
// branch, since a movement carries the item's branch. An item's counterpart is
// the one account its row belongs to (counterpartMasterOn; an open purchase
// order names its supplier's branch), so a counterpart of another branch is
// kept and one of the same code elsewhere doubles no quantity. Rows are
// in counterpart code and name order; each row's Total is the sum of all its
// quantities, those of periods outside 1..12 (or of week 53) included; a
// period or week without a quantity is Null. Weeks are DatePart's ("ww": weeks
// start on Sunday, week 1 holds 1 January), of every year alike.

#include "accounts/core/AccountKey.h"

#include "db/pivot.h"
#include "value/vbdate.h"

#include <QString>
#include <QStringList>

class Database;

enum class AnalysisMode {
    SupplierByItem,
    ItemByCustomer,
    ItemBySupplier,
    ItemPurchaseOrders,
    ItemSalesOrders,
    CustomerByItem
};

// The mode of a Caption; the order modes match their text followed by the
// code the stock master file shows.
AnalysisMode analysisModeOfCaption(const QString &caption, const QString &stockCodeShown);
bool isItemAnalysis(AnalysisMode mode);
// 0 for the order modes (no help topic).
int analysisHelpContext(AnalysisMode mode);

// The cross-tab: row keys code and name, columns 1..12 (periods) or 1..53 (weeks).
PivotTable quantityAnalysis(Database &db, AnalysisMode mode, const AccountKey &subject, bool weekly);

// The grid's headings: "Code", "Description", "Total", then the month of each
// period 1..12 and an empty sixteenth column, or the weeks "1" to "52".
QStringList analysisHeadings(bool weekly, const vb::Date &endOfFinPeriod);
// The cells of a row as the grid shows them (as many as the headings): a
// Null shows as a single blank.
QStringList analysisCells(const PivotRow &row, bool weekly);

// The full month name of each period 1..12 of the year ending endOfFinPeriod:
// period 1 is the month after the year-end month.
QStringList periodMonthNames(const vb::Date &endOfFinPeriod);
