#include "shell/core/PostingPeriods.h"

#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "db/engine_errors.h"
#include "shell/messages.h"
#include "value/format.h"

#include <QDate>

#include <cmath>
#include <vector>

namespace Periods {

std::optional<QString> periodColumn(const QString &prefix, int period)
{
    static const QString zeroToTwelve[] = {QStringLiteral("Actual")};
    static const QString oneToTwelve[] = {QStringLiteral("Budget"),     QStringLiteral("Year1Actual"),
                                          QStringLiteral("Sales"),      QStringLiteral("Purch"),
                                          QStringLiteral("Year1Sales"), QStringLiteral("Year1Purch")};
    for (const QString &p : zeroToTwelve)
        if (prefix == p && period >= 0 && period <= 12) return prefix + QString::number(period);
    for (const QString &p : oneToTwelve)
        if (prefix == p && period >= 1 && period <= 12) return prefix + QString::number(period);
    return std::nullopt;
}

std::optional<QString> previousYearColumn(const QString &prefix, int period)
{
    if (!isPreviousYear(period)) return std::nullopt;
    if (prefix != QLatin1String("Actual") && prefix != QLatin1String("Sales") && prefix != QLatin1String("Purch"))
        return std::nullopt;
    return periodColumn(QStringLiteral("Year1") + prefix, period + 12);
}

std::optional<QString> postingColumn(const QString &prefix, int period)
{
    if (isCurrentYear(period)) return periodColumn(prefix, period);
    return previousYearColumn(prefix, period);
}

} // namespace Periods

namespace {

QString shortDate(const vb::Date &d)
{
    if (d.isZero()) return QString();
    return vb::Format(Variant(d), QStringLiteral("Short Date"));
}

PeriodLookup refused(std::optional<MsgRequest> message, bool calendarEmpty = false)
{
    PeriodLookup r;
    r.refusal = std::move(message);
    r.calendarEmpty = calendarEmpty;
    return r;
}

PeriodLookup refuseOutside(const vb::Date &date, const CompanySettings &settings)
{
    return refused(StartupMessages::dateOutsideFinancialYear(shortDate(date), shortDate(settings.EndOfFinPeriod())));
}

PeriodLookup refuseClosed() { return refused(StartupMessages::periodClosed()); }

PeriodLookup found(int period)
{
    PeriodLookup r;
    r.period = period;
    return r;
}

// Rows that carry an end date, in period order.
std::vector<CalendarPeriod> dated(const std::vector<CalendarPeriod> &rows)
{
    std::vector<CalendarPeriod> out;
    for (const CalendarPeriod &r : rows)
        if (r.endDate) out.push_back(r);
    return out;
}

// The last day before a calendar's first period. A period ending on a month end
// is that calendar month, so it begins on the first of its month (the same day a
// month back would be 30 March for 30 April, and 29 January for 29 February);
// any other end date begins the day after the same day one month before.
vb::Date dayBeforeFirstPeriod(const vb::Date &firstEnd)
{
    const QDate end = firstEnd.toQDate();
    if (end.day() == end.daysInMonth()) return vb::Date(QDate(end.year(), end.month(), 1).addDays(-1));
    return vb::DateAdd(QStringLiteral("m"), -1, firstEnd);
}

// Where a date lies against one calendar.
enum class Place { Before, Inside, After };

Place place(const std::vector<CalendarPeriod> &rows, const vb::Date &date, const CalendarPeriod **row)
{
    if (rows.empty()) return Place::Before;
    if (date > *rows.back().endDate) return Place::After;
    if (date <= dayBeforeFirstPeriod(*rows.front().endDate)) return Place::Before;
    for (const CalendarPeriod &r : rows) {
        if (*r.endDate >= date) {
            *row = &r;
            return Place::Inside;
        }
    }
    return Place::After; // not reached: the last end date is on or after the date
}

} // namespace

std::optional<MsgRequest> refusalBeyondPostingColumns(int period, const vb::Date &PostingDate,
                                                      const CompanySettings &settings)
{
    if (Periods::isCurrentYear(period) || Periods::isPreviousYear(period)) return std::nullopt;
    return refuseOutside(PostingDate.datePart(), settings).refusal;
}

void markSetupModeWhenCalendarEmpty(const PeriodLookup &lookup, CompanySettings &settings)
{
    if (lookup.calendarEmpty) settings.setCompanyWide(QStringLiteral("InSetupMode"), true);
}

PeriodLookup ClassifyPostingPeriod(const vb::Date &PostingDate, const QString &ModuleName, bool AllowClosed,
                                   CalendarService &calendar, const CompanySettings &settings)
{
    if (!isCalendarModuleName(ModuleName)) throwTavError(3265, ModuleName);

    const std::vector<CalendarPeriod> current = dated(calendar.current());

    // An empty calendar: a posting puts the company into set-up mode (once;
    // afterwards the set-up mode refuses); a look-up only refuses.
    if (current.empty() && !settings.InSetupMode()) {
        if (AllowClosed) return refused(StartupMessages::notConfiguredCorrectly());
        return refused(StartupMessages::setToSetupMode(), true);
    }
    if (settings.InSetupMode()) return refused(StartupMessages::notConfiguredCorrectly());

    const vb::Date date = PostingDate.datePart();
    const CalendarPeriod *row = nullptr;
    switch (place(current, date, &row)) {
    case Place::After:
        return refuseOutside(date, settings);
    case Place::Inside:
        if (!AllowClosed && !row->isOpenFor(ModuleName)) return refuseClosed();
        return found(row->period);
    case Place::Before:
        break;
    }

    // Earlier years: the first history database, then the second.
    if (!calendar.hasHistory(1)) {
        if (AllowClosed) return refused(std::nullopt);
        return refuseOutside(date, settings);
    }
    for (int n = 1; n <= 2; ++n) {
        if (n == 2 && !calendar.hasHistory(2)) break;
        const std::vector<CalendarPeriod> history = dated(calendar.history(n));
        row = nullptr;
        const Place where = place(history, date, &row);
        if (where == Place::After) break;
        if (where == Place::Inside) {
            if (!AllowClosed && !row->isOpenFor(ModuleName)) return refuseClosed();
            return found(row->period - (n == 1 ? Periods::History1Offset : Periods::History2Offset));
        }
    }
    return refuseOutside(date, settings);
}

vb::Date GetPeriodEndDate(const Variant &PeriodValue, CalendarService &calendar)
{
    if (PeriodValue.isNull() || !PeriodValue.isNumeric()) throwTavError(13);
    const double whole = std::trunc(PeriodValue.toDouble());
    for (const CalendarPeriod &r : calendar.current())
        if (double(r.period) == whole) return r.endDate ? *r.endDate : vb::Date();
    return vb::Date();
}

bool FinancialCalendarExists(CalendarService &calendar)
{
    calendar.invalidate();
    return !calendar.current().empty();
}

vb::Date GetPeriodEndDate(const Variant &PeriodValue) { return GetPeriodEndDate(PeriodValue, calendarService()); }
