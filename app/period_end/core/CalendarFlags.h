#pragma once
// Closing a period to further postings, per module, and opening it again: the
// flag of the calendar row of that period (found by its Period, never by a
// position), written in one short transaction; every CalendarService re-reads
// it (this connection's at once, other clerks' by data_version), so the next
// posting period look-up of every clerk sees it.

#include <QString>
#include <optional>

class CalendarService;
class Database;

// The calendar modules of the routine procedures grid, in column order.
inline const QString kCalendarModules[4] = {QStringLiteral("Debtors"), QStringLiteral("Creditors"),
                                            QStringLiteral("GeneralLedger"), QStringLiteral("Stock")};

// Toggles the module's flag of the company's calendar row of period: an open
// (or Null) flag closes, a closed one opens. Returns whether the period is
// now open; none when the calendar has no row of that period.
std::optional<bool> togglePeriodFlag(Database &db, CalendarService &calendar, const QString &company, int period,
                                     const QString &module);
