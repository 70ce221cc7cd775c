#pragma once
// Posting periods: which financial period a date falls into, the end date of a
// period, and the test that a calendar exists.
//
// Period numbers: 1..12 the current financial year, 0 the last period of the
// previous year, -11..-1 its other periods, -23..-12 the year before, and 100
// when the date is refused (set-up mode, outside the financial years, or a
// period closed for the module); a message has then been shown, except for the
// one silent case of GetPostingPeriod below.
//
// Periods are classified by end dates only: a period runs from the day after
// the previous period's end to its own end date (the first period of a
// calendar from the first of its month when it ends on a month end, else from
// the day after the same day one month before its end). A date
// on a period's end date belongs to that period.

#include "errors/message_sink.h"
#include "value/variant.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>

class CalendarService;
class CompanySettings;

namespace Periods {
// The refusal (and "open") value.
inline constexpr int Refused = 100;
// The periods of the current year.
inline constexpr int FirstOfYear = 1;
inline constexpr int LastOfYear = 12;
// The offsets of the history calendars: a history period p is p - 12 (first
// history database) or p - 24 (second).
inline constexpr int History1Offset = 12;
inline constexpr int History2Offset = 24;

inline bool isCurrentYear(int p) { return p >= 1 && p <= 12; }
inline bool isPreviousYear(int p) { return p >= -11 && p <= 0; }
inline bool isRefused(int p) { return p == Refused; }

// The name of a period column: prefix and period checked against the columns
// the tables have ("Actual" 0..12; "Budget", "Year1Actual", "Sales", "Purch",
// "Year1Sales", "Year1Purch" 1..12; prefixes compared exactly). No value for
// any other pair: the caller refuses the posting with the period message
// rather than addressing a column that does not exist.
std::optional<QString> periodColumn(const QString &prefix, int period);
// The previous-year column of a period -11..0 ("Year1" + prefix + (p + 12)), for
// the prefixes that have a previous-year set ("Actual", "Sales", "Purch").
std::optional<QString> previousYearColumn(const QString &prefix, int period);
// The column a posting or movement of the period moves: the current year's
// (periodColumn) for 1..12, the previous year's (previousYearColumn) for
// -11..0; none for an earlier period or a prefix without such a column.
// Ledger accounts also move Actual0, the balance brought forward, for the
// previous year: the caller's step.
std::optional<QString> postingColumn(const QString &prefix, int period);
} // namespace Periods

// Where a date falls for a module, without any box or write: the period, or
// the refusal with the message a window shows for it.
struct PeriodLookup {
    int period = Periods::Refused;
    // The message of a refused date; empty when the date is refused silently
    // (a date before the current calendar, no first history database, and
    // AllowClosed true) or when it has a period.
    std::optional<MsgRequest> refusal;
    // The current calendar has no row and the company is not in set-up mode
    // yet: a posting puts the company into set-up mode (GetPostingPeriod).
    bool calendarEmpty = false;

    bool refused() const { return period == Periods::Refused; }
};

// The period of PostingDate for the module ("Debtors", "Creditors",
// "GeneralLedger", "Stock"). AllowClosed is true where a date is only
// classified (reports, enquiries, ageing, recalculation): the module flags are
// then not tested. settings is the company's main-branch row (InSetupMode,
// EndOfFinPeriod). Reads only; database errors reach the caller; an unknown
// module raises 3265.
//
//  - an empty calendar is refused: for a posting (AllowClosed false) with the
//    set-up message and calendarEmpty set, for a look-up with the
//    not-configured message;
//  - in set-up mode every date is refused;
//  - a date after the last end date of the current calendar is refused;
//  - a date of the current calendar gets its row's period, refused when the row
//    is closed for the module and AllowClosed is false;
//  - an earlier date is looked up in the first, then the second history
//    calendar (period - 12, - 24), the flag of the history row tested likewise;
//  - a date before the current calendar with no first history database is
//    refused silently when AllowClosed is true, with the message otherwise;
//    every other date outside the three years is refused with the message.
PeriodLookup ClassifyPostingPeriod(const vb::Date &PostingDate, const QString &ModuleName, bool AllowClosed,
                                   CalendarService &calendar, const CompanySettings &settings);
// A posting's period that no period column reaches (two years back or earlier:
// the ledger, customers and suppliers keep this year's and last year's): the
// outside-the-years message for PostingDate, as a date after the calendar
// gets; none for a period of this year or the last. settings is the company's
// main-branch row (EndOfFinPeriod).
std::optional<MsgRequest> refusalBeyondPostingColumns(int period, const vb::Date &PostingDate,
                                                      const CompanySettings &settings);

// The one write a look-up leads to: a company without a financial calendar
// goes into set-up mode, on every branch row, as the look-up's message says.
void markSetupModeWhenCalendarEmpty(const PeriodLookup &lookup, CompanySettings &settings);

// The end date of the calendar row whose period is the whole-number part of
// PeriodValue (3.7 is period 3); the zero date when no row has it. A value that
// is no number raises error 13.
vb::Date GetPeriodEndDate(const Variant &PeriodValue, CalendarService &calendar);
vb::Date GetPeriodEndDate(const Variant &PeriodValue);

// True when the current calendar has at least one row, read afresh.
bool FinancialCalendarExists(CalendarService &calendar);
