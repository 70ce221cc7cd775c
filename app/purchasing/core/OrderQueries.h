#pragma once
// What the purchase order windows read: the list of For values, the lines of
// a retrieved order, and the order's notes (one row per company and order
// number, whatever branch the window showed when they were saved).

#include "purchasing/core/PurchaseSelection.h"

#include "picklists/core/list_sources.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class Database;

// The order line's fields, in template order: the grid's columns and the
// default layout.
const QStringList &orderLineFields();

// The For values of a key and filter, for the "Select" list: order numbers
// with their supplier's name, newest first in text order, a number's leading
// digits compared by value (10000 above 9999, 4711/A just above 4711).
ListSource purchaseOrderValuesSource(const QString &company, OrderKey key, OrderFilter filter);

// A condition of a statement's WHERE with the values its parameters are bound
// to, in their order: the one never goes without the other.
struct SqlCondition {
    QString text;
    Binds binds;
};

// The condition that picks the selection's lines from PurchaseOrders: the
// company (first, "CompanyCode = ?"), the key column equal to the For value,
// the line's order type where the selection takes one type only (a line of
// no known type is taken by either), then the filter.
SqlCondition selectionCondition(const QString &company, const PurchaseSelection &selection);

// The order type the lines of an order already stored carry (those of one
// type when the order holds both), or none for an order with no line of a
// known type. A line added to the order takes it.
std::optional<OrderType> storedOrderType(Database &db, const QString &company, const QString &orderNo);

// The job card an order already stored is for: that of its first line
// (trimmed), empty for a blank number or an order with no line.
QString storedOrderJobCard(Database &db, const QString &company, const QString &orderNo);

// The lines of the selection's order, in the order they were written.
ListSource orderLinesSource(const QString &company, const PurchaseSelection &selection);
// The same, and the lines named (IDs of PurchaseOrders) whether they still
// match the selection or not: the lines a window has loaded stay in it when
// it reads them again (a line checked in as received in full no longer owes
// anything, yet it is still one of the indent's lines).
ListSource orderLinesSource(const QString &company, const PurchaseSelection &selection,
                            const std::vector<std::int64_t> &alsoLines);

// One order line by its ID, its fields as orderLinesSource reads them; binds
// the company, then the ID.
QString orderLineByIdSql();

// The notes of an order ("" when none).
QString readOrderNotes(Database &db, const QString &company, const QString &orderNo);
// Saves the notes of an order: its one row is updated or added (the branch
// stored normalised); the notes replace what it held, empty ones stored as a
// single space.
void saveOrderNotes(Database &db, const QString &company, const QString &branch, const QString &orderNo,
                    const QString &notes);
