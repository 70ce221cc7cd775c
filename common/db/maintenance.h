#pragma once
// Compaction, repair and backup of a database file. None of them ever deletes
// the only copy: the new file is written beside the old one as a temporary file,
// checked, and renamed over it in one atomic step.

#include <QString>
#include <QStringList>

// PRAGMA integrity_check of a file; returns the problems found (empty when sound).
// A file that cannot be opened raises the opening errors of Database::open.
QStringList checkIntegrity(const QString &path);

// Rebuilds the file (VACUUM INTO a temporary file beside it, then atomic rename).
// The file must not be in use (it is opened exclusively: 3045/3356 otherwise).
// A damaged file raises 3043 and is left as it was; use repairDatabase.
void compactDatabase(const QString &path);

// Repairs a file: a sound file is compacted; a damaged one is copied table by
// table (rows that can still be read) into a new file, which replaces it; the
// damaged original is kept beside it as "<path>.damaged". Returns the problems
// the integrity check found (empty when the file was sound).
QStringList repairDatabase(const QString &path);

// Compacts (and repairs) sourcePath into a new file at destinationPath; the
// source is only read, never changed. A sound source is copied by VACUUM INTO,
// a damaged one table by table (the rows that can still be read, as
// repairDatabase does). The destination is written as a temporary file beside
// it, checked and renamed into place; an existing destination (or one of its
// journals) is refused with 3204 and left as it was, a missing source gives
// 3024, and a source not readable as a database 3043. Returns the problems the
// integrity check found in the source (empty when it was sound).
QStringList compactTo(const QString &sourcePath, const QString &destinationPath);

// Copies a file (its committed contents, WAL included) to targetPath with the
// backup API; targetPath is replaced only when the copy is complete.
void backupDatabase(const QString &path, const QString &targetPath);

// Replaces the database file at path by a copy of sourcePath: the source must
// open and pass the integrity check (3043 otherwise; 3024 when it is missing),
// it is copied beside path as a temporary file, checked again and renamed over
// path in one atomic step. The file at path must not be in use (its WAL empty:
// 3045); on any failure it is left as it was. The source is never changed.
void restoreDatabase(const QString &sourcePath, const QString &path);
