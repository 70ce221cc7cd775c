#pragma once
// Structure equalisation: bringing the tables, fields, indexes and stored
// queries of one database (the database to modify) into line with a template.
//
// The run walks the template's tables. A table the database lacks is made
// whole (fields, indexes, triggers) in one transaction. A table it has is
// changed in one transaction: its indexes are removed; fields the template
// lacks stay, except parked ones ("Old" and digits) of an earlier run, which
// go; missing fields are added (a compulsory one without a default, over rows
// that have no value for it, stays optional until they are filled in and the
// next run makes it compulsory); a field whose type or size differs is rebuilt,
// its old values parked in "Old<n>" (n from 1 in each table) and copied into
// the new field; the other six properties are set as the template's; then the
// template's indexes are laid over the data. A table that fails is left as it
// was. Tables and fields the template lacks are never deleted.
//
// Every step is written to the utility log in the lines the administrator
// knows ("  AddedField - ", "----->      OK ", ...). Failures go to the
// error handler, whose answer decides: at a table ("Modify Table") 1 tries the
// table again, 2 leaves it as it was and goes on, 3 ends the run and closes the
// window, anything else stops the run; at a value that cannot be copied
// ("Copying data from old fields to new fields") 1 converts again, 2 leaves
// the new field Null in that row (its value stays in "Old<n>"), 3 and others
// give the copy up: the table stays as it was and the run goes on.

#include "db/table_def.h"

#include "base/tav_error.h"

#include <QString>
#include <memory>

class Database;
class Workspace;

// What the run shows and asks; the window implements it, tests record it.
class EqualisationHost {
public:
    virtual ~EqualisationHost() = default;
    // One log line of one text item; of a text item and a number.
    virtual void log(const QString &text) = 0;
    virtual void log(const QString &text, long number) = 0;
    // The error handler: the action to take (1 retry, 2 go on, 3 end, other stop).
    virtual int handleError(const TavError &error, const QString &location) = 0;
    // Progress: the run starting over the template's tables (both files
    // open), the table being worked on (position from 0 of count; an engine
    // table, which is skipped, is not one), the
    // template field being compared (from 1 of count), the caption under the
    // fields' gauge, and the row being copied.
    virtual void runStarted(int tables) {}
    virtual void tableStarted(const QString &table, int position, int count) {}
    virtual void tableFinished(int position, int count) {}
    virtual void fieldProgress(int position, int count) {}
    virtual void caption(const QString &text) {}
    virtual void rowProgress(const QString &table, long long row, long long rows) {}
};

enum class EqualisationEnd {
    Completed,   // every table was dealt with
    Stopped,     // the handler's answer stopped the run; tables done so far stay done
    CloseWindow, // the handler's answer was "end": the window closes
};

// The run's log and handler texts.
inline constexpr const char *kModifyTableLocation = "Modify Table";
inline constexpr const char *kCopyDataLocation = "Copying data from old fields to new fields";
// The caption under the fields' gauge at the start of a table and after a copy.
inline constexpr const char *kThisTableCaption = "% Complete - This Table";

// The fields' gauge during a copy: the zero-based row of rows as a whole
// percentage, halves to the even number; 0 for a table without rows.
int copyPercent(long long row, long long rows);

// Opens a file for the equalisation: exclusively, and refused (3045, naming
// the file) while a program is logged in to it.
std::shared_ptr<Database> openExclusive(Workspace &ws, const QString &path);

// The whole run over two open databases (log lines from the table loop on).
EqualisationEnd equaliseTables(Database &templateDb, Database &target, EqualisationHost &host);

// The run as the window starts it: the two header lines, both files opened
// exclusively, the table loop; both files are closed again at its end. A file
// that cannot be opened goes to the handler under "Modify Table".
EqualisationEnd runEqualisation(Workspace &ws, const QString &templatePath, const QString &modifyPath,
                                EqualisationHost &host);

// Removes every index of a table that can be removed by itself (not a key of
// the table's definition). False after logging the index that failed.
bool RemoveTableIndexes(Database &db, const QString &table, EqualisationHost &host);
// Lays on a table each index of the template's table, from the template's own
// definition (directions kept). False after logging the index that failed;
// the indexes after it are not laid.
bool AddTableIndexes(Database &db, const QString &table, const TableDef &templateTable, EqualisationHost &host);

// The position of a field of the table by name, letter case ignored, or -1.
int FieldExists(const TableDef &table, const QString &field);

// Replaces every stored query of the target by the template's, in one
// transaction: a query that cannot be made (its text refused, or naming what
// the target lacks) leaves the target's queries as they were and is raised.
void equaliseQueryDefs(Database &templateDb, Database &target);
