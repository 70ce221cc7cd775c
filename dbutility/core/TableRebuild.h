#pragma once
// Changing a table's structure the only way SQLite allows: the table is made
// anew with the wanted fields, every row copied across with its values
// converted for the new field types, the old table dropped, the new one given
// its name and then the indexes laid over the data. The whole change is one
// transaction (a savepoint inside the caller's), so a table is either as it was
// or as wanted, never half-rebuilt, whatever fails or whoever kills the program.
//
// The structure equalisation and the structure editor both change tables
// through rebuildTable().

#include "db/table_def.h"
#include "value/variant.h"

#include "base/tav_error.h"

#include <functional>
#include <optional>
#include <vector>

class Database;

struct TableRebuildPlan {
    QString table;                       // the table as it is now; it keeps its name
    std::vector<TableDef::Field> fields; // the new definition, in column order
    // Per field of `fields`: the column of the present table whose values it
    // takes; empty for a new field, which takes its default.
    std::vector<QString> sources;
    std::vector<TableDef::Index> indexes; // laid after the rows are in
    // The CREATE TRIGGER texts laid last; when not given, the table's own.
    std::optional<QStringList> triggers;
    // Fields of `fields` that keep the old values of a rebuilt field beside
    // it (the structure editor's "Old1"): marked as its leftovers.
    QStringList parked;
    // The parked fields are marked in a file without the field properties
    // table too (the table is made): a later change then removes only them,
    // never a field the clerk named "Old" and digits meanwhile.
    bool markParkedInAnyFile = false;
};

// A value that cannot go into its new field.
struct ValueFailure {
    QString table;
    QString field;  // the new field
    QString source; // the column the value comes from
    Variant value;
    long long row = 0; // 0-based position of the row in the copy
    TavError error;
};

enum class ValueAction {
    Retry,     // convert the value again
    LeaveNull, // the new field stays Null in that row (its source keeps the value)
    Stop,      // the rebuild fails with the error: nothing changes
};

// The error of a rebuild stopped at a value that cannot be converted: its
// description names the field, the record and the value.
class ValueCopyError : public TavError {
public:
    using TavError::TavError;
};

// Decides what happens to a value that cannot be converted. Without one, the
// rebuild fails with an error that names the field, the row and the value.
using ValueFailureHandler = std::function<ValueAction(const ValueFailure &)>;
// Told of each row before it is copied (position from 0, count of rows).
using RowProgress = std::function<void(long long row, long long rows)>;

// Foreign key actions kept off while tables are rebuilt: dropping the old table
// would otherwise delete (ON DELETE CASCADE) or blank (SET NULL) the rows of
// other tables that refer to it, or be refused (NO ACTION), although every row
// comes back under its own key. SQLite switches them only outside a
// transaction, so the guard is made before the rebuild's transaction (inside
// one it changes nothing) and switches them back on when it goes.
class ForeignKeysOff {
public:
    explicit ForeignKeysOff(Database &db);
    ~ForeignKeysOff();
    ForeignKeysOff(const ForeignKeysOff &) = delete;
    ForeignKeysOff &operator=(const ForeignKeysOff &) = delete;

private:
    Database &m_db;
    bool m_restore = false;
};

// Rebuilds the table as the plan says and returns the number of rows copied.
// Any failure (a value that fails and is stopped on, a row the new definition
// refuses, an index that cannot be laid) undoes everything and is raised.
// The automatic number keeps counting from where it was.
long long rebuildTable(Database &db, const TableRebuildPlan &plan, const ValueFailureHandler &onFailure = {},
                       const RowProgress &progress = {});

// A value left Null in a rebuilt field (ValueAction::LeaveNull) stays only in
// the other fields of the plan that take the same source: those fields (the
// parked "Old<n>") are marked as holding values the rebuilt field lacks. The
// mark follows the field through later rebuilds while it keeps its name.
//
// Raised (-31003, naming both fields) before a change deletes a marked parked
// field while a row still holds a value in it and Null in the field it was
// meant for: the clerk copies the values over, or deletes the parked field
// himself, first. A parked field without a mark, or whose values have all been
// copied, may go.
inline constexpr long kUncopiedValuesError = -31003;
void refuseLosingUncopiedValues(Database &db, const QString &table, const QString &parked);

// The fields of the table that a rebuild parked as leftovers (the plan's
// `parked`); the mark follows a field through later rebuilds while it keeps
// its name. A database without the field properties table keeps no marks:
// there every field named "Old" and digits counts as a leftover.
QStringList parkedLeftovers(Database &db, const TableDef &def);

// Makes the field properties table in a file that has none (a reports file,
// a new one), as the company template has it.
void ensureFieldPropertiesTable(Database &db);

// Carries the marks of the fields of `tables` (parked leftovers, parked values
// a copy left out) into the field properties of the database attached as
// `schema`, whose copies of those tables hold the same fields: a copy of the
// data keeps knowing which of its fields a rebuild parked, so that a field the
// clerk named "Old" and digits is not taken there for a leftover. Nothing is
// written when the tables carry no mark (the properties table is then not made).
void copyFieldMarks(Database &db, const QString &schema, const QStringList &tables);

// Makes a new table whole: its fields, their validation properties, its
// indexes and its triggers, in one transaction.
void createTableFromDef(Database &db, const QString &table, const std::vector<TableDef::Field> &fields,
                        const std::vector<TableDef::Index> &indexes, const QStringList &triggers = {});

// A value converted for a field by the conversions (CBool, CByte, CInt, CLng,
// CCur, CSng, CDbl, CDate, text): error 13 when it is no value of that type, 6
// when it lies outside the type's range, 3163 for a text longer than the
// field, 3315 for Null in a required field. Null stays Null; a Single keeps
// the double it holds, as the database layer stores it.
Variant convertForField(const Variant &value, const TableDef::Field &field);
