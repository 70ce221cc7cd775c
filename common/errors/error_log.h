#pragma once
// The error log: one text file, appended to by HandleError, one line per error.
// It is opened once per run for appending and stays open until the program ends.
// Each line is appended under a short exclusive lock on the file, so several
// running programs (clerks) that share one log never lose or interleave a line;
// no program holds the log for the whole run. UTF-8, "\n" line ends.

#include <QString>
#include <optional>

namespace ErrorLog {

// The log's path: PathToErrFile when it is specified, else the company database
// path with its extension (found without regard to case) replaced by "TXT"
// ("Tav.MDB" and "Tav.mdb" both give "Tav.TXT"; a path without an extension
// gets ".TXT" appended).
QString pathFor(const std::optional<QString> &pathToErrFile, const QString &primaryDbPath);

// Opens the log at path for appending (creating it when missing), closing one
// opened before. Throws TavError with the file error of the failure: 76 path not
// found, 70 permission denied, 52 bad file name, 75 path/file access error,
// 61 disk full, 68 device unavailable.
void open(const QString &path);

// True while a log is open; its path (empty when none).
bool isOpen();
QString path();

// Appends text and "\n" as one whole line under the lock. False when no log is
// open or the write failed (nothing is thrown: a log that cannot be written must
// not stop the program).
bool appendLine(const QString &text);

// Closes the log (nothing when none is open).
void close();

} // namespace ErrorLog
