#pragma once
// Field metadata read from the schema's declared column types.
//
// The template schema declares every column with one word of a fixed vocabulary
// that carries the field's type number and size:
//   BOOLEAN (1)  BYTE (2)  SMALLINT (3)  LONG / COUNTER (4)  CURRENCY (5)
//   SINGLE (6)   DOUBLE (7)  DATETIME (8)  TEXT(n) (10, size n)  LONGTEXT (12)
// NOT NULL makes a field Required, DEFAULT gives its DefaultValue, and a CHECK
// constraint named nz_<column> means the field refuses a zero-length text
// (AllowZeroLength false); len_<column> enforces the size of a TEXT(n) field.

#include "value/variant.h"

#include <QString>
#include <vector>

class Database;

// Field type numbers (as the structure windows and stored files show them).
enum class FieldType : int {
    Unknown = 0,
    Boolean = 1,
    Byte = 2,
    Integer = 3, // SMALLINT
    Long = 4,    // LONG, COUNTER
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,  // DATETIME
    Text = 10, // TEXT(n)
    Memo = 12, // LONGTEXT
};

struct DeclaredType {
    FieldType type = FieldType::Unknown;
    int size = 0;         // TEXT(n): n; Memo: 0; numbers: their byte width as the structure windows show it
    bool counter = false; // COUNTER (an automatically numbered Long)
};

// Parses a declared column type ("TEXT(20)", "CURRENCY", "LONGTEXT", ...), ignoring
// case and blanks. A type outside the vocabulary is mapped by SQLite's affinity
// rules (INT -> Long, CHAR/CLOB/TEXT -> Text, REAL/FLOA/DOUB -> Double, DATE/TIME -> Date),
// and an empty one gives Unknown (values then read by their storage class).
DeclaredType parseDeclaredType(const QString &declared);

struct FieldInfo {
    QString name; // as spelt in the schema
    FieldType type = FieldType::Unknown;
    int size = 0;
    bool required = false;       // NOT NULL
    bool allowZeroLength = true; // false when a CHECK named nz_<name> exists
    bool counter = false;        // an automatic number: the table's rowid (declared INTEGER, sole primary key)
    Variant defaultValue;        // Empty when the column has no DEFAULT; typed by the field's type
    QString defaultText;         // the DEFAULT expression as written ("0", "'Nowhere'"); empty when none
    int ordinal = 0;             // 0-based position in the table
    int primaryKeyPosition = 0;  // 1-based position in the primary key, 0 when not part of it
    QString declaredType;        // the declared type text as written

    int typeNumber() const { return int(type); }
};

// The fields of a table (or view) in column order. The table may be given as
// "Table", "[Table Name]" or "schema.Table"; the lookup ignores case. An unknown
// table raises 3078. Results are cached per database and refreshed when the
// schema changes.
std::vector<FieldInfo> tableFields(Database &db, const QString &table);

// The column list of a work table shaped as the table: each column quoted,
// with its declared type (an automatic number as LONG), for CREATE TABLE.
QString workTableColumns(Database &db, const QString &table);

// Finds a field by name, ignoring case; nullptr when there is none.
const FieldInfo *findField(const std::vector<FieldInfo> &fields, const QString &name);

// The most characters a text field holds (its declared size): 0 for a field
// of another type, a memo, or one the table lacks. An unknown table raises 3078.
int textFieldSize(const std::vector<FieldInfo> &fields, const QString &name);
int textFieldSize(Database &db, const QString &table, const QString &name);

// Checks a value before it is written to a field, as the engine did on Update:
// a text longer than the field's size raises 3163; a zero-length text in a field
// that refuses it, or Null/Empty in a required field, raises 3315.
void checkFieldValue(const FieldInfo &field, const Variant &value);
