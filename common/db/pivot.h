#pragma once
// Cross-tabs: the rows of a grouped query turned into one row per row key with
// one column per value of a column key, (a cross-tab query's result).
//
// The query returns, per row, the row-key columns, the column-key column and
// the value (usually already aggregated by GROUP BY over row keys and column
// key). pivot() gathers them:
//  - one pivot row per distinct row key, in the order the query first returns
//    it (write the ORDER BY the cross-tab should have);
//  - the columns: the fixed list when one is given (a fixed column list),
//    a value outside it then counting in the row's total only; otherwise every
//    distinct column key the query returned, in ascending order;
//  - each cell the aggregate of the values of its row and column key, Null
//    where the row has none; the row's total the aggregate of all its values,
//    those outside the fixed columns included (the row's total column).
// Cells are addressed by key (cell(row, key)), never by position in the query.
//
// Sums keep the type of the values: Currency is added exactly, whole numbers
// as 64-bit integers, anything else (quantities) as double. Null values are
// skipped; a cell whose values are all Null stays Null, and Count counts the
// non-Null values.

#include "db/statement.h"
#include "value/variant.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

enum class PivotAggregate { Sum, Count, Min, Max };

struct PivotSpec {
    QStringList rowKeys; // the query's columns that name a row (e.g. code, name)
    QString columnKey;   // the query's column whose values become the columns
    QString value;       // the query's column that is aggregated
    PivotAggregate aggregate = PivotAggregate::Sum;
    // The columns, in order, when fixed (PIVOT ... IN (...)); compared by value
    // (numbers by number, texts ignoring case).
    std::optional<std::vector<Variant>> fixedColumns;
};

struct PivotRow {
    std::vector<Variant> keys;  // the row-key values, in the order of PivotSpec::rowKeys
    Variant total;              // the aggregate of every value of the row
    std::vector<Variant> cells; // one per column of the table, Null where empty
};

struct PivotTable {
    QStringList rowKeyNames;
    std::vector<Variant> columns; // the column keys, in column order
    std::vector<PivotRow> rows;

    // The column of a key (-1 when the table has no such column).
    int columnOf(const Variant &key) const;
    // The cell of a row and column key; Null when empty or no such row or column.
    Variant cell(int row, const Variant &key) const;
};

// Runs query (with its bound values) on db and pivots its rows. A column the
// spec names that the query lacks raises 3265.
PivotTable pivot(Database &db, const QString &query, const Binds &binds, const PivotSpec &spec);
// The same over a prepared statement (stepped from its current state to the end).
PivotTable pivot(Statement &statement, const PivotSpec &spec);
