#pragma once
// The template databases, built from the SQL files under schema/ that are
// compiled into the program: the company database (company/*.sql), the reports
// database (reports/*.sql) and a history database (a whole company database of
// an earlier year, plus history/*.sql when there are any).
//
// The SQL files are written in a small vocabulary of declared types that carry
// Jet's field types and sizes (BOOLEAN, BYTE, SMALLINT, LONG, COUNTER,
// CURRENCY, SINGLE, DOUBLE, DATETIME, TEXT(n), LONGTEXT), plus the marker
// NONEMPTY after a text column's type for a field that refuses a zero-length
// text. generateTemplateSql() turns them into the SQL that is executed:
//   - every TEXT(n)/LONGTEXT column gets COLLATE NOCASE;
//   - every TEXT(n) column gets CONSTRAINT len_<col> CHECK (length([col]) <= n);
//   - a NONEMPTY column gets CONSTRAINT nz_<col> CHECK ([col] <> '') (the marker
//     itself is removed);
//   - "COUNTER PRIMARY KEY" becomes "INTEGER PRIMARY KEY AUTOINCREMENT": the
//     column is the table's rowid, numbered automatically and never reused,
//     and reads as a Long (type 4). A counter is recognised as the column that
//     is the rowid (declared INTEGER, the sole primary key).
// Anything else passes through unchanged. A type outside the vocabulary, a
// hand-written COLLATE or CHECK on a column, or a NONEMPTY on a non-text column
// is refused (error 5), so a mistake in a SQL file fails the build's tests.

#include <QString>
#include <QStringList>

// The schema version stored in PRAGMA user_version of every database built here.
// Bump it with EVERY change to the files under schema/ (tables, columns, types,
// defaults, indexes, views), so a database can tell which template it came from.
inline constexpr int kSchemaVersion = 7;

enum class TemplateKind { Company, Reports, History };

class Database;

// The template version a database was built from: its PRAGMA user_version (0
// when it was not built from these templates).
int templateVersion(Database &db);
// Refuses a database built from another version of the templates than this
// program's with error 3265 (the error handler's "Database Incompatibility"
// box) and a description that names both versions (logged), so
// an old company file is met with a clear message at open instead of an
// unknown column later. The programs have no upgrade of older files. A file not
// built from the templates (version 0) passes: the checks that follow judge it.
void requireCurrentTemplate(Database &db);

// The SQL source files of a kind, as resource paths in execution order (file name order).
QStringList templateSourceFiles(TemplateKind kind);

// Rewrites one SQL script as described above.
QString generateSql(const QString &source);

// The full SQL of a template: its source files in order, each rewritten.
QString generateTemplateSql(TemplateKind kind);

// Create a new database file from a template, in one transaction, with
// PRAGMA user_version = kSchemaVersion. An existing file, or a journal ("-wal",
// "-journal") left at the path by an earlier one, is never overwritten (error 58,
// "File already exists"); an empty path gives 3044. A failure leaves no file
// behind and raises the error as a TavError.
void createCompanyDatabase(const QString &path);
void createReportsDatabase(const QString &path);
void createHistoryDatabase(const QString &path);
void createTemplateDatabase(TemplateKind kind, const QString &path);
