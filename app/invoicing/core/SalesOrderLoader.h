#pragma once
// Sales-order lines onto a customer invoice, as document lines.
//
// Every line is offered in full: supplied = ordered - delivered, the order's
// quoted price, no line discount, back order 0, the VAT rate the lower of the
// customer's and the stock item's (equal: the item's), the memo marker and
// the sales-order source (the posting delivers against that order line, and
// refuses the line when less is open on it by then than was offered).
//
//  - loadSalesOrderLines: the order lines of the company and customer with the
//    customer order number and/or the internal order number given, leaving out
//    cancelled and completed lines and lines with nothing outstanding, by
//    stock code (the database load of the order-number boxes).
//  - the display copy: the rows the sales-order display shows, as values; it
//    refuses an empty display and rows of more than one customer. The rows
//    are read again from their order lines first (openOrderDisplayRows), so
//    that what was invoiced since they were shown is not offered twice.

#include "invoicing/core/DocumentModel.h"

#include <variant>
#include <vector>

class Database;

struct SalesOrderSelection {
    QString companyCode;
    QString customerCode;
    QString customerOrderNo; // blank: any
    QString internalOrderNo; // blank: any
};

std::vector<DocumentLine> loadSalesOrderLines(Database &db, const SalesOrderSelection &selection,
                                              double customerVatRate);

// The VAT rate of a line taken from an order.
double salesOrderLineVat(double customerRate, double itemRate);

// One row of the sales-order display.
struct OrderDisplayRow {
    std::int64_t orderLineId = 0; // the SalesOrders row the display row shows
    QString branchCode;       // col 0
    QString customerCode;     // col 1
    QString stockCode;        // col 2 (the summary text of a summarised line)
    QString description;      // col 3
    QString internalOrderNo;  // col 4
    QString customerOrderNo;  // col 6
    Currency quotedPrice;     // col 9
    double orderQuantity = 0; // col 10
    double delivered = 0;     // col 11
    bool summarise = false;   // col 13
    double itemVat = 0;       // col 22
    QString unit;             // col 23
};

// The customer of the display's rows, or the refusal ("There are no order
// lines to invoice." / "The selected order lines belong to more than one customer.").
std::variant<QString, MsgRequest> orderDisplayCustomer(const std::vector<OrderDisplayRow> &rows);

// The rows whose order lines still have something open, in the display's
// order, each with its order line's quantities as they stand now (another
// clerk, or an invoice made from the same display, may have delivered some
// since the rows were read). A row whose order line is gone, cancelled,
// completed or fully delivered is left out, and so is a row whose rowid now
// names another line (its branch, customer, item or order numbers differ).
std::vector<OrderDisplayRow> openOrderDisplayRows(Database &db, const QString &companyCode,
                                                  const std::vector<OrderDisplayRow> &rows);

// The lines of the display's rows, in its order (one line per row).
std::vector<DocumentLine> linesFromOrderDisplay(const std::vector<OrderDisplayRow> &rows, double customerVatRate);
