#pragma once
// The SQL window's export: the rows of its grid query appended to a
// comma-separated file (see CsvText.h for how values are written).

#include <QString>

class Database;

// True when the query gives at least one row.
bool queryHasRecords(Database &db, const QString &sql);

// Appends one line per row of the query to the file (created when missing; an
// existing file keeps its content), after a line of the field names when
// fieldNames is set. Returns the number of records written. A file that
// cannot be opened or written raises error 75, and nothing is appended then.
int appendQueryToCsv(Database &db, const QString &sql, const QString &path, bool fieldNames);
