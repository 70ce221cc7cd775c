#pragma once
// The texts of the run-time error numbers the system names, one table for every
// layer that raises an error: the language's numbers (below 1000), the database
// engine's (3000 to 3999), the report engine's (20000 and up) and the common
// dialog's cancel (32755). The error log and the central handler's messages show
// these texts, and the database layer raises its errors with them.

#include <QString>

// The generic text of a number the table does not name.
inline constexpr const char *kGenericErrorText = "Application-defined or object-defined error";

// The text of a numbered error, or kGenericErrorText when the number is unknown.
// The same number always gets the same text.
QString errorDescription(long number);

// True when the table names the number.
bool hasErrorDescription(long number);
