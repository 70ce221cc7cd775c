#pragma once
// A read-only query that a window reads a page at a time: its count first,
// then pages in a fixed order (the order's last key is unique, so no row is
// read twice or skipped between pages).

#include "db/statement.h"

#include <QString>
#include <cstdint>
#include <vector>

class Database;

struct PagedQuery {
    QString select; // "SELECT a, b, c"
    QString from;   // " FROM ... WHERE ..." (with the ? of `binds`)
    QString order;  // " ORDER BY ..., ID"
    Binds binds;

    QString countSql() const { return QStringLiteral("SELECT COUNT(*)") + from; }
    QString pageSql() const { return select + from + order + QStringLiteral(" LIMIT ? OFFSET ?"); }
    QString allSql() const { return select + from + order; }
};

std::int64_t countRows(Database &db, const PagedQuery &query);
// Prepares the page of `rows` rows from `offset` (step it to read them).
Statement pageStatement(Database &db, const PagedQuery &query, std::int64_t offset, int rows);
