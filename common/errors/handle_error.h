#pragma once
// The central error handler. A procedure that traps a run-time error hands the
// error number and a fixed location text to HandleError, which writes a line to
// the error log, shows the message the number calls for and returns the action
// code the caller acts on (see trap.h for the one helper that does so):
//   1 retry the statement, 2 go on with the next, 3 end the program, 0 leave.
// The boxes are reached through the MessageSink interface (message_sink.h).

#include "base/tav_error.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace ErrorCode {
inline constexpr int None = 0;  // no code: leave the procedure
inline constexpr int Retry = 1; // run the failed statement again
inline constexpr int Next = 2;  // go on with the statement after it
inline constexpr int End = 3;   // end the program
} // namespace ErrorCode

// Handles error `number` raised at `location`. `description` is the error's text;
// when empty the text of errorDescription(number) is used. Returns the action code.
int HandleError(long number, const QString &description, const QString &location);
// The same with the text from errorDescription(number).
int HandleError(long number, const QString &location);
// The same for a raised TavError (its number and description); when the error
// names a database file, the message shows it on a line of its own after its text.
int HandleError(const TavError &error, const QString &location);

// Writes the error's line to the error log, as HandleError does, without a
// message or a code: for a procedure that traps its errors with a box of its own.
void LogError(long number, const QString &description, const QString &location);

// The log line of an error, without the enclosing quotes:
// "<text> - Error number - <number text> - Called From - <location> - Date - <date time>".
QString errorLogLine(long number, const QString &text, const QString &location, const QDateTime &when);

// The number as Str writes it: a leading blank before a number
// that is not negative (" 3186", "-5").
QString vbStrNumber(long number);

// The date and time in the regional general format: the Locale service's short
// date, a blank and its long time.
QString generalDateText(const QDateTime &when);

// Where the handler finds the path of the configuration file in use, which the
// file-error messages show. Start-up points it at the program state.
void setIniFilePathProvider(std::function<QString()> provider);

// The clock of the log lines (tests fix it); an empty function restores the real clock.
void setErrorClock(std::function<QDateTime()> clock);
