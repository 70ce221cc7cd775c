#pragma once
// The SQL functions registered on every connection of the layer:
//
//   vb_week(date)        DatePart("ww"): weeks start on Sunday, week 1 holds 1 January.
//   vb_int(x)            Int: the largest whole number not above x.
//   money_add(a, b, ...) the exact sum of two or more amounts.
//   money_sum(x)         aggregate: the exact sum of a money column (Null when
//                        there is no non-Null value, as SUM).
//
// CURRENCY columns are stored as REAL, so plain SQL arithmetic on them leaves
// binary residue (0.1 + 0.2 - 0.3 is 5.55e-17, and "<> 0" holds). The money
// functions read each argument as a Currency (a REAL rounded half-even to four
// decimals, an integer as whole units, numeric text as its number), add in
// 64-bit ten-thousandths and return the REAL nearest the exact four-decimal
// result. A Null argument makes money_add Null; money_sum skips Nulls. A sum
// out of Currency's range fails the statement with error 6 (overflow), a
// value that is no number with error 13 (type mismatch).
//
// Every relative update of a money column and every SQL sum of one uses them:
//   UPDATE DrsTrans SET Paid = money_add(Paid, ?) WHERE ...
//   SELECT money_sum(Amount) FROM LedTrans WHERE ...

#include <QByteArray>

struct sqlite3;

// Registers the functions above on a connection.
void registerSqlFunctions(sqlite3 *handle);

// The message a function fails a statement with for a run-time error number
// ("error 6: Overflow"); engine_errors maps it back to the number.
QByteArray sqlFunctionErrorMessage(long number);
