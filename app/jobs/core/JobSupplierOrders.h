#pragma once
// Suppliers' orders of a job card: the rows of the job card's order lists and
// the work table of its order-list print. An order is the set of lines of one
// OrderNo in PurchaseOrders; JobOrBatchNo of its lines names the job card it
// serves (empty, blank, Null or "0": none). Everything is scoped to the
// company.

#include "db/statement.h"

#include <QString>

class Database;

enum class JobOrderList {
    Unassigned, // orders that serve no job card
    OfCard,     // the job card's orders
    NotIssued,  // the job card's orders with a line not yet issued to it
};

// The distinct (OrderNo, Supplier) pairs of a list, in order-number order; an
// order whose lines have several suppliers shows once per supplier.
struct JobOrderRows {
    QString sql;
    Binds binds;
};
JobOrderRows jobOrderListRows(JobOrderList list, const QString &company, const QString &jobCard);

// The session's work table rpt.JobSupplierOrdersList, made afresh: every
// column of each line of the job card's orders, once per line, with the
// columns of its supplier's one account of the company: the one in the line's
// supplier branch, else in the line's own branch (a line may name no supplier
// branch), else in the first branch that has the supplier; none when the
// company has no account of that code. A name both tables have is kept twice
// as PurchaseOrders_<name> and Creditors_<name>. The number of lines staged; database errors reach the
// caller (the work table then holds nothing of this print).
int stageJobSupplierOrdersList(Database &db, const QString &company, const QString &jobCard);

// The branch whose lines make up the company's order (its first line's), or
// `fallback` when the order has no line.
QString jobOrderBranch(Database &db, const QString &company, const QString &orderNo, const QString &fallback);
