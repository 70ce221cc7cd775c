#pragma once
// The template databases, built from the SQL files under schema/ that are
// compiled into the program: the company database (company/*.sql), the reports
// database (reports/*.sql) and a history database (a whole company database of
// an earlier year, plus history/*.sql when there are any).
//
// The SQL files are written in a small vocabulary of declared types that carry
// the fields' type numbers and sizes (BOOLEAN, BYTE, SMALLINT, LONG, COUNTER,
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
// Raise it with EVERY change to the template files under schema/ (tables,
// columns, types, defaults, indexes, views), so a database can tell which
// template it came from, and write the change's upgrade step in the same commit
// (schema_upgrade.h; the tests keep each older version's templates and fail
// when the steps do not lead to the current ones).
inline constexpr int kSchemaVersion = 12;

enum class TemplateKind { Company, Reports, History };

class Database;

// The template version a database was built from: its PRAGMA user_version (0
// when it was not built from these templates); schema names an attached file.
int templateVersion(Database &db, const QString &schema = QStringLiteral("main"));
// Refuses a database built from another version of the templates than this
// program's with error 3265 (the error handler's "Database Incompatibility"
// box) and a description that names both versions (logged), so a file of
// another version is met with a clear message at open instead of an unknown
// column later. Files of older versions are upgraded before they are opened
// (schema_upgrade.h); one that reaches this check was not. A file not built
// from the templates (version 0) passes: the checks that follow judge it.
void requireCurrentTemplate(Database &db, const QString &schema = QStringLiteral("main"));
// The same check of a version already read.
void requireTemplateVersion(int version);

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
