#pragma once
// Closing a period to further postings, per module, and opening it again: the
// flag of one calendar row (found by its ID, never by a position or by its
// period number, which a new financial year gives to another row), written in
// one short transaction; every CalendarService re-reads it (this connection's
// at once, other clerks' by data_version), so the next posting period look-up
// of every clerk sees it.

#include <QString>
#include <cstdint>
#include <optional>

class CalendarService;
class Database;

// The calendar modules of the routine procedures grid, in column order.
inline const QString kCalendarModules[4] = {QStringLiteral("Debtors"), QStringLiteral("Creditors"),
                                            QStringLiteral("GeneralLedger"), QStringLiteral("Stock")};

// Toggles the module's flag of the calendar row rowId: an open (or Null) flag
// closes, a closed one opens. The company file keeps one calendar, whichever
// company of the file made it, so every company of the file toggles the same
// rows. Returns whether the period is now open; none when the calendar no
// longer has that row.
std::optional<bool> togglePeriodFlag(Database &db, CalendarService &calendar, std::int64_t rowId,
                                     const QString &module);
