#pragma once
// A new sales order as captured on the orders window, its totals, and its
// saving under the next internal order number.
//
// The lines are the order grid's cells as text: a quantity, cost or price
// that does not read as a number counts as 0.

#include "errors/message_sink.h"
#include "value/currency.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

class Database;

// One captured line (a row of the order grid's capture layout).
struct SalesOrderCaptureLine {
    QString branchCode;   // the stock item's branch
    QString customerCode; // the header customer when the line was stored
    QString stockCode;    // as entered (with attribute codes)
    QString description;
    QString cost;     // unit cost
    QString quoted;   // quoted unit price, excluding VAT
    QString quantity; // ordered
    bool summarise = false;
};

struct SalesOrderDraft {
    QString companyCode;
    QString branchCode; // the customer's branch (the header branch)
    QString customerCode;
    QString customerOrderNo;
    vb::Date orderDate;
    vb::Date dueDate;
    QString salesAgent;
    // Summarised items keep their first six characters as the stock code.
    bool semiColSizeMode = false;
    std::vector<SalesOrderCaptureLine> lines;
};

struct SalesOrderTotals {
    Currency totalCost;
    Currency sellExVat;
    Currency vat;
    Currency totalSell;
};

// Totals of the grid: cost and sell ex VAT as the sums of quantity x price,
// VAT at the tax rate given (percent), total = sell + VAT.
SalesOrderTotals salesOrderTotals(const std::vector<SalesOrderCaptureLine> &lines, double taxRate);

// The stock code a line is saved under.
QString savedStockCode(const SalesOrderCaptureLine &line, bool semiColSizeMode);

// Storing a line into the order grid: refused ("Invalid Stock Code") unless
// its stock code names a stock item of its branch as the save will look it up
// (a blank code included), so no line is stored that the save must refuse.
std::optional<MsgRequest> lineToStoreRefusal(Database &db, const QString &companyCode,
                                             const SalesOrderCaptureLine &line, bool semiColSizeMode);

// Saves the draft as one new order: the order date's debtors period (closed
// periods refused) first; then in one write transaction the counter of the
// company's row of the header branch is raised and read back (a branch without
// a row of its own is refused: "Branch Information Not Found"), the customer
// checked in the header branch, each line checked in order (customer = the
// header's, stock item in the line's branch) and written. Returns the new
// internal order number, or the refusal; a refusal leaves the counter and
// the table as they were. An order without a line is refused as a line of
// another customer ("Customer Code Mismatch") and takes no number.
std::variant<QString, MsgRequest> SaveSalesOrderLines(Database &db, const SalesOrderDraft &draft);
