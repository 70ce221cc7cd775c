#pragma once
// The one database the utility works on (UtilityDB): every window of the
// utility works on it; opening or creating a database replaces it, closing the
// database window (or the program's end) closes it. A value with no widgets:
// the windows call these procedures and show what they raise.

#include <QString>
#include <memory>

class Database;

struct UtilityDatabase {
    std::shared_ptr<Database> db; // the open file (null when none is open)
    QString path;                 // the path as the user named it (the database window's caption)
    QString dbaseFolder;          // a folder of dBase tables open instead of a file (empty when none)
    bool isOpen() const;
    bool isDbaseFolder() const { return !dbaseFolder.isEmpty(); }
};

// The utility's open database (one per run).
UtilityDatabase &UtilityDB();

// The path the command line names: the trimmed line; a line holding a double
// quote loses the quotes around the path. Empty when the line is blank.
QString databasePathFromCommandLine(const QString &commandLine);

// A name that names exactly one file: not empty and free of the wildcard
// characters '*' and '?' (a dialog's pattern such as "*.MDB" names none).
bool namesOneFile(const QString &path);

// A path naming a dBase table ("<folder>/<name>.DBF", the extension in any
// letter case: "stock.dbf" is as much a dBase table as "STOCK.DBF").
bool isDBaseTablePath(const QString &path);

// Opens the file at path as the utility's database, shared and writable (the
// open errors of the database layer: 3024 missing, 3043 not a database ...);
// the one open before is closed once the new one is open (a refused open
// leaves it open). A folder, or a dBase table's path (its
// folder, which then becomes the open path), opens as a read-only dBase folder
// (no database file); a dBase table's folder that does not exist raises 3044.
void openUtilityDatabase(const QString &path);

// Creates an empty database at path (no tables: they come from Create Table, a
// copied structure or an equalisation to a template) and opens it as the
// utility's database. An existing file is refused with error 58 and
// "<path> already exists.".
void createUtilityDatabase(const QString &path);

// Closes the utility's database or dBase folder (nothing when none is open).
void closeUtilityDatabase();

// Whether the table has a field named exactly `field` (letter case counts). The
// table is named whole, as the table list shows it ("Work.Table" is one table).
bool hasTableField(Database &db, const QString &field, const QString &table);
