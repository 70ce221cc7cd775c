#pragma once
// The posting-period look-up as windows call it: the classification of
// ClassifyPostingPeriod with its message shown. A posting (AllowClosed false)
// on an empty calendar puts the company into set-up mode first.
//
// Period numbers: 1..12 the current financial year, 0 and below the previous
// years, 100 (Periods::Refused) a refused date, whose message has been shown
// (except for the silent case of ClassifyPostingPeriod).

#include "shell/core/PostingPeriods.h"

int GetPostingPeriod(const vb::Date &PostingDate, const QString &ModuleName, bool AllowClosed,
                     CalendarService &calendar, CompanySettings &settings);
// The same with the program's open company database, its calendars and the
// current company's main-branch settings.
int GetPostingPeriod(const vb::Date &PostingDate, const QString &ModuleName, bool AllowClosed);

// True when the current calendar has at least one row; otherwise shows the
// calendar-missing message and returns false. CallerName is the caller's name
// ("AccProcedures" for the routine procedures form); the calendar is read
// afresh for every caller.
bool CheckFinancialCalendarExists(const QString &CallerName, CalendarService &calendar);
bool CheckFinancialCalendarExists(const QString &CallerName);
