#pragma once
// What the database window does to the open database: its table list, a
// table's fields and indexes, dropping, creating and copying tables, and the
// copy of every table's data into a new file. Names reach SQL only through
// sqlName; every change is one statement or one transaction.

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// The tables the database window lists: every table of the file by name,
// letter case ignored, as the engine lists them (internal "sqlite_" tables
// included).
QStringList listedTableNames(Database &db);

// The record source the table view opens for a table: ordered by ID when the
// table has a field named exactly "ID", else the table itself.
QString tableViewSource(Database &db, const QString &table);

// The field names of a table, each followed by ", ".
QString fieldNamesText(Database &db, const QString &table);

// One row of a table's structure list: name, type name, size.
struct StructureRow {
    QString name;
    QString type;
    int size = 0;
};
std::vector<StructureRow> tableStructure(Database &db, const QString &table);

// One row of a table's index list: the index's name and its fields in index
// order, each preceded by "+" (ascending) or "-" (descending), separated by ";".
struct IndexRow {
    QString name;
    QString fields;
};
std::vector<IndexRow> indexListRows(Database &db, const QString &table);

// Drops a table, its data and its fields' validation rules. A table that
// another table refers to (a foreign key) is refused (3303) and kept; so is
// one the database keeps for itself (Sessions, RecordLocks, _tav_fieldprops:
// 3033).
void dropTable(Database &db, const QString &table);

// Drops an index of a table; an index the table does not have is refused (3265),
// a name with a blank in it too (3295), as the unbracketed statement would be.
void dropIndex(Database &db, const QString &index, const QString &table);

// Creates a table with an automatic "ID" key, named as typed less the blanks
// around it. A name with a blank inside it is refused (3290), as the
// unbracketed name of the statement is.
void createTable(Database &db, const QString &name);

// Creates a table of the same fields (types, sizes, defaults, rules, validation
// rules without their texts) as source, declared as the templates declare them:
// no index, key or unique constraint of the source, no data. A table of exactly
// that name (letter case counts) is refused with 3010; a field of a type the
// templates cannot declare with 3259.
void copyTableStructure(Database &db, const QString &source, const QString &newName);

// Copies every table but the internal ones ("sqlite_...", the "MSy..." engine
// tables of an old file, and the program's own Sessions, RecordLocks and
// _tav_fieldprops) into a new file at
// targetPath: each table's declared columns and rows, no indexes, keys or views,
// one transaction per table; of the field properties only the marks of the
// fields a rebuild parked go along (copyFieldMarks). The file must not exist
// (58). Returns the tables copied.
QStringList copyAllData(Database &db, const QString &targetPath);
