#pragma once
// The distribution lines of a non-stock entry, stored as the clerk edits them
// (table DrsCrsNonStock, outside any transaction). An entry is its company,
// supplier (AccountCode) and reference; its lines are in ID order and a
// line's number within the entry (0 for the first) keys its cost-ledger work
// rows under the entry's own key (nonStockEntryKey), so the allocations live
// as long as the lines: an entry put aside and called up again, in this
// window or the next, posts them. Deleting a line deletes its work rows and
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

// The DocKey of the entry's cost-ledger work rows: it names no session, so the
// rows outlive the window and the program's session, as the lines do.
QString nonStockEntryKey(const QString &company, const QString &supplier, const QString &reference);

std::vector<NonStockLineRow> readNonStockLines(Database &db, const NonStockKey &key);
// Inserts (id 0) or updates the line under the entry's key; returns its id.
std::int64_t saveNonStockLine(Database &db, const NonStockKey &key, const NonStockLineRow &line,
                              const std::optional<vb::Date> &entryDate);
// The number of the entry's stored line `id` (its position in ID order, from
// 0); -1 when the entry holds no such line (deleted meanwhile).
int nonStockLineNumber(Database &db, const NonStockKey &key, std::int64_t id);
// Deletes the line `number` of the entry and renumbers the work rows of the lines after it.
void deleteNonStockLine(Database &db, const NonStockKey &key, std::int64_t id, int number);
// Drops every user's cost-ledger allocations of the entry whose key is given.
void discardNonStockAllocations(Database &db, const QString &docKey);
// The entry's lines and their cost-ledger allocations carried to another
// supplier (the code corrected after the lines were typed), unless that
// supplier already holds lines under the reference: true when carried.
bool carryNonStockLines(Database &db, const NonStockKey &from, const QString &toSupplier);
