#pragma once
// Engine failures as the program's numbered run-time errors. SQLite's result
// codes and messages are mapped in ONE table (engine_errors.cpp), so every trap
// sees the numbers it expects:
//   UNIQUE / PRIMARY KEY constraint      -> 3022 duplicate value
//   CHECK named len_<col>                -> 3163 field too small
//   CHECK named nz_<col>, NOT NULL        -> 3315 empty value in a compulsory field
//   BUSY / LOCKED past the busy timeout   -> 3260 (updating) or 3186 (saving a record)
//   "no such table"                       -> 3078 table not found
//   "no such column"                      -> 3061 too few parameters
//   CANTOPEN                              -> 3024 (opening: file missing) / 3051 (not accessible)
//   CORRUPT / NOTADB / IOERR              -> 3043
//   FULL (the disk or the file is full)   -> 3026 not enough space on disk
//   syntax error near FROM                -> 3131, other syntax errors 3075
//   "table X already exists"              -> 3010, another object of that name 3012
//   READONLY                              -> 3051 (the file cannot be written)
//   "error <n>: ..." from a layer function -> n (money_add overflow: 6)
// Texts come from errorDescription(number).

#include "base/tav_error.h"

#include <QString>

struct sqlite3;

// What the layer was doing when the engine failed; it decides between numbers
// that the engine itself does not tell apart.
enum class EngineContext {
    Statement,    // Execute or a query: lock waits give 3260
    SavingRecord, // a recordset's Update: lock waits give 3186
    Opening,      // opening or attaching a file: CANTOPEN gives 3024 / 3051
};

// The program's number for an SQLite (extended) result code and message.
// sqlBeforeError, when known, is the statement text up to where SQLite found a
// syntax error; it tells a FROM-clause error (3131) from others (3075).
long engineErrorNumber(int sqliteResult, const QString &message, EngineContext context,
                       const QString &sqlBeforeError = QString());

// The TavError for a failure; source is where it arose (the SQL text or the file).
TavError engineError(int sqliteResult, const QString &message, EngineContext context, const QString &source = QString(),
                     const QString &sqlBeforeError = QString());

// Builds the error from the connection's last failure and throws it.
[[noreturn]] void throwEngineError(sqlite3 *handle, int sqliteResult, EngineContext context,
                                   const QString &source = QString());

// Throws TavError(number, errorDescription(number), source).
[[noreturn]] void throwTavError(long number, const QString &source = QString());
