#pragma once
// The distribution lines of a non-stock entry, stored as the clerk edits them
// (table DrsCrsNonStock, outside any transaction). An entry is its company,
// supplier (AccountCode) and reference; its lines are in ID order and a
// line's number within the entry (0 for the first) keys its cost-ledger work
// rows under the window's DocKey. Deleting a line deletes its work rows and
// moves the later lines' rows down by one, so captured allocations stay with
// their lines.

#include "value/currency.h"
#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Database;

struct NonStockKey {
    QString company;
    QString branch;
    QString supplier;
    QString reference;
};

struct NonStockLineRow {
    std::int64_t id = 0; // 0: not stored yet
    QString ledgerCode;
    QString ledgerName;
    QString description;
    Currency amount;
};

std::vector<NonStockLineRow> readNonStockLines(Database &db, const NonStockKey &key);
// Inserts (id 0) or updates the line under the entry's key; returns its id.
std::int64_t saveNonStockLine(Database &db, const NonStockKey &key, const NonStockLineRow &line,
                              const std::optional<vb::Date> &entryDate);
// Deletes the line `number` of the entry and renumbers the work rows of the lines after it.
void deleteNonStockLine(Database &db, const NonStockKey &key, std::int64_t id, int number, const QString &docKey);
// Drops the cost-ledger allocations the window made under its document key:
// they belong to the lines of the entry it showed, by line number.
void discardNonStockAllocations(Database &db, const QString &docKey);
