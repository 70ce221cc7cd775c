#pragma once
// What a clerk asked of the sales orders: up to eight filters as typed, the
// status, and from them the description shown over the orders and the sort
// key. Retrieval, the orders window's "Update", its Invoice button and the
// order print all take this one value.
//
// A filter is in use when its text, trimmed, is not empty. The customer code
// is compared trimmed, every other filter exactly as typed. Values are bound,
// never pasted into the statement, so quotes in a filter are plain text.

#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <vector>

class Database;

enum class SalesOrderStatus { All, Outstanding, Delivered };

// The branch of the Debtors row that is an order line's customer, an SQL
// expression over the SalesOrders row named `line`: the customer at the line's
// own branch, else at the first branch (lowest code) that keeps the code. An
// invoice leaves its back order under the stock's branch, which need not be
// the customer's.
QString orderCustomerBranchSql(const QString &line);

struct SalesOrderFilter {
    QString customerCode;
    QString customerOrderNo;
    QString internalOrderNo;
    QString stockCode;
    QString productGroup; // the stock item's ProductType
    QString area;         // the customer's Area
    QString category;     // the customer's CustomerType
    QString salesAgent;   // the order line's Rep
    SalesOrderStatus status = SalesOrderStatus::All;

    // "CustomerCode=C001, Oustanding Only - Ordered by CustOrderNumber".
    QString description() const;
    // The columns the lines are ordered by ("CustomerCode, CustOrderNumber").
    QString sortKey() const;
    // The retrieval named an order number (customer's or internal): the
    // orders shown are one order, which the window may update and invoice.
    bool isOrderNumberSelection() const;
    // No filter in use and every status.
    bool isEmpty() const;
};

// One retrieved order line with the stock item's and customer's fields the
// order grid shows.
struct SalesOrderLine {
    std::int64_t lineId = 0; // the SalesOrders row
    QString branchCode;
    QString customerCode;
    QString stockCode;   // the summary text when the line is summarised
    QString itemCode;    // the stock item's code as the line holds it
    QString description;
    QString internalOrderNo;
    vb::Date orderDate;
    QString customerOrderNo;
    vb::Date dueDate;
    double costPrice = 0;
    double quotedPrice = 0;
    double orderQuantity = 0;
    double delivered = 0;
    QString rep;
    bool summarise = false;
    QString productType;
    QString area;
    QString customerType;
    bool completed = false;
    bool cancelled = false;
    int orderPeriod = 0;
    int deliveryPeriod = 0;
    double itemVat = 0;
    QString unit;
    QString stockName; // the stock item's own name (the customer view shows it)
};

// The company's order lines that the filter selects, each once, in the
// filter's sort order. A line's stock item is the company's item of its code
// in the line's branch; its customer the company's customer of that code in
// the line's branch, else in the lowest branch that holds it. A line whose
// stock item or customer is not on file is not listed.
std::vector<SalesOrderLine> retrieveSalesOrders(Database &db, const QString &companyCode,
                                                const SalesOrderFilter &filter);

// The customer view's options: every line; outstanding (not all delivered,
// neither completed nor cancelled); completed and not cancelled; cancelled.
enum class CustomerOrderView { All, Outstanding, Completed, Cancelled };

// The company's order lines of one customer account for the customer view,
// ordered by customer order number.
std::vector<SalesOrderLine> customerSalesOrders(Database &db, const QString &companyCode,
                                                const QString &customerCode, CustomerOrderView view);
