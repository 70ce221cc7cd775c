#pragma once
// Units at a customer: the serial numbers the register window offers for the
// customer's units, and the cross table of one unit's job cards.

#include "db/pivot.h"
#include "db/statement.h"

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// The serial numbers of the units that stand at the customer (those of the
// customer's unit list: their last movement went to the customer), each once,
// ascending.
QStringList customerUnitSerials(Database &db, const QString &company, const QString &customerCode);

// The job cards of a unit side by side: one row per service item (the item's
// description, ascending), one column per job card with lines linked to the
// unit's serial number (ascending by the number's value, then as stored: the
// number is kept as typed, so "7" and "007" are two cards), each cell "Used:Yes|No <comments>
// Qty:<quantity>" of the card's line for the item. Lines are joined to their
// card on company and number.
struct UnitJobColumn {
    QString number;  // the job card number as stored
    QString caption; // "<number> :<short date>"
    QString field;   // its field in the list's query: "Card1", "Card2", ...
};
struct UnitJobTable {
    std::vector<UnitJobColumn> columns;
    PivotTable table;
};
UnitJobTable unitJobCards(Database &db, const QString &company, const QString &serial);

// The table as one query of bound values, for a read-only list: the fields
// "ServiceItem" and one per job card (UnitJobColumn::field), in column order.
struct UnitJobQuery {
    QString sql;
    Binds binds;
};
UnitJobQuery unitJobCardsQuery(const UnitJobTable &table);
