#pragma once
// The texts of the run-time error numbers the system names (the engine's and
// the language's), one table for every layer that raises an error.

#include <QString>

// The text of a numbered error, or "Application-defined or object-defined error" when unknown.
QString errorDescription(long number);
