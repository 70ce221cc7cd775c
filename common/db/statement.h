#pragma once
// A prepared statement with Variant binding and typed column reads.
//
// Binding (every value is a parameter, never pasted into SQL):
//   Empty/Null -> NULL; Boolean -> 0/1; Long -> integer; Double -> real;
//   Currency -> real (exact to four decimals); Date -> ISO text "YYYY-MM-DD"
//   (with " HH:MM:SS" when the time is not midnight); String -> UTF-8 text.
//
// Reading: a column's Variant type follows its DECLARED type (see field_info.h):
//   BOOLEAN -> Boolean (any non-zero is True, -1 as a number); CURRENCY -> Currency
//   rounded half-even to four decimals; DATETIME -> vb::Date; TEXT/LONGTEXT ->
//   String; LONG/COUNTER/SMALLINT/BYTE -> Long; DOUBLE/SINGLE -> Double.
//   Columns without a declared type (aggregates, expressions) come back by their
//   storage class (integer -> Long, real -> Double, text -> String, NULL -> Null);
//   readCurrency() reads such a column (e.g. money_sum of a CURRENCY column) as Currency.
//
// Errors raise TavError with the program's error numbers (engine_errors.h).

#include "db/field_info.h"
#include "db/engine_errors.h"
#include "value/variant.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;
class Database;

using Binds = std::vector<Variant>;

// A column value of the current row (from sqlite3_column_value) read as the
// given declared type, by the rules above. The one conversion used by
// Statement::value() and by the recordset's row cache.
Variant readColumnValue(sqlite3_value *value, FieldType type);

class Statement {
public:
    // Prepares one statement on the database's connection; a failure (syntax,
    // missing table or column) raises the mapped error. Text after the first
    // statement other than blanks or a ';' is refused (error 3075).
    Statement(Database &db, const QString &sql, EngineContext context = EngineContext::Statement);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds parameter `index` (1-based).
    void bind(int index, const Variant &value);
    // Binds values to parameters 1..n in order.
    void bindAll(const Binds &values);
    int parameterCount() const;
    void clearBindings();

    // Runs one step: true when a row is available, false when done.
    bool step();
    // Runs to completion (for INSERT/UPDATE/DELETE) and returns the rows changed.
    int execute();
    // Makes the statement ready to run again (bindings are kept).
    void reset();

    // Result columns.
    int columnCount() const;
    QString columnName(int col) const;
    QString declaredType(int col) const; // as written in the schema, empty for expressions
    FieldType columnType(int col) const; // the parsed declared type (Unknown for expressions)
    int columnSize(int col) const;       // TEXT(n) size, else 0
    QString tableName(int col) const;    // source table of a plain column, else empty
    QString originName(int col) const;   // source column name of a plain column, else empty
    // Column index by name, ignoring case; -1 when absent.
    int columnIndex(const QString &name) const;

    bool isNull(int col) const;
    // The value typed by the declared type (see above).
    Variant value(int col) const;
    // The value read as the given field type, whatever the declared type.
    Variant valueAs(int col, FieldType type) const;
    // Currency rounded half-even to four decimals; Null reads as Null.
    Variant readCurrency(int col) const;
    std::int64_t readInt64(int col) const;
    double readDouble(int col) const;
    QString readText(int col) const;

    sqlite3_stmt *handle() const { return m_stmt; }

    // The UTF-8 of a bound text, kept until its parameter is bound again; its
    // storage does not move when the statement is moved.
    struct TextBuffer {
        std::unique_ptr<char[]> data;
        std::size_t capacity = 0;
        std::size_t size = 0;
    };
    Database &database() const { return *m_db; }
    const QString &sql() const { return m_sql; }

private:
    void prepareColumns() const;
    int bindText(int index, const QString &text);
    Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
    EngineContext m_context = EngineContext::Statement;
    mutable std::vector<DeclaredType> m_types;
    mutable bool m_typesReady = false;
    std::vector<TextBuffer> m_textBuffers; // UTF-8 of bound text, per parameter
};
